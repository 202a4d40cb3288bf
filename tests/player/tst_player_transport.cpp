// The preview transport on the engine's "no sound" device: open, play, pause, resume at
// the slider, stop, seek, the display tick, the end of the stream, double-click preview,
// files that cannot be played, and the tempo arithmetic of the slider and total time.
#include "playerharness.h"

#include "engine/output.h"
#include "player/core/playertime.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <limits>

class TestPlayerTransport : public QObject {
    Q_OBJECT
    ToneFiles files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.make());
        QVERIFY2(BASS_Init(0, 44100, 0, nullptr, nullptr), "engine on the no-sound device");
    }
    void cleanupTestCase() { BASS_Free(); }

    void timeArithmetic_data();
    void timeArithmetic();
    void openLoadsWithoutPlaying();
    void lengthFollowsTempo_data();
    void lengthFollowsTempo();
    void seekConvertsPlayedToSourceTime();
    void playPauseResumeAtSlider();
    void tickShowsTimeThenAdvances();
    void stopReturnsToStartAndNextPlayReopens();
    void playAfterPauseOnAnotherRowOpensIt();
    void playAfterConversionReopens();
    void playNeedsSelectedRow();
    void endOfStreamStopsOnUserInterfaceThread();
    void lateEndNotificationIsIgnored_data();
    void lateEndNotificationIsIgnored();
    void doubleClickPlaysRowFromStart();
    void unplayableFileIsReported_data();
    void unplayableFileIsReported();
    void failedPlayIsReported_data();
    void failedPlayIsReported();
};

// The rounding rules: totals round halves to even, lengths and seeks truncate.
void TestPlayerTransport::timeArithmetic_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("playedMs");
    QTest::newRow("50% of 91 s") << 50 << 91000 << 182000;
    QTest::newRow("200% of 60 s") << 200 << 60000 << 30000;
    QTest::newRow("200%, half a ms down to even") << 200 << 1 << 0;
    QTest::newRow("200%, half a ms up to even") << 200 << 3 << 2;
    QTest::newRow("150% of 60 s") << 150 << 60000 << 40000;
    QTest::newRow("unmeasurable stays negative") << 100 << -1 << -1;
}

void TestPlayerTransport::timeArithmetic()
{
    QFETCH(int, tempo);
    QFETCH(int, lengthMs);
    QFETCH(int, playedMs);
    const float factor = player::TempoFactorFor(tempo);
    QCOMPARE(factor, float(100.0 / tempo));
    QCOMPARE(player::PlayedLengthMs(lengthMs, factor), playedMs);
    // Played bytes back to source bytes: divided by the factor, truncated, whole frames.
    QCOMPARE(player::SourceBytesForPlayed(1000, factor, 1), quint64(1000.0 / factor));
    QCOMPARE(player::SourceBytesForPlayed(1003 * 8, 0.5f, 8), quint64(2006 * 8));
    QCOMPARE(player::SourceBytesForPlayed(1001, 2.0f, 4), quint64(500));
    QCOMPARE(player::ScaleBytesTruncated(999, 0.5f), qint64(499));
    QCOMPARE(player::PlayedSecondsRounded(40.0, 0.5f), 20);
    QCOMPARE(player::PlayedSecondsRounded(41.0, 0.5f), 20);  // 20.5 -> 20
    QCOMPARE(player::PlayedSecondsRounded(43.0, 0.5f), 22);  // 21.5 -> 22
    QCOMPARE(player::PositionText(61, QStringLiteral("02:00")), QStringLiteral("01:01 / 02:00"));
    // A position beyond the milliseconds an int holds shows the largest time, not a wrapped one.
    QCOMPARE(player::PositionText(std::numeric_limits<int>::max(), QString()), QStringLiteral("20:31:23 / "));
}

void TestPlayerTransport::openLoadsWithoutPlaying()
{
    PlayerHarness h;
    QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
    QVERIFY(h.preview.isOpen());
    QCOMPARE(h.preview.path(), files.sixtySeconds);
    QCOMPARE(h.preview.lengthMs(), 60000);
    QCOMPARE(h.preview.totalTimeText(), QStringLiteral("01:00"));
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 60);
    QCOMPARE(h.slider(), 0);
    QCOMPARE(h.ui.btnOpen->text(), files.sixtySeconds);
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.ui.Timer1->isActive());
    QVERIFY(!h.preview.isPlaying());

    // Opening again replaces the stream.
    const std::uint64_t first = h.preview.streamId();
    QVERIFY(h.player->OpenForPreview(files.twoSeconds));
    QVERIFY(h.preview.streamId() != first);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 2);
    QCOMPARE(h.ui.btnOpen->text(), files.twoSeconds);
}

