/*
 * Makes audio test files and measures decoded sound. The writers compute samples block by block
 * and pass them through writeWav, which turns them into 16-bit PCM; encodeWav then has ffmpeg, or
 * lame or oggenc as a fallback, turn such a WAV into the format named by the file extension. In
 * the other direction decodeFile uses the FFmpeg libraries to bring a file back as interleaved
 * floats in a Decoded, which the analysis functions read for pitch, onset and level. Those
 * functions look at channel 0 alone and take times in seconds. Failure is reported through return
 * values: false, an empty path, or a result given early without samples.
 */
#include "audiofixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace fixtures {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- WAV writing ----------------------------------------------------------------------

void putLe(QByteArray& out, quint32 value, int bytes)
{
    // Lowest byte first, as RIFF wants, whatever the byte order of the machine: 0x1234 in two
    // bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Builds the fixed 44-byte header. The caller must keep dataBytes at or below 0xffffffff - 36, or
// the RIFF size wraps; writeWav checks this before calling.
QByteArray wavHeader(int rate, int channels, quint32 dataBytes)
{
    QByteArray h;
    h.append("RIFF");
    // The RIFF size leaves out its own 8-byte chunk start, so it is 44 - 8 = 36 bytes of header
    // plus the samples.
    putLe(h, 36 + dataBytes, 4);
    h.append("WAVEfmt ");
    putLe(h, 16, 4);
    putLe(h, 1, 2);  // PCM
    putLe(h, quint32(channels), 2);
    putLe(h, quint32(rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    putLe(h, quint32(rate * channels * 2), 4);
    putLe(h, quint32(channels * 2), 2);
    putLe(h, 16, 2);
    h.append("data");
    putLe(h, dataBytes, 4);
    return h;
}

// Full scale is symmetric: -1.0 and 1.0 become -32767 and 32767, and louder values are clamped
// instead of wrapping to the opposite sign.
qint16 toPcm16(double v)
{
    const double s = std::nearbyint(std::clamp(v, -1.0, 1.0) * 32767.0);
    return qint16(s);
}

// Streams 16-bit frames into a WAV file; the generator fills one block of mono values
// at a time (every channel gets the same value unless the generator writes per channel).
template <typename Gen>
bool writeWav(const QString& path, int rate, int channels, qint64 frames, Gen&& gen)
{
    // Zero frames are allowed and give a file holding just the header.
    if (rate <= 0 || channels <= 0 || frames < 0)
        return false;
    const quint64 dataBytes = quint64(frames) * quint64(channels) * 2;
    // The sizes in the header are 32-bit fields, so longer audio is refused before the file is
    // created or truncated.
    if (dataBytes > 0xffffffffull - 36)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (f.write(wavHeader(rate, channels, quint32(dataBytes))) != 44)
        return false;
    // Blocks keep memory use constant for an hour of audio. They are requested strictly in order,
    // each frame once, and writeMusicWav depends on that because its generator carries state from
    // one frame to the next.
    constexpr qint64 kBlock = 4096;
    std::vector<double> values(size_t(kBlock) * size_t(channels));
    QByteArray bytes;
    for (qint64 start = 0; start < frames; start += kBlock) {
        const qint64 n = std::min(kBlock, frames - start);
        gen(start, n, values.data());  // fills n * channels interleaved values
        // The last block is usually shorter; without this resize the tail of the previous block
        // would be written again.
        bytes.resize(qsizetype(n * channels * 2));
        for (qint64 i = 0; i < n * channels; ++i) {
            const qint16 s = toPcm16(values[size_t(i)]);
            bytes[qsizetype(2 * i)] = char(quint16(s) & 0xff);
            bytes[qsizetype(2 * i + 1)] = char((quint16(s) >> 8) & 0xff);
        }
        if (f.write(bytes) != bytes.size())
            return false;
    }
    // QFile buffers writes, so an error such as a full disk may show up only here.
    return f.flush();
}

// ---- encoding -----------------------------------------------------------------------------

}  // namespace

// Runs a program to its end, blocking the caller, with its input and output discarded. True means
// that it was found, started and exited by itself with status 0.
bool runProgram(const QString& program, const QStringList& args)
{
    // posix_spawn rather than QProcess's fork: the tests built with ThreadSanitizer make
    // fixtures while decoder threads of earlier cases still run, and its fork check fails.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return false;
    // argv holds bare pointers into these byte arrays, so they are taken only once the list is
    // complete, and storage must outlive the posix_spawn call.
    std::vector<QByteArray> storage{QFile::encodeName(exe)};
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // An empty standard input keeps the program from waiting for a terminal. The actions run in
    // the order added: descriptor 1 has to be open on /dev/null before 2 is made a copy of it.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    // posix_spawn does not search PATH, which is why argv[0] is the full path found above. It
    // returns the error number itself, so anything but 0 means no child to wait for.
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0)
        return false;
    // Encoding an hour of audio on a busy machine may take long; a hung program is ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(30);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which leads to the deadline check and a 5
        // ms sleep. A plain blocking wait could not enforce the deadline.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught, so the blocking wait that follows ends soon; it is needed
            // to collect the child, which would otherwise stay as a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal is a failure too; WEXITSTATUS has a meaning only after a normal exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Checked in addition to the exit status, so that an encoder reporting success without writing any
// data still counts as failed.
bool nonEmptyFile(const QString& path)
{
    return QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
}

// ffmpeg arguments (codec, options, container) for an output extension.
bool ffmpegArgsFor(const QString& ext, QStringList& out)
{
    // The comparison is case-sensitive, so callers pass the extension in lower case. "wav" is not
    // in the table because callers handle it first; for an unknown extension out is left as it
    // was.
    if (ext == "mp3")
        out = {"-c:a", "libmp3lame", "-b:a", "128k", "-f", "mp3"};
    else if (ext == "ogg")
        out = {"-c:a", "libvorbis", "-q:a", "4", "-f", "ogg"};
    else if (ext == "wma")
        out = {"-c:a", "wmav2", "-b:a", "128k", "-f", "asf"};
    else if (ext == "aac")
        out = {"-c:a", "aac", "-b:a", "128k", "-f", "adts"};
    else if (ext == "m4a")
        out = {"-c:a", "aac", "-b:a", "128k", "-f", "ipod"};
    else if (ext == "mp4")
        out = {"-c:a", "aac", "-b:a", "128k", "-f", "mp4"};
    else if (ext == "mp2")
        out = {"-c:a", "mp2", "-b:a", "192k", "-f", "mp2"};
    else if (ext == "flac")
        out = {"-c:a", "flac", "-f", "flac"};
    else if (ext == "opus")
        out = {"-c:a", "libopus", "-b:a", "128k", "-f", "opus"};
    else if (ext == "aif" || ext == "aiff")
        out = {"-c:a", "pcm_s16be", "-f", "aiff"};
    else if (ext == "wv")
        out = {"-c:a", "wavpack", "-f", "wv"};
    else
        return false;
    return true;
}

}  // namespace

bool encodeWav(const QString& wavPath, const QString& dst)
{
    const QString ext = QFileInfo(dst).suffix().toLower();
    if (ext == "wav") {
        // QFile::copy refuses to replace an existing file, so the old one goes first. The ffmpeg
        // branch gets the same effect from -y.
        QFile::remove(dst);
        return QFile::copy(wavPath, dst);
    }
    QStringList codec;
    if (!ffmpegArgsFor(ext, codec))
        return false;
    QStringList args{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wavPath};
    // ffmpeg applies options to the next file named, so the codec options must stand after the
    // input and directly before dst.
    args << codec << dst;
    if (runProgram("ffmpeg", args) && nonEmptyFile(dst))
        return true;
    // Reached when ffmpeg is absent, was built without the encoder, or failed in another way. MP3
    // and Ogg have a second encoder to try; the other formats fail here.
    if (ext == "mp3")
        return runProgram("lame", {"--quiet", "-b", "128", wavPath, dst}) && nonEmptyFile(dst);
    if (ext == "ogg")
        return runProgram("oggenc", {"--quiet", "-q", "4", "-o", dst, wavPath}) && nonEmptyFile(dst);
    return false;
}

// Returns the path of a music file of the given length, made on first use, or an empty string on
// failure. The name holds just the length and the extension, so after a change to writeMusicWav or
// the encoder options, old cache files are still returned until they are deleted.
QString cachedMusic(const QString& cacheDir, double minutes, const QString& ext)
{
    QDir().mkpath(cacheDir);
    const QString file = QDir(cacheDir).filePath(QStringLiteral("music-%1min.%2").arg(minutes).arg(ext));
    if (QFileInfo::exists(file))
        return file;
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    QTemporaryDir tmp;
    const QString wav = QDir(tmp.path()).filePath("music.wav");
    const QString part = file + ".part." + ext;  // the extension picks the encoder
    // The steps run in this order and stop at the first failure. The final name appears only
    // through the rename, so an interrupted run leaves at most a .part file, which the existence
    // check above does not take for a finished one.
    if (!tmp.isValid() || !writeMusicWav(wav, minutes * 60) || !encodeWav(wav, part) ||
        !QFile::rename(part, file))
        return {};
    return file;
}

QString cachedMusicMp3(const QString& cacheDir, double minutes)
{
    return cachedMusic(cacheDir, minutes, QStringLiteral("mp3"));
}

bool writeToneWav(const QString& path, const Tone& tone)
{
    if (tone.rate <= 0 || tone.channels <= 0 || tone.seconds < 0 || tone.silenceBefore < 0)
        return false;
    // Rounding the start and the whole length separately keeps the total within half a frame of
    // the requested time: 0.5 s of silence and 2 s of tone at 44100 Hz give 22050 and 110250
    // frames.
    const qint64 silent = qint64(std::llround(tone.silenceBefore * tone.rate));
    const qint64 total = qint64(std::llround((tone.silenceBefore + tone.seconds) * tone.rate));
    const int ch = tone.channels;
    const double w = 2.0 * kPi * tone.frequency / tone.rate;
    return writeWav(path, tone.rate, ch, total, [&](qint64 start, qint64 n, double* out) {
        for (qint64 i = 0; i < n; ++i) {
            // Counted from the start of the tone, so k is negative during the silence and the sine
            // begins at phase zero, without a click. Computing from k instead of adding up a phase
            // also avoids drift over long files.
            const qint64 k = start + i - silent;
            const double v = (k < 0 || tone.frequency <= 0) ? 0.0 : tone.amplitude * std::sin(w * double(k));
            for (int c = 0; c < ch; ++c)
                out[i * ch + c] = v;
        }
    });
}

bool writeSamplesWav(const QString& path, int rate, int channels, const std::vector<float>& samples)
{
    if (channels <= 0)
        return false;
    // The samples are interleaved; the division drops an incomplete last frame, so the generator
    // never reads past the end of the vector.
    return writeWav(path, rate, channels, qint64(samples.size()) / channels, [&](qint64 start, qint64 n, double* out) {
        for (qint64 i = 0; i < n * channels; ++i)
            out[i] = samples[size_t(start * channels + i)];
    });
}

bool makeToneFile(const QString& path, const Tone& tone)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "wav")
        return writeToneWav(path, tone);
    // Called just to learn whether the extension is supported, before time is spent on writing a
    // tone.
    QStringList unused;
    if (!ffmpegArgsFor(ext, unused))
        return false;
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return false;
    const QString wav = tmp.filePath("tone.wav");
    return writeToneWav(wav, tone) && encodeWav(wav, path);
}

