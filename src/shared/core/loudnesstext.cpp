#include "shared/core/loudnesstext.h"

#include <QLocale>

#include <cmath>

QString lufsText(double lufs)
{
    // In the default locale: the user's in the window, C on the command line. A figure that
    // rounds to zero has no sign; a negative one takes the true minus sign.
    const double tenths = std::round(lufs * 10.0) / 10.0;
    return (tenths < 0.0 ? QString(QChar(0x2212)) : QString()) + QLocale().toString(std::fabs(tenths), 'f', 1)
         + QStringLiteral(" LUFS");
}