void TestPlayerTransport::lengthFollowsTempo_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<bool>("ninety");  // the 90.9 s file, else the 60 s file
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<QString>("total");
    QTest::newRow("60 s at 200%") << 200 << false << 30 << "00:30";
    QTest::newRow("60 s at 50%") << 50 << false << 120 << "02:00";
    QTest::newRow("60 s at 150%") << 150 << false << 40 << "00:40";
    QTest::newRow("90.9 s at 100%") << 100 << true << 90 << "01:31";
    QTest::newRow("90.9 s at 50%: truncated maximum, rounded total") << 50 << true << 181 << "03:02";
}

void TestPlayerTransport::lengthFollowsTempo()
{
    QFETCH(int, tempo);
    QFETCH(bool, ninety);
    QFETCH(int, sliderMax);
    QFETCH(QString, total);
    const QString file = ninety ? files.ninetyPoint9 : files.sixtySeconds;

    // Tempo set before the file is opened.
    {
        PlayerHarness h;
        h.ui.ThinTrackBar2->setValue(tempo);
        QVERIFY(h.player->OpenForPreview(file));
        QCOMPARE(h.preview.lengthMs(), ninety ? 91000 : 60000);
        QCOMPARE(h.preview.timeFactor(), float(100.0 / tempo));
        QCOMPARE(h.preview.sound().tempoPercent, double(tempo));
        QCOMPARE(h.player->ScaledLengthSeconds(), sliderMax);
        QCOMPARE(h.ui.ThinTrackBar1->maximum(), sliderMax);
        QCOMPARE(h.preview.totalTimeText(), total);
    }
    // Tempo changed while the file is loaded.
    {
        PlayerHarness h;
        QVERIFY(h.player->OpenForPreview(file));
        h.ui.ThinTrackBar2->setValue(tempo);
        QCOMPARE(h.ui.Label1->text(), QStringLiteral("Tempo %1%").arg(tempo));
        QCOMPARE(h.ui.ThinTrackBar1->maximum(), sliderMax);
        QCOMPARE(h.preview.totalTimeText(), total);
        QCOMPARE(h.slider(), 0);
    }
}

void TestPlayerTransport::seekConvertsPlayedToSourceTime()
{
    PlayerHarness h;
    h.ui.ThinTrackBar2->setValue(200);
    QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
    h.ui.ThinTrackBar1->setValue(10);  // ten played seconds at 200%
    QVERIFY(qAbs(h.sourceSeconds() - 20.0) <= 1.0 / 44100);
    QCOMPARE(h.panel(0), QStringLiteral("00:10 / 00:30"));
    QCOMPARE(h.caption(), QStringLiteral("Play"));  // seeking does not start playback

    // While playing, a seek lands at once (the engine's position runs ahead of what is
    // heard by the audio it has buffered, a fraction of a second).
    h.addRow(files.sixtySeconds);
    h.select(h.ui.ListView1->topLevelItem(0));
    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    h.ui.ThinTrackBar1->setValue(25);
    const double at = h.sourceSeconds();
    QVERIFY2(at >= 50.0 && at < 50.0 + kAheadWhilePlaying, qPrintable(QString::number(at)));
    h.ui.BitBtn11->click();
}

void TestPlayerTransport::playPauseResumeAtSlider()
{
    PlayerHarness h;
    h.ui.ThinTrackBar2->setValue(200);
    h.select(h.addRow(files.sixtySeconds));

    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QVERIFY(h.ui.Timer1->isActive());
    QCOMPARE(h.preview.path(), files.sixtySeconds);
    const std::uint64_t stream = h.preview.streamId();
    QTRY_VERIFY(h.preview.isPlaying());

    h.ui.BitBtn10->click();  // Pause
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.ui.Timer1->isActive());
    QVERIFY(!h.preview.isPlaying());
    const int pausedAt = h.slider();

    // The user drags the slider while paused, then resumes: the same stream continues at
    // 20 s of the source (10 played seconds at 200%).
    h.ui.ThinTrackBar1->setValue(10);
    QVERIFY(pausedAt != 10);
    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QCOMPARE(h.preview.streamId(), stream);
    const double at = h.sourceSeconds();
    QVERIFY2(at >= 20.0 && at < 20.0 + kAheadWhilePlaying, qPrintable(QString::number(at)));
    QCOMPARE(h.slider(), 10);
    h.ui.BitBtn11->click();
}

