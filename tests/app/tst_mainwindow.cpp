// The main window: its controls and defaults, pages, the creation and close steps,
// link hover colours, focus after Play, drop acceptance per page, size and layout.
// The built controls themselves are tested in tst_mainwindow_controls.cpp.
#include "mainwindowtest.h"
#include "shared/core/enginefailure.h"
#include "convert/batchcontroller.h"
#include "filelist/filelistcontroller.h"
#include "settings/core/settingsfile.h"
#include "tags/tags.h"

#include <QHeaderView>
#include <QStatusBar>
#include <QScrollBar>
#include <QTreeWidget>

void TestMainWindow::initTestCase()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_->filePath("config")));
    qputenv("HOME", QFile::encodeName(tmp_->path()));
    QDir().mkpath(tmp_->filePath("config"));
    QDir().mkpath(tmp_->filePath("work"));
    QDir::setCurrent(tmp_->filePath("work"));
}

void TestMainWindow::init()
{
    dialogs_.messages.clear();
    setDialogs(&dialogs_);
}

void TestMainWindow::cleanup()
{
    setDialogs(nullptr);
}

void TestMainWindow::pagesAndTabs()
{
    TForm1 form(noSound());
    QTabWidget* pc = form.ui.PageControl1;
    QCOMPARE(pc->count(), 4);
    const QStringList names = {"TabSheet2", "TabSheet3", "TabSheet4", "TabSheet1"};
    const QStringList captions = {"&1. Files   ", "&2. New Format Settings", "&3. Destination", "TabSheet1"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(pc->widget(i)->objectName(), names[i]);
        QCOMPARE(pc->tabText(i), captions[i]);
    }
    QCOMPARE(pc->currentWidget(), form.ui.TabSheet2);
    QCOMPARE(form.windowTitle(), QString("ZEPHRA! Audio Converter"));
    QCOMPARE(applicationTitle(), QString("ZEPHRA! Audio Converter"));
    // Qt appends a display name it was given to every window's caption: none is given.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void TestMainWindow::settingsControlOrder()
{
    // What the settings file visits: exact kinds directly on a page or in a group box
    // directly on a page, pages by index, children in creation order.
    TForm1 form(noSound());
    QStringList visited;
    QTabWidget* pc = form.ui.PageControl1;
    for (int i = 0; i < pc->count(); ++i) {
        for (QObject* child : pc->widget(i)->children()) {
            if (isSettingsKind(child)) visited << child->objectName();
            else if (child->metaObject() == &QGroupBox::staticMetaObject)
                for (QObject* inner : child->children())
                    if (isSettingsKind(inner)) visited << inner->objectName();
        }
    }
    QCOMPARE(visited, kSettingsOrder);
}

void TestMainWindow::testTabFollowsMarkerFile_data()
{
    QTest::addColumn<bool>("marker");
    QTest::newRow("no marker") << false;
    QTest::newRow("empty marker") << true;
}

void TestMainWindow::testTabFollowsMarkerFile()
{
    QFETCH(bool, marker);
    QTemporaryDir work;
    if (marker) {
        QFile f(work.filePath("showalltabs.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ScopedCurrentDir cd(work.path());
    TForm1 form(noSound());
    QCOMPARE(form.ui.PageControl1->isTabVisible(3), marker);
    QCOMPARE(form.ui.PageControl1->widget(3), form.ui.TabSheet1);  // the page exists either way
    for (int i = 0; i < 3; ++i) QVERIFY(form.ui.PageControl1->isTabVisible(i));
}

void TestMainWindow::creationStep()
{
    TForm1 form(noSound());
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(form.engineOpened());
    QCOMPARE(int(form.state.EditionFlag), 1);
    QCOMPARE(form.state.SettingsFolder, tmp_->filePath("config") + "/ZephraAudioConverter/");
    QVERIFY(QFileInfo(form.state.SettingsFolder).isDir());
    QCOMPARE(form.preview.timeFactor(), 1.0f);
    QCOMPARE(form.ui.tbrReverb->value(), 10);
    QVERIFY(form.dropAcceptance());
    QCOMPARE(form.minimumSize(), QSize(571, 747));
    QCOMPARE(form.size(), QSize(571, 747));
    QVERIFY(!form.preview.isOpen());
}

void TestMainWindow::settingsFolderCreated_data()
{
    QTest::addColumn<QString>("configHome");  // relative to the temporary folder
    QTest::addColumn<QStringList>("made");     // folders the window has to make, each 0700
    QTest::newRow("existing config folder") << "cfg-a" << QStringList{"cfg-a/ZephraAudioConverter"};
    QTest::newRow("missing parents") << "cfg-b/missing"
                                     << QStringList{"cfg-b", "cfg-b/missing", "cfg-b/missing/ZephraAudioConverter"};
}

// The whole path is made, new folders private to the user, and the settings are saved there.
void TestMainWindow::settingsFolderCreated()
{
    QFETCH(QString, configHome);
    QFETCH(QStringList, made);
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QTemporaryDir home;
    QDir(home.path()).mkdir("cfg-a");
    QVERIFY(::chmod(QFile::encodeName(home.filePath("cfg-a")).constData(), 0750) == 0);
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(configHome)));
    {
        TForm1 form(noSound());
        QCOMPARE(form.state.SettingsFolder, home.filePath(configHome) + "/ZephraAudioConverter/");
        QVERIFY(QFileInfo(form.state.SettingsFolder).isDir());
        for (const QString& m : made)
            QCOMPARE(mode(home.filePath(m)), 0700);
        QVERIFY(dialogs_.messages.isEmpty());
        form.close();
        QVERIFY(QFileInfo(form.state.SettingsFolder + "settings.dat").isFile());
    }
    // An existing folder keeps its mode.
    QCOMPARE(mode(home.filePath("cfg-a")), 0750);
    qputenv("XDG_CONFIG_HOME", saved);

    // Without XDG_CONFIG_HOME the folder is under ~/.config, made when the account has none.
    qunsetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    {
        TForm1 form(noSound());
        QCOMPARE(form.state.SettingsFolder, home.path() + "/.config/ZephraAudioConverter/");
        QVERIFY(QFileInfo(form.state.SettingsFolder).isDir());
    }
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", saved);
}

void TestMainWindow::engineErrorIsReported()
{
    StartupOptions bad;
    bad.engineDevice = 99;  // no such device
    TForm1 form(bad);
    // The device opens on a thread of its own: the outcome arrives after the window is made.
    QVERIFY(dialogs_.messages.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.messages.size(), 1, 20000);
    QVERIFY(!form.engineOpened());
    const auto& m = dialogs_.messages.first();
    QVERIFY(m.caption.isEmpty());  // the default caption
    QCOMPARE(m.icon, Dialogs::Icon::None);
    // The engine's sentence for the failure, then its code.
    QRegularExpression re("^Error initializing audio!\\n(.+)\\.\\n\\(Error code: (-?\\d+)\\)$");
    const auto match = re.match(m.text);
    QVERIFY2(match.hasMatch(), qPrintable(m.text));
    QVERIFY(match.captured(2).toInt() != BASS_OK);
    QCOMPARE(match.captured(1), (EngineFailure{match.captured(2).toInt(), {}}.text()));
    // The window is still complete.
    QCOMPARE(form.ui.tbrReverb->value(), 10);
    QCOMPARE(form.windowTitle(), QString("ZEPHRA! Audio Converter"));
}

void TestMainWindow::closeStepClosesEngineOnce_data()
{
    QTest::addColumn<bool>("settingsWritable");
    QTest::newRow("settings saved") << true;
    // A file where the settings folder should be: saving fails, the window closes anyway.
    QTest::newRow("settings cannot be saved") << false;
}

void TestMainWindow::closeStepClosesEngineOnce()
{
    QFETCH(bool, settingsWritable);
    QTemporaryDir config;
    if (!settingsWritable) {
        QFile blocker(config.filePath("ZephraAudioConverter"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    {
        TForm1 form(noSound());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.close());
        QVERIFY(form.closeStepDone());
        QVERIFY(!form.engineOpened());
        QVERIFY(!form.isVisible());
        QCOMPARE(QFileInfo::exists(config.filePath("ZephraAudioConverter/settings.dat")), settingsWritable);
        // The engine is closed: it can be opened again, then closed by us.
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        QVERIFY(BASS_Free());
        form.FormClose();  // a second call does nothing
    }
    qputenv("XDG_CONFIG_HOME", saved);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestMainWindow::severalWindowsInOneProcess()
{
    for (int i = 0; i < 3; ++i) {
        auto form = std::make_unique<TForm1>(noSound());
        QVERIFY2(form->engineOpened(), qPrintable(QString("window %1").arg(i)));
    }
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestMainWindow::linkHoverColours()
{
    TForm1 form(noSound());
    const QList<LinkLabel*> links = {form.ui.Label6, form.ui.Label10, form.ui.Label19,
                                     form.ui.Label1, form.ui.Label9,  form.ui.Label27};
    for (LinkLabel* l : links) {
        QCOMPARE(l->textColor(), QColor(0, 0, 128));
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    }
    for (LinkLabel* hovered : links) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(hovered, &enter);
        for (LinkLabel* l : links)
            QCOMPARE(l->textColor(), l == hovered ? QColor(255, 0, 0) : QColor(0, 0, 128));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(hovered, &leave);
        QCOMPARE(hovered->textColor(), QColor(0, 0, 128));
    }
    // A left release inside a link is a click.
    QSignalSpy clicked(form.ui.Label19, &LinkLabel::clicked);
    QTest::mouseClick(form.ui.Label19, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(form.ui.Label19, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
}

void TestMainWindow::focusToListAfterPlay()
{
    // A release over Play moves the focus to the list and still plays: the button has
    // had its click before it loses the focus.
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    QVERIFY(fixtures::writeToneWav(tone, {}));
    TForm1 form(noSound());
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* item = new QTreeWidgetItem(form.ui.ListView1, QStringList{"tone.wav", "00:02", tone});
    item->setSelected(true);
    form.ui.BitBtn2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.ui.BitBtn2);
    QTest::mousePress(form.ui.BitBtn10, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.ui.BitBtn10));
    QTest::mouseRelease(form.ui.BitBtn10, Qt::LeftButton);
    QCOMPARE(form.ui.BitBtn10->text(), QString("&Pause"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.ui.ListView1));
    QTest::mouseClick(form.ui.BitBtn10, Qt::LeftButton);
    QCOMPARE(form.ui.BitBtn10->text(), QString("&Play"));
    form.close();
}

void TestMainWindow::dropAcceptancePerPage_data()
{
    QTest::addColumn<QList<int>>("pages");  // shown in this order after start
    QTest::addColumn<bool>("accepting");
    QTest::newRow("start") << QList<int>{} << true;
    QTest::newRow("format") << QList<int>{1} << false;
    QTest::newRow("destination") << QList<int>{2} << false;
    QTest::newRow("back to files") << QList<int>{1, 0} << true;
    QTest::newRow("files then test page") << QList<int>{1, 0, 3} << true;
    QTest::newRow("format then test page") << QList<int>{1, 3} << false;
    QTest::newRow("destination, test page, files") << QList<int>{2, 3, 0} << true;
}

void TestMainWindow::dropAcceptancePerPage()
{
    QFETCH(QList<int>, pages);
    QFETCH(bool, accepting);
    QTemporaryDir work;
    QFile marker(work.filePath("showalltabs.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    ScopedCurrentDir cd(work.path());
    TForm1 form(noSound());
    for (int p : pages) form.ui.PageControl1->setCurrentIndex(p);
    QCOMPARE(form.dropAcceptance(), accepting);

    // The window only takes a drag of files while it accepts drops.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(work.filePath("a.mp3"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&form, &enter);
    QCOMPARE(enter.isAccepted(), accepting);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(&form, &drop);
    QCOMPARE(drop.isAccepted(), accepting);
}

void TestMainWindow::droppedPathsInOrder()
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/music/b song.mp3"), QUrl("https://example.org/x.mp3"),
                  QUrl::fromLocalFile("/music/ä #1.wav"), QUrl::fromLocalFile("/music/a.ogg")});
    QCOMPARE(TForm1::droppedPaths(&mime),
             QStringList({"/music/b song.mp3", "/music/ä #1.wav", "/music/a.ogg"}));
    QMimeData text;
    text.setText("/music/a.mp3");
    QVERIFY(TForm1::droppedPaths(&text).isEmpty());
    QVERIFY(TForm1::droppedPaths(nullptr).isEmpty());
}

void TestMainWindow::minimumSizeAndLayout()
{
    TForm1 form(noSound());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MainFormUi& ui = form.ui;
    QCOMPARE(form.minimumSize(), QSize(571, 747));
    form.resize(400, 300);
    QCOMPARE(form.size(), QSize(571, 747));

    auto rightGap = [](QWidget* w) { return w->parentWidget()->width() - w->geometry().right(); };
    auto bottomGap = [](QWidget* w) { return w->parentWidget()->height() - w->geometry().bottom(); };
    struct Snapshot {
        QRect list, groupBox4, groupBox1, play, tempo, help, position;
        int addGap, showPathRight, showPathBottom, tempoRight, tempoBottom, playBottom, helpRight, file;
    };
    auto snap = [&] {
        QApplication::processEvents();
        return Snapshot{ui.ListView1->geometry(),  ui.GroupBox4->geometry(), ui.GroupBox1->geometry(),
                        ui.BitBtn10->geometry(),   ui.ThinTrackBar2->geometry(), ui.Panel5->geometry(),
                        ui.ThinTrackBar1->geometry(), rightGap(ui.BitBtn2), rightGap(ui.CheckBox3),
                        bottomGap(ui.CheckBox3),   rightGap(ui.ThinTrackBar2), bottomGap(ui.ThinTrackBar2),
                        bottomGap(ui.BitBtn10),    rightGap(ui.Panel5), ui.ListView1->columnWidth(0)};
    };
    const Snapshot before = snap();
    // At the designed size File, Length, BPM, Key, Loudness and Tuning show whole, without scrolling.
    {
        QTreeWidget* lv = ui.ListView1;
        int right = 0;
        for (int column : {0, 1, 3, 4, 5, 6}) {
            QVERIFY(!lv->isColumnHidden(column));
            QVERIFY2(lv->columnWidth(column) >= lv->header()->sectionSizeHint(column), qPrintable(QString::number(column)));
            right = std::max(right, lv->header()->sectionViewportPosition(column) + lv->columnWidth(column));
        }
        QVERIFY2(right <= lv->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(right).arg(lv->viewport()->width())));
        QVERIFY(lv->columnWidth(0) >= 120);
        QCOMPARE(lv->horizontalScrollBar()->maximum(), 0);
    }
    form.resize(571 + 120, 747 + 80);
    const Snapshot after = snap();

    // The file list grows; the buttons and "Show path" keep to the right (and bottom).
    QCOMPARE(after.list.width(), before.list.width() + 120);
    QCOMPARE(after.list.height(), before.list.height() + 80);
    QCOMPARE(after.addGap, before.addGap);
    QCOMPARE(after.showPathRight, before.showPathRight);
    QCOMPARE(after.showPathBottom, before.showPathBottom);
    // The other pages keep their group boxes' place and size.
    QCOMPARE(after.groupBox4, before.groupBox4);
    QCOMPARE(after.groupBox1, before.groupBox1);
    // Player strip: Play and position at the bottom left, tempo at the bottom right.
    QCOMPARE(after.play.left(), before.play.left());
    QCOMPARE(after.playBottom, before.playBottom);
    // The position slider takes the new room; so does the File column.
    QCOMPARE(after.position.width(), before.position.width() + 120);
    QCOMPARE(after.position.height(), before.position.height());
    QCOMPARE(after.file, before.file + 120);
    QCOMPARE(after.tempo.size(), before.tempo.size());
    QCOMPARE(after.tempoRight, before.tempoRight);
    QCOMPARE(after.tempoBottom, before.tempoBottom);
    // Links at the top right.
    QCOMPARE(after.help.top(), before.help.top());
    QCOMPARE(after.helpRight, before.helpRight);
    form.close();
}

void TestMainWindow::nothingClippedAtLayoutSize()
{
    // At the layout size every control of every page lies inside its parent, and the
    // captions fit their controls with this platform's fonts.
    QTemporaryDir work;
    QFile marker(work.filePath("showalltabs.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    ScopedCurrentDir cd(work.path());
    TForm1 form(noSound());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int page = 0; page < 4; ++page) {
        form.ui.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow() || w->objectName().isEmpty()) continue;
            if (w->objectName().startsWith("qt_")) continue;
            QWidget* parent = w->parentWidget();
            QVERIFY2(parent->rect().contains(w->geometry()),
                     qPrintable(w->objectName() + " sticks out of " + parent->objectName()));
            // The mnemonic's ampersand is not drawn.
            const QString text = QString(textOf(w)).remove(QLatin1Char('&'));
            if (text.isEmpty()) continue;
            if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap()) {
                QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(w->objectName()));
            } else if (qobject_cast<QGroupBox*>(w)) {
                QVERIFY2(w->fontMetrics().horizontalAdvance(text) + 16 <= w->width(), qPrintable(w->objectName()));
            } else if (qobject_cast<QLineEdit*>(w)) {
                QVERIFY2(w->sizeHint().height() <= w->height() + 2, qPrintable(w->objectName()));
            } else if (w->metaObject() == &QPushButton::staticMetaObject) {
                QVERIFY2(w->fontMetrics().horizontalAdvance(text) + 10 <= w->width(), qPrintable(w->objectName()));
            } else {
                const QSize hint = w->sizeHint();
                QVERIFY2(hint.width() <= w->width() && hint.height() <= w->height() + 2,
                         qPrintable(QString("%1: hint %2x%3, size %4x%5")
                                        .arg(w->objectName())
                                        .arg(hint.width()).arg(hint.height())
                                        .arg(w->width()).arg(w->height())));
            }
        }
    }
    form.close();
}

