// Turning the Format page's item texts into numbers: sample rate, bit rate, channels.
// Pure functions on texts, so that the widgets only hand over what they show.
#pragma once

#include "engine/bass.h"

#include <QString>
#include <QStringList>

#include <optional>

// The number of a list item: the text before its first blank (the whole text when it has
// none) read as a decimal integer. "44100 Hz" gives 44100, "128 Kbps" gives 128; an empty
// or non-numeric item gives nothing.
std::optional<int> ItemNumber(const QString& itemText);

// What one format group of the Format page shows.
struct FormatGroupTexts {
    QString rateItem;     // e.g. "44100 Hz"
    QString bitrateItem;  // e.g. "128 Kbps"; only read for Mp3 and Wma
    bool stereo = true;   // the group's Stereo radio is checked
};

struct TargetValues {
    int rate = 0;      // Hz
    int bitrate = 0;   // bits per second
    int channels = 0;  // 1 or 2
};

enum class TargetResolution {
    Resolved,      // the values were written
    NoSuchFormat,  // the format is none of "Wav", "Mp3", "Wma", "Ogg" (exact): nothing changed
    Unresolvable,  // an item of the group has no number: nothing changed
};

// Writes rate and channels (and, for "Mp3" and "Wma", the bit rate: item number x 1000)
// for the format group; all or nothing. The format name is compared exactly.
TargetResolution resolveTargetValues(const QString& format, const FormatGroupTexts& group, TargetValues& values);

// MP3 bit-rate lists: sample rates of 32000 Hz and above use the high list.
inline bool usesHighMp3BitrateList(int rate) { return rate >= 32000; }

// The output formats, as the Files page lists them (its index is what the settings file
// keeps).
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

// The WMA bit-rate items for a 0-terminated engine table (bits/s): each entry above 1000,
// in the table's order, as "<entry / 1000> Kbps"; the first entry of 1000 or less ends
// the list. A null table gives no items.
QStringList wmaBitrateItems(const DWORD* rates);