void TestPlayerTransport::tickShowsTimeThenAdvances()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QCOMPARE(h.ui.Timer1->interval(), 1);
    // The first tick comes at once and shows the time before its own increment.
    QTRY_COMPARE(h.ui.Timer1->interval(), 1000);
    QCOMPARE(h.panel(0), QStringLiteral("00:00 / 01:00"));
    QCOMPARE(h.panel(2), QStringLiteral("sixty.wav"));
    QCOMPARE(h.slider(), 1);
    QCOMPARE(h.player->Guard, 0);
    QTRY_COMPARE_WITH_TIMEOUT(h.panel(0), QStringLiteral("00:01 / 01:00"), 3000);
    QCOMPARE(h.slider(), 2);

    // The tick's own increment never seeks: paused, a tick moves the slider only.
    h.ui.BitBtn10->click();
    const double before = h.sourceSeconds();
    h.player->Timer1Timer();
    QCOMPARE(h.slider(), 3);
    QCOMPARE(h.sourceSeconds(), before);
    QCOMPARE(h.panel(0), QStringLiteral("00:02 / 01:00"));

    // The slider stops at its maximum.
    h.ui.ThinTrackBar1->setValue(60);
    h.player->Timer1Timer();
    QCOMPARE(h.slider(), 60);
}

void TestPlayerTransport::stopReturnsToStartAndNextPlayReopens()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    QTRY_COMPARE(h.ui.Timer1->interval(), 1000);
    const std::uint64_t stream = h.preview.streamId();
    h.ui.ThinTrackBar1->setValue(30);

    h.ui.BitBtn11->click();
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.ui.Timer1->isActive());
    QCOMPARE(h.slider(), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(h.panel(i).isEmpty());
    QCOMPARE(h.preview.streamId(), stream);  // still loaded
    QCOMPARE(h.preview.path(), files.sixtySeconds);
    QCOMPARE(h.sourceSeconds(), 0.0);
    QVERIFY(!h.preview.isPlaying());

    h.ui.BitBtn10->click();
    QVERIFY(h.preview.streamId() != stream);  // opened afresh
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    h.ui.BitBtn11->click();
    // Stop with nothing loaded is harmless.
    PlayerHarness empty;
    empty.ui.BitBtn11->click();
    QCOMPARE(empty.caption(), QStringLiteral("Play"));
}

void TestPlayerTransport::playAfterPauseOnAnotherRowOpensIt()
{
    PlayerHarness h;
    QTreeWidgetItem* sixty = h.addRow(files.sixtySeconds);
    QTreeWidgetItem* two = h.addRow(files.twoSeconds);
    h.select(sixty);
    h.ui.BitBtn10->click();
    h.ui.ThinTrackBar1->setValue(20);
    h.ui.BitBtn10->click();  // Pause at 20
    h.select(two);
    h.ui.BitBtn10->click();
    QCOMPARE(h.preview.path(), files.twoSeconds);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 2);
    QCOMPARE(h.slider(), 0);
    QVERIFY(h.sourceSeconds() < kAheadWhilePlaying);
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    h.ui.BitBtn11->click();
}

void TestPlayerTransport::playAfterConversionReopens()
{
    PlayerHarness h;
    h.select(h.addRow(files.sixtySeconds));
    h.ui.BitBtn10->click();
    h.ui.ThinTrackBar1->setValue(20);
    h.ui.BitBtn10->click();  // Pause at 20
    const std::uint64_t before = h.preview.streamId();

    // A conversion frees the preview stream.
    h.preview.close();

    h.ui.BitBtn10->click();
    QVERIFY(h.preview.isOpen());
    QVERIFY(h.preview.streamId() != before);
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QCOMPARE(h.slider(), 0);
    QTRY_VERIFY(h.preview.isPlaying());
    h.ui.BitBtn11->click();
}

