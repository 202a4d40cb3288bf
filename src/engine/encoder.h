// Encoders attached to a channel: they receive every block pulled from it.
#pragma once

#include "engine/channel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// How long an encoder program may keep us waiting (milliseconds; 0 keeps the default).
struct EncoderTimeouts {
    std::uint32_t stallMs = 60000;  // accepting no input at all
    std::uint32_t exitMs = 30000;   // not exited after its input ended
    std::uint32_t killMs = 2000;    // after SIGTERM, before SIGKILL
};

// Runs on the waiting thread in every slice of a wait on an encoder; FALSE cancels.
using EncodeWaitProc = BOOL (*)(HENCODE handle, void* user);

class ChannelEncoder {
public:
    virtual ~ChannelEncoder() = default;
    // Takes one block in the channel's format. False with the thread's error set
    // (BASS_ERROR_WRITE / BASS_ERROR_ENCODER) once the output has failed.
    virtual bool write(const void* data, std::size_t bytes) = 0;
    // Completes the output (WAV sizes, end of the process's input and waiting for it).
    // False with the thread's error set when the output is incomplete or the program
    // failed. Calling it again repeats the first outcome.
    virtual bool finish() = 0;
    // Encoders that wait on a program (the others never wait, and ignore these).
    virtual void setTimeouts(const EncoderTimeouts&) {}
    virtual void setWaitProc(EncodeWaitProc, void*) {}
    // Safe from any thread: a wait in progress (or the next) ends the program at once.
    virtual void cancel() {}
    DWORD handle = 0;
};

// The most audio a RIFF WAV file can state (its sizes are 32-bit): a little under 4 GiB.
inline constexpr std::uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - 36;

// Writes a 16-bit PCM WAV file (float input is converted with clipping).
// nullptr with BASS_ERROR_CREATE when the file cannot be created. A block that would take
// the audio past maxDataBytes (at most kMaxWavDataBytes; smaller in tests) fails with
// BASS_ERROR_WRITE: a longer file would be cut short by players.
std::shared_ptr<ChannelEncoder> createWavWriter(const std::string& path, const SampleFormat& format,
                                         std::uint64_t maxDataBytes = kMaxWavDataBytes);

// Starts argv (argv[0] looked up in PATH, no shell) with a WAV stream of the channel's
// audio on its standard input, 16-bit PCM (or 24-bit: bits 24). nullptr with
// BASS_ERROR_NOPROGRAM when the program cannot be started.
std::shared_ptr<ChannelEncoder> createProcessEncoder(const std::vector<std::string>& argv, const SampleFormat& format,
                                              int bits = 16);

// Splits a command line into arguments: white space separates, double quotes group
// (and are removed); nothing else is special.
std::vector<std::string> splitCommandLine(const std::string& command);

// Interleaved samples of format as 16-bit PCM, in bytes (updated to the PCM's size):
// integer input is passed on bit-exactly, float input converted into scratch.
const std::uint8_t* toPcm16(const SampleFormat& format, const void* data, std::size_t& bytes,
                            std::vector<std::int16_t>& scratch);

// Interleaved samples of format as packed 24-bit little-endian PCM in scratch (bytes is
// updated to its size): float rounded to 24 bits and clipped, 16-bit widened exactly.
const std::uint8_t* toPcm24(const SampleFormat& format, const void* data, std::size_t& bytes,
                            std::vector<std::uint8_t>& scratch);

// The RIFF/WAVE header of 16-bit (or 24-bit) PCM; dataBytes 0xFFFFFFFF for a stream of
// unknown length.
std::vector<std::uint8_t> wavHeader(DWORD rate, DWORD channels, std::uint32_t dataBytes, int bits = 16);

}  // namespace engine
