#include "analysis/keytempo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace analysis::keytempo {

namespace {

// The key profiles (weight of each scale degree from the tonic): Temperley's, from the
// pitch-class counts of the Kostka-Payne harmony textbook's excerpts (D. Temperley, "Music
// and Probability", MIT Press 2007; his MIREX 2005 key finder's, as Essentia ships them).
// Chosen on the tuning set over Gómez's (2006), Faraldo's "bgate" and "edma" (ECIR 2016),
// Sha'ath's (2011), Krumhansl-Kessler's (1982) and Temperley's revised (1999): MIREX
// weighted 0.901 against 0.890, 0.888, 0.876, 0.865, 0.847 and 0.821, each at its best
// compression and harmonic settings.
constexpr PitchClasses kMajorProfile = {0.748, 0.060, 0.488, 0.082, 0.670, 0.460, 0.096, 0.715, 0.104, 0.366, 0.057, 0.400};
constexpr PitchClasses kMinorProfile = {0.712, 0.084, 0.474, 0.618, 0.049, 0.460, 0.105, 0.747, 0.404, 0.067, 0.133, 0.330};

// The share of a note's (compressed) magnitude its 3rd harmonic is taken to carry, a
// twelfth above: struck and bowed strings, voices and reeds give it about a third of the
// fundamental's level. Chosen on the tuning set from 0, 0.2, 0.3, 0.4, 0.5, 0.7 and 0.9
// (0.888, 0.896, 0.901, 0.890, 0.874, 0.831, 0.739); taking out the 5th harmonic too (the
// major third's pitch class, 28 semitones up) lowered it (0.890 at 0.1, 0.885 at 0.2).
constexpr double kThirdHarmonic = 0.3;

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
