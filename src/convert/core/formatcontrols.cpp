/*
 * Holds the constant table of the Format page's choices and gives access to it as a whole or by
 * name. Rows of kind List carry a function instead of a ready list, so the texts are built, and
 * translated, each time a caller asks for them. The initial value of such a row is an index into
 * what that function returns, so the lists and the defaults must change together.
 */
#include "convert/core/formatcontrols.h"

#include "convert/core/targetsettings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

QStringList rates() { return sampleRateItems(); }
// The extra first entry shifts the rates by one against rates(): index 1 there is index 2 here.
QStringList flacRates() { return QStringList{asSourceRateItem()} + sampleRateItems(); }
QStringList mp3High() { return mp3HighBitrateItems(); }
QStringList mp3Low() { return mp3LowBitrateItems(); }
QStringList flacBits()
{
    return {QCoreApplication::translate("FormatPage", "16/24-bit"), QCoreApplication::translate("FormatPage", "16-bit")};
}
QStringList stretchers()
{
    return {QCoreApplication::translate("FormatPage", "High quality"), QCoreApplication::translate("FormatPage", "Fast")};
}
// "Keep as is", then "Normalise to −14 LUFS" and the other targets, in their order.
QStringList loudness()
{
    // Index 0 means no change, so entry i of kLoudnessTargetsLufs is item i + 1. The targets are
    // negative and the text brings its own minus sign, hence the negation: -14 is shown as 14
    // after that sign.
    QStringList items{QCoreApplication::translate("FormatPage", "Keep as is")};
    for (const int lufs : kLoudnessTargetsLufs)
        items << QCoreApplication::translate("FormatPage", "Normalise to \u2212%1 LUFS").arg(-lufs);
    return items;
}
QStringList opusRates() { return opusBitrateItems(); }

// These are positions, not values: the same "128 Kbps" is index 4 in one MP3 list and index 1 in
// the other.
constexpr int kRateDefault = 1;        // "44100 Hz"
constexpr int kMp3HighDefault = 4;     // "128 Kbps"
constexpr int kMp3LowDefault = 1;      // "128 Kbps"
constexpr int kOpusStereoDefault = 4;  // "128 Kbps" in opusBitrateItems()

using K = FormatControlKind;
// Rows are filled by position: name, kind, items, initial, minimum, maximum, reset. A row that
// only wants reset to be false must therefore write out the two zeros before it. In each pair of
// radio buttons exactly one row starts at 1.
const FormatControl kControls[] = {
    {"ComboBox2", K::List, rates, kRateDefault},
    {"RadioButton9", K::Toggle, nullptr, 1},
    {"RadioButton10", K::Toggle, nullptr, 0},
    {"RadioButton3", K::Toggle, nullptr, 1},
    {"RadioButton4", K::Toggle, nullptr, 0},
    {"ComboBox5", K::List, rates, kRateDefault},
    {"ComboBox7", K::List, rates, kRateDefault},
    {"RadioButton5", K::Toggle, nullptr, 1},
    {"RadioButton6", K::Toggle, nullptr, 0},
    // "Reset all" has always left the OGG rate and channels as they are.
    {"ComboBox10", K::List, rates, kRateDefault, 0, 0, false},
    {"RadioButton11", K::Toggle, nullptr, 1, 0, 0, false},
    {"RadioButton12", K::Toggle, nullptr, 0, 0, 0, false},
    {"ThinTrackBar3", K::Number, nullptr, kOggQualityDefault, kOggQualityMin, kOggQualityMax},
    {"ComboBox11", K::List, stretchers, 0},
    {"ComboBoxFlacRate", K::List, flacRates, 0},
    {"RadioButtonFlacStereo", K::Toggle, nullptr, 1},
    {"RadioButtonFlacMono", K::Toggle, nullptr, 0},
    {"ComboBoxFlacLevel", K::List, flacLevelItems, kDefaultFlacLevel},
    {"ComboBoxFlacBits", K::List, flacBits, 0},
    {"RadioButtonOpusStereo", K::Toggle, nullptr, 1},
    {"RadioButtonOpusMono", K::Toggle, nullptr, 0},
    {"ComboBoxOpusBitrate", K::List, opusRates, kOpusStereoDefault},
    {"ComboBoxLoudness", K::List, loudness, 0},
    {"CheckBoxReplayGain", K::Toggle, nullptr, 0},
    // Kept on the hidden page: the MP3 bit rate remembered for each range of rates, and the
    // OGG quality's text.
    {"ComboBox8", K::List, mp3High, kMp3HighDefault},
    {"ComboBox9", K::List, mp3Low, kMp3LowDefault},
    {"Edit4", K::Number, nullptr, kOggQualityDefault, kOggQualityMin, kOggQualityMax},
};

}  // namespace

std::span<const FormatControl> formatControls() { return kControls; }

const FormatControl& formatControl(std::string_view name)
{
    for (const FormatControl& control : kControls)
        if (name == control.name)
            return control;
    // A string_view need not end in a NUL, so its length is passed along with the pointer.
    std::fprintf(stderr, "formatControl: no control named %.*s\n", int(name.size()), name.data());
    std::abort();
}
