// The playback ring between the feeder and the output's real-time thread.
#include "engine/spscring.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using engine::SpscRing;

namespace {

// Frames numbered from `first`: every channel of frame k holds k (and k + 0.5 for the second).
std::vector<float> numbered(std::uint64_t first, std::uint64_t frames)
{
    std::vector<float> v;
    for (std::uint64_t k = first; k < first + frames; ++k) {
        v.push_back(float(k));
        v.push_back(float(k) + 0.5f);
    }
    return v;
}

// Reads up to maxFrames; the frames' numbers.
std::vector<float> take(SpscRing& ring, std::size_t maxFrames)
{
    std::vector<float> got;
    ring.read(maxFrames, [&](const float* f, std::size_t, std::size_t) {
        got.push_back(f[0]);
        QCOMPARE(f[1], f[0] + 0.5f);
    });
    return got;
}

}  // namespace

class TestRing : public QObject {
    Q_OBJECT
private slots:
    void fullAndEmpty()
    {
        SpscRing ring(8, 2);
        QCOMPARE(ring.writable(), std::uint64_t(8));
        QVERIFY(take(ring, 4).empty());
        ring.write(numbered(0, 8).data(), 8);
        QCOMPARE(ring.writable(), std::uint64_t(0));
        QCOMPARE(ring.buffered(), std::uint64_t(8));
        QCOMPARE(take(ring, 100), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(ring.writable(), std::uint64_t(8));
        QVERIFY(take(ring, 100).empty());
    }

    void wrapsAround()
    {
        // Writes of 3 frames into 8 slots cross the end again and again; every frame comes
        // out once, in order.
        SpscRing ring(8, 2);
        std::uint64_t next = 0;
        float expected = 0;
        for (int round = 0; round < 20; ++round) {
            ring.write(numbered(next, 3).data(), 3);
            next += 3;
            for (float v : take(ring, 2 + round % 2))
                QCOMPARE(v, expected++);
            if (ring.writable() < 3)
                for (float v : take(ring, 8))
                    QCOMPARE(v, expected++);
        }
        for (float v : take(ring, 8))
            QCOMPARE(v, expected++);
        QCOMPARE(expected, float(next));
    }

    void discardSkipsWhatWasBuffered()
    {
        SpscRing ring(16, 2);
        ring.write(numbered(0, 10).data(), 10);
        QCOMPARE(take(ring, 2), (std::vector<float>{0, 1}));
        ring.discardTo(ring.writeIndex());
        ring.write(numbered(10, 2).data(), 2);
        QCOMPARE(take(ring, 8), (std::vector<float>{10, 11}));
        QCOMPARE(ring.readIndex(), std::uint64_t(12));
        // With the reader stopped, the control side moves the read index itself.
        ring.write(numbered(12, 4).data(), 4);
        ring.resetReadTo(ring.writeIndex());
        QCOMPARE(ring.buffered(), std::uint64_t(0));
        QVERIFY(take(ring, 8).empty());
    }

    void twoThreads()
    {
        // A writer and a reader at full speed through a small ring: every frame arrives
        // once, in order, intact.
        constexpr std::uint64_t total = 500000;
        SpscRing ring(64, 2);
        std::atomic<bool> bad{false};
        std::thread reader([&] {
            std::uint64_t expected = 0;
            while (expected < total) {
                ring.read(17, [&](const float* f, std::size_t, std::size_t) {
                    if (f[0] != float(expected % 1000000) || f[1] != f[0] + 0.5f)
                        bad = true;
                    ++expected;
                });
            }
        });
        std::uint64_t next = 0;
        std::vector<float> block;
        while (next < total) {
            const std::uint64_t n = std::min<std::uint64_t>({ring.writable(), 23, total - next});
            if (n == 0)
                continue;
            block.clear();
            for (std::uint64_t k = next; k < next + n; ++k) {
                block.push_back(float(k % 1000000));
                block.push_back(float(k % 1000000) + 0.5f);
            }
            ring.write(block.data(), n);
            next += n;
        }
        reader.join();
        QVERIFY(!bad);
        QCOMPARE(ring.buffered(), std::uint64_t(0));
    }
};

QTEST_GUILESS_MAIN(TestRing)
#include "tst_ring.moc"
