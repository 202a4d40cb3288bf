// The length of a file and its seek index: what the container states, counting by
// demuxing (raw streams) or decoding (everything else), and the same counting done by a
// thread of its own after the stream has opened (BASS_STREAM_BACKGROUNDSCAN).
#include "engine/decoder.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace engine {

// The length a container states exactly (WAV, OGG, MP4), in frames; -1 otherwise.
std::int64_t FileDecoder::containerLength() const
{
    const AVStream* stream = m_fmt->streams[m_stream];
    const char* name = m_fmt->iformat->name;
    const bool exact = std::strcmp(name, "wav") == 0 || std::strcmp(name, "ogg") == 0 || std::strncmp(name, "mov,", 4) == 0
                    || std::strcmp(name, "flac") == 0 || std::strcmp(name, "aiff") == 0 || std::strcmp(name, "wv") == 0;
    // A duration estimated from the bit rate and the file size is no statement (an OGG whose
    // last page is followed by zeros would last for hours).
    if (!exact || stream->duration <= 0 || stream->time_base.num <= 0
        || m_fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return -1;
    const std::int64_t frames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, int(format().rate)});
    // Ogg Opus granule positions count the pre-skip (in 48 kHz samples, the decoder's
    // rate), which the decoder drops.
    if (stream->codecpar->codec_id == AV_CODEC_ID_OPUS)
        return std::max<std::int64_t>(0, frames - stream->codecpar->initial_padding);
    return frames;
}

// Demuxes the whole file without decoding: packet durations less the samples the
// decoder will drop (encoder delay and padding, marked as skip-samples side data).
std::int64_t FileDecoder::scanLength(std::vector<IndexEntry>* index, const std::atomic<bool>* cancel)
{
    const int rate = int(format().rate);
    FileDecoder scanner(format(), 0);
    scanner.m_path = m_path;
    if (scanner.openInput() != BASS_OK)
        return -1;
    ff::PacketPtr pkt(av_packet_alloc());
    if (!pkt)
        return -1;
    const AVRational stb = scanner.m_fmt->streams[scanner.m_stream]->time_base;
    std::int64_t duration = 0, skipped = 0;
    while (scanner.readPacket(pkt.get()) >= 0) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            av_packet_unref(pkt.get());
            return -1;
        }
        if (pkt->stream_index == scanner.m_stream) {
            size_t size = 0;
            const uint8_t* side = av_packet_get_side_data(pkt.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            std::uint32_t start = 0, end = 0;
            if (side && size >= 8) {
                std::memcpy(&start, side, 4);
                std::memcpy(&end, side + 4, 4);
            }
            // The packet's first output sample: what the packets before it give, after
            // the decoder has dropped its own skip samples.
            if (index && pkt->pos >= 0 && (index->empty() || pkt->pos > index->back().pos))
                index->push_back({pkt->pos, AV_NOPTS_VALUE, av_rescale_q(duration, stb, AVRational{1, rate}) - skipped});
            duration += pkt->duration;
            skipped += std::int64_t(start) + std::int64_t(end);
        }
        av_packet_unref(pkt.get());
    }
    const std::int64_t frames = av_rescale_q(duration, stb, AVRational{1, rate}) - skipped;
    return frames > 0 ? frames : -1;
}

// Decodes the whole file once: the exact length, and an index from time stamps to
// output samples for sample-exact seeking.
bool FileDecoder::prescan()
{
    if (!m_rawStream)
        return countByDecoding(nullptr) && openInput() == BASS_OK;  // start again from the top for playing
    // Raw MP3/MP2/ADTS: one packet is one decoded frame, so the demuxer alone gives the
    // exact length and the position index, without decoding (fast on long files).
    m_length = scanLength(&m_index);
    if (m_length <= 0) {
        m_index.clear();
        setError(BASS_ERROR_FILEFORM, "The file contains no decodable audio.");
        return false;
    }
    return true;
}

