// The C interface for the tempo stage and the resampling mixer.
#include "engine/bass.h"
#include "engine/channel.h"
#include "engine/decoder.h"
#include "engine/mixer.h"
#include "engine/tempo.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Guards g_mixers and is held only while the list is walked or changed. No mixer method runs under
// it.
std::mutex g_mixersMutex;
// Weak references, so this list never keeps a mixer alive; the handle registry holds the owning
// one. Entries of destroyed mixers stay until the next BASS_Mixer_StreamCreate sweeps them out.
std::vector<std::weak_ptr<MixerChannel>> g_mixers;

// No exception crosses the C interface: whatever a library throws becomes the thread's error.
template <typename Result, typename Body>
Result guarded(Result failure, const char* what, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, from which bad_alloc derives; the other order would report
        // BASS_ERROR_UNKNOWN. No detail text is built here, since that could itself need memory.
        setError(BASS_ERROR_MEM);
    } catch (const std::exception& e) {
        setError(BASS_ERROR_UNKNOWN, std::string(what) + ": " + e.what());
    } catch (...) {
        setError(BASS_ERROR_UNKNOWN, what);
    }
    return failure;
}

}  // namespace

extern "C" {

// A null result from findChannel needs no setError here: findChannel has already recorded
// BASS_ERROR_HANDLE.
HSTREAM BASS_FX_TempoCreate(DWORD chan, DWORD flags)
{
    auto source = findChannel(chan);
    if (!source)
        return 0;
    if (!source->isDecodeOnly()) {
        setError(BASS_ERROR_DECODE, "The tempo stage needs a decode-only source.");
        return 0;
    }
    return guarded<HSTREAM>(0, "The tempo stage could not be created", [&] {
        auto tempo = std::make_shared<TempoChannel>(source, flags);
        // Registered only once the constructor has succeeded, so a throwing constructor leaves no
        // handle behind.
        const DWORD h = registerChannel(tempo);
        setOk();
        return h;
    });
}

BOOL BASS_FX_TempoSet(HSTREAM chan, float tempo, float rate, float pitch)
{
    auto ch = findChannel(chan);
    if (!ch)
        return FALSE;
    // Borrowed from ch, whose reference keeps the stage alive through the call even if another
    // thread frees the handle.
    auto* stage = dynamic_cast<TempoChannel*>(ch.get());
    if (!stage) {
        setError(BASS_ERROR_HANDLE, "The stream is not a tempo stage.");
        return FALSE;
    }
    // Tested before the stage is touched, so a refused rate leaves tempo and pitch as they were.
    if (rate != 0) {
        setError(BASS_ERROR_NOTAVAIL, "Changing the playback rate is not supported.");
        return FALSE;
    }
    return guarded<BOOL>(FALSE, "The tempo could not be set", [&] { return stage->set(tempo, pitch) ? TRUE : FALSE; });
}

BOOL BASS_StreamSetLoop(HSTREAM chan, QWORD start, QWORD end)
{
    auto ch = findChannel(chan);
    if (!ch)
        return FALSE;
    // A tempo stage takes the byte positions as they are; a decoder, below, takes frames and is
    // called with its mutex held.
    if (auto* stage = dynamic_cast<TempoChannel*>(ch.get()))
        return guarded<BOOL>(FALSE, "The loop could not be set", [&] { return stage->setLoop(start, end) ? TRUE : FALSE; });
    if (auto* decoder = dynamic_cast<FileDecoder*>(ch.get())) {
        return guarded<BOOL>(FALSE, "The loop could not be set", [&] {
            std::lock_guard lock(decoder->mutex());
            const std::int64_t fb = decoder->format().frameBytes();
            // Division drops any partial frame: with 4-byte frames, 4003 to 8000 becomes frames
            // 1000 to 2000. An empty or reversed range passes -1 as the start, which ends the
            // loop.
            return decoder->setLoop(start < end ? std::int64_t(start) / fb : -1, std::int64_t(end) / fb) ? TRUE
                                                                                                       : FALSE;
        });
    }
    setError(BASS_ERROR_HANDLE, "Only a file stream or a tempo stage over one can loop.");
    return FALSE;
}

HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags)
{
    // Both limits are inclusive. The values are unsigned, so a caller's -1 arrives as a huge
    // number and fails the upper test.
    if (freq < 1000 || freq > 384000 || chans < 1 || chans > 8) {
        setError(BASS_ERROR_FORMAT, "The mixer's sample rate or channel count is not supported.");
        return 0;
    }
    return guarded<HSTREAM>(0, "The mixer could not be created", [&] {
        auto mixer = std::make_shared<MixerChannel>(freq, chans, flags);
        const DWORD h = registerChannel(mixer);
        std::lock_guard lock(g_mixersMutex);
        std::erase_if(g_mixers, [](const auto& w) { return w.expired(); });
        g_mixers.push_back(mixer);
        setOk();
        return h;
    });
}

BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags)
{
    auto ch = findChannel(handle);
    if (!ch)
        return FALSE;
    auto* mixer = dynamic_cast<MixerChannel*>(ch.get());
    if (!mixer) {
        setError(BASS_ERROR_HANDLE, "The stream is not a mixer.");
        return FALSE;
    }
    auto source = findChannel(channel);
    if (!source)
        return FALSE;
    if (!source->isDecodeOnly()) {
        setError(BASS_ERROR_DECODE, "A mixer source must be decode-only.");
        return FALSE;
    }
    // A decode-only mixer passes the test above, so adding it to itself has to be refused
    // separately. Objects are compared, not handle numbers.
    if (source.get() == ch.get()) {
        setError(BASS_ERROR_ILLPARAM);
        return FALSE;
    }
    return guarded<BOOL>(FALSE, "The mixer source could not be added",
                         [&] { return mixer->addSource(std::move(source), flags) ? TRUE : FALSE; });
}

QWORD BASS_Mixer_ChannelGetPosition(DWORD handle)
{
    auto source = findChannel(handle);
    if (!source)
        return QWORD(-1);
    // Owning references are copied out under the lock and used after it is released. If one of
    // them turns out to be the last, the mixer is then destroyed outside the lock too.
    std::vector<std::shared_ptr<MixerChannel>> mixers;
    {
        std::lock_guard lock(g_mixersMutex);
        for (const auto& w : g_mixers)
            if (auto m = w.lock())
                mixers.push_back(std::move(m));
    }
    // A freed mixer can live on while something still refers to it, so it is skipped by its mark
    // and not by its absence from the list.
    const bool inMixer = std::any_of(mixers.begin(), mixers.end(), [&](const auto& m) {
        return !m->isFreed() && m->hasSource(source.get());
    });
    if (!inMixer) {
        setError(BASS_ERROR_HANDLE, "The channel is not in a mixer.");
        return QWORD(-1);
    }
    // The mixers only answer whether they hold the source; the number comes from the source
    // itself.
    return source->position();
}

}  // extern "C"
