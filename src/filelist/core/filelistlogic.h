// The source list's rules on plain texts: supported extensions, the sort comparison and
// the Length cell text. No widgets.
#pragma once

#include "shared/core/audioextensions.h"

#include <QString>
#include <QStringList>

// The open dialog's filter: "Supported Audio files (*.mp3 *.wav ... *.mp2)".
QString SupportedFilesFilter();

// True when the text after the last "." of path equals one of the supported extensions,
// ASCII letters compared without regard to case and every other character exactly. A dot
// in a folder name with none in the file name leaves a text with a "/" in it, which
// matches nothing; a path without a dot matches nothing.
bool IsSupportedExtension(const QString& path);

// The sort comparison of two cell texts: their UTF-8 bytes compared one by one as unsigned
// values after mapping the ASCII letters a-z to upper case; a text that is a prefix of the
// other sorts first. Negative, 0 or positive.
int CompareSortText(const QString& a, const QString& b);

// The Length cell for a probed length in milliseconds: empty when the file could not be
// measured (negative), otherwise the time text ("nn:ss", "hh:nn:ss"); lengths of a day or
// more keep their full hours.
QString LengthText(qint64 ms);
