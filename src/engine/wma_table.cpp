#include "engine/wma.h"

namespace engine::wma {

// Bit rates (kbps) at which FFmpeg's wmav2 encoder, in ASF packets sized by packetSize(),
// writes a file whose real bit rate (file size over 60 s of music-like audio) is within
// 10% of the nominal rate, and which decodes back at the right rate, channel count and
// duration. Measured with bench/engine (zephra-engine-bench wma); rates below 24 kbps are
// refused by the encoder, lower ones here exceed 10% through the per-frame ASF overhead,
// and rates above 16-bit PCM's own bit rate are left out as pointless.
const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>>& measuredTable()
{
    static const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> table = [] {
        const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> kbps = {
            {{48000, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{48000, 1}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{44100, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{44100, 1}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{32000, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40, 32}},
            {{32000, 1}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40, 32}},
            {{22050, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{22050, 1}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{16000, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56}},
            {{16000, 1}, {256, 192, 160, 128, 112, 96, 80, 64, 56}},
            {{11025, 2}, {320, 256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{11025, 1}, {160, 128, 112, 96, 80, 64, 56, 48, 40}},
            {{8000, 2}, {256, 192, 160, 128, 112, 96, 80, 64, 56, 48, 40, 32}},
            {{8000, 1}, {128, 112, 96, 80, 64, 56, 48, 40, 32}},
        };
        std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> bps;
        for (const auto& [key, list] : kbps) {
            auto& v = bps[key];
            for (DWORD k : list)
                v.push_back(k * 1000);
            v.push_back(0);
        }
        return bps;
    }();
    return table;
}

}  // namespace engine::wma
