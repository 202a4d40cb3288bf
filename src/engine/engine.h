// The engine as C++ types: the interface every caller outside the engine uses. bass.h stays
// the engine's own C boundary; this layer owns each handle it opens (freed once, on every
// path), turns ORed flags into options, and hands each failure back as an Error with the
// engine's code and sentence, read on the failing call's own thread.
//
// Contract:
// - A call that can fail returns a Status or a Result<T>; a failure carries an Error whose
//   code is never ErrorCode::Ok.
// - Byte counts are those of the stream's own sample format (16-bit integer or 32-bit
//   float, every channel), as in bass.h.
// - This header names nothing of bass.h: a caller sees only these types.
// - Thread safety as in bass.h: any call from any thread; an owner (Stream, Encoder,
//   WmaEncoder, Plugin) is one object, not to be used from two threads at once, except
//   where a function says otherwise.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void freeStream(std::uint32_t handle);
void dropEncoder(std::uint32_t handle);
void closeWma(std::uint32_t handle);
void freePlugin(std::uint32_t handle);

// Owns one engine handle and closes it with Close when it is reset or destroyed.
template <void (*Close)(std::uint32_t)>
class Owned {
public:
    Owned() = default;
    explicit Owned(std::uint32_t h) : h_(h) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : h_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~Owned() { reset(); }
    std::uint32_t get() const { return h_; }
    explicit operator bool() const { return h_ != 0; }
    void reset(std::uint32_t h = 0)
    {
        const std::uint32_t old = std::exchange(h_, h);
        if (old != 0)
            Close(old);
    }
    [[nodiscard]] std::uint32_t release() { return std::exchange(h_, 0); }

private:
    std::uint32_t h_ = 0;
};
}  // namespace detail

// Why an engine call failed; the numbers are the C interface's BASS_ERROR_* codes.
enum class ErrorCode : int {
    Ok = 0,
    Memory = 1,            // out of memory
    FileOpen = 2,          // the file could not be opened (missing, no permission, a folder)
    Driver = 3,            // the audio output could not be started
    Handle = 4,            // not a valid stream or encoder
    Format = 5,            // unsupported sample format, rate or channel count
    Position = 6,          // invalid position
    Init = 7,              // no device is open
    Start = 8,             // the output is paused or stopped
    Already = 9,           // already open / already attached
    IllegalParameter = 10, // an illegal parameter
    Device = 11,           // no such output device (no sound device present)
    NotAvailable = 12,     // the requested data or feature is not available
    DecodeOnly = 13,       // the stream is decode-only (cannot be played)
    FileFormat = 14,       // the file's format is not recognised or is damaged
    Codec = 15,            // no decoder or encoder for the content
    Ended = 16,            // the stream has ended
    NoPlugin = 17,         // the content needs a plug-in that is not loaded
    Create = 18,           // an output file could not be created
    Write = 19,            // writing an output failed (disk full, I/O error)
    NoProgram = 20,        // the encoder program was not found
    Encoder = 21,          // the encoder failed (exited with an error or early)
    Read = 22,             // the file could not be read to its end
    Unknown = -1,
};

struct Error {
    ErrorCode code = ErrorCode::Ok;
    // More than the code says, when the engine knows more (the encoder's last line of
    // complaint, "could not be read after 00:05: ..."); empty otherwise.
    std::string detail;

    bool ok() const { return code == ErrorCode::Ok; }
    int number() const { return int(code); }
    // The engine's one-line sentence for the code, telling the user what to do where
    // possible; empty when the engine has no words for it.
    std::string sentence() const;
    // The calling thread's last failure, read right after the failing call; a failure the
    // engine left without a code is ErrorCode::Unknown.
    static Error last();
};

// The outcome of a call that returns nothing else.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    bool ok() const { return error_.ok(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    Error error_;
};

// A value, or the Error of the call that could not give it.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

enum class Samples { Int16, Float };

