// The Files page of the real main window: drops, the open dialog, lengths, check marks,
// sorting, removal, "Show path" and the queue, with real files.
#include "support/audiofixtures.h"
#include "batch/windowharness.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "shared/core/strman.h"
#include "filelist/core/filelistlogic.h"
#include <QtTest>

using namespace harness;

class TestFileListWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dropAddsSupportedExistingFilesOnce();
    void dropFollowsThePage();
    void addThroughDialog();
    void addFolderThroughDialog();
    void checkMarksDriveConvert();
    void sortingByColumns();
    void removeAndRemoveAll();
    void showPathColumn();
    void queueIsSortedAndKeepsCaseDistinctFiles();
    void unmeasurableFileHasEmptyLength();
    void longFileShowsItsTrueLength();
    void rowsChangeWhileMeasuring();

private:
    QString tone(const QString& name, double seconds, double freq = 440);
    PrivateEnvironment env;
    QString dir;
};

void TestFileListWindow::initTestCase()
{
    QVERIFY(env.dir.isValid());
}

void TestFileListWindow::init()
{
    dir = env.dir.path() + "/" + QTest::currentTestFunction();
    QVERIFY(QDir().mkpath(dir));
}

// A tone in the current test's own folder.
QString TestFileListWindow::tone(const QString& name, double seconds, double freq)
{
    const QString path = dir + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::exists(path)) {
        fixtures::Tone t;
        t.frequency = freq;
        t.seconds = seconds;
        t.rate = 22050;
        t.channels = 1;
        if (!fixtures::writeToneWav(path, t))
            return {};
    }
    return path;
}

void TestFileListWindow::dropAddsSupportedExistingFilesOnce()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString z = tone("z.wav", 1.0);
    const QString upper = tone("Song.WAV", 2.0);
    QVERIFY(writeText(dir + "/notes.txt", "text"));
    QVERIFY(QDir().mkpath(dir + "/folder.mp3"));
    const QString missing = dir + "/missing.wav";

    QVERIFY(drop(w.form.get(), {z, dir + "/notes.txt", dir + "/folder.mp3", missing, upper}));
    // Only the existing files with a supported extension, in the drop's order, unchecked.
    QCOMPARE(column(lv, 0), QStringList({"z.wav", "Song.WAV"}));
    QCOMPARE(column(lv, 2), QStringList({z, upper}));
    QTRY_COMPARE(column(lv, 1), QStringList({"00:01", "00:02"}));
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        QCOMPARE(lv->topLevelItem(i)->checkState(0), Qt::Unchecked);
    QCOMPARE(lv->selectedItems(), QList<QTreeWidgetItem*>{lv->topLevelItem(0)});
    QVERIFY(!w->ui.BitBtn9->isEnabled());
    QCOMPARE(w->fileList->OpenDialog1Files, QStringList({z, upper}));

    // The same file again, also under another spelling of its folder or through a link.
    QVERIFY(QFile::link(dir, env.dir.path() + "/link"));
    const QString viaLink = env.dir.path() + "/link/Song.WAV";
    lv->setCurrentItem(lv->topLevelItem(1));
    QVERIFY(drop(w.form.get(), {z, dir + "/.././" + QFileInfo(dir).fileName() + "//z.wav", viaLink}));
    QCOMPARE(lv->topLevelItemCount(), 2);
    QCOMPARE(lv->selectedItems(), QList<QTreeWidgetItem*>{lv->topLevelItem(1)});  // selection stays
    QCOMPARE(w->state.KnownPaths.count(), 2);

    // A different file whose path differs only in letter case is another row.
    const QString lower = tone("song.wav", 1.0);
    QVERIFY(drop(w.form.get(), {lower}));
    QCOMPARE(column(lv, 2), QStringList({z, upper, lower}));
}