// Writes synthetic music: bass, chords, a melody and a drum. The noise starts from a fixed seed
// and the notes follow from the beat number, so repeated calls with the same arguments give the
// same music.
bool writeMusicWav(const QString& path, double seconds, int rate, int channels)
{
    if (seconds < 0 || rate <= 0 || channels <= 0)
        return false;
    const qint64 total = qint64(std::llround(seconds * rate));
    // A minor-key progression (root notes in Hz) and a melody over it; each voice keeps
    // its phase across note changes so there are no clicks.
    static const double roots[] = {110.0, 87.31, 130.81, 98.0};              // A2 F2 C3 G2
    static const double scale[] = {440.0, 493.88, 523.25, 587.33, 659.25, 698.46, 783.99, 880.0};
    const double beat = 0.25;  // seconds per melody note
    // These live outside the generator so that they carry over from block to block; inside it,
    // each block of 4096 frames would restart the waves and click.
    double phBass = 0, phChord[3] = {0, 0, 0}, phMel = 0;
    quint32 noise = 0x12345678u;
    return writeWav(path, rate, channels, total, [&](qint64 start, qint64 n, double* out) {
        for (qint64 i = 0; i < n; ++i) {
            const double t = double(start + i) / rate;
            // At t = 1.3 s this is beat 5, 0.05 s in. The root changes every 8 beats, or 2 s: beat
            // 17 takes roots[2], 130.81 Hz, and the progression repeats after 8 s.
            const qint64 beatNo = qint64(t / beat);
            const double inBeat = t - double(beatNo) * beat;
            const double root = roots[(beatNo / 8) % 4];
            // Melody: a deterministic walk over the scale.
            const quint32 h = quint32(beatNo) * 2654435761u;
            // The product wraps at 32 bits, which scatters neighbouring beats over the scale:
            // beats 0, 1 and 2 pick entries 0, 3 and 7, that is 440, 587.33 and 880 Hz.
            const double mel = scale[(h >> 13) % 8];
            const double env = std::exp(-3.0 * inBeat);  // plucked decay per note
            phBass += 2 * kPi * root / rate;
            // The factors are 3 and 7 equal-tempered semitones above the doubled root: 110 Hz
            // gives 220, 261.6 and 329.6 Hz.
            const double ratios[3] = {2.0, 2.0 * 1.189207, 2.0 * 1.498307};  // minor triad an octave up
            double chord = 0;
            for (int k = 0; k < 3; ++k) {
                phChord[k] += 2 * kPi * root * ratios[k] / rate;
                chord += std::sin(phChord[k]);
            }
            phMel += 2 * kPi * mel / rate;
            // Steps on every frame, also on beats without a drum. The upper 24 bits are then
            // scaled to -0.5 up to just below 0.5.
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (double(noise >> 8) / double(1u << 24) - 0.5);
            const double drum = (beatNo % 2 == 0) ? hiss * std::exp(-40.0 * inBeat) : 0.0;
            const double bass = std::sin(phBass) + 0.3 * std::sin(2 * phBass);
            const double melody = std::sin(phMel) * env;
            for (int c = 0; c < channels; ++c) {
                // A little stereo spread: the melody leans left, the chords right.
                const double pan = channels > 1 ? (c == 0 ? 0.6 : 0.4) : 0.5;
                // In mono both pan factors are 1. The weights keep the sum below 0.93 even if all
                // voices peak together, so toPcm16 never clips it; check this again when changing
                // a weight.
                out[i * channels + c] = 0.22 * bass + 0.08 * chord * (1.0 - pan) * 2 +
                                        0.25 * melody * pan * 2 + 0.3 * drum;
            }
        }
    });
}