// The decoding half of prescan(), on this decoder's own demuxer and codec (left at the end).
bool FileDecoder::countByDecoding(const std::atomic<bool>* cancel)
{
    std::int64_t samples = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        int ret = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (ret == 0) {
            const std::int64_t pos = m_frame->pkt_pos, pts = m_frame->best_effort_timestamp;
            // Raw streams are indexed by byte position, containers by time stamp; both
            // only while they increase, so that the index can be searched.
            const bool usable = m_rawStream ? pos >= 0 && (m_index.empty() || pos > m_index.back().pos)
                                            : pts != AV_NOPTS_VALUE && (m_index.empty() || pts > m_index.back().pts);
            if (usable)
                m_index.push_back({pos, pts, samples});
            samples += m_frame->nb_samples;
            av_frame_unref(m_frame.get());
            continue;
        }
        if (ret == AVERROR_EOF)
            break;
        if (ret != AVERROR(EAGAIN) && ret != AVERROR_INVALIDDATA)
            break;  // a real decoder failure ends the scan; what was decoded counts
        if (m_draining)
            break;
        ret = readPacket(m_packet.get());
        if (ret < 0) {
            avcodec_send_packet(m_codec.get(), nullptr);
            m_draining = true;
            continue;
        }
        if (m_packet->stream_index == m_stream)
            avcodec_send_packet(m_codec.get(), m_packet.get());
        av_packet_unref(m_packet.get());
    }
    m_length = samples;
    if (samples == 0) {
        setError(BASS_ERROR_FILEFORM, "The file contains no decodable audio.");
        return false;
    }
    return true;
}


std::int64_t FileDecoder::frameSample(const AVFrame* frame) const
{
    if (!m_index.empty() && m_rawStream && frame->pkt_pos >= 0) {
        auto it = std::lower_bound(m_index.begin(), m_index.end(), frame->pkt_pos,
                                   [](const IndexEntry& e, std::int64_t pos) { return e.pos < pos; });
        if (it != m_index.end() && it->pos == frame->pkt_pos)
            return it->sample;
    }
    if (!m_index.empty() && !m_rawStream && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        auto it = std::lower_bound(m_index.begin(), m_index.end(), frame->best_effort_timestamp,
                                   [](const IndexEntry& e, std::int64_t pts) { return e.pts < pts; });
        if (it != m_index.end() && it->pts == frame->best_effort_timestamp)
            return it->sample;
    }
    const std::int64_t pts = frame->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE && m_firstPts != AV_NOPTS_VALUE) {
        const AVRational tb = m_fmt->streams[m_stream]->time_base;
        return av_rescale_q(pts - m_firstPts, tb, AVRational{1, int(format().rate)});
    }
    return m_nextSample;
}


// What the file states about its length, exact or not: the stream's or the container's
// duration (an ASF header's play duration, an MP3's Xing header or its bit rate), in
// frames; -1 when it states none.
std::int64_t FileDecoder::statedLength() const
{
    const AVStream* stream = m_fmt->streams[m_stream];
    const AVRational out{1, int(format().rate)};
    if (stream->duration > 0 && stream->time_base.num > 0)
        return av_rescale_q(stream->duration, stream->time_base, out);
    if (m_fmt->duration > 0)
        return av_rescale_q(m_fmt->duration, AVRational{1, AV_TIME_BASE}, out);
    return -1;
}

