// The C interface for errors, plug-ins, streams and channels.
#include "engine/bass.h"
#include "engine/channel.h"
#include "engine/decoder.h"
#include "engine/text.h"
#include "engine/playback.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

using namespace engine;

namespace {

// A byte count of the channel (its length or its position, read by get): -1 with the
// error set for an unknown handle, or for a mode other than bytes.
template <typename Get>
QWORD bytesOf(DWORD handle, DWORD mode, Get get)
{
    auto ch = findChannel(handle);
    if (!ch)
        return QWORD(-1);
    // Checked after the handle, so a bad handle with a bad mode is reported as the handle's error.
    if (mode != BASS_POS_BYTE) {
        setError(BASS_ERROR_NOTAVAIL);
        return QWORD(-1);
    }
    return get(*ch);
}

}  // namespace

extern "C" {

int BASS_ErrorGetCode()
{
    return lastError();
}

const char* BASS_ErrorGetDetail()
{
    // The pointer leads into the engine's own string, so a caller that wants to keep the text
    // copies it before a later call changes the error.
    return lastErrorDetail().c_str();
}

const char* BASS_ErrorGetText(int code)
{
    // The texts are literals: the pointer stays valid, nobody frees it, and an unknown code gets
    // the default text instead of null.
    switch (code) {
    case BASS_OK: return "No error.";
    case BASS_ERROR_MEM: return "There is not enough memory.";
    case BASS_ERROR_FILEOPEN: return "The file could not be opened; check that it exists and can be read.";
    case BASS_ERROR_DRIVER: return "The audio output could not be started; check the sound device.";
    case BASS_ERROR_HANDLE: return "The audio stream is not valid (it was closed or never opened).";
    case BASS_ERROR_FORMAT: return "The sample format, rate or channel count is not supported.";
    case BASS_ERROR_POSITION: return "The position is not valid for this stream.";
    case BASS_ERROR_INIT: return "The audio output has not been started.";
    case BASS_ERROR_START: return "The audio output is paused or stopped.";
    case BASS_ERROR_ALREADY: return "This has already been done.";
    case BASS_ERROR_ILLPARAM: return "A parameter is not valid.";
    case BASS_ERROR_DEVICE: return "There is no such audio output device; check that a sound device is present.";
    case BASS_ERROR_NOTAVAIL: return "The requested data or feature is not available.";
    case BASS_ERROR_DECODE: return "The stream is decode-only and cannot be played.";
    case BASS_ERROR_FILEFORM: return "The file's format is not recognised, or the file is damaged.";
    case BASS_ERROR_CODEC: return "There is no decoder or encoder for this audio.";
    case BASS_ERROR_ENDED: return "The stream has ended.";
    case BASS_ERROR_NOPLUGIN: return "This file type needs an engine plug-in that is not loaded.";
    case BASS_ERROR_CREATE: return "The output file could not be created; check the folder and its permissions.";
    case BASS_ERROR_WRITE: return "Writing the output failed; check that the disk is not full.";
    case BASS_ERROR_NOPROGRAM: return "The encoder program was not found; check that it is installed.";
    case BASS_ERROR_ENCODER: return "The encoder program failed or stopped early.";
    case BASS_ERROR_READ: return "The file could not be read to its end; check that it is still there and complete.";
    default: return "An unknown error occurred in the audio engine.";
    }
}

HPLUGIN BASS_PluginLoad(const char* file, DWORD)
{
    if (!file) {
        setError(BASS_ERROR_ILLPARAM);
        return 0;
    }
    // The decoders are chosen by file name alone; the path is neither opened nor checked.
    // "/opt/x/BASSWMA.dll" is cut to "BASSWMA.dll", lowered, and matches the first name below.
    std::string name = file;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    name = asciiLower(name);
    int plugin = 0;
    if (name == "basswma.dll")
        plugin = PluginWma;
    else if (name == "bassaac.dll")
        plugin = PluginAac;
    if (!plugin) {
        setError(BASS_ERROR_FILEOPEN, "No such plug-in: " + name + ".");
        return 0;
    }
    setPluginLoaded(plugin, true);
    setOk();
    // The handle is the plug-in's own constant, so loading it twice returns the same value, and
    // BASS_PluginFree can check a handle without a table.
    return HPLUGIN(plugin);
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    // Only the two constants are accepted. Whether the plug-in is loaded at the moment is not
    // asked, so freeing one that is not loaded also succeeds.
    if (handle != PluginWma && handle != PluginAac) {
        setError(BASS_ERROR_HANDLE);
        return FALSE;
    }
    setPluginLoaded(int(handle), false);
    setOk();
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    // The signature allows memory blocks and parts of files, but the decoder takes only a path.
    // Anything else is refused here, before the cast below reads the pointer as a string.
    if (mem || !file || offset != 0 || length != 0) {
        setError(BASS_ERROR_ILLPARAM, "Only whole files given by name can be opened.");
        return 0;
    }
    // When this returns null, no error is set here: the caller sees the one open() left.
    auto dec = FileDecoder::open(static_cast<const char*>(file), flags);
    if (!dec)
        return 0;
    const DWORD h = registerChannel(dec);
    setOk();
    return h;
}

BOOL BASS_StreamFree(HSTREAM handle)
{
    return freeChannel(handle) ? TRUE : FALSE;
}

BOOL BASS_StreamGetDamaged(HSTREAM handle, QWORD* count, QWORD* first)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    if (!count || !first) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    // The results go to locals first, so the caller's variables stay untouched on failure.
    std::int64_t n = 0, firstFrame = -1;
    // Only a file decoder keeps this record. Any other channel fails the cast and gets the same
    // "not available" as a decoder with nothing to report. On success count is passed on as it is,
    // while first is turned from a frame into a byte position, with a negative frame taken as 0:
    // frame 100 at 4 bytes a frame gives 400.
    const auto* dec = dynamic_cast<const FileDecoder*>(ch.get());
    if (!dec || !dec->damagedSamples(n, firstFrame)) {
        setError(BASS_ERROR_NOTAVAIL);
        return FALSE;
    }
    *count = QWORD(n);
    *first = QWORD(std::max<std::int64_t>(0, firstFrame)) * ch->format().frameBytes();
    setOk();
    return TRUE;
}

