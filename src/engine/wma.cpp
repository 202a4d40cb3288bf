// WMA encoder: FFmpeg's wmav2 in an ASF file, and the C interface for it.
#include "engine/bass.h"
#include "engine/channel.h"
#include "engine/ffmpeg_util.h"
#include "engine/wma.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include <sys/stat.h>

using namespace engine;

namespace engine::wma {

// Turns PCM handed over in arbitrary amounts into a WMA file, one encoder per handle. The C
// functions check their arguments, look the handle up in a map under a mutex and pass the work to
// an Encoder, which splits the samples into channels, queues them and sends whole codec frames
// through FFmpeg to the ASF writer. An encoder must be opened before it is written, and closing it
// flushes the rest and completes the file. The size functions turn rate and bit rate into the ASF
// packet size, and the rate table decides which settings may be opened at all.
int frameLength(DWORD rate)
{
    // wmav2's frame length in samples, as the codec derives it from the sample rate.
    return rate <= 16000 ? 512 : rate <= 22050 ? 1024 : 2048;
}

int blockAlign(DWORD rate, DWORD bitrate)
{
    // Bytes of one encoded frame, rounded down: 128000 bits/s at 44100 Hz gives 128000 * 2048 /
    // 352800 = 743. The product is taken in 64 bits so that a large bit rate cannot wrap.
    return int(std::int64_t(bitrate) * frameLength(rate) / (std::int64_t(rate) * 8));
}

// ASF packets hold whole encoded frames: with the default 3200-byte packets most of a
// packet can be padding, and the file's real bit rate ends far above the nominal one.
int packetSize(DWORD rate, DWORD bitrate)
{
    // Must not be 0, as it is the divisor below; the C interface lets only table rates through,
    // which are high enough.
    const int ba = blockAlign(rate, bitrate);
    // The fewest whole frames that reach 1500 bytes, at most 16. With 743-byte frames that is
    // (1500 + 742) / 743 = 3, and the packet becomes 3 * 743 + 20 + 54 = 2303 bytes.
    const int perPacket = std::max(1, std::min(16, (1500 + ba - 1) / ba));
    return perPacket * ba + 20 + 18 * perPacket;
}

bool supported(DWORD rate, DWORD chans, DWORD bitrate)
{
    const DWORD* rates = ratesFor(rate, chans);
    if (!rates)
        return false;
    // The list ends with 0, so a bit rate of 0 is never found.
    for (; *rates; ++rates)
        if (*rates == bitrate)
            return true;
    return false;
}

const DWORD* ratesFor(DWORD rate, DWORD chans)
{
    // Built on the first call and not changed afterwards, so the pointers handed out into its
    // vectors stay valid for callers that keep them.
    static const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> table = [] {
        std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> t;
        for (const auto& [key, list] : measuredTable())
            t[key] = list;
        return t;
    }();
    auto it = table.find({rate, chans});
    return it == table.end() ? nullptr : it->second.data();
}

// One output file, used as open, write any number of times, close. The first failure sticks: later
// writes are refused and close leaves the trailer out, but still closes the file and frees the
// writer.
class Encoder {
public:
    ~Encoder() { close(); }

