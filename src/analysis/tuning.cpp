// The tuning of mono audio. The audio is decimated as the tempo and key detector decimates it
// (to 11-12 kHz from 44.1 to 96 kHz), cut into Hann-windowed frames of about 0.37 s every
// quarter frame, and each frame's phases are compared with the frame before (qm-dsp's phase
// vocoder): a spectral peak's phase advance gives its frequency to a small part of a cent,
// far finer than the spectrum's bins. A peak counts only where its neighbouring bins agree
// on its frequency (one steady partial, not two beating or a transient), and adds its
// magnitude to a histogram of its offset from equal temperament at A = 440 Hz, folded onto
// one semitone. The tuning is the offset whose few cents hold the most energy, refined as
// the mean offset of the peaks within them: harmonics off equal temperament (the 5th and 7th,
// 14 and 31 cents flat) and noise spread over the rest of the semitone and do not move it.
#include "analysis/tuning.h"
#include "analysis/decimatingfeed.h"

#include <qm-dsp/base/Window.h>
#include <qm-dsp/dsp/phasevocoder/PhaseVocoder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace analysis {

namespace {

// The decimated rate is the input rate halved while it stays at or above this (as for tempo
// and key: the partials that tell a tuning best lie well below 5 kHz).
constexpr double kRateFloor = 11025.0;
constexpr unsigned kDecimatedBlock = DecimatingFeed::kBlock;
// Frames of at least this long: bins of 2.7 Hz at 11 kHz, so that the partials of notes a
// semitone apart from A2 up are peaks of their own.
constexpr double kFrameSeconds = 0.3;
// Peaks between these frequencies count: below, the notes of a bass line share bins; above,
// the upper partials of low piano strings stand sharp of their harmonics.
constexpr double kLowestHz = 100.0;
constexpr double kHighestHz = 3000.0;
// A peak within this many dB of its frame's strongest, and above an absolute floor (dBFS of
// a sine at the peak), counts.
constexpr double kPeakRangeDb = 40.0;
constexpr double kFloorDbfs = -70.0;
// A steady partial: its neighbouring bins give its frequency within this many bins.
constexpr double kAgreeBins = 0.1;
// The histogram's resolution, and the width (either way) of the offsets summed around its
// strongest: a few cents hold a tuned ensemble's spread, the 3rd harmonics (2 cents sharp)
// and the phase vocoder's error.
constexpr int kBinsPerCent = 2;
constexpr int kHistogramBins = 100 * kBinsPerCent;
constexpr double kPeakCents = 4.0;
// Enough to tell: at least this many steady peaks, and at least this share of their energy
// within kPeakCents of the tuning (an even spread holds 8 %).
constexpr int kMinPeaks = 20;
constexpr double kMinShare = 0.2;

double principal(double phase)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    return phase - twoPi * std::round(phase / twoPi);
}

// The offset of cents folded onto -50..+50.
double folded(double cents) { return cents - 100.0 * std::round(cents / 100.0); }

}  // namespace

double centsFromA440(double hz) { return 1200.0 * std::log2(hz / 440.0); }

int centsToA440(double tuningHz) { return std::clamp(int(std::lround(-centsFromA440(tuningHz))), -50, 50); }

struct TuningEstimator::State {
    explicit State(int inputRate) : decimation(inputRate, kRateFloor), rate(decimation.rate()) {}

    DecimatingFeed decimation;
    double rate = 0;

    int size = 0, hop = 0;
    std::unique_ptr<PhaseVocoder> vocoder;
    std::unique_ptr<Window<double>> window;
    std::vector<double> pending, frame, mag, phase, unwrapped, previous, freq;
    bool havePrevious = false;
    int lowBin = 0, highBin = 0;
    double floorMagnitude = 0;

    // Per histogram bin: the energy, and the energy times each peak's offset from the bin's
    // centre (the refined mean needs the peaks' own offsets, not the bins').
    std::array<double, kHistogramBins> weight{}, weightedOffset{};
    long long peaks = 0;

    void feed(const double* x, std::size_t n);
    void analyseFrame();
};

TuningEstimator::TuningEstimator(int rate) : state_(std::make_unique<State>(rate))
{
    State& s = *state_;
    s.size = 1;
    while (s.size < s.rate * kFrameSeconds) s.size *= 2;
    s.hop = s.size / 4;
    s.vocoder = std::make_unique<PhaseVocoder>(s.size, s.hop);
    s.window = std::make_unique<Window<double>>(HanningWindow, s.size);
    const std::size_t bins = std::size_t(s.size) / 2 + 1;
    s.frame.resize(std::size_t(s.size));
    s.mag.resize(bins);
    s.phase.resize(bins);
    s.unwrapped.resize(bins);
    s.previous.resize(bins);
    s.freq.resize(bins);
    s.pending.reserve(std::size_t(s.size) + kDecimatedBlock);
    const double binHz = s.rate / s.size;
    s.lowBin = std::max(2, int(std::ceil(kLowestHz / binHz)));
    s.highBin = std::min(int(bins) - 3, int(std::floor(std::min(kHighestHz, 0.4 * s.rate) / binHz)));
    // A Hann window passes a sine of amplitude a as a peak of a * size / 4.
    s.floorMagnitude = std::pow(10.0, kFloorDbfs / 20.0) * s.size / 4.0;
}

