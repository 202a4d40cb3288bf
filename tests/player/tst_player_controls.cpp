// Tempo, key and volume of the player strip: what reaches the preview stream, the resets
// from the link labels, and how the position slider and total time follow the tempo.
//
// The engine's tempo/pitch and volume setters are wrapped at link time (see CMakeLists):
// every call still goes to the real engine, and the test sees the values it was given.
#include "playerharness.h"

#include <QElapsedTimer>

#include <vector>

namespace {

struct TempoCall {
    DWORD handle;
    float tempo, rate, pitch;
};
struct VolumeCall {
    DWORD handle;
    int freq, volume, pan;
};
std::vector<TempoCall> g_tempoCalls;
std::vector<VolumeCall> g_volumeCalls;

}  // namespace

extern "C" {
BOOL __real_BASS_FX_TempoSet(HSTREAM chan, float tempo, float rate, float pitch);
BOOL __wrap_BASS_FX_TempoSet(HSTREAM chan, float tempo, float rate, float pitch)
{
    g_tempoCalls.push_back({chan, tempo, rate, pitch});
    return __real_BASS_FX_TempoSet(chan, tempo, rate, pitch);
}
BOOL __real_BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
BOOL __wrap_BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    g_volumeCalls.push_back({handle, freq, volume, pan});
    return __real_BASS_ChannelSetAttributes(handle, freq, volume, pan);
}
}

class TestPlayerControls : public QObject {
    Q_OBJECT
    ToneFiles files;

    static void clearCalls()
    {
        g_tempoCalls.clear();
        g_volumeCalls.clear();
    }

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
    PlayerHarness h;
    // Controls changed while nothing is loaded keep their values for the next open.
    h.ui.ComboBox4->setCurrentIndex(15);   // +3
    h.ui.ThinTrackBar2->setValue(125);     // +25%
    h.ui.ThinTrackBar4->setValue(30);      // volume 70
    QCOMPARE(h.state.KeyShift, 3);
    clearCalls();

    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    const DWORD s = h.state.ActiveChannel;
    QCOMPARE(g_tempoCalls.size(), size_t(2));
    // Key first (tempo left as it is), then tempo (pitch left as it is).
    QCOMPARE(g_tempoCalls[0].handle, s);
    QCOMPARE(g_tempoCalls[0].tempo, -100.0f);
    QCOMPARE(g_tempoCalls[0].rate, 0.0f);
    QCOMPARE(g_tempoCalls[0].pitch, 3.0f);
    QCOMPARE(g_tempoCalls[1].handle, s);
    QCOMPARE(g_tempoCalls[1].tempo, 25.0f);
    QCOMPARE(g_tempoCalls[1].rate, 0.0f);
    QCOMPARE(g_tempoCalls[1].pitch, -100.0f);
    QCOMPARE(g_volumeCalls.size(), size_t(1));
    QCOMPARE(g_volumeCalls[0].handle, s);
    QCOMPARE(g_volumeCalls[0].freq, -1);
    QCOMPARE(g_volumeCalls[0].volume, 70);
    QCOMPARE(g_volumeCalls[0].pan, -101);
    QCOMPARE(h.state.TempoPercent, 25);
    QCOMPARE(h.state.TempoFactor, 0.8f);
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
    PlayerHarness h;
    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    clearCalls();
    h.ui.ComboBox4->setCurrentIndex(index);
    QCOMPARE(h.ui.ComboBox4->currentText(), text);
    QCOMPARE(h.state.KeyShift, shift);
    QVERIFY(!g_tempoCalls.empty());
    const TempoCall& c = g_tempoCalls.back();
    QCOMPARE(c.handle, h.state.ActiveChannel);
    QCOMPARE(c.tempo, -100.0f);
    QCOMPARE(c.rate, 0.0f);
    QCOMPARE(c.pitch, float(shift));

