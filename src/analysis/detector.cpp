// Tempo and key of mono audio. The audio is decimated first (to 11-12 kHz: onsets and the
// pitches of a key need nothing above), then:
// - tempo: qm-dsp's complex-domain onset detection function and its two-state beat tracker
//   (TempoTrackV2), the tempo taken from the tracked beats and accepted only when the beats
//   keep one period and stand out of the onset function;
// - key: qm-dsp's constant-Q chromagram summed over the piece, matched against major and
//   minor key profiles.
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

// Key profiles (weight of each scale degree from the tonic), major and minor.
constexpr std::array<double, 12> kMajorProfile = {0.748, 0.060, 0.488, 0.082, 0.670, 0.460,
                                                  0.096, 0.715, 0.104, 0.366, 0.057, 0.400};
constexpr std::array<double, 12> kMinorProfile = {0.712, 0.084, 0.474, 0.618, 0.049, 0.460,
                                                  0.105, 0.747, 0.404, 0.067, 0.133, 0.330};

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
    std::unique_ptr<Chromagram> chroma;
    unsigned chromaFrame = 0, chromaHop = 0;
    std::vector<double> chromaWindow;
    std::array<double, 36> chromaSum{};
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
            ++chromaFrames;
            start += chromaHop;
        }
        chromaWindow.erase(chromaWindow.begin(), chromaWindow.begin() + std::ptrdiff_t(start));
    }
}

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

    std::vector<double> intervals;
    for (std::size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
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
    // A tempo that changes leaves many beats off the typical period.
    if (steady < 0.8 * double(intervals.size())) return std::nullopt;
    const double period = sum / steady;  // onset frames

    // How much of the onset function's variation repeats at the beat period.
    const double mean = std::accumulate(df.begin(), df.end(), 0.0) / double(df.size());
    double r0 = 0, rT = 0;
    const std::size_t lag = std::size_t(std::lround(period));
    for (std::size_t i = 0; i < df.size(); ++i) {
        const double a = df[i] - mean;
        r0 += a * a;
        if (i + lag < df.size()) rT += a * (df[i + lag] - mean);
    }
    s.confidence = r0 > 0 ? std::clamp(rT / r0, 0.0, 1.0) : 0;
    if (s.confidence < kMinBeatConfidence) return std::nullopt;

    s.tempo = 60.0 * s.analysisRate / (period * s.onsetStep);
    return s.tempo;
}

double TempoKeyDetector::beatConfidence() const { return state_->confidence; }

std::optional<MusicalKey> TempoKeyDetector::key()
{
    State& s = *state_;
    if (!s.chroma || s.chromaFrames == 0) return std::nullopt;
    // The 36 bins per octave folded to 12 at the tuning (one third of a semitone either way)
    // that holds the most energy.
    std::array<double, 12> pc{};
    double best = -1;
    for (int offset = -1; offset <= 1; ++offset) {
        std::array<double, 12> folded{};
        double total = 0;
        for (int i = 0; i < 12; ++i) {
            folded[std::size_t(i)] = s.chromaSum[std::size_t((3 * i + offset + 36) % 36)];
            total += folded[std::size_t(i)];
        }
        if (total > best) {
            best = total;
            pc = folded;
        }
    }
    if (!(best > 0)) return std::nullopt;
    MusicalKey found;
    double top = -2;
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (bool minor : {false, true}) {
            std::array<double, 12> rotated{};
            for (int i = 0; i < 12; ++i) rotated[std::size_t(i)] = pc[std::size_t((tonic + i) % 12)];
            const double r = correlation(rotated, minor ? kMinorProfile : kMajorProfile);
            if (r > top) {
                top = r;
                found = {tonic, minor};
            }
        }
    }
    return found;
}

}  // namespace analysis