TuningEstimator::~TuningEstimator() = default;

void TuningEstimator::add(const float* mono, std::size_t frames)
{
    State& s = *state_;
    s.decimation.add(mono, frames, [&s](const double* x, std::size_t n) { s.feed(x, n); });
}

void TuningEstimator::State::feed(const double* x, std::size_t n)
{
    pending.insert(pending.end(), x, x + n);
    std::size_t start = 0;
    while (pending.size() - start >= std::size_t(size)) {
        window->cut(pending.data() + start, frame.data());
        analyseFrame();
        start += std::size_t(hop);
    }
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(start));
}

void TuningEstimator::State::analyseFrame()
{
    vocoder->processTimeDomain(frame.data(), mag.data(), phase.data(), unwrapped.data());
    const bool compare = havePrevious;
    havePrevious = true;
    if (compare) {
        // Each bin's frequency (in bins) from its phase advance over one hop.
        const double advance = 2 * std::numbers::pi * hop / size;
        for (int k = lowBin - 2; k <= highBin + 2; ++k)
            freq[std::size_t(k)] = k + principal(phase[std::size_t(k)] - previous[std::size_t(k)] - advance * k) / advance;
    }
    std::swap(previous, phase);
    if (!compare) return;

    double strongest = 0;
    for (int k = lowBin; k <= highBin; ++k) strongest = std::max(strongest, mag[std::size_t(k)]);
    const double threshold = std::max(floorMagnitude, strongest * std::pow(10.0, -kPeakRangeDb / 20.0));
    if (strongest < threshold) return;
    const double binHz = rate / size;
    for (int k = lowBin; k <= highBin; ++k) {
        const auto i = std::size_t(k);
        const double m = mag[i];
        if (m < threshold || m <= mag[i - 1] || m < mag[i + 1] || m < mag[i - 2] || m < mag[i + 2]) continue;
        const double f = freq[i];
        if (std::abs(f - k) > 0.6 || std::abs(freq[i - 1] - f) > kAgreeBins || std::abs(freq[i + 1] - f) > kAgreeBins)
            continue;
        const double offset = folded(centsFromA440(f * binHz));  // -50..+50
        int bin = int(std::floor((offset + 50.0) * kBinsPerCent));
        bin = (bin % kHistogramBins + kHistogramBins) % kHistogramBins;
        const double centre = (bin + 0.5) / kBinsPerCent - 50.0;
        weight[std::size_t(bin)] += m;
        weightedOffset[std::size_t(bin)] += m * folded(offset - centre);
        ++peaks;
    }
}

std::optional<double> TuningEstimator::referenceHz() const
{
    const State& s = *state_;
    double total = 0;
    for (double w : s.weight) total += w;
    if (s.peaks < kMinPeaks || !(total > 0)) return std::nullopt;
    const int reach = int(std::lround(kPeakCents * kBinsPerCent));
    auto at = [&](int b) { return std::size_t((b % kHistogramBins + kHistogramBins) % kHistogramBins); };
    // The strongest few cents, then the mean offset of the peaks within them, centred again
    // on that mean until it settles.
    int best = 0;
    double bestSum = -1;
    for (int b = 0; b < kHistogramBins; ++b) {
        double sum = 0;
        for (int d = -reach; d <= reach; ++d) sum += s.weight[at(b + d)];
        if (sum > bestSum) {
            bestSum = sum;
            best = b;
        }
    }
    double cents = (best + 0.5) / kBinsPerCent - 50.0;
    double held = 0;
    for (int round = 0; round < 4; ++round) {
        const int centre = int(std::floor((cents + 50.0) * kBinsPerCent));
        double sum = 0, moment = 0;
        for (int d = -reach; d <= reach; ++d) {
            const std::size_t b = at(centre + d);
            const double binCentre = (centre + d + 0.5) / kBinsPerCent - 50.0;  // unfolded near cents
            sum += s.weight[b];
            moment += s.weight[b] * binCentre + s.weightedOffset[b];
        }
        if (!(sum > 0)) return std::nullopt;
        held = sum;
        cents = folded(moment / sum);
    }
    if (held / total < kMinShare) return std::nullopt;
    return 440.0 * std::exp2(cents / 1200.0);
}

}  // namespace analysis
