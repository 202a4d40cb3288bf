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

    // Takes frames as the history of what follows, without looking at their peak.
    void prime(const float* interleaved, std::size_t frames)
    {
        const std::size_t back = reachBack_, keep = std::min(frames, back);
        for (std::size_t c = 0; c < channels_; ++c) {
            float* history = history_.data() + c * back;
            std::copy(history + keep, history + back, history);
            for (std::size_t i = 0; i < keep; ++i)
                history[back - keep + i] = interleaved[(frames - keep + i) * channels_ + c];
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

// The integrated loudness (ITU-R BS.1770-4, EBU R128): the K-weighting filter, the mean
// square of 400 ms blocks every 100 ms weighted per channel, the absolute gate at -70 LUFS
// and the relative gate 10 LU below the mean of the blocks above it. The same filter
// coefficients, blocks, channel weights and gates as libebur128, whose own pass takes about
// as long as decoding an MP3: it filters sample by sample through its channel map and sums
// every sample's square once for each of the four blocks it falls in. Here each channel is
// filtered in a tight loop, squares are summed once per 100 ms, and a block is four such sums.
class GatedLoudness {
public:
    GatedLoudness(int channels, int rate)
        : channels_(std::size_t(channels)), subFrames_(LoudnessMeter::blockStepFrames(rate))
    {
        // The high shelf (the head's effect), then the high pass (RLB weighting).
        double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan(std::numbers::pi * f0 / double(rate));
        const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1.0 + k / q + k * k;
        shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        f0 = 38.13547087602444, q = 0.5003270373238773;
        k = std::tan(std::numbers::pi * f0 / double(rate));
        a0 = 1.0 + k / q + k * k;
        highPass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        // libebur128's default channel map: left, right, centre, LFE (left out), left and
        // right surround (+1.5 dB), the rest left out; a mono programme counts twice.
        weights_.assign(channels_, 0.0);
        for (std::size_t c = 0; c < channels_; ++c)
            weights_[c] = channels_ == 1 ? 2.0 : c < 3 ? 1.0 : c == 4 || c == 5 ? 1.41 : 0.0;
        if (channels_ == 4)
            weights_ = {1.0, 1.0, 1.41, 1.41};
        else if (channels_ == 5)
            weights_ = {1.0, 1.0, 1.0, 1.41, 1.41};
        state_.assign(channels_ * 4, 0.0);
        squares_.assign(channels_, 0.0);
    }

    void add(const float* interleaved, std::size_t frames)
    {
        while (frames > 0) {
            const std::size_t n = std::min(frames, subFrames_ - filled_);
            if (channels_ == 2)
                filter<2>(interleaved, n, 2, state_.data(), squares_.data());
            else
                for (std::size_t c = 0; c < channels_; ++c)
                    filter<1>(interleaved + c, n, channels_, state_.data() + 4 * c, squares_.data() + c);
            interleaved += n * channels_;
            frames -= n;
            if ((filled_ += n) == subFrames_)
                closeSubBlock();
        }
    }

    // The mean squares of the blocks above the absolute gate so far.
    const std::vector<double>& blocks() const { return blocks_; }

    // The integrated loudness of the blocks of several meters taken together, LUFS; empty
    // when none is above the gates.
    static std::optional<double> integrated(const std::vector<const std::vector<double>*>& all)
    {
        double sum = 0;
        std::size_t count = 0;
        for (const auto* blocks : all)
            for (const double e : *blocks)
                sum += e, ++count;
        if (count == 0)
            return std::nullopt;
        const double relativeGate = sum / double(count) * 0.1;  // -10 LU
        sum = 0, count = 0;
        for (const auto* blocks : all)
            for (const double e : *blocks)
                if (e >= relativeGate)
                    sum += e, ++count;
        if (count == 0)
            return std::nullopt;
        return 10.0 * std::log10(sum / double(count)) - 0.691;
    }

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };

    // Both stages over n frames of C channels from x on, a frame every stride samples
    // (transposed direct form II), adding each filtered sample's square to its channel's sum.
    // Channels filtered in one loop overlap their recursions.
    template <std::size_t C>
    void filter(const float* x, std::size_t n, std::size_t stride, double* state, double* squares) const
    {
        const Biquad s = shelf_, h = highPass_;
        double z[C][4], sq[C];
        for (std::size_t c = 0; c < C; ++c) {
            std::copy_n(state + 4 * c, 4, z[c]);
            sq[c] = squares[c];
        }
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < C; ++c) {
                const double in = double(x[i * stride + c]);
                const double m = s.b0 * in + z[c][0];
                z[c][0] = s.b1 * in - s.a1 * m + z[c][1];
                z[c][1] = s.b2 * in - s.a2 * m;
                const double y = h.b0 * m + z[c][2];
                z[c][2] = h.b1 * m - h.a1 * y + z[c][3];
                z[c][3] = h.b2 * m - h.a2 * y;
                sq[c] += y * y;
            }
        for (std::size_t c = 0; c < C; ++c) {
            std::copy_n(z[c], 4, state + 4 * c);
            squares[c] = sq[c];
        }
    }

    void closeSubBlock()
    {
        double energy = 0;
        for (std::size_t c = 0; c < channels_; ++c) {
            energy += weights_[c] * squares_[c];
            squares_[c] = 0;
        }
        // Digital silence lets the filters decay into subnormal numbers, which are slow.
        for (double& z : state_)
            if (std::abs(z) < 1e-200)
                z = 0;
        filled_ = 0;
        recent_[subBlocks_++ % 4] = energy;
        if (subBlocks_ < 4)
            return;
        const double block = (recent_[0] + recent_[1] + recent_[2] + recent_[3]) / double(4 * subFrames_);
        if (block >= kAbsoluteGate)
            blocks_.push_back(block);
    }

    // -70 LUFS as a mean square.
    static inline const double kAbsoluteGate = std::pow(10.0, (-70.0 + 0.691) / 10.0);

    std::size_t channels_;
    std::size_t subFrames_;  // frames in 100 ms, rounded as libebur128 does
    Biquad shelf_{}, highPass_{};
    std::vector<double> weights_;
    std::vector<double> state_;    // per channel: the shelf's two delays, the high pass's two
    std::vector<double> squares_;  // per channel: the sum of squares of this 100 ms so far
    std::size_t filled_ = 0;       // frames of this 100 ms so far
    std::size_t subBlocks_ = 0;
    double recent_[4] = {};
    std::vector<double> blocks_;
};

}  // namespace

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;  // range, momentary and short-term loudness
    int channels = 0;
    std::unique_ptr<GatedLoudness> integrated;
    std::unique_ptr<TruePeakScanner> truePeak;
    ~State()
    {
        if (meter) ebur128_destroy(&meter);
    }
};

