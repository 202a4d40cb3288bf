// WMA encoder internals (the C interface is in bass.h).
#pragma once

#include "engine/bass.h"

#include <map>
#include <utility>
#include <vector>

namespace engine::wma {

// Bit rates (bits/s, highest first, 0-terminated) offered at rate / chans; nullptr if none.
const DWORD* ratesFor(DWORD rate, DWORD chans);
bool supported(DWORD rate, DWORD chans, DWORD bitrate);
// The hard-coded table behind ratesFor: (rate, chans) -> rates, each list 0-terminated.
const std::map<std::pair<DWORD, DWORD>, std::vector<DWORD>>& measuredTable();

int frameLength(DWORD rate);
int blockAlign(DWORD rate, DWORD bitrate);
int packetSize(DWORD rate, DWORD bitrate);

// Closes every open WMA encoder (BASS_Free).
void closeAll();

}  // namespace engine::wma
