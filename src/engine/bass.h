// The audio engine: decoding, tempo and pitch, resampling mixer, encoders and
// playback behind one small C-style interface of 32-bit handles.
//
// Contract, for every caller:
// - Handles are 32-bit and never 0 when valid; 0 means failure.
// - Lengths and positions are 64-bit byte counts of the channel's own sample
//   format (16-bit integer by default, 32-bit float with BASS_SAMPLE_FLOAT);
//   BASS_ChannelBytes2Seconds / BASS_ChannelSeconds2Bytes agree with them.
// - Every call sets the calling thread's last error code (BASS_ErrorGetCode):
//   BASS_OK on success, one of the BASS_ERROR_* codes on failure.
// - Functions returning BOOL return TRUE (1) on success and FALSE (0) on failure;
//   functions returning a count return (DWORD)-1 / (QWORD)-1 on failure.
// - The engine never shows anything to the user and never throws across this
//   interface. BASS_ErrorGetText turns a code into a sentence for the user.
// - Thread safety: every function may be called from any thread; callbacks
//   (SYNCPROC) run on an engine thread and must not block for long.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using BOOL = int;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

using HSTREAM = DWORD;  // decoder, tempo stage or mixer
using HPLUGIN = DWORD;
using HSYNC = DWORD;
using HENCODE = DWORD;
using HWMENCODE = DWORD;

// ---- error codes -------------------------------------------------------------
enum : int {
    BASS_OK = 0,
    BASS_ERROR_MEM = 1,        // out of memory
    BASS_ERROR_FILEOPEN = 2,   // the file could not be opened (missing, no permission, a folder)
    BASS_ERROR_DRIVER = 3,     // the audio output could not be started
    BASS_ERROR_HANDLE = 4,     // not a valid handle
    BASS_ERROR_FORMAT = 5,     // unsupported sample format / rate / channel count
    BASS_ERROR_POSITION = 6,   // invalid position
    BASS_ERROR_INIT = 7,       // BASS_Init has not been called successfully
    BASS_ERROR_START = 8,      // the output is paused or stopped
    BASS_ERROR_ALREADY = 9,    // already initialised / already attached
    BASS_ERROR_ILLPARAM = 10,  // an illegal parameter
    BASS_ERROR_DEVICE = 11,    // no such output device (no sound device present)
    BASS_ERROR_NOTAVAIL = 12,  // the requested data / feature is not available
    BASS_ERROR_DECODE = 13,    // the channel is decode-only (cannot be played)
    BASS_ERROR_FILEFORM = 14,  // the file's format is not recognised or is damaged
    BASS_ERROR_CODEC = 15,     // no decoder / encoder for the content
    BASS_ERROR_ENDED = 16,     // the channel has ended
    BASS_ERROR_NOPLUGIN = 17,  // the content needs a plug-in that is not loaded
    BASS_ERROR_CREATE = 18,    // an output file could not be created
    BASS_ERROR_WRITE = 19,     // writing an output failed (disk full, I/O error)
    BASS_ERROR_NOPROGRAM = 20, // the encoder program was not found
    BASS_ERROR_ENCODER = 21,   // the encoder failed (exited with an error or early)
    BASS_ERROR_READ = 22,      // the file could not be read to its end (I/O error, or shorter than it states)
    BASS_ERROR_UNKNOWN = -1,
};

// ---- flags ---------------------------------------------------------------------
enum : DWORD {
    BASS_SAMPLE_FLOAT = 0x100,      // 32-bit float samples instead of 16-bit integers
    BASS_STREAM_PRESCAN = 0x20000,  // exact length and sample-exact seeking
    // The engine's own: the length a WMA (ASF) file states in its header instead of one
    // counted by decoding the whole file (for listing; conversions count exactly).
    BASS_STREAM_STATEDLENGTH = 0x1000000,
    // The engine's own: what BASS_STREAM_PRESCAN gives, built by a thread of its own after
    // the stream has opened. Until it is done the length is the one the file states and
    // seeking goes by time stamps; afterwards both are exact.
    BASS_STREAM_BACKGROUNDSCAN = 0x2000000,
    BASS_STREAM_DECODE = 0x200000,  // decode-only: data moves only through BASS_ChannelGetData
    BASS_FX_FREESOURCE = 0x10000,   // the tempo stage frees its source with itself
    BASS_FX_TEMPO_HQ = 0x800000,    // the tempo stage uses the high-quality stretcher
    BASS_MIXER_DOWNMIX = 0x400000,  // mix a source with more channels down to the mixer's
    BASS_ENCODE_PCM = 0x40,         // BASS_Encode_Start writes a WAV file itself
    // The engine's own: an encoder program is fed 24-bit PCM instead of 16-bit (float
    // samples are rounded to 24 bits, 16-bit ones widened without change).
    BASS_ENCODE_24BIT = 0x4000000,
    BASS_SYNC_END = 2,              // BASS_ChannelSetSync: the end of playback
    BASS_POS_BYTE = 0,
    BASS_POS_END = 0x10,  // BASS_ChannelSetPosition: where the channel ends, in bytes
    // The engine's own, BASS_ChannelGetPosition: the position of what the output is playing
    // now, behind the decoding position by the audio buffered for the output; the decoding
    // position for a stream that is not being played.
    BASS_POS_HEARD = 0x20,
};

