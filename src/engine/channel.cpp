/*
 * Keeps the table of live handles and wraps each channel's decoding in its lock. The public
 * Channel methods take m_mutex, apply frame rounding and the end set by setEnd where they matter,
 * and leave the real work to the Impl methods. A block read goes from readImpl through the gain to
 * the attached encoders, and then to the caller. A handle is made by allocateHandle, published by
 * registerChannel, resolved by findChannel and retired by freeChannel, which also ends playback,
 * encoders and owned channels. Errors are kept per thread, so calls on different threads do not
 * overwrite each other's.
 */
#include "engine/channel.h"

#include "engine/encoder.h"
#include "engine/playback.h"
#include "engine/wma.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

thread_local int t_error = BASS_OK;
thread_local std::string t_detail;

struct Registry {
    std::mutex mutex;
    // The owning references. Erasing an entry ends the handle, but the object lives on until calls
    // already using it let go.
    std::unordered_map<DWORD, std::shared_ptr<Channel>> channels;
};

std::atomic<DWORD> g_nextHandle{0};

Registry& registry()
{
    static Registry r;  // never destroyed before users: function-local static
    return r;
}

// Multiplies bytes of samples in place by gain, in floating point.
void applyGain(void* buffer, std::size_t bytes, float gain, bool isFloat)
{
    if (isFloat) {
        auto* f = static_cast<float*>(buffer);
        // Float products are not clipped: 0.8 with a gain of 2 is stored as 1.6.
        for (std::size_t i = 0, n = bytes / sizeof(float); i < n; ++i)
            f[i] *= gain;
        return;
    }
    auto* s = static_cast<std::int16_t*>(buffer);
    for (std::size_t i = 0, n = bytes / sizeof(std::int16_t); i < n; ++i)
        s[i] = toInt16(fromInt16(s[i]) * gain);
}

}  // namespace

// Replaces code and detail together, so the text of an older failure never stays beside a newer
// code.
void setError(int code, std::string detail)
{
    t_error = code;
    t_detail = std::move(detail);
}

int lastError() { return t_error; }
// Refers to the thread's own string, which the next setError replaces; copy it to keep it.
const std::string& lastErrorDetail() { return t_detail; }

Channel::~Channel() = default;

// Holds the lock from decoding to the last encoder, so blocks reach the encoders in stream order
// and none is detached halfway through a block.
std::int64_t Channel::read(void* buffer, std::uint64_t bytes)
{
    std::lock_guard lock(m_mutex);
    bytes -= bytes % m_format.frameBytes();
    if (m_end != QWORD(-1)) {
        const QWORD at = positionImpl();
        // With 4-byte frames, a request for 1002 bytes has become 1000; at position 3600 with the
        // end at 4000, only 400 are read. At or past the end the test avoids an unsigned
        // underflow.
        bytes = at >= m_end ? 0 : std::min<std::uint64_t>(bytes, m_end - at);
    }
    if (bytes == 0) {
        setOk();
        return 0;
    }
    const std::int64_t got = readImpl(buffer, bytes);
    if (got < 0)
        return -1;
    // Loaded once, so a gain changed meanwhile by another thread applies from the next block.
    if (const float gain = m_gain.load(); gain != 1.0f && got > 0)
        applyGain(buffer, std::size_t(got), gain, m_format.isFloat);
    bool encoderFailed = false;
    int encoderError = BASS_OK;
    std::string encoderDetail;
    if (got > 0) {
        for (const auto& enc : m_encoders) {
            // The write comes first in the condition, so every encoder gets the block even after
            // one has failed. Swapping the two tests would starve the later ones.
            if (!enc->write(buffer, std::size_t(got)) && !encoderFailed) {
                encoderFailed = true;
                // Copied at once, because the next encoder's write may replace the thread's error.
                // The first failure is the one reported.
                encoderError = lastError();
                encoderDetail = lastErrorDetail();
            }
        }
    }
    if (encoderFailed) {
        setError(encoderError, std::move(encoderDetail));
        return -1;
    }
    setOk();
    return got;
}

QWORD Channel::length()
{
    std::lock_guard lock(m_mutex);
    const QWORD length = lengthImpl();
    if (m_end == QWORD(-1))
        return length;
    setOk();
    // With the end at 4000, an unknown length gives 4000, a length of 3000 stays and 9000 becomes
    // 4000.
    return length == QWORD(-1) ? m_end : std::min(length, m_end);
}