void TestPlayerTransport::playNeedsSelectedRow()
{
    PlayerHarness h;
    h.ui.BitBtn10->click();  // empty list
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.preview.isOpen());
    h.addRow(files.twoSeconds);
    h.ui.ListView1->clearSelection();
    h.ui.BitBtn10->click();  // a row, none selected
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.preview.isOpen());
    QVERIFY(h.preview.path().isEmpty());
    QVERIFY(!h.ui.Timer1->isActive());
}

void TestPlayerTransport::endOfStreamStopsOnUserInterfaceThread()
{
    PlayerHarness h;
    h.select(h.addRow(files.oneSecond));
    QSignalSpy ended(h.player.get(), &PlayerController::previewEnded);
    QThread* endedOn = nullptr;
    QObject::connect(h.player.get(), &PlayerController::previewEnded, h.player.get(),
                     [&endedOn] { endedOn = QThread::currentThread(); });
    h.ui.BitBtn10->click();
    const std::uint64_t stream = h.preview.streamId();

    // While the user-interface thread is busy the stream ends; nothing changes until the
    // notification is handled there.
    QTest::qSleep(2000);
    QCOMPARE(h.caption(), QStringLiteral("Pause"));

    QTRY_COMPARE_WITH_TIMEOUT(h.caption(), QStringLiteral("Play"), 5000);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(endedOn, QThread::currentThread());
    QVERIFY(!h.ui.Timer1->isActive());
    QCOMPARE(h.slider(), 0);
    QVERIFY(h.panel(0).isEmpty());
    QCOMPARE(h.preview.streamId(), stream);  // Stopped: still loaded
    QCOMPARE(h.sourceSeconds(), 0.0);

    // It plays to the end again after a Play.
    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QTRY_COMPARE_WITH_TIMEOUT(h.caption(), QStringLiteral("Play"), 5000);
    QCOMPARE(ended.count(), 2);
}

void TestPlayerTransport::lateEndNotificationIsIgnored_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("stream replaced") << 0;
    QTest::newRow("stream freed by a conversion") << 1;
    QTest::newRow("controller destroyed") << 2;
    QTest::newRow("stream started again") << 3;
}

void TestPlayerTransport::lateEndNotificationIsIgnored()
{
    QFETCH(int, what);
    PlayerHarness h;
    h.select(h.addRow(files.oneSecond));
    QSignalSpy ended(h.player.get(), &PlayerController::previewEnded);
    h.ui.BitBtn10->click();
    QTest::qSleep(2000);  // the end notification is now waiting for this thread

    if (what == 0) {
        QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
        QVERIFY(!h.preview.play());
    } else if (what == 1) {
        h.preview.close();
    } else if (what == 2) {
        h.player.reset();
    } else {
        QVERIFY(!h.preview.play(true));
    }
    QTest::qWait(300);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    if (what == 0 || what == 3)
        QVERIFY(h.preview.isPlaying());
    if (h.player)
        h.ui.BitBtn11->click();
}

void TestPlayerTransport::doubleClickPlaysRowFromStart()
{
    PlayerHarness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    QTreeWidgetItem* sixty = h.addRow(files.sixtySeconds);
    QTreeWidgetItem* two = h.addRow(files.twoSeconds);

    // Another file plays somewhere in its middle.
    h.select(sixty);
    h.ui.BitBtn10->click();
    h.ui.ThinTrackBar1->setValue(30);
    QTRY_COMPARE(h.ui.Timer1->interval(), 1000);

    h.ui.PageControl1->setCurrentWidget(h.ui.TabSheet2);
    const QRect rect = h.ui.ListView1->visualItemRect(two);
    QVERIFY(rect.isValid());
    QTest::mouseClick(h.ui.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(h.ui.ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(h.preview.path(), files.twoSeconds);
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QVERIFY(h.ui.Timer1->isActive());
    QVERIFY(h.slider() <= 1);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), 2);
    QVERIFY(h.sourceSeconds() < kAheadWhilePlaying);
    QTRY_VERIFY(h.preview.isPlaying());

    // No selected row: a double click does nothing.
    h.ui.BitBtn11->click();
    h.ui.ListView1->clearSelection();
    const std::uint64_t loaded = h.preview.streamId();
    h.player->ListView1DblClick();
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QCOMPARE(h.preview.streamId(), loaded);
}

