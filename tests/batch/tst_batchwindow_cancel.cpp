// Cancel during a batch: the file being written goes, files the batch never wrote stay,
// closing the window acts as Cancel, and a progress window closed before its first tick.
#include "batch/batchwindowtest.h"

void TestBatchWindow::cancelDuringSecondFile_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<bool>("deleteOnCancel");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("cancel, delete") << 1 << true << false;
    QTest::newRow("cancel, keep") << 1 << false << false;
    QTest::newRow("close box, delete") << 1 << true << true;
    QTest::newRow("two at once, cancel, delete") << 2 << true << false;
    QTest::newRow("two at once, cancel, keep") << 2 << false << false;
}

// Cancel in the middle of the second of three files (one at a time), or while the first
// two convert together.
void TestBatchWindow::cancelDuringSecondFile()
{
    QFETCH(int, workers);
    QFETCH(bool, deleteOnCancel);
    QFETCH(bool, byCloseBox);
    // Two at once: long enough that both are still converting after the batch's progress
    // (reported every 100 ms) has moved, even on a fast machine.
    const double seconds = workers > 1 ? 120.0 : 2.0;
    const QStringList sources{tone("a.wav", seconds), tone("b.wav", seconds), tone("c.wav", seconds)};
    const QStringList outputs{dir + "/a-CONVERTED.wav", dir + "/b-CONVERTED.wav", dir + "/c-CONVERTED.wav"};
    QList<QByteArray> before;
    for (const QString& s : sources)
        before << digest(s);

    Window w;
    w->batch->setWorkerLimit(workers);
    addAndCheck(w, sources);
    w->progress->CheckBox1->setChecked(deleteOnCancel);
    BatchWatch watch(w.form.get());
    bool cancelled = false;
    watch.step = [&] {
        TForm3* p = w->progress.get();
        const bool inSecond = p->Label1->text() == "Converting 2/3" && p->ProgressBar1->value() >= (workers > 1 ? 1 : 20);
        if (!cancelled && p->isVisible() && inSecond) {
            cancelled = true;
            if (byCloseBox)
                p->close();
            else
                p->BitBtn1->click();
            QVERIFY(w->isEnabled());  // the main window is back at once
        }
    };
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QVERIFY(cancelled);
    QVERIFY(w->isEnabled());
    QVERIFY(w.dialogs.messages.isEmpty());  // no completion message
    QVERIFY(!QFile::exists(outputs[2]));    // the third never started
    const qint64 fullSize = 44 + qint64(seconds * 44100) * 2 * 2;  // 44.1 kHz 16-bit stereo
    if (deleteOnCancel) {
        QVERIFY(!QFile::exists(outputs[0]));
        QVERIFY(!QFile::exists(outputs[1]));
    } else if (workers > 1) {
        // Both were cancelled while converting: what they had written stays.
        for (int i : {0, 1})
            QVERIFY2(QFile::exists(outputs[i]) && QFileInfo(outputs[i]).size() < fullSize, qPrintable(outputs[i]));
    } else {
        const fixtures::Decoded full = fixtures::decodeFile(outputs[0]);
        QVERIFY(full.ok());
        QVERIFY(qAbs(full.seconds() - 2.0) < 0.05);
        QVERIFY(QFile::exists(outputs[1]));
        QVERIFY(QFileInfo(outputs[1]).size() < QFileInfo(outputs[0]).size());
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(digest(sources[i]), before[i]);

    // A later batch runs normally.
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QCOMPARE(w.dialogs.messages.size(), 1);
    QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Completed Running Audio File Convert"));
}

// Overwrite on; a.wav cannot be decoded while the user's a.ogg exists; Cancel during b.wav
// with "Delete new files on cancel" removes b.ogg and leaves a.ogg, which this batch never
// wrote.
void TestBatchWindow::cancelKeepsFilesTheBatchNeverWrote()
{
    const QString bad = dir + "/a.wav";
    QVERIFY(writeText(bad, QByteArray(20000, 'z')));
    const QString usersOgg = dir + "/a.ogg";
    QVERIFY(writeText(usersOgg, "the user's own file"));
    const QByteArray usersBefore = digest(usersOgg);
    const QString good = tone("b.wav", 3.0);

    Window w;
    addAndCheck(w, {bad, good});
    w->ui.CheckBox1->setChecked(true);
    w->ui.ComboBox1->setCurrentText("Ogg");
    w->progress->CheckBox1->setChecked(true);
    BatchWatch watch(w.form.get());
    bool cancelled = false;
    watch.step = [&] {
        TForm3* p = w->progress.get();
        if (!cancelled && p->isVisible() && p->Label1->text() == "Converting 2/2" && p->ProgressBar1->value() >= 10) {
            cancelled = true;
            p->BitBtn1->click();
        }
    };
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QVERIFY(cancelled);
    QCOMPARE(digest(usersOgg), usersBefore);
    QVERIFY(!QFile::exists(dir + "/b.ogg"));
}

// Closing the main window during a batch cancels it; the window closes (and closes the
// engine, saves the settings) only after the loop has returned.
void TestBatchWindow::closeDuringBatchActsAsCancel()
{
    // Long enough that the first files still convert when the second shows (with several
    // workers they start together).
    const QStringList sources{tone("a.wav", 8.0), tone("b.wav", 8.0), tone("c.wav", 8.0)};
    Window w;
    addAndCheck(w, sources);
    w->progress->CheckBox1->setChecked(false);
    BatchWatch watch(w.form.get());
    bool closeRequested = false;
    bool closedUnderTheLoop = false;
    watch.step = [&] {
        TForm3* p = w->progress.get();
        if (!closeRequested && p->isVisible() && p->Label1->text() == "Converting 2/3") {
            closeRequested = true;
            w->close();
            closedUnderTheLoop = w->closeStepDone() || !w->isVisible();
        }
    };
    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QVERIFY(closeRequested);
    QVERIFY(!closedUnderTheLoop);
    QTRY_VERIFY(w->closeStepDone());
    QVERIFY(!w->isVisible());
    QVERIFY(w.dialogs.messages.isEmpty());
    QVERIFY(fixtures::decodeFile(dir + "/a-CONVERTED.wav").ok());
    QVERIFY(!QFile::exists(dir + "/c-CONVERTED.wav"));  // nothing converts after the close
}

// The progress window closed before its first tick: no file converts, the main window comes
// back, and Convert works again afterwards.
void TestBatchWindow::progressClosedBeforeFirstTick()
{
    const QString src = tone("a.wav", 0.5);
    Window w;
    addAndCheck(w, {src});
    w->ui.BitBtn9->click();
    QVERIFY(w->progress->isVisible());
    QVERIFY(!w->isEnabled());
    w->progress->close();
    QVERIFY(w->isEnabled());
    QVERIFY(!w->batch->batchActive());
    QTest::qWait(250);  // past the first tick
    QVERIFY(!QFile::exists(dir + "/a-CONVERTED.wav"));
    QVERIFY(w.dialogs.messages.isEmpty());

    w->ui.BitBtn9->click();
    QVERIFY(waitForBatchEnd(w));
    QVERIFY(QFile::exists(dir + "/a-CONVERTED.wav"));
    QCOMPARE(w.dialogs.messages.size(), 1);
}
