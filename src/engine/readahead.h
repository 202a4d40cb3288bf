// The bounded queue between a decoder's read-ahead thread and the side that reads the
// stream.
//
// Producer: one thread (the read-ahead) asks next() what to do: stop, carry out a seek, or
// fill. It fills by pushing decoded blocks until the queue holds `capacity` bytes or more
// (next() then waits for room), and calls finish() at the end of the stream or on a fault.
// Consumer: one reader at a time takes bytes in the order they were pushed (take()), and may
// wait for a level (waitFilled()). Seeks come from the reading side: seek() empties the
// queue and starts a new generation; blocks and ends of an older generation, produced while
// the seek was on its way, are dropped, so nothing decoded before a seek is ever read after
// it. The asker may wait a bounded time for the producer's answer (waitAnswer()).
// stop() is final: it wakes every wait on either side; next() returns Stop from then on and
// take() returns 0 once the queue is empty.
//
// Capacity: the producer asks for work only while fewer than `capacity` bytes are queued, so
// the queue holds at most capacity plus one block. Once full, it rests until the reader has
// taken it down to three quarters (or a seek emptied it): it then fills a run of blocks at
// one wake-up instead of waking for every block the reader takes.
// Blocks the reader has emptied are kept (a few) for the producer to fill again
// (spareBlock()), so that steady decoding neither allocates nor frees: freeing on the reader's
// thread what the producer's allocated makes the allocator hand pages back and fault them in
// again, block after block.
// All state is under one mutex, held while blocks go in and out (take() copies the bytes it
// hands over under it), never while the producer decodes.
// Loop: each block may carry the frame of its first sample. With a loop region set
// (setLoop), the producer returns from its end to its start, so a block that does not
// continue where the one before ended is a join; one take() never crosses a join, so the
// reader always knows the frame it has reached (TakeInfo). Changing the loop keeps the
// queued blocks that still follow the new region and drops the rest.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ReadAheadQueue {
public:
    using Block = std::vector<std::uint8_t>;

    // frameBytes: the bytes of one frame, for the blocks' positions (0: positions unknown).
    explicit ReadAheadQueue(std::size_t capacity, std::size_t frameBytes = 0)
        : m_capacity(capacity), m_resumeBelow(capacity - capacity / 4), m_frameBytes(frameBytes)
    {
    }
    ReadAheadQueue(const ReadAheadQueue&) = delete;
    ReadAheadQueue& operator=(const ReadAheadQueue&) = delete;

    // --- producer ---

    struct Work {
        enum Kind { Stop, Seek, Fill } kind;
        std::int64_t target;      // Seek: where to
        std::uint64_t generation; // pass back to answerSeek, push and finish
        // The loop region in frames, [loopStart, loopEnd); loopEnd <= loopStart: none.
        std::int64_t loopStart = -1;
        std::int64_t loopEnd = -1;
        bool looping() const { return loopEnd > loopStart && loopStart >= 0; }
    };
    // Waits until stopped, a seek is asked, or the queue has room and the stream is not
    // finished. A seek asked comes first, and only the latest of several.
    Work next()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_stop || m_seekTarget >= 0 || (!m_done && !m_resting && m_bytes < m_capacity); });
        if (m_stop)
            return {Work::Stop, -1, m_generation, m_loopStart, m_loopEnd};
        if (const std::int64_t target = std::exchange(m_seekTarget, -1); target >= 0)
            return {Work::Seek, target, m_generation, m_loopStart, m_loopEnd};
        return {Work::Fill, -1, m_generation, m_loopStart, m_loopEnd};
    }
    // Records the outcome of a seek (error BASS_OK when it moved) for waitAnswer; true when
    // no later seek was asked meanwhile.
    bool answerSeek(std::uint64_t generation, int error, std::string detail)
    {
        bool current = false;
        {
            std::lock_guard lock(m_mutex);
            m_answered = generation;
            m_answerError = error;
            m_answerDetail = std::move(detail);
            current = generation == m_generation;
        }
        m_cv.notify_all();
        return current;
    }
    // Appends a block whose first frame is `start` (-1: not known); false when it was
    // dropped (a seek or a loop change came after it was decoded).
    bool push(std::uint64_t generation, Block block, std::int64_t start = -1)
    {
        {
            std::lock_guard lock(m_mutex);
            if (generation != m_generation)
                return false;
            m_bytes += block.size();
            m_blocks.push_back(std::move(block));
            m_starts.push_back(start);
            if (m_bytes >= m_capacity)
                m_resting = true;
        }
        m_cv.notify_all();
        return true;
    }
    // The stream ends (or failed) after what was pushed; next() fills no more until a seek.
    bool finish(std::uint64_t generation)
    {
        {
            std::lock_guard lock(m_mutex);
            if (generation != m_generation)
                return false;
            m_done = true;
        }
        m_cv.notify_all();
        return true;
    }

    // An empty block to fill and push: one the reader has emptied when there is one (its
    // storage kept), else a new one.
    Block spareBlock()
    {
        std::lock_guard lock(m_mutex);
        if (m_spare.empty())
            return {};
        Block b = std::move(m_spare.back());
        m_spare.pop_back();
        b.clear();
        return b;
    }

    // --- consumer ---

    struct TakeInfo {
        std::int64_t end = -1;  // the frame after the last one taken; -1 when not known
        bool join = false;      // stopped before a join (returned 0 when `continuing`)
    };
    // Copies up to `bytes` into dst in order, waiting while the queue is empty and the
    // stream neither finished nor stopped; 0 at the end. Never copies across a join; with
    // `continuing` (the caller's read has data already) not even into one.
    std::size_t take(void* dst, std::size_t bytes, TakeInfo* info = nullptr, bool continuing = false)
    {
        auto* out = static_cast<std::uint8_t*>(dst);
        std::size_t done = 0;
        bool wake = false;
        bool join = false;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [&] { return !m_blocks.empty() || m_done || m_stop; });
            while (done < bytes && !m_blocks.empty()) {
                if ((done > 0 || continuing) && joinsAtFront()) {
                    join = true;
                    break;
                }
                Block& front = m_blocks.front();
                const std::int64_t start = m_starts.front();
                const std::size_t n = std::min(front.size() - m_frontTaken, bytes - done);
                std::memcpy(out + done, front.data() + m_frontTaken, n);
                m_frontTaken += n;
                m_bytes -= n;
                done += n;
                if (m_frameBytes > 0)
                    m_takenEnd = start >= 0 ? start + std::int64_t(m_frontTaken / m_frameBytes)
                                 : m_takenEnd >= 0 ? m_takenEnd + std::int64_t(n / m_frameBytes)
                                                   : -1;
                if (m_frontTaken == front.size()) {
                    if (m_spare.size() < kSpareBlocks)
                        m_spare.push_back(std::move(front));
                    m_blocks.pop_front();
                    m_starts.pop_front();
                    m_frontTaken = 0;
                }
            }
            if (info) {
                info->end = m_takenEnd;
                info->join = join;
            }
            if (m_resting && m_bytes < m_resumeBelow) {
                m_resting = false;
                wake = true;
            }
        }
        // Only the producer waits for room, and only while resting.
        if (wake)
            m_cv.notify_all();
        return done;
    }
    // Waits at most timeout until `bytes` are queued, the stream finished with no seek
    // pending, or the queue stopped; false when the time ran out.
    bool waitFilled(std::size_t bytes, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_stop || (m_done && m_seekTarget < 0) || m_bytes >= bytes; });
    }
    // Finished, no seek pending, and everything taken.
    bool drained()
    {
        std::lock_guard lock(m_mutex);
        return m_done && m_seekTarget < 0 && m_blocks.empty();
    }
    // Empties the queue and hands a seek to the producer; returns its generation.
    std::uint64_t seek(std::int64_t target)
    {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            m_blocks.clear();
            m_starts.clear();
            m_frontTaken = 0;
            m_bytes = 0;
            m_resting = false;
            m_seekTarget = target;
            m_takenEnd = -1;
            m_done = false;
            generation = ++m_generation;
        }
        m_cv.notify_all();
        return generation;
    }
    // Sets the loop region [start, end) in frames (end <= start: none). The queued audio
    // that still follows the stream the new region gives (from `readPos`, the frame the
    // reader has reached, when the queue does not know it) is kept; the rest is dropped and
    // the producer sent to where the kept part continues. Returns that seek's generation.
    std::uint64_t setLoop(std::int64_t start, std::int64_t end, std::int64_t readPos)
    {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            const bool looping = end > start && start >= 0;
            m_loopStart = looping ? start : -1;
            m_loopEnd = looping ? end : -1;
            std::int64_t next = m_takenEnd >= 0 ? m_takenEnd : readPos;
            if (looping && next >= end)
                next = start;  // decoded past the new end already: back to the start
            std::size_t kept = 0;
            if (m_frameBytes > 0) {
                for (; kept < m_blocks.size(); ++kept) {
                    Block& block = m_blocks[kept];
                    const std::size_t offset = kept == 0 ? m_frontTaken : 0;
                    const std::int64_t blockStart = m_starts[kept];
                    const std::int64_t from = blockStart + std::int64_t(offset / m_frameBytes);
                    if (blockStart < 0 || from != next)
                        break;
                    const std::int64_t to = blockStart + std::int64_t(block.size() / m_frameBytes);
                    if (looping && from < end && to > end) {
                        block.resize(std::size_t(end - blockStart) * m_frameBytes);
                        ++kept;
                        next = start;
                        break;
                    }
                    next = looping && to == end ? start : to;
                }
            }
            while (m_blocks.size() > kept) {
                m_blocks.pop_back();
                m_starts.pop_back();
            }
            if (m_blocks.empty())
                m_frontTaken = 0;
            m_bytes = 0;
            for (std::size_t i = 0; i < m_blocks.size(); ++i)
                m_bytes += m_blocks[i].size() - (i == 0 ? m_frontTaken : 0);
            // take() wakes only a resting producer: a queue kept full must rest, or the
            // producer would sleep through the reader emptying it.
            m_resting = m_bytes >= m_capacity;
            m_seekTarget = next;
            m_done = false;
            generation = ++m_generation;
        }
        m_cv.notify_all();
        return generation;
    }
    // Waits at most timeout for the producer's answer to a seek; true with its outcome
    // when it came in time.
    bool waitAnswer(std::uint64_t generation, std::chrono::milliseconds timeout, int& error, std::string& detail)
    {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, timeout, [&] { return m_answered == generation || m_stop; }) || m_answered != generation)
            return false;
        error = m_answerError;
        detail = m_answerDetail;
        return true;
    }

    // --- either side ---

    // A producer (re)starting fills from where the stream is; false once stopped.
    bool restart()
    {
        std::lock_guard lock(m_mutex);
        m_done = false;
        m_resting = m_bytes >= m_capacity;
        return !m_stop;
    }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
    }
    bool stopped()
    {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

private:
    // The front block does not continue where the last taken frame was.
    bool joinsAtFront() const
    {
        return m_frontTaken == 0 && m_takenEnd >= 0 && m_starts.front() >= 0 && m_starts.front() != m_takenEnd;
    }

    static constexpr std::size_t kSpareBlocks = 16;
    const std::size_t m_capacity;
    const std::size_t m_resumeBelow;  // a resting producer fills again below this level
    const std::size_t m_frameBytes;
    std::deque<std::int64_t> m_starts;  // each queued block's first frame (-1 not known)
    std::int64_t m_takenEnd = -1;       // the frame after the last one taken; -1 not known
    std::int64_t m_loopStart = -1;
    std::int64_t m_loopEnd = -1;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Block> m_blocks;
    std::size_t m_frontTaken = 0;  // bytes of the front block already taken
    std::size_t m_bytes = 0;       // bytes queued and not taken
    bool m_resting = false;        // the queue was full: no filling until below m_resumeBelow
    std::vector<Block> m_spare;    // emptied blocks, their storage kept for the producer
    bool m_stop = false;
    bool m_done = false;                // finished since the last seek
    std::int64_t m_seekTarget = -1;     // a seek for the producer; -1 none
    std::uint64_t m_generation = 0;     // counts seeks asked
    std::uint64_t m_answered = 0;       // the last seek the producer answered, and its outcome
    int m_answerError = 0;
    std::string m_answerDetail;
};

}  // namespace engine
