// The main window's controls as built: each control's class, text, items, range, state,
// and the lists and components behind them.
#include "mainwindowtest.h"

// Checks the main window's controls as buildMainForm leaves them in a plain QMainWindow, with no
// TForm1 and so no creation step. The table has a row for each control, named after its object
// name; the test builds the form anew for each row, finds the widget by that name and compares its
// properties with the row's. The second test builds one form and reaches the controls through
// MainFormUi, for what the table has no column for: header, palette, exclusive groups, timer and
// file browser. It changes controls as it goes, so checks of the built state belong before its
// radio button step.
void TestMainWindow::builtControls_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");    // items of a drop-down list, else -1
    QTest::addColumn<int>("index");    // selected item, else -1
    QTest::addColumn<QString>("range"); // slider "min..max@position"
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("checked");  // -1: not checkable

    // The defaults describe an enabled control that is no list, no slider and not checkable. A row
    // that differs only in a later value must spell out the ones before it, hence the many "-1,
    // -1, QString()" runs. The name becomes the data tag, which the test uses to look the widget
    // up, so it has to be the exact object name.
    auto row = [](const char* name, const char* cls, const QString& text, int count = -1, int index = -1,
                  const QString& range = QString(), bool enabled = true, int checked = -1) {
        // The values must be streamed in the order and types of the columns above, or Qt Test
        // aborts the run. A char pointer is stored as a QString, so cls fits its column.
        QTest::newRow(name) << cls << text << count << index << range << enabled << checked;
    };
    // Links and Files page
    row("Label6", "LinkLabel", "&Help");
    row("Label10", "LinkLabel", "Abo&ut");
    row("Label3", "QLabel", "Step 1: Choose source files");
    row("GroupBox2", "QGroupBox", "Source files");
    row("ListView1", "QTreeWidget", "");
    row("BitBtn2", "QPushButton", "&Add files...");
    row("BitBtn3", "QPushButton", "&Remove");
    row("BitBtn4", "QPushButton", "Remo&ve all");
    row("BitBtn5", "QPushButton", "&Check all");
    row("BitBtn6", "QPushButton", "U&ncheck all");
    row("BitBtn7", "QPushButton", "&Invert");
    row("Bevel1", "QFrame", "");
    row("Bevel2", "QFrame", "");
    row("Bevel3", "QFrame", "");
    row("Label8", "QLabel", "New for&mat:");
    row("ComboBox1", "QComboBox", "Wav", 6, 0);
    // Convert starts disabled, when the file list is still empty.
    row("BitBtn9", "QPushButton", "C&onvert", -1, -1, QString(), false);
    row("CheckBox3", "QCheckBox", "Sho&w path", -1, -1, QString(), true, 0);
    // Format page
    row("Label5", "QLabel", "Step 2: Set new format parameters");
    row("Label19", "LinkLabel", "R&eset all");
    row("GroupBox4", "QGroupBox", "Wav settings");
    row("GroupBox5", "QGroupBox", "Mp3 settings");
    row("GroupBox6", "QGroupBox", "Wma settings");
    row("GroupBox8", "QGroupBox", "Ogg settings");
    // The four sample rate lists share one expectation: seven items with the second one selected.
    // Each still gets a row of its own, so a failure names the control.
    for (const char* n : {"ComboBox2", "ComboBox5", "ComboBox7", "ComboBox10"})
        row(n, "QComboBox", "44100 Hz", 7, 1);
    for (const char* n : {"ComboBox6", "ComboBox3"}) row(n, "QComboBox", "128 Kbps", 10, 4);
    // All four Stereo buttons are checked at once, which works only while each sits in a group box
    // of its own; under one shared parent, checking one would clear the others.
    for (const char* n : {"RadioButton9", "RadioButton3", "RadioButton5", "RadioButton11"})
        row(n, "QRadioButton", "Stereo", -1, -1, QString(), true, 1);
    for (const char* n : {"RadioButton10", "RadioButton4", "RadioButton6", "RadioButton12"})
        row(n, "QRadioButton", "Mono", -1, -1, QString(), true, 0);
    // Reads as minimum -1, maximum 10, position 3. The same 3 appears in Label23 and as the
    // default in Label22's text, so a new default has to change all three rows.
    row("ThinTrackBar3", "TThinTrackBar", "", -1, -1, "-1..10@3");
    row("Label23", "QLabel", "3");
    row("Label22", "QLabel",
        "Specify quality, between -1 (very low) and 10 (very high) instead of specifying a particular "
        "bitrate. The default quality level is 3.");
    row("Label26", "QLabel", "Tempo and ke&y:");
    row("ComboBox11", "QComboBox", "High quality", 2, 0);
    row("GroupBoxFlac", "QGroupBox", "Flac settings");
    row("ComboBoxFlacRate", "QComboBox", "As source", 8, 0);
    // Nine items with index 5 selected, and the selected text also says 5: index and level number
    // agree here.
    row("ComboBoxFlacLevel", "QComboBox", "5 (default)", 9, 5);
    row("ComboBoxFlacBits", "QComboBox", "16/24-bit", 2, 0);
    row("GroupBoxOpus", "QGroupBox", "Opus settings");
    row("LabelOpusRateValue", "QLabel", "48000 Hz");
    row("ComboBoxOpusBitrate", "QComboBox", "128 Kbps", 11, 4);
    for (const char* n : {"RadioButtonFlacStereo", "RadioButtonOpusStereo"})
        row(n, "QRadioButton", "Stereo", -1, -1, QString(), true, 1);
    for (const char* n : {"RadioButtonFlacMono", "RadioButtonOpusMono"})
        row(n, "QRadioButton", "Mono", -1, -1, QString(), true, 0);
    row("LabelLoudness", "QLabel", "Loud&ness:");
    row("ComboBoxLoudness", "QComboBox", "Keep as is", 5, 0);
    row("CheckBoxReplayGain", "QCheckBox", "Replay&Gain", -1, -1, QString(), true, 0);
    row("Label11", "QLabel", "Sample rate:");
    row("Label12", "QLabel", "Channels:");
    row("Label15", "QLabel", "Bitrate:");
    // Destination page
    row("Label4", "QLabel", "Step 3: Choose destination folder");
    row("GroupBox1", "QGroupBox", "Destination folder");
    row("RadioButton1", "QRadioButton", "Sa&me as file's source folder", -1, -1, QString(), true, 1);
    row("RadioButton2", "QRadioButton", "&Other folder", -1, -1, QString(), true, 0);
    // The folder field and its Browse button start disabled, matching RadioButton1 being the
    // checked choice above.
    row("Edit1", "QLineEdit", "", -1, -1, QString(), false);
    row("BitBtn1", "QPushButton", "Bro&wse", -1, -1, QString(), false);
    row("CheckBox1", "QCheckBox", "O&verwrite existing files", -1, -1, QString(), true, 1);
    row("Label7", "QLabel", "This program will NEVER delete/overwrite original files!");
    row("Label25", "QLabel",
        "For conversion to same file format (mp3->mp3 with different tempo for example) please choose "
        "\"other folder\" option for destination,otherwise an \"converted\" tag will be added to the end "
        "of converted filename.");
    // Test page
    row("lbTitle", "QLabel", "");
    row("btnOpen", "QPushButton", "click here to open a file...");
    row("Button1", "QPushButton", "export wav");
    row("Button4", "QPushButton", "play");
    row("Button5", "QPushButton", "stop");
    row("ScrollBar1", "QScrollBar", "", -1, -1, "-12..12@0");
    row("Label2", "QLabel", "Label2");
    row("ScrollBar2", "QScrollBar", "", -1, -1, "25..200@100");
    row("Button6", "QPushButton", "get tempo");
    row("Button8", "QPushButton", "Button8");
    row("ComboBox8", "QComboBox", "128 Kbps", 11, 4);
    // Shows the same text as ComboBox8 and has as many items, but at index 1 instead of 4. Text
    // and index are both needed to pin the selection down.
    row("ComboBox9", "QComboBox", "128 Kbps", 11, 1);
    row("Label24", "QLabel", "za ogg quality");
    row("Edit4", "QLineEdit", "3");
    row("Edit3", "QLineEdit", "Edit3");
    row("GroupBoxSoundfont", "QGroupBox", "Soundfonf");
    row("LabelSoundfont", "QLabel", "no soundfont");
    row("GroupBoxReverb", "QGroupBox", "Reverb");
    row("tbrReverb", "QSlider", "", -1, -1, "0..20@0");  // the creation step sets 10
    row("Memo1", "QPlainTextEdit", "");
    row("DriveComboBox1", "DriveComboBox", "/", 1, 0);
    row("DirectoryListBox1", "QListWidget", "");
    row("FileListBox1", "QListWidget", "");
    // Player strip
    row("BitBtn10", "QPushButton", "&Play");
    row("BitBtn11", "QPushButton", "&Stop");
    row("ThinTrackBar1", "TThinTrackBar", "", -1, -1, "0..100@0");
    row("Label27", "LinkLabel", "Vol");
    row("ThinTrackBar4", "TThinTrackBar", "", -1, -1, "0..100@50");
    row("Label9", "LinkLabel", "Key");
    // 25 items are twelve keys down, the original and twelve up, so the unchanged key is index 12.
    row("ComboBox4", "QComboBox", "Original Key", 25, 12);
    row("Label1", "LinkLabel", "Tempo 100%");
    row("ThinTrackBar2", "TThinTrackBar", "", -1, -1, "50..200@100");
}

