// The A-B loop from the player strip, on the engine's "no sound" device: A, B and Loop by
// button and by key, the shortest loop refused with a word in the status bar, playing kept
// inside the loop (through a tempo and key change), the loop forgotten for another file, and
// the tempo trainer raising the tempo as the passes are heard.
#include "playerharness.h"

#include "player/waveformbuilder.h"
#include "player/waveformview.h"

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <cmath>

class TestPlayerLoop : public QObject {
    Q_OBJECT
    ToneFiles files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.make());
        QVERIFY2(BASS_Init(0, 44100, 0, nullptr, nullptr), "engine on the no-sound device");
    }
    void cleanupTestCase() { BASS_Free(); }

    void loopsBetweenAAndB_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("buttons") << false;
        QTest::newRow("keys") << true;
    }
    void loopsBetweenAAndB()
    {
        QFETCH(bool, byKeys);
        PlayerHarness h;
        h.player->InstallShortcuts();
        h.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        h.select(h.addRow(files.sixtySeconds));
        const auto press = [&](QPushButton* button, Qt::Key key) {
            if (byKeys)
                QTest::keyClick(&h.window, key);
            else
                button->click();
        };
        press(h.ui.BitBtn10, Qt::Key_Space);
        QTRY_VERIFY(h.preview.isPlaying());
        press(h.ui.BitBtn10, Qt::Key_Space);  // pause
        QTRY_VERIFY(!h.preview.isPlaying());

        h.preview.seekSource(10.0);
        press(h.ui.ButtonA, Qt::Key_BracketLeft);
        QCOMPARE(h.player->Loop().a().value_or(-1), 10.0);
        h.preview.seekSource(10.05);
        press(h.ui.ButtonB, Qt::Key_BracketRight);
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("Loop too short"));
        QVERIFY(!h.player->Loop().b());
        h.preview.seekSource(11.5);
        press(h.ui.ButtonB, Qt::Key_BracketRight);
        QCOMPARE(h.player->Loop().b().value_or(-1), 11.5);
        if (byKeys) {
            QTest::keyClick(&h.window, Qt::Key_L);
            QVERIFY(h.ui.ButtonLoop->isChecked());
        } else {
            h.ui.ButtonLoop->click();
        }
        QVERIFY(h.player->Loop().enabled());
        // Playing from outside the loop starts at A.
        h.preview.seekSource(30.0);
        press(h.ui.BitBtn10, Qt::Key_Space);
        QTRY_VERIFY(h.preview.isPlaying());
        // Tempo 80 % and key -2 while it loops.
        if (byKeys) {
            QTest::keyClick(&h.window, Qt::Key_Minus);
            QCOMPARE(h.ui.ThinTrackBar2->value(), 95);
        }
        h.ui.ThinTrackBar2->setValue(80);
        h.ui.ComboBox4->setCurrentIndex(10);
        QCOMPARE(h.preview.sound().keyShift, -2);

        // Three seconds of playing: the position stays inside the loop and comes back to A.
        int returns = 0;
        QString trace;
        double last = h.sourceSeconds();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            QTest::qWait(20);
            const double at = h.sourceSeconds();
            QVERIFY2(at >= 10.0 - 0.01 && at <= 11.5 + 0.01, qPrintable(QString::number(at)));
            if (at < last - 0.5)
                ++returns;
            last = at;
            trace += QStringLiteral(" %1/%2").arg(at, 0, 'f', 2).arg(BASS_GetOutputFramesPlayed());
        }
        QVERIFY2(returns >= 1, qPrintable(trace));

        // Loop off: playing goes on past B.
        if (byKeys)
            QTest::keyClick(&h.window, Qt::Key_L);
        else
            h.ui.ButtonLoop->click();
        QVERIFY(!h.player->Loop().enabled());
        QTRY_VERIFY_WITH_TIMEOUT(h.sourceSeconds() > 11.6, 4000);
    }

    void anotherFileHasNoLoop()
    {
        PlayerHarness h;
        QTreeWidgetItem* sixty = h.addRow(files.sixtySeconds);
        QTreeWidgetItem* two = h.addRow(files.twoSeconds);
        h.select(sixty);
        QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
        h.player->SetLoopRegion(3, 2);
        QCOMPARE(*h.player->Loop().region(), (player::LoopRegion{2, 3}));
        h.select(two);
        QVERIFY(h.player->OpenForPreview(files.twoSeconds));
        QVERIFY(!h.player->Loop().region());
    }

    void waveformDragMakesALoop()
    {
        // Selecting the row fills the overview; a drag on it from 10 s to 11.5 s sets the
        // loop, turns Loop on and hands the loop to the preview; a click seeks.
        PlayerHarness h;
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.select(h.addRow(files.sixtySeconds));
        WaveformView* view = h.ui.Waveform;
        QTRY_VERIFY_WITH_TIMEOUT(view->overview().bins() > 0 && view->overview().known() == view->overview().bins(),
                                 10000);
        QCOMPARE(view->overview().seconds(), 60.0);
        const int y = view->height() / 2;
        const int from = int(std::lround(view->xOf(10.0)));
        const int to = int(std::lround(view->xOf(11.5)));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(view, QPoint((from + to) / 2, y));
        QTest::mouseMove(view, QPoint(to, y));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(to, y));
        const double pixel = 60.0 / view->width();
        QVERIFY(h.player->Loop().enabled());
        QVERIFY(h.ui.ButtonLoop->isChecked());
        QVERIFY(std::abs(h.player->Loop().a().value_or(-1) - 10.0) <= pixel);
        QVERIFY(std::abs(h.player->Loop().b().value_or(-1) - 11.5) <= pixel);
        QCOMPARE(h.preview.loop(), h.player->Loop().region());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(view->xOf(30.0))), y));
        QVERIFY(std::abs(h.sourceSeconds() - 30.0) <= pixel);
    }

    void trainerRaisesTheTempoByPasses()
    {
        // A 0.6 s loop with the trainer from 70 % by 10 % every pass to 90 %: the slider goes
        // 70, 80, 90 as the passes are heard and the status bar counts them; Stop brings it
        // back to 70.
        PlayerHarness h;
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.select(h.addRow(files.sixtySeconds));
        QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
        h.player->SetLoopRegion(5.0, 5.6);
        h.ui.ButtonLoop->click();
        h.ui.SpinEditTrainerFrom->setValue(70);
        h.ui.SpinEditTrainerStep->setValue(10);
        h.ui.SpinEditTrainerEvery->setValue(1);
        h.ui.SpinEditTrainerTo->setValue(90);
        QVERIFY(!h.ui.CheckBoxTrainer->accessibleName().isEmpty());
        QVERIFY(!h.ui.SpinEditTrainerEvery->toolTip().isEmpty());
        h.ui.CheckBoxTrainer->click();
        QCOMPARE(h.ui.ThinTrackBar2->value(), 70);
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("Trainer: 70% (pass 1)"));
        QCOMPARE(h.preview.sound().tempoPercent, 70.0);

        QList<int> tempos;
        connect(h.ui.ThinTrackBar2, &QSlider::valueChanged, this, [&](int v) { tempos << v; });
        QList<QString> messages;
        connect(h.ui.StatusBar1, &QStatusBar::messageChanged, this, [&](const QString& m) {
            if (!m.isEmpty() && (messages.isEmpty() || messages.last() != m))
                messages << m;
        });
        h.ui.BitBtn10->click();
        QTRY_VERIFY(h.preview.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(h.ui.ThinTrackBar2->value() == 90 && h.player->TrainerPasses() >= 2, 8000);
        QCOMPARE(tempos.mid(0, 2), (QList<int>{80, 90}));
        QCOMPARE(h.preview.sound().tempoPercent, 90.0);
        QVERIFY2(messages.contains(QStringLiteral("Trainer: 80% (pass 2)")), qPrintable(messages.join('|')));
        QVERIFY2(messages.contains(QStringLiteral("Trainer: 90% (pass 3)")), qPrintable(messages.join('|')));

        h.ui.BitBtn11->click();
        QCOMPARE(h.ui.ThinTrackBar2->value(), 70);
        QCOMPARE(h.player->TrainerPasses(), 0);
    }

    void snapToBeatsAndBars()
    {
        // Beats every 0.5 s from 0.25 s (as tracked): a loop from 10.1 s to 11.7 s snaps to the
        // beats 10.25 and 11.75; with Shift held, to the bar starts (every fourth beat) 10.25
        // and 12.25. Without beats the status bar says so and the loop stays.
        PlayerHarness h;
        h.player->Waveform().setTrackBeats(false);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.select(h.addRow(files.sixtySeconds));
        QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
        h.player->SetLoopRegion(10.1, 11.7);
        h.ui.ButtonSnap->click();
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("No beats found in this file"));
        QCOMPARE(*h.player->Loop().region(), (player::LoopRegion{10.1, 11.7}));

        std::vector<double> beats;
        for (int i = 0; i < 120; ++i)
            beats.push_back(0.25 + 0.5 * i);
        h.ui.Waveform->setBeats(beats);
        QVERIFY(!h.ui.ButtonSnap->accessibleName().isEmpty() && !h.ui.ButtonSnap->toolTip().isEmpty());
        h.ui.ButtonSnap->click();
        QCOMPARE(*h.player->Loop().region(), (player::LoopRegion{10.25, 11.75}));
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("Loop snapped to beats"));
        QCOMPARE(h.preview.loop(), std::optional<player::LoopRegion>());  // Loop is off

        h.player->SetLoopRegion(10.1, 11.7);
        QTest::mouseClick(h.ui.ButtonSnap, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(*h.player->Loop().region(), (player::LoopRegion{10.25, 12.25}));
        QCOMPARE(h.ui.StatusBar1->currentMessage(), QStringLiteral("Loop snapped to bars"));
    }

    void seekByArrows()
    {
        PlayerHarness h;
        h.player->InstallShortcuts();
        h.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        h.select(h.addRow(files.sixtySeconds));
        QVERIFY(h.player->OpenForPreview(files.sixtySeconds));
        h.preview.seekSource(20.0);
        QTest::keyClick(&h.window, Qt::Key_Right);
        QCOMPARE(h.sourceSeconds(), 25.0);
        QTest::keyClick(&h.window, Qt::Key_Left);
        QTest::keyClick(&h.window, Qt::Key_Left);
        QCOMPARE(h.sourceSeconds(), 15.0);
        QTest::keyClick(&h.window, Qt::Key_Plus);
        QCOMPARE(h.ui.ThinTrackBar2->value(), 105);
    }
};

QTEST_MAIN(TestPlayerLoop)
#include "tst_player_loop.moc"
