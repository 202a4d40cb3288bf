// Hooks from the channel core into live playback. The playback module keeps its own
// map from handle to play state; the core calls these so that playback notices what
// happens to a channel it plays.
#pragma once

#include "engine/bass.h"

namespace engine::playback {

// The handle is being freed (BASS_StreamFree, BASS_Free, a tempo stage freeing its
// source): stop playing it and drop every reference to it before returning.
void onChannelFreed(DWORD handle);
// BASS_ChannelSetPosition moved the channel: drop audio buffered from the old place.
void onPositionChanged(DWORD handle);
// True when playback knows the channel (it was played); *activeState then receives its
// BASS_ACTIVE_* state. False for a channel playback has never seen.
bool isPlaybackChannel(DWORD handle, DWORD* activeState);

}  // namespace engine::playback
