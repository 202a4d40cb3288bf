// Hooks from the channel core into live playback. The playback module keeps its own
// map from handle to play state; the core calls these so that playback notices what
// happens to a channel it plays.
//
// The hooks may be called with the channel's own lock held, but never from inside a
// read of the channel, and onChannelFreed never with that lock held (it waits for the
// playback thread, which may be waiting for the lock).
//
// Position of a played stream: the channel's position is the decoding position, ahead
// of what is heard by the audio buffered for the output (about 0.2 s at most);
// heardPosition is where the output is.
// BASS_GetOutputFramesPlayed counts what has been handed to the output.
#pragma once

#include "engine/bass.h"

#include <memory>

namespace engine {
class Channel;
}

namespace engine::playback {

// The handle is being freed (BASS_StreamFree, BASS_Free, a tempo stage freeing its
// source): stop playing it and drop every reference to it before returning.
void onChannelFreed(DWORD handle);
// BASS_ChannelSetPosition moved the channel to target (bytes): drop audio buffered from the
// old place.
void onPositionChanged(DWORD handle, QWORD target);
// True when playback knows the channel (it was played); *activeState then receives its
// BASS_ACTIVE_* state. False for a channel playback has never seen.
bool isPlaybackChannel(DWORD handle, DWORD* activeState);

// ---- for the C interface (api_playback.cpp); each sets the thread's error on failure ----
// The channel for a playback call: valid and playable (not decode-only); nullptr otherwise.
std::shared_ptr<Channel> playableChannel(DWORD handle);
// Starts (or resumes) playing the channel; restart: from its start.
bool play(DWORD handle, const std::shared_ptr<Channel>& channel, bool restart);
bool pause(DWORD handle);
void stop(DWORD handle);
// volume -1 and pan -101 leave either as it is.
bool setVolumeAndPan(DWORD handle, const std::shared_ptr<Channel>& channel, int volume, int pan);
// The end notification; 0 when the channel cannot play.
HSYNC addEndSync(DWORD handle, const std::shared_ptr<Channel>& channel, SYNCPROC proc, void* user);
// The channel's position at the frame the output takes next: true with it in bytes while
// playback holds audio buffered from the channel (false: the channel's own position holds).
bool heardPosition(DWORD handle, QWORD& bytes);
// Frames of real audio handed to any output so far.
QWORD framesPlayed();
// Stops every player (BASS_Free, after the channels are freed).
void shutdownAll();

}  // namespace engine::playback
