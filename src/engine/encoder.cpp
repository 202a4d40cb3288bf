// The WAV writer: 16-bit PCM to a file, the header completed with the sizes at the end.
#include "engine/encoder.h"
#include "engine/sampleconv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// Writes PCM to a WAV file in one pass and converts samples to 16 or 24 bits. createWavWriter()
// opens the file, and start() puts down a header with a zero data size so that audio begins behind
// it. write() then converts and appends each block, and finish() seeks back to overwrite the
// header with the real size. A failure is remembered in the writer, so later calls report it
// again. The conversion and header functions stand outside the writer and keep no state of their
// own.
void put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t x)
{
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}

void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}

class WavWriter final : public ChannelEncoder {
public:
    WavWriter(std::FILE* file, SampleFormat format, std::uint64_t maxDataBytes)
        : m_file(file), m_format(format), m_maxDataBytes(maxDataBytes)
    {
    }
    // Closes the file even when the owner never called finish(); the outcome is then lost, so
    // callers who need it must call finish() themselves.
    ~WavWriter() override { finish(); }

    bool write(const void* data, std::size_t bytes) override
    {
        if (m_failed)
            return fail();
        const std::uint8_t* pcm = toPcm16(m_format, data, bytes, m_scratch);
        // This has to follow the conversion, which changes bytes to the 16-bit size: 4096 bytes of
        // float count as 2048 here. A block over the limit is refused whole, while one that lands
        // exactly on it passes.
        if (m_dataBytes + bytes > m_maxDataBytes) {
            // RIFF sizes are 32-bit: a longer file would be cut short by every player that
            // believes its header. Fail rather than report a file that is not whole.
            m_failed = true;
            m_detail = "a WAV file holds at most " + sizeText(m_maxDataBytes) + " of audio (" + durationText()
                     + " in this format); choose MP3, OGG or WMA, a lower sample rate or mono";
            return fail();
        }
        if (bytes && std::fwrite(pcm, 1, bytes, m_file) != bytes) {
            m_failed = true;
            m_detail = std::strerror(errno);
            return fail();
        }
        m_dataBytes += bytes;
        return true;
    }

    bool finish() override
    {
        if (!m_file)
            return m_failed ? fail() : true;
        const auto data = std::uint32_t(std::min<std::uint64_t>(m_dataBytes, kMaxWavDataBytes));
        std::vector<std::uint8_t> header = wavHeader(m_format.rate, m_format.channels, data);
        // The first flush brings out errors from audio still buffered, before the header claims
        // that audio exists. After an earlier failure the header is left alone.
        if (!m_failed && (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0
                          || std::fwrite(header.data(), 1, header.size(), m_file) != header.size()
                          || std::fflush(m_file) != 0)) {
            m_failed = true;
            m_detail = std::strerror(errno);
        }
        // Closing can still report a write error, so it counts towards the outcome, but never
        // replaces an earlier reason.
        if (std::fclose(m_file) != 0 && !m_failed) {
            m_failed = true;
            m_detail = std::strerror(errno);
        }
        // Null marks the writer as finished: a second call, or the destructor, repeats the outcome
        // instead of closing twice.
        m_file = nullptr;
        return m_failed ? fail() : true;
    }

    bool start()
    {
        const std::vector<std::uint8_t> header = wavHeader(m_format.rate, m_format.channels, 0);
        return std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
    }

private:
    bool fail()
    {
        setError(BASS_ERROR_WRITE, "The WAV file could not be written: " + m_detail + ".");
        return false;
    }

    static std::string sizeText(std::uint64_t bytes)
    {
        char buf[32];
        // Adding half a GiB rounds to nearest, so a limit of 4294967256 bytes reads "4 GiB" rather
        // than 3.
        if (bytes >= (1ull << 30))
            std::snprintf(buf, sizeof buf, "%llu GiB", static_cast<unsigned long long>((bytes + (1ull << 29)) >> 30));
        else
            std::snprintf(buf, sizeof buf, "%llu bytes", static_cast<unsigned long long>(bytes));
        return buf;
    }
    std::string durationText() const
    {
        const std::uint64_t perSecond = std::uint64_t(m_format.rate) * m_format.channels * 2;
        // For 44100 Hz stereo, 4294967256 / 176400 gives 24347 s, shown as "6 h 45 min 47 s".
        const std::uint64_t seconds = perSecond ? m_maxDataBytes / perSecond : 0;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%llu h %02llu min %02llu s", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
        return buf;
    }