    // Choosing from the drop-down applies it too (the close-up handler).
    clearCalls();
    emit h.ui.ComboBox4->activated(index);
    QCOMPARE(g_tempoCalls.size(), size_t(1));
    QCOMPARE(g_tempoCalls[0].pitch, float(shift));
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
    PlayerHarness h;
    h.select(h.addRow(files.twoSeconds));
    h.ui.BitBtn10->click();  // applied to a playing stream
    clearCalls();
    h.ui.ThinTrackBar4->setValue(position);
    QCOMPARE(g_volumeCalls.size(), size_t(1));
    QCOMPARE(g_volumeCalls[0].handle, h.state.ActiveChannel);
    QCOMPARE(g_volumeCalls[0].freq, -1);
    QCOMPARE(g_volumeCalls[0].volume, volume);
    QCOMPARE(g_volumeCalls[0].pan, -101);
    h.ui.BitBtn11->click();
}

void TestPlayerControls::resets()
{
    PlayerHarness h;
    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    const DWORD s = h.state.ActiveChannel;

    // "Key" applies the original key even when it is already selected.
    clearCalls();
    h.ui.Label9->clicked();
    QCOMPARE(h.ui.ComboBox4->currentIndex(), 12);
    QCOMPARE(h.state.KeyShift, 0);
    QVERIFY(!g_tempoCalls.empty());
    QCOMPARE(g_tempoCalls.back().handle, s);
    QCOMPARE(g_tempoCalls.back().pitch, 0.0f);
    h.ui.ComboBox4->setCurrentIndex(3);
    clearCalls();
    h.ui.Label9->clicked();
    QCOMPARE(h.ui.ComboBox4->currentText(), QStringLiteral("Original Key"));
    QCOMPARE(g_tempoCalls.back().pitch, 0.0f);

    // "Vol" returns to 50; clicking it again changes nothing.
    h.ui.ThinTrackBar4->setValue(0);
    clearCalls();
    h.ui.Label27->clicked();
    QCOMPARE(h.ui.ThinTrackBar4->value(), 50);
    QCOMPARE(g_volumeCalls.size(), size_t(1));
    QCOMPARE(g_volumeCalls[0].volume, 50);
    clearCalls();
    h.ui.Label27->clicked();
    QVERIFY(g_volumeCalls.empty());

    // "Tempo 100%" returns to 100; at 100 already it does nothing.
    h.ui.ThinTrackBar2->setValue(180);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 180%"));
    clearCalls();
    h.ui.Label1->clicked();
    QCOMPARE(h.ui.ThinTrackBar2->value(), 100);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 100%"));
    QCOMPARE(g_tempoCalls.size(), size_t(1));
    QCOMPARE(g_tempoCalls[0].tempo, 0.0f);
    QCOMPARE(g_tempoCalls[0].pitch, -100.0f);
    QCOMPARE(h.state.TempoFactor, 1.0f);
    clearCalls();
    h.ui.Label1->clicked();
    QVERIFY(g_tempoCalls.empty());
}

// The tempo reaches the playing stream at once: at 200% the source runs twice as fast.
void TestPlayerControls::tempoGoesToStreamAndChangesPlaybackSpeed()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QTRY_COMPARE(BASS_ChannelIsActive(h.state.ActiveChannel), DWORD(BASS_ACTIVE_PLAYING));
    clearCalls();
    h.ui.ThinTrackBar2->setValue(200);
    QCOMPARE(g_tempoCalls.size(), size_t(1));
    QCOMPARE(g_tempoCalls[0].handle, h.state.ActiveChannel);
    QCOMPARE(g_tempoCalls[0].tempo, 100.0f);
    QCOMPARE(g_tempoCalls[0].pitch, -100.0f);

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
    QCOMPARE(h.state.TotalTimeText, QStringLiteral("00:30"));
    QCOMPARE(h.player->Guard, 0);
}

void TestPlayerControls::tempoChangeBeforeAnyOpen()
{
    PlayerHarness h;
    h.ui.ThinTrackBar2->setValue(150);
    QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo 150%"));
    QCOMPARE(h.state.TempoPercent, 50);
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
