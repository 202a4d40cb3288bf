// Resampling mixer: converts each source to the mixer's rate and channel count
// (libswresample) and sums them. Without an end flag it never ends: once its sources
// are exhausted it delivers 0 bytes. It does not own its sources.
#pragma once

#include "engine/channel.h"
#include "engine/ffmpeg_util.h"

#include <vector>

namespace engine {

class MixerChannel final : public Channel {
public:
    MixerChannel(DWORD rate, DWORD channels, DWORD flags) : Channel(SampleFormat{rate, channels, (flags & BASS_SAMPLE_FLOAT) != 0}, flags) {}
    bool addSource(std::shared_ptr<Channel> source, DWORD flags);
    bool hasSource(const Channel* source);

protected:
    std::int64_t readImpl(void* buffer, std::uint64_t bytes) override;
    QWORD lengthImpl() override;
    QWORD positionImpl() override;
    bool setPositionImpl(QWORD bytes) override;
    bool endedImpl() override { return false; }

private:
    struct Source {
        std::shared_ptr<Channel> channel;
        ff::SwrPtr swr;
        std::vector<float> fifo;  // converted, interleaved, mixer format
        std::size_t fifoStart = 0;
        bool done = false;
        std::vector<std::uint8_t> raw;
    };
    bool initSwr(Source& s);
    // Fills s.fifo until it holds frames frames or the source is exhausted.
    bool fill(Source& s, std::size_t frames);

    std::vector<Source> m_sources;
    std::vector<float> m_mix;
    std::int64_t m_position = 0;  // output frames
};

}  // namespace engine
