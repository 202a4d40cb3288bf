#include "analysis/analysis.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace analysis {

namespace {

// The true peak (EBU Tech 3341, ITU-R BS.1770 annex 2): the largest magnitude of the audio
// oversampled 4 times (2 times at 96 kHz and above, not at all from 192 kHz) through a
// polyphase interpolator of 49 taps, a sinc under a Hann window (zero taps left out), as
// libebur128 measures it.
//
// It skips what cannot matter: an interpolated value is a weighted sum of the samples that
// the filter reaches back to (13 at 4 times), so it is at most the largest of them times the
// largest sum of a phase's weights (about 1.86, +5.4 dB, at 4 times). A span whose samples
// and those before it within reach stay below the peak found so far divided by that sum
// cannot raise the peak, and is not filtered. Most of a programme is such spans once its
// loudest moment has been met, so the result is that of filtering everything at a fraction
// of the cost.
class TruePeakScanner {
public:
    TruePeakScanner(int channels, int rate) : channels_(std::size_t(channels))
    {
        factor_ = rate < 96000 ? 4 : rate < 192000 ? 2 : 1;
        if (factor_ > 1) {
            constexpr int kTaps = 49;
            phases_.resize(std::size_t(factor_));
            reachBack_ = std::size_t((kTaps - 1) / factor_);
            for (int j = 0; j < kTaps; ++j) {
                const double m = double(j) - double(kTaps - 1) / 2.0;
                const double x = m * std::numbers::pi / double(factor_);
                double c = std::abs(m) > 1e-6 ? std::sin(x) / x : 1.0;
                c *= 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * double(j) / double(kTaps - 1)));
                if (std::abs(c) > 1e-6)
                    phases_[std::size_t(j % factor_)].push_back({j / factor_, float(c)});
            }
            for (const auto& phase : phases_) {
                double sum = 0;
                for (const Tap& t : phase)
                    sum += std::abs(double(t.coefficient));
                reach_ = std::max(reach_, sum);
            }
            // A hair above the exact sum: float rounding never lets a span be skipped wrongly.
            reach_ *= 1.0 + 1e-5;
        }
        history_.assign(channels_ * reachBack_, 0.0f);
        lane_.resize(reachBack_ + kSpan);
        sum_.resize(kSpan);
    }

    void add(const float* interleaved, std::size_t frames)
    {
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min(kSpan, frames - done);
            for (std::size_t c = 0; c < channels_; ++c)
                scanLane(interleaved + done * channels_ + c, n, c);
            done += n;
        }
    }

    double peak() const { return double(peak_); }

private:
    struct Tap {
        int delay;  // samples before the newest one
        float coefficient;
    };
    // Spans of 64 frames (under 1.5 ms at 44.1 kHz) keep the bound close to the audio's local
    // level.
    static constexpr std::size_t kSpan = 64;

    void scanLane(const float* from, std::size_t n, std::size_t channel)
    {
        const std::size_t back = reachBack_;
        float* lane = lane_.data();
        float* history = history_.data() + channel * back;
        std::copy(history, history + back, lane);
        float local = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float v = from[i * channels_];
            lane[back + i] = v;
            local = std::max(local, std::abs(v));
        }
        peak_ = std::max(peak_, local);  // the interpolator's first phase is the sample itself
        if (factor_ > 1) {
            const float reachable = std::max(local, *std::max_element(history, history + back));
            if (double(reachable) * reach_ > double(peak_))
                peak_ = std::max(peak_, filteredPeak(lane, n));
        }
        std::copy(lane + n, lane + n + back, history);
    }

    // The largest magnitude of the interpolated values of lane[reachBack_ .. reachBack_ + n).
    float filteredPeak(const float* lane, std::size_t n)
    {
        float top = 0;
        float* sum = sum_.data();
        for (const auto& phase : phases_) {
            std::fill(sum, sum + n, 0.0f);
            for (const Tap& t : phase) {
                const float* x = lane + reachBack_ - std::size_t(t.delay);
                const float c = t.coefficient;
                for (std::size_t i = 0; i < n; ++i)
                    sum[i] += c * x[i];
            }
            for (std::size_t i = 0; i < n; ++i)
                top = std::max(top, std::abs(sum[i]));
        }
        return top;
    }

    std::size_t channels_;
    int factor_ = 1;
    std::size_t reachBack_ = 0;  // samples before the newest that the filter reaches
    std::vector<std::vector<Tap>> phases_;
    double reach_ = 1.0;
    std::vector<float> history_;  // per channel, the last reachBack_ samples, oldest first
    std::vector<float> lane_;     // one channel's history and span, contiguous
    std::vector<float> sum_;
    float peak_ = 0;
};

}  // namespace

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
    int channels = 0;
    std::unique_ptr<TruePeakScanner> truePeak;
    ~State()
    {
        if (meter) ebur128_destroy(&meter);
    }
};