void TestFileListWindow::dropFollowsThePage()
{
    Window w;
    const QString a = tone("a.wav", 1.0);
    w->ui.PageControl1->setCurrentWidget(w->ui.TabSheet3);
    drop(w.form.get(), {a});
    w->ui.PageControl1->setCurrentWidget(w->ui.TabSheet4);
    drop(w.form.get(), {a});
    QCOMPARE(w->ui.ListView1->topLevelItemCount(), 0);
    w->ui.PageControl1->setCurrentWidget(w->ui.TabSheet2);
    QVERIFY(drop(w.form.get(), {a}));
    QCOMPARE(w->ui.ListView1->topLevelItemCount(), 1);

    // A drop that reaches the list while the main window is disabled (a batch runs) does nothing.
    const QString b = tone("b.wav", 1.0);
    w->setEnabled(false);
    w->fileList->HandleDroppedFiles({b});
    w->setEnabled(true);
    QCOMPARE(w->ui.ListView1->topLevelItemCount(), 1);
}

void TestFileListWindow::addThroughDialog()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString a = tone("a.wav", 1.0), b = tone("b.wav", 1.0);
    w.dialogs.filesToOpen = {b, a, b};
    w->ui.BitBtn2->click();
    QCOMPARE(w.dialogs.lastFilter, QStringLiteral("Supported Audio files (*.mp3 *.wav *.ogg *.wma *.aac *.mp4 *.m4a *.mp2 "
                                                  "*.flac *.opus *.aif *.aiff *.wv);;Cue sheets of CD images (*.cue)"));
    QCOMPARE(column(lv, 2), QStringList({b, a}));
    QCOMPARE(lv->selectedItems(), QList<QTreeWidgetItem*>{lv->topLevelItem(0)});

    // A cancelled dialog adds nothing, but a list without a selection gets its first row selected.
    lv->clearSelection();
    w.dialogs.filesToOpen.clear();
    w->ui.BitBtn2->click();
    QCOMPARE(lv->topLevelItemCount(), 2);
    QCOMPARE(lv->selectedItems(), QList<QTreeWidgetItem*>{lv->topLevelItem(0)});
}

// "Add folder...": the folder browser's folder searched on a worker, in name order, hidden
// entries left out and a link loop entered once; Cancel in the status bar adds nothing.
void TestFileListWindow::addFolderThroughDialog()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString lib = dir + "/lib";
    for (const char* name : {"B/two.wav", "a/one.wav", "a/deep/er/three.wav", ".hidden/h.wav", "a/.h.wav", "z.wav"})
        QVERIFY(!tone(QString("lib/") + name, 0.2).isEmpty());
    QVERIFY(QFile::link(lib, lib + "/a/deep/loop"));
    QVERIFY(QFile::link(lib + "/a", lib + "/B/to-a"));

    // Cancelled: no search.
    w->ui.BitBtnAddFolder->click();
    QCOMPARE(w.dialogs.lastFolderTitle, QString("Add folder"));
    QVERIFY(!w->fileList->folderSearchRunning());

    // Cancel in the status bar: what the search found is not added.
    w.dialogs.folderToChoose = lib;
    w->ui.BitBtnAddFolder->click();
    QVERIFY(w->fileList->folderSearchRunning());
    auto* cancel = w->ui.StatusBar1->findChild<QPushButton*>("FolderSearchCancel");
    QVERIFY(cancel);
    QCOMPARE(cancel->accessibleName(), QString("Cancel adding folders"));
    cancel->click();
    QVERIFY(!w->fileList->folderSearchRunning());

    // Searched to its end (one search at a time: the cancelled one is over by then).
    w->ui.BitBtnAddFolder->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->fileList->folderSearchRunning(), 10000);
    // The links lead to folders entered already: each file once.
    QCOMPARE(column(lv, 2),
             QStringList({lib + "/a/deep/er/three.wav", lib + "/a/one.wav", lib + "/B/two.wav", lib + "/z.wav"}));
    QCOMPARE(w->ui.StatusBar1->currentMessage(), QString("4 audio files added from the folders."));
    QVERIFY(!w->ui.StatusBar1->findChild<QPushButton*>("FolderSearchCancel"));
}