void TestMainWindow::builtControls()
{
    // The initial state, before any subsystem touches the controls.
    QMainWindow window;
    // The widgets behind these pointers are descendants of the window, which deletes them, so they
    // may be used only while the window lives.
    MainFormUi ui;
    buildMainForm(&window, ui);

    const QString name = QTest::currentDataTag();
    QFETCH(QString, cls);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, range);
    QFETCH(bool, enabled);
    QFETCH(int, checked);

    const auto found = window.findChildren<QWidget*>(name);
    // Catches a missing control as well as two that share a name. It must come before first(),
    // which needs a non-empty list; a failed comparison returns from the test.
    QCOMPARE(found.size(), 1);
    QWidget* w = found.first();
    // The name is that of the object's own class, so a subclass does not pass for its base: a
    // LinkLabel fails a row that says QLabel.
    QCOMPARE(QString(w->metaObject()->className()), cls);
    QCOMPARE(textOf(w), text);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QCOMPARE(c->count(), count);
        QCOMPARE(c->currentIndex(), index);
        QVERIFY(!c->isEditable());
    } else {
        // A row that gives an item count for something other than a drop-down list is itself wrong
        // and fails here.
        QCOMPARE(count, -1);
    }
    // These comparisons run for every row. The default expectations are checked too: a plain label
    // must give an empty range and -1 for checked.
    QCOMPARE(rangeOf(w), range);
    QCOMPARE(w->isEnabled(), enabled);
    QCOMPARE(checkedOf(w), checked);
}

