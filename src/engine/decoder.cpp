// Decoding: frames from the codec converted to the channel's sample format, faults found on the
// way and reported to the reader, and moving to a position.
#include "engine/decoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Consecutive undecodable packets after which a stream counts as damaged beyond use.
constexpr int kMaxBadPackets = 200;

// True when any of n samples is damaged; no early exit, so that the loop vectorises.
template <typename T>
bool anyDamaged(const T* x, std::size_t n)
{
    bool bad = false;
    for (std::size_t i = 0; i < n; ++i)
        bad |= !(x[i] <= T(kMaxSampleMagnitude) && x[i] >= -T(kMaxSampleMagnitude));
    return bad;
}

// Zeroes the damaged samples of one plane (every `step`-th sample from x), counting them and
// the first one's frame (i / frameStep).
template <typename T>
void zeroDamaged(T* x, std::size_t n, std::size_t frameStep, std::int64_t& count, std::int64_t& first)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] <= T(kMaxSampleMagnitude) && x[i] >= -T(kMaxSampleMagnitude))
            continue;
        x[i] = 0;
        ++count;
        const auto frame = std::int64_t(i / frameStep);
        if (first < 0 || frame < first)
            first = frame;
    }
}


}  // namespace

FileDecoder::FileDecoder(SampleFormat format, DWORD flags)
    : Channel(format, flags), m_readAhead(kReadAheadBytes, format.frameBytes())
{
}

FileDecoder::~FileDecoder()
{
    cancelBackgroundScan();
    stopWorker();
    av_channel_layout_uninit(&m_swrLayout);
}

bool FileDecoder::takeFrame()
{
    AVFrame* frame = m_frame.get();
    if (m_firstPts == AV_NOPTS_VALUE && m_nextSample == 0)
        m_firstPts = frame->best_effort_timestamp;
    std::int64_t sample = m_nextSample;
    if (m_discardUntil >= 0)
        sample = frameSample(frame);
    m_nextSample = sample + frame->nb_samples;

    std::int64_t skip = 0;
    if (m_discardUntil >= 0) {
        if (sample + frame->nb_samples <= m_discardUntil)
            return false;  // entirely before the seek target
        skip = std::max<std::int64_t>(0, m_discardUntil - sample);
        m_discardUntil = -1;
    }

    if (!silenceDamaged(sample))
        return false;

    const SampleFormat& out = format();
    const AVSampleFormat outFmt = out.isFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    if (!m_swr || m_swrFormat != frame->format || m_swrRate != frame->sample_rate
        || av_channel_layout_compare(&m_swrLayout, &frame->ch_layout) != 0) {
        AVChannelLayout inLayout{}, outLayout{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0)
            av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels ? frame->ch_layout.nb_channels
                                                                              : int(out.channels));
        else
            av_channel_layout_copy(&inLayout, &frame->ch_layout);
        av_channel_layout_default(&outLayout, int(out.channels));
        SwrContext* swr = nullptr;
        int err = swr_alloc_set_opts2(&swr, &outLayout, outFmt, int(out.rate), &inLayout,
                                      AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        m_swr.reset(swr);
        if (err < 0 || swr_init(swr) < 0) {
            m_swr.reset();
            setFault(BASS_ERROR_FORMAT, "the decoded audio cannot be converted");
            return false;
        }
        m_swrFormat = frame->format;
        m_swrRate = frame->sample_rate;
        av_channel_layout_uninit(&m_swrLayout);
        av_channel_layout_copy(&m_swrLayout, &frame->ch_layout);
    }
    const int capacity = swr_get_out_samples(m_swr.get(), frame->nb_samples);
    if (capacity <= 0)
        return false;
    m_pending.resize(std::size_t(capacity) * out.frameBytes());
    std::uint8_t* dst = m_pending.data();
    const int got = swr_convert(m_swr.get(), &dst, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                                frame->nb_samples);
    if (got <= 0) {
        m_pending.clear();
        return false;
    }
    m_pending.resize(std::size_t(got) * out.frameBytes());
    m_pendingOffset = std::size_t(std::min<std::int64_t>(skip, got)) * out.frameBytes();
    return m_pendingOffset < m_pending.size();
}