// BASS_ChannelIsActive results.
enum : DWORD {
    BASS_ACTIVE_STOPPED = 0,
    BASS_ACTIVE_PLAYING = 1,
    BASS_ACTIVE_STALLED = 2,
    BASS_ACTIVE_PAUSED = 3,
};

using SYNCPROC = void (*)(HSYNC handle, DWORD channel, DWORD data, void* user);
using ENCODEPROC = void (*)(HENCODE handle, DWORD channel, const void* buffer, DWORD length, void* user);
// Runs on the waiting thread about every 50 ms while a call waits on an encoder program
// (a pull whose block it does not take, BASS_Encode_Stop waiting for its exit); FALSE
// cancels: the program is ended at once.
using ENCODEWAITPROC = BOOL (*)(HENCODE handle, void* user);

extern "C" {

// ---- engine ------------------------------------------------------------------------
// device -1: the default output device (fails with BASS_ERROR_DEVICE when there is none);
// device 0: "no sound", an output that consumes audio in real time without hardware.
// win and clsid are accepted and ignored.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* clsid);
BOOL BASS_Free();
int BASS_ErrorGetCode();
// A one-line sentence for an error code, telling the user what to do where possible.
const char* BASS_ErrorGetText(int code);
// More about the calling thread's last failure, when the engine knows more than the code
// (the encoder's last line of complaint, the decoder's reason); "" otherwise.
const char* BASS_ErrorGetDetail();

// Plug-ins are named by file name ("basswma.dll": WMA decoding, "bassaac.dll": AAC/MP4/M4A
// decoding); the handle is non-zero when the engine can serve that plug-in's formats.
HPLUGIN BASS_PluginLoad(const char* file, DWORD flags);
BOOL BASS_PluginFree(HPLUGIN handle);

// ---- streams -----------------------------------------------------------------------------
// file is a UTF-8 path (mem must be FALSE; offset and length 0 mean the whole file).
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);
// A file stream whose file holds less audio than it states (a WAV's data size, an MP4's
// sample table, an MP3's Xing or VBRI frame count, a FLAC or ASF header): an incomplete
// file, as an interrupted download or copy leaves, which plays what is there. Known once
// the stream has been read to its end: TRUE with *end (where its audio ended) and *stated
// (the length the file states), in bytes of the stream. FALSE with BASS_ERROR_NOTAVAIL
// while it has not ended, when it ended within a quarter of a second of what it states or
// states nothing, and for a stream that is not a file's. (A file that shrinks while it is
// read is a read failure instead: see BASS_ChannelGetData.)
BOOL BASS_StreamGetShortfall(HSTREAM handle, QWORD* end, QWORD* stated);
// A file stream of float or double samples that held damaged samples (not a number,
// infinite, or beyond 2^24 times full scale): each was delivered as silence. TRUE with
// *count (samples silenced so far) and *first (the first one's frame, in bytes of the
// stream); FALSE with BASS_ERROR_NOTAVAIL while none was met.
BOOL BASS_StreamGetDamaged(HSTREAM handle, QWORD* count, QWORD* first);

// Tempo and pitch stage over a source (decoder or mixer). Length and position are reported
// in bytes of the source; output samples are float when BASS_SAMPLE_FLOAT is given.
// The stretcher: SoundTouch (fast, quick to start: for playback), or with BASS_FX_TEMPO_HQ
// Rubber Band's R3 engine (much cleaner sound, several times the CPU: for conversions).
// Either way the output is exact: a sound at source time t plays at t / (1 + tempo/100),
// also on the first sample, and the length is the source's divided by that factor.
// A source below 8000 Hz or above 192000 Hz is resampled to the nearest of those rates
// (the stage then reports that rate).
HSTREAM BASS_FX_TempoCreate(DWORD chan, DWORD flags);
// tempo: percent change (-50..+100); rate: 0 = unchanged; pitch: semitones (-12..+12).
// -100 leaves tempo or pitch unchanged. Applies at once, also to a playing stream; on a
// decoding stream with BASS_FX_TEMPO_HQ (set up for settings fixed before its start), a
// change after the start loses the fraction of a second the stretcher holds.
BOOL BASS_FX_TempoSet(HSTREAM chan, float tempo, float rate, float pitch);
// Plays [start, end) (bytes, as the stream's positions count) over and over, on a file
// stream or a tempo stage over one: the file stream returns from end to start (from its
// end when the file ends first), so the stage stretches one continuous stream; positions
// follow the returns. Applies at once, also while playing, without a gap. start >= end
// ends the loop (playing goes on to the file's end).
BOOL BASS_StreamSetLoop(HSTREAM chan, QWORD start, QWORD end);

// Resampling mixer producing freq / chans; without an end flag it stays active and
// delivers 0 bytes once its sources are exhausted.
HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags);
BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags);
// Bytes of the source (in the source's own format) that the mixer has consumed.
QWORD BASS_Mixer_ChannelGetPosition(DWORD handle);