    int open(DWORD rate, DWORD chans, DWORD flags, DWORD bitrate, const std::string& path)
    {
        ff::quietLogging();
        m_float = (flags & BASS_SAMPLE_FLOAT) != 0;
        m_chans = chans;
        AVFormatContext* oc = nullptr;
        if (avformat_alloc_output_context2(&oc, nullptr, "asf", nullptr) < 0 || !oc)
            return fail(BASS_ERROR_MEM, "The WMA writer could not be set up.");
        // Owned from here on, so each early return below leaves it to close() to release.
        m_oc.reset(oc);
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (!codec)
            return fail(BASS_ERROR_CODEC, "No WMA encoder is available.");
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec)
            return fail(BASS_ERROR_MEM, "");
        m_codec->sample_rate = int(rate);
        av_channel_layout_default(&m_codec->ch_layout, int(chans));
        m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_codec->bit_rate = bitrate;
        m_codec->time_base = AVRational{1, int(rate)};
        // Has to be set before avcodec_open2, which is where the encoder produces its header data.
        if (oc->oformat->flags & AVFMT_GLOBALHEADER)
            m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int err = avcodec_open2(m_codec.get(), codec, nullptr);
        if (err < 0)
            return fail(BASS_ERROR_FORMAT, "The WMA encoder does not take these settings: " + ff::errorText(err) + ".");
        m_stream = avformat_new_stream(oc, nullptr);
        if (!m_stream || avcodec_parameters_from_context(m_stream->codecpar, m_codec.get()) < 0)
            return fail(BASS_ERROR_MEM, "");
        // Only a wish: avformat_write_header may choose another time base, which is why
        // sendAndWrite rescales each packet.
        m_stream->time_base = m_codec->time_base;
        // Never through a symbolic link: the output would land wherever the link points.
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return fail(BASS_ERROR_CREATE, "The WMA file could not be created: it is a symbolic link.");
        // The explicit protocol keeps a path that contains a colon from being read as some other
        // FFmpeg protocol.
        const std::string url = "file:" + path;
        if ((err = avio_open(&oc->pb, url.c_str(), AVIO_FLAG_WRITE)) < 0)
            return fail(BASS_ERROR_CREATE, "The WMA file could not be created: " + ff::errorText(err) + ".");
        AVDictionary* opts = nullptr;
        av_dict_set_int(&opts, "packet_size", packetSize(rate, bitrate), 0);
        err = avformat_write_header(oc, &opts);
        // FFmpeg leaves options it did not use in the dictionary, so it is freed whether or not
        // the header was written.
        av_dict_free(&opts);
        if (err < 0)
            return fail(BASS_ERROR_WRITE, "The WMA file could not be written: " + ff::errorText(err) + ".");
        m_headerWritten = true;
        // Room for four frames to begin with; the FIFO grows by itself when a write brings more.
        m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, int(chans), m_codec->frame_size * 4));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_fifo || !m_frame || !m_packet)
            return fail(BASS_ERROR_MEM, "");
        // The WMA decoder drops the first frame it decodes; one frame of silence ahead of
        // the audio keeps the audio's start (and so its timing) intact.
        std::vector<float> silence(std::size_t(m_codec->frame_size), 0.0f);
        // Every channel points at the same silent buffer, which the FIFO only reads. The frame
        // stays queued until the first write or close encodes it.
        std::vector<void*> planes(chans, silence.data());
        if (av_audio_fifo_write(m_fifo.get(), planes.data(), m_codec->frame_size) < m_codec->frame_size)
            return fail(BASS_ERROR_MEM, "");
        return BASS_OK;
    }

    bool write(const void* data, std::size_t bytes)
    {
        // fail() returns the error code it was given, so comparing it with BASS_OK yields false
        // here and in the other bool methods.
        if (m_failed)
            return fail(BASS_ERROR_WRITE, m_detail) == BASS_OK;
        const std::size_t sampleBytes = m_float ? 4 : 2;
        // Bytes beyond the last whole frame are dropped, not kept for the next call: 1026 bytes of
        // 16-bit stereo are 256 frames, and 2 bytes are lost. Callers should pass whole frames.
        const std::size_t frames = bytes / (sampleBytes * m_chans);
        if (frames == 0)
            return true;
        m_planes.resize(m_chans);
        for (DWORD c = 0; c < m_chans; ++c) {
            m_planes[c].resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                // Interleaved to planar: in stereo, the right sample of frame 3 is at 3 * 2 + 1 =
                // 7.
                const std::size_t idx = i * m_chans + c;
                m_planes[c][i] = m_float ? static_cast<const float*>(data)[idx]
                                         : fromInt16(static_cast<const std::int16_t*>(data)[idx]);
            }
        }
        std::vector<void*> ptrs(m_chans);
        for (DWORD c = 0; c < m_chans; ++c)
            ptrs[c] = m_planes[c].data();
        if (av_audio_fifo_write(m_fifo.get(), ptrs.data(), int(frames)) < int(frames))
            return fail(BASS_ERROR_MEM, "") == BASS_OK;
        // Leaves less than one frame in the FIFO, which close() relies on to empty it with a
        // single encodeFrame.
        while (av_audio_fifo_size(m_fifo.get()) >= m_codec->frame_size)
            if (!encodeFrame(m_codec->frame_size))
                return false;
        return true;
    }

    // Safe to repeat: once m_oc is gone it only reports the earlier result, so the destructor's
    // call after an explicit close does nothing and leaves the last error alone.
    bool close()
    {
        if (!m_oc)
            return !m_failed;
        bool ok = !m_failed;
        if (ok && m_headerWritten) {
            // The last part frame is completed with silence (wmav2 takes whole frames only).
            if (av_audio_fifo_size(m_fifo.get()) > 0)
                ok = encodeFrame(m_codec->frame_size);
            // A null frame tells the encoder that the input is over; the packets it still holds
            // must be written before the trailer.
            ok = ok && sendAndWrite(nullptr);
            if (ok) {
                const int err = av_write_trailer(m_oc.get());
                if (err < 0)
                    ok = fail(BASS_ERROR_WRITE, "The WMA file could not be completed: " + ff::errorText(err) + ".") == BASS_OK;
            }
        }
        // Runs after a failure too, so the file is not left open. The flush brings out write
        // errors that buffering had hidden, and the checks on ok keep the first failure's message
        // from being replaced.
        if (m_oc->pb) {
            avio_flush(m_oc->pb);
            if (m_oc->pb->error < 0 && ok)
                ok = fail(BASS_ERROR_WRITE, "The WMA file could not be written: " + ff::errorText(m_oc->pb->error) + ".") == BASS_OK;
            if (avio_closep(&m_oc->pb) < 0 && ok)
                ok = fail(BASS_ERROR_WRITE, "The WMA file could not be closed.") == BASS_OK;
        }
        m_oc.reset();
        m_fifo.reset();
        if (!ok && !m_failed)
            m_failed = true;
        // Whatever failed first, the code reported here is BASS_ERROR_WRITE; a caller that needs
        // the original code has to save it before closing.
        if (m_failed)
            setError(BASS_ERROR_WRITE, m_detail);
        return ok;
    }