// ---- decoding -------------------------------------------------------------------------------

qint64 Decoded::frames() const
{
    return channels > 0 ? qint64(samples.size()) / channels : 0;
}

double Decoded::seconds() const
{
    return rate > 0 ? double(frames()) / rate : 0.0;
}

bool Decoded::ok() const
{
    // Samples are not required: a file that opens but holds no decodable audio passes with zero
    // frames.
    return rate > 0 && channels > 0;
}

namespace {

// FFmpeg's free functions take the address of a pointer in order to null it. Each deleter passes
// the address of its own copy, which is enough because unique_ptr forgets the pointer anyway.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

}  // namespace

Decoded decodeFile(const QString& path)
{
    Decoded result;
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext* rawFmt = nullptr;
    if (avformat_open_input(&rawFmt, name.constData(), nullptr, nullptr) < 0)
        return {};
    // Owned only from here on, because avformat_open_input frees the context itself when it fails.
    std::unique_ptr<AVFormatContext, FormatCloser> fmt(rawFmt);
    if (avformat_find_stream_info(fmt.get(), nullptr) < 0)
        return {};
    const AVCodec* codec = nullptr;
    const int si = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (si < 0 || !codec)
        return {};
    AVStream* st = fmt->streams[si];
    std::unique_ptr<AVCodecContext, CodecFreer> dec(avcodec_alloc_context3(codec));
    if (!dec || avcodec_parameters_to_context(dec.get(), st->codecpar) < 0)
        return {};
    dec->pkt_timebase = st->time_base;
    if (avcodec_open2(dec.get(), codec, nullptr) < 0)
        return {};
    // Read after avcodec_open2, since a decoder may settle its output format while opening.
    const int rate = dec->sample_rate;
    const int channels = dec->ch_layout.nb_channels;
    if (rate <= 0 || channels <= 0)
        return {};

    // Convert whatever the decoder gives to interleaved float at the same rate and layout.
    AVChannelLayout layout{};  // av_channel_layout_copy frees what the target held first
    // Some files give a channel count without speaker positions; the usual layout for that count
    // is used then, such as stereo for 2.
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, channels);
    else if (av_channel_layout_copy(&layout, &dec->ch_layout) < 0)
        return {};
    SwrContext* rawSwr = nullptr;
    const int swrErr = swr_alloc_set_opts2(&rawSwr, &layout, AV_SAMPLE_FMT_FLT, rate, &layout,
                                           dec->sample_fmt, rate, 0, nullptr);
    // The resampler has its own copy by now, so the layout is released before the checks and no
    // return below can leak it.
    av_channel_layout_uninit(&layout);
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    if (swrErr < 0 || !swr || swr_init(swr.get()) < 0)
        return {};

    std::unique_ptr<AVPacket, PacketFreer> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!pkt || !frame)
        return {};

    std::vector<float>& out = result.samples;
    auto convert = [&](const AVFrame* f) -> bool {
        const int n = f->nb_samples;
        if (n <= 0)
            return true;
        const size_t at = out.size();
        // Makes room for n frames, then cuts back to what was really produced. dst is computed
        // after the resize because growing may move the buffer.
        out.resize(at + size_t(n) * size_t(channels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
        // extended_data rather than data, since planar audio with more than 8 channels has planes
        // that data cannot hold.
        const int got = swr_convert(swr.get(), &dst, n, const_cast<const uint8_t**>(f->extended_data), n);
        if (got < 0)
            return false;
        out.resize(at + size_t(got) * size_t(channels));
        return true;
    };
    auto drain = [&]() -> int {  // 0 = more input wanted, 1 = end, <0 = error
        for (;;) {
            const int r = avcodec_receive_frame(dec.get(), frame.get());
            if (r == AVERROR(EAGAIN))
                return 0;
            if (r == AVERROR_EOF)
                return 1;
            if (r < 0)
                return r;
            const bool fine = convert(frame.get());
            av_frame_unref(frame.get());
            if (!fine)
                return -1;
        }
    };

    for (;;) {
        const int r = av_read_frame(fmt.get(), pkt.get());
        if (r == AVERROR_EOF)
            break;
        if (r < 0)
            break;  // a damaged tail: keep what was decoded
        if (pkt->stream_index == si) {
            const int s = avcodec_send_packet(dec.get(), pkt.get());
            av_packet_unref(pkt.get());
            // A packet the decoder rejects as damaged is skipped, like a player would.
            if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA)
                return {};
            // Emptying the decoder after each packet leaves it ready to accept the next one.
            if (drain() < 0)
                return {};
        } else {
            av_packet_unref(pkt.get());
        }
    }
    // A null packet marks the end of input, so the decoder hands out the frames it was still
    // holding back; without it the end of the sound could be lost.
    avcodec_send_packet(dec.get(), nullptr);
    if (drain() < 0)
        return {};
    // Whatever the resampler still holds (nothing for a plain format conversion).
    for (;;) {
        const size_t at = out.size();
        out.resize(at + 4096 * size_t(channels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
        const int got = swr_convert(swr.get(), &dst, 4096, nullptr, 0);
        out.resize(at + size_t(std::max(got, 0)) * size_t(channels));
        if (got <= 0)
            break;
    }
    result.rate = rate;
    result.channels = channels;
    return result;
}

// ---- analysis ---------------------------------------------------------------------------------

namespace {

// Frames [a, b) of channel 0 for a time range, clamped to the data.
bool rangeFrames(const Decoded& d, double fromSec, double toSec, qint64& a, qint64& b)
{
    if (!d.ok())
        return false;
    // The small subtraction absorbs floating-point error: 0.1 s at 44100 Hz stays frame 4410 even
    // if the product lands a hair above it. An empty or reversed range, or one outside the data,
    // makes the function return false.
    a = std::clamp<qint64>(qint64(std::ceil(fromSec * d.rate - 1e-9)), 0, d.frames());
    b = std::clamp<qint64>(qint64(std::ceil(toSec * d.rate - 1e-9)), 0, d.frames());
    return b > a;
}

}  // namespace

// In-place forward transform, unscaled. The length must be a power of two, which dominantFrequency
// ensures by doubling.
void fft(std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    // Puts the elements in bit-reversed order, j being i with its bits mirrored: for n = 8, 1 goes
    // to 4 and 3 to 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    // Joins transforms of half the length into pairs, from length 2 up to n; this relies on the
    // reordering above.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * kPi / double(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Returns the strongest frequency in Hz, or 0 for fewer than 4 frames or near silence. The FFT
// finds the neighbourhood, then a search finds the place between its bins.
double dominantFrequency(const Decoded& d, double fromSec, double toSec)
{
    qint64 a = 0, b = 0;
    if (!rangeFrames(d, fromSec, toSec, a, b) || b - a < 4)
        return 0.0;
    const size_t len = size_t(b - a);
    // Hann-windowed channel 0.
    std::vector<double> x(len);
    double energy = 0;
    for (size_t i = 0; i < len; ++i) {
        const double win = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(len - 1));
        const double v = d.samples[size_t(a + qint64(i)) * size_t(d.channels)];
        x[i] = v * win;
        energy += v * v;
    }
    if (energy <= 1e-12 * double(len))
        return 0.0;

    // Coarse peak: FFT over (at most) the first 2^17 samples, zero-padded to a power of two.
    const size_t coarseLen = std::min<size_t>(len, size_t(1) << 17);
    size_t n = 1;
    // At least double the length gives finer bins: 44100 samples need 88200, so n is 131072 and a
    // bin at 44100 Hz is about 0.34 Hz wide.
    while (n < coarseLen * 2)
        n <<= 1;
    std::vector<std::complex<double>> spec(n);
    for (size_t i = 0; i < coarseLen; ++i) {
        const double win = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(coarseLen - 1));
        spec[i] = d.samples[size_t(a + qint64(i)) * size_t(d.channels)] * win;
    }
    fft(spec);
    // Bin 0 is left out so that a constant offset is not taken for a tone; the bins above n / 2
    // mirror the lower ones for real input.
    size_t peak = 1;
    for (size_t k = 1; k < n / 2; ++k)
        if (std::norm(spec[k]) > std::norm(spec[peak]))
            peak = k;
    const double binHz = double(d.rate) / double(n);

    // Refine on the spectrum of the whole windowed range (Goertzel at any frequency),
    // by golden-section search around the coarse peak.
    auto power = [&](double hz) {
        const double w = 2 * kPi * hz / d.rate;
        const double c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < len; ++i) {
            const double s0 = x[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    };
    // Two bins of the unpadded length on each side, half the width of a Hann window's main lobe.
    // One second of sound gives 2 Hz either way.
    const double span = 2.0 * binHz * double(n) / double(coarseLen);
    double lo = std::max(0.0, double(peak) * binHz - span);
    double hi = std::min(d.rate / 2.0, double(peak) * binHz + span);
    const double g = (std::sqrt(5.0) - 1) / 2;
    double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    double p1 = power(m1), p2 = power(m2);
    // Each step keeps about 0.618 of the bracket, so 4 Hz shrinks below 0.0001 Hz in 23 steps. By
    // the golden ratio, the inner point that survives lies where the next step needs one, so each
    // step costs a single pass over the samples.
    for (int it = 0; it < 60 && hi - lo > 1e-4; ++it) {
        if (p1 < p2) {
            lo = m1;
            m1 = m2;
            p1 = p2;
            m2 = lo + g * (hi - lo);
            p2 = power(m2);
        } else {
            hi = m2;
            m2 = m1;
            p2 = p1;
            m1 = hi - g * (hi - lo);
            p1 = power(m1);
        }
    }
    return (lo + hi) / 2;
}

// Time of the first channel 0 sample whose magnitude is strictly above threshold, or -1 if there
// is none.
double onsetSeconds(const Decoded& d, double threshold)
{
    if (!d.ok())
        return -1;
    const qint64 frames = d.frames();
    for (qint64 i = 0; i < frames; ++i)
        if (std::fabs(d.samples[size_t(i) * size_t(d.channels)]) > threshold)
            return double(i) / d.rate;
    return -1;
}

// Level relative to an RMS of 1.0, so a sine of amplitude 0.5 reads about -9.03. The floor of -200
// keeps log10 away from zero and also stands for an empty range.
double rmsDb(const Decoded& d, double fromSec, double toSec)
{
    qint64 a = 0, b = 0;
    if (!rangeFrames(d, fromSec, toSec, a, b))
        return -200.0;
    double sum = 0;
    for (qint64 i = a; i < b; ++i) {
        const double v = d.samples[size_t(i) * size_t(d.channels)];
        sum += v * v;
    }
    const double rms = std::sqrt(sum / double(b - a));
    return rms > 1e-10 ? 20.0 * std::log10(rms) : -200.0;
}

}  // namespace fixtures