struct StreamInfo {
    int rate = 0;
    int channels = 0;
    Samples samples = Samples::Int16;
    // A file decoder: bits per sample of the file's own encoding (16 for CD audio, 24 for a
    // 24-bit FLAC or WAV); 0 when it has none (MP3, OGG, Opus, AAC, WMA) and for the stages.
    int bitsPerSample = 0;

    int frameBytes() const { return channels * (samples == Samples::Float ? 4 : 2); }
};

// How a file stream learns its length.
enum class LengthScan {
    Stated,      // what the file states, exact where that is (conversions read to the end anyway)
    Before,      // exact length and sample-exact seeking, counted before the open returns
    Background,  // the same, counted by a thread of its own after the open (the preview)
};

struct FileOptions {
    Samples samples = Samples::Int16;
    LengthScan scan = LengthScan::Stated;
    // A WMA file's length as its header states it instead of one counted by decoding it all
    // (for listing; a conversion counts exactly).
    bool wmaHeaderLength = false;
    // A stream to play through the device; otherwise data moves only through read().
    bool playable = false;
};

enum class Stretcher {
    Fast,         // SoundTouch: quick to start, for playback
    HighQuality,  // Rubber Band's R3 engine: much cleaner, several times the CPU, for conversions
};

struct TempoOptions {
    Samples samples = Samples::Float;
    Stretcher stretcher = Stretcher::Fast;
    bool playable = false;
};

struct MixerOptions {
    Samples samples = Samples::Int16;
    bool playable = false;
};

enum class Activity { Stopped, Playing, Stalled, Paused };

// A file stream read to its end that holds less audio than the file states (an interrupted
// download or copy): where its audio ended and the length it states.
struct Shortfall {
    std::uint64_t endBytes = 0;
    std::uint64_t statedBytes = 0;
    double endSeconds = 0;
    double statedSeconds = 0;
};

// Samples of a float source that were damaged (not a number, infinite, or beyond 2^24 times
// full scale) and delivered as silence: how many, and where the first one is.
struct DamagedSamples {
    std::uint64_t count = 0;
    double firstSeconds = 0;
};

// A decoding stream, tempo stage or mixer that someone else owns (a Stream): valid while
// its owner lives. Every function of a stream is here; Stream adds the owning.
class StreamRef {
public:
    StreamRef() = default;
    explicit operator bool() const { return handle_ != 0; }
    // The same stream (for telling an end notification's stream from a newer one).
    bool operator==(const StreamRef& other) const { return handle_ == other.handle_; }

    Result<StreamInfo> info() const;

    Result<std::uint64_t> lengthBytes() const;
    Result<std::uint64_t> positionBytes() const;
    // While playing or paused: the position of what the output plays now (positionBytes,
    // where decoding is, runs ahead of it by the audio buffered for the output).
    Result<std::uint64_t> heardPositionBytes() const;
    // A mixer's source: the bytes of it (in its own format) the mixer has consumed.
    Result<std::uint64_t> mixerPositionBytes() const;
    Status setPositionBytes(std::uint64_t bytes);
    // Reads deliver nothing from bytes on and the length is no more than that (a part of a
    // file); UINT64_MAX: to the end of the data.
    Status setEndBytes(std::uint64_t bytes);
    Result<double> seconds(std::uint64_t bytes) const;
    // Rounded to the nearest whole frame, so that seconds() gives the time back.
    Result<std::uint64_t> bytes(double seconds) const;
    Result<double> lengthSeconds() const;
    Result<double> positionSeconds() const;
    Status seekSeconds(double seconds);

    // Pulls up to size bytes from a decode-only stream: the bytes delivered (0 once it has
    // ended), or the failure: a source that could not be read to its end (ErrorCode::Read,
    // detail "could not be read after mm:ss: why"), an attached encoder that failed
    // (Write, Encoder). Only a true end of the file ends a stream.
    Result<std::size_t> read(void* buffer, std::size_t size);
    Activity activity() const;
    bool ended() const { return activity() == Activity::Stopped; }

