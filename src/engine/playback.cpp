// Live playback of engine streams.
//
// Each played stream gets a Player: a feeder thread pulls float audio from the channel
// (under the channel's own lock, never under the player's, and only once the channel says
// the read will not wait for the file: Channel::waitReadable) into a single-producer,
// single-consumer ring; the output's real-time thread (PortAudio's callback, or the
// "no sound" device's pacing thread) only takes frames from the ring and applies volume
// and pan. The render path never allocates, locks, logs or touches anything else.
//
// The end: once the output has taken the stream's last frame, the device still holds up to
// its latency of sound (about 0.05 s through ALSA and a sound server). The output keeps
// running on silence until it says that sound has been played (Output::drained, a bounded
// wait); only then does it stop and the end callbacks run. Stopping it at once would cut
// the end off.
//
// Positions: BASS_ChannelGetPosition of a played stream is the decoding position, which
// runs ahead of what is heard by the audio waiting in the ring (at most about 0.2 s).
// Seeking, stopping and restarting drop that audio, so the new place is heard at once.
// The feeder notes the positions before and after each block it buffers; the position
// heard (BASS_POS_HEARD) is read from those notes at the ring's read index (a loop's return
// inside a block is placed at the block's end, a few milliseconds late at most).
//
// Seeks are recognised by the feeder itself: it reads the channel's position before and
// after each block within one hold of the channel's lock, so a block that starts
// somewhere other than where the previous one ended was read after a seek, and the
// audio buffered from the old place is dropped right before it. The seek hook only
// wakes the feeder (to drop the buffer at once when it is full and not reading). This
// keeps the first block of the new place even when the seek and the hook reach us
// around one of the feeder's reads.
//
// Locks: the player's mutex is never held while the channel's lock is taken, so the
// channel core may call the hooks below with the channel's lock held. The hooks must
// not be called from inside the render path (they are not).
#include "engine/playback.h"

#include "engine/channel.h"
#include "engine/output.h"
#include "engine/spscring.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::playback {

