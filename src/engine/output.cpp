#include "engine/output.h"

#include "engine/bass.h"

#include <portaudio.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::output {

namespace {

// Device state, set by initDevice / freeDevice.
std::mutex g_mutex;
bool g_initialised = false;
bool g_portAudio = false;                 // Pa_Initialize succeeded and needs Pa_Terminate
PaDeviceIndex g_paDevice = paNoDevice;    // the real device, when not "no sound"

std::atomic<TapProc> g_tap{nullptr};
std::atomic<void*> g_tapUser{nullptr};

// ALSA and JACK print pages of complaints to stderr while PortAudio probes a machine
// without sound hardware. Nothing of ours writes there, so stderr is pointed at
// /dev/null for the length of those calls.
class StderrSilencer {
public:
    StderrSilencer()
    {
        std::fflush(stderr);
        m_saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, 2);
        if (null >= 0)
            ::close(null);
    }
    ~StderrSilencer()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
        }
    }
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int m_saved = -1;
};

// ---- "no sound": a thread that pulls audio at the pace of a real device ------------------

class NullOutput final : public Output {
public:
    NullOutput(unsigned rate, unsigned channels, RenderProc proc, void* user)
        : m_rate(rate), m_channels(channels), m_period(std::max(64u, rate / 100)),  // 10 ms blocks
          m_buffer(std::size_t(m_period) * channels), m_proc(proc), m_user(user)
    {
    }
    ~NullOutput() override { stop(false); }

    bool start() override
    {
        if (m_thread.joinable())
            return true;
        m_quit = false;
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop(bool) override
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }

private:
    void run()
    {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(double(m_period) / double(m_rate)));
        auto next = clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            lock.unlock();
            m_proc(m_buffer.data(), m_period, m_user);
            if (const TapProc tap = g_tap.load())
                tap(m_buffer.data(), m_period, m_channels, g_tapUser.load());
            lock.lock();
            next += period;
            // A device does not catch up after a stall (a loaded machine, a debugger):
            // it simply goes on from now.
            if (clock::now() - next > std::chrono::milliseconds(200))
                next = clock::now();
            m_cv.wait_until(lock, next, [this] { return m_quit; });
        }
    }

    const unsigned m_rate;
    const unsigned m_channels;
    const unsigned m_period;
    std::vector<float> m_buffer;
    const RenderProc m_proc;
    void* const m_user;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_quit = false;
};

// ---- the sound device through PortAudio -----------------------------------------------------

class PortAudioOutput final : public Output {
public:
    PortAudioOutput(RenderProc proc, void* user) : m_proc(proc), m_user(user) {}
    ~PortAudioOutput() override
    {
        if (m_stream) {
            Pa_AbortStream(m_stream);
            Pa_CloseStream(m_stream);
        }
    }

    PaError open(PaDeviceIndex device, unsigned rate, unsigned channels)
    {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (!info)
            return paInvalidDevice;
        PaStreamParameters params{};
        params.device = device;
        params.channelCount = int(channels);
        params.sampleFormat = paFloat32;
        // A little more than the device's low latency keeps a busy machine from glitching.
        params.suggestedLatency = std::max(info->defaultLowOutputLatency, 0.05);
        StderrSilencer quiet;
        return Pa_OpenStream(&m_stream, nullptr, &params, double(rate), paFramesPerBufferUnspecified,
                             paNoFlag, &PortAudioOutput::callback, this);
    }

    bool start() override
    {
        if (Pa_IsStreamActive(m_stream) == 1)
            return true;
        return Pa_StartStream(m_stream) == paNoError;
    }

    void stop(bool drain) override
    {
        if (Pa_IsStreamStopped(m_stream) == 1)
            return;
        if (drain)
            Pa_StopStream(m_stream);
        else
            Pa_AbortStream(m_stream);
    }

private:
    static int callback(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* user)
    {
        auto* self = static_cast<PortAudioOutput*>(user);
        self->m_proc(static_cast<float*>(out), std::size_t(frames), self->m_user);
        return paContinue;
    }

