// A lock-free ring of interleaved float frames between exactly two threads.
//
// Contract:
// - One writer thread (the playback feeder) calls writable() and write(). One reader
//   thread (the output's real-time thread) calls read(). Neither ever blocks, locks or
//   allocates; only the constructor allocates.
// - A third party (the player's control side) may call discardTo() at any time: the
//   reader skips every frame before that index at its next read. While the reader is
//   known not to run (the output is stopped), the control side may instead move the
//   read index itself with resetReadTo().
// - Frame indices count up for ever (64 bits do not wrap in practice); a frame's slot is
//   its index modulo the capacity, which is a power of two.
// - Memory orders: write() fills the slots, then publishes the write index with release;
//   read() loads it with acquire, so it sees the frames it is allowed to read. read()
//   publishes its read index with release after copying out; writable() loads it with
//   acquire, so the writer never overwrites a slot the reader is still copying. The
//   discard index is published with release and loaded with acquire by the reader.
// - Capacity: `capacity` frames can be buffered at most; writable() says how many frames
//   fit now, and write() must not be given more.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace engine {

class SpscRing {
public:
    // capacity: frames, a power of two; channels: floats per frame.
    SpscRing(std::uint64_t capacity, unsigned channels)
        : m_capacity(capacity), m_channels(channels), m_data(new float[capacity * channels]())
    {
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::uint64_t capacity() const { return m_capacity; }
    unsigned channels() const { return m_channels; }

    // ---- writer ----
    // Frames buffered and not yet read (the writer's view: never more than there are).
    std::uint64_t buffered() const
    {
        return m_write.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire);
    }
    std::uint64_t writable() const { return m_capacity - buffered(); }
    // The index the next written frame gets.
    std::uint64_t writeIndex() const { return m_write.load(std::memory_order_relaxed); }
    // Appends `frames` frames (at most writable()).
    void write(const float* data, std::uint64_t frames)
    {
        const std::uint64_t write = m_write.load(std::memory_order_relaxed);
        const std::uint64_t at = write & (m_capacity - 1);
        const std::uint64_t first = std::min(frames, m_capacity - at);
        std::memcpy(&m_data[at * m_channels], data, first * m_channels * sizeof(float));
        std::memcpy(&m_data[0], data + first * m_channels, (frames - first) * m_channels * sizeof(float));
        m_write.store(write + frames, std::memory_order_release);
    }

    // ---- reader ----
    // Takes up to maxFrames frames, skipping those before the discard index: each(frame, i,
    // n) is called for the i-th of the n frames taken (frame points at its channels()
    // floats). Returns n.
    template <typename Each>
    std::size_t read(std::size_t maxFrames, Each&& each)
    {
        const std::uint64_t discard = m_discard.load(std::memory_order_acquire);
        const std::uint64_t read = std::max(m_read.load(std::memory_order_relaxed), discard);
        const std::uint64_t write = m_write.load(std::memory_order_acquire);
        const std::size_t n = std::size_t(std::min<std::uint64_t>(write - read, maxFrames));
        const std::uint64_t mask = m_capacity - 1;
        for (std::size_t i = 0; i < n; ++i)
            each(&m_data[((read + i) & mask) * m_channels], i, n);
        m_read.store(read + n, std::memory_order_release);
        return n;
    }
    // The index of the next frame the reader takes (any thread; for the end of a stream).
    std::uint64_t readIndex() const
    {
        return std::max(m_read.load(std::memory_order_acquire), m_discard.load(std::memory_order_acquire));
    }

    // ---- control ----
    // The reader skips every frame before index at its next read.
    void discardTo(std::uint64_t index) { m_discard.store(index, std::memory_order_release); }
    // Only while no read() runs: the next read starts at index.
    void resetReadTo(std::uint64_t index) { m_read.store(index, std::memory_order_release); }

private:
    const std::uint64_t m_capacity;
    const unsigned m_channels;
    const std::unique_ptr<float[]> m_data;
    std::atomic<std::uint64_t> m_write{0};    // stored by the writer only
    std::atomic<std::uint64_t> m_read{0};     // stored by the reader (or resetReadTo while it is stopped)
    std::atomic<std::uint64_t> m_discard{0};  // stored by the control side
};

}  // namespace engine