namespace {

using namespace std::chrono_literals;

std::atomic<QWORD> g_framesPlayed{0};  // frames of real audio handed to any output
std::atomic<HSYNC> g_lastSync{0};

constexpr std::uint64_t kBlockFrames = 1024;  // one pull from the channel
constexpr std::uint64_t kPrefillFrames = 2048;  // buffered before the output starts
constexpr auto kPoll = 5ms;  // how often the feeder looks at a full ring or a draining end

std::uint64_t ringFramesFor(DWORD rate)
{
    // About 0.15 s or more, rounded up to a power of two: 8192 frames at 44.1 or 48 kHz.
    std::uint64_t frames = 4096;
    while (frames < std::uint64_t(rate) * 15 / 100)
        frames <<= 1;
    return frames;
}

struct Sync {
    HSYNC id;
    SYNCPROC proc;
    void* user;
};

class Player : public std::enable_shared_from_this<Player> {
public:
    Player(DWORD handle, std::shared_ptr<Channel> channel)
        : m_handle(handle), m_channel(std::move(channel)), m_format(m_channel->format()),
          m_channels(m_format.channels), m_ring(ringFramesFor(m_format.rate), m_channels)
    {
    }
    ~Player() { shutdown(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::shared_ptr<Channel>& channel() const { return m_channel; }

    bool play(bool restart)
    {
        if (restart) {
            if (!m_channel->setPosition(0))
                return false;  // the channel set the error
            positionChanged(0);
        }
        std::unique_lock lock(m_mutex);
        if (m_quit) {
            setError(BASS_ERROR_HANDLE);
            return false;
        }
        if (!m_output) {
            int error = BASS_OK;
            m_output = output::open(m_format.rate, m_channels, &Player::render, this, &error);
            if (!m_output) {
                setError(error);
                return false;
            }
        }
        if (!m_feeder.joinable())
            m_feeder = std::thread([self = shared_from_this()] { self->feed(); });
        if (!m_outputRunning)
            m_lastGain = m_gain.load();  // the render side is not running: start at the set volume
        m_played = true;
        m_state.store(BASS_ACTIVE_PLAYING);
        lock.unlock();
        m_cv.notify_all();
        setOk();
        return true;
    }

    bool pause()
    {
        std::lock_guard lock(m_mutex);
        switch (m_state.load()) {
        case BASS_ACTIVE_PLAYING:
            // The output keeps running and plays silence; the ring keeps its audio, so
            // playing again resumes exactly where it was.
            m_state.store(BASS_ACTIVE_PAUSED);
            setOk();
            return true;
        case BASS_ACTIVE_PAUSED:
            setError(BASS_ERROR_ALREADY);
            return false;
        default:
            setError(BASS_ERROR_NOTAVAIL);  // not playing
            return false;
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_state.store(BASS_ACTIVE_STOPPED);
            stopOutputLocked();
            flushLocked();
        }
        m_cv.notify_all();
    }

    // The channel was moved to `target` (BASS_ChannelSetPosition): the feeder notices where
    // it is now.
    void positionChanged(QWORD target)
    {
        {
            std::lock_guard lock(m_mutex);
            m_seekHint = true;
            // Unless the feeder has buffered from the new place already (it may read between
            // the move and this call), what is buffered is not what will be heard.
            if (std::none_of(m_marks.begin(), m_marks.end(), [&](const Mark& m) { return m.before == target; }))
                m_marks.clear();
        }
        m_cv.notify_all();
    }

    void setVolume(int volume) { m_gain.store(float(volume) / 100.0f); }
    void setPan(int pan)
    {
        m_leftGain.store(pan > 0 ? float(100 - pan) / 100.0f : 1.0f);
        m_rightGain.store(pan < 0 ? float(100 + pan) / 100.0f : 1.0f);
    }

    HSYNC addSync(SYNCPROC proc, void* user)
    {
        std::lock_guard lock(m_mutex);
        HSYNC id = ++g_lastSync;
        if (id == 0)
            id = ++g_lastSync;
        m_syncs.push_back({id, proc, user});
        return id;
    }

    // The channel's position (bytes) at the ring's read index; false without buffered
    // blocks from the current place.
    bool heard(QWORD& bytes)
    {
        std::lock_guard lock(m_mutex);
        if (m_marks.empty() || m_state.load() == BASS_ACTIVE_STOPPED)
            return false;
        const std::uint64_t at = m_ring.readIndex();
        const QWORD frameBytes = m_format.frameBytes();
        for (const Mark& m : m_marks) {
            if (at >= m.ringEnd)
                continue;
            if (at <= m.ringStart || m.after < m.before) {
                bytes = m.before;
                return true;
            }
            const long double part = (long double)(at - m.ringStart) / (long double)(m.ringEnd - m.ringStart);
            bytes = m.before + QWORD((long double)(m.after - m.before) * part) / frameBytes * frameBytes;
            return true;
        }
        bytes = m_marks.back().after;
        return true;
    }

    bool played() const { return m_played.load(); }
    DWORD state() const { return m_state.load(); }

    // Stops everything and joins the feeder (or lets it go when called from the feeder
    // itself, i.e. from an end callback that frees the stream). Idempotent.
    void shutdown()
    {
        std::unique_ptr<output::Output> out;
        std::thread feeder;
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_state.store(BASS_ACTIVE_STOPPED);
            stopOutputLocked();
            out = std::move(m_output);
            feeder = std::move(m_feeder);
            m_syncs.clear();
        }
        m_cv.notify_all();
        out.reset();
        if (feeder.joinable()) {
            if (feeder.get_id() == std::this_thread::get_id())
                feeder.detach();  // the thread owns a reference to this player and ends by itself
            else
                feeder.join();
        }
    }

private:
    // ---- real-time side: runs on the output's thread ----------------------------------------
    static void render(float* out, std::size_t frames, void* user)
    {
        static_cast<Player*>(user)->renderFrames(out, frames);
    }

    void renderFrames(float* out, std::size_t frames)
    {
        std::size_t n = 0;
        if (m_state.load(std::memory_order_acquire) == BASS_ACTIVE_PLAYING) {
            // Volume moves linearly across the block so that a change does not click.
            const float from = m_lastGain;
            const float to = m_gain.load(std::memory_order_relaxed);
            const float left = m_leftGain.load(std::memory_order_relaxed);
            const float right = m_rightGain.load(std::memory_order_relaxed);
            n = m_ring.read(frames, [&](const float* src, std::size_t i, std::size_t count) {
                const float g = from + (to - from) * float(i + 1) / float(count);
                float* dst = out + i * m_channels;
                if (m_channels == 2) {
                    dst[0] = src[0] * g * left;
                    dst[1] = src[1] * g * right;
                } else {
                    for (unsigned c = 0; c < m_channels; ++c)
                        dst[c] = src[c] * g;
                }
            });
            if (n > 0)
                m_lastGain = to;
        } else {
            m_ring.read(0, [](const float*, std::size_t, std::size_t) {});  // skips what was dropped
        }
        std::memset(out + n * m_channels, 0, (frames - n) * m_channels * sizeof(float));
        if (n > 0)
            g_framesPlayed.fetch_add(n, std::memory_order_relaxed);
    }

    // ---- control side (player's mutex held) ---------------------------------------------------
    void stopOutputLocked()
    {
        if (m_outputRunning && m_output)
            m_output->stop();
        m_outputRunning = false;
        m_draining = false;
    }

    void startOutputLocked()
    {
        if (m_outputRunning || !m_output)
            return;
        if (m_output->start()) {
            m_outputRunning = true;
        } else {
            // The device went away after it was opened: the stream simply stops.
            m_state.store(BASS_ACTIVE_STOPPED);
            flushLocked();
        }
    }

    // Drops buffered audio and whatever the feeder is pulling right now.
    void flushLocked()
    {
        ++m_generation;
        dropBufferedLocked();
    }

    // Drops buffered audio.
    void dropBufferedLocked()
    {
        m_ended = false;
        m_draining = false;
        m_marks.clear();
        const std::uint64_t write = m_ring.writeIndex();
        if (m_outputRunning)
            m_ring.discardTo(write);   // the render side skips to it
        else
            m_ring.resetReadTo(write);  // the render side is not running
    }

    std::uint64_t bufferedLocked() const { return m_ring.buffered(); }

    // ---- feeder thread ---------------------------------------------------------------------
    void feed()
    {
        const DWORD frameBytes = m_format.frameBytes();
        std::vector<unsigned char> bytes(kBlockFrames * frameBytes);
        std::vector<float> block(kBlockFrames * m_channels);
        const std::uint64_t prefill = std::min(kPrefillFrames, m_ring.capacity() / 2);

        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            const DWORD state = m_state.load();
            if (state == BASS_ACTIVE_STOPPED) {
                m_cv.wait(lock);
                continue;
            }
            if (m_seekHint) {
                m_seekHint = false;
                lock.unlock();
                const QWORD now = m_channel->position();
                lock.lock();
                if (m_expectedKnown && now != m_expected) {
                    dropBufferedLocked();
                    m_expected = now;
                }
                continue;
            }
            if (m_ended) {
                if (state == BASS_ACTIVE_PLAYING)
                    startOutputLocked();  // a stream shorter than the prefill
                if (state == BASS_ACTIVE_PLAYING && m_outputRunning &&
                    m_ring.readIndex() >= m_endIndex) {
                    // The output has taken the last frame; the device still holds up to its
                    // latency of sound, played out before the output stops.
                    if (!m_draining) {
                        m_output->beginDrain();
                        m_draining = true;
                    }
                    if (m_output->drained()) {
                        finishLocked(lock);
                        continue;
                    }
                }
                m_cv.wait_for(lock, kPoll);
                continue;
            }
            if (m_ring.writable() < kBlockFrames) {
                if (state == BASS_ACTIVE_PLAYING)
                    startOutputLocked();
                m_cv.wait_for(lock, kPoll);
                continue;
            }

            // Pull one block without the player's lock, so that control calls never wait
            // for decoding; a seek or stop meanwhile makes the block stale. The channel's
            // lock is taken only once the block is decoded ahead, so that no seek, stop or
            // free waits behind a read that hangs on the file's storage.
            const std::uint64_t generation = m_generation;
            lock.unlock();
            if (!m_channel->waitReadable(kPoll)) {
                lock.lock();
                continue;
            }
            QWORD before = 0, after = 0;
            std::int64_t got = 0;
            {
                std::lock_guard channelLock(m_channel->mutex());
                before = m_channel->position();
                got = m_channel->read(bytes.data(), bytes.size());
                after = m_channel->position();
            }
            std::uint64_t frames = got > 0 ? std::uint64_t(got) / frameBytes : 0;
            if (m_format.isFloat) {
                std::memcpy(block.data(), bytes.data(), frames * frameBytes);
            } else {
                for (std::uint64_t i = 0; i < frames * m_channels; ++i) {
                    std::int16_t s;
                    std::memcpy(&s, bytes.data() + i * 2, 2);
                    block[i] = float(s) / 32768.0f;
                }
            }
            lock.lock();
            const bool moved = m_expectedKnown && before != m_expected;
            m_expected = after;
            m_expectedKnown = true;
            if (m_quit || generation != m_generation)
                continue;  // stopped meanwhile
            if (moved)
                dropBufferedLocked();  // the block comes from the place the channel was moved to
            if (frames == 0) {  // the end (or a read error, which ends playback the same way)
                m_ended = true;
                m_endIndex = m_ring.writeIndex();
                continue;
            }
            const std::uint64_t ringStart = m_ring.writeIndex();
            m_ring.write(block.data(), frames);
            const std::uint64_t readAt = m_ring.readIndex();
            while (!m_marks.empty() && m_marks.front().ringEnd <= readAt)
                m_marks.pop_front();
            m_marks.push_back({ringStart, ringStart + frames, before, after});
            if (m_state.load() == BASS_ACTIVE_PLAYING && bufferedLocked() >= prefill)
                startOutputLocked();
        }
    }

