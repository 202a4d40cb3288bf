#include "convert/core/savedsettings.h"

#include "convert/core/targetsettings.h"
#include "engine/engine.h"
#include "settings/core/settingsfile.h"

#include <QtGlobal>

namespace {

// The controls of one format group on the Format page.
struct SavedGroup {
    OutputFormat format;
    const char* rateList;  // null: the group has no rate (the source's is kept)
    const char* monoRadio;
    bool asSourceFirst;    // the rate list starts with "As source" (rate 0), then the rates
};
constexpr SavedGroup kGroups[] = {
    {OutputFormat::Wav, "ComboBox2", "RadioButton10", false},
    {OutputFormat::Mp3, "ComboBox5", "RadioButton4", false},
    {OutputFormat::Wma, "ComboBox7", "RadioButton6", false},
    {OutputFormat::Ogg, "ComboBox10", "RadioButton12", false},
    {OutputFormat::Flac, "ComboBoxFlacRate", "RadioButtonFlacMono", true},
    {OutputFormat::Opus, nullptr, "RadioButtonOpusMono", false},
};

// A list's stored index; a missing or unreadable one, or one outside the list, gives
// `fallback` (what the list shows in a new window).
int listIndex(const QStringList& lines, const char* name, const QStringList& items, int fallback)
{
    const std::optional<QString> value = settingsfile::FindValue(lines, QLatin1String(name));
    const std::optional<int> index = value ? settingsfile::ParseIndex(*value) : std::nullopt;
    return index && *index >= 0 && *index < items.size() ? *index : fallback;
}

// A radio of a pair restored after its partner: checking it wins, and unchecking it leaves
// the partner checked (a group keeps one checked radio).
bool radioChecked(const QStringList& lines, const char* name)
{
    const std::optional<QString> value = settingsfile::FindValue(lines, QLatin1String(name));
    return value && settingsfile::ParseTruth(*value).value_or(false);
}

int itemNumber(const QStringList& items, int index)
{
    return ItemNumber(items.at(index)).value_or(0);
}

// The OGG quality: the hidden page's text moves the slider (which clamps it to -1..10); a
// text that is no number leaves the slider at 3.
int oggQuality(const QStringList& lines)
{
    const std::optional<QString> value = settingsfile::FindValue(lines, QStringLiteral("Edit4"));
    bool ok = false;
    const int quality = value ? value->trimmed().toInt(&ok, 10) : 0;
    return ok ? qBound(-1, quality, 10) : 3;
}

}  // namespace

OutputFormat savedFormat(const QStringList& lines)
{
    return outputFormatAt(listIndex(lines, "ComboBox1", targetFormats(), 0)).value_or(OutputFormat::Wav);
}

int savedMp3Kbps(const QStringList& lines, int rate)
{
    if (usesHighMp3BitrateList(rate))
        return itemNumber(mp3HighBitrateItems(), listIndex(lines, "ComboBox8", mp3HighBitrateItems(), 4));
    return itemNumber(mp3LowBitrateItems(), listIndex(lines, "ComboBox9", mp3LowBitrateItems(), 1));
}

QList<int> wmaKbpsFor(int rate, int channels)
{
    QList<int> kbps;
    for (const QString& item : wmaBitrateItems(engine::wmaBitrates(rate, channels)))
        kbps << ItemNumber(item).value_or(0);
    return kbps;
}

ConversionSettings savedTarget(const QStringList& lines, OutputFormat format)
{
    ConversionSettings s;
    s.format = format;
    for (const SavedGroup& group : kGroups) {
        if (format != group.format)
            continue;
        if (!group.rateList) {
            s.rate = 0;
        } else if (group.asSourceFirst) {
            const QStringList items = QStringList{asSourceRateItem()} + sampleRateItems();
            const int index = listIndex(lines, group.rateList, items, 0);
            s.rate = index == 0 ? 0 : itemNumber(items, index);
        } else {
            s.rate = itemNumber(sampleRateItems(), listIndex(lines, group.rateList, sampleRateItems(), 1));
        }
        s.channels = radioChecked(lines, group.monoRadio) ? 1 : 2;
    }
    if (format == OutputFormat::Mp3)
        s.bitrate = savedMp3Kbps(lines, s.rate) * 1000;
    if (format == OutputFormat::Wma) {
        s.channels = wmaChannelsFor(s.rate, s.channels);
        const QList<int> kbps = wmaKbpsFor(s.rate, s.channels);
        if (!kbps.isEmpty())
            s.bitrate = kbps.first() * 1000;
    }
    // The FLAC level and sample size are read whatever the format, as the window does.
    s.flacLevel = listIndex(lines, "ComboBoxFlacLevel", flacLevelItems(), kDefaultFlacLevel);
    // "16/24-bit" first, then "16-bit".
    s.flac24BitWhenDeeper =
        listIndex(lines, "ComboBoxFlacBits", {QStringLiteral("16/24-bit"), QStringLiteral("16-bit")}, 0) != 1;
    if (format == OutputFormat::Opus) {
        const QStringList items = opusBitrateItems();
        const int fallback = int(items.indexOf(QString::number(defaultOpusKbps(2)) + QStringLiteral(" Kbps")));
        s.opusBitrate = itemNumber(items, listIndex(lines, "ComboBoxOpusBitrate", items, fallback)) * 1000;
    }
    s.oggQuality = oggQuality(lines);
    // "Keep as is" first, then the targets.
    {
        QStringList loudnessItems{QStringLiteral("Keep as is")};
        for (int lufs : kLoudnessTargetsLufs)
            loudnessItems << QString::number(lufs);
        s.loudnessTargetLufs = loudnessTargetOfItem(listIndex(lines, "ComboBoxLoudness", loudnessItems, 0));
    }
    s.replayGainTags = radioChecked(lines, "CheckBoxReplayGain");
    // "Fast" is the second item; anything else is "High quality".
    s.highQualityStretch = listIndex(lines, "ComboBox11", {QStringLiteral("High quality"), QStringLiteral("Fast")}, 0) != 1;
    return s;
}

SavedDestination savedDestination(const QStringList& lines)
{
    SavedDestination d;
    if (radioChecked(lines, "RadioButton2"))
        d.mode = DestinationMode::OtherFolder;
    d.folder = settingsfile::FindValue(lines, QStringLiteral("Edit1")).value_or(QString());
    if (const std::optional<QString> value = settingsfile::FindValue(lines, QStringLiteral("CheckBox1")))
        d.overwriteExisting = settingsfile::ParseTruth(*value).value_or(true);
    return d;
}
