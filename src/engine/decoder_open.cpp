// Opening a file for decoding: checks on the path, FFmpeg's demuxer over our own guarded
// I/O, the choice of the audio stream and its decoder, and how the length is found.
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

namespace ff {
void quietLogging()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_QUIET);
        // No single allocation of FFmpeg's may exceed this: a damaged header can otherwise
        // ask for gigabytes (a WAV header's fields made it ask for 512 MiB while opening).
        av_max_alloc(256u << 20);
    });
}
}  // namespace ff

namespace {

std::atomic<ReadHook> g_readHook{nullptr};
std::atomic<bool> g_wmaPlugin{false};
std::atomic<bool> g_aacPlugin{false};

// Containers the engine reads: MP3/MP2, WAV, OGG (Vorbis, Opus), WMA (ASF), AAC (ADTS),
// MP4/M4A, FLAC, AIFF, WavPack.
constexpr const char* kFormatWhitelist = "mp3,wav,ogg,asf,aac,mov,mp4,m4a,3gp,3g2,mj2,flac,aiff,wv";

// The highest sample rate a file may state (the mixer's highest as well).
constexpr DWORD kMaxSampleRate = 384000;

// What opening a file may read at most, and how long it may take: enough for the largest
// headers (the index of a long MP4) and FFmpeg's probing, little enough for any file.
constexpr std::int64_t kOpenReadBytes = 8ll << 20;
constexpr std::int64_t kOpenSeconds = 10;
// Bytes read without one packet of the audio stream after which the audio counts as ended
// (far more than any frame, page or packet of the formats read; MP4 reads by its index,
// so the rule is not applied there: video between its audio packets is no gap).
constexpr std::int64_t kMaxGapBytes = 4ll << 20;

// The size of an ID3v2 tag at the start of the file (0 without one). Opening reads such a
// tag whole (a cover picture can be many megabytes), so it does not count against the budget.
std::int64_t leadingTagBytes(int fd)
{
    unsigned char h[10];
    if (::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h) || std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF
        || h[4] == 0xFF || ((h[6] | h[7] | h[8] | h[9]) & 0x80))
        return 0;
    const std::int64_t size = (std::int64_t(h[6]) << 21) | (std::int64_t(h[7]) << 14) | (std::int64_t(h[8]) << 7) | h[9];
    return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool needsWma(const AVFormatContext* fmt, AVCodecID id)
{
    return std::strcmp(fmt->iformat->name, "asf") == 0 || id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2
        || id == AV_CODEC_ID_WMAPRO || id == AV_CODEC_ID_WMALOSSLESS || id == AV_CODEC_ID_WMAVOICE;
}

bool needsAac(const AVFormatContext* fmt, AVCodecID id)
{
    const char* name = fmt->iformat->name;
    return std::strcmp(name, "aac") == 0 || std::strncmp(name, "mov,", 4) == 0 || id == AV_CODEC_ID_AAC;
}

// Bits per sample of a lossless or PCM encoding (what the file holds, not the decoder's
// working format: a 24-bit FLAC decodes to 32-bit integers); 0 for lossy codecs.
DWORD encodedBits(const AVCodecParameters* par)
{
    const AVCodecDescriptor* desc = avcodec_descriptor_get(par->codec_id);
    if (!desc || !(desc->props & AV_CODEC_PROP_LOSSLESS))
        return 0;
    if (par->bits_per_raw_sample > 0)
        return DWORD(par->bits_per_raw_sample);
    if (const int pcm = av_get_bits_per_sample(par->codec_id); pcm > 0)
        return DWORD(pcm);
    return par->bits_per_coded_sample > 0 ? DWORD(par->bits_per_coded_sample) : 0;
}

}  // namespace

void setReadHookForTests(ReadHook hook)
{
    g_readHook.store(hook);
}

void setPluginLoaded(int plugin, bool loaded)
{
    if (plugin == PluginWma)
        g_wmaPlugin = loaded;
    else if (plugin == PluginAac)
        g_aacPlugin = loaded;
}


