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

class Output {
public:
    virtual ~Output() = default;
    // Starts pulling (RenderProc calls begin). False when the device refuses.
    virtual bool start() = 0;
    // Stops pulling. drain: let audio already handed to the device play out first;
    // otherwise stop at once. After stop() returns, the RenderProc is not running and
    // will not be called again until the next start().
    virtual void stop(bool drain) = 0;
};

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
