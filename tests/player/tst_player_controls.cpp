// Tempo, key and volume of the player strip: what reaches the preview stream, the resets
// from the link labels, and how the position slider and total time follow the tempo.
//
// The preview runs over a recording engine: every stream is the real engine's, and the
// test sees each key, tempo and volume given to it, with the stream it went to.
#include "playerharness.h"

#include <QElapsedTimer>

#include <vector>

namespace {

struct SoundCall {
    char what;     // 'k' key (semitones), 't' tempo (percent), 'v' volume
    int stream;    // the stream's number: 1 for the first opened, and so on
    double value;
};
std::vector<SoundCall> g_calls;

std::vector<SoundCall> callsOf(char what)
{
    std::vector<SoundCall> calls;
    for (const SoundCall& c : g_calls)
        if (c.what == what)
            calls.push_back(c);
    return calls;
}

// A real stream that records the sound it is given.
class RecordingStream : public player::PreviewStream {
public:
    RecordingStream(std::unique_ptr<player::PreviewStream> real, int number) : real(std::move(real)), number(number) {}
    std::optional<quint64> lengthBytes() const override { return real->lengthBytes(); }
    std::optional<quint64> positionBytes() const override { return real->positionBytes(); }
    bool setPositionBytes(quint64 bytes) override { return real->setPositionBytes(bytes); }
    double bytesToSeconds(quint64 bytes) const override { return real->bytesToSeconds(bytes); }
    std::optional<quint64> secondsToBytes(double seconds) const override { return real->secondsToBytes(seconds); }
    quint32 frameBytes() const override { return real->frameBytes(); }
    std::optional<player::PreviewFault> play(bool restart) override { return real->play(restart); }
    void pause() override { real->pause(); }
    void stop() override { real->stop(); }
    bool isPlaying() const override { return real->isPlaying(); }
    bool isAlive() const override { return real->isAlive(); }
    void setKey(double semitones) override
    {
        g_calls.push_back({'k', number, double(semitones)});
        real->setKey(semitones);
    }
    void setTempo(double percent) override
    {
        g_calls.push_back({'t', number, percent});
        real->setTempo(percent);
    }
    void setVolume(int volume) override
    {
        g_calls.push_back({'v', number, double(volume)});
        real->setVolume(volume);
    }

private:
    std::unique_ptr<player::PreviewStream> real;
    int number;
};

class RecordingEngine : public player::PreviewEngine {
public:
    Opened open(const QString& path, std::function<void()> onEnd) override
    {
        Opened opened = real.open(path, std::move(onEnd));
        if (opened.stream)
            opened.stream = std::make_unique<RecordingStream>(std::move(opened.stream), ++streams);
        return opened;
    }
    int streams = 0;  // the number of the stream opened last

private:
    EnginePreview real;
};

}  // namespace

class TestPlayerControls : public QObject {
    Q_OBJECT
    ToneFiles files;

    static void clearCalls() { g_calls.clear(); }

private slots:
    void initTestCase()
    {
        QVERIFY(files.make());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    }
    void cleanupTestCase() { BASS_Free(); }
    void init() { clearCalls(); }

    void openAppliesKeyTempoVolumeInOrder();
    void keyGoesToStream_data();
    void keyGoesToStream();
    void volumeGoesToStream_data();
    void volumeGoesToStream();
    void resets();
    void tempoGoesToStreamAndChangesPlaybackSpeed();
    void tempoChangeMovesSliderToSamePlace();
    void tempoChangeAfterStop();
    void tempoChangeBeforeAnyOpen();
};

void TestPlayerControls::openAppliesKeyTempoVolumeInOrder()
{
    RecordingEngine engine;
    PlayerHarness h(&engine);
    // Controls changed while nothing is loaded keep their values for the next open.
    h.ui.ComboBox4->setCurrentIndex(15);   // +3
    h.ui.ThinTrackBar2->setValue(125);     // +25%
    h.ui.ThinTrackBar4->setValue(30);      // volume 70
    QCOMPARE(h.preview.sound().keyShift, 3);
    QVERIFY(g_calls.empty());  // no stream yet

    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    // Key, then tempo, then volume, all to the new stream.
    QCOMPARE(g_calls.size(), size_t(3));
    const char order[] = {'k', 't', 'v'};
    const double values[] = {3, 125, 70};
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(g_calls[i].what, order[i]);
        QCOMPARE(g_calls[i].stream, engine.streams);
        QCOMPARE(g_calls[i].value, values[i]);
    }
    QCOMPARE(h.preview.sound().tempoPercent, 125.0);
    QCOMPARE(h.preview.timeFactor(), 0.8f);
}

