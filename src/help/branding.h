// The two brandings of the program, chosen by AppState::EditionFlag (0 primary, 1 alternate).
#pragma once

#include <QString>
#include <QUrl>

struct Branding {
    QString productName;    // about box name label, window captions
    QString webAddress;     // the site's host name, shown on the about box's web label
    QString helpFileName;   // compiled help file, beside the program
    QString pictureFile;    // about box picture (a resource path)
};

// 0: the primary branding; any other value: the alternate one.
const Branding& BrandingFor(int EditionFlag);

// The product page of a branding: its site (https) with the page path.
QUrl ProductPageUrl(int EditionFlag);