// The Destination page's output names: a pattern and "Keep folder structure" name the
// batch's outputs and the selected file's example; a folder dropped adds the audio files
// below it (a hidden folder left out, a link loop entered once); the naming is stored in
// lines after every older one and restored.
void TestMainWindow::outputNamesAndFolders()
{
    QTemporaryDir work;
    const QString lib = work.filePath("lib");
    fixtures::Tone tone;
    tone.seconds = 0.3;
    for (const char* file : {"A/one.wav", "A/deeper/two.wav", ".hidden/h.wav", "b.wav"}) {
        const QString path = lib + "/" + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(fixtures::writeToneWav(path, tone));
        tags::Tags t;
        t.artist = "Art";
        t.title = QFileInfo(path).completeBaseName() + ": x";
        QCOMPARE(tags::writeTags(path, "Wav", t), QString());
    }
    QVERIFY(QFile::link(lib, lib + "/A/deeper/loop"));
    QVERIFY(QDir().mkpath(work.filePath("out")));
    {
        TForm1 form(noSound());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet2);
        form.fileList->HandleDroppedFiles({lib});
        QTRY_COMPARE_WITH_TIMEOUT(form.ui.ListView1->topLevelItemCount(), 3, 10000);
        QVERIFY(!form.fileList->folderSearchRunning());
        QStringList listed;
        for (int i = 0; i < 3; ++i)
            listed << form.ui.ListView1->topLevelItem(i)->text(FileListController::PathColumn);
        listed.sort();
        QCOMPARE(listed, (QStringList{lib + "/A/deeper/two.wav", lib + "/A/one.wav", lib + "/b.wav"}));

        form.ui.RadioButton2->setChecked(true);
        form.ui.Edit1->setText(work.filePath("out"));
        form.ui.CheckBoxKeepFolders->setChecked(true);
        form.ui.EditNamePattern->setText("{artist}/{title}");
        const QString two = lib + "/A/deeper/two.wav";
        form.fileList->BitBtn5Click();  // Check all
        form.fileList->QueueCheckedFiles();
        QCOMPARE(form.batch->BuildOutputPath(two), work.filePath("out/A/deeper/Art/two_ x.wav"));
        for (int i = 0; i < 3; ++i)
            if (form.ui.ListView1->topLevelItem(i)->text(FileListController::PathColumn) == two)
                form.ui.ListView1->setCurrentItem(form.ui.ListView1->topLevelItem(i));
        QTRY_COMPARE(form.ui.LabelNameExample->text(), QString("Example: A/deeper/Art/two_ x.wav"));
        form.ui.EditNamePattern->setText("{nope}/{title}");
        QVERIFY(!form.ui.LabelNameExample->text().startsWith("Example"));
        QVERIFY(!form.ui.LabelNameExample->text().isEmpty());
        form.ui.EditNamePattern->setText("{artist}/{title}");
        form.close();
    }
    const QStringList stored = settingsfile::ReadSettingsLines(tmp_->filePath("config/ZephraAudioConverter/settings.dat"));
    qsizetype widths = -1, keep = -1, pattern = -1;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i).startsWith("ListColumnWidths=")) widths = i;
        if (stored.at(i) == "CheckBoxKeepFolders=-1") keep = i;
        if (stored.at(i) == "EditNamePattern={artist}/{title}") pattern = i;
    }
    QVERIFY2(widths >= 0 && keep > widths && pattern > keep, qPrintable(stored.join('\n')));
    TForm1 again(noSound());
    QVERIFY(again.ui.CheckBoxKeepFolders->isChecked());
    QCOMPARE(again.ui.EditNamePattern->text(), QString("{artist}/{title}"));
}

QTEST_MAIN(TestMainWindow)