namespace {

// The frames a RIFF WAVE (or RF64) file of PCM or float samples states in its data chunk's
// size, read from the file's chunks; -1 for other formats and for sizes left open (0 or all
// ones, as a recorder streaming the file writes). FFmpeg drops a data size larger than the
// file and counts what is there, so the statement is read here.
std::int64_t wavStatedFrames(int fd)
{
    std::uint8_t head[12];
    if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) || std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    const bool rf64 = std::memcmp(head, "RF64", 4) == 0;
    if (!rf64 && std::memcmp(head, "RIFF", 4) != 0)
        return -1;
    const auto le = [](const std::uint8_t* p, int bytes) {
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | p[i];
        return v;
    };
    std::uint64_t dataSize64 = 0;  // RF64: the data size in the ds64 chunk
    unsigned blockAlign = 0;
    off_t at = 12;
    for (int chunks = 0; chunks < 64; ++chunks) {
        std::uint8_t chunk[8 + 16];
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
        if (got < 8)
            return -1;
        const std::uint64_t size = le(chunk + 4, 4);
        if (std::memcmp(chunk, "ds64", 4) == 0 && got >= 8 + 16) {
            dataSize64 = le(chunk + 8 + 8, 8);
        } else if (std::memcmp(chunk, "fmt ", 4) == 0 && got >= 8 + 14) {
            const unsigned tag = unsigned(le(chunk + 8, 2));
            if (tag != 1 && tag != 3 && tag != 0xFFFE)  // PCM, float, extensible
                return -1;
            blockAlign = unsigned(le(chunk + 8 + 12, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const std::uint64_t bytes = rf64 && size == 0xFFFFFFFFu ? dataSize64 : size;
            if (blockAlign == 0 || bytes == 0 || bytes == 0xFFFFFFFFu)
                return -1;
            return std::int64_t(bytes / blockAlign);
        }
        at += off_t(8 + size + (size & 1));
    }
    return -1;
}

}  // namespace

std::int64_t FileDecoder::declaredLength() const
{
    if (std::strcmp(m_fmt->iformat->name, "wav") == 0)
        return wavStatedFrames(m_io->fd);
    // What the demuxer read from the header (an MP4's sample table, an MP3's Xing or VBRI
    // frame count, FLAC's or ASF's header); a length estimated from the bit rate is none.
    const AVStream* stream = m_fmt->streams[m_stream];
    if (stream->duration <= 0 || stream->time_base.num <= 0
        || m_fmt->duration_estimation_method != AVFMT_DURATION_FROM_STREAM)
        return -1;
    return av_rescale_q(stream->duration, stream->time_base, AVRational{1, int(format().rate)});
}

// The scan's outcome, shared between the scanning thread and the decoder. The thread
// owns its own demuxer and codec; it touches nothing of the decoder, so that freeing the
// decoder never waits for it (it sees `cancel` and ends by itself).
struct FileDecoder::BackgroundScan {
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;           // under mutex, like the two below
    std::int64_t length = -1;    // frames; -1 when the scan failed or was cancelled
    std::vector<IndexEntry> index;
};

namespace {
// Background scans still running: BASS_Free waits a little for those it cancelled, so
// that none is left working while the program ends.
std::mutex g_scansMutex;
std::condition_variable g_scansDone;
int g_scansRunning = 0;
}  // namespace

bool waitForBackgroundScans(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(g_scansMutex);
    return g_scansDone.wait_for(lock, timeout, [] { return g_scansRunning == 0; });
}

void FileDecoder::startBackgroundScan()
{
    auto scan = std::make_shared<BackgroundScan>();
    m_scan = scan;
    {
        std::lock_guard lock(g_scansMutex);
        ++g_scansRunning;
    }
    std::thread([scan, path = m_path, fmt = format(), raw = m_rawStream] {
        FileDecoder host(fmt, 0);
        host.m_path = path;
        std::int64_t length = -1;
        std::vector<IndexEntry> index;
        if (raw) {
            length = host.scanLength(&index, &scan->cancel);
        } else if (host.openInput() == BASS_OK) {
            host.m_frame.reset(av_frame_alloc());
            host.m_packet.reset(av_packet_alloc());
            if (host.m_frame && host.m_packet && host.countByDecoding(&scan->cancel)) {
                length = host.m_length;
                index = std::move(host.m_index);
            }
        }
        {
            std::lock_guard lock(scan->mutex);
            scan->done = true;
            if (length > 0 && !scan->cancel.load()) {
                scan->length = length;
                scan->index = std::move(index);
            }
        }
        scan->finished.notify_all();
        std::lock_guard lock(g_scansMutex);
        --g_scansRunning;
        g_scansDone.notify_all();
    }).detach();
}

void FileDecoder::cancelBackgroundScan()
{
    if (m_scan)
        m_scan->cancel.store(true);
}

std::int64_t FileDecoder::scannedLength() const
{
    if (!m_scan)
        return -1;
    std::lock_guard lock(m_scan->mutex);
    if (!m_scan->done || m_scan->length <= 0)
        return -1;
    return m_clipToLength && m_length > 0 ? std::min(m_length, m_scan->length) : m_scan->length;
}

void FileDecoder::adoptBackgroundScan()
{
    if (!m_scan || m_scanIndexTaken)
        return;
    std::unique_lock lock(m_scan->mutex);
    // A raw stream (MP3, MP2, ADTS) has no index of its own: FFmpeg would find a time by
    // reading every packet before it, which takes longer than the scan, already on its way,
    // takes to finish. The read-ahead thread, which seeks here, waits for it instead (the
    // caller of the seek does not), until the stream is freed.
    while (m_rawStream && !m_scan->done) {
        m_scan->finished.wait_for(lock, std::chrono::milliseconds(50));
        if (m_readAhead.stopped())
            return;
    }
    if (!m_scan->done || m_scan->length <= 0)
        return;
    m_index = std::move(m_scan->index);
    m_scanIndexTaken = true;
}

std::int64_t FileDecoder::currentLength() const
{
    if (const std::int64_t scanned = scannedLength(); scanned > 0)
        return scanned;
    return m_length >= 0 ? m_length : m_statedLength;
}

}  // namespace engine