private:
    // Marks the encoder as failed for good and returns code, so that open can pass it on. An empty
    // detail keeps the message stored earlier.
    int fail(int code, const std::string& detail)
    {
        m_failed = true;
        if (!detail.empty())
            m_detail = detail;
        setError(code, m_detail);
        return code;
    }

    bool encodeFrame(int frameSize)
    {
        AVFrame* f = m_frame.get();
        // Lets go of the previous buffer, to which the encoder may still hold a reference, and
        // clears the fields. The format, sample count and layout must be set again before
        // av_frame_get_buffer, which sizes the new buffer from them.
        av_frame_unref(f);
        f->nb_samples = frameSize;
        f->format = AV_SAMPLE_FMT_FLTP;
        f->sample_rate = m_codec->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &m_codec->ch_layout);
        if (av_frame_get_buffer(f, 0) < 0)
            return fail(BASS_ERROR_MEM, "") == BASS_OK;
        const int got = av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(f->data), frameSize);
        // Fills what the FIFO could not supply: with 300 samples left of 2048, the last 1748 of
        // each channel are zeroed, from byte 1200 on. A failed read (negative) gives a fully
        // silent frame.
        for (int c = 0; got < frameSize && c < int(m_chans); ++c)
            std::memset(f->data[c] + std::size_t(std::max(got, 0)) * sizeof(float), 0, std::size_t(frameSize - std::max(got, 0)) * sizeof(float));
        // Counted in samples, matching the codec's time base of 1 / rate; the leading silent frame
        // has time 0.
        f->pts = m_pts;
        m_pts += frameSize;
        return sendAndWrite(f);
    }

    bool sendAndWrite(AVFrame* frame)
    {
        int err = avcodec_send_frame(m_codec.get(), frame);
        if (err < 0)
            return fail(BASS_ERROR_WRITE, "WMA encoding failed: " + ff::errorText(err) + ".") == BASS_OK;
        for (;;) {
            err = avcodec_receive_packet(m_codec.get(), m_packet.get());
            // EAGAIN means the encoder wants more input, EOF that it is drained after the null
            // frame; both end the loop normally.
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
                return true;
            if (err < 0)
                return fail(BASS_ERROR_WRITE, "WMA encoding failed: " + ff::errorText(err) + ".") == BASS_OK;
            av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            err = av_write_frame(m_oc.get(), m_packet.get());
            av_packet_unref(m_packet.get());
            // The I/O context is checked as well, since a write can be accepted into the buffer
            // while an earlier one has already failed.
            if (err < 0 || (m_oc->pb && m_oc->pb->error < 0))
                return fail(BASS_ERROR_WRITE, "The WMA file could not be written: " + ff::errorText(err < 0 ? err : m_oc->pb->error) + ".") == BASS_OK;
        }
    }

    ff::OutputPtr m_oc;
    ff::CodecPtr m_codec;
    AVStream* m_stream = nullptr;  // owned by m_oc
    ff::AudioFifoPtr m_fifo;
    ff::FramePtr m_frame;
    ff::PacketPtr m_packet;
    std::int64_t m_pts = 0;
    bool m_float = false;
    DWORD m_chans = 0;
    bool m_headerWritten = false;
    bool m_failed = false;
    std::string m_detail;
    std::vector<std::vector<float>> m_planes;
};

}  // namespace engine::wma

