// The decoder's read-ahead: once reading starts, a thread of the decoder's own demuxes and
// decodes into a bounded queue, so that decoding overlaps with the work of the stages
// pulling from it, and so that nothing waiting on the file's storage holds a lock.
//
// While the thread runs, only it touches the demuxer, the codec and m_pending; seeks are
// handed to it (setPositionImpl), and the reading side takes decoded blocks from the queue.
// The thread holds a reference to its decoder, so freeing the decoder never waits for a
// read of the file: the thread is told to stop (freed()) and the decoder goes with its
// last reference, on whichever thread drops that.
#include "engine/decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {
// About 0.7 s of stereo float at 44.1 kHz: enough to ride over a slow block.
constexpr std::size_t kMaxQueuedBytes = 256 * 1024;
// waitReadable's threshold: far more than a block of any stage over the decoder takes.
constexpr std::size_t kReadableBytes = kMaxQueuedBytes / 2;
// How long setPositionImpl waits for the thread to carry a seek out, so that its outcome
// can be the call's result. A thread held up by the file's storage answers later: the
// outcome then comes with the next read.
constexpr auto kSeekAnswer = std::chrono::milliseconds(50);
}  // namespace

std::int64_t FileDecoder::readImpl(void* buffer, std::uint64_t bytes)
{
    auto* dst = static_cast<std::uint8_t*>(buffer);
    std::uint64_t done = 0;
    if (m_clipToLength)
        bytes = std::min<std::uint64_t>(bytes, std::uint64_t(std::max<std::int64_t>(0, m_length - m_position)) * format().frameBytes());
    while (done < bytes) {
        if (!m_workerRunning.load()) {
            if (m_pendingOffset < m_pending.size()) {  // decoded before the worker started
                const std::size_t n = std::min<std::size_t>(m_pending.size() - m_pendingOffset, bytes - done);
                std::memcpy(dst + done, m_pending.data() + m_pendingOffset, n);
                m_pendingOffset += n;
                done += n;
                continue;
            }
            if (m_eof) {
                if (m_faultCode != BASS_OK) {
                    m_position += std::int64_t(done / format().frameBytes());
                    return reportFault(std::int64_t(done));
                }
                break;
            }
            startWorker();
            if (!m_workerRunning.load())
                break;  // freed: nothing more is read
        }
        std::unique_lock lock(m_queueMutex);
        m_queueCv.wait(lock, [&] { return !m_queue.empty() || m_workerDone; });
        if (m_queue.empty()) {
            if (m_faultCode != BASS_OK) {
                lock.unlock();
                m_position += std::int64_t(done / format().frameBytes());
                return reportFault(std::int64_t(done));
            }
            break;
        }
        const std::vector<std::uint8_t>& front = m_queue.front();
        const std::size_t n = std::min<std::size_t>(front.size() - m_queueFront, bytes - done);
        std::memcpy(dst + done, front.data() + m_queueFront, n);
        m_queueFront += n;
        m_queuedBytes -= n;
        done += n;
        if (m_queueFront == front.size()) {
            m_queue.pop_front();
            m_queueFront = 0;
        }
        lock.unlock();
        m_queueCv.notify_all();
    }
    m_position += std::int64_t(done / format().frameBytes());
    return std::int64_t(done);
}

bool FileDecoder::waitReadable(std::chrono::milliseconds timeout)
{
    if (!m_workerRunning.load())
        return true;  // reading decodes the first block itself, or starts the thread
    std::unique_lock lock(m_queueMutex);
    return m_queueCv.wait_for(lock, timeout, [&] {
        return m_workerStop || (m_workerDone && m_seekTarget < 0) || m_queuedBytes >= kReadableBytes;
    });
}

