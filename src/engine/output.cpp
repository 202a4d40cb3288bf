#include "engine/output.h"

#include "engine/bass.h"
#include "engine/ffmpeg_util.h"

#include <portaudio.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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

// The formats the "no sound" device accepts: every format unless a test narrows them.
std::vector<unsigned> g_noSoundRates;  // empty: any rate
unsigned g_noSoundMaxChannels = 0;     // 0: any count

std::atomic<TapProc> g_tap{nullptr};
std::atomic<void*> g_tapUser{nullptr};

// ALSA and JACK print pages of complaints to stderr while PortAudio probes a machine
// without sound hardware. Each library is told through its own hook to keep quiet, so
// that nothing else written to stderr (by other threads, sanitizers) is lost. The
// libraries are found with dlsym: PortAudio loads them, so no link of ours is needed.
extern "C" {
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using JackMessageFunction = void (*)(const char*);
}

extern "C" void alsaQuiet(const char*, int, const char*, int, const char*, ...) {}
extern "C" void jackQuiet(const char*) {}

void quietAudioLibraries()
{
    using AlsaSetHandler = int (*)(AlsaErrorHandler);
    using JackSetFunction = void (*)(JackMessageFunction);
    if (auto set = reinterpret_cast<AlsaSetHandler>(::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(&alsaQuiet);
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (auto set = reinterpret_cast<JackSetFunction>(::dlsym(RTLD_DEFAULT, name)))
            set(&jackQuiet);
    }
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- playing out the end ----------------------------------------------------------------

// Tells when the frames rendered up to a mark have been played by the device. The output's
// real-time thread reports every block it renders (rendered(): its size, the device's clock
// now, and when the block's last frame is played, on that clock); the control side sets the
// mark (arm()) and asks (drained()). Atomics only: the real-time side neither locks nor
// allocates. The fields the real-time side keeps for itself are touched by no other thread
// while it runs (a restart joins the old thread first).
class DrainWatch {
public:
    // limit: seconds after arm() from which drained() no longer waits for the device.
    explicit DrainWatch(double limit) : m_limit(limit) {}

    void arm(std::size_t heldFrames)
    {
        // The block the device is rendering right now may have taken the last frames and
        // be counted only after this: one more block of its size is part of the mark.
        const std::uint64_t target = m_frames.load(std::memory_order_acquire)
                                   + m_lastBlock.load(std::memory_order_relaxed) + heldFrames;
        m_armedAt.store(steadySeconds(), std::memory_order_relaxed);
        m_target.store(target, std::memory_order_release);
    }

    // Real-time side.
    void rendered(std::size_t frames, double now, double playedUntil) noexcept
    {
        const std::uint64_t total = m_frames.load(std::memory_order_relaxed) + frames;
        m_frames.store(total, std::memory_order_release);
        m_lastBlock.store(frames, std::memory_order_relaxed);
        const std::uint64_t target = m_target.load(std::memory_order_acquire);
        if (target == kNone || total < target)
            return;
        if (m_playedFor != target) {  // the first block that reaches this mark
            m_playedFor = target;
            m_playedAt = playedUntil;
        }
        if (now >= m_playedAt)
            m_drainedFor.store(target, std::memory_order_release);
    }

    bool drained() const
    {
        const std::uint64_t target = m_target.load(std::memory_order_acquire);
        if (target == kNone)
            return false;
        return m_drainedFor.load(std::memory_order_acquire) == target
            || steadySeconds() - m_armedAt.load(std::memory_order_relaxed) > m_limit;
    }

private:
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    const double m_limit;
    std::atomic<std::uint64_t> m_frames{0};     // frames rendered since the output was made
    std::atomic<std::uint64_t> m_lastBlock{0};  // the size of the last block rendered
    std::atomic<std::uint64_t> m_target{kNone}; // the mark: played out once m_frames reaches it and its time passed
    std::atomic<std::uint64_t> m_drainedFor{kNone};
    std::atomic<double> m_armedAt{0};
    std::uint64_t m_playedFor = kNone;  // real-time side only
    double m_playedAt = 0;              // real-time side only
};

// ---- "no sound": a thread that pulls audio at the pace of a real device ------------------

// The pacing thread takes no lock: it sleeps to the next period and reads an atomic stop
// flag, so stop() waits at most one period (10 ms) and a render.
class NullOutput final : public Output {
public:
    NullOutput(unsigned rate, unsigned channels, RenderProc proc, void* user)
        : m_rate(rate), m_channels(channels), m_period(std::max(64u, rate / 100)),  // 10 ms blocks
          m_buffer(std::size_t(m_period) * channels), m_proc(proc), m_user(user)
    {
    }
    ~NullOutput() override { stop(); }

    bool start() override
    {
        if (m_thread.joinable())
            return true;
        m_quit.store(false);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop() override
    {
        if (!m_thread.joinable())
            return;
        m_quit.store(true);
        m_thread.join();
    }

    void beginDrain(std::size_t heldFrames) override { m_drain.arm(heldFrames); }
    bool drained() const override { return m_drain.drained(); }

private:
    void run()
    {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(double(m_period) / double(m_rate)));
        auto next = clock::now();
        while (!m_quit.load(std::memory_order_acquire)) {
            m_proc(m_buffer.data(), m_period, m_user);
            if (const TapProc tap = g_tap.load())
                tap(m_buffer.data(), m_period, m_channels, g_tapUser.load());
            const double now = steadySeconds();  // without a device, a block is played as it is rendered
            m_drain.rendered(m_period, now, now);
            next += period;
            // A device does not catch up after a stall (a loaded machine, a debugger):
            // it simply goes on from now.
            if (clock::now() - next > std::chrono::milliseconds(200))
                next = clock::now();
            std::this_thread::sleep_until(next);
        }
    }

    const unsigned m_rate;
    const unsigned m_channels;
    const unsigned m_period;
    std::vector<float> m_buffer;
    const RenderProc m_proc;
    void* const m_user;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    DrainWatch m_drain{kDrainSlack};
};

// ---- conversion to a format the device accepts ----------------------------------------------

// Stands between an output and its RenderProc when the device plays another rate or
// channel layout than the stream's: pulls the stream's frames in small fixed blocks and
// converts them with libswresample. Everything is set up when it is made, before the
// output starts: libswresample allocates its working buffers in its first conversions,
// so a few blocks of silence go through first; every later block has the same size and
// finds them there. Rendering only converts into the buffers it has.
class Converter {
public:
    static std::unique_ptr<Converter> make(const Format& from, const Format& to, RenderProc proc, void* user)
    {
        auto c = std::unique_ptr<Converter>(new Converter(from, to, proc, user));
        return c->m_swr ? std::move(c) : nullptr;
    }

    static void render(float* out, std::size_t frames, void* user)
    {
        static_cast<Converter*>(user)->fill(out, frames);
    }

    // The most device frames it holds between two pulls: the stream's frames it has taken
    // and not yet handed to the device.
    std::size_t heldFrames() const { return m_capacity; }

private:
    static constexpr int kBlock = 256;  // stream frames per pull
    static constexpr int kPrimingBlocks = 4;  // enough for the resampler's buffers to reach their size

    Converter(const Format& from, const Format& to, RenderProc proc, void* user)
        : m_from(from), m_to(to), m_proc(proc), m_user(user), m_in(std::size_t(kBlock) * from.channels)
    {
        AVChannelLayout inLayout{}, outLayout{};
        av_channel_layout_default(&inLayout, int(from.channels));
        av_channel_layout_default(&outLayout, int(to.channels));
        SwrContext* swr = nullptr;
        int err = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, int(to.rate), &inLayout,
                                      AV_SAMPLE_FMT_FLT, int(from.rate), 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        ff::SwrPtr owner(swr);
        // Mono to stereo copies, so that a centred sound keeps its level.
        if (err >= 0 && from.channels == 1 && to.channels == 2) {
            const double m[2] = {1.0, 1.0};
            err = swr_set_matrix(swr, m, 1);
        }
        if (err >= 0)
            err = swr_init(swr);
        if (err < 0)
            return;
        // Room for one block's output plus what the resampler may hold back and release.
        const int perBlock = swr_get_out_samples(swr, kBlock) + int(to.rate / from.rate + 1) * 64 + 64;
        m_capacity = std::size_t(perBlock) * 2;
        m_out.resize(m_capacity * to.channels);
        // The resampler's own set-up, here rather than in the device's callback; what the
        // silence leaves in its filter is a fraction of a millisecond of silence before the
        // stream's first frame.
        const auto* in = reinterpret_cast<const std::uint8_t*>(m_in.data());
        auto* dst = reinterpret_cast<std::uint8_t*>(m_out.data());
        for (int i = 0; i < kPrimingBlocks; ++i) {
            if (swr_convert(swr, &dst, int(m_capacity), &in, kBlock) < 0)
                return;
        }
        m_swr = std::move(owner);
    }

    void fill(float* out, std::size_t frames)
    {
        while (frames > 0) {
            if (m_have == 0) {
                m_proc(m_in.data(), kBlock, m_user);
                const auto* in = reinterpret_cast<const std::uint8_t*>(m_in.data());
                auto* dst = reinterpret_cast<std::uint8_t*>(m_out.data());
                const int n = swr_convert(m_swr.get(), &dst, int(m_capacity), &in, kBlock);
                m_have = n > 0 ? std::size_t(n) : 0;
                m_start = 0;
                if (m_have == 0) {
                    // The resampler is still filling its filter (the first block of a
                    // strong down-conversion): silence for now rather than a stall.
                    if (n < 0) {
                        std::memset(out, 0, frames * m_to.channels * sizeof(float));
                        return;
                    }
                    continue;
                }
            }
            const std::size_t take = std::min(frames, m_have);
            std::memcpy(out, m_out.data() + m_start * m_to.channels, take * m_to.channels * sizeof(float));
            out += take * m_to.channels;
            frames -= take;
            m_start += take;
            m_have -= take;
        }
    }

    const Format m_from;
    const Format m_to;
    const RenderProc m_proc;
    void* const m_user;
    ff::SwrPtr m_swr;
    std::vector<float> m_in;
    std::vector<float> m_out;
    std::size_t m_capacity = 0;
    std::size_t m_start = 0;  // first unplayed frame in m_out
    std::size_t m_have = 0;   // unplayed frames in m_out
};

// An output together with the converter its device pulls through (destroyed after it).
class ConvertedOutput final : public Output {
public:
    ConvertedOutput(std::unique_ptr<Converter> converter, std::unique_ptr<Output> output)
        : m_converter(std::move(converter)), m_output(std::move(output))
    {
    }
    bool start() override { return m_output->start(); }
    void stop() override { m_output->stop(); }
    void beginDrain(std::size_t heldFrames) override
    {
        m_output->beginDrain(heldFrames + m_converter->heldFrames());
    }
    bool drained() const override { return m_output->drained(); }

private:
    std::unique_ptr<Converter> m_converter;
    std::unique_ptr<Output> m_output;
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

    static PaStreamParameters parameters(const PaDeviceInfo& info, PaDeviceIndex device, unsigned channels)
    {
        PaStreamParameters params{};
        params.device = device;
        params.channelCount = int(channels);
        params.sampleFormat = paFloat32;
        // A little more than the device's low latency keeps a busy machine from glitching.
        params.suggestedLatency = std::max(info.defaultLowOutputLatency, 0.05);
        return params;
    }

    static bool accepts(PaDeviceIndex device, const Format& format)
    {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (!info || int(format.channels) > info->maxOutputChannels)
            return false;
        const PaStreamParameters params = parameters(*info, device, format.channels);
        return Pa_IsFormatSupported(nullptr, &params, double(format.rate)) == paFormatIsSupported;
    }

    PaError open(PaDeviceIndex device, unsigned rate, unsigned channels)
    {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (!info)
            return paInvalidDevice;
        const PaStreamParameters params = parameters(*info, device, channels);
        const PaError e = Pa_OpenStream(&m_stream, nullptr, &params, double(rate), paFramesPerBufferUnspecified,
                                        paNoFlag, &PortAudioOutput::callback, this);
        if (e != paNoError)
            return e;
        m_rate = rate;
        m_channels = channels;
        const PaStreamInfo* stream = Pa_GetStreamInfo(m_stream);
        m_latency = stream ? stream->outputLatency : params.suggestedLatency;
        m_drain = std::make_unique<DrainWatch>(m_latency + kDrainSlack);
        return paNoError;
    }

    bool start() override
    {
        if (Pa_IsStreamActive(m_stream) == 1)
            return true;
        m_silenceLeft = std::size_t(double(m_rate) * kStartSilence + 0.5);  // the callback is not running
        return Pa_StartStream(m_stream) == paNoError;
    }

    // Aborts: PortAudio's ALSA host drops the buffered audio on Pa_StopStream as well, so
    // the end is played out through beginDrain() and drained() before this is called.
    void stop() override
    {
        if (Pa_IsStreamStopped(m_stream) == 1)
            return;
        Pa_AbortStream(m_stream);
    }

    void beginDrain(std::size_t heldFrames) override { m_drain->arm(heldFrames); }
    bool drained() const override { return m_drain->drained(); }

private:
    static int callback(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                        PaStreamCallbackFlags, void* user)
    {
        auto* self = static_cast<PortAudioOutput*>(user);
        auto* dst = static_cast<float*>(out);
        std::size_t left = frames;
        if (self->m_silenceLeft > 0) {
            const std::size_t quiet = std::min(left, self->m_silenceLeft);
            std::memset(dst, 0, quiet * self->m_channels * sizeof(float));
            dst += quiet * self->m_channels;
            left -= quiet;
            self->m_silenceLeft -= quiet;
        }
        if (left > 0)
            self->m_proc(dst, left, self->m_user);
        // When the block's first frame reaches the device's output, on the stream's clock;
        // a host that does not tell gives 0, and the stream's latency stands in for it.
        const double now = time->currentTime;
        const double firstPlayed = time->outputBufferDacTime > 0 ? time->outputBufferDacTime : now + self->m_latency;
        self->m_drain->rendered(frames, now, firstPlayed + double(frames) / double(self->m_rate));
        return paContinue;
    }

    PaStream* m_stream = nullptr;
    const RenderProc m_proc;
    void* const m_user;
    unsigned m_rate = 0;
    unsigned m_channels = 0;
    double m_latency = 0;
    std::unique_ptr<DrainWatch> m_drain;  // made with the stream, before any callback
    std::size_t m_silenceLeft = 0;        // the callback's own once started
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
    PortAudioOutput probe(&silenceProc, &channels);
    if (probe.open(device, rate, channels) != paNoError)
        return false;
    if (!probe.start())
        return false;
    probe.stop();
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

namespace {

// How long opening the sound device may take. PortAudio's start-up can hang (JACK's
// metadata database locked by a process killed while it held it); a device that does not
// answer in this time counts as absent.
constexpr auto kDeviceOpenLimit = std::chrono::seconds(5);

// One attempt to open the device, shared by the caller and the thread that opens it, so
// that a caller who stops waiting leaves the thread nothing of its own to touch.
struct DeviceAttempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;  // the caller stopped waiting: the thread closes what it opened
    int result = BASS_ERROR_DEVICE;
    PaDeviceIndex chosen = paNoDevice;
};

void openDevice(DeviceAttempt& attempt, int device, unsigned rate)
{
    quietAudioLibraries();
    int result = BASS_OK;
    PaDeviceIndex chosen = paNoDevice;
    if (Pa_Initialize() != paNoError) {
        Pa_Terminate();
        result = BASS_ERROR_DRIVER;
    } else {
        // PortAudio has loaded its host libraries now (JACK's among them, when present).
        quietAudioLibraries();
        chosen = device == -1 ? Pa_GetDefaultOutputDevice() : nthOutputDevice(device);
        if (chosen == paNoDevice || !deviceWorks(chosen, rate)) {
            Pa_Terminate();
            result = BASS_ERROR_DEVICE;
        }
    }
    std::lock_guard lock(attempt.mutex);
    attempt.finished = true;
    if (attempt.abandoned) {
        if (result == BASS_OK)
            Pa_Terminate();
        return;
    }
    attempt.result = result;
    attempt.chosen = chosen;
    attempt.done.notify_all();
}

}  // namespace

int initDevice(int device, unsigned rate)
{
    // One opening at a time. The device state's own lock is taken only for a moment, never
    // across the wait for the opener: a caller on another thread asking whether there is a
    // device (Play, BASS_Free) is answered at once, with "not yet".
    static std::mutex opening;
    std::lock_guard one(opening);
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
    }
    // An attempt given up on may still be inside PortAudio, which must not be started
    // twice at once: until it ends, there is no device.
    static std::shared_ptr<DeviceAttempt> abandoned;
    if (abandoned) {
        std::lock_guard stale(abandoned->mutex);
        if (!abandoned->finished)
            return BASS_ERROR_DEVICE;
    }
    abandoned.reset();
    // Opened on a thread of its own, waited for a bounded time.
    auto attempt = std::make_shared<DeviceAttempt>();
    std::thread opener([attempt, device, rate] { openDevice(*attempt, device, rate); });
    std::unique_lock wait(attempt->mutex);
    if (!attempt->done.wait_for(wait, kDeviceOpenLimit, [&] { return attempt->finished; })) {
        attempt->abandoned = true;
        wait.unlock();
        opener.detach();  // it ends by itself, if ever
        abandoned = attempt;
        return BASS_ERROR_DEVICE;
    }
    wait.unlock();
    opener.join();  // it has finished: nothing of the sound libraries runs on there any more
    if (attempt->result != BASS_OK)
        return attempt->result;
    std::lock_guard lock(g_mutex);
    g_portAudio = true;
    g_paDevice = attempt->chosen;
    g_initialised = true;
    return BASS_OK;
}

void freeDevice()
{
    std::lock_guard lock(g_mutex);
    if (g_portAudio)
        Pa_Terminate();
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

std::vector<Format> formatsToTry(const Format& wanted, unsigned deviceRate)
{
    // The stream's own format first; then its rate in stereo (a 5.1 source on a stereo
    // device); then the device's own rate; then what every device plays.
    const Format tries[] = {wanted,
                            {wanted.rate, std::min(wanted.channels, 2u)},
                            {deviceRate, wanted.channels},
                            {deviceRate, std::min(wanted.channels, 2u)},
                            {deviceRate, 2},
                            {48000, 2},
                            {44100, 2},
                            {deviceRate, 1},
                            {48000, 1},
                            {44100, 1}};
    std::vector<Format> formats;
    for (const Format& f : tries) {
        if (f.rate == 0 || f.channels == 0)
            continue;
        if (std::find_if(formats.begin(), formats.end(), [&](const Format& g) {
                return g.rate == f.rate && g.channels == f.channels;
            }) == formats.end())
            formats.push_back(f);
    }
    return formats;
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
    const Format wanted{rate, channels};
    const bool noSound = g_paDevice == paNoDevice;
    unsigned deviceRate = 48000;
    if (noSound) {
        if (!g_noSoundRates.empty())
            deviceRate = g_noSoundRates.front();
    } else if (const PaDeviceInfo* info = Pa_GetDeviceInfo(g_paDevice); info && info->defaultSampleRate > 0) {
        deviceRate = unsigned(info->defaultSampleRate);
    }
    const auto accepts = [&](const Format& f) {
        if (!noSound)
            return PortAudioOutput::accepts(g_paDevice, f);
        const bool rateOk = g_noSoundRates.empty()
                         || std::find(g_noSoundRates.begin(), g_noSoundRates.end(), f.rate) != g_noSoundRates.end();
        return rateOk && (g_noSoundMaxChannels == 0 || f.channels <= g_noSoundMaxChannels);
    };

    int failure = BASS_ERROR_FORMAT;
    for (const Format& device : formatsToTry(wanted, deviceRate)) {
        if (!accepts(device))
            continue;
        std::unique_ptr<Converter> converter;
        RenderProc pull = proc;
        void* pullUser = user;
        if (device.rate != wanted.rate || device.channels != wanted.channels) {
            converter = Converter::make(wanted, device, proc, user);
            if (!converter)
                continue;
            pull = &Converter::render;
            pullUser = converter.get();
        }
        std::unique_ptr<Output> out;
        if (noSound) {
            out = std::make_unique<NullOutput>(device.rate, device.channels, pull, pullUser);
        } else {
            auto pa = std::make_unique<PortAudioOutput>(pull, pullUser);
            if (const PaError e = pa->open(g_paDevice, device.rate, device.channels); e != paNoError) {
                failure = errorFor(e);
                continue;
            }
            out = std::move(pa);
        }
        if (converter)
            return std::make_unique<ConvertedOutput>(std::move(converter), std::move(out));
        return out;
    }
    *error = failure;
    return nullptr;
}

void setNoSoundFormats(std::vector<unsigned> rates, unsigned maxChannels)
{
    std::lock_guard lock(g_mutex);
    g_noSoundRates = std::move(rates);
    g_noSoundMaxChannels = maxChannels;
}

}  // namespace engine::output