void TestPlayerControls::keyGoesToStream_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("text");
    QTest::newRow("octave down") << 0 << -12 << "-12 (Octave down)";
    QTest::newRow("one down") << 11 << -1 << "-1 semitone";
    QTest::newRow("two up") << 14 << 2 << "+2 semitones";
    QTest::newRow("octave up") << 24 << 12 << "+12 (Octave up)";
}

void TestPlayerControls::keyGoesToStream()
{
    QFETCH(int, index);
    QFETCH(int, shift);
    QFETCH(QString, text);
    RecordingEngine engine;
    PlayerHarness h(&engine);
    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    clearCalls();
    h.ui.ComboBox4->setCurrentIndex(index);
    QCOMPARE(h.ui.ComboBox4->currentText(), text);
    QCOMPARE(h.preview.sound().keyShift, shift);
    QCOMPARE(callsOf('t').size(), size_t(0));  // the tempo is left as it is
    QVERIFY(!callsOf('k').empty());
    QCOMPARE(callsOf('k').back().stream, engine.streams);
    QCOMPARE(callsOf('k').back().value, double(shift));

    // Choosing from the drop-down applies it too (the close-up handler).
    clearCalls();
    emit h.ui.ComboBox4->activated(index);
    QCOMPARE(g_calls.size(), size_t(1));
    QCOMPARE(g_calls[0].what, 'k');
    QCOMPARE(g_calls[0].value, double(shift));
}

void TestPlayerControls::volumeGoesToStream_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("volume");
    QTest::newRow("top is loudest") << 0 << 100;
    QTest::newRow("bottom is silent") << 100 << 0;
    QTest::newRow("in between") << 80 << 20;
}

void TestPlayerControls::volumeGoesToStream()
{
    QFETCH(int, position);
    QFETCH(int, volume);
    RecordingEngine engine;
    PlayerHarness h(&engine);
    h.select(h.addRow(files.twoSeconds));
    h.ui.BitBtn10->click();  // applied to a playing stream
    clearCalls();
    h.ui.ThinTrackBar4->setValue(position);
    QCOMPARE(g_calls.size(), size_t(1));
    QCOMPARE(g_calls[0].what, 'v');
    QCOMPARE(g_calls[0].stream, engine.streams);
    QCOMPARE(g_calls[0].value, double(volume));
    h.ui.BitBtn11->click();
}

void TestPlayerControls::resets()
{
    RecordingEngine engine;
    PlayerHarness h(&engine);
    QVERIFY(h.player->OpenForPreview(files.twoSeconds));

    // "Key" applies the original key even when it is already selected.
    clearCalls();
    h.ui.Label9->clicked();
    QCOMPARE(h.ui.ComboBox4->currentIndex(), 12);
    QCOMPARE(h.preview.sound().keyShift, 0);
    QVERIFY(!callsOf('k').empty());
    QCOMPARE(callsOf('k').back().stream, engine.streams);
    QCOMPARE(callsOf('k').back().value, 0.0);
    h.ui.ComboBox4->setCurrentIndex(3);
    clearCalls();
    h.ui.Label9->clicked();
    QCOMPARE(h.ui.ComboBox4->currentText(), QStringLiteral("Original Key"));
    QCOMPARE(callsOf('k').back().value, 0.0);

    // "Vol" returns to 50; clicking it again changes nothing.
    h.ui.ThinTrackBar4->setValue(0);
    clearCalls();
    h.ui.Label27->clicked();
    QCOMPARE(h.ui.ThinTrackBar4->value(), 50);
    QCOMPARE(g_calls.size(), size_t(1));
    QCOMPARE(g_calls[0].what, 'v');
    QCOMPARE(g_calls[0].value, 50.0);
    clearCalls();
    h.ui.Label27->clicked();
    QVERIFY(g_calls.empty());

    // "Tempo 100%" returns to 100; at 100 already it does nothing.
    h.ui.ThinTrackBar2->setValue(180);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 180%"));
    clearCalls();
    h.ui.Label1->clicked();
    QCOMPARE(h.ui.ThinTrackBar2->value(), 100);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 100%"));
    QCOMPARE(g_calls.size(), size_t(1));
    QCOMPARE(g_calls[0].what, 't');
    QCOMPARE(g_calls[0].value, 100.0);
    QCOMPARE(h.preview.timeFactor(), 1.0f);
    clearCalls();
    h.ui.Label1->clicked();
    QVERIFY(g_calls.empty());
}

