// The hidden test page on the real main window (no-sound engine device).
#include "testpage/testpageview.h"
#include "batch/windowharness.h"
#include "help/contexthelp.h"
#include "help/helpviewer.h"
#include "support/audiofixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "shared/core/strman.h"

using namespace harness;

namespace {

// Entries are sorted by name and include hidden ones, so two listings are equal only if nothing
// was added, removed or renamed. File contents are not covered and need a digest.
QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Each test builds its own Window, but the tests share the process's current folder, the settings
// folder and the single help viewer, so what one leaves there can reach the next.
class TestTestPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void markerFileRevealsTab_data();
    void markerFileRevealsTab();
    void hiddenPageStillStoresItsValues();
    void openReportsFailureAndEmptiesPlayer();
    void openCancelledChangesNothing();
    void exportIntoSettingsFolderFailsAndLeavesItAlone_data();
    void exportIntoSettingsFolderFailsAndLeavesItAlone();
    void browserFilledWhenFirstShown();
    void playAndStopMidiBrowserSelection();
    void stopStopsPreviewStream();
    void scrollBars();
    void button8LeavesNoPageActive();

private:
    // Declared first, so it is constructed before the other members and destroyed after them.
    PrivateEnvironment env_;
    QTemporaryDir work_;
    QString tone_;
    QString originalFolder_;
};

// The window looks for showalltabs.txt in the current folder, so the process moves into work_
// before any Window exists. tone_ is a full path and stays valid when a test changes folder again.
void TestTestPage::initTestCase()
{
    originalFolder_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work_.path()));
    tone_ = work_.filePath("tone.wav");
    QVERIFY(fixtures::writeToneWav(tone_, {.frequency = 440, .seconds = 1.0}));
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    QVERIFY(StartHelpModule());
}

// Leaves work_ before its destructor deletes that folder.
void TestTestPage::cleanupTestCase()
{
    ShutdownHelpModule();
    QDir::setCurrent(originalFolder_);
}

// Runs before every test function and every data row. A leftover marker would reveal the tab, and
// leftover settings would replace the start values that the tests compare with. A failed removal
// is ignored because the files are often absent.
void TestTestPage::init()
{
    QFile::remove(work_.filePath("showalltabs.txt"));
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZephraAudioConverter/settings.dat");
}

void TestTestPage::markerFileRevealsTab_data()
{
    QTest::addColumn<bool>("marker");
    QTest::newRow("absent") << false;
    QTest::newRow("present") << true;
}

void TestTestPage::markerFileRevealsTab()
{
    QFETCH(bool, marker);
    if (marker) {
        QFile f(work_.filePath("showalltabs.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));  // empty is enough
    }
    Window w;
    QCOMPARE(w->ui.PageControl1->isTabVisible(3), marker);
    // Checked in both rows: the marker affects the tab, not this start value.
    QCOMPARE(w->ui.tbrReverb->value(), 10);
    if (!marker) return;
    // Help with the test page showing opens its topic.
    w->ui.PageControl1->setCurrentIndex(3);
    emit w->ui.Label6->clicked();
    QVERIFY(HelpViewer::instance()->browser());
    QCOMPARE(HelpViewer::instance()->browser()->source().fileName(), QString("testpage.html"));
    // The viewer outlives this window, so it is closed here rather than left open for later tests.
    HelpViewer::instance()->CloseAll();
}

// The first window lives in an inner block, so it is closed and destroyed before the second one is
// built. The values can then only arrive through the stored settings. The "9" typed in Edit4 is
// read back as position 9 of ThinTrackBar3.
void TestTestPage::hiddenPageStillStoresItsValues()
{
    {
        Window w;
        QVERIFY(!w->ui.PageControl1->isTabVisible(3));
        w->ui.ComboBox9->setCurrentIndex(5);
        w->ui.Edit3->setText("lame --preset 64 - out.mp3");
        w->ui.Edit4->setText("9");
        w->close();
    }
    Window w;
    QCOMPARE(w->ui.ComboBox9->currentIndex(), 5);
    QCOMPARE(w->ui.Edit3->text(), QString("lame --preset 64 - out.mp3"));
    QCOMPARE(w->ui.ThinTrackBar3->value(), 9);
}

void TestTestPage::openReportsFailureAndEmptiesPlayer()
{
    Window w;
    auto& ui = w->ui;
    // A file in the list, previewed.
    w.dialogs.filesToOpen = {tone_};
    QTest::mouseClick(ui.BitBtn2, Qt::LeftButton);
    QCOMPARE(ui.ListView1->topLevelItemCount(), 1);
    ui.ListView1->topLevelItem(0)->setSelected(true);
    QVERIFY(w->player->OpenForPreview(tone_));
    QVERIFY(w->preview.isOpen());

    // Drops earlier messages so that the count of 1 below belongs to btnOpen alone.
    w.dialogs.messages.clear();
    QTest::mouseClick(ui.btnOpen, Qt::LeftButton);
    // The chosen path is kept even though opening it fails; only the player is emptied.
    QCOMPARE(w->state.OpenedFilePath, tone_);
    QVERIFY(!w->preview.isOpen());
    QCOMPARE(ui.btnOpen->text(), QString("click here to open a file..."));
    QCOMPARE(ui.lbTitle->text(), QString());
    QCOMPARE(w.dialogs.messages.size(), 1);
    QVERIFY(w.dialogs.messages[0].text.startsWith("Can\"t play the file"));
    QVERIFY(w.dialogs.messages[0].text.contains("(Error code: "));

    // The next Play opens the selected row afresh.
    QTest::mouseClick(ui.BitBtn10, Qt::LeftButton);
    QVERIFY(w->preview.isOpen());
    QCOMPARE(w->preview.path(), tone_);
}

void TestTestPage::openCancelledChangesNothing()
{
    Window w;
    w.dialogs.filesToOpen = {tone_};
    QTest::mouseClick(w->ui.BitBtn2, Qt::LeftButton);
    // An empty list stands for a cancelled dialog. The choice made through BitBtn2 must survive in
    // OpenDialog1Files, while OpenedFilePath stays empty.
    w.dialogs.filesToOpen.clear();
    w.dialogs.messages.clear();
    QTest::mouseClick(w->ui.btnOpen, Qt::LeftButton);
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w->state.OpenedFilePath, QString());
    QCOMPARE(w->fileList->OpenDialog1Files, QStringList{tone_});
}

void TestTestPage::exportIntoSettingsFolderFailsAndLeavesItAlone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Wav") << "Wav" << true;
    QTest::newRow("Mp3") << "Mp3" << true;
    QTest::newRow("Ogg") << "Ogg" << true;
    // With chosen false btnOpen is never clicked, so the export runs without an opened file and
    // must fail in the same way.
    QTest::newRow("no file chosen") << "Wav" << false;
}

