#include "convert/core/savedsettings.h"

#include "convert/core/formatcontrols.h"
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
};
constexpr SavedGroup kGroups[] = {
    {OutputFormat::Wav, "ComboBox2", "RadioButton10"},
    {OutputFormat::Mp3, "ComboBox5", "RadioButton4"},
    {OutputFormat::Wma, "ComboBox7", "RadioButton6"},
    {OutputFormat::Ogg, "ComboBox10", "RadioButton12"},
    {OutputFormat::Flac, "ComboBoxFlacRate", "RadioButtonFlacMono"},
    {OutputFormat::Opus, nullptr, "RadioButtonOpusMono"},
};

// A list's stored index; a missing or unreadable one, or one outside the list, gives the
// index a new window shows.
int listIndex(const QStringList& lines, const char* name)
{
    const FormatControl& control = formatControl(name);
    const std::optional<QString> value = settingsfile::FindValue(lines, QLatin1String(name));
    const std::optional<int> index = value ? settingsfile::ParseIndex(*value) : std::nullopt;
    return index && *index >= 0 && *index < control.items().size() ? *index : control.initial;
}

// The number of the item a list's stored index selects (0 for an item with no number, such
// as "As source").
int listNumber(const QStringList& lines, const char* name)
{
    return ItemNumber(formatControl(name).items().at(listIndex(lines, name))).value_or(0);
}

// A radio of a pair restored after its partner: checking it wins, and unchecking it leaves
// the partner checked (a group keeps one checked radio).
bool radioChecked(const QStringList& lines, const char* name)
{
    const std::optional<QString> value = settingsfile::FindValue(lines, QLatin1String(name));
    return value && settingsfile::ParseTruth(*value).value_or(false);
}

// The OGG quality: the hidden page's text moves the slider (which clamps it to its range);
// a text that is no number leaves the slider where a new window has it.
int oggQuality(const QStringList& lines)
{
    const FormatControl& control = formatControl("Edit4");
    const std::optional<QString> value = settingsfile::FindValue(lines, QLatin1String(control.name));
    bool ok = false;
    const int quality = value ? value->trimmed().toInt(&ok, 10) : 0;
    return ok ? qBound(control.minimum, quality, control.maximum) : control.initial;
}

}  // namespace

OutputFormat savedFormat(const QStringList& lines)
{
    const std::optional<QString> value = settingsfile::FindValue(lines, QStringLiteral("ComboBox1"));
    const std::optional<int> index = value ? settingsfile::ParseIndex(*value) : std::nullopt;
    return outputFormatAt(index.value_or(0)).value_or(OutputFormat::Wav);
}

int savedMp3Kbps(const QStringList& lines, int rate)
{
    return listNumber(lines, usesHighMp3BitrateList(rate) ? "ComboBox8" : "ComboBox9");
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
        // "As source" (FLAC) has no number: 0, the source's own rate.
        s.rate = group.rateList ? listNumber(lines, group.rateList) : 0;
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
    s.flacLevel = listIndex(lines, "ComboBoxFlacLevel");
    // "16/24-bit" first, then "16-bit".
    s.flac24BitWhenDeeper = listIndex(lines, "ComboBoxFlacBits") != 1;
    if (format == OutputFormat::Opus)
        s.opusBitrate = listNumber(lines, "ComboBoxOpusBitrate") * 1000;
    s.oggQuality = oggQuality(lines);
    s.loudnessTargetLufs = loudnessTargetOfItem(listIndex(lines, "ComboBoxLoudness"));
    s.replayGainTags = radioChecked(lines, "CheckBoxReplayGain");
    // "Fast" is the second item; anything else is "High quality".
    s.highQualityStretch = listIndex(lines, "ComboBox11") != 1;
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