LoudnessMeter::LoudnessMeter(int channels, int rate, bool range) : state_(std::make_unique<State>())
{
    if (channels < 1 || channels > 8 || rate < 1) return;
    // The integrated loudness and the true peak are ours (GatedLoudness, TruePeakScanner);
    // libebur128 measures the range and the momentary and short-term loudness.
    if (range) {
        state_->meter = ebur128_init(unsigned(channels), static_cast<unsigned long>(rate), EBUR128_MODE_LRA);
        if (!state_->meter) return;
        // A mono programme is heard on both loudspeakers: libebur128 weighs such a channel
        // as two ("dual mono"), which is what EBU Tech 3341's mono cases expect.
        if (channels == 1) ebur128_set_channel(state_->meter, 0, EBUR128_DUAL_MONO);
    }
    state_->channels = channels;
    state_->integrated = std::make_unique<GatedLoudness>(channels, rate);
    state_->truePeak = std::make_unique<TruePeakScanner>(channels, rate);
}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::valid() const { return state_->integrated != nullptr; }

void LoudnessMeter::add(const float* interleaved, std::size_t frames)
{
    if (!state_->integrated || frames == 0) return;
    if (state_->meter) ebur128_add_frames_float(state_->meter, interleaved, frames);
    state_->integrated->add(interleaved, frames);
    state_->truePeak->add(interleaved, frames);
}

void LoudnessMeter::addLeadIn(const float* interleaved, std::size_t frames)
{
    if (!state_->integrated || frames == 0) return;
    if (state_->meter) ebur128_add_frames_float(state_->meter, interleaved, frames);
    state_->integrated->add(interleaved, frames);
    state_->truePeak->prime(interleaved, frames);
}

std::size_t LoudnessMeter::blockStepFrames(int rate) { return std::size_t(std::max(1, (rate + 5) / 10)); }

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
    if (!state_->integrated) return std::nullopt;
    const std::optional<double> integrated = GatedLoudness::integrated({&state_->integrated->blocks()});
    if (!integrated) return std::nullopt;
    Loudness out;
    out.integratedLufs = *integrated;
    if (!state_->meter || ebur128_loudness_range(state_->meter, &out.rangeLu) != EBUR128_SUCCESS
        || !std::isfinite(out.rangeLu))
        out.rangeLu = 0;
    const double peak = truePeakLinear();
    out.truePeakDbtp = peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    return out;
}

std::optional<double> LoudnessMeter::combinedIntegrated(const std::vector<const LoudnessMeter*>& meters)
{
    std::vector<const std::vector<double>*> blocks;
    for (const LoudnessMeter* m : meters)
        if (m && m->state_->integrated) blocks.push_back(&m->state_->integrated->blocks());
    return GatedLoudness::integrated(blocks);
}

}  // namespace analysis