// ---- channels ----------------------------------------------------------------------------
struct BASS_CHANNELINFO {
    DWORD freq;   // sample rate
    DWORD chans;  // channel count
    DWORD flags;  // BASS_SAMPLE_FLOAT when samples are float
    // A file decoder: bits per sample of the file's own encoding (16 for CD audio, 24 for
    // a 24-bit FLAC, WAV, AIFF or WavPack); 0 when it has none (MP3, OGG, Opus, AAC, WMA)
    // and for the other stages.
    DWORD origres;
};
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);

QWORD BASS_ChannelGetLength(DWORD handle, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
// freq -1 and pan -101 leave those unchanged; volume 0..100.
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
DWORD BASS_ChannelIsActive(DWORD handle);
// Pulls up to length bytes from a decode-only channel into buffer; returns the bytes
// delivered (0 when none), or (DWORD)-1 on error (BASS_ERROR_WRITE / BASS_ERROR_ENCODER
// when an attached encoder failed while taking the block; BASS_ERROR_READ when the source
// file could not be read to its end, with the detail "could not be read after mm:ss: why").
// Only a true end of the file ends a stream: after a read error every further pull fails.
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
// The engine's own: every sample later pulled from the decode-only channel handle is
// multiplied by gain (linear, > 0) in floating point, before attached encoders take the
// block; 1 (the default) leaves the samples untouched, bit for bit. On a 16-bit channel
// the products are rounded and clipped to 16 bits. For a loudness change in a conversion
// chain: set it on the last stage, the one the encoder is attached to.
BOOL BASS_ChannelSetGain(DWORD handle, float gain);
// type BASS_SYNC_END: proc runs on an engine thread each time playback reaches the end.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC proc, void* user);
// Frames of stream audio handed to the output so far, all streams together, counted
// from the start of the process (silence played while nothing is buffered is not
// counted). For measuring how soon playback starts.
QWORD BASS_GetOutputFramesPlayed();

// ---- encoders on a channel -----------------------------------------------------------------
// Every block later pulled from handle with BASS_ChannelGetData goes to the encoder.
// flags BASS_ENCODE_PCM: cmdline is the path of a WAV file (16-bit PCM) that the engine writes.
// flags 0: cmdline is a command (split into arguments by the engine, double quotes group,
// no shell is involved) started as a process that reads a WAV stream on its standard input.
HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, ENCODEPROC proc, void* user);
// Same, with the program's arguments given one by one (argv[0] is the program, looked up
// in PATH); argv ends with a null pointer. No splitting, no quoting rules.
HENCODE BASS_Encode_StartArgv(DWORD handle, const char* const* argv, DWORD flags);
// Ends the channel's encoder: completes the WAV file, or closes the process's input and
// waits for it to finish. Returns FALSE (BASS_ERROR_WRITE / BASS_ERROR_ENCODER) when the
// output could not be written completely or the process exited with an error.
// Every wait on an encoder program is bounded: a program that accepts no input for 60 s,
// or has not exited 30 s after its input ended, is ended (SIGTERM, SIGKILL 2 s later) and
// the call fails with BASS_ERROR_ENCODER ("The encoder 'lame' stopped responding: ...").
// The outcome of a program that exited on its own names its exit status or signal, with
// its own error line when it printed one (progress and statistics lines are no reasons).
BOOL BASS_Encode_Stop(DWORD handle);
// handle: a channel (all its encoders) or an encoder. stallMs / exitMs replace the 60 s and
// 30 s above (0 keeps a default).
BOOL BASS_Encode_SetTimeouts(DWORD handle, DWORD stallMs, DWORD exitMs);
// The procedure that runs while waiting on the encoders of handle (a channel or an encoder).
BOOL BASS_Encode_SetWaitProc(DWORD handle, ENCODEWAITPROC proc, void* user);
// Safe from any thread: the encoders of handle end their programs at once (SIGTERM, then
// SIGKILL after 2 s); the pull or stop waiting on them, or the next one, fails.
BOOL BASS_Encode_Cancel(DWORD handle);

// ---- WMA encoder --------------------------------------------------------------------------
// Bit rates in bits/s that the WMA encoder produces at freq / chans, highest first,
// terminated by 0; nullptr when there are none. The array stays valid until BASS_Free.
const DWORD* BASS_WMA_EncodeGetRates(DWORD freq, DWORD chans, DWORD flags);
// flags BASS_SAMPLE_FLOAT: the data given to EncodeWrite is 32-bit float, else 16-bit.
// file is a UTF-8 path.
HWMENCODE BASS_WMA_EncodeOpenFile(DWORD freq, DWORD chans, DWORD flags, DWORD bitrate, const char* file);
BOOL BASS_WMA_EncodeWrite(HWMENCODE handle, const void* buffer, DWORD length);
// Finishes and closes the file; FALSE when it could not be written completely.
BOOL BASS_WMA_EncodeClose(HWMENCODE handle);

}  // extern "C"
