/*
 * Holds the texts and resource names of the two brandings and derives the product page's address
 * from the chosen one.
 */
#include "help/branding.h"

const Branding& BrandingFor(int EditionFlag)
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const Branding primary{QStringLiteral("Norvale Audio Converter"),
                                  QStringLiteral("norvale.example.com"),
                                  QStringLiteral("audioconverter.qch"), QStringLiteral(":/about/norvale.png")};
    static const Branding alternate{QStringLiteral("ZEPHRA! Audio Converter"),
                                    QStringLiteral("zephra.example.com"),
                                    QStringLiteral("zephraaudioconverter.qch"), QStringLiteral(":/about/zephra.png")};
    return EditionFlag == 0 ? primary : alternate;
}

QUrl ProductPageUrl(int EditionFlag)
{
    // webAddress must stay a bare host name, since the scheme and the slash are added here.
    return QUrl(QStringLiteral("https://") + BrandingFor(EditionFlag).webAddress
                + QStringLiteral("/audio_converter/audio_converter.htm"));
}
