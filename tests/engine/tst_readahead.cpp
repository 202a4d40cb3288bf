// The decoder's read-ahead queue: bounded, in order, seeks drop what came before them, and
// stop() releases every wait.
#include "engine/readahead.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

using engine::ReadAheadQueue;
using Work = ReadAheadQueue::Work;

namespace {

// `size` bytes counting on from `first` (mod 256).
ReadAheadQueue::Block numbered(unsigned first, std::size_t size)
{
    ReadAheadQueue::Block b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t(first + i);
    return b;
}

// A producer that fills with blocks of `blockSize` until stopped or `total` bytes went in.
struct Producer {
    ReadAheadQueue& queue;
    std::atomic<std::size_t> pushed{0};
    std::thread thread;

    Producer(ReadAheadQueue& q, std::size_t blockSize, std::size_t total) : queue(q)
    {
        thread = std::thread([this, blockSize, total] {
            for (;;) {
                const Work w = queue.next();
                if (w.kind == Work::Stop)
                    return;
                if (w.kind != Work::Fill)
                    continue;
                const std::size_t n = std::min(blockSize, total - pushed);
                if (n == 0 || !queue.push(w.generation, numbered(unsigned(pushed), n))) {
                    queue.finish(w.generation);
                    continue;
                }
                pushed += n;
            }
        });
    }
    ~Producer()
    {
        queue.stop();
        thread.join();
    }
};

}  // namespace

class TestReadAhead : public QObject {
    Q_OBJECT
private slots:
    void staysWithinCapacity()
    {
        // Nobody reads: the producer stops asking for work once the queue holds the
        // capacity. It rests while the reader takes it down to three quarters (75 bytes
        // here), then fills it to the capacity again in one run.
        ReadAheadQueue queue(100);
        Producer p(queue, 40, 1000);
        QTRY_COMPARE(p.pushed.load(), std::size_t(120));
        QVERIFY(!queue.waitFilled(121, std::chrono::milliseconds(50)));
        QCOMPARE(p.pushed.load(), std::size_t(120));
        std::uint8_t buf[40];
        QCOMPARE(queue.take(buf, 40), std::size_t(40));  // 80 left
        QVERIFY(!queue.waitFilled(81, std::chrono::milliseconds(50)));
        QCOMPARE(p.pushed.load(), std::size_t(120));
        QCOMPARE(queue.take(buf, 40), std::size_t(40));  // 40 left: 40 + 40 + 40 again
        QTRY_COMPARE(p.pushed.load(), std::size_t(200));
        QVERIFY(!queue.waitFilled(121, std::chrono::milliseconds(50)));
        QCOMPARE(p.pushed.load(), std::size_t(200));
    }

    void emptiedBlocksAreFilledAgain()
    {
        // A block the reader has emptied comes back to the producer with its storage.
        ReadAheadQueue queue(1000);
        QVERIFY(queue.spareBlock().empty());
        const Work w = queue.next();
        QCOMPARE(w.kind, Work::Fill);
        ReadAheadQueue::Block b = numbered(0, 300);
        const std::uint8_t* storage = b.data();
        QVERIFY(queue.push(w.generation, std::move(b)));
        std::uint8_t buf[300];
        QCOMPARE(queue.take(buf, 200), std::size_t(200));
        QVERIFY(queue.spareBlock().capacity() == 0);  // still being read
        QCOMPARE(queue.take(buf, 200), std::size_t(100));
        const ReadAheadQueue::Block spare = queue.spareBlock();
        QVERIFY(spare.empty());
        QCOMPARE(spare.data(), storage);
        QVERIFY(queue.spareBlock().capacity() == 0);
    }

    void twoThreadsKeepOrder()
    {
        // Blocks of 37 bytes read in takes of 53: every byte comes once, in order, and the
        // end comes after the last.
        const std::size_t total = 50000;
        ReadAheadQueue queue(512);
        Producer p(queue, 37, total);
        std::size_t got = 0;
        std::uint8_t buf[53];
        while (const std::size_t n = queue.take(buf, sizeof buf)) {
            for (std::size_t i = 0; i < n; ++i)
                QCOMPARE(buf[i], std::uint8_t(got + i));
            got += n;
        }
        QCOMPARE(got, total);
        QVERIFY(queue.drained());
    }

