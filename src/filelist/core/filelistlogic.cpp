/*
 * Builds the texts and comparisons the source list needs from plain values, keeping no state
 * between calls. The dialog's filter and the extension test read the same list of extensions, so a
 * new extension reaches both.
 */
#include "filelist/core/filelistlogic.h"

#include "shared/core/strman.h"
#include <QCoreApplication>

QString SupportedFilesFilter()
{
    QStringList patterns;
    for (const QString& e : SupportedExtensions())
        patterns << QStringLiteral("*.") + e;
    return QCoreApplication::translate("FileList", "Supported Audio files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool IsSupportedExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = path.mid(dot + 1);
    for (const QString& e : SupportedExtensions())
        if (EqualIgnoringAsciiCase(ext, e))
            return true;
    return false;
}

int CompareSortText(const QString& a, const QString& b)
{
    // Bytes decide, not characters: "aB" and "ab" both sort before "a_", since B is 0x42, b is
    // mapped to it, and _ is 0x5F.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const qsizetype n = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t cx = AsciiUpper(static_cast<unsigned char>(x.at(i)));
        const char16_t cy = AsciiUpper(static_cast<unsigned char>(y.at(i)));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    if (x.size() == y.size())
        return 0;
    return x.size() < y.size() ? -1 : 1;
}

QString LengthText(qint64 ms)
{
    if (ms < 0)
        return QString();
    constexpr qint64 day = 24LL * 3600000;
    if (ms < day)
        return FormatTimeText(int(ms));
    // FormatTimeText keeps the hours within one day; a longer file shows all its hours.
    const QString sep = FormatTimeText(0).mid(2, 1);
    // For 90061000 ms the hours are 25, the minutes 1501 % 60 = 1 and the seconds 90061 % 60 = 1;
    // padding makes the last two "01".
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QString::number(ms / 3600000) + sep + two((ms / 60000) % 60) + sep + two((ms / 1000) % 60);
}
