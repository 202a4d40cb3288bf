// Fuzzing target over the engine's C interface: opening, measuring, decoding, seeking,
// the resampling mixer and the tempo stage, for every input format.
//
// Input layout: byte 0 chooses the file name's extension (FFmpeg weighs it when probing,
// bits 0-2 and 7), the stream flags (bits 3-4) and the stages (bits 5-6); bytes 1..3 choose
// the seek target, the tempo and the key; byte 4 the stretcher of the tempo stage (bit 0:
// clear for High quality, Rubber Band, as conversions use by default; set for Fast,
// SoundTouch, as the preview uses); the rest is the file. The file is written to a private temporary file, because the engine
// opens files by name only.
#include "engine/bass.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Indexed by bits 0..2 of byte 0 and bit 7 above them (the first eight kept their places
// when the others came).
constexpr const char* kExtensions[] = {"wav", "mp3", "ogg", "wma", "aac", "mp4", "m4a", "mp2",
                                       "flac", "opus", "aiff", "wv", "aif"};
constexpr std::size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

// Output bytes pulled from one stream at most: keeps every input fast whatever length
// its header claims.
constexpr std::uint64_t kMaxPullBytes = 2u << 20;

std::string tempDir()
{
    const char* const dirs[] = {std::getenv("ZEPHRA_FUZZ_TMP"), "/dev/shm", std::getenv("TMPDIR"), "/tmp"};
    for (const char* dir : dirs)
        if (dir && *dir && ::access(dir, W_OK) == 0)
            return dir;
    return ".";
}

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        size -= std::size_t(n);
    }
    return ::close(fd) == 0 && ok;
}

// Pulls up to limit bytes; the bytes pulled, or stops at the first failure.
std::uint64_t pull(HSTREAM h, std::uint64_t limit, DWORD block)
{
    std::vector<char> buffer(block);
    std::uint64_t total = 0;
    while (total < limit) {
        const DWORD n = BASS_ChannelGetData(h, buffer.data(), block);
        if (n == DWORD(-1) || n == 0)
            break;
        total += n;
    }
    return total;
}

void exercise(const std::string& path, const std::uint8_t* ctl)
{
    const DWORD flags = BASS_STREAM_DECODE | ((ctl[0] & 0x08) ? BASS_SAMPLE_FLOAT : 0u)
                      | ((ctl[0] & 0x10) ? BASS_STREAM_PRESCAN : 0u);
    const HSTREAM dec = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags);
    if (!dec) {
        (void)BASS_ErrorGetText(BASS_ErrorGetCode());
        return;
    }
    BASS_CHANNELINFO info{};
    if (!BASS_ChannelGetInfo(dec, &info) || info.freq == 0 || info.chans == 0)
        std::abort();  // a stream that opened always states its format
    const QWORD length = BASS_ChannelGetLength(dec, BASS_POS_BYTE);
    if (length != QWORD(-1))
        (void)BASS_ChannelBytes2Seconds(dec, length);

    const int stage = (ctl[0] >> 5) & 3;
    if (stage == 0) {
        // Decode a part, seek, decode again, back to the top.
        pull(dec, kMaxPullBytes / 4, 4096);
        const QWORD span = length != QWORD(-1) ? length : QWORD(info.freq) * info.chans * 4;
        const QWORD target = span / 256 * ctl[1];
        if (BASS_ChannelSetPosition(dec, target, BASS_POS_BYTE))
            pull(dec, kMaxPullBytes / 4, 10000);
        if (BASS_ChannelSetPosition(dec, 0, BASS_POS_BYTE))
            pull(dec, kMaxPullBytes / 2, 8192);
        BASS_StreamFree(dec);
        return;
    }
    HSTREAM below = dec;
    if (stage == 2) {
        // Through the resampling mixer, as a conversion to another rate does.
        const DWORD rates[] = {8000, 22050, 44100, 48000};
        const HSTREAM mixer = BASS_Mixer_StreamCreate(rates[ctl[1] & 3], (ctl[1] & 4) ? 1 : 2, BASS_STREAM_DECODE);
        if (!mixer || !BASS_Mixer_StreamAddChannel(mixer, dec, BASS_MIXER_DOWNMIX)) {
            if (mixer)
                BASS_StreamFree(mixer);
            BASS_StreamFree(dec);
            return;
        }
        below = mixer;
    }
    const DWORD stretcher = (ctl[4] & 1) ? 0u : DWORD(BASS_FX_TEMPO_HQ);
    const HSTREAM tempo =
        BASS_FX_TempoCreate(below, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT | stretcher);
    if (!tempo) {
        if (below != dec)
            BASS_StreamFree(below);
        BASS_StreamFree(dec);
        return;
    }
    // Tempo -50..+100 percent, key -12..+12 semitones, as the program offers them.
    const float tempoChange = float(int(ctl[2] % 151) - 50);
    const float key = float(int(ctl[3] % 25) - 12);
    if (BASS_FX_TempoSet(tempo, -100.0f, 0.0f, key) && BASS_FX_TempoSet(tempo, tempoChange, 0.0f, -100.0f)) {
        pull(tempo, kMaxPullBytes / 2, 10000);
        if (stage == 3) {
            const QWORD len = BASS_ChannelGetLength(tempo, BASS_POS_BYTE);
            if (len != QWORD(-1) && BASS_ChannelSetPosition(tempo, len / 256 * ctl[1], BASS_POS_BYTE))
                pull(tempo, kMaxPullBytes / 4, 10000);
        }
    }
    BASS_StreamFree(tempo);
    if (below != dec)
        BASS_StreamFree(below);
    BASS_StreamFree(dec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool plugins = [] {
        BASS_PluginLoad("basswma.dll", 0);
        BASS_PluginLoad("bassaac.dll", 0);
        return true;
    }();
    (void)plugins;
    if (size < 5)
        return 0;
    static const std::string base = tempDir() + "/zephra-fuzz-" + std::to_string(::getpid());
    const std::string path = base + "." + kExtensions[((data[0] & 7u) | ((data[0] & 0x80u) >> 4)) % kExtensionCount];
    if (writeFile(path, data + 5, size - 5))
        exercise(path, data);
    ::unlink(path.c_str());
    return 0;
}
