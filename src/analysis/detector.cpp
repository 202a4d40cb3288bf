// Tempo and key of mono audio. The audio is decimated first (its rate halved, at most to an
// eighth, while it stays at or above 11 025 Hz: 11-12 kHz from 44.1 to 96 kHz; onsets and
// the pitches of a key need nothing above), then:
// - tempo: qm-dsp's complex-domain onset detection function and its two-state beat tracker
//   (TempoTrackV2), the tempo taken from the tracked beats and accepted only when the beats
//   keep one period and stand out of the onset function;
// - key: qm-dsp's constant-Q chromagram summed over the piece, matched against major and
//   minor key profiles, with the bass line's tonic (over the piece, and at its opening and
//   close) as a second witness: the profiles alone confuse a key with its relative key.
#include "analysis/analysis.h"

#include <qm-dsp/dsp/chromagram/Chromagram.h>
#include <qm-dsp/dsp/onsets/DetectionFunction.h>
#include <qm-dsp/dsp/rateconversion/Decimator.h>
#include <qm-dsp/dsp/tempotracking/TempoTrackV2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace analysis {

namespace {

// The decimated rate is the input rate halved while it stays at or above this.
constexpr double kAnalysisRateFloor = 11025.0;
// Decimator blocks, in decimated samples.
constexpr unsigned kDecimatedBlock = 256;
// TempoTrackV2's tempo prior and lag range assume onset frames of 512 samples at 44.1 kHz.
constexpr double kOnsetFrameSeconds = 512.0 / 44100.0;
// The range a beat is heard in: a tracked tempo is halved or doubled only within it.
constexpr double kLowestTempo = 58.0;
constexpr double kHighestTempo = 185.0;

// Key profiles (weight of each scale degree from the tonic), major and minor.
constexpr std::array<double, 12> kMajorProfile = {0.748, 0.060, 0.488, 0.082, 0.670, 0.460,
                                                  0.096, 0.715, 0.104, 0.366, 0.057, 0.400};
constexpr std::array<double, 12> kMinorProfile = {0.712, 0.084, 0.474, 0.618, 0.049, 0.460,
                                                  0.105, 0.747, 0.404, 0.067, 0.133, 0.330};

// How much the bass's share on a key's tonic counts beside the profile's correlation, over
// the whole piece and over its opening and close.
constexpr double kBassWeight = 1.0;
constexpr double kEndsWeight = 2.0;

double correlation(const std::array<double, 12>& a, const std::array<double, 12>& b)
{
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / 12;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / 12;
    double num = 0, da = 0, db = 0;
    for (int i = 0; i < 12; ++i) {
        num += (a[i] - ma) * (b[i] - mb);
        da += (a[i] - ma) * (a[i] - ma);
        db += (b[i] - mb) * (b[i] - mb);
    }
    return da > 0 && db > 0 ? num / std::sqrt(da * db) : 0;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

struct TempoKeyDetector::State {
    unsigned parts = 0;
    int factor = 1;
    double analysisRate = 0;

    // Decimation: full-rate samples gather until a block is complete.
    std::unique_ptr<Decimator> decimator;
    std::vector<double> fullBlock;
    std::size_t fullFill = 0;
    std::vector<double> decimated;

    // Tempo: onset frames over a sliding window of decimated samples.
    std::unique_ptr<DetectionFunction> onsets;
    unsigned onsetStep = 0, onsetFrame = 0;
    std::vector<double> onsetWindow;
    std::vector<double> onsetValues;
    double seconds = 0;
    double confidence = 0;
    bool tempoDone = false;
    std::optional<double> tempo;

    // Key: constant-Q chroma frames over a sliding window; 36 bins per octave summed.
    std::unique_ptr<Chromagram> chroma, bassChroma;
    unsigned chromaFrame = 0, chromaHop = 0;
    std::vector<double> chromaWindow;
    std::array<double, 36> chromaSum{}, bassSum{};
    std::vector<std::array<double, 36>> bassFrames;
    int chromaFrames = 0;

    void feedDecimated(const double* x, std::size_t n);
};

TempoKeyDetector::TempoKeyDetector(int rate, unsigned parts) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.parts = parts & (Tempo | Key);
    rate = std::clamp(rate, 8000, 384000);
    while (s.factor < Decimator::getHighestSupportedFactor() && rate / (2.0 * s.factor) >= kAnalysisRateFloor)
        s.factor *= 2;
    s.analysisRate = double(rate) / s.factor;
    if (s.factor > 1) {
        s.decimator = std::make_unique<Decimator>(kDecimatedBlock * s.factor, s.factor);
        s.fullBlock.resize(kDecimatedBlock * s.factor);
        s.decimated.resize(kDecimatedBlock);
    }
    if (s.parts & Tempo) {
        s.onsetStep = unsigned(std::lround(s.analysisRate * kOnsetFrameSeconds));
        s.onsetFrame = 2 * s.onsetStep;
        DFConfig config{};
        config.stepSize = s.onsetStep;
        config.frameLength = s.onsetFrame;
        config.DFType = DF_COMPLEXSD;
        config.dbRise = 3;
        config.adaptiveWhitening = false;
        config.whiteningRelaxCoeff = -1;
        config.whiteningFloor = -1;
        s.onsets = std::make_unique<DetectionFunction>(config);
        s.onsetWindow.reserve(s.onsetFrame * 2);
    }
    if (s.parts & Key) {
        ChromaConfig config{};
        config.FS = unsigned(std::lround(s.analysisRate));
        config.min = 65.406;  // C2
        config.max = std::min(2093.0, s.analysisRate / 2.2);  // C7, below the decimated Nyquist
        config.BPO = 36;
        config.CQThresh = 0.0054;
        config.normalise = MathUtilities::NormaliseNone;
        s.chroma = std::make_unique<Chromagram>(config);
        // The bass line's notes (C2 to B3) on their own: it dwells on the tonic.
        config.max = 246.9;
        s.bassChroma = std::make_unique<Chromagram>(config);
        s.chromaFrame = s.chroma->getFrameSize();
        s.chromaHop = s.chromaFrame / 4;
        s.chromaWindow.reserve(s.chromaFrame + kDecimatedBlock);
    }
}

TempoKeyDetector::~TempoKeyDetector() = default;

void TempoKeyDetector::add(const float* mono, std::size_t frames)
{
    State& s = *state_;
    if (s.factor == 1) {
        // Already at the analysis rate: converted in small pieces.
        double block[kDecimatedBlock];
        while (frames > 0) {
            const std::size_t n = std::min<std::size_t>(frames, kDecimatedBlock);
            std::copy(mono, mono + n, block);
            s.feedDecimated(block, n);
            mono += n;
            frames -= n;
        }
        return;
    }
    while (frames > 0) {
        const std::size_t n = std::min(frames, s.fullBlock.size() - s.fullFill);
        std::copy(mono, mono + n, s.fullBlock.begin() + std::ptrdiff_t(s.fullFill));
        s.fullFill += n;
        mono += n;
        frames -= n;
        if (s.fullFill == s.fullBlock.size()) {
            s.decimator->process(s.fullBlock.data(), s.decimated.data());
            s.fullFill = 0;
            s.feedDecimated(s.decimated.data(), s.decimated.size());
        }
    }
}

void TempoKeyDetector::State::feedDecimated(const double* x, std::size_t n)
{
    seconds += double(n) / analysisRate;
    if (onsets) {
        onsetWindow.insert(onsetWindow.end(), x, x + n);
        std::size_t start = 0;
        while (onsetWindow.size() - start >= onsetFrame) {
            onsetValues.push_back(onsets->processTimeDomain(onsetWindow.data() + start));
            start += onsetStep;
        }
        onsetWindow.erase(onsetWindow.begin(), onsetWindow.begin() + std::ptrdiff_t(start));
    }
    if (chroma) {
        chromaWindow.insert(chromaWindow.end(), x, x + n);
        std::size_t start = 0;
        while (chromaWindow.size() - start >= chromaFrame) {
            const double* bins = chroma->process(chromaWindow.data() + start);
            for (int i = 0; i < 36; ++i) chromaSum[std::size_t(i)] += bins[i];
            const double* bass = bassChroma->process(chromaWindow.data() + start);
            for (int i = 0; i < 36; ++i) bassSum[std::size_t(i)] += bass[i];
            bassFrames.emplace_back();
            std::copy(bass, bass + 36, bassFrames.back().begin());
            ++chromaFrames;
            start += chromaHop;
        }
        chromaWindow.erase(chromaWindow.begin(), chromaWindow.begin() + std::ptrdiff_t(start));
    }
}

namespace {

// Whether beat intervals (onset frames, in order) keep one tempo: each third of the piece has
// about the same typical interval, or twice it (a tracker that switches to double time for
// a while); a piece that changes tempo has two.
bool keepsOneTempo(const std::vector<double>& intervals)
{
    double thirds[3];
    for (int t = 0; t < 3; ++t) {
        const std::size_t from = intervals.size() * std::size_t(t) / 3, to = intervals.size() * std::size_t(t + 1) / 3;
        const double m = median(std::vector<double>(intervals.begin() + std::ptrdiff_t(from),
                                                    intervals.begin() + std::ptrdiff_t(to)));
        double total = 0;
        int n = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (std::abs(intervals[i] - m) <= 0.05 * m) {
                total += intervals[i];
                ++n;
            }
        }
        thirds[t] = n ? total / n : m;
    }
    // The tracker may switch to double time for a while: that is no change of tempo.
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const double ratio = thirds[a] / thirds[b];
            if (ratio > 1.1 && std::abs(ratio - 2.0) > 0.08) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<double> TempoKeyDetector::bpm()
{
    State& s = *state_;
    if (s.tempoDone) return s.tempo;
    s.tempoDone = true;
    if (!s.onsets || s.seconds < kMinTempoSeconds || s.onsetValues.size() < 8) return std::nullopt;

    // The first frames see the window fill from silence.
    std::vector<double> df(s.onsetValues.begin() + 2, s.onsetValues.end());
    TempoTrackV2 tracker(float(s.analysisRate), s.onsetStep);
    // The tracker writes one period per onset frame into a vector sized by the caller.
    std::vector<double> periods(df.size(), 0.0), tempi, beats;
    tracker.calculateBeatPeriod(df, periods, tempi, 120.0, false);
    tracker.calculateBeats(df, periods, beats);
    if (beats.size() < 8) return std::nullopt;

    // Beats in silence or a fading tail (the tracker keeps counting there) say nothing of the
    // tempo: only intervals between beats that carry onsets count.
    auto peakNear = [&](double at, double period) {
        const double w = 0.1 * period;
        const auto from = std::size_t(std::max(0.0, std::floor(at - w)));
        const auto to = std::min(df.size(), std::size_t(std::ceil(at + w)) + 1);
        double peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, df[i]);
        return peak;
    };
    std::vector<double> strength;
    for (std::size_t i = 0; i < beats.size(); ++i)
        strength.push_back(peakNear(beats[i], i + 1 < beats.size() ? beats[i + 1] - beats[i] : beats[i] - beats[i - 1]));
    const double audible = 0.1 * median(strength);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beats.size(); ++i)
        if (strength[i - 1] > audible && strength[i] > audible) intervals.push_back(beats[i] - beats[i - 1]);
    if (intervals.size() < 8) return std::nullopt;
    const double typical = median(intervals);
    if (typical <= 0) return std::nullopt;
    double sum = 0;
    int steady = 0;
    for (double d : intervals) {
        if (std::abs(d - typical) <= 0.05 * typical) {
            sum += d;
            ++steady;
        }
    }
    const double period = steady ? sum / steady : typical;  // onset frames
    double on[2] = {0, 0}, mid = 0;
    int count[2] = {0, 0};
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        // Where the beats carry onsets, the onset function's peak near each beat and near each
        // point halfway between two.
        if (strength[i] <= audible) continue;
        on[i % 2] += strength[i];
        ++count[i % 2];
        mid += peakNear((beats[i] + beats[i + 1]) / 2, period);
    }
    const double even = on[0] / std::max(1, count[0]), odd = on[1] / std::max(1, count[1]);
    const double midRatio = mid / std::max(1e-12, on[0] + on[1]);
    const double altRatio = std::min(even, odd) / std::max(1e-12, std::max(even, odd));
    // Beats must stand out: of the onset function as a whole, and of the points between them.
    // A steady tone or chords at uneven times give the tracker beats all the same.
    const double dfMean = std::accumulate(df.begin(), df.end(), 0.0) / double(df.size());
    const double contrast = (on[0] + on[1]) / std::max(1, count[0] + count[1]) / std::max(1e-12, dfMean);
    if (contrast < 1.75 || midRatio > 0.92) return std::nullopt;
    // Beats that keep one period: most intervals on it, and each third of the piece with
    // about the same typical interval (a piece that changes tempo has two).
    s.confidence = double(steady) / double(intervals.size());
    if (s.confidence < kMinBeatConfidence) return std::nullopt;
    if (!keepsOneTempo(intervals)) return std::nullopt;

    // The tracker may follow every other beat, or beats and off-beats; the tempo heard is the
    // one whose beats carry onsets of like strength, with weaker ones between them. Beats
    // alternating strong and weak are the off-beats counted as beats: halve. Points halfway
    // between beats as strong as the beats, which carry like onsets, are beats missed: double.
    double bpm = 60.0 * s.analysisRate / (period * s.onsetStep);
    if (altRatio < 0.48 && bpm / 2 >= kLowestTempo)
        bpm /= 2;
    else if (midRatio > 0.5 && altRatio > 0.75 && bpm * 2 <= kHighestTempo)
        bpm *= 2;
    s.tempo = bpm;
    return s.tempo;
}