void TestTestPage::exportIntoSettingsFolderFailsAndLeavesItAlone()
{
    QFETCH(QString, format);
    QFETCH(bool, chosen);
    Window w;
    auto& ui = w->ui;
    const QString folder = w->state.SettingsFolder;
    QVERIFY(QFileInfo(folder).isDir());
    // No separator is inserted here, so SettingsFolder has to end with one for the marker to land
    // inside it.
    QFile marker(folder + "keep.txt");
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("kept");
    marker.close();
    // Taken after the window and the marker exist, so both the marker and anything written at
    // start count as already present.
    const QStringList before = folderListing(folder);
    if (chosen) {
        w.dialogs.filesToOpen = {tone_};
        QTest::mouseClick(ui.btnOpen, Qt::LeftButton);  // the open dialog's last choice
    }
    ui.ComboBox1->setCurrentIndex(ui.ComboBox1->findText(format));
    const QByteArray sourceDigest = digest(tone_);

    QTest::mouseClick(ui.Button1, Qt::LeftButton);
    QCOMPARE(w->testPage->LastExport.status, ConversionOutcome::Failed);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(folderListing(folder), before);
    // The listing compares names only; the digest shows that the marker's contents survived too.
    QCOMPARE(digest(folder + "keep.txt"), QCryptographicHash::hash("kept", QCryptographicHash::Sha1));
    QCOMPARE(digest(tone_), sourceDigest);
    QVERIFY(!w->progress->isVisible());
    QVERIFY(!w->preview.isOpen());
    if (format == "Mp3") QVERIFY(ui.Edit3->text().contains("lame"));
    QFile::remove(folder + "keep.txt");
}

