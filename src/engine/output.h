// Audio outputs for live playback: the system's sound device through PortAudio, and
// the "no sound" device that consumes audio in real time without hardware.
//
// An output pulls interleaved float frames from a RenderProc on its own real-time
// thread (PortAudio's callback thread, or the no-sound device's pacing thread). The
// RenderProc must not allocate, lock, log or block: it only copies prepared audio.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::output {

// Fills `frames` interleaved frames of out (channels given when the output was opened).
using RenderProc = void (*)(float* out, std::size_t frames, void* user);

// The end of a stream is played out without blocking anyone: the player calls beginDrain()
// once the RenderProc has handed over the stream's last frame, keeps the output running
// (the RenderProc renders silence) and asks drained() until the device has played that
// frame; only then does it stop the output. A device's own stop may drop what it still
// buffers (PortAudio's ALSA host drops on Pa_StopStream too), so stop() never drains.
class Output {
public:
    virtual ~Output() = default;
    // Starts pulling (RenderProc calls begin). False when the device refuses.
    virtual bool start() = 0;
    // Stops pulling at once; audio the device still buffers is dropped. After stop()
    // returns, the RenderProc is not running and will not be called again until the next
    // start().
    virtual void stop() = 0;
    // Marks the end: every frame rendered so far, and heldFrames device frames that a stage
    // in front of the device still holds and renders next, is to be played out.
    virtual void beginDrain(std::size_t heldFrames = 0) = 0;
    // True once the device has played everything up to the mark of the last beginDrain(),
    // or once that is overdue (a stalled device): a bounded wait, at most the device's
    // latency and kDrainSlack. Any thread; never blocks.
    virtual bool drained() const = 0;
};

// How much longer than its stated latency a device may take to play out its buffer before
// drained() stops waiting for it.
inline constexpr double kDrainSlack = 0.5;  // seconds

// A sound server takes a new stream into its mix with a rewind: through ALSA's pulse plug-in
// the first milliseconds of a device start were heard cut (1 to 5 ms) or repeated (up to
// 9 ms after a 10 ms lead). A real device starts with this much silence, so that whatever
// the server does there falls on it.
inline constexpr double kStartSilence = 0.030;  // seconds

// The device chosen at initialisation: -1 default output, 0 no sound, n >= 1 the n-th
// output device. Returns a BASS_ERROR_* code (BASS_OK on success). For a real device
// the device is actually opened and started once, so a listed but unusable device
// (no sound card) fails here with BASS_ERROR_DEVICE.
int initDevice(int device, unsigned rate);
// Closes the device layer (every Output must be destroyed first).
void freeDevice();
bool deviceInitialised();

struct Format {
    unsigned rate;
    unsigned channels;
};

// The device formats open() tries for a stream of format wanted, in order: the stream's
// own first, then fewer channels, the device's own rate, and the formats every device plays.
std::vector<Format> formatsToTry(const Format& wanted, unsigned deviceRate);

// Opens an output of the initialised device for a stream of the given format. When the
// device does not accept that format, it plays one it does accept (see formatsToTry) and
// the stream's audio is converted on the way (rate and channel layout). Returns nullptr
// and sets *error (BASS_ERROR_*) when the device accepts none. The output starts stopped.
std::unique_ptr<Output> open(unsigned rate, unsigned channels, RenderProc proc, void* user, int* error);

// For tests: every block the "no sound" device plays is also given to tap (on the
// device's pacing thread, after the RenderProc). Set it only while nothing plays;
// nullptr removes it.
using TapProc = void (*)(const float* frames, std::size_t count, unsigned channels, void* user);
void setNoSoundTap(TapProc tap, void* user);

// For tests: the "no sound" device accepts only these rates (empty: any) and at most
// maxChannels channels (0: any), as a real device may. Set it only while nothing plays.
void setNoSoundFormats(std::vector<unsigned> rates, unsigned maxChannels);

}  // namespace engine::output
