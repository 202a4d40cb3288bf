#include "engine/wma.h"

namespace engine::wma {

const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>>& measuredTable()
{
    static const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> table = [] {
        std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>> t;
        for (DWORD rate : {48000u, 44100u, 32000u, 22050u, 16000u, 11025u, 8000u})
            for (DWORD ch : {1u, 2u}) {
                auto& v = t[{rate, ch}];
                for (DWORD k : {320u, 256u, 192u, 160u, 128u, 112u, 96u, 80u, 64u, 56u, 48u, 40u, 32u, 24u})
                    if (k * 1000 <= rate * ch * 16)
                        v.push_back(k * 1000);
                v.push_back(0);
            }
        return t;
    }();
    return table;
}

}  // namespace engine::wma