bool FileDecoder::setPositionImpl(QWORD bytes)
{
    const std::int64_t target = std::int64_t(bytes / format().frameBytes());
    const std::int64_t length = currentLength();
    if (length >= 0 && target > length) {
        setError(BASS_ERROR_POSITION, "The position is beyond the end of the file.");
        return false;
    }
    m_faultReported = false;
    // A stream whose index is still being counted seeks on the read-ahead thread, which
    // may wait for the count (adoptBackgroundScan): the caller never does.
    if (!m_workerRunning.load() && m_scan && !m_scanIndexTaken && target != 0)
        startWorker();
    if (!m_workerRunning.load()) {
        if (!seekNow(target))
            return false;
        m_position = target;
        return true;
    }
    std::unique_lock lock(m_queueMutex);
    m_queue.clear();
    m_queueFront = 0;
    m_queuedBytes = 0;
    m_seekTarget = target;
    const std::uint64_t request = ++m_seekRequest;
    m_workerDone = false;
    m_position = target;
    m_queueCv.notify_all();
    if (m_queueCv.wait_for(lock, kSeekAnswer, [&] { return m_seekAnswered == request; }) && m_seekError != BASS_OK) {
        setError(m_seekError, m_seekErrorDetail);
        return false;
    }
    setOk();
    return true;
}

bool FileDecoder::endedImpl()
{
    if (m_clipToLength && m_position >= m_length)
        return true;
    if (m_workerRunning.load()) {
        std::lock_guard lock(m_queueMutex);
        // A failed stream is not over until a read has reported why.
        if (m_faultCode != BASS_OK && !m_faultReported)
            return false;
        return m_workerDone && m_seekTarget < 0 && m_queue.empty();
    }
    if (m_faultCode != BASS_OK && !m_faultReported)
        return false;
    return m_eof && m_pendingOffset >= m_pending.size();
}

void FileDecoder::freed()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_workerStop = true;
    }
    m_queueCv.notify_all();
    cancelBackgroundScan();
}

void FileDecoder::startWorker()
{
    {
        std::lock_guard lock(m_queueMutex);
        if (m_workerStop)
            return;  // freed: nothing reads any more
        m_workerDone = false;
    }
    m_workerRunning.store(true);
    m_worker = std::thread([self = shared_from_this()] { self->workerLoop(); });
}

void FileDecoder::stopWorker()
{
    if (!m_workerRunning.load())
        return;
    {
        std::lock_guard lock(m_queueMutex);
        m_workerStop = true;
    }
    m_queueCv.notify_all();
    // The thread holds a reference to the decoder: when it drops the last one, the decoder
    // ends on that thread, which cannot wait for itself.
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else
        m_worker.join();
    m_workerRunning.store(false);
}

void FileDecoder::workerLoop()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueCv.wait(lock, [&] {
            return m_workerStop || m_seekTarget >= 0 || (!m_workerDone && m_queuedBytes < kMaxQueuedBytes);
        });
        if (m_workerStop)
            return;
        const std::uint64_t request = m_seekRequest;
        if (const std::int64_t target = std::exchange(m_seekTarget, -1); target >= 0) {
            lock.unlock();
            setOk();
            const bool moved = seekNow(target);
            const int error = moved ? BASS_OK : lastError();
            const std::string detail = moved ? std::string() : lastErrorDetail();
            lock.lock();
            m_seekAnswered = request;
            m_seekError = error;
            m_seekErrorDetail = detail;
            if (!moved && m_seekRequest == request) {
                // Reported by the next read when the caller no longer waited for it.
                m_faultCode = error;
                m_faultDetail = detail;
                m_workerDone = true;
            }
            m_queueCv.notify_all();
            continue;
        }
        lock.unlock();
        const bool more = decodeMore();
        std::vector<std::uint8_t> chunk;
        if (more)
            chunk.assign(m_pending.begin() + std::ptrdiff_t(m_pendingOffset), m_pending.end());
        lock.lock();
        if (m_seekRequest != request)
            continue;  // decoded from before a seek asked meanwhile
        if (more) {
            m_queuedBytes += chunk.size();
            m_queue.push_back(std::move(chunk));
        } else {
            m_workerDone = true;
        }
        m_queueCv.notify_all();
    }
}

}  // namespace engine