void TestPlayerTransport::unplayableFileIsReported_data()
{
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("no audio in it, Play") << true << false;
    QTest::newRow("missing, Play") << false << false;
    QTest::newRow("no audio in it, double click") << true << true;
}

void TestPlayerTransport::unplayableFileIsReported()
{
    QFETCH(bool, garbage);
    QFETCH(bool, byDoubleClick);
    const QString path = garbage ? files.garbage : files.missing;
    const QString name = path.mid(path.lastIndexOf('/') + 1);

    PlayerHarness h;
    // A file played before; then the unplayable row is chosen.
    h.select(h.addRow(files.twoSeconds));
    h.ui.BitBtn10->click();
    h.ui.BitBtn10->click();  // paused
    const int maxBefore = h.ui.ThinTrackBar1->maximum();
    h.select(h.addRow(path));

    if (byDoubleClick)
        h.player->ListView1DblClick();
    else
        h.ui.BitBtn10->click();

    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.ui.Timer1->isActive());
    QVERIFY(!h.preview.isOpen());
    QCOMPARE(h.preview.path(), path);
    QCOMPARE(h.slider(), 0);
    QCOMPARE(h.ui.ThinTrackBar1->maximum(), maxBefore);
    QCOMPARE(h.log.messages.size(), 1);
    QVERIFY2(h.log.messages[0].text.startsWith(QStringLiteral("Cannot play %1: ").arg(name)), qPrintable(h.log.messages[0].text));
    QVERIFY(h.log.messages[0].text.size() > QStringLiteral("Cannot play %1: ").arg(name).size());
    QCOMPARE(h.panel(1), QStringLiteral("Cannot play"));
    QCOMPARE(h.panel(2), name);
    QVERIFY(!h.player->LastOpenError().isEmpty());

    // The test page calls the open directly and gets the answer without a message.
    QVERIFY(!h.player->OpenForPreview(path));
    QCOMPARE(h.log.messages.size(), 1);

    // A playable row afterwards plays normally, and Stop clears the failure text.
    h.ui.BitBtn11->click();
    QVERIFY(h.panel(1).isEmpty());
    h.select(h.ui.ListView1->topLevelItem(0));
    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Pause"));
    QVERIFY(h.player->LastOpenError().isEmpty());
    h.ui.BitBtn11->click();
}

QTEST_MAIN(TestPlayerTransport)
#include "tst_player_transport.moc"

// A stream that opens but cannot be played shows no running clock: without a sound device
// the status bar says so; a device that refuses the stream is reported as a failed open.
void TestPlayerTransport::failedPlayIsReported_data()
{
    QTest::addColumn<bool>("noDevice");
    QTest::newRow("no sound device") << true;
    QTest::newRow("device refuses the stream") << false;
}

void TestPlayerTransport::failedPlayIsReported()
{
    QFETCH(bool, noDevice);
    struct Restore {
        ~Restore()
        {
            engine::output::setNoSoundFormats({}, 0);
            if (!engine::output::deviceInitialised())
                BASS_Init(0, 44100, 0, nullptr, nullptr);
        }
    } restore;
    if (noDevice)
        QVERIFY(BASS_Free());
    else
        engine::output::setNoSoundFormats({0}, 0);  // accepts no format at all

    PlayerHarness h;
    h.select(h.addRow(files.twoSeconds));
    h.ui.BitBtn10->click();
    QCOMPARE(h.caption(), QStringLiteral("Play"));
    QVERIFY(!h.ui.Timer1->isActive());
    QVERIFY(!h.preview.isPlaying());
    if (noDevice) {
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("No sound device"));
        QVERIFY(h.log.messages.isEmpty());
    } else {
        QVERIFY(h.ui.StatusBar1->currentMessage().isEmpty());
        QCOMPARE(h.log.messages.size(), 1);
        QVERIFY2(h.log.messages[0].text.startsWith(QStringLiteral("Cannot play zwei Sekunden – ü.wav: ")),
                 qPrintable(h.log.messages[0].text));
        QCOMPARE(h.panel(1), QStringLiteral("Cannot play"));
    }
    // Stop clears the reason.
    h.ui.BitBtn11->click();
    QVERIFY(h.ui.StatusBar1->currentMessage().isEmpty());
    QVERIFY(h.panel(1).isEmpty());
}