// The tempo reaches the playing stream at once: at 200% the source runs twice as fast.
void TestPlayerControls::tempoGoesToStreamAndChangesPlaybackSpeed()
{
    RecordingEngine engine;
    PlayerHarness h(&engine);
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QTRY_VERIFY(h.preview.isPlaying());
    clearCalls();
    h.ui.ThinTrackBar2->setValue(200);
    QCOMPARE(g_calls.size(), size_t(1));
    QCOMPARE(g_calls[0].what, 't');
    QCOMPARE(g_calls[0].stream, engine.streams);
    QCOMPARE(g_calls[0].value, 200.0);

    QTest::qWait(300);  // settle past the audio already buffered
    QElapsedTimer wall;
    const double from = h.sourceSeconds();
    wall.start();
    QTest::qWait(1500);
    const double rate = (h.sourceSeconds() - from) / (wall.nsecsElapsed() / 1e9);
    QVERIFY2(rate > 1.5 && rate < 2.5, qPrintable(QStringLiteral("source seconds per second: %1").arg(rate)));
    h.ui.BitBtn11->click();
}

void TestPlayerControls::tempoChangeMovesSliderToSamePlace()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QTRY_COMPARE(h.ui.Timer1->interval(), 1000);  // the first tick has shown a time
    h.ui.BitBtn10->click();                       // paused
    h.ui.ThinTrackBar1->setValue(40);             // the engine at 40 s of the source
    QCOMPARE(h.panel(0), QStringLiteral("00:40 / 01:00"));

    h.ui.ThinTrackBar2->setValue(200);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 30);
    QCOMPARE(h.slider(), 20);
    QCOMPARE(h.panel(0), QStringLiteral("00:20 / 00:30"));
    QCOMPARE(h.player->Guard, 0);
    // Moving the slider did not seek; a paused stream may still have decoded ahead to refill
    // the output buffer after the earlier seek.
    const double paused = h.sourceSeconds();
    QVERIFY2(paused >= 40.0 - 1.0 / 44100 && paused < 40.0 + kAheadWhilePlaying, qPrintable(QString::number(paused)));

    h.ui.ThinTrackBar2->setValue(50);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 120);
    QCOMPARE(h.slider(), 80);
    QCOMPARE(h.panel(0), QStringLiteral("01:20 / 02:00"));

    // Resuming continues at the same place in the music.
    h.ui.BitBtn10->click();
    const double at = h.sourceSeconds();
    QVERIFY2(at >= 40.0 && at < 40.0 + kAheadWhilePlaying, qPrintable(QString::number(at)));
    h.ui.BitBtn11->click();
}

void TestPlayerControls::tempoChangeAfterStop()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    h.ui.ThinTrackBar1->setValue(30);
    h.ui.BitBtn11->click();
    h.ui.ThinTrackBar2->setValue(200);
    QCOMPARE(h.slider(), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(h.panel(i).isEmpty());
    QCOMPARE(h.preview.totalTimeText(), QStringLiteral("00:30"));
    QCOMPARE(h.player->Guard, 0);
}

void TestPlayerControls::tempoChangeBeforeAnyOpen()
{
    PlayerHarness h;
    h.ui.ThinTrackBar2->setValue(150);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 150%"));
    QCOMPARE(h.preview.sound().tempoPercent, 150.0);
    QCOMPARE(h.slider(), 0);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 100);  // nothing loaded: the initial maximum stays
    // The slider ignores drags until playback starts.
    QCOMPARE(h.player->Guard, 1);
    h.ui.ThinTrackBar1->setValue(7);
    QVERIFY(h.panel(0).isEmpty());
    h.ui.ThinTrackBar1->setValue(0);

    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 40);
    QTRY_COMPARE(h.ui.Timer1->interval(), 1000);
    QCOMPARE(h.player->Guard, 0);
    QCOMPARE(h.panel(0), QStringLiteral("00:00 / 00:40"));
    h.ui.BitBtn11->click();
}

QTEST_MAIN(TestPlayerControls)
#include "tst_player_controls.moc"