double TempoKeyDetector::beatConfidence() const { return state_->confidence; }

std::optional<MusicalKey> TempoKeyDetector::key()
{
    State& s = *state_;
    if (!s.chroma || s.chromaFrames == 0) return std::nullopt;
    // The 36 bins per octave folded to 12 at the tuning (one third of a semitone either way)
    // that holds the most energy.
    int tuning = 0;
    double best = -1;
    for (int offset = -1; offset <= 1; ++offset) {
        double total = 0;
        for (int i = 0; i < 12; ++i) total += s.chromaSum[std::size_t((3 * i + offset + 36) % 36)];
        if (total > best) {
            best = total;
            tuning = offset;
        }
    }
    std::array<double, 12> pc{}, bass{}, bassEnds{};
    double bassTotal = 0, endsTotal = 0;
    // The bass at the opening and the close, where a piece states its tonic.
    const std::size_t edge = std::max<std::size_t>(1, s.bassFrames.size() / 12);
    for (int i = 0; i < 12; ++i) {
        const auto bin = std::size_t((3 * i + tuning + 36) % 36);
        pc[std::size_t(i)] = s.chromaSum[bin];
        bass[std::size_t(i)] = s.bassSum[bin];
        bassTotal += bass[std::size_t(i)];
        for (std::size_t f = 0; f < s.bassFrames.size(); ++f)
            if (f < edge || f + edge >= s.bassFrames.size()) bassEnds[std::size_t(i)] += s.bassFrames[f][bin];
        endsTotal += bassEnds[std::size_t(i)];
    }
    if (!(best > 0)) return std::nullopt;
    MusicalKey found;
    double top = -2;
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (bool minor : {false, true}) {
            std::array<double, 12> rotated{};
            for (int i = 0; i < 12; ++i) rotated[std::size_t(i)] = pc[std::size_t((tonic + i) % 12)];
            double r = correlation(rotated, minor ? kMinorProfile : kMajorProfile);
            if (bassTotal > 0) r += kBassWeight * bass[std::size_t(tonic)] / bassTotal;
            if (endsTotal > 0) r += kEndsWeight * bassEnds[std::size_t(tonic)] / endsTotal;
            if (r > top) {
                top = r;
                found = {tonic, minor};
            }
        }
    }
    return found;
}

}  // namespace analysis