void TestFileListWindow::checkMarksDriveConvert()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    w.dialogs.filesToOpen = {tone("a.wav", 1.0), tone("b.wav", 1.0), tone("c.wav", 1.0)};
    w->ui.BitBtn2->click();
    QVERIFY(!w->ui.BitBtn9->isEnabled());
    w->ui.BitBtn5->click();  // Check all
    QVERIFY(w->ui.BitBtn9->isEnabled());
    w->ui.BitBtn6->click();  // Uncheck all
    QVERIFY(!w->ui.BitBtn9->isEnabled());
    lv->topLevelItem(1)->setCheckState(0, Qt::Checked);  // as a click on the box does
    QVERIFY(w->ui.BitBtn9->isEnabled());
    w->ui.BitBtn7->click();  // Invert
    QCOMPARE(lv->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(lv->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(lv->topLevelItem(2)->checkState(0), Qt::Checked);
    QVERIFY(w->ui.BitBtn9->isEnabled());
}

void TestFileListWindow::sortingByColumns()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString b = tone("b.wav", 2.0), a2 = tone("other/A.wav", 1.0), a = tone("a.wav", 3.0);
    w.dialogs.filesToOpen = {b, a2, a};
    w->ui.BitBtn2->click();
    lv->topLevelItem(2)->setCheckState(0, Qt::Checked);
    w->ui.CheckBox3->setChecked(true);

    auto clickHeader = [&](int section) {
        QHeaderView* h = lv->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    };
    clickHeader(0);
    QCOMPARE(w->fileList->SortColumn, 0);
    // "A.wav" and "a.wav" compare equal (ASCII case ignored) and keep their order.
    QCOMPARE(column(lv, 2), QStringList({a2, a, b}));
    QCOMPARE(lv->topLevelItem(1)->checkState(0), Qt::Checked);  // the check mark moved with its row
    QTRY_COMPARE(w->fileList->pendingLengths(), 0);
    clickHeader(1);
    QCOMPARE(column(lv, 1), QStringList({"00:01", "00:02", "00:03"}));
    clickHeader(2);
    QCOMPARE(column(lv, 2), QStringList({a, b, a2}));  // ".../A.WAV" < ".../B.WAV" < ".../OTHER/A.WAV"
    clickHeader(2);  // ascending again
    QCOMPARE(column(lv, 2), QStringList({a, b, a2}));
    // Rows added later are appended unsorted.
    w.dialogs.filesToOpen = {tone("0.wav", 1.0)};
    w->ui.BitBtn2->click();
    QCOMPARE(column(lv, 0).last(), QStringLiteral("0.wav"));
}

void TestFileListWindow::removeAndRemoveAll()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString a = tone("a.wav", 1.0), b = tone("b.wav", 1.0), c = tone("c.wav", 1.0);
    w.dialogs.filesToOpen = {a, b, c};
    w->ui.BitBtn2->click();

    w->ui.BitBtn3->click();  // nothing checked: nothing removed
    QCOMPARE(column(lv, 2), QStringList({a, b, c}));
    QCOMPARE(w->state.KnownPaths.items(), QStringList({a, b, c}));

    setChecked(lv, b, true);
    w->ui.BitBtn3->click();
    QCOMPARE(column(lv, 2), QStringList({a, c}));
    QCOMPARE(w->state.KnownPaths.items(), QStringList({a, c}));
    QVERIFY(!w->ui.BitBtn9->isEnabled());
    // The removed file can be added again; a kept one is still refused.
    w.dialogs.filesToOpen = {b, a};
    w->ui.BitBtn2->click();
    QCOMPARE(column(lv, 2), QStringList({a, c, b}));

    // Remove all presses the player's Stop.
    int stops = 0;
    connect(w->ui.BitBtn11, &QPushButton::clicked, this, [&] { ++stops; });
    setChecked(lv, a, true);
    QVERIFY(w->ui.BitBtn9->isEnabled());
    w->ui.BitBtn4->click();
    QCOMPARE(lv->topLevelItemCount(), 0);
    QVERIFY(w->state.KnownPaths.isEmpty());
    QCOMPARE(stops, 1);
    QVERIFY(!w->ui.BitBtn9->isEnabled());
}

void TestFileListWindow::showPathColumn()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    QCOMPARE(lv->columnWidth(2), 0);  // hidden at start
    w->ui.CheckBox3->click();
    QCOMPARE(lv->columnWidth(2), 300);
    w->ui.CheckBox3->click();
    QCOMPARE(lv->columnWidth(2), 0);
    w->ui.CheckBox3->setChecked(true);  // as the settings file restores it
    QCOMPARE(lv->columnWidth(2), 300);
}

