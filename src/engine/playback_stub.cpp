// Placeholder playback hooks until the playback module provides its own; weak, so a
// real definition wins if both are linked.
#include "engine/playback.h"

namespace engine::playback {

__attribute__((weak)) void onChannelFreed(DWORD) {}
__attribute__((weak)) void onPositionChanged(DWORD) {}
__attribute__((weak)) bool isPlaybackChannel(DWORD, DWORD*) { return false; }

}  // namespace engine::playback
