// The part of the fixtures that talks to our engine; kept apart so that tests without
// the engine do not pull its symbols in.
#include "audiofixtures.h"

#include "engine/bass.h"

#include <cstring>

namespace fixtures {

Decoded pullStream(std::uint32_t handle, int blockBytes)
{
    BASS_CHANNELINFO info{};
    if (!BASS_ChannelGetInfo(handle, &info) || info.freq == 0 || info.chans == 0 || blockBytes <= 0)
        return {};
    const bool isFloat = (info.flags & BASS_SAMPLE_FLOAT) != 0;
    Decoded out;
    std::vector<char> block(static_cast<size_t>(blockBytes));
    for (;;) {
        const DWORD got = BASS_ChannelGetData(handle, block.data(), DWORD(blockBytes));
        if (got == DWORD(-1))
            return {};
        if (got == 0)
            break;
        if (isFloat) {
            const size_t n = got / sizeof(float);
            const size_t at = out.samples.size();
            out.samples.resize(at + n);
            std::memcpy(out.samples.data() + at, block.data(), n * sizeof(float));
        } else {
            const size_t n = got / sizeof(std::int16_t);
            for (size_t i = 0; i < n; ++i) {
                std::int16_t s;
                std::memcpy(&s, block.data() + i * sizeof(s), sizeof(s));
                out.samples.push_back(float(s) / 32768.0f);
            }
        }
    }
    out.rate = int(info.freq);
    out.channels = int(info.chans);
    return out;
}

}  // namespace fixtures
