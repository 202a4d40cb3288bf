// Mono audio brought down to an analysis rate, for the detectors that listen below about
// 5 kHz: the rate is halved by qm-dsp's decimator (its anti-alias filter included) while it
// stays at or above a floor, and the audio is handed on in blocks of doubles.
#pragma once

#include <qm-dsp/dsp/rateconversion/Decimator.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace analysis {

class DecimatingFeed {
public:
    // Decimated samples a block holds.
    static constexpr std::size_t kBlock = 256;

    // rate: the input's, clamped to 8 kHz .. 384 kHz.
    DecimatingFeed(int rate, double floorHz)
    {
        rate = std::clamp(rate, 8000, 384000);
        while (factor_ < Decimator::getHighestSupportedFactor() && rate / (2.0 * factor_) >= floorHz)
            factor_ *= 2;
        rate_ = double(rate) / factor_;
        if (factor_ > 1) {
            decimator_ = std::make_unique<Decimator>(int(kBlock) * factor_, factor_);
            full_.resize(kBlock * std::size_t(factor_));
            decimated_.resize(kBlock);
        }
    }

    int factor() const { return factor_; }
    double rate() const { return rate_; }

    // Takes frames of mono audio at the input rate; take(const double*, std::size_t) gets
    // every block that is complete (at most kBlock samples at a time).
    template <class Take>
    void add(const float* mono, std::size_t frames, Take&& take)
    {
        if (factor_ == 1) {
            // Already at the analysis rate: converted in small pieces.
            double block[kBlock];
            while (frames > 0) {
                const std::size_t n = std::min(frames, kBlock);
                std::copy(mono, mono + n, block);
                take(block, n);
                mono += n;
                frames -= n;
            }
            return;
        }
        while (frames > 0) {
            const std::size_t n = std::min(frames, full_.size() - fill_);
            std::copy(mono, mono + n, full_.begin() + std::ptrdiff_t(fill_));
            fill_ += n;
            mono += n;
            frames -= n;
            if (fill_ == full_.size()) {
                decimator_->process(full_.data(), decimated_.data());
                fill_ = 0;
                take(decimated_.data(), decimated_.size());
            }
        }
    }

private:
    int factor_ = 1;
    double rate_ = 0;
    std::unique_ptr<Decimator> decimator_;
    std::vector<double> full_;
    std::size_t fill_ = 0;
    std::vector<double> decimated_;
};

}  // namespace analysis