std::shared_ptr<FileDecoder> FileDecoder::open(const std::string& path, DWORD flags)
{
    ff::quietLogging();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        setError(BASS_ERROR_FILEOPEN, "The file does not exist.");
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(BASS_ERROR_FILEOPEN, "The path is not a regular file.");
        return nullptr;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        setError(BASS_ERROR_FILEOPEN, "The file cannot be read (no permission).");
        return nullptr;
    }
    if (st.st_size == 0) {
        setError(BASS_ERROR_FILEFORM, "The file is empty.");
        return nullptr;
    }

    // Probe first to learn the output format; the channel is then built around it.
    std::shared_ptr<FileDecoder> probe(new FileDecoder(SampleFormat{1, 1, false}, flags));
    probe->m_path = path;
    if (int err = probe->openInput(); err != BASS_OK)
        return nullptr;
    const AVCodecParameters* par = probe->m_fmt->streams[probe->m_stream]->codecpar;
    SampleFormat format{DWORD(par->sample_rate), DWORD(par->ch_layout.nb_channels), (flags & BASS_SAMPLE_FLOAT) != 0};
    // Above 384 kHz is no audio anyone records, only a damaged header; resampling from
    // there would need filters of gigabytes.
    if (format.rate == 0 || format.rate > kMaxSampleRate || format.channels == 0 || format.channels > 8) {
        setError(BASS_ERROR_FORMAT, "The audio has an unsupported sample rate or channel count.");
        return nullptr;
    }

    std::shared_ptr<FileDecoder> dec(new FileDecoder(format, flags));
    dec->m_path = path;
    dec->m_io = std::move(probe->m_io);  // before m_fmt: it uses the I/O
    dec->m_fmt = std::move(probe->m_fmt);
    dec->m_codec = std::move(probe->m_codec);
    dec->m_stream = probe->m_stream;
    dec->m_sourceBits = encodedBits(par);
    dec->m_rawStream = probe->m_rawStream;
    dec->m_frame.reset(av_frame_alloc());
    dec->m_packet.reset(av_packet_alloc());
    if (!dec->m_frame || !dec->m_packet) {
        setError(BASS_ERROR_MEM);
        return nullptr;
    }

    // ASF packet times are whole milliseconds and do not add up to the decoded length,
    // so a WMA file is counted by decoding it (fast for WMA), unless the length it states
    // is enough (BASS_STREAM_STATEDLENGTH) or the counting runs in the background.
    const bool asf = std::strcmp(dec->m_fmt->iformat->name, "asf") == 0;
    const bool background = (flags & BASS_STREAM_BACKGROUNDSCAN) && !(flags & BASS_STREAM_PRESCAN);
    const bool stated = (flags & BASS_STREAM_STATEDLENGTH) != 0;
    // MP4's edit list trims the end, which the decoder does not: clip to it.
    dec->m_clipToLength = std::strncmp(dec->m_fmt->iformat->name, "mov,", 4) == 0;
    const std::int64_t containerLength = dec->containerLength();
    dec->m_declaredLength = dec->declaredLength();
    dec->m_openedSize = std::int64_t(st.st_size);
    if ((flags & BASS_STREAM_PRESCAN) || (asf && !stated && !background)) {
        if (!dec->prescan())
            return nullptr;
        if (dec->m_clipToLength && containerLength > 0)
            dec->m_length = std::min(dec->m_length, containerLength);
    } else if (background) {
        dec->m_length = containerLength;
        dec->m_statedLength = dec->statedLength();
        dec->startBackgroundScan();
    } else if (asf) {
        dec->m_statedLength = dec->statedLength();
    } else {
        // A raw stream's count is a demuxing pass, which gives its seek index for nothing.
        dec->m_length = containerLength >= 0 ? containerLength : dec->scanLength(dec->m_rawStream ? &dec->m_index : nullptr);
    }
    if (dec->m_clipToLength && dec->m_length < 0)
        dec->m_clipToLength = false;
    // A file must yield audio to count as readable: decode the first frame now.
    setOk();
    if (!dec->decodeMore()) {
        if (dec->m_faultCode != BASS_OK)
            setError(dec->m_faultCode, dec->m_faultDetail);
        else if (lastError() == BASS_OK)
            setError(BASS_ERROR_FILEFORM, "The file contains no decodable audio.");
        return nullptr;
    }
    setOk();
    return dec;
}

