// The Format page's behaviour: the lists that follow each other (MP3 bit rates follow the
// MP3 sample rate, WMA channels and bit rates follow the WMA sample rate), the OGG quality
// mirror, "Reset all", and resolving the chosen format's settings for a conversion.
#pragma once

#include "convert/core/targetsettings.h"

#include <QObject>
#include <QString>

#include <optional>

struct FormatPageUi;
struct TestPageUi;
class QComboBox;

class FormatPageController : public QObject {
    Q_OBJECT
public:
    // stored: the hidden page that keeps the MP3 bit-rate lists and the OGG quality text.
    FormatPageController(FormatPageUi& ui, TestPageUi& stored, QObject* parent = nullptr);

    // Writes the rate and channels (and the bit rate for Mp3, Wma and Opus) that format's
    // group shows into values. False, changing nothing, when an item of that group shows no
    // number (an empty bit-rate list or selection).
    bool ResolveTargetSettings(OutputFormat format, TargetValues& values) const;
    // "High quality" (or nothing) chosen for tempo and key, rather than "Fast".
    bool HighQualityStretch() const;
    // The loudness target chosen (LUFS); empty for "Keep as is".
    std::optional<double> LoudnessTarget() const;
    // "ReplayGain" checked.
    bool ReplayGainTags() const;

    // ComboBox6 takes a copy of the stored MP3 bit-rate list for the MP3 sample rate
    // (ComboBox8 from 32000 Hz up, ComboBox9 below) with that list's remembered selection.
    void ComboBox5Change();
    // The stored list of the current MP3 range remembers ComboBox6's selection.
    void ComboBox6Change();
    // WMA channel rules for the WMA sample rate (11025 Hz mono only, 48000 Hz stereo only),
    // then the WMA bit-rate list.
    void ComboBox7Change();
    void RadioButton5Click();
    void RadioButton6Click();
    // Rebuilds ComboBox3 from the engine's WMA bit-rate table for the WMA rate and channels.
    void FillWmaBitrates();
    // OGG quality: the slider shows in Label23 and Edit4; Edit4 moves the slider.
    void ThinTrackBar3Change();
    void Edit4Change();
    // "Reset all".
    void Label19Click();
    // Opus channels: the bit rate follows from one channel count's default to the other's.
    void OpusChannelsChange();
    // The Flac group's compression level (0..8) and bit-depth rule (true: 24-bit from a
    // deeper source).
    int FlacLevel() const;
    bool Flac24BitWhenDeeper() const;

private:
    FormatPageUi& ui;
    TestPageUi& stored;
    QComboBox* currentMp3Store() const;
};