    // Owned by the writer until finish(). write() uses it unchecked, so no block may follow
    // finish().
    std::FILE* m_file;
    const SampleFormat m_format;
    const std::uint64_t m_maxDataBytes;
    std::uint64_t m_dataBytes = 0;
    bool m_failed = false;
    std::string m_detail;
    std::vector<std::int16_t> m_scratch;
};

}  // namespace

// The result points either into data or into scratch, so it lasts only until that buffer is
// changed or freed.
const std::uint8_t* toPcm16(const SampleFormat& format, const void* data, std::size_t& bytes, std::vector<std::int16_t>& scratch)
{
    if (!format.isFloat)
        return static_cast<const std::uint8_t*>(data);
    // An incomplete trailing sample is dropped: 10 bytes give 2 samples and 4 bytes of output.
    const std::size_t n = bytes / sizeof(float);
    scratch.resize(n);
    floatToInt16(static_cast<const float*>(data), scratch.data(), n);
    bytes = n * sizeof(std::int16_t);
    return reinterpret_cast<const std::uint8_t*>(scratch.data());
}


const std::uint8_t* toPcm24(const SampleFormat& format, const void* data, std::size_t& bytes,
                            std::vector<std::uint8_t>& scratch)
{
    const std::size_t n = bytes / format.sampleBytes();
    scratch.resize(n * 3);
    std::uint8_t* out = scratch.data();
    for (std::size_t i = 0; i < n; ++i, out += 3) {
        std::int32_t v;
        if (format.isFloat) {
            // A 24-bit value is exact in a float's mantissa: 24-bit audio passes unchanged.
            const float s = static_cast<const float*>(data)[i] * 8388608.0f;
            // NaN is tested first because it fails both comparisons and would reach lrintf.
            // Clipping precedes the conversion: 1.0 scales to 8388608 and becomes 8388607, while
            // -1.0 fits exactly.
            v = std::isnan(s) ? 0 : s >= 8388607.0f ? 8388607 : s <= -8388608.0f ? -8388608 : std::int32_t(std::lrintf(s));
        } else {
            v = std::int32_t(static_cast<const std::int16_t*>(data)[i]) * 256;
        }
        // Unsigned, so the shifts pick out two's complement bytes: -2 is stored as FE FF FF.
        const auto u = std::uint32_t(v);
        out[0] = std::uint8_t(u);
        out[1] = std::uint8_t(u >> 8);
        out[2] = std::uint8_t(u >> 16);
    }
    bytes = scratch.size();
    return scratch.data();
}

std::vector<std::uint8_t> wavHeader(DWORD rate, DWORD channels, std::uint32_t dataBytes, int bits)
{
    const DWORD sampleBytes = DWORD(bits / 8);
    std::vector<std::uint8_t> h(44, 0);
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44. It saturates
    // because an unknown length of 0xFFFFFFFF would otherwise wrap to 35.
    put32(h, 4, dataBytes >= 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : dataBytes + 36);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(h, 16, 16);
    put16(h, 20, 1);  // PCM
    put16(h, 22, std::uint16_t(channels));
    put32(h, 24, rate);
    put32(h, 28, rate * channels * sampleBytes);
    put16(h, 32, std::uint16_t(channels * sampleBytes));
    put16(h, 34, std::uint16_t(bits));
    std::memcpy(&h[36], "data", 4);
    put32(h, 40, dataBytes);
    return h;
}

std::shared_ptr<ChannelEncoder> createWavWriter(const std::string& path, const SampleFormat& format, std::uint64_t maxDataBytes)
{
    // Never through a symbolic link: the output would land wherever the link points.
    const int fd = path.empty() ? -1
                                : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                                         0666);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        // Saved before close(), which may overwrite it. A failed fdopen() leaves the descriptor
        // with the caller, so it is closed here.
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        setError(BASS_ERROR_CREATE, "The WAV file \"" + path + "\" could not be created: "
                                        + (err == ELOOP ? std::string("it is a symbolic link") : std::strerror(err)) + ".");
        return nullptr;
    }
    // Whole 16-bit frames only.
    const std::uint64_t frame = std::uint64_t(format.channels) * 2;
    // Rounded down so the limit never splits a frame: for stereo, 4294967259 becomes 4294967256.
    // Zero channels give a limit of 0, which refuses any audio.
    auto writer = std::make_shared<WavWriter>(f, format, frame ? std::min(maxDataBytes, kMaxWavDataBytes) / frame * frame : 0);
    if (!writer->start()) {
        writer->finish();
        // Set after finish(), which may set an error of its own.
        setError(BASS_ERROR_CREATE, "The WAV file \"" + path + "\" could not be written.");
        return nullptr;
    }
    return writer;
}

}  // namespace engine