    void seekDropsWhatCameBefore()
    {
        ReadAheadQueue queue(100);
        QCOMPARE(queue.next().kind, Work::Fill);
        const std::uint64_t before = queue.next().generation;
        QVERIFY(queue.push(before, numbered(0, 10)));
        const std::uint64_t first = queue.seek(500);
        const std::uint64_t second = queue.seek(700);
        QVERIFY(!queue.push(before, numbered(0, 10)));  // decoded while the seek was on its way
        QVERIFY(!queue.finish(before));
        const Work w = queue.next();
        QCOMPARE(w.kind, Work::Seek);
        QCOMPARE(w.target, std::int64_t(700));  // only the latest is carried out
        QCOMPARE(w.generation, second);
        QVERIFY(!queue.answerSeek(first, 0, {}));
        QVERIFY(queue.answerSeek(second, 7, "no such place"));
        int error = 0;
        std::string detail;
        QVERIFY(queue.waitAnswer(second, std::chrono::milliseconds(0), error, detail));
        QCOMPARE(error, 7);
        QCOMPARE(detail, std::string("no such place"));
        QVERIFY(queue.push(second, numbered(9, 5)));
        QVERIFY(queue.finish(second));
        std::uint8_t buf[20];
        QCOMPARE(queue.take(buf, sizeof buf), std::size_t(5));
        QCOMPARE(buf[0], std::uint8_t(9));
        QCOMPARE(queue.take(buf, sizeof buf), std::size_t(0));
        QVERIFY(queue.drained());
    }

    void loopOverAFullQueueFillsAgain()
    {
        // The whole loop [0, 30) frames is queued (a full queue) when the loop is set: it is
        // kept, the producer goes back to the loop's start, and once the reader has taken
        // the queue down it fills again, with no wake-up lost.
        ReadAheadQueue queue(100, 4);
        std::uint64_t generation = queue.next().generation;
        for (std::int64_t frame = 0; frame < 30; frame += 10)
            QVERIFY(queue.push(generation, numbered(unsigned(frame), 40), frame));
        generation = queue.setLoop(0, 30, 0);
        const Work seek = queue.next();
        QCOMPARE(seek.kind, Work::Seek);
        QCOMPARE(seek.target, std::int64_t(0));
        QVERIFY(queue.answerSeek(generation, 0, {}));
        std::atomic<bool> filled{false};
        std::thread producer([&] {
            const Work w = queue.next();
            filled = w.kind == Work::Fill && queue.push(w.generation, numbered(0, 40), 0);
        });
        std::uint8_t buf[80];
        QCOMPARE(queue.take(buf, 80), std::size_t(80));
        QVERIFY(queue.waitFilled(80, std::chrono::milliseconds(2000)));
        queue.stop();
        producer.join();
        QVERIFY(filled);
    }

    void stopReleasesWaits_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("producer waiting for room") << 0;
        QTest::newRow("reader waiting for data") << 1;
        QTest::newRow("reader waiting for a level") << 2;
        QTest::newRow("seek waiting for its answer") << 3;
    }
    void stopReleasesWaits()
    {
        QFETCH(int, which);
        ReadAheadQueue queue(10);
        if (which == 0)
            QVERIFY(queue.push(queue.next().generation, numbered(0, 10)));
        const std::uint64_t seek = which == 3 ? queue.seek(1) : 0;
        // Each wait gives what it returns when released by stop().
        const std::function<bool()> waits[] = {
            [&] { return queue.next().kind == Work::Stop; },
            [&] {
                std::uint8_t b[4];
                return queue.take(b, 4) == 0;
            },
            [&] { return queue.waitFilled(100, std::chrono::minutes(5)); },
            [&] {
                int error = 0;
                std::string detail;
                return !queue.waitAnswer(seek, std::chrono::minutes(5), error, detail);
            },
        };
        std::atomic<int> outcome{-1};
        std::thread waiter([&] { outcome = waits[which]() ? 1 : 0; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCOMPARE(outcome.load(), -1);  // still waiting
        queue.stop();
        waiter.join();
        QCOMPARE(outcome.load(), 1);
        QVERIFY(!queue.restart());
    }
};

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
