// Tempo and key of mono audio. The audio is decimated first (its rate halved, at most to an
// eighth, while it stays at or above 11 025 Hz: 11-12 kHz from 44.1 to 96 kHz; onsets and
// the pitches of a key need nothing above), then:
// - tempo: qm-dsp's complex-domain onset detection function and its two-state beat tracker
//   (TempoTrackV2), the tempo taken from the tracked beats and accepted only when the beats
//   keep one period and stand out of the onset function;
// - key: qm-dsp's constant-Q spectrum (three bins a semitone, C2 to C7) summed over the
//   piece (each frame relative to its own loudest bin), read in semitones at the
//   recording's own reference pitch, its notes' third harmonics taken out, folded to pitch classes and matched against major and minor key
//   profiles (keytempo.h holds the decisions).
#include "analysis/analysis.h"
#include "analysis/decimatingfeed.h"
#include "analysis/keytempo.h"

#include <qm-dsp/base/Window.h>
#include <qm-dsp/dsp/chromagram/ConstantQ.h>
#include <qm-dsp/dsp/transforms/FFT.h>
#include <qm-dsp/dsp/onsets/DetectionFunction.h>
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
constexpr unsigned kDecimatedBlock = DecimatingFeed::kBlock;
// TempoTrackV2's tempo prior and lag range assume onset frames of 512 samples at 44.1 kHz.
constexpr double kOnsetFrameSeconds = 512.0 / 44100.0;
// The key's spectrum: C2 (the bass's lowest notes) to C7, three bins a semitone so that the
// recording's reference pitch can be found to a third of a semitone.
constexpr double kKeyLowestHz = 65.406;
constexpr double kKeyHighestHz = 2093.0;
constexpr unsigned kBinsPerSemitone = 3;
constexpr unsigned kBinsPerOctave = 12 * kBinsPerSemitone;
// qm-dsp's sparse-kernel threshold, as its chromagram uses it.
constexpr double kKernelThreshold = 0.0054;
// Beat intervals within this share of the typical one keep the beat: about the smallest
// change of tempo listeners notice.
constexpr double kSteadyShare = 0.05;
// Thirds of a piece whose typical intervals differ by more than this ratio (and are not in
// the 2:1 of a tracker switching to double time, within kDoubleTolerance) change tempo:
// twice kSteadyShare, so that two steady stretches at the edge of steadiness still agree.
constexpr double kTempoChangeRatio = 1.1;
constexpr double kDoubleTolerance = 0.08;
// A beat's onset is looked for within a tenth of a beat of it: the tracker's beats sit on
// the onset function's frames (11.6 ms), a tenth of a beat covers a drummer's push and pull.
constexpr double kBeatWindow = 0.1;
// A beat whose onset is below a tenth of the typical beat's carries no onset (silence, a
// fading tail): -20 dB, where the tracker only keeps counting.
constexpr double kAudibleShare = 0.1;
// Beats must stand out of the onset function: their onsets at least a quarter above its mean
// (a steady tone or chords at uneven times give the tracker beats all the same), and the
// points halfway between them weaker than this share of them (even onsets everywhere: no
// beat to tap). Soft beats in dense music stand little above the rest (the rendered pieces
// stand at 1.86 and above, recorded ones lower); what tells music without a beat is that its
// beats do not keep one period (0.02-0.44 of the intervals on it in the tuning set and the
// tests, kMinBeatConfidence), so this only turns away beats that barely rise at all.
constexpr double kMinBeatContrast = 1.25;
constexpr double kMaxMidpointShare = 0.92;

// Each frame counts alike: its magnitudes relative to its loudest bin, compressed as
// log(1 + k m) (Müller's logarithmic compression), so that neither a loud passage nor a
// sustained chord outweighs the quieter notes around it, and a fade's notes still count.
// Chosen on the tuning set against the sum of uncompressed or only compressed frames and a
// note fit (non-negative least squares over harmonic templates): MIREX weighted 0.901
// against 0.864 (compressed, k = 300) and 0.897 (note fit); k from 10, 30, 100, 300 (0.890,
// 0.901, 0.901, 0.873).
constexpr double kCompression = 30.0;
// A frame far below the loudest so far (a fade's last breath, hiss between movements) is not
// raised to a full frame's weight: its divisor stays at least -80 dB under that frame's peak.
constexpr double kQuietFrame = 1e-4;

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

struct TempoKeyDetector::State {
    explicit State(int rate) : decimation(rate, kAnalysisRateFloor), analysisRate(decimation.rate()) {}

