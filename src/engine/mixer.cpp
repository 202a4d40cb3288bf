#include "engine/mixer.h"
#include "engine/sampleconv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

bool MixerChannel::initSwr(Source& s)
{
    const SampleFormat& in = s.channel->format();
    const SampleFormat& out = format();
    AVChannelLayout inLayout{}, outLayout{};
    av_channel_layout_default(&inLayout, int(in.channels));
    av_channel_layout_default(&outLayout, int(out.channels));
    SwrContext* swr = nullptr;
    int err = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, int(out.rate), &inLayout,
                                  in.isFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16, int(in.rate), 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    s.swr.reset(swr);
    if (err >= 0) {
        // High-quality band-limited resampling (the default filter is short).
        av_opt_set_int(swr, "filter_size", 64, 0);
        av_opt_set_int(swr, "phase_shift", 10, 0);
        av_opt_set_double(swr, "cutoff", 0.97, 0);
        // Stereo to mono averages and mono to stereo copies, so that the level of a
        // centred sound stays (FFmpeg's own matrices move it by 3 dB).
        if (in.channels == 2 && out.channels == 1) {
            const double m[2] = {0.5, 0.5};
            err = swr_set_matrix(swr, m, 2);
        } else if (in.channels == 1 && out.channels == 2) {
            const double m[2] = {1.0, 1.0};
            err = swr_set_matrix(swr, m, 1);
        }
        if (err >= 0)
            err = swr_init(swr);
    }
    if (err < 0) {
        s.swr.reset();
        setError(BASS_ERROR_FORMAT, "The source cannot be converted to the mixer's format.");
        return false;
    }
    return true;
}

bool MixerChannel::addSource(std::shared_ptr<Channel> source, DWORD)
{
    std::lock_guard lock(mutex());
    if (hasSource(source.get())) {
        setError(BASS_ERROR_ALREADY, "The channel is already in this mixer.");
        return false;
    }
    // The resampling filter grows with the ratio of the rates: a source far above what
    // audio uses would need one of gigabytes.
    if (source->format().rate == 0 || source->format().rate > 384000) {
        setError(BASS_ERROR_FORMAT, "The source's sample rate is not supported by the mixer.");
        return false;
    }
    Source s;
    s.channel = std::move(source);
    if (!initSwr(s))
        return false;
    m_sources.push_back(std::move(s));
    setOk();
    return true;
}

bool MixerChannel::hasSource(const Channel* source)
{
    std::lock_guard lock(mutex());
    return std::any_of(m_sources.begin(), m_sources.end(), [&](const Source& s) { return s.channel.get() == source; });
}

bool MixerChannel::fill(Source& s, std::size_t frames)
{
    const DWORD outCh = format().channels;
    const SampleFormat& in = s.channel->format();
    while (!s.done && (s.fifo.size() - s.fifoStart) / outCh < frames) {
        if (s.fifoStart > 0) {  // keep the buffer from growing
            s.fifo.erase(s.fifo.begin(), s.fifo.begin() + std::ptrdiff_t(s.fifoStart));
            s.fifoStart = 0;
        }
        const std::size_t need = frames - s.fifo.size() / outCh;
        const std::size_t inFrames = std::clamp<std::size_t>(
            std::size_t(std::ceil(double(need) * in.rate / format().rate)) + 16, 256, 65536);
        std::int64_t got = 0;
        if (!s.channel->isFreed()) {
            s.raw.resize(inFrames * in.frameBytes());
            got = s.channel->read(s.raw.data(), s.raw.size());
            if (got < 0)
                return false;
        }
        const int inCount = int(got / in.frameBytes());
        const int capacity = swr_get_out_samples(s.swr.get(), inCount) + 16;
        const std::size_t old = s.fifo.size();
        s.fifo.resize(old + std::size_t(capacity) * outCh);
        auto* dst = reinterpret_cast<std::uint8_t*>(s.fifo.data() + old);
        const std::uint8_t* src = s.raw.data();
        // No input flushes the resampler's last samples: the source has ended.
        const int out = inCount > 0 ? swr_convert(s.swr.get(), &dst, capacity, &src, inCount)
                                    : swr_convert(s.swr.get(), &dst, capacity, nullptr, 0);
        s.fifo.resize(old + std::size_t(std::max(out, 0)) * outCh);
        if (inCount == 0)
            s.done = true;
    }
    return true;
}

std::int64_t MixerChannel::readImpl(void* buffer, std::uint64_t bytes)
{
    const DWORD outCh = format().channels;
    const std::size_t want = std::size_t(bytes / format().frameBytes());
    std::size_t produced = 0;
    m_mix.assign(want * outCh, 0.0f);
    for (Source& s : m_sources) {
        if (!fill(s, want))
            return -1;
        const std::size_t avail = std::min(want, (s.fifo.size() - s.fifoStart) / outCh);
        const float* src = s.fifo.data() + s.fifoStart;
        for (std::size_t i = 0; i < avail * outCh; ++i)
            m_mix[i] += src[i];
        s.fifoStart += avail * outCh;
        produced = std::max(produced, avail);
    }
    if (format().isFloat) {
        std::memcpy(buffer, m_mix.data(), produced * outCh * sizeof(float));
    } else {
        floatToInt16(m_mix.data(), static_cast<std::int16_t*>(buffer), produced * outCh);
    }
    m_position += std::int64_t(produced);
    return std::int64_t(produced * format().frameBytes());
}

QWORD MixerChannel::lengthImpl()
{
    // Known when there is one source of known length: that length at the mixer's rate.
    if (m_sources.size() == 1) {
        const Source& s = m_sources.front();
        const QWORD len = s.channel->length();
        if (len != QWORD(-1)) {
            const auto frames = std::int64_t(len / s.channel->format().frameBytes());
            setOk();
            return QWORD(av_rescale(frames, format().rate, s.channel->format().rate)) * format().frameBytes();
        }
    }
    setError(BASS_ERROR_NOTAVAIL, "A mixer has no length of its own.");
    return QWORD(-1);
}

QWORD MixerChannel::positionImpl()
{
    setOk();
    return QWORD(m_position) * format().frameBytes();
}

bool MixerChannel::setPositionImpl(QWORD bytes)
{
    const auto frame = std::int64_t(bytes / format().frameBytes());
    for (Source& s : m_sources) {
        const SampleFormat& in = s.channel->format();
        const auto srcFrame = av_rescale(frame, in.rate, format().rate);
        if (!s.channel->isFreed() && !s.channel->setPosition(QWORD(srcFrame) * in.frameBytes()))
            return false;
        s.fifo.clear();
        s.fifoStart = 0;
        s.done = false;
        if (!initSwr(s))
            return false;
    }
    m_position = frame;
    setOk();
    return true;
}

}  // namespace engine
