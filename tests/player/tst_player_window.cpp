// The preview player inside the real main window: files added through "Add files...",
// Remove and Remove all while a preview plays, double-click preview, and closing the
// window while the preview plays.
#include "app/mainwindow.h"
#include "shared/core/dialogs.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "support/testdialogs.h"

#include <QHeaderView>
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
    std::unique_ptr<TForm1> makeWindow()
    {
        auto w = std::make_unique<TForm1>(StartupOptions{0});
        if (!w->engineOpened())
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
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("Pause"));
    QCOMPARE(w->state.LoadedFilePath, a);
    const HSTREAM stream = w->state.ActiveChannel;
    QTRY_COMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));

    // Remove deletes the checked row, the playing one, and leaves the preview alone.
    first->setCheckState(0, Qt::Checked);
    ui.BitBtn3->click();
    QCOMPARE(ui.ListView1->topLevelItemCount(), 1);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("Pause"));
    QVERIFY(ui.Timer1->isActive());
    QCOMPARE(w->state.ActiveChannel, stream);
    QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));

    // Remove all stops it.
    ui.BitBtn4->click();
    QCOMPARE(ui.ListView1->topLevelItemCount(), 0);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("Play"));
    QVERIFY(!ui.Timer1->isActive());
    QCOMPARE(ui.ThinTrackBar1->value(), 0);
    QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_STOPPED));
    for (QLabel* panel : ui.StatusPanel)
        QVERIFY(panel->text().isEmpty());

    // With the list empty Play does nothing.
    ui.BitBtn10->click();
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("Play"));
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
    QCOMPARE(w->state.LoadedFilePath, b);
    QCOMPARE(ui.BitBtn10->text(), QStringLiteral("Pause"));
    QCOMPARE(ui.btnOpen->text(), b);
    QTRY_COMPARE(ui.StatusPanel[2]->text(), QStringLiteral("zweiter Ton – ü.wav"));
    QCOMPARE(ui.StatusPanel[0]->text(), QStringLiteral("00:00 / 00:03"));
    QTRY_COMPARE(BASS_ChannelIsActive(w->state.ActiveChannel), DWORD(BASS_ACTIVE_PLAYING));
    ui.BitBtn11->click();
}

void TestPlayerWindow::closingWhilePlaying()
{
    auto w = makeWindow();
    QVERIFY(w);
    w->ui.ListView1->setCurrentItem(w->ui.ListView1->topLevelItem(0));
    w->ui.BitBtn10->click();
    QTRY_COMPARE(BASS_ChannelIsActive(w->state.ActiveChannel), DWORD(BASS_ACTIVE_PLAYING));
    w->close();
    QCOMPARE(w->state.ActiveChannel, HSTREAM(0));
    QTest::qWait(50);  // a tick after the engine closed only moves the display
    w.reset();
}

QTEST_MAIN(TestPlayerWindow)
#include "tst_player_window.moc"
