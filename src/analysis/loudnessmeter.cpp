#include "analysis/analysis.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace analysis {

struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
    int channels = 0;
    ~State()
    {
        if (meter) ebur128_destroy(&meter);
    }
};

LoudnessMeter::LoudnessMeter(int channels, int rate) : state_(std::make_unique<State>())
{
    if (channels < 1 || channels > 8 || rate < 1) return;
    state_->meter = ebur128_init(unsigned(channels), static_cast<unsigned long>(rate),
                                 EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    state_->channels = channels;
    // A mono programme is heard on both loudspeakers: libebur128 weighs such a channel
    // as two ("dual mono"), which is what EBU Tech 3341's mono cases expect.
    if (state_->meter && channels == 1) ebur128_set_channel(state_->meter, 0, EBUR128_DUAL_MONO);
}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::valid() const { return state_->meter != nullptr; }

void LoudnessMeter::add(const float* interleaved, std::size_t frames)
{
    if (state_->meter && frames > 0) ebur128_add_frames_float(state_->meter, interleaved, frames);
}

double LoudnessMeter::truePeakLinear() const
{
    double peak = 0;
    for (int c = 0; state_->meter && c < state_->channels; ++c) {
        double channelPeak = 0;
        if (ebur128_true_peak(state_->meter, unsigned(c), &channelPeak) == EBUR128_SUCCESS)
            peak = std::max(peak, channelPeak);
    }
    return peak;
}

std::optional<Loudness> LoudnessMeter::result() const
{
    if (!state_->meter) return std::nullopt;
    Loudness out;
    if (ebur128_loudness_global(state_->meter, &out.integratedLufs) != EBUR128_SUCCESS ||
        !std::isfinite(out.integratedLufs))
        return std::nullopt;
    if (ebur128_loudness_range(state_->meter, &out.rangeLu) != EBUR128_SUCCESS || !std::isfinite(out.rangeLu))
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