    // Every frame up to the end has been played by the device: the stream stops and the
    // end callbacks run, on this (engine) thread and without the player's lock.
    void finishLocked(std::unique_lock<std::mutex>& lock)
    {
        m_state.store(BASS_ACTIVE_STOPPED);
        stopOutputLocked();
        flushLocked();
        const std::vector<Sync> syncs = m_syncs;
        lock.unlock();
        for (const Sync& s : syncs)
            s.proc(s.id, m_handle, 0, s.user);
        lock.lock();
    }

    const DWORD m_handle;
    const std::shared_ptr<Channel> m_channel;
    const SampleFormat m_format;
    const unsigned m_channels;

    // Written by the feeder (under m_mutex), read by the render side; control drops
    // buffered audio through discardTo / resetReadTo under m_mutex.
    SpscRing m_ring;

    std::atomic<DWORD> m_state{BASS_ACTIVE_STOPPED};
    std::atomic<bool> m_played{false};
    std::atomic<float> m_gain{1.0f};
    std::atomic<float> m_leftGain{1.0f};
    std::atomic<float> m_rightGain{1.0f};
    float m_lastGain = 1.0f;  // render side only

    // Under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::unique_ptr<output::Output> m_output;
    bool m_outputRunning = false;
    std::thread m_feeder;
    bool m_quit = false;
    std::uint64_t m_generation = 0;  // counts stops: a block read across one is dropped
    bool m_seekHint = false;          // the channel was moved; see where it is
    QWORD m_expected = 0;             // the channel's position after the feeder's last read
    bool m_expectedKnown = false;
    bool m_ended = false;
    std::uint64_t m_endIndex = 0;
    bool m_draining = false;  // the output has taken the last frame; the device plays it out
    std::vector<Sync> m_syncs;
    // Each buffered block: its ring indexes [ringStart, ringEnd) and the channel's
    // positions before and after it was read. Only blocks not yet played out are kept.
    struct Mark {
        std::uint64_t ringStart;
        std::uint64_t ringEnd;
        QWORD before;
        QWORD after;
    };
    std::deque<Mark> m_marks;
};

// ---- players by handle -------------------------------------------------------------------

std::mutex g_playersMutex;
std::unordered_map<DWORD, std::shared_ptr<Player>>& players()
{
    static std::unordered_map<DWORD, std::shared_ptr<Player>> map;
    return map;
}

std::shared_ptr<Player> findPlayer(DWORD handle)
{
    std::lock_guard lock(g_playersMutex);
    auto it = players().find(handle);
    return it == players().end() ? nullptr : it->second;
}

// The player of a channel, made on first use. A channel freed meanwhile gets none: the
// registry drops a handle before it tells playback, so a player inserted first and then
// found still registered is always seen by onChannelFreed.
std::shared_ptr<Player> obtainPlayer(DWORD handle, const std::shared_ptr<Channel>& channel)
{
    std::shared_ptr<Player> player;
    {
        std::lock_guard lock(g_playersMutex);
        auto& map = players();
        auto it = map.find(handle);
        if (it != map.end())
            return it->second;
        player = std::make_shared<Player>(handle, channel);
        map.emplace(handle, player);
    }
    if (findChannel(handle) != channel) {
        {
            std::lock_guard lock(g_playersMutex);
            auto it = players().find(handle);
            if (it != players().end() && it->second == player)
                players().erase(it);
        }
        player->shutdown();
        setError(BASS_ERROR_HANDLE);
        return nullptr;
    }
    return player;
}

}  // namespace

