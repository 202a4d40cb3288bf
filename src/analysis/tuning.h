// A recording's tuning: the frequency of A4 its notes are played at (a record transferred
// slightly slow plays at A = 437.8 Hz, a baroque band may tune to 430 Hz). Read from the
// instantaneous frequencies of the steady spectral peaks, folded onto one semitone of equal
// temperament: the tuning is the offset most of the peaks' energy sits at. A tuning a
// semitone or more away reads as its nearest A within half a semitone of 440 Hz (A = 415 Hz
// is heard as G# = 415.3 Hz at A = 440 Hz).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

namespace analysis {

// The reported range: A within half a semitone of 440 Hz.
inline constexpr double kTuningLowestHz = 427.47;
inline constexpr double kTuningHighestHz = 452.89;

// Cents from 440 Hz to hz (positive: sharper than A = 440 Hz).
double centsFromA440(double hz);
// The whole cents (-50..50) that bring a recording played at A = tuningHz to A = 440 Hz.
int centsToA440(double tuningHz);

// Fed mono audio in blocks, as TempoKeyDetector is. Not thread-safe.
class TuningEstimator {
public:
    // rate of the mono audio in Hz (8000..384000).
    explicit TuningEstimator(int rate);
    ~TuningEstimator();
    TuningEstimator(const TuningEstimator&) = delete;
    TuningEstimator& operator=(const TuningEstimator&) = delete;

    // frames of mono audio (full scale = 1.0).
    void add(const float* mono, std::size_t frames);
    // After the last add: A4 in Hz (kTuningLowestHz..kTuningHighestHz), empty when too few
    // steady pitches were heard to tell (drums alone, noise, silence).
    std::optional<double> referenceHz() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace analysis
