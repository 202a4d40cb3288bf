// The A-B loop from the player strip, on the engine's "no sound" device: A, B and Loop by
// button and by key, the shortest loop refused with a word in the status bar, playing kept
// inside the loop (through a tempo and key change), and the loop forgotten for another file.
#include "playerharness.h"

#include <QtTest>

#include <algorithm>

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
