#include "convert/core/targetsettings.h"
#include <QCoreApplication>

std::optional<int> ItemNumber(const QString& itemText)
{
    const qsizetype blank = itemText.indexOf(QLatin1Char(' '));
    const QString head = blank < 0 ? itemText : itemText.left(blank);
    bool ok = false;
    const int value = head.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

TargetResolution resolveTargetValues(OutputFormat format, const FormatGroupTexts& group, TargetValues& values)
{
    const bool opus = format == OutputFormat::Opus;
    const bool withBitrate = format == OutputFormat::Mp3 || format == OutputFormat::Wma || opus;
    const bool flac = format == OutputFormat::Flac;
    const std::optional<int> rate = opus || (flac && group.rateItem == asSourceRateItem()) ? std::optional<int>(0)
                                                                                         : ItemNumber(group.rateItem);
    if (!rate)
        return TargetResolution::Unresolvable;
    std::optional<int> kbps;
    if (withBitrate) {
        kbps = ItemNumber(group.bitrateItem);
        if (!kbps)
            return TargetResolution::Unresolvable;
    }
    values.rate = *rate;
    if (withBitrate)
        values.bitrate = *kbps * 1000;
    values.channels = group.stereo ? 2 : 1;
    return TargetResolution::Resolved;
}

// Shown only: the list is read back by index, and an item without a number is the source's rate.
QString asSourceRateItem() { return QCoreApplication::translate("TargetSettings", "As source"); }

QStringList flacLevelItems()
{
    QStringList items;
    for (int level = 0; level <= 8; ++level)
        items << QString::number(level);
    items[0] = QCoreApplication::translate("TargetSettings", "%1 (fastest)").arg(0);
    items[kDefaultFlacLevel] = QCoreApplication::translate("TargetSettings", "%1 (default)").arg(kDefaultFlacLevel);
    items[8] = QCoreApplication::translate("TargetSettings", "%1 (smallest)").arg(8);
    return items;
}

QStringList opusBitrateItems()
{
    QStringList items;
    for (int kbps : {256, 224, 192, 160, 128, 112, 96, 80, 64, 48, 32})
        items << QString::number(kbps) + QStringLiteral(" Kbps");
    return items;
}

QStringList wmaBitrateItems(const std::vector<int>& rates)
{
    QStringList items;
    for (const int r : rates) {
        if (r <= 1000)
            break;
        items << QString::number(r / 1000) + QStringLiteral(" Kbps");
    }
    return items;
}

const QStringList& targetFormats()
{
    static const QStringList items = [] {
        QStringList texts;
        for (OutputFormat format : kOutputFormats)
            texts << outputFormatText(format);
        return texts;
    }();
    return items;
}

const QStringList& sampleRateItems()
{
    static const QStringList items{QStringLiteral("48000 Hz"), QStringLiteral("44100 Hz"), QStringLiteral("32000 Hz"),
                                   QStringLiteral("22050 Hz"), QStringLiteral("16000 Hz"), QStringLiteral("11025 Hz"),
                                   QStringLiteral("8000 Hz")};
    return items;
}

const QStringList& mp3HighBitrateItems()
{
    static const QStringList items{QStringLiteral("320 Kbps"), QStringLiteral("256 Kbps"), QStringLiteral("192 Kbps"),
                                   QStringLiteral("160 Kbps"), QStringLiteral("128 Kbps"), QStringLiteral("112 Kbps"),
                                   QStringLiteral("96 Kbps"),  QStringLiteral("80 Kbps"),  QStringLiteral("64 Kbps"),
                                   QStringLiteral("48 Kbps"),  QStringLiteral("32 Kbps")};
    return items;
}

const QStringList& mp3LowBitrateItems()
{
    static const QStringList items{QStringLiteral("160 Kbps"), QStringLiteral("128 Kbps"), QStringLiteral("112 Kbps"),
                                   QStringLiteral("96 Kbps"),  QStringLiteral("80 Kbps"),  QStringLiteral("64 Kbps"),
                                   QStringLiteral("48 Kbps"),  QStringLiteral("32 Kbps"),  QStringLiteral("24 Kbps"),
                                   QStringLiteral("16 Kbps"),  QStringLiteral("8 Kbps")};
    return items;
}