namespace {

// Guards the map only and is not held while encoding, so a slow write on one handle does not hold
// up the others.
std::mutex g_mutex;
std::map<HWMENCODE, std::shared_ptr<engine::wma::Encoder>> g_encoders;

// Returns a shared reference, so the encoder outlives the call even if its handle is removed from
// the map meanwhile.
std::shared_ptr<engine::wma::Encoder> findEncoder(HWMENCODE h)
{
    std::lock_guard lock(g_mutex);
    auto it = g_encoders.find(h);
    if (it == g_encoders.end())
        return nullptr;
    return it->second;
}

}  // namespace

namespace engine::wma {
void closeAll()
{
    std::map<HWMENCODE, std::shared_ptr<Encoder>> all;
    {
        std::lock_guard lock(g_mutex);
        // Takes all encoders out at once, so their handles are unknown from here on and the files
        // are completed without the lock.
        all.swap(g_encoders);
    }
    for (auto& [h, e] : all)
        e->close();
}
}  // namespace engine::wma

extern "C" {

// The list belongs to the library and ends with 0; the caller must not free it. The third argument
// is ignored.
const DWORD* BASS_WMA_EncodeGetRates(DWORD freq, DWORD chans, DWORD)
{
    const DWORD* rates = engine::wma::ratesFor(freq, chans);
    if (!rates) {
        setError(BASS_ERROR_FORMAT, "The WMA encoder does not support this sample rate and channel count.");
        return nullptr;
    }
    setOk();
    return rates;
}

HWMENCODE BASS_WMA_EncodeOpenFile(DWORD freq, DWORD chans, DWORD flags, DWORD bitrate, const char* file)
{
    if (!file || !*file) {
        setError(BASS_ERROR_ILLPARAM, "No output file was given.");
        return 0;
    }
    if (!engine::wma::supported(freq, chans, bitrate)) {
        setError(BASS_ERROR_FORMAT, "The WMA encoder does not offer this bit rate at this sample rate and channel count.");
        return 0;
    }
    auto enc = std::make_shared<engine::wma::Encoder>();
    if (enc->open(freq, chans, flags, bitrate, file) != BASS_OK) {
        // Saved before close(), which would replace the code with BASS_ERROR_WRITE.
        const int code = lastError();
        const std::string detail = lastErrorDetail();
        enc->close();
        setError(code, detail);
        return 0;
    }
    const HWMENCODE h = allocateHandle();
    {
        std::lock_guard lock(g_mutex);
        // Entered only once open has succeeded, so no handle ever leads to a half-opened encoder.
        g_encoders[h] = std::move(enc);
    }
    setOk();
    return h;
}

BOOL BASS_WMA_EncodeWrite(HWMENCODE handle, const void* buffer, DWORD length)
{
    auto enc = findEncoder(handle);
    if (!enc) {
        setError(BASS_ERROR_HANDLE);
        return FALSE;
    }
    // A null buffer is accepted with length 0, where write() has no frames to read.
    if (!buffer && length) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    if (!enc->write(buffer, length))
        return FALSE;
    setOk();
    return TRUE;
}

BOOL BASS_WMA_EncodeClose(HWMENCODE handle)
{
    std::shared_ptr<engine::wma::Encoder> enc;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_encoders.find(handle);
        if (it == g_encoders.end()) {
            setError(BASS_ERROR_HANDLE);
            return FALSE;
        }
        // The handle is gone before the file is completed: a second close gets BASS_ERROR_HANDLE,
        // and a failed close cannot be tried again.
        enc = std::move(it->second);
        g_encoders.erase(it);
    }
    if (!enc->close())
        return FALSE;
    setOk();
    return TRUE;
}

}  // extern "C"