bool FileDecoder::decodeMore()
{
    m_pending.clear();
    m_pendingOffset = 0;
    if (m_eof)
        return false;
    for (;;) {
        int ret = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (ret == 0) {
            m_badPackets = 0;
            const bool have = takeFrame();
            av_frame_unref(m_frame.get());
            if (m_faultCode != BASS_OK) {
                m_eof = true;
                return false;
            }
            if (have)
                return true;
            continue;
        }
        if (ret == AVERROR_EOF) {
            m_eof = true;
            checkShortfall();
            return false;
        }
        if (ret == AVERROR_INVALIDDATA) {
            // A damaged frame: skip it, like a player would.
            if (++m_badPackets > kMaxBadPackets) {
                m_eof = true;
                checkShortfall();
                return false;
            }
            continue;
        }
        if (ret != AVERROR(EAGAIN)) {
            setFault(BASS_ERROR_FILEFORM, "decoding failed (" + ff::errorText(ret) + ")");
            m_eof = true;
            return false;
        }
        if (m_draining) {  // EAGAIN while draining should not happen; do not spin
            m_eof = true;
            checkShortfall();
            return false;
        }
        ret = readPacket(m_packet.get());
        if (ret < 0) {
            // Only a true end of file ends the stream. A read error (the file went away,
            // a share or a stick dropped out) is a failure, also where the demuxer turned
            // it into an end of file; damaged data is skipped like a damaged frame.
            const int ioError = m_fmt->pb ? m_fmt->pb->error : 0;
            if (ret == AVERROR_INVALIDDATA && ++m_badPackets <= kMaxBadPackets)
                continue;
            if ((ret != AVERROR_EOF && ret != AVERROR_INVALIDDATA) || (ioError < 0 && ioError != AVERROR_EOF)) {
                setFault(BASS_ERROR_READ, ff::errorText(ret != AVERROR_EOF && ret != AVERROR_INVALIDDATA ? ret : ioError));
                m_eof = true;
                return false;
            }
            avcodec_send_packet(m_codec.get(), nullptr);
            m_draining = true;
            continue;
        }
        if (m_packet->stream_index == m_stream) {
            ret = avcodec_send_packet(m_codec.get(), m_packet.get());
            if (ret < 0 && ret != AVERROR(EAGAIN) && ++m_badPackets > kMaxBadPackets) {
                av_packet_unref(m_packet.get());
                m_eof = true;
                checkShortfall();
                return false;
            }
        }
        av_packet_unref(m_packet.get());
    }
}

namespace {
// "mm:ss" of a frame count.
std::string clockText(std::int64_t frames, DWORD rate)
{
    const std::int64_t seconds = rate ? frames / std::int64_t(rate) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return buf;
}

// Less than this much short of the stated length still counts as complete (codec frames
// the container rounds differently, a damaged frame skipped at the end).
constexpr double kShortfallSeconds = 0.25;
}  // namespace

void FileDecoder::setFault(int code, const std::string& why)
{
    m_faultReported = false;
    m_faultDetail = "could not be read after " + clockText(std::max<std::int64_t>(0, m_nextSample), format().rate) + ": " + why;
    m_faultCode = code;
}

void FileDecoder::checkShortfall()
{
    const std::int64_t expected = std::max(m_length, m_declaredLength);
    if (expected < 0 || m_nextSample >= expected - std::int64_t(kShortfallSeconds * format().rate))
        return;
    if (!shrankSinceOpened()) {
        // Already cut when it was opened (an interrupted download or copy): what is there is
        // the audio, and the caller learns where it ended.
        m_shortStated.store(expected, std::memory_order_relaxed);
        m_shortEnd.store(m_nextSample, std::memory_order_release);
        return;
    }
    setFault(BASS_ERROR_READ, "the file ends " + clockText(expected - m_nextSample, format().rate)
                                  + " before its stated length of " + clockText(expected, format().rate)
                                  + " (it was cut short while being read)");
}

