// The engine's internal channel model and handle registry (no Qt, no FFmpeg types).
//
// A Channel is one stage of an audio chain: a file decoder, a tempo stage or a
// resampling mixer. It produces interleaved samples in one fixed SampleFormat
// (16-bit signed integer or 32-bit float), pulled with read().
//
// Thread safety: every public member of Channel locks the channel's own mutex, so a
// playback thread may read() while the user-interface thread seeks or changes the
// tempo. A stage that pulls from a source locks itself first, then the source (always
// outer to inner, never the other way), so chains cannot deadlock. Callers that need
// several calls to be atomic may hold mutex() themselves (it is recursive).
//
// Handles: registerChannel() gives a channel its 32-bit handle; findChannel() looks
// it up (shared ownership, so a channel stays alive while any thread uses it, even if
// its handle is freed meanwhile); freeChannel() removes it and everything it owns.
#pragma once

#include "engine/bass.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct SampleFormat {
    DWORD rate = 0;
    DWORD channels = 0;
    bool isFloat = false;  // 32-bit float when true, else 16-bit signed integer

    DWORD sampleBytes() const noexcept { return isFloat ? 4 : 2; }
    DWORD frameBytes() const noexcept { return sampleBytes() * channels; }
    double bytesPerSecond() const noexcept { return double(rate) * frameBytes(); }
};

// The largest magnitude a decoded float sample may have (2^24 times full scale, about
// +144 dBFS: 24-bit integers stored as floats without scaling still pass). Beyond it, and
// NaN or infinity, a sample is damaged: a decoder delivers it as silence and counts it.
inline constexpr double kMaxSampleMagnitude = 16777216.0;

// A float sample (full scale +-1.0) as a 16-bit sample: scaled by 32768, rounded to the
// nearest integer and clipped to the 16-bit range; NaN becomes silence.
inline std::int16_t toInt16(float v)
{
    const float s = v * 32768.0f;
    if (s >= 32767.0f)
        return 32767;
    if (s <= -32768.0f)
        return -32768;
    if (std::isnan(s))
        return 0;
    return std::int16_t(std::lrintf(s));
}

// A 16-bit sample as a float sample (full scale +-1.0).
inline float fromInt16(std::int16_t v)
{
    return float(v) * (1.0f / 32768.0f);
}

// Something that receives every block pulled from a channel (WAV writer, external
// encoder process). Defined in encoder.h.
class ChannelEncoder;

class Channel {
public:
    Channel(SampleFormat format, DWORD flags) : m_format(format), m_flags(flags) {}
    virtual ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Fixed for the channel's life; safe without the lock.
    const SampleFormat& format() const noexcept { return m_format; }
    DWORD flags() const noexcept { return m_flags; }
    bool isDecodeOnly() const noexcept { return (m_flags & BASS_STREAM_DECODE) != 0; }
    DWORD handle() const noexcept { return m_handle; }

    // Delivers up to `bytes` bytes (rounded down to whole frames) of the channel's output
    // into buffer. Returns the bytes delivered, 0 when nothing more comes (the channel has
    // ended, or a mixer without sources), or -1 on error (the calling thread's error is set).
    // Every delivered block also goes to the attached encoders; if one fails, read returns
    // -1 with BASS_ERROR_WRITE / BASS_ERROR_ENCODER (the data is in buffer all the same).
    std::int64_t read(void* buffer, std::uint64_t bytes);

    // Length and position in the channel's reporting bytes: bytes of format(). For a
    // tempo stage they count source time (100% tempo) in the stage's own sample format.
    // length() is (QWORD)-1 when unknown.
    QWORD length();
    QWORD position();
    // Seeks; false with the thread's error set when impossible. Clears the ended state.
    bool setPosition(QWORD bytes);
    // True once read() has returned 0 because the data is exhausted (a mixer never ends).
    bool ended();
    // Where the channel ends (BASS_POS_END): read() delivers nothing from there on, and
    // length() reports no more; (QWORD)-1 ends it where its data ends.
    void setEnd(QWORD bytes);

    // A factor every delivered sample is multiplied by before the encoders take the block
    // (BASS_ChannelSetGain); exactly 1 skips the multiplication.
    void setGain(float gain) { m_gain.store(gain); }

    // Encoders attached with BASS_Encode_Start*. detachEncoders hands them back so that
    // the caller can finish them outside the channel's lock.
    void attachEncoder(std::shared_ptr<ChannelEncoder> encoder);
    std::vector<std::shared_ptr<ChannelEncoder>> detachEncoders();
    // Detaches one encoder; false when it is not attached here.
    bool detachEncoder(const ChannelEncoder* encoder);
    bool hasEncoders();
    std::vector<std::shared_ptr<ChannelEncoder>> encoders();

    // Bits per sample of the file's own encoding (a file decoder); 0 when it has none.
    virtual DWORD sourceBits() const { return 0; }

    // Channels whose handles are freed together with this one (a tempo stage created
    // with BASS_FX_FREESOURCE owns its source).
    virtual std::vector<DWORD> ownedHandles() const { return {}; }

    // Marks the channel as freed (its handle is gone); stages over it stop using it, and
    // the channel ends its own threads (freed()).
    void markFreed()
    {
        m_freed.store(true);
        freed();
    }
    bool isFreed() const noexcept { return m_freed.load(); }

    std::recursive_mutex& mutex() noexcept { return m_mutex; }

    // Waits, without the channel's lock, at most `timeout` until a read of one block will
    // not wait for the file's storage. False when that time passed first. A caller that
    // must never hold the lock across a stalled read (the playback feeder) reads only
    // after true; a stage forwards to its source.
    virtual bool waitReadable(std::chrono::milliseconds) { return true; }

protected:
    // After markFreed: the channel's own threads stop (without waiting for them).
    virtual void freed() {}

    // Called with mutex() held.
    virtual std::int64_t readImpl(void* buffer, std::uint64_t bytes) = 0;
    virtual QWORD lengthImpl() = 0;
    virtual QWORD positionImpl() = 0;
    virtual bool setPositionImpl(QWORD bytes) = 0;
    virtual bool endedImpl() = 0;

private:
    friend DWORD registerChannel(std::shared_ptr<Channel> channel);

    const SampleFormat m_format;
    const DWORD m_flags;
    DWORD m_handle = 0;
    std::atomic<bool> m_freed{false};
    std::atomic<float> m_gain{1.0f};
    QWORD m_end = QWORD(-1);  // under m_mutex
    std::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<ChannelEncoder>> m_encoders;
};

// ---- handle registry (thread-safe) ----------------------------------------------------
// A fresh non-zero handle, unique among channels, encoders and every other engine object.
DWORD allocateHandle();
// Gives the channel a new non-zero handle.
DWORD registerChannel(std::shared_ptr<Channel> channel);
// The channel for a handle, or nullptr with BASS_ERROR_HANDLE set.
std::shared_ptr<Channel> findChannel(DWORD handle);
// Removes the handle and the handles the channel owns; tells playback (onChannelFreed)
// and finishes attached encoders. False with BASS_ERROR_HANDLE when unknown.
bool freeChannel(DWORD handle);
// Frees every channel (BASS_Free calls this).
void freeAllChannels();

// ---- per-thread last error ------------------------------------------------------------
// Sets the calling thread's error code and detail text ("" clears the detail).
void setError(int code, std::string detail = {});
inline void setOk() { setError(BASS_OK); }
int lastError();
const std::string& lastErrorDetail();

}  // namespace engine