BOOL BASS_StreamGetShortfall(HSTREAM handle, QWORD* end, QWORD* stated)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    if (!end || !stated) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    std::int64_t endFrame = -1, statedFrames = -1;
    // Both values are frames until they are multiplied by the frame size: 44100 frames of 16-bit
    // stereo become 176400 bytes, comparable with the channel's byte positions.
    const auto* dec = dynamic_cast<const FileDecoder*>(ch.get());
    if (!dec || !dec->endedShort(endFrame, statedFrames)) {
        setError(BASS_ERROR_NOTAVAIL);
        return FALSE;
    }
    *end = QWORD(endFrame) * ch->format().frameBytes();
    *stated = QWORD(statedFrames) * ch->format().frameBytes();
    setOk();
    return TRUE;
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    if (!info) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    info->freq = ch->format().rate;
    info->chans = ch->format().channels;
    // Rate, channels and this flag describe the samples the channel delivers; origres below is the
    // depth of the source, which can differ from them.
    info->flags = ch->format().isFloat ? DWORD(BASS_SAMPLE_FLOAT) : 0u;
    info->origres = ch->sourceBits();
    setOk();
    return TRUE;
}

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode)
{
    return bytesOf(handle, mode, [](Channel& ch) { return ch.length(); });
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode)
{
    // The heard position exists only while playback can answer for the channel. The handle is
    // checked first, so that an unknown one fails here instead of reaching playback.
    if (mode == BASS_POS_HEARD) {
        if (!findChannel(handle))
            return QWORD(-1);
        if (QWORD heard = 0; playback::heardPosition(handle, heard)) {
            setOk();
            return heard;
        }
        // Without an answer from playback the channel's own position serves instead. The mode has
        // to change, since bytesOf refuses any mode but bytes.
        mode = BASS_POS_BYTE;
    }
    return bytesOf(handle, mode, [](Channel& ch) { return ch.position(); });
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    // This mode moves nothing: it sets where the channel ends, and playback is not told.
    if (mode == BASS_POS_END) {
        ch->setEnd(pos);
        setOk();
        return TRUE;
    }
    if (mode != BASS_POS_BYTE) {
        setError(BASS_ERROR_NOTAVAIL);
        return FALSE;
    }
    if (!ch->setPosition(pos))
        return FALSE;
    // Playback hears of the move only after the channel has accepted it, so a refused position
    // leaves its state alone.
    playback::onPositionChanged(handle, pos);
    setOk();
    return TRUE;
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos)
{
    auto ch = findChannel(handle);
    if (!ch)
        return -1;
    setOk();
    // The integer division comes first and drops a partial frame: byte 10 at 4 bytes a frame is
    // frame 2, or 2/44100 of a second at 44100 Hz.
    return double(pos / ch->format().frameBytes()) / ch->format().rate;
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos)
{
    auto ch = findChannel(handle);
    if (!ch)
        return QWORD(-1);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // together with negative times.
    if (!(pos >= 0)) {
        setError(BASS_ERROR_ILLPARAM);
        return QWORD(-1);
    }
    setOk();
    // Rounded to the nearest whole frame, so that Bytes2Seconds gives the time back.
    return QWORD(std::llround(pos * ch->format().rate)) * ch->format().frameBytes();
}

DWORD BASS_ChannelIsActive(DWORD handle)
{
    auto ch = findChannel(handle);
    if (!ch)
        return BASS_ACTIVE_STOPPED;
    setOk();
    DWORD state = BASS_ACTIVE_STOPPED;
    // A channel meant for playing has its state in the playback module; one that playback does not
    // hold counts as stopped. A decode-only channel has no such state and counts as playing until
    // its data has ended.
    if (!ch->isDecodeOnly())
        return playback::isPlaybackChannel(handle, &state) ? state : DWORD(BASS_ACTIVE_STOPPED);
    return ch->ended() ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length)
{
    auto ch = findChannel(handle);
    if (!ch)
        return DWORD(-1);
    if (!ch->isDecodeOnly()) {
        setError(BASS_ERROR_NOTAVAIL, "Only decode-only streams can be pulled.");
        return DWORD(-1);
    }
    // A null buffer is allowed with a length of 0, since nothing is written then.
    if (!buffer && length) {
        setError(BASS_ERROR_ILLPARAM);
        return DWORD(-1);
    }
    const std::int64_t got = ch->read(buffer, length);
    // The count can be less than asked for. A negative result becomes the all-ones value, so
    // callers compare with DWORD(-1) and not with "less than 0", which an unsigned value never is.
    return got < 0 ? DWORD(-1) : DWORD(got);
}

BOOL BASS_ChannelSetGain(DWORD handle, float gain)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    if (!ch->isDecodeOnly()) {
        setError(BASS_ERROR_NOTAVAIL, "Only decode-only streams take a gain.");
        return FALSE;
    }
    // isfinite is needed for infinity and NaN, which the second test lets through. Zero is refused
    // too, so a gain cannot be used to mute.
    if (!std::isfinite(gain) || gain <= 0.0f) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    ch->setGain(gain);
    setOk();
    return TRUE;
}

}  // extern "C"
