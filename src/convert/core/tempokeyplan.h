// Converting files to one target tempo and key: each file's own tempo percentage and key
// shift, worked out from the tempo and key detected in it. Pure arithmetic: no files, no
// engine, callable from the window, the command line and tests alike.
#pragma once

#include "analysis/analysis.h"
#include "convert/core/conversion.h"
#include "shared/core/tempokeylimits.h"

#include <QString>

#include <optional>

namespace tempokey {

// The target tempos a user may ask for, in BPM.
inline constexpr double kMinTargetBpm = 40;
inline constexpr double kMaxTargetBpm = 300;

// What every file of a batch is converted to. A part without a target keeps the fixed
// setting (the tempo slider's percentage, the key list's shift) for every file.
struct Target {
    std::optional<double> bpm;                // "to BPM", kMinTargetBpm..kMaxTargetBpm
    std::optional<analysis::MusicalKey> key;  // "to key"
    double fixedTempoPercent = 100;           // used when bpm is empty
    // "to A440": each file's cents bring its detected tuning to A = 440 Hz (fixedCents
    // otherwise).
    bool tuneA440 = false;
    int fixedKeyShift = 0;                    // used when key is empty, kMinKeyShift..kMaxKeyShift
    int fixedCents = 0;                       // used without tuneA440, kMinCents..kMaxCents
};

// One file's tempo and key.
struct Plan {
    double tempoPercent = 100;  // kMinTempoPercent..kMaxTempoPercent, not rounded
    int keyShift = 0;           // semitones
    int cents = 0;              // fine pitch, tempokey::kMinCents..kMaxCents
    // The output's tempo and key after the change: empty where the source's is not known.
    std::optional<double> bpm;
    std::optional<analysis::MusicalKey> key;
    // Not empty when the file cannot reach the target: why, and what it is converted with.
    QString note;
};

// The nearest move (-5..+6 semitones; a tritone goes up) that brings from's tonic onto
// to's. When the modes differ it is from's relative key that is moved onto to: a minor
// key's relative major has its tonic 3 semitones up, a major key's relative minor 3 down.
int keyShiftTo(analysis::MusicalKey from, analysis::MusicalKey to);

// from moved by shift semitones, its mode kept.
analysis::MusicalKey shifted(analysis::MusicalKey from, int shift);

// The tempo in percent that turns detectedBpm into targetBpm, before any limit.
double tempoPercentTo(double detectedBpm, double targetBpm);

// The plan of one file from what was detected in it (empty: nothing detected). A tempo
// outside the stage's range is held at the limit; a missing figure converts that part
// unchanged (100 %, 0 semitones, 0 cents). Both come with a note.
Plan planFile(std::optional<double> detectedBpm, std::optional<analysis::MusicalKey> detectedKey,
              const Target& target, std::optional<double> detectedTuningHz = std::nullopt);

// settings with the plan's tempo, key and the output's tempo and key tags.
ConversionSettings withPlan(ConversionSettings settings, const Plan& plan);

// "128.0": a tempo as the source list and the notes show it, one decimal.
QString bpmText(double bpm);

}  // namespace tempokey