bool FileDecoder::shrankSinceOpened() const
{
    struct stat st {};
    return m_io && m_io->fd >= 0 && ::fstat(m_io->fd, &st) == 0 && st.st_size < m_openedSize;
}

bool FileDecoder::silenceDamaged(std::int64_t sample)
{
    AVFrame* frame = m_frame.get();
    const auto fmt = AVSampleFormat(frame->format);
    const bool isDouble = fmt == AV_SAMPLE_FMT_DBL || fmt == AV_SAMPLE_FMT_DBLP;
    if (!isDouble && fmt != AV_SAMPLE_FMT_FLT && fmt != AV_SAMPLE_FMT_FLTP)
        return true;  // integer samples cannot be damaged this way
    const bool planar = av_sample_fmt_is_planar(fmt) != 0;
    const int channels = std::max(1, frame->ch_layout.nb_channels);
    const int planes = planar ? channels : 1;
    const std::size_t perPlane = std::size_t(frame->nb_samples) * std::size_t(planar ? 1 : channels);
    bool bad = false;
    for (int p = 0; p < planes && !bad; ++p)
        bad = isDouble ? anyDamaged(reinterpret_cast<const double*>(frame->extended_data[p]), perPlane)
                       : anyDamaged(reinterpret_cast<const float*>(frame->extended_data[p]), perPlane);
    if (!bad)
        return true;
    if (av_frame_make_writable(frame) < 0) {
        setFault(BASS_ERROR_MEM, "out of memory");
        return false;
    }
    std::int64_t count = 0, first = -1;
    const std::size_t frameStep = planar ? 1 : std::size_t(channels);
    for (int p = 0; p < planes; ++p) {
        if (isDouble)
            zeroDamaged(reinterpret_cast<double*>(frame->extended_data[p]), perPlane, frameStep, count, first);
        else
            zeroDamaged(reinterpret_cast<float*>(frame->extended_data[p]), perPlane, frameStep, count, first);
    }
    m_damagedCount.fetch_add(count, std::memory_order_relaxed);
    std::int64_t was = m_firstDamaged.load(std::memory_order_relaxed);
    const std::int64_t at = sample + first;
    while ((was < 0 || at < was) && !m_firstDamaged.compare_exchange_weak(was, at, std::memory_order_relaxed)) {
    }
    return true;
}

bool FileDecoder::damagedSamples(std::int64_t& count, std::int64_t& firstFrame) const
{
    count = m_damagedCount.load(std::memory_order_relaxed);
    firstFrame = m_firstDamaged.load(std::memory_order_relaxed);
    return count > 0;
}

bool FileDecoder::endedShort(std::int64_t& end, std::int64_t& stated) const
{
    end = m_shortEnd.load(std::memory_order_acquire);
    stated = m_shortStated.load(std::memory_order_relaxed);
    return end >= 0;
}

std::int64_t FileDecoder::reportFault(std::int64_t done)
{
    if (done > 0)
        return done;
    m_faultReported = true;
    setError(m_faultCode, m_faultDetail);
    return -1;
}

QWORD FileDecoder::lengthImpl()
{
    const std::int64_t length = currentLength();
    if (length < 0) {
        setError(BASS_ERROR_NOTAVAIL, "The length of the file is not known.");
        return QWORD(-1);
    }
    setOk();
    return QWORD(length) * format().frameBytes();
}

QWORD FileDecoder::positionImpl()
{
    setOk();
    return QWORD(m_position) * format().frameBytes();
}