LoudnessMeter::LoudnessMeter(int channels, int rate, bool range) : state_(std::make_unique<State>())
{
    if (channels < 1 || channels > 8 || rate < 1) return;
    // libebur128 measures loudness and range; the true peak is ours (TruePeakScanner), the
    // same filter but skipping what cannot raise the peak.
    state_->meter = ebur128_init(unsigned(channels), static_cast<unsigned long>(rate),
                                 range ? EBUR128_MODE_I | EBUR128_MODE_LRA : EBUR128_MODE_I);
    if (!state_->meter) return;
    state_->channels = channels;
    state_->truePeak = std::make_unique<TruePeakScanner>(channels, rate);
    // A mono programme is heard on both loudspeakers: libebur128 weighs such a channel
    // as two ("dual mono"), which is what EBU Tech 3341's mono cases expect.
    if (channels == 1) ebur128_set_channel(state_->meter, 0, EBUR128_DUAL_MONO);
}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::valid() const { return state_->meter != nullptr; }

void LoudnessMeter::add(const float* interleaved, std::size_t frames)
{
    if (!state_->meter || frames == 0) return;
    ebur128_add_frames_float(state_->meter, interleaved, frames);
    state_->truePeak->add(interleaved, frames);
}

double LoudnessMeter::truePeakLinear() const { return state_->truePeak ? state_->truePeak->peak() : 0.0; }

std::optional<double> LoudnessMeter::momentaryLufs() const
{
    double lufs = 0;
    if (!state_->meter || ebur128_loudness_momentary(state_->meter, &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs))
        return std::nullopt;
    return lufs;
}

std::optional<double> LoudnessMeter::shortTermLufs() const
{
    double lufs = 0;
    if (!state_->meter || ebur128_loudness_shortterm(state_->meter, &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs))
        return std::nullopt;
    return lufs;
}

std::optional<Loudness> LoudnessMeter::result() const
{
    if (!state_->meter) return std::nullopt;
    Loudness out;
    if (ebur128_loudness_global(state_->meter, &out.integratedLufs) != EBUR128_SUCCESS ||
        !std::isfinite(out.integratedLufs))
        return std::nullopt;
    if ((state_->meter->mode & EBUR128_MODE_LRA) != EBUR128_MODE_LRA
        || ebur128_loudness_range(state_->meter, &out.rangeLu) != EBUR128_SUCCESS || !std::isfinite(out.rangeLu))
        out.rangeLu = 0;
    const double peak = truePeakLinear();
    out.truePeakDbtp = peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    return out;
}

std::optional<double> LoudnessMeter::combinedIntegrated(const std::vector<const LoudnessMeter*>& meters)
{
    std::vector<ebur128_state*> states;
    for (const LoudnessMeter* m : meters)
        if (m && m->state_->meter) states.push_back(m->state_->meter);
    if (states.empty()) return std::nullopt;
    double lufs = 0;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &lufs) != EBUR128_SUCCESS ||
        !std::isfinite(lufs))
        return std::nullopt;
    return lufs;
}

}  // namespace analysis
