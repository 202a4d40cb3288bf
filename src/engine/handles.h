// Move-only owners for the handles of the C interface in bass.h. The C functions stay the
// engine's boundary; these only make sure that every handle a caller opens is closed once,
// on every path out of the caller's scope.
#pragma once

#include "engine/bass.h"

#include <utility>

namespace engine {

// Owns one handle of type H and closes it with Close when it is reset or destroyed.
template <typename H, BOOL (*Close)(H)>
class Handle {
public:
    Handle() = default;
    explicit Handle(H h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    ~Handle() { reset(); }

    H get() const { return h_; }
    explicit operator bool() const { return h_ != H{}; }

    // Closes the handle held now (if any) and takes h.
    void reset(H h = H{})
    {
        const H old = std::exchange(h_, h);
        if (old != H{})
            Close(old);
    }
    // Gives the handle up without closing it, to a stage that takes it over.
    [[nodiscard]] H release() { return std::exchange(h_, H{}); }

private:
    H h_{};
};

namespace detail {
// An encoder dropped without BASS_Encode_Stop has failed or was cancelled: its program is
// ended at once rather than waited on, and its outcome is not asked for.
inline BOOL abandonEncoder(HENCODE h)
{
    BASS_Encode_Cancel(h);
    return BASS_Encode_Stop(h);
}
}  // namespace detail

// A decoding stream, tempo stage or mixer (BASS_StreamFree also frees the sources a stage
// was built on).
using StreamHandle = Handle<HSTREAM, &BASS_StreamFree>;
// An encoder on a channel. Finish it with finish() to learn whether the output is whole;
// dropping it unfinished ends its program at once.
class EncoderHandle : public Handle<HENCODE, &detail::abandonEncoder> {
public:
    using Handle::Handle;
    // Completes the output and waits for the program; FALSE as BASS_Encode_Stop.
    BOOL finish() { return BASS_Encode_Stop(release()); }
};
// A WMA file being written; finish() completes it, dropping it closes it as it stands.
class WmaEncoderHandle : public Handle<HWMENCODE, &BASS_WMA_EncodeClose> {
public:
    using Handle::Handle;
    BOOL finish() { return BASS_WMA_EncodeClose(release()); }
};

}  // namespace engine
