// Hooks from the channel core into live playback. The playback module keeps its own
// map from handle to play state; the core calls these so that playback notices what
// happens to a channel it plays.
//
// The hooks may be called with the channel's own lock held, but never from inside a
// read of the channel, and onChannelFreed never with that lock held (it waits for the
// playback thread, which may be waiting for the lock).
//
// Position of a played stream: the channel's position is the decoding position, ahead
// of what is heard by the audio buffered for the output (about 0.2 s at most).
// BASS_GetOutputFramesPlayed counts what has been handed to the output.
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
