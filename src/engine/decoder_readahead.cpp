// The decoder's read-ahead: once reading starts, a thread of the decoder's own demuxes and
// decodes into a bounded queue, so that decoding overlaps with the work of the stages
// pulling from it, and so that nothing waiting on the file's storage holds a lock.
//
// While the thread runs, only it touches the demuxer, the codec and m_pending; seeks are
// handed to it (setPositionImpl), and the reading side takes decoded blocks from the queue
// (readahead.h: ReadAheadQueue, which states who waits for what).
// The thread holds a reference to its decoder, so freeing the decoder never waits for a
// read of the file: the thread is told to stop (freed()) and the decoder goes with its
// last reference, on whichever thread drops that.
#include "engine/decoder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// How long setPositionImpl waits for the thread to carry a seek out, so that its outcome
// can be the call's result. A thread held up by the file's storage answers later: the
// outcome then comes with the next read.
constexpr auto kSeekAnswer = std::chrono::milliseconds(50);
}  // namespace

std::int64_t FileDecoder::readImpl(void* buffer, std::uint64_t bytes)
{
    auto* dst = static_cast<std::uint8_t*>(buffer);
    const std::uint64_t fb = format().frameBytes();
    std::uint64_t done = 0;
    std::uint64_t counted = 0;  // of done, already in m_position
    std::int64_t reached = -1;  // the frame after the last one delivered, as the queue knows it
    const auto settle = [&] {
        if (reached >= 0)
            m_position = reached;
        else
            m_position += std::int64_t((done - counted) / fb);
    };
    if (m_clipToLength) {
        const std::int64_t from = m_loopSet && m_position >= m_length ? 0 : m_position;
        bytes = std::min<std::uint64_t>(bytes, std::uint64_t(std::max<std::int64_t>(0, m_length - from)) * fb);
    }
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
                    settle();
                    return reportFault(std::int64_t(done));
                }
                break;
            }
            m_position += std::int64_t((done - counted) / fb);  // the thread starts from there
            counted = done;
            startWorker();
            if (!m_workerRunning.load())
                break;  // freed: nothing more is read
        }
        ReadAheadQueue::TakeInfo taken;
        const std::size_t n = m_readAhead.take(dst + done, std::size_t(bytes - done), &taken, done > 0);
        if (n > 0 && taken.end >= 0)
            reached = taken.end;
        done += n;
        if (taken.join)
            break;  // the loop's return: the next read starts there
        if (n == 0) {
            // The thread finished; a fault it stored is visible once the queue says so.
            if (m_faultCode != BASS_OK) {
                settle();
                return reportFault(std::int64_t(done));
            }
            break;
        }
    }
    settle();
    return std::int64_t(done);
}

bool FileDecoder::setLoop(std::int64_t start, std::int64_t end)
{
    const std::int64_t length = currentLength();
    if (start >= 0 && length > 0)
        end = std::min(end, length);
    if (start >= 0 && end <= start) {
        setError(BASS_ERROR_ILLPARAM, "The loop region is empty.");
        return false;
    }
    if (start < 0 && !m_loopSet) {
        setOk();
        return true;
    }
    m_loopSet = start >= 0;
    m_faultReported = false;
    // Before the thread runs, what was decoded is decoded again by it: the seek this hands
    // it comes before any filling.
    m_readAhead.setLoop(start, end, m_position);
    if (!m_workerRunning.load()) {
        startWorker();
        if (!m_workerRunning.load()) {
            setError(BASS_ERROR_HANDLE, "The stream has been freed.");
            return false;
        }
    }
    setOk();
    return true;
}

bool FileDecoder::waitReadable(std::chrono::milliseconds timeout)
{
    if (!m_workerRunning.load())
        return true;  // reading decodes the first block itself, or starts the thread
    // Half the queue: far more than a block of any stage over the decoder takes.
    return m_readAhead.waitFilled(kReadAheadBytes / 2, timeout);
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
    m_position = target;
    const std::uint64_t request = m_readAhead.seek(target);
    int error = BASS_OK;
    std::string detail;
    if (m_readAhead.waitAnswer(request, kSeekAnswer, error, detail) && error != BASS_OK) {
        setError(error, detail);
        return false;
    }
    setOk();
    return true;
}

bool FileDecoder::endedImpl()
{
    if (m_clipToLength && m_position >= m_length && !m_loopSet)
        return true;
    // A failed stream is not over until a read has reported why.
    if (m_faultCode != BASS_OK && !m_faultReported)
        return false;
    if (m_workerRunning.load())
        return m_readAhead.drained();
    return m_eof && m_pendingOffset >= m_pending.size();
}

void FileDecoder::freed()
{
    m_readAhead.stop();
    cancelBackgroundScan();
}

void FileDecoder::startWorker()
{
    if (!m_readAhead.restart())
        return;  // freed: nothing reads any more
    m_producePos = m_position;
    m_workerRunning.store(true);
    m_worker = std::thread([self = shared_from_this()] { self->workerLoop(); });
}

void FileDecoder::stopWorker()
{
    if (!m_workerRunning.load())
        return;
    m_readAhead.stop();
    // The thread holds a reference to the decoder: when it drops the last one, the decoder
    // ends on that thread, which cannot wait for itself.
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else
        m_worker.join();
    m_workerRunning.store(false);
}

void FileDecoder::returnToLoopStart(const ReadAheadQueue::Work& work)
{
    if (seekNow(work.loopStart)) {
        m_producePos = work.loopStart;
        return;
    }
    m_faultDetail = lastErrorDetail();
    m_faultCode = lastError();
    m_readAhead.finish(work.generation);
}

void FileDecoder::workerLoop()
{
    for (;;) {
        const ReadAheadQueue::Work work = m_readAhead.next();
        switch (work.kind) {
        case ReadAheadQueue::Work::Stop:
            return;
        case ReadAheadQueue::Work::Seek: {
            setOk();
            const bool moved = seekNow(work.target);
            if (moved)
                m_producePos = work.target;
            const int error = moved ? BASS_OK : lastError();
            const std::string detail = moved ? std::string() : lastErrorDetail();
            if (!moved) {
                // Reported by the next read when the caller no longer waited for it (a
                // later seek replaces it); stored before the answer lets the caller go on.
                m_faultDetail = detail;
                m_faultCode = error;
            }
            if (m_readAhead.answerSeek(work.generation, error, detail) && !moved)
                m_readAhead.finish(work.generation);
            break;
        }
        case ReadAheadQueue::Work::Fill:
            if (decodeMore()) {
                ReadAheadQueue::Block block = m_readAhead.spareBlock();
                block.assign(m_pending.begin() + std::ptrdiff_t(m_pendingOffset), m_pending.end());
                const std::int64_t start = m_producePos;
                std::int64_t frames = std::int64_t(block.size() / format().frameBytes());
                const bool returns = work.looping() && start < work.loopEnd && start + frames >= work.loopEnd;
                if (returns) {
                    frames = work.loopEnd - start;
                    block.resize(std::size_t(frames) * format().frameBytes());
                }
                m_producePos = start + frames;
                m_readAhead.push(work.generation, std::move(block), start);
                if (returns)
                    returnToLoopStart(work);
            } else if (work.looping() && m_faultCode == BASS_OK && m_producePos > work.loopStart
                       && m_producePos < work.loopEnd) {
                returnToLoopStart(work);  // the file ended inside the loop
            } else
                m_readAhead.finish(work.generation);
            break;
        }
    }
}

}  // namespace engine