    unsigned parts = 0;
    DecimatingFeed decimation;
    double analysisRate = 0;

    // Tempo: onset frames over a sliding window of decimated samples.
    std::unique_ptr<DetectionFunction> onsets;
    unsigned onsetStep = 0, onsetFrame = 0;
    std::vector<double> onsetWindow;
    std::vector<double> onsetValues;
    double seconds = 0;
    double confidence = 0;
    bool tempoDone = false;
    std::optional<double> tempo;
    std::vector<double> beatTimes;  // seconds, once a tempo is found

    // Key: constant-Q spectra of Hamming-windowed frames over a sliding window, summed.
    std::unique_ptr<ConstantQ> cq;
    std::unique_ptr<FFTReal> fft;
    std::unique_ptr<Window<double>> window;
    unsigned chromaFrame = 0, chromaHop = 0, cqBins = 0;
    std::vector<double> chromaWindow, frame, re, im, cqRe, cqIm, cqSum;
    int chromaFrames = 0;
    double loudestFrame = 0;  // the largest constant-Q magnitude so far

    void feedDecimated(const double* x, std::size_t n);
};

TempoKeyDetector::TempoKeyDetector(int rate, unsigned parts) : state_(std::make_unique<State>(rate))
{
    State& s = *state_;
    s.parts = parts & (Tempo | Key);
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
        CQConfig config{};
        config.FS = unsigned(std::lround(s.analysisRate));
        config.min = kKeyLowestHz;
        config.max = std::min(kKeyHighestHz, s.analysisRate / 2.2);  // below the decimated Nyquist
        config.BPO = kBinsPerOctave;
        config.CQThresh = kKernelThreshold;
        s.cq = std::make_unique<ConstantQ>(config);
        s.cq->sparsekernel();
        s.cqBins = unsigned(s.cq->getK());
        s.chromaFrame = unsigned(s.cq->getfftlength());
        s.chromaHop = s.chromaFrame / 4;
        s.fft = std::make_unique<FFTReal>(int(s.chromaFrame));
        s.window = std::make_unique<Window<double>>(HammingWindow, int(s.chromaFrame));
        s.frame.resize(s.chromaFrame);
        s.re.resize(s.chromaFrame);
        s.im.resize(s.chromaFrame);
        s.cqRe.resize(s.cqBins);
        s.cqIm.resize(s.cqBins);
        s.cqSum.assign(s.cqBins, 0.0);
        s.chromaWindow.reserve(s.chromaFrame + kDecimatedBlock);
    }
}

TempoKeyDetector::~TempoKeyDetector() = default;

