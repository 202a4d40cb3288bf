// Turning the Format page's item texts into numbers: sample rate, bit rate, channels.
// Pure functions on texts, so that the widgets only hand over what they show.
#pragma once

#include "convert/core/outputformat.h"

#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>
#include <vector>

// The number of a list item: the text before its first blank (the whole text when it has
// none) read as a decimal integer. "44100 Hz" gives 44100, "128 Kbps" gives 128; an empty
// or non-numeric item gives nothing.
std::optional<int> ItemNumber(const QString& itemText);

// What one format group of the Format page shows.
struct FormatGroupTexts {
    QString rateItem;     // e.g. "44100 Hz"
    QString bitrateItem;  // e.g. "128 Kbps"; only read for Mp3, Wma and Opus
    bool stereo = true;   // the group's Stereo radio is checked
};

struct TargetValues {
    int rate = 0;      // Hz
    int bitrate = 0;   // bits per second
    int channels = 0;  // 1 or 2
};

enum class TargetResolution {
    Resolved,      // the values were written
    Unresolvable,  // an item of the group has no number: nothing changed
};

// Writes rate and channels (and, for Mp3, Wma and Opus, the bit rate: item number x 1000)
// for the format group; all or nothing.
// Rate 0 stands for the source's own rate: Flac with asSourceRateItem(), and Opus always
// (its group has no rate: opusenc encodes at 48 kHz and records the source's).
TargetResolution resolveTargetValues(OutputFormat format, const FormatGroupTexts& group, TargetValues& values);

// The item of the FLAC rate list that keeps the source's rate.
QString asSourceRateItem();
// The FLAC compression levels "0 (fastest)" .. "8 (smallest)", "5 (default)" among them.
QStringList flacLevelItems();
inline constexpr int kDefaultFlacLevel = 5;
// The Opus bit rates, "32 Kbps" .. "256 Kbps", and the default of a channel count in Kbps
// (128 for stereo, 64 for mono).
QStringList opusBitrateItems();
inline int defaultOpusKbps(int channels) { return channels == 1 ? 64 : 128; }
// The Opus bit rate after a change to channels: the other channel count's default becomes
// this one's; a rate the user chose stays.
inline int opusKbpsForChannels(int currentKbps, int channels)
{
    return currentKbps == defaultOpusKbps(channels == 1 ? 2 : 1) ? defaultOpusKbps(channels) : currentKbps;
}

// MP3 bit-rate lists: sample rates of 32000 Hz and above use the high list.
inline bool usesHighMp3BitrateList(int rate) { return rate >= 32000; }

// The texts of the output formats, as the Files page lists them (its index is what the
// settings file keeps): outputFormatText of each of kOutputFormats.
const QStringList& targetFormats();
// The sample-rate items every format group offers, highest first.
const QStringList& sampleRateItems();
// The MP3 bit-rate items for 32000 Hz and above, and for the rates below.
const QStringList& mp3HighBitrateItems();
const QStringList& mp3LowBitrateItems();
inline const QStringList& mp3BitrateItems(int rate)
{
    return usesHighMp3BitrateList(rate) ? mp3HighBitrateItems() : mp3LowBitrateItems();
}

// The WMA encoder's channel rule for a sample rate: 11025 Hz is mono only, 48000 Hz
// stereo only; other rates keep channels.
inline int wmaChannelsFor(int rate, int channels) { return rate == 11025 ? 1 : rate == 48000 ? 2 : channels; }

// The WMA bit-rate items for the engine's list (bits/s, engine::wmaBitrates): each entry
// above 1000, in the list's order, as "<entry / 1000> Kbps"; the first entry of 1000 or
// less ends the items.
QStringList wmaBitrateItems(const std::vector<int>& rates);

// The loudness targets the Format page offers after "Keep as is", in its list's order (LUFS).
inline constexpr int kLoudnessTargetsLufs[] = {-14, -16, -18, -23};
// The target of the loudness list's item index: empty for "Keep as is" (0) and anything
// that is not an item.
inline std::optional<double> loudnessTargetOfItem(int index)
{
    if (index < 1 || index > int(std::size(kLoudnessTargetsLufs)))
        return std::nullopt;
    return double(kLoudnessTargetsLufs[index - 1]);
}