void TestFileListWindow::queueIsSortedAndKeepsCaseDistinctFiles()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    const QString z = tone("z.wav", 1.0), a = tone("a.wav", 1.0), A = tone("A.wav", 1.0), m = tone("m.wav", 1.0);
    w.dialogs.filesToOpen = {z, m, A, a};
    w->ui.BitBtn2->click();
    QCOMPARE(lv->topLevelItemCount(), 4);
    setChecked(lv, z, true);
    setChecked(lv, a, true);
    setChecked(lv, A, true);
    w->fileList->QueueCheckedFiles();
    QCOMPARE(w->state.QueuedPaths.items(), QStringList({A, a, z}));
}

void TestFileListWindow::unmeasurableFileHasEmptyLength()
{
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    QVERIFY(writeText(dir + "/broken.mp3", QByteArray(4000, 'x')));
    w.dialogs.filesToOpen = {dir + "/broken.mp3", tone("a.wav", 1.0)};
    w->ui.BitBtn2->click();
    QTRY_COMPARE(column(lv, 1), QStringList({"", "00:01"}));
}

// A WAV whose data is more than 2^31 bytes (a sparse file, so it costs no disk space):
// about 3 h 23 min of 44.1 kHz 16-bit stereo.
void TestFileListWindow::longFileShowsItsTrueLength()
{
    const QString path = dir + "/long.wav";
    const qint64 dataBytes = 44100LL * 4 * (3 * 3600 + 23 * 60 + 20);  // 03:23:20
    QVERIFY(dataBytes > (qint64(1) << 31));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        auto le32 = [](quint32 v) {
            QByteArray b(4, 0);
            for (int i = 0; i < 4; ++i)
                b[i] = char((v >> (8 * i)) & 0xff);
            return b;
        };
        auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8)); };
        QByteArray h = "RIFF" + le32(quint32(36 + dataBytes)) + "WAVEfmt " + le32(16) + le16(1) + le16(2)
                       + le32(44100) + le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(quint32(dataBytes));
        QCOMPARE(f.write(h), qint64(44));
        QVERIFY(f.resize(44 + dataBytes));
    }
    Window w;
    w.dialogs.filesToOpen = {path};
    w->ui.BitBtn2->click();
    const QString sep = FormatTimeText(0).mid(2, 1);
    QTRY_COMPARE(w->ui.ListView1->topLevelItem(0)->text(1), QStringLiteral("03:23:20").replace(':', sep));
    QFile::remove(path);
}

// Rows are listed at once and measured on workers; removing, removing all and sorting while
// measurements are pending keep every row's own length, and a closed window drops the rest.
void TestFileListWindow::rowsChangeWhileMeasuring()
{
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << tone(QString("m%1.wav").arg(i, 2, 10, QChar('0')), 1.0 + (i % 3));
    Window w;
    QTreeWidget* lv = w->ui.ListView1;
    w.dialogs.filesToOpen = files;
    w->ui.BitBtn2->click();
    QCOMPARE(lv->topLevelItemCount(), 40);  // every row at once, lengths to come
    for (int i = 0; i < 40; i += 2)
        setChecked(lv, files[i], true);
    w->ui.BitBtn3->click();  // removes the even rows, measured or not
    lv->sortItems(0, Qt::DescendingOrder);
    QTRY_COMPARE(w->fileList->pendingLengths(), 0);
    QCOMPARE(lv->topLevelItemCount(), 20);
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        const QString name = lv->topLevelItem(i)->text(0);
        const int n = name.mid(1, 2).toInt();
        QCOMPARE(lv->topLevelItem(i)->text(1), LengthText(1000 * (1 + n % 3)));
    }
    // Remove all with measurements pending, then the same files again.
    w->ui.BitBtn4->click();
    w.dialogs.filesToOpen = files;
    w->ui.BitBtn2->click();
    w->ui.BitBtn4->click();
    QCOMPARE(w->fileList->pendingLengths(), 0);
    w->ui.BitBtn2->click();
    QTRY_COMPARE(w->fileList->pendingLengths(), 0);
    QCOMPARE(column(lv, 1).count(""), 0);
    // Closing with measurements pending.
    w->ui.BitBtn4->click();
    w->ui.BitBtn2->click();
}

QTEST_MAIN(TestFileListWindow)
#include "tst_filelistwindow.moc"