int FileDecoder::openInput()
{
    m_codec.reset();
    m_fmt.reset();
    m_swr.reset();
    av_channel_layout_uninit(&m_swrLayout);
    m_swrFormat = -1;

    m_io.reset();
    auto io = std::make_unique<FileIo>();
    io->path = m_path;
    io->fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (io->fd < 0) {
        const int e = errno;
        setError(BASS_ERROR_FILEOPEN, std::string("The file could not be opened: ") + std::strerror(e) + ".");
        return BASS_ERROR_FILEOPEN;
    }
    constexpr int kIoBuffer = 32768;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    io->pb = buffer ? avio_alloc_context(buffer, kIoBuffer, 0, io.get(), &FileIo::read, nullptr, &FileIo::seek) : nullptr;
    AVFormatContext* raw = io->pb ? avformat_alloc_context() : nullptr;
    if (!raw) {
        if (!io->pb)
            av_free(buffer);
        setError(BASS_ERROR_MEM);
        return BASS_ERROR_MEM;
    }
    io->guard.opening = true;
    io->guard.openDeadlineNs = nowNs() + kOpenSeconds * 1000000000ll;
    io->guard.openBytes = kOpenReadBytes + leadingTagBytes(io->fd);
    raw->pb = io->pb;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_io = std::move(io);

    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "format_whitelist", kFormatWhitelist, 0);
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    // Probing reads at most a few megabytes and seconds of audio (the defaults, stated).
    av_dict_set(&opts, "probesize", "5000000", 0);
    av_dict_set(&opts, "analyzeduration", "5000000", 0);
    // The WAV demuxer asks for its 16-bit PCM to be probed for other codecs over the first
    // 32 packets (128 KiB), running every demuxer's probe at each doubling: ~10-20 ms a file,
    // far more than the rest of opening it. The first packet is enough to tell compressed
    // audio labelled as PCM.
    av_dict_set(&opts, "max_probe_packets", "1", 0);
    // The name only helps FFmpeg guess the format from the extension; we do the reading.
    int err = avformat_open_input(&raw, m_path.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (err < 0) {
        const int code = (err == AVERROR(ENOENT) || err == AVERROR(EACCES) || err == AVERROR(EISDIR))
            ? BASS_ERROR_FILEOPEN : BASS_ERROR_FILEFORM;
        setError(code, "The file's format is not recognised: " + ff::errorText(err) + ".");
        return code;
    }
    m_fmt.reset(raw);
    if ((err = avformat_find_stream_info(m_fmt.get(), nullptr)) < 0) {
        setError(BASS_ERROR_FILEFORM, "The file is damaged: " + ff::errorText(err) + ".");
        return BASS_ERROR_FILEFORM;
    }
    // Opened: from here on only the gap rule applies. A read that the open budget cut off
    // (the header scan of a WAV followed by zeros) leaves no error behind.
    m_io->guard.opening = false;
    m_io->guard.gapRule = std::strncmp(m_fmt->iformat->name, "mov,", 4) != 0;
    m_io->guard.packetSeen();
    m_io->size = -1;
    m_io->pb->error = 0;
    m_io->pb->eof_reached = 0;
    const AVCodec* codec = nullptr;
    m_stream = av_find_best_stream(m_fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_stream < 0) {
        const int code = m_stream == AVERROR_DECODER_NOT_FOUND ? BASS_ERROR_CODEC : BASS_ERROR_FILEFORM;
        setError(code, code == BASS_ERROR_CODEC ? "No decoder for the file's audio." : "The file has no audio.");
        return code;
    }
    AVStream* stream = m_fmt->streams[m_stream];
    for (unsigned i = 0; i < m_fmt->nb_streams; ++i)
        m_fmt->streams[i]->discard = int(i) == m_stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecID id = stream->codecpar->codec_id;
    if (needsWma(m_fmt.get(), id) && !g_wmaPlugin) {
        setError(BASS_ERROR_NOPLUGIN, "WMA files need the plug-in basswma.dll, which is not loaded.");
        return BASS_ERROR_NOPLUGIN;
    }
    if (needsAac(m_fmt.get(), id) && !g_aacPlugin) {
        setError(BASS_ERROR_NOPLUGIN, "AAC, MP4 and M4A files need the plug-in bassaac.dll, which is not loaded.");
        return BASS_ERROR_NOPLUGIN;
    }
    const char* fmtName = m_fmt->iformat->name;
    m_rawStream = std::strcmp(fmtName, "mp3") == 0 || std::strcmp(fmtName, "aac") == 0;

    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec) {
        setError(BASS_ERROR_MEM);
        return BASS_ERROR_MEM;
    }
    if ((err = avcodec_parameters_to_context(m_codec.get(), stream->codecpar)) < 0
        || (m_codec->pkt_timebase = stream->time_base, err = avcodec_open2(m_codec.get(), codec, nullptr)) < 0) {
        setError(BASS_ERROR_CODEC, "The decoder could not be started: " + ff::errorText(err) + ".");
        return BASS_ERROR_CODEC;
    }
    m_draining = false;
    m_eof = false;
    m_badPackets = 0;
    m_faultCode = BASS_OK;
    m_faultDetail.clear();
    m_shortEnd.store(-1, std::memory_order_relaxed);
    return BASS_OK;
}