    // A file stream: its shortfall once read to its end; empty while it has not ended,
    // when it ended within a quarter of a second of what it states, or states nothing.
    std::optional<Shortfall> shortfall() const;
    // A file stream: the damaged samples it has silenced so far; empty while none.
    std::optional<DamagedSamples> damagedSamples() const;

    // Playing through the device (a stream opened playable).
    Status play(bool restart = false);
    Status pause();
    Status stop();
    Status setVolume(int percent);  // 0..100

    // Every sample later read is multiplied by gain (linear, > 0) before attached encoders
    // take the block; 1 leaves the samples untouched.
    Status setGain(float gain);
    // A tempo stage: the tempo change in percent (-50..+100), the key in semitones
    // (-12..+12); each leaves the other as it is. Applies at once.
    Status setTempoChange(float percent);
    Status setPitch(float semitones);
    // A file stream, or a tempo stage over one: plays [startBytes, endBytes) over and over,
    // the return sample-continuous in the stream (the stage stretches straight through it);
    // the position follows it back. Applies at once, without a gap, also while playing.
    // startBytes >= endBytes ends the loop.
    Status setLoop(std::uint64_t startBytes, std::uint64_t endBytes);
    // A mixer: source joins it (not owned: it must outlive the mixer), mixed down when it
    // has more channels.
    Status addSource(const StreamRef& source);

protected:
    explicit StreamRef(std::uint32_t handle) : handle_(handle) {}
    std::uint32_t handle_ = 0;

    friend class Encoder;
};

// Owns a decoding stream, tempo stage or mixer; freeing a stage frees the stages it owns.
class Stream : public StreamRef {
public:
    Stream() = default;
    Stream(Stream&& other) noexcept;
    Stream& operator=(Stream&& other) noexcept;
    ~Stream();

    StreamRef ref() const { return *this; }
    void reset() { *this = Stream(); }

    // proc runs on an engine thread each time playback reaches the end, until the stream is
    // freed (freeing waits for a running one). It must not free the stream: post instead.
    Status onEnd(std::function<void()> proc);

private:
    explicit Stream(std::uint32_t handle);
    std::uint32_t release();

    detail::Owned<&detail::freeStream> owner_;
    std::vector<std::unique_ptr<std::function<void()>>> endProcs_;  // freed after the stream

    friend Result<Stream> openFile(const std::string& path, const FileOptions& options);
    friend Result<Stream> openTempo(Stream source, const TempoOptions& options);
    friend Result<Stream> openMixer(int rate, int channels, const MixerOptions& options);
};

// A file stream; path is in the file system's encoding (QFile::encodeName).
Result<Stream> openFile(const std::string& path, const FileOptions& options = {});
// A tempo and key stage over source (a decoder or mixer), which it takes over (and frees
// when the stage cannot be made). Length and position are those of the source; a sound at
// source time t plays at t / (1 + change/100). A StreamRef to the source taken before stays
// valid while the stage lives.
Result<Stream> openTempo(Stream source, const TempoOptions& options = {});
// A resampling mixer giving rate and channels; it delivers 0 bytes once its sources end.
Result<Stream> openMixer(int rate, int channels, const MixerOptions& options = {});

// What an encoder program reads on its standard input: a 16-bit WAV stream, or 24-bit
// (float samples rounded to 24 bits, 16-bit ones widened).
enum class ProgramInput { Pcm16, Pcm24 };

// An encoder on a stream: every block later read from the stream goes to it. Finish it to
// learn whether the output is whole; dropping it unfinished ends its program at once.
class Encoder {
public:
    Encoder() = default;
    Encoder(Encoder&& other) noexcept
        : waitProc_(std::move(other.waitProc_)), handle_(std::move(other.handle_)),
          started_(std::exchange(other.started_, 0))
    {
    }
    // The encoder held now ends before its wait procedure goes.
    Encoder& operator=(Encoder&& other) noexcept
    {
        if (this != &other) {
            handle_ = std::move(other.handle_);
            waitProc_ = std::move(other.waitProc_);
            started_ = std::exchange(other.started_, 0);
        }
        return *this;
    }
    ~Encoder() = default;