// The working folder is listed when the test page is first shown, not at start.
void TestTestPage::browserFilledWhenFirstShown()
{
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir("sub"));
    QFile f(work.filePath("a.mid"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString saved = QDir::currentPath();
    QDir::setCurrent(work.path());
    {
        Window w;
        auto& ui = w->ui;
        QCOMPARE(ui.FileListBox1->count(), 0);
        QCOMPARE(ui.DirectoryListBox1->count(), 0);
        ui.PageControl1->setTabVisible(3, true);
        ui.PageControl1->setCurrentWidget(ui.TabSheet1);
        QCOMPARE(ui.FileListBox1->count(), 1);
        // Only the last entry is checked, as others may precede the subfolder. The canonical path
        // is used because the temporary folder may be reached through a symbolic link.
        QCOMPARE(ui.DirectoryListBox1->item(ui.DirectoryListBox1->count() - 1)->data(Qt::UserRole).toString(),
                 QDir(work.path()).canonicalPath() + "/sub");
    }
    QDir::setCurrent(saved);
}

void TestTestPage::playAndStopMidiBrowserSelection()
{
    QTemporaryDir midi;
    for (const char* name : {"song.mid", "karaoke.kar", "other.wav"}) {
        QFile f(midi.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is explicit because the data contains zero bytes: 4 letters plus 10 more
        // bytes make 14. Without it, writing would stop after "MThd".
        f.write("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    }
    Window w;
    auto& ui = w->ui;
    setBrowserFolder(ui, midi.path());
    QCOMPARE(ui.FileListBox1->count(), 2);  // *.mid and *.kar only

    // Nothing selected: an empty path, nothing plays, nothing is said.
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
    QCOMPARE(w->preview.path(), QString());

    ui.FileListBox1->setCurrentRow(1);
    // The path is read from the item, so the test does not depend on which file sorts second.
    const QString chosen = ui.FileListBox1->currentItem()->data(Qt::UserRole).toString();
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
    // The path is recorded although opening fails, and unlike btnOpen this button reports no
    // message.
    QCOMPARE(w->preview.path(), chosen);
    QVERIFY(!w->preview.isOpen());  // no MIDI decoder
    QCOMPARE(ui.BitBtn10->text(), QString("&Play"));
    QVERIFY(!ui.Timer1->isActive());
    QVERIFY(w.dialogs.messages.isEmpty());
}

void TestTestPage::stopStopsPreviewStream()
{
    QTemporaryDir folder;
    const QString wav = folder.filePath("play.wav");
    QVERIFY(QFile::copy(tone_, wav));
    Window w;
    auto& ui = w->ui;
    QVERIFY(w->player->OpenForPreview(wav));
    // A false result means playback started, as the next check confirms.
    QVERIFY(!w->preview.play(true));
    QVERIFY(w->preview.isPlaying());
    QTest::mouseClick(ui.Button5, Qt::LeftButton);
    QVERIFY(!w->preview.isPlaying());
}

void TestTestPage::scrollBars()
{
    Window w;
    auto& ui = w->ui;
    QCOMPARE(ui.Label2->text(), QString("Label2"));
    ui.ScrollBar1->setValue(-12);
    QCOMPARE(ui.Label2->text(), QString("-12"));
    ui.ScrollBar1->setValue(5);
    QCOMPARE(ui.Label2->text(), QString("5"));

    // A 60 s file at tempo 100%: the display alone follows the second factor.
    QTemporaryDir folder;
    const QString minute = folder.filePath("minute.wav");
    // The low rate and single channel keep a minute of sound small: 60 x 8000 = 480000 samples.
    QVERIFY(fixtures::writeToneWav(minute, {.frequency = 440, .seconds = 60.0, .rate = 8000, .channels = 1}));
    QVERIFY(w->player->OpenForPreview(minute));
    // The factor is 100 divided by the position: 100 / 200 = 0.5, so 60000 ms shows as 30000. At
    // 25 it is 4, giving 240000.
    ui.ScrollBar2->setValue(200);
    QCOMPARE(w->preview.timeFactor(), 0.5f);
    QCOMPARE(w->preview.totalTimeText(), FormatTimeText(30000));
    ui.ScrollBar2->setValue(25);
    QCOMPARE(w->preview.totalTimeText(), FormatTimeText(240000));
    QCOMPARE(w->preview.sound().tempoPercent, 100.0);
    QCOMPARE(ui.ThinTrackBar2->value(), 100);

    // "get tempo" stays as it is.
    QTest::mouseClick(ui.Button6, Qt::LeftButton);
    QCOMPARE(ui.Button6->text(), QString("get tempo"));
}

void TestTestPage::button8LeavesNoPageActive()
{
    // The marker must exist before the window is built, otherwise tab 3 stays hidden.
    QFile f(work_.filePath("showalltabs.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Window w;
    auto& ui = w->ui;
    ui.PageControl1->setCurrentIndex(3);
    QTest::mouseClick(ui.Button8, Qt::LeftButton);
    QCOMPARE(ActivePageIndex(ui.PageControl1), -1);
    // QTabWidget keeps its pages in an internal stacked widget. Searching direct children only
    // avoids picking up a stack nested inside a page.
    auto* area = ui.PageControl1->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // isHidden reports the widget's own state, whereas isVisible also depends on its parents.
    QVERIFY(area && area->isHidden());
    // Help has nothing to show.
    HelpViewer::instance()->CloseAll();
    emit ui.Label6->clicked();
    QVERIFY(!HelpViewer::instance()->browser());
    // Picking a tab shows its page again.
    ui.PageControl1->setCurrentIndex(0);
    QCOMPARE(ActivePageIndex(ui.PageControl1), 0);
    QVERIFY(!area->isHidden());
}

// The moc include after this is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTestPage)
#include "tst_testpage.moc"
