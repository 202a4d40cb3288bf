// The time-stretch and pitch-shift libraries behind the tempo stage, behind one small
// interface: interleaved float frames in, interleaved float frames out.
//
// - SoundTouch ("fast"): cheap, starts sound quickly; the default for playback.
// - Rubber Band R3 ("finer" engine): far cleaner on chords, hits and speech, several times
//   the CPU. Real-time mode for playing streams, so that tempo and key can change while
//   they play; offline mode (about 30% cheaper) where they are fixed before the start.
//
// Both accept sample rates from kMinRate to kMaxRate (SoundTouch loops for ever below
// about 56 Hz and throws above 192000 Hz; Rubber Band is documented for 8000..192000 Hz).
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Stretcher {
public:
    static constexpr std::uint32_t kMinRate = 8000;
    static constexpr std::uint32_t kMaxRate = 192000;

    enum class Kind { Fast, HighQuality };
    // Live: tempo and key may change while a stream plays (playback). Fixed: they are set
    // before a stream starts (decoding for a conversion); Rubber Band then runs cheaper, and
    // a change within a stream still applies but drops what the stretcher held.
    enum class Settings { Live, Fixed };

    // rate must lie in kMinRate..kMaxRate; channels 1..8.
    static std::unique_ptr<Stretcher> create(Kind kind, std::uint32_t rate, std::uint32_t channels, Settings settings);

    virtual ~Stretcher() = default;

    // factor: output speed relative to the source (2 = twice as fast); semitones: key change.
    // May be called at any time; applies to the audio put after it.
    virtual void set(double factor, double semitones) = 0;
    // Forgets every frame put and not yet received (a new stream starts).
    virtual void clear() = 0;
    // Interleaved frames; nullptr puts count frames of silence.
    virtual void put(const float* frames, std::int64_t count) = 0;
    // Output frames ready to be received.
    virtual std::int64_t available() = 0;
    // Moves up to count ready frames to out (nullptr: discards them); returns the frames moved.
    virtual std::int64_t receive(float* out, std::int64_t count) = 0;

    // How to start a stream so that a sound at source frame t comes out at frame t / factor,
    // also for a sound on the very first frame: put padFrames of silence first, then drop the
    // first dropFrames output frames. For the current settings; call after set().
    struct Start {
        std::int64_t padFrames = 0;
        std::int64_t dropFrames = 0;
    };
    virtual Start start() = 0;
};

}  // namespace engine
