#include "shared/core/loudnesstext.h"

QString lufsText(double lufs)
{
    QString text = QString::number(lufs, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text.replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" LUFS");
}