// The channel for a playback call: valid and playable (not decode-only).
std::shared_ptr<Channel> playableChannel(DWORD handle)
{
    auto channel = findChannel(handle);
    if (!channel)
        return nullptr;
    if (channel->isDecodeOnly()) {
        setError(BASS_ERROR_DECODE);
        return nullptr;
    }
    return channel;
}

void shutdownAll()
{
    std::unordered_map<DWORD, std::shared_ptr<Player>> left;
    {
        std::lock_guard lock(g_playersMutex);
        left.swap(players());
    }
    for (auto& [handle, player] : left)
        player->shutdown();
}

bool play(DWORD handle, const std::shared_ptr<Channel>& channel, bool restart)
{
    auto player = obtainPlayer(handle, channel);
    return player && player->play(restart);
}

bool pause(DWORD handle)
{
    auto player = findPlayer(handle);
    if (!player) {
        setError(BASS_ERROR_NOTAVAIL);  // never played
        return false;
    }
    return player->pause();
}

void stop(DWORD handle)
{
    if (auto player = findPlayer(handle))
        player->stop();
}

bool setVolumeAndPan(DWORD handle, const std::shared_ptr<Channel>& channel, int volume, int pan)
{
    auto player = obtainPlayer(handle, channel);
    if (!player)
        return false;
    if (volume != -1)
        player->setVolume(volume);
    if (pan != -101)
        player->setPan(pan);
    return true;
}

HSYNC addEndSync(DWORD handle, const std::shared_ptr<Channel>& channel, SYNCPROC proc, void* user)
{
    auto player = obtainPlayer(handle, channel);
    return player ? player->addSync(proc, user) : 0;
}

bool heardPosition(DWORD handle, QWORD& bytes)
{
    auto player = findPlayer(handle);
    return player && player->heard(bytes);
}

QWORD framesPlayed()
{
    return g_framesPlayed.load();
}

void onChannelFreed(DWORD handle)
{
    std::shared_ptr<Player> player;
    {
        std::lock_guard lock(g_playersMutex);
        auto it = players().find(handle);
        if (it == players().end())
            return;
        player = std::move(it->second);
        players().erase(it);
    }
    player->shutdown();
}

void onPositionChanged(DWORD handle, QWORD target)
{
    if (auto player = findPlayer(handle))
        player->positionChanged(target);
}

bool isPlaybackChannel(DWORD handle, DWORD* activeState)
{
    auto player = findPlayer(handle);
    if (!player || !player->played())
        return false;
    if (activeState)
        *activeState = player->state();
    return true;
}

}  // namespace engine::playback

