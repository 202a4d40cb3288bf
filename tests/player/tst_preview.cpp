// The preview core over an engine double: it alone owns the stream (freed once, on replace,
// close and destruction), keeps the sound for the next stream, turns played seconds into
// source positions, and takes an end notification only for the stream it still holds.
#include "player/core/preview.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

// A stream of a 60 s mono 16-bit file at 1000 bytes per second, kept in memory.
struct FakeState {
    int alive = 0;           // streams not yet destroyed
    int opened = 0;
    quint64 position = 0;
    bool playing = false;
    std::function<void()> onEnd;  // of the stream opened last
};

class FakeStream : public player::PreviewStream {
public:
    explicit FakeStream(FakeState& s) : s(s) { ++s.alive; }
    ~FakeStream() override { --s.alive; }
    std::optional<quint64> lengthBytes() const override { return 60000; }
    std::optional<quint64> positionBytes() const override { return s.position; }
    bool setPositionBytes(quint64 bytes) override
    {
        s.position = bytes;
        return true;
    }
    double bytesToSeconds(quint64 bytes) const override { return double(bytes) / 1000.0; }
    std::optional<quint64> secondsToBytes(double seconds) const override { return quint64(seconds * 1000.0); }
    quint32 frameBytes() const override { return 2; }
    std::optional<player::PreviewFault> play(bool restart) override
    {
        if (restart)
            s.position = 0;
        s.playing = true;
        return std::nullopt;
    }
    void pause() override { s.playing = false; }
    void stop() override { s.playing = false; }
    bool isPlaying() const override { return s.playing; }
    bool isAlive() const override { return true; }
    void setKey(double) override {}
    void setTempo(double) override {}
    void setVolume(int) override {}

private:
    FakeState& s;
};

class FakeEngine : public player::PreviewEngine {
public:
    Opened open(const QString& path, std::function<void()> onEnd) override
    {
        if (path.endsWith(QLatin1String(".bad")))
            return {nullptr, -1, QStringLiteral("The file's format is not supported")};
        ++s.opened;
        s.onEnd = std::move(onEnd);
        return {std::make_unique<FakeStream>(s), 60000, {}};
    }
    FakeState s;
};

}  // namespace

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void ownsTheStreamAlone();
    void playedTime_data();
    void playedTime();
    void endOnlyForTheStreamHeld();
};

void TestPreview::ownsTheStreamAlone()
{
    FakeEngine engine;
    {
        player::Preview preview(engine);
        QVERIFY(preview.open("a.wav", {}));
        QCOMPARE(engine.s.alive, 1);
        QVERIFY(preview.open("b.wav", {}));  // the first goes before the second opens
        QCOMPARE(engine.s.alive, 1);
        QVERIFY(!preview.open("c.bad", {}));
        QCOMPARE(engine.s.alive, 0);
        QCOMPARE(preview.path(), QStringLiteral("c.bad"));
        QCOMPARE(preview.error(), QStringLiteral("The file's format is not supported"));
        QVERIFY(!preview.isOpen());
        QCOMPARE(preview.streamId(), std::uint64_t(0));
        QVERIFY(preview.open("d.wav", {}));
        QVERIFY(preview.error().isEmpty());
        preview.close();
        QCOMPARE(engine.s.alive, 0);
        preview.close();  // nothing held: nothing freed twice
        QVERIFY(preview.open("e.wav", {}));
    }
    QCOMPARE(engine.s.alive, 0);  // the destructor frees what is held
}

void TestPreview::playedTime_data()
{
    QTest::addColumn<double>("tempo");
    QTest::addColumn<int>("seekTo");        // played seconds
    QTest::addColumn<quint64>("source");    // source bytes it lands on
    QTest::addColumn<int>("length");        // played seconds
    QTest::addColumn<QString>("total");
    QTest::newRow("100 %") << 100.0 << 20 << quint64(20000) << 60 << "01:00";
    QTest::newRow("200 %: twice as far into the source") << 200.0 << 10 << quint64(20000) << 30 << "00:30";
    QTest::newRow("50 %") << 50.0 << 80 << quint64(40000) << 120 << "02:00";
    QTest::newRow("150 %: down to a whole frame") << 150.0 << 7 << quint64(10498) << 40 << "00:40";
}

void TestPreview::playedTime()
{
    QFETCH(double, tempo);
    QFETCH(int, seekTo);
    QFETCH(quint64, source);
    QFETCH(int, length);
    QFETCH(QString, total);
    FakeEngine engine;
    player::Preview preview(engine);
    QCOMPARE(preview.playedLengthSeconds(), -1);
    QVERIFY(preview.open("a.wav", {0, tempo, 50}));
    QCOMPARE(preview.playedLengthSeconds(), length);
    QCOMPARE(preview.totalTimeText(), total);
    preview.seekPlayed(seekTo);
    QCOMPARE(engine.s.position, source);
    QCOMPARE(preview.playedPositionSeconds(), std::optional<int>(seekTo));
    // A tempo change keeps the place in the music and rescales the played time.
    preview.setTempo(100);
    QCOMPARE(preview.playedPositionSeconds(), std::optional<int>(int(source / 1000)));
    QCOMPARE(preview.totalTimeText(), QStringLiteral("01:00"));
    preview.stop();
    QCOMPARE(engine.s.position, quint64(0));
}

void TestPreview::endOnlyForTheStreamHeld()
{
    FakeEngine engine;
    player::Preview preview(engine);
    QSignalSpy ended(&preview, &player::Preview::ended);

    // From another thread, as the engine sends it: arrives on the preview's thread.
    QVERIFY(preview.open("a.wav", {}));
    QVERIFY(!preview.play());
    engine.s.playing = false;  // played to its end
    std::thread([&] { engine.s.onEnd(); }).join();
    QTRY_COMPARE(ended.count(), 1);

    // For a stream replaced before the notification is handled: nothing.
    std::function<void()> late = engine.s.onEnd;
    late();
    QVERIFY(preview.open("b.wav", {}));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);

    // For a stream started again meanwhile: nothing.
    engine.s.onEnd();
    QVERIFY(!preview.play(true));
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
}

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