void TestMainWindow::listsAndComponents()
{
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);

    // Every member of MainFormUi carries its own name.
    QCOMPARE(ui.TForm1, &window);
    QCOMPARE(ui.ListView1->objectName(), QString("ListView1"));
    QCOMPARE(ui.Timer1->objectName(), QString("Timer1"));

    // The file list: report view, seven columns (the analysis ones after Path, shown after
    // Length), check boxes, grid, whole-row single selection.
    QTreeWidget* lv = ui.ListView1;
    QCOMPARE(lv->columnCount(), 7);
    QCOMPARE(lv->headerItem()->text(0), QString("File"));
    QCOMPARE(lv->headerItem()->text(1), QString("Length"));
    QCOMPARE(lv->headerItem()->text(2), QString("Path"));
    QCOMPARE(lv->headerItem()->text(3), QString("BPM"));
    QCOMPARE(lv->headerItem()->text(4), QString("Key"));
    QCOMPARE(lv->headerItem()->text(5), QString("Loudness"));
    QCOMPARE(lv->headerItem()->text(6), QString("Tuning"));
    // Column numbers are logical and do not change when a section is moved. Path stays column 2
    // for text and width, yet is drawn at position 6, the far right.
    QCOMPARE(lv->header()->visualIndex(2), 6);
    QCOMPARE(lv->columnWidth(0), 200);
    QCOMPARE(lv->columnWidth(1), 50);
    QCOMPARE(lv->columnWidth(2), 300);
    QVERIFY(!lv->rootIsDecorated());
    QCOMPARE(lv->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(lv->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(lv->header()->sectionsClickable());
    // The selected row keeps its colour while another window is active.
    QCOMPARE(lv->palette().color(QPalette::Inactive, QPalette::Highlight),
             lv->palette().color(QPalette::Active, QPalette::Highlight));

    // Memo1: the fourteen distinct bit rates, one per line, with both scroll bars.
    const QStringList memo = ui.Memo1->toPlainText().split('\n');
    // Splitting would turn a trailing line break into an extra empty entry, so this count rules
    // that out too.
    QCOMPARE(memo.size(), 14);
    QCOMPARE(memo.first(), QString("320 Kbps"));
    QCOMPARE(memo.last(), QString("8 Kbps"));
    // A set drops duplicates, so an equal size proves that no rate is repeated.
    QCOMPARE(QSet<QString>(memo.begin(), memo.end()).size(), 14);
    QCOMPARE(ui.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(ui.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Key list: index i is a change of i - 12 semitones.
    QCOMPARE(ui.ComboBox4->itemText(0), QString("-12 (Octave down)"));
    QCOMPARE(ui.ComboBox4->itemText(11), QString("-1 semitone"));
    QCOMPARE(ui.ComboBox4->itemText(13), QString("+1 semitone"));
    // 22 - 12 gives +10. The word is plural here but singular at indexes 11 and 13, one semitone
    // either side of the original.
    QCOMPARE(ui.ComboBox4->itemText(22), QString("+10 semitones"));
    QCOMPARE(ui.ComboBox4->itemText(24), QString("+12 (Octave up)"));

    // Sliders: only the OGG quality slider has tick marks; volume is vertical.
    QCOMPARE(ui.ThinTrackBar3->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(ui.ThinTrackBar3->tickInterval(), 1);
    for (QSlider* s : {static_cast<QSlider*>(ui.ThinTrackBar1), static_cast<QSlider*>(ui.ThinTrackBar2),
                       static_cast<QSlider*>(ui.ThinTrackBar4)})
        QCOMPARE(s->tickPosition(), QSlider::NoTicks);
    QCOMPARE(ui.ThinTrackBar4->orientation(), Qt::Vertical);
    QCOMPARE(ui.tbrReverb->orientation(), Qt::Vertical);

    // Radio buttons are exclusive within their own group box only.
    ui.RadioButton10->setChecked(true);
    QVERIFY(!ui.RadioButton9->isChecked());
    // RadioButton3 belongs to another group box and must keep its check although RadioButton10 was
    // just set.
    QVERIFY(ui.RadioButton3->isChecked());
    ui.RadioButton2->setChecked(true);
    QVERIFY(!ui.RadioButton1->isChecked());

    // Status bar panels and the timer.
    QCOMPARE(ui.StatusPanel[0]->width(), 80);
    QCOMPARE(ui.StatusPanel[1]->width(), 80);
    QCOMPARE(ui.StatusPanel[2]->width(), 50);
    for (QLabel* p : ui.StatusPanel) QCOMPARE(p->parentWidget(), static_cast<QWidget*>(ui.StatusBar1));
    QVERIFY(!ui.Timer1->isActive());
    // The interval in milliseconds is set although the timer is idle, so a start() without an
    // argument ticks once a second.
    QCOMPARE(ui.Timer1->interval(), 1000);

    // The test page's file browser shows only MIDI and karaoke files of its folder
    // (matched ignoring case, as the file mask always was).
    QTemporaryDir dir;
    // The upper-case extension tests the matching that ignores case, and the mp3 must be filtered
    // out.
    for (const char* n : {"a.mid", "b.KAR", "c.mp3", "d.kar"}) {
        QFile f(dir.filePath(n));
        // Opening for writing creates an empty file, which is enough because only names are
        // compared.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name fits the mask must still not be listed among the files.
    QDir(dir.path()).mkdir("sub.mid");
    setBrowserFolder(ui, dir.path());
    QStringList shown;
    for (int i = 0; i < ui.FileListBox1->count(); ++i) shown << ui.FileListBox1->item(i)->text();
    // Sorted so that the comparison does not depend on the order in which the browser lists the
    // files.
    shown.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, QStringList({"a.mid", "b.KAR", "d.kar"}));
    // The item shows the bare file name and carries the full path as user data. The comparison
    // before guarantees that item 0 exists.
    QCOMPARE(ui.FileListBox1->item(0)->data(Qt::UserRole).toString(), dir.filePath(ui.FileListBox1->item(0)->text()));
    QCOMPARE(ui.DirectoryListBox1->property("directory").toString(), QDir(dir.path()).absolutePath());
}