    PaStream* m_stream = nullptr;
    const RenderProc m_proc;
    void* const m_user;
};

int errorFor(PaError e)
{
    switch (e) {
    case paInvalidSampleRate:
    case paInvalidChannelCount:
    case paSampleFormatNotSupported:
        return BASS_ERROR_FORMAT;
    case paInsufficientMemory:
        return BASS_ERROR_MEM;
    case paInvalidDevice:
    case paDeviceUnavailable:
        return BASS_ERROR_DEVICE;
    default:
        return BASS_ERROR_DRIVER;
    }
}

void silenceProc(float* out, std::size_t frames, void* user)
{
    std::memset(out, 0, frames * *static_cast<unsigned*>(user) * sizeof(float));
}

// Opens, starts and stops the device once: a device may be listed and still fail to open.
bool deviceWorks(PaDeviceIndex device, unsigned rate)
{
    unsigned channels = 2;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    if (!info || info->maxOutputChannels < 1)
        return false;
    channels = std::min<unsigned>(channels, unsigned(info->maxOutputChannels));
    StderrSilencer quiet;  // declared first: closing the probe may complain too
    PortAudioOutput probe(&silenceProc, &channels);
    if (probe.open(device, rate, channels) != paNoError)
        return false;
    if (!probe.start())
        return false;
    probe.stop(false);
    return true;
}

PaDeviceIndex nthOutputDevice(int n)
{
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && info->maxOutputChannels > 0 && --n == 0)
            return i;
    }
    return paNoDevice;
}

}  // namespace

int initDevice(int device, unsigned rate)
{
    std::lock_guard lock(g_mutex);
    if (g_initialised)
        return BASS_ERROR_ALREADY;
    if (device < -1)
        return BASS_ERROR_DEVICE;
    if (device == 0) {
        g_initialised = true;
        g_paDevice = paNoDevice;
        return BASS_OK;
    }
    {
        StderrSilencer quiet;
        if (Pa_Initialize() != paNoError) {
            Pa_Terminate();
            return BASS_ERROR_DRIVER;
        }
    }
    const PaDeviceIndex chosen = device == -1 ? Pa_GetDefaultOutputDevice() : nthOutputDevice(device);
    if (chosen == paNoDevice || !deviceWorks(chosen, rate)) {
        StderrSilencer quiet;
        Pa_Terminate();
        return BASS_ERROR_DEVICE;
    }
    g_portAudio = true;
    g_paDevice = chosen;
    g_initialised = true;
    return BASS_OK;
}

void freeDevice()
{
    std::lock_guard lock(g_mutex);
    if (g_portAudio) {
        StderrSilencer quiet;
        Pa_Terminate();
    }
    g_portAudio = false;
    g_paDevice = paNoDevice;
    g_initialised = false;
}

void setNoSoundTap(TapProc tap, void* user)
{
    g_tapUser.store(user);
    g_tap.store(tap);
}

bool deviceInitialised()
{
    std::lock_guard lock(g_mutex);
    return g_initialised;
}

std::unique_ptr<Output> open(unsigned rate, unsigned channels, RenderProc proc, void* user, int* error)
{
    std::lock_guard lock(g_mutex);
    *error = BASS_OK;
    if (!g_initialised) {
        *error = BASS_ERROR_INIT;
        return nullptr;
    }
    if (rate == 0 || channels == 0) {
        *error = BASS_ERROR_FORMAT;
        return nullptr;
    }
    if (g_paDevice == paNoDevice)
        return std::make_unique<NullOutput>(rate, channels, proc, user);
    auto out = std::make_unique<PortAudioOutput>(proc, user);
    const PaError e = out->open(g_paDevice, rate, channels);
    if (e != paNoError) {
        *error = errorFor(e);
        return nullptr;
    }
    return out;
}

}  // namespace engine::output