    // The engine's WAV writer (16-bit PCM, or float for a float stream) writing path.
    static Result<Encoder> startWav(const StreamRef& stream, const std::string& path);
    // A program started without a shell (argv[0] looked up in PATH), fed a WAV stream.
    static Result<Encoder> startProgram(const StreamRef& stream, const std::vector<std::string>& argv,
                                        ProgramInput input = ProgramInput::Pcm16);

    explicit operator bool() const { return bool(handle_); }

    // A program that takes no input for stall, or has not exited exit after its input
    // ended, is ended and the wait fails with ErrorCode::Encoder (defaults 60 s and 30 s).
    Status setTimeouts(std::chrono::milliseconds stall, std::chrono::milliseconds exit);
    // Runs on the waiting thread about every 50 ms while a read or finish() waits on the
    // program; returning false cancels (the program is ended at once).
    Status setWaitProc(std::function<bool()> keepWaiting);
    // Safe from any thread: the program is ended at once; the read or finish() waiting on
    // it, or the next one, fails.
    void cancel() const;
    // Completes the output and waits for the program; the Error names why the output is
    // not whole (ErrorCode::Write, Encoder). The encoder is gone afterwards.
    Status finish();

private:
    // The encoder the engine started as h, or the engine's failure when h is 0.
    static Result<Encoder> adopt(std::uint32_t h);

    // Declared first, destroyed last: ending an encoder may still run its wait procedure.
    std::unique_ptr<std::function<bool()>> waitProc_;
    detail::Owned<&detail::dropEncoder> handle_;
    // The handle as started, for cancel() from another thread while this one finishes.
    std::uint32_t started_ = 0;
};

// A WMA file being written from blocks the caller gives it; dropping it unfinished closes
// the file as it stands.
class WmaEncoder {
public:
    WmaEncoder() = default;
    // bitrate in bits/s, one of wmaBitrates(rate, channels).
    static Result<WmaEncoder> open(const std::string& path, int rate, int channels, Samples samples, int bitrate);
    explicit operator bool() const { return bool(handle_); }
    Status write(const void* buffer, std::size_t size);
    // Finishes and closes the file; fails when it could not be written completely.
    Status finish();

private:
    detail::Owned<&detail::closeWma> handle_;
};

// The WMA encoder's bit rates in bits/s at rate and channels, highest first; empty when
// there are none.
std::vector<int> wmaBitrates(int rate, int channels);

// A plug-in by file name ("basswma.dll": WMA decoding, "bassaac.dll": AAC, MP4, M4A),
// loaded while the object lives; false when the engine cannot serve its formats.
class Plugin {
public:
    Plugin() = default;
    static Plugin load(const std::string& fileName);
    explicit operator bool() const { return bool(handle_); }
    // Leaves the plug-in loaded for the rest of the process (plug-ins are the process's, not
    // one window's); nothing is freed at exit, after the engine's own state is gone.
    void keep() { static_cast<void>(handle_.release()); }

private:
    detail::Owned<&detail::freePlugin> handle_;
};

// The output device: the default one (fails with ErrorCode::Device when there is none), or
// "no sound", which consumes audio in real time without hardware. Other numbers name a
// device of the system's list.
enum class OutputDevice : int { Default = -1, NoSound = 0 };

// Opens the engine on device at rate; waits at most 5 s for a sound system.
Status openDevice(OutputDevice device, int rate = 44100);
// Closes the device and frees every stream still open.
void closeDevice();
// Frames of stream audio handed to the output so far, all streams together, since the
// process started.
std::uint64_t outputFramesPlayed();

}  // namespace engine
