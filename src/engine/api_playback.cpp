// The C interface for the sound device and live playback.
#include "engine/bass.h"
#include "engine/channel.h"
#include "engine/decoder.h"
#include "engine/output.h"
#include "engine/playback.h"

using namespace engine;

extern "C" {

BOOL BASS_Init(int device, DWORD freq, DWORD, void*, const void*)
{
    if (freq > 384000) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    // A rate of 0 selects 44100. The result goes to setError either way, so success also clears
    // the thread's previous error.
    const int error = output::initDevice(device, freq ? freq : 44100);
    setError(error);
    return error == BASS_OK;
}

BOOL BASS_Free()
{
    if (!output::deviceInitialised()) {
        setError(BASS_ERROR_INIT);
        return FALSE;
    }
    freeAllChannels();            // stops and joins every player through onChannelFreed
    playback::shutdownAll();      // players whose channels went some other way
    waitForBackgroundScans(std::chrono::milliseconds(500));  // cancelled with their streams
    // The device goes last, after the players that deliver to it have been shut down.
    output::freeDevice();
    setOk();
    return TRUE;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    // Tested before the handle, so without a device even an invalid handle reports
    // BASS_ERROR_INIT.
    if (!output::deviceInitialised()) {
        setError(BASS_ERROR_INIT);
        return FALSE;
    }
    auto channel = playback::playableChannel(handle);
    if (!channel)
        return FALSE;
    // Any non-zero restart counts as true, not just TRUE.
    return playback::play(handle, channel, restart != FALSE);
}

BOOL BASS_ChannelPause(DWORD handle)
{
    if (!playback::playableChannel(handle))
        return FALSE;
    return playback::pause(handle);
}

BOOL BASS_ChannelStop(DWORD handle)
{
    if (!playback::playableChannel(handle))
        return FALSE;
    // Once the handle is accepted the call reports success, whether or not the channel was
    // playing.
    playback::stop(handle);
    setOk();
    return TRUE;
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    auto channel = playback::playableChannel(handle);
    if (!channel)
        return FALSE;
    // Only the channel's own rate can be played: -1 leaves it, 0 means the original.
    if (freq != -1 && freq != 0 && DWORD(freq) != channel->format().rate) {
        // For a 44100 Hz channel, 44100, 0 and -1 pass and 48000 ends here.
        setError(BASS_ERROR_NOTAVAIL);
        return FALSE;
    }
    if (volume != -1 && (volume < 0 || volume > 100)) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    // -101 lies just outside the valid range, so it cannot be mistaken for a real pan; -1 could
    // not serve, being a valid one.
    if (pan != -101 && (pan < -100 || pan > 100)) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    // Reached only after all three values have passed, so a refused call changes nothing. The
    // markers -1 and -101 are handed on unchanged.
    if (!playback::setVolumeAndPan(handle, channel, volume, pan))
        return FALSE;
    setOk();
    return TRUE;
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC proc, void* user)
{
    auto channel = playback::playableChannel(handle);
    if (!channel)
        return 0;
    // Only the end sync exists, and a null proc would leave nothing to call. The position
    // parameter is ignored.
    if (type != BASS_SYNC_END || !proc) {
        setError(BASS_ERROR_ILLPARAM);
        return 0;
    }
    const HSYNC sync = playback::addEndSync(handle, channel, proc, user);
    if (!sync)
        return 0;
    setOk();
    return sync;
}

QWORD BASS_GetOutputFramesPlayed()
{
    setOk();
    return playback::framesPlayed();
}

}  // extern "C"