void TempoKeyDetector::add(const float* mono, std::size_t frames)
{
    State& s = *state_;
    s.decimation.add(mono, frames, [&s](const double* x, std::size_t n) { s.feedDecimated(x, n); });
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
    if (cq) {
        chromaWindow.insert(chromaWindow.end(), x, x + n);
        std::size_t start = 0;
        const std::size_t half = chromaFrame / 2;
        while (chromaWindow.size() - start >= chromaFrame) {
            window->cut(chromaWindow.data() + start, frame.data());
            // The kernel is built for a frame centred at its start (qm-dsp's chromagram rotates too).
            std::rotate(frame.begin(), frame.begin() + std::ptrdiff_t(half), frame.end());
            fft->forward(frame.data(), re.data(), im.data());
            cq->process(re.data(), im.data(), cqRe.data(), cqIm.data());
            double peak = 0;
            for (unsigned k = 0; k < cqBins; ++k) {
                cqRe[k] = std::hypot(cqRe[k], cqIm[k]);
                peak = std::max(peak, cqRe[k]);
            }
            loudestFrame = std::max(loudestFrame, peak);
            const double scale = std::max(peak, kQuietFrame * loudestFrame);
            if (scale > 0)
                for (unsigned k = 0; k < cqBins; ++k) cqSum[k] += std::log1p(kCompression * cqRe[k] / scale);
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
            if (std::abs(intervals[i] - m) <= kSteadyShare * m) {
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
            if (ratio > kTempoChangeRatio && std::abs(ratio - 2.0) > kDoubleTolerance) return false;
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
        const double w = kBeatWindow * period;
        const auto from = std::size_t(std::max(0.0, std::floor(at - w)));
        const auto to = std::min(df.size(), std::size_t(std::ceil(at + w)) + 1);
        double peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, df[i]);
        return peak;
    };
    std::vector<double> strength;
    for (std::size_t i = 0; i < beats.size(); ++i)
        strength.push_back(peakNear(beats[i], i + 1 < beats.size() ? beats[i + 1] - beats[i] : beats[i] - beats[i - 1]));
    const double audible = kAudibleShare * median(strength);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beats.size(); ++i)
        if (strength[i - 1] > audible && strength[i] > audible) intervals.push_back(beats[i] - beats[i - 1]);
    if (intervals.size() < 8) return std::nullopt;
    const double typical = median(intervals);
    if (typical <= 0) return std::nullopt;
    double sum = 0;
    int steady = 0;
    for (double d : intervals) {
        if (std::abs(d - typical) <= kSteadyShare * typical) {
            sum += d;
            ++steady;
        }
    }
    const double period = steady ? sum / steady : typical;  // onset frames
    double on[2] = {0, 0}, mid = 0, sub = 0;
    int count[2] = {0, 0};
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        // Where the beats carry onsets, the onset function's peak near each beat, near each
        // point halfway between two and near the points a quarter and three quarters of the
        // way (looked for within half the window: they are half as far apart).
        if (strength[i] <= audible) continue;
        on[i % 2] += strength[i];
        ++count[i % 2];
        const double gap = beats[i + 1] - beats[i];
        mid += peakNear(beats[i] + gap / 2, period);
        sub += (peakNear(beats[i] + gap / 4, period / 2) + peakNear(beats[i] + 3 * gap / 4, period / 2)) / 2;
    }
    const double even = on[0] / std::max(1, count[0]), odd = on[1] / std::max(1, count[1]);
    const double midRatio = mid / std::max(1e-12, on[0] + on[1]);
    const double subRatio = sub / std::max(1e-12, on[0] + on[1]);
    const double altRatio = std::min(even, odd) / std::max(1e-12, std::max(even, odd));
    // Beats must stand out: of the onset function as a whole, and of the points between them.
    // A steady tone or chords at uneven times give the tracker beats all the same.
    const double dfMean = std::accumulate(df.begin(), df.end(), 0.0) / double(df.size());
    const double contrast = (on[0] + on[1]) / std::max(1, count[0] + count[1]) / std::max(1e-12, dfMean);
    if (contrast < kMinBeatContrast || midRatio > kMaxMidpointShare) return std::nullopt;
    // Beats that keep one period: most intervals on it, and each third of the piece with
    // about the same typical interval (a piece that changes tempo has two).
    s.confidence = double(steady) / double(intervals.size());
    if (s.confidence < kMinBeatConfidence) return std::nullopt;
    if (!keepsOneTempo(intervals)) return std::nullopt;

    // The tracker may follow every other beat, or beats and off-beats: the octave a listener
    // taps is weighed against the onsets halfway between beats (above the subdivisions) and on
    // alternate beats.
    const double tracked = 60.0 * s.analysisRate / (period * s.onsetStep);
    s.tempo = keytempo::tempoOctave({tracked, midRatio, altRatio, subRatio});
    // A beat stands at the middle of its onset frame (df starts two frames in).
    for (const double b : beats)
        s.beatTimes.push_back(((b + 2) * s.onsetStep + s.onsetFrame / 2.0) / s.analysisRate);
    return s.tempo;
}

double TempoKeyDetector::beatConfidence() const { return state_->confidence; }

const std::vector<double>& TempoKeyDetector::beatSeconds() const { return state_->beatTimes; }

std::optional<MusicalKey> TempoKeyDetector::key()
{
    State& s = *state_;
    if (!s.cq || s.chromaFrames == 0) return std::nullopt;
    // The recording's reference pitch, to a third of a semitone: the bin offset (one bin
    // either way of equal temperament at A = 440 Hz) that holds the most energy.
    int tuning = 0;
    double best = -1;
    for (int offset = -1; offset <= 1; ++offset) {
        double total = 0;
        for (unsigned k = 0; k < s.cqBins; ++k)
            if ((int(k) - offset) % int(kBinsPerSemitone) == 0) total += s.cqSum[k];
        if (total > best) {
            best = total;
            tuning = offset;
        }
    }
    if (!(best > 0)) return std::nullopt;
    std::vector<double> semitones;
    for (int k = tuning; k < int(s.cqBins); k += int(kBinsPerSemitone))
        semitones.push_back(k >= 0 ? s.cqSum[std::size_t(k)] : 0.0);
    const std::vector<double> notes = keytempo::withoutHarmonics(semitones);
    return keytempo::voteKey(keytempo::fold(notes));
}

}  // namespace analysis
