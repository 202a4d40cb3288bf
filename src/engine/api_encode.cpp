// The C interface for encoders on a channel (WAV writer, encoder programs).
#include "engine/bass.h"
#include "engine/channel.h"
#include "engine/encoder.h"

#include <map>
#include <mutex>

using namespace engine;

namespace {

// The table only observes: the channel holds the owning pointer, so an encoder can vanish while
// its entry remains. The channel is kept as a handle, to be looked up again when needed, because
// it too may be gone by then.
struct Attached {
    std::weak_ptr<ChannelEncoder> encoder;
    DWORD channel;
};

// Guards g_encoders only. It is released before an encoder's finish(), so a slow finish does not
// block other encoder calls.
std::mutex g_mutex;
std::map<HENCODE, Attached> g_encoders;

HENCODE attach(const std::shared_ptr<Channel>& channel, std::shared_ptr<ChannelEncoder> encoder)
{
    const HENCODE h = allocateHandle();
    encoder->handle = h;
    {
        std::lock_guard lock(g_mutex);
        // An encoder that goes away with its channel does not pass through BASS_Encode_Stop, so
        // its entry stays behind. Each new attachment sweeps such entries out.
        for (auto it = g_encoders.begin(); it != g_encoders.end();)
            it = it->second.encoder.expired() ? g_encoders.erase(it) : std::next(it);
        // The weak reference must be taken before the move below empties the pointer.
        g_encoders[h] = Attached{encoder, channel->handle()};
    }
    channel->attachEncoder(std::move(encoder));
    setOk();
    return h;
}

// The encoders a handle names: a channel's, or one encoder; empty with the error set.
std::vector<std::shared_ptr<ChannelEncoder>> encodersOf(DWORD handle)
{
    {
        std::lock_guard lock(g_mutex);
        auto it = g_encoders.find(handle);
        if (it != g_encoders.end()) {
            if (auto enc = it->second.encoder.lock())
                return {enc};
            setError(BASS_ERROR_HANDLE);
            return {};
        }
    }
    if (auto ch = findChannel(handle))
        return ch->encoders();
    return {};
}

template <typename Apply>
BOOL forEncoders(DWORD handle, Apply apply)
{
    // Cleared first so that an empty list can be explained: if the error is still OK afterwards,
    // the channel exists but has no encoder; otherwise the lookup's own error is kept.
    setOk();
    auto encoders = encodersOf(handle);
    if (encoders.empty()) {
        if (lastError() == BASS_OK)
            setError(BASS_ERROR_HANDLE, "No encoder is attached.");
        return FALSE;
    }
    for (const auto& enc : encoders)
        apply(*enc);
    setOk();
    return TRUE;
}

}  // namespace

extern "C" {

HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, ENCODEPROC, void*)
{
    auto ch = findChannel(handle);
    if (!ch)
        return 0;
    if (!cmdline) {
        setError(BASS_ERROR_ILLPARAM);
        return 0;
    }
    // In this mode the text is the output path and goes on unsplit, so spaces in it need no
    // quotes. Otherwise it is a command line, split into arguments below.
    if (flags & BASS_ENCODE_PCM) {
        auto writer = createWavWriter(cmdline, ch->format());
        return writer ? attach(ch, std::move(writer)) : 0;
    }
    const std::vector<std::string> args = splitCommandLine(cmdline);
    auto enc = createProcessEncoder(args, ch->format(), (flags & BASS_ENCODE_24BIT) ? 24 : 16);
    return enc ? attach(ch, std::move(enc)) : 0;
}

HENCODE BASS_Encode_StartArgv(DWORD handle, const char* const* argv, DWORD flags)
{
    auto ch = findChannel(handle);
    if (!ch)
        return 0;
    if (!argv || !argv[0]) {
        setError(BASS_ERROR_ILLPARAM);
        return 0;
    }
    if (flags & BASS_ENCODE_PCM) {
        auto writer = createWavWriter(argv[0], ch->format());
        return writer ? attach(ch, std::move(writer)) : 0;
    }
    std::vector<std::string> args;
    // The array must end with a null pointer. Its strings are taken as they are, with no splitting
    // or quoting.
    for (const char* const* a = argv; *a; ++a)
        args.emplace_back(*a);
    auto enc = createProcessEncoder(args, ch->format(), (flags & BASS_ENCODE_24BIT) ? 24 : 16);
    return enc ? attach(ch, std::move(enc)) : 0;
}

BOOL BASS_Encode_Stop(DWORD handle)
{
    std::vector<std::shared_ptr<ChannelEncoder>> stopping;
    // A channel's handle stops all its encoders, an encoder's handle only that one.
    if (auto ch = findChannel(handle)) {
        stopping = ch->detachEncoders();
    } else {
        // An encoder handle: stop just that one.
        Attached a{};
        {
            std::lock_guard lock(g_mutex);
            auto it = g_encoders.find(handle);
            if (it == g_encoders.end()) {
                setError(BASS_ERROR_HANDLE);
                return FALSE;
            }
            a = it->second;
        }
        auto enc = a.encoder.lock();
        if (!enc) {
            setError(BASS_ERROR_HANDLE);
            return FALSE;
        }
        // Taken off the channel before finish(), so that the channel does not hand more samples to
        // an encoder that is closing.
        if (auto owner = findChannel(a.channel))
            owner->detachEncoder(enc.get());
        stopping.push_back(std::move(enc));
    }
    bool ok = true;
    int error = BASS_OK;
    std::string detail;
    for (const auto& enc : stopping) {
        // A failure does not end the loop: the other encoders still have to be finished. The first
        // error is saved with its detail because later calls may overwrite both; if the second and
        // third of three fail, the second's is reported.
        if (!enc->finish() && ok) {
            ok = false;
            error = lastError();
            detail = lastErrorDetail();
        }
        std::lock_guard lock(g_mutex);
        g_encoders.erase(enc->handle);
    }
    if (!ok) {
        setError(error, detail);
        return FALSE;
    }
    setOk();
    return TRUE;
}

BOOL BASS_Encode_SetTimeouts(DWORD handle, DWORD stallMs, DWORD exitMs)
{
    EncoderTimeouts t;
    t.stallMs = stallMs;
    t.exitMs = exitMs;
    t.killMs = 0;
    return forEncoders(handle, [&](ChannelEncoder& e) { e.setTimeouts(t); });
}

BOOL BASS_Encode_SetWaitProc(DWORD handle, ENCODEWAITPROC proc, void* user)
{
    return forEncoders(handle, [&](ChannelEncoder& e) { e.setWaitProc(proc, user); });
}

BOOL BASS_Encode_Cancel(DWORD handle)
{
    // Cancelling detaches nothing here; BASS_Encode_Stop is still the call that takes the encoders
    // off the channel.
    return forEncoders(handle, [](ChannelEncoder& e) { e.cancel(); });
}

}  // extern "C"