// Moves the demuxer and the decoder to target (frames): by the index where there is one,
// else by time stamps. Runs where the decoding runs: on the read-ahead thread while it is
// started, else on the caller's.
bool FileDecoder::seekNow(std::int64_t target)
{
    m_pending.clear();
    m_pendingOffset = 0;
    m_discardUntil = -1;
    if (target == 0) {
        // Back to the top: reopen, so the start (and its encoder delay) decodes as at first.
        if (openInput() != BASS_OK) {
            m_eof = true;
            return false;
        }
        m_nextSample = 0;
        setOk();
        return true;
    }
    adoptBackgroundScan();
    const AVStream* stream = m_fmt->streams[m_stream];
    int err = -1;
    if (!m_index.empty()) {
        // A few frames of run-up, so that an MP3's bit reservoir and the codec's
        // overlap are filled again before the target.
        auto it = std::upper_bound(m_index.begin(), m_index.end(), target,
                                   [](std::int64_t t, const IndexEntry& e) { return t < e.sample; });
        const std::ptrdiff_t back = std::min<std::ptrdiff_t>(it - m_index.begin(), 10);
        const IndexEntry& entry = *(it - back);
        if (m_rawStream) {
            err = av_seek_frame(m_fmt.get(), m_stream, entry.pos, AVSEEK_FLAG_BYTE);
        } else {
            // Containers are reopened first: the OGG demuxer does not come back exactly
            // from a seek after it has read to the end.
            if (openInput() != BASS_OK) {
                m_eof = true;
                return false;
            }
            stream = m_fmt->streams[m_stream];
            err = avformat_seek_file(m_fmt.get(), m_stream, INT64_MIN, entry.pts, entry.pts, 0);
        }
        m_nextSample = entry.sample;
    }
    if (err < 0) {
        // From far enough before the target for the codec to have settled again by then
        // (Opus: 80 ms); what comes before the target is decoded and dropped.
        const AVCodecParameters* par = stream->codecpar;
        const std::int64_t preroll =
            par->seek_preroll > 0 && par->sample_rate > 0
                ? av_rescale(par->seek_preroll, std::int64_t(format().rate), par->sample_rate)
                : 0;
        const std::int64_t first = m_firstPts == AV_NOPTS_VALUE ? 0 : m_firstPts;
        const std::int64_t ts = first + av_rescale_q(std::max<std::int64_t>(0, target - preroll),
                                                     AVRational{1, int(format().rate)}, stream->time_base);
        err = av_seek_frame(m_fmt.get(), m_stream, ts, AVSEEK_FLAG_BACKWARD);
        m_nextSample = target;
    }
    if (err < 0) {
        setError(BASS_ERROR_POSITION, "The file cannot be repositioned: " + ff::errorText(err) + ".");
        return false;
    }
    m_io->guard.rearm(m_io->pb);
    // A fresh decoder rather than a flushed one: some (Vorbis) do not come back exactly
    // from avcodec_flush_buffers after a seek.
    if (!resetCodec()) {
        m_eof = true;
        return false;
    }
    m_draining = false;
    m_eof = false;
    m_badPackets = 0;
    m_faultCode = BASS_OK;
    m_faultDetail.clear();
    m_shortEnd.store(-1, std::memory_order_relaxed);
    m_discardUntil = target;
    setOk();
    return true;
}

bool FileDecoder::resetCodec()
{
    const AVStream* stream = m_fmt->streams[m_stream];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    ff::CodecPtr fresh(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!fresh || avcodec_parameters_to_context(fresh.get(), stream->codecpar) < 0) {
        setError(BASS_ERROR_MEM);
        return false;
    }
    fresh->pkt_timebase = stream->time_base;
    if (int err = avcodec_open2(fresh.get(), codec, nullptr); err < 0) {
        setError(BASS_ERROR_CODEC, "The decoder could not be restarted: " + ff::errorText(err) + ".");
        return false;
    }
    m_codec = std::move(fresh);
    return true;
}

}  // namespace engine