QWORD Channel::position()
{
    std::lock_guard lock(m_mutex);
    return positionImpl();
}

bool Channel::setPosition(QWORD bytes)
{
    std::lock_guard lock(m_mutex);
    return setPositionImpl(bytes - bytes % m_format.frameBytes());
}

bool Channel::ended()
{
    std::lock_guard lock(m_mutex);
    return endedImpl() || (m_end != QWORD(-1) && positionImpl() >= m_end);
}

void Channel::setEnd(QWORD bytes)
{
    std::lock_guard lock(m_mutex);
    // -1 means no end and must skip the rounding, which could turn it into an ordinary, enormous
    // position.
    m_end = bytes == QWORD(-1) ? bytes : bytes - bytes % m_format.frameBytes();
}

void Channel::attachEncoder(std::shared_ptr<ChannelEncoder> encoder)
{
    std::lock_guard lock(m_mutex);
    m_encoders.push_back(std::move(encoder));
}

std::vector<std::shared_ptr<ChannelEncoder>> Channel::detachEncoders()
{
    std::lock_guard lock(m_mutex);
    // Empties the list in one step. Taking the lock waits for a read in progress, so the caller
    // can finish the encoders without a read still writing to them.
    return std::exchange(m_encoders, {});
}

bool Channel::detachEncoder(const ChannelEncoder* encoder)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_encoders.begin(), m_encoders.end(), [&](const auto& e) { return e.get() == encoder; });
    // Not found also covers an encoder detached earlier: of two callers racing to remove it, one
    // gets true.
    if (it == m_encoders.end())
        return false;
    m_encoders.erase(it);
    return true;
}

std::vector<std::shared_ptr<ChannelEncoder>> Channel::encoders()
{
    std::lock_guard lock(m_mutex);
    // A copy, so the caller can walk it without the lock while its references keep the encoders
    // alive.
    return m_encoders;
}

bool Channel::hasEncoders()
{
    std::lock_guard lock(m_mutex);
    return !m_encoders.empty();
}

DWORD allocateHandle()
{
    DWORD h;
    // The counter starts at 0, so the first handle given out is 16. The test also skips 0 to 15
    // when the counter wraps round. The atomic increment gives concurrent callers different
    // values.
    do {
        h = ++g_nextHandle;
    } while (h == 0 || h < 0x10);  // small values are left to plug-in handles
    return h;
}

DWORD registerChannel(std::shared_ptr<Channel> channel)
{
    const DWORD h = allocateHandle();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Set before the channel enters the map, so no thread can find it without its handle.
    channel->m_handle = h;
    r.channels.emplace(h, std::move(channel));
    return h;
}

std::shared_ptr<Channel> findChannel(DWORD handle)
{
    auto& r = registry();
    {
        std::lock_guard lock(r.mutex);
        auto it = r.channels.find(handle);
        if (it != r.channels.end())
            return it->second;
    }
    // Only failure touches the thread's error; a successful lookup leaves it to the caller to set.
    setError(BASS_ERROR_HANDLE);
    return nullptr;
}

bool freeChannel(DWORD handle)
{
    std::shared_ptr<Channel> channel;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.channels.find(handle);
        if (it == r.channels.end()) {
            setError(BASS_ERROR_HANDLE);
            return false;
        }
        // Taken out under the lock but torn down after it: the recursion below locks the same
        // non-recursive mutex. Of two threads freeing one handle, only one gets this far.
        channel = std::move(it->second);
        r.channels.erase(it);
    }
    playback::onChannelFreed(handle);
    // Mixers or running calls may still hold the object; the mark tells them that its handle is
    // gone.
    channel->markFreed();
    // Freeing a channel ends its encoders; their outcome cannot be reported here.
    for (const auto& enc : channel->detachEncoders())
        enc->finish();
    for (DWORD owned : channel->ownedHandles())
        freeChannel(owned);
    // Clears the error that an owned handle freed earlier would have left.
    setOk();
    return true;
}

void freeAllChannels()
{
    std::vector<DWORD> handles;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // Handles are collected first because freeChannel takes this lock and erases from the map
        // being walked.
        for (const auto& [h, c] : r.channels)
            handles.push_back(h);
    }
    for (DWORD h : handles)
        freeChannel(h);  // owned ones may already be gone: that is fine
    wma::closeAll();
    setOk();
}

}  // namespace engine
