// The preview player inside the real main window: files added through "Add files...",
// Remove and Remove all while a preview plays, double-click preview, closing the window
// while the preview plays, and Play while the sound device is still opening.
#include "app/mainwindow.h"
#include "shared/core/dialogs.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "support/nojack.h"
#include "support/testdialogs.h"

#include <QHeaderView>
#include <QStatusBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class TestPlayerWindow : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QString a, b;
    RecordingDialogs chooser;

    // A main window on the "no sound" device with both files listed, the first selected.
    std::unique_ptr<TForm1> makeWindow(int device = 0)
    {
        auto w = std::make_unique<TForm1>(StartupOptions{device});
        if (device == 0 && !w->engineOpened())
            return nullptr;
        chooser.filesToOpen = {a, b};
        w->ui.BitBtn2->click();
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        a = home.filePath("first tone #1.wav");
        b = home.filePath("zweiter Ton – ü.wav");
        fixtures::Tone t;
        t.seconds = 3.0;
        QVERIFY(fixtures::writeToneWav(a, t));
        t.frequency = 660;
        QVERIFY(fixtures::writeToneWav(b, t));
        setDialogs(&chooser);
    }
    void cleanupTestCase() { setDialogs(nullptr); }

    void removeKeepsPlayingRemoveAllStops();
    void doubleClickInTheWindow();
    void closingWhilePlaying();
    void playWhileTheDeviceOpens();
};

void TestPlayerWindow::removeKeepsPlayingRemoveAllStops()
{
    auto w = makeWindow();
    QVERIFY(w);
    MainFormUi& ui = w->ui;
    QCOMPARE(ui.ListView1->topLevelItemCount(), 2);
    QTreeWidgetItem* first = ui.ListView1->topLevelItem(0);
    QCOMPARE(first->text(2), a);
    ui.ListView1->setCurrentItem(first);

    ui.BitBtn10->click();
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("&Pause"));
    QCOMPARE(w->preview.path(), a);
    const std::uint64_t stream = w->preview.streamId();
    QTRY_VERIFY(w->preview.isPlaying());

    // Remove deletes the checked row, the playing one, and leaves the preview alone.
    first->setCheckState(0, Qt::Checked);
    ui.BitBtn3->click();
    QCOMPARE(ui.ListView1->topLevelItemCount(), 1);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("&Pause"));
    QVERIFY(ui.Timer1->isActive());
    QCOMPARE(w->preview.streamId(), stream);
    QVERIFY(w->preview.isPlaying());

    // Remove all stops it.
    ui.BitBtn4->click();
    QCOMPARE(ui.ListView1->topLevelItemCount(), 0);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("&Play"));
    QVERIFY(!ui.Timer1->isActive());
    QCOMPARE(ui.ThinTrackBar1->value(), 0);
    QVERIFY(!w->preview.isPlaying());
    for (QLabel* panel : ui.StatusPanel)
        QVERIFY(panel->text().isEmpty());

    // With the list empty Play does nothing.
    ui.BitBtn10->click();
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("&Play"));
}

void TestPlayerWindow::doubleClickInTheWindow()
{
    auto w = makeWindow();
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    MainFormUi& ui = w->ui;
    QTreeWidgetItem* second = ui.ListView1->topLevelItem(1);
    const QRect rect = ui.ListView1->visualItemRect(second);
    // Away from the check box in the first column.
    const QPoint at(ui.ListView1->header()->sectionPosition(1) + 5, rect.center().y());
    QTest::mouseClick(ui.ListView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(ui.ListView1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w->preview.path(), b);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("&Pause"));
    QCOMPARE(ui.btnOpen->text(), b);
    QTRY_COMPARE(ui.StatusPanel[2]->text(), QStringLiteral("zweiter Ton – ü.wav"));
    QCOMPARE(ui.StatusPanel[0]->text(), QStringLiteral("00:00 / 00:03"));
    QTRY_VERIFY(w->preview.isPlaying());
    ui.BitBtn11->click();
}

void TestPlayerWindow::closingWhilePlaying()
{
    auto w = makeWindow();
    QVERIFY(w);
    w->ui.ListView1->setCurrentItem(w->ui.ListView1->topLevelItem(0));
    w->ui.BitBtn10->click();
    QTRY_VERIFY(w->preview.isPlaying());
    w->close();
    QVERIFY(!w->preview.isOpen());
    QTest::qWait(50);  // a tick after the engine closed only moves the display
    w.reset();
}

void TestPlayerWindow::playWhileTheDeviceOpens()
{
    // The sound system's start-up hangs (JACK's client does not answer, as when a killed
    // process left JACK's database locked), in a copy of this test run with the hanging
    // JACK preloaded.
    if (qEnvironmentVariableIsSet("ZEPHRA_JACK_HANGS")) {
        // The window is made and answers while the device is still opening; a Play pressed
        // meanwhile waits; closing waits for the opener and reports nothing.
        auto w = makeWindow(-1);
        QVERIFY(w->engineOpening());
        QVERIFY(chooser.messages.isEmpty());
        w->ui.ListView1->setCurrentItem(w->ui.ListView1->topLevelItem(0));
        w->ui.BitBtn10->click();
        QCOMPARE(w->ui.BitBtn10->text(), QStringLiteral("&Play"));
        QCOMPARE(w->ui.StatusBar1->currentMessage(), QStringLiteral("Opening the sound device..."));
        bool answered = false;
        QTimer::singleShot(0, w.get(), [&] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(w->engineOpening());
        w->close();
        QVERIFY(w->closeStepDone());
        QTest::qWait(50);
        w.reset();
        QVERIFY(chooser.messages.isEmpty());

        // The engine has given up on the device, which is still hanging: the next window's
        // open fails at once. Its outcome is reported, then the Play that waited for it
        // says that there is no sound device.
        w = makeWindow(-1);
        w->ui.ListView1->setCurrentItem(w->ui.ListView1->topLevelItem(0));
        w->ui.BitBtn10->click();
        QTRY_COMPARE(chooser.messages.size(), 1);
        QVERIFY(!w->engineOpened());
        QCOMPARE(chooser.messages.first().text,
                 QStringLiteral("Error initializing audio!\n%1.\n(Error code: %2)")
                     .arg(QString::fromUtf8(BASS_ErrorGetText(BASS_ERROR_DEVICE)).chopped(1))
                     .arg(int(BASS_ERROR_DEVICE)));
        QCOMPARE(w->ui.StatusBar1->currentMessage(), QStringLiteral("No sound device"));
        QCOMPARE(w->ui.BitBtn10->text(), QStringLiteral("&Play"));
        return;
    }
    const QString failure = failureWithHangingJack(QStringLiteral("playWhileTheDeviceOpens"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestPlayerWindow)
#include "tst_player_window.moc"