bool FileDecoder::ReadGuard::stop()
{
    if (opening)
        return bytesRead > openBytes || nowNs() > openDeadlineNs;
    if (gapRule && bytesRead - bytesAtPacket > kMaxGapBytes) {
        gapHit = true;
        return true;
    }
    return false;
}

FileDecoder::FileIo::~FileIo()
{
    if (pb) {
        av_freep(&pb->buffer);
        avio_context_free(&pb);
    }
    if (fd >= 0)
        ::close(fd);
}

int FileDecoder::FileIo::read(void* opaque, std::uint8_t* buf, int size)
{
    auto* io = static_cast<FileIo*>(opaque);
    if (io->guard.stop())
        return AVERROR_EXIT;
    if (const ReadHook hook = g_readHook.load(std::memory_order_relaxed))
        hook(io->path.c_str());
    for (;;) {
        const ssize_t n = ::read(io->fd, buf, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return AVERROR(errno);
        if (n == 0)
            return AVERROR_EOF;
        io->guard.bytesRead += n;
        return int(n);
    }
}

std::int64_t FileDecoder::FileIo::seek(void* opaque, std::int64_t offset, int whence)
{
    auto* io = static_cast<FileIo*>(opaque);
    if (whence & AVSEEK_SIZE) {
        if (io->size >= 0 && io->guard.opening)
            return io->size;
        struct stat st {};
        if (::fstat(io->fd, &st) != 0)
            return AVERROR(errno);
        io->size = st.st_size;
        return io->size;
    }
    const off_t pos = ::lseek(io->fd, offset, whence & ~AVSEEK_FORCE);
    return pos < 0 ? AVERROR(errno) : std::int64_t(pos);
}

int FileDecoder::readPacket(AVPacket* packet)
{
    const int ret = av_read_frame(m_fmt.get(), packet);
    if (ret >= 0) {
        if (packet->stream_index == m_stream)
            m_io->guard.packetSeen();
        return ret;
    }
    if (m_io->guard.gapHit) {
        // Only data without audio for many megabytes: the audio has ended there.
        m_io->pb->error = 0;
        return AVERROR_EOF;
    }
    return ret;
}

}  // namespace engine
