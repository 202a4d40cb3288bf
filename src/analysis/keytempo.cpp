#include "analysis/keytempo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace analysis::keytempo {

namespace {

// The key profiles (weight of each scale degree from the tonic): Faraldo, Gómez, Jordà and
// Herrera, "Key Estimation in Electronic Dance Music" (ECIR 2016), the "bgate" profiles
// Essentia ships. Chosen on the tuning set over Temperley's Kostka-Payne (2007), Sha'ath's
// (2011), Krumhansl-Kessler's (1982), Temperley's revised (1999) and Faraldo's "edma":
// MIREX weighted 0.913 against 0.886, 0.878, 0.868, 0.833, 0.886 at their best settings.
constexpr PitchClasses kMajorProfile = {1.00, 0.00, 0.42, 0.00, 0.53, 0.37, 0.00, 0.77, 0.00, 0.38, 0.21, 0.30};
constexpr PitchClasses kMinorProfile = {1.00, 0.00, 0.36, 0.39, 0.00, 0.38, 0.00, 0.74, 0.27, 0.00, 0.42, 0.23};

// The share of a note's magnitude its 3rd and 5th harmonics are taken to carry: about what
// struck and bowed strings, voices and reeds give (partials falling near 1/h, the 3rd often
// stronger); chosen on the tuning set from 0, 0.3, 0.5, 0.7 and 0.9 (3rd) and 0, 0.3, 0.5 (5th).
constexpr double kThirdHarmonic = 0.5;
constexpr double kFifthHarmonic = 0.3;

// The tapping prior: a log-Gaussian over the beat period centred at 120 BPM, 1.4 octaves
// wide (Ellis, "Beat Tracking by Dynamic Programming", JNMR 2007; listeners' preferred
// tempo near 120 BPM: Moelants and McKinney, ICMPC 2004).
constexpr double kPreferredTempo = 120.0;
constexpr double kPriorOctaves = 1.4;
// The onsets' say against the prior: off-beats that stand 0.24 of the beats' strength above
// the subdivisions, or alternate beats at half of each other, leave the octaves as the
// prior weighs them; stronger evidence counts squared. The lift over the
// subdivisions rather than the off-beats' own strength: in recorded music every point
// between beats carries onsets (strummed eighths, a bowed texture, reverberation), which
// says nothing of where the beat is. Chosen on the tuning set, the middle of the range
// 0.23-0.25 that reads 80 of its 84 steady pieces right.
constexpr double kOffbeatLift = 0.24;
constexpr double kEvenAlternation = 0.5;
constexpr double kEvidencePower = 2.0;

}  // namespace

std::vector<double> withoutHarmonics(std::vector<double> s)
{
    for (std::size_t n = 0; n < s.size(); ++n) {
        if (n + 19 < s.size()) s[n + 19] = std::max(0.0, s[n + 19] - kThirdHarmonic * s[n]);
        if (n + 28 < s.size()) s[n + 28] = std::max(0.0, s[n + 28] - kFifthHarmonic * s[n]);
    }
    return s;
}

PitchClasses fold(const std::vector<double>& semitones, std::size_t from, std::size_t to)
{
    PitchClasses pc{};
    for (std::size_t n = from; n < std::min(to, semitones.size()); ++n) pc[n % 12] += semitones[n];
    return pc;
}

double correlation(const PitchClasses& a, const PitchClasses& b)
{
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / 12;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / 12;
    double num = 0, da = 0, db = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        num += (a[i] - ma) * (b[i] - mb);
        da += (a[i] - ma) * (a[i] - ma);
        db += (b[i] - mb) * (b[i] - mb);
    }
    return da > 0 && db > 0 ? num / std::sqrt(da * db) : 0;
}

std::optional<MusicalKey> voteKey(const PitchClasses& notes)
{
    const auto [lo, hi] = std::minmax_element(notes.begin(), notes.end());
    if (!(*hi > *lo)) return std::nullopt;
    MusicalKey found;
    double top = -1e9;
    for (int tonic = 0; tonic < 12; ++tonic) {
        PitchClasses rotated{};
        for (int i = 0; i < 12; ++i) rotated[std::size_t(i)] = notes[std::size_t((tonic + i) % 12)];
        for (bool minor : {false, true}) {
            const double r = correlation(rotated, minor ? kMinorProfile : kMajorProfile);
            if (r > top) {
                top = r;
                found = {tonic, minor};
            }
        }
    }
    return found;
}

double tappingPrior(double bpm)
{
    const double octaves = std::log2(bpm / kPreferredTempo) / kPriorOctaves;
    return std::exp(-0.5 * octaves * octaves);
}

double tempoOctave(const BeatEvidence& e)
{
    const double b = e.trackedBpm;
    double best = b, top = tappingPrior(b);
    const double lift = e.midpointRatio - e.subdivisionRatio;
    const double up = tappingPrior(2 * b) * std::pow(std::clamp(lift, 0.0, 1.0) / kOffbeatLift, kEvidencePower);
    if (2 * b <= kHighestTempo && up > top) {
        best = 2 * b;
        top = up;
    }
    const double down = tappingPrior(b / 2) *
                        std::pow(std::clamp(1 - e.alternationRatio, 0.0, 1.0) / (1 - kEvenAlternation), kEvidencePower);
    if (b / 2 >= kLowestTempo && down > top) best = b / 2;
    if (best < kLowestTempo && 2 * best <= kHighestTempo) best *= 2;
    if (best > kHighestTempo && best / 2 >= kLowestTempo) best /= 2;
    return best;
}

}  // namespace analysis::keytempo
