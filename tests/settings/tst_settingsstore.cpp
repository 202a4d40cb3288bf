// Saving and restoring the settings controls of a bare main form (no handlers wired).
#include "app/mainformbuilder.h"
#include "settings/settingsstore.h"
#include "settings/core/settingsfile.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace settingsfile;

namespace {

// Tests the store against real main forms whose settings file lies in a temporary folder. Most
// tests set controls or write a file by hand, call SaveSettings or LoadSettings, and compare the
// controls with a snapshot, with fixed values or with an untouched form. Saving and loading
// usually happen on two separate forms, so a value can only reach the second one through the file.
// The list below is the order in which the store must visit the controls, and it also supplies the
// names for the fuzzed files.
const QStringList kVisitingOrder = {
    "CheckBox3", "ComboBox1", "ComboBox2", "RadioButton9", "RadioButton10", "RadioButton3",
    "RadioButton4", "ComboBox5", "ComboBox6", "ComboBox3", "ComboBox7", "RadioButton5",
    "RadioButton6", "ComboBox10", "RadioButton11", "RadioButton12", "ComboBox11",
    "ComboBoxFlacRate", "RadioButtonFlacStereo", "RadioButtonFlacMono", "ComboBoxFlacLevel", "ComboBoxFlacBits",
    "RadioButtonOpusStereo", "RadioButtonOpusMono", "ComboBoxOpusBitrate", "ComboBoxLoudness", "CheckBoxReplayGain",
    "RadioButton1", "RadioButton2",
    "Edit1", "CheckBox1", "ComboBox8", "ComboBox9", "Edit4", "Edit3",
    // then the player strip's target mode, outside the pages
    "CheckBoxToBpm", "SpinEditBpm", "CheckBoxToKey", "ComboBoxToKey"};

// A main form as buildMainForm() makes it, with its settings folder in a temporary folder.
struct Form {
    // Members are destroyed in reverse order, so the store goes before the ui and state it was
    // built from, and the window goes last.
    QMainWindow window;
    MainFormUi ui;
    AppState state;
    std::unique_ptr<SettingsStore> store;
    explicit Form(const QString& folder)
    {
        buildMainForm(&window, ui);
        // The folder is given with its trailing slash; the store's settings.dat then lies directly
        // inside it.
        state.SettingsFolder = folder + "/";
        store = std::make_unique<SettingsStore>(ui, state);
    }
    // Gives null when the window has no widget of that name, so callers must pass names that
    // exist.
    QWidget* control(const QString& name) { return window.findChild<QWidget*>(name); }
    // Every control's stored value by name.
    QMap<QString, QString> values()
    {
        QMap<QString, QString> m;
        // Keyed by object name, so two snapshots can be compared in one step whatever the visiting
        // order was.
        for (QWidget* c : SettingsStore::SettingsControls(ui.PageControl1)) m[c->objectName()] = SettingsStore::ValueOf(c);
        return m;
    }
};

// Replaces whatever the file held. The file is closed on return, so its bytes are on disk before a
// store reads them. A failed QVERIFY here marks the test as failed but returns only from this
// helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds a file from plain text without escaping or sorting, which lets a test write lines that
// SaveSettings would not produce. The closing CR LF stays outside the shift, as the format
// requires.
QByteArray plainFile(const QByteArray& plain)
{
    return ShiftText(plain, SettingsShift) + "\r\n";
}

// Every radio group keeps exactly one checked radio; every list selects an item or none.
void verifyPossibleState(Form& f)
{
    for (QGroupBox* box : f.window.findChildren<QGroupBox*>()) {
        // Only direct children are counted: a box nested inside another is visited by the outer
        // loop itself, and its radios must not be added to its parent's.
        const auto radios = box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        if (radios.isEmpty()) continue;
        int checked = 0;
        for (auto* r : radios) checked += r->isChecked();
        QCOMPARE(checked, 1);
    }
    for (QComboBox* c : f.window.findChildren<QComboBox*>()) {
        // -1 is Qt's index for a list with nothing selected, which is a permitted state here.
        QVERIFY(c->currentIndex() >= -1);
        QVERIFY(c->currentIndex() < c->count());
    }
}

}  // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // The folder is shared by the whole class and init runs before every test and every data row,
    // so no file from an earlier one is loaded by accident. Removing a file that is not there does
    // no harm.
    void init() { QVERIFY(dir_.isValid()); QFile::remove(dir_.filePath("settings.dat")); }

    void walksPagesAndGroupBoxesInCreationOrder();
    void firstSaveWritesAllDefaultValues();
    void roundTripRestoresEveryControl();
    void noFileKeepsDefaultValues();
    void linesInAnyOrderAndNamesInAnyCase();
    void valueRules_data();
    void valueRules();
    void awkwardEditTextsSurvive();
    void saveReplacesTheOldFileWhole();
    void saveIntoMissingFolderFailsQuietly();
    void oversizedFileRestoresNothing();
    void fuzzedFilesLeavePossibleStates();

private:
    QTemporaryDir dir_;
};

void TestSettingsStore::walksPagesAndGroupBoxesInCreationOrder()
{
    Form f(dir_.path());
    QStringList names;
    for (QWidget* c : SettingsStore::SettingsControls(f.ui.PageControl1)) names << c->objectName();
    // Comparing whole lists catches a missing, an extra or a misplaced control alike.
    QCOMPARE(names, kVisitingOrder);
    // The drive list is a combo box of a derived class and is not stored.
    QVERIFY(!names.contains("DriveComboBox1"));
}

void TestSettingsStore::firstSaveWritesAllDefaultValues()
{
    Form f(dir_.path());
    QVERIFY(f.store->SaveSettings());
    QFile file(f.store->SettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    // The closing CR LF was never shifted, so it is cut off first. Shifted back with the rest, it
    // would add a stray string to the count.
    const QByteArray plain = ShiftText(bytes.chopped(2), -SettingsShift);
    const QList<QByteArray> lines = SplitText(plain);
    // One line for each name in kVisitingOrder: 35 on the pages and 4 in the player strip.
    QCOMPARE(lines.size(), 39);
    // Written in the list's sorted order, not in visiting order.
    QStringList texts;
    for (const auto& l : lines) texts << QString::fromUtf8(l);
    QStringList sorted = texts;
    // Uses the list's own comparison, so the expected order follows the same rules as the one that
    // wrote the file.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return SortedStringList::compare(a, b) < 0; });
    QCOMPARE(texts, sorted);
    // Check boxes and radios are stored as -1 or 0, lists by their index and edits by their text.
    QVERIFY(texts.contains("CheckBox1=-1"));
    QVERIFY(texts.contains("CheckBox3=0"));
    QVERIFY(texts.contains("ComboBox2=1"));
    QVERIFY(texts.contains("RadioButton1=-1"));
    QVERIFY(texts.contains("RadioButton2=0"));
    QVERIFY(texts.contains("Edit4=3"));
    QVERIFY(texts.contains("Edit3=Edit3"));
    QVERIFY(texts.contains("Edit1="));
    QVERIFY(texts.contains("ComboBox11=0"));  // tempo and key: "High quality"
    QVERIFY(texts.contains("ComboBoxFlacRate=0"));    // "As source"
    QVERIFY(texts.contains("ComboBoxFlacLevel=5"));
    QVERIFY(texts.contains("ComboBoxOpusBitrate=4"));  // 128 Kbps
    QVERIFY(texts.contains("ComboBoxLoudness=0"));  // "Keep as is"
    QVERIFY(texts.contains("CheckBoxReplayGain=0"));
    QVERIFY(texts.contains("CheckBoxToBpm=0"));
    // The spin box value is stored with its one decimal even when it is whole.
    QVERIFY(texts.contains("SpinEditBpm=120.0"));
    QVERIFY(texts.contains("ComboBoxToKey=19"));  // A minor
}

void TestSettingsStore::roundTripRestoresEveryControl()
{
    QMap<QString, QString> saved;
    {
        Form f(dir_.path());
        f.ui.CheckBox3->setChecked(true);
        f.ui.CheckBox1->setChecked(false);
        f.ui.ComboBox1->setCurrentIndex(3);
        f.ui.ComboBox2->setCurrentIndex(6);
        // Checking a radio also unchecks its neighbours in the group, so both sides of each pair
        // change.
        f.ui.RadioButton10->setChecked(true);
        f.ui.RadioButton4->setChecked(true);
        f.ui.ComboBox5->setCurrentIndex(3);
        // An empty selection must survive as well; it is stored as -1 and must not come back as
        // the default item.
        f.ui.ComboBox6->setCurrentIndex(-1);
        f.ui.ComboBox7->setCurrentIndex(0);
        f.ui.RadioButton6->setChecked(true);
        f.ui.ComboBox10->setCurrentIndex(5);
        f.ui.RadioButton12->setChecked(true);
        f.ui.ComboBox11->setCurrentIndex(1);
        f.ui.ComboBoxFlacRate->setCurrentIndex(3);
        f.ui.RadioButtonFlacMono->setChecked(true);
        f.ui.ComboBoxFlacLevel->setCurrentIndex(8);
        f.ui.ComboBoxFlacBits->setCurrentIndex(1);
        f.ui.RadioButtonOpusMono->setChecked(true);
        f.ui.ComboBoxOpusBitrate->setCurrentIndex(6);
        f.ui.ComboBoxLoudness->setCurrentIndex(2);
        f.ui.CheckBoxReplayGain->setChecked(true);
        f.ui.RadioButton2->setChecked(true);
        f.ui.Edit1->setText(QString::fromUtf8("/tmp/Ausgabe ü"));
        f.ui.ComboBox8->setCurrentIndex(2);
        f.ui.ComboBox9->setCurrentIndex(7);
        // The same text that means checked for a check box and no selection for a list is plain
        // text in an edit.
        f.ui.Edit4->setText("-1");
        f.ui.Edit3->setText("lame -b 192 - \"/tmp/x y.mp3\"");
        f.ui.CheckBoxToBpm->setChecked(true);
        f.ui.SpinEditBpm->setValue(128.5);
        f.ui.CheckBoxToKey->setChecked(true);
        f.ui.ComboBoxToKey->setCurrentIndex(7);
        // Taken from the live controls before saving, so the comparison below does not rely on
        // what the file says.
        saved = f.values();
        QVERIFY(f.store->SaveSettings());
    }
    Form g(dir_.path());
    // A new form must differ from the snapshot before loading, or the final comparison would prove
    // nothing.
    QVERIFY(g.values() != saved);
    g.store->LoadSettings();
    QCOMPARE(g.values(), saved);
}

void TestSettingsStore::noFileKeepsDefaultValues()
{
    Form defaults(dir_.path());
    Form f(dir_.path());
    // No file exists at this point, because init has removed it. Loading must then leave all the
    // stored controls alone.
    f.store->LoadSettings();
    QCOMPARE(f.values(), defaults.values());
}

void TestSettingsStore::linesInAnyOrderAndNamesInAnyCase()
{
    Form f(dir_.path());
    // The line without an equals sign and the one for an unknown control must be passed over
    // without stopping the lines after them. The names differ from the controls' own in case.
    writeFile(f.store->SettingsFilePath(),
              plainFile("edit1=/srv/out\r\nno equals sign\r\nUnknownControl=5\r\nRADIOBUTTON2=1\r\ncombobox2=4\r\n"));
    f.store->LoadSettings();
    QCOMPARE(f.ui.Edit1->text(), QString("/srv/out"));
    QVERIFY(f.ui.RadioButton2->isChecked());
    // The file has no line for RadioButton1; it goes off because its neighbour in the group was
    // checked.
    QVERIFY(!f.ui.RadioButton1->isChecked());
    QCOMPARE(f.ui.ComboBox2->currentIndex(), 4);
    QCOMPARE(f.ui.ComboBox1->currentIndex(), 0);  // not in the file
    QCOMPARE(f.ui.ComboBox11->currentIndex(), 0);  // a file from before the choice: "High quality"
    // A file from before Flac and Opus: their groups keep their defaults.
    QCOMPARE(f.ui.ComboBoxFlacRate->currentIndex(), 0);
    QVERIFY(f.ui.RadioButtonFlacStereo->isChecked());
    // Compared by text, so the test also fails if the items are reordered and the default index
    // points to something else.
    QCOMPARE(f.ui.ComboBoxFlacLevel->currentText(), QString("5 (default)"));
    QCOMPARE(f.ui.ComboBoxFlacBits->currentIndex(), 0);
    QVERIFY(f.ui.RadioButtonOpusStereo->isChecked());
    QCOMPARE(f.ui.ComboBoxOpusBitrate->currentText(), QString("128 Kbps"));
    // A file from before the loudness choices: "Keep as is", no ReplayGain tags.
    QCOMPARE(f.ui.ComboBoxLoudness->currentIndex(), 0);
    QVERIFY(!f.ui.CheckBoxReplayGain->isChecked());
    // A file from before the target mode: its controls keep their defaults.
    QVERIFY(!f.ui.CheckBoxToBpm->isChecked());
    QCOMPARE(f.ui.SpinEditBpm->value(), 120.0);
    QCOMPARE(f.ui.ComboBoxToKey->currentText(), QString("A minor"));
}

// Each row loads a one-line file into a new form. CheckBox3 starts unchecked and CheckBox1
// checked, so a changed value stands out from a kept one. An unreadable value such as yes or abc
// keeps the default, while a readable index outside the list selects nothing: ComboBox2 has items
// 0 to 6, so 99 ends as -1. An empty text is a real value and clears the edit.
void TestSettingsStore::valueRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");  // ValueOf afterwards
    QTest::newRow("check '1'") << "CheckBox3" << "1" << "-1";
    QTest::newRow("check True") << "CheckBox3" << "True" << "-1";
    QTest::newRow("check 0") << "CheckBox1" << "0" << "0";
    QTest::newRow("check false") << "CheckBox1" << "false" << "0";
    QTest::newRow("check yes keeps") << "CheckBox1" << "yes" << "-1";
    QTest::newRow("radio true checks") << "RadioButton10" << "TRUE" << "-1";
    QTest::newRow("list 99 of 7 selects none") << "ComboBox2" << "99" << "-1";
    QTest::newRow("list -1 selects none") << "ComboBox2" << "-1" << "-1";
    QTest::newRow("list -5 selects none") << "ComboBox2" << "-5" << "-1";
    QTest::newRow("list abc keeps") << "ComboBox2" << "abc" << "1";
    QTest::newRow("list 6") << "ComboBox2" << "6" << "6";
    QTest::newRow("stretch Fast") << "ComboBox11" << "1" << "1";
    QTest::newRow("edit empty") << "Edit3" << "" << "";
    QTest::newRow("edit text") << "Edit4" << "7" << "7";
}

void TestSettingsStore::valueRules()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Form f(dir_.path());
    writeFile(f.store->SettingsFilePath(), plainFile((name + "=" + value + "\r\n").toUtf8()));
    f.store->LoadSettings();
    // Read from the control and not from the file, so true shows up in its stored form, -1.
    QCOMPARE(SettingsStore::ValueOf(f.control(name)), expected);
}

void TestSettingsStore::awkwardEditTextsSurvive()
{
    // The three built characters are those whose byte values the shift would turn into CR, LF and
    // NUL. Adding 256 does not change the resulting byte, since the shift works modulo 256. The
    // percent sign at the end is followed by a hex digit and could be mistaken for an escape.
    const QString risky = QString("/tmp/a") + QChar(char(13 - SettingsShift)) + "b" + QChar(char(10 - SettingsShift))
                          + QChar(char(0 - SettingsShift + 256)) + "%c";
    // The NUL is appended as a QChar because one inside the literal would end the string there.
    const QString withBreaks = QString("cmd\r\nline") + QChar(0) + "end";
    {
        Form f(dir_.path());
        f.ui.Edit1->setText(risky);
        f.ui.Edit3->setText(withBreaks);
        f.ui.CheckBox3->setChecked(true);  // sorts before the edits; must survive too
        f.ui.ComboBox9->setCurrentIndex(9);  // sorts after them
        QVERIFY(f.store->SaveSettings());
    }
    Form g(dir_.path());
    g.store->LoadSettings();
    QCOMPARE(g.ui.Edit1->text(), risky);
    QCOMPARE(g.ui.Edit3->text(), withBreaks);
    QVERIFY(g.ui.CheckBox3->isChecked());
    QCOMPARE(g.ui.ComboBox9->currentIndex(), 9);
}

void TestSettingsStore::saveReplacesTheOldFileWhole()
{
    Form f(dir_.path());
    // The old file says 0 while the form to be saved has its default, -1, so the old and the new
    // contents can be told apart.
    const QByteArray old = plainFile("CheckBox1=0\r\n");
    writeFile(f.store->SettingsFilePath(), old);
    // A reader holding the old file sees it whole: the new file is written beside it and
    // then takes its name, the old one is never truncated in place.
    QFile reader(f.store->SettingsFilePath());
    // Opened before the save and read after it, so the handle must still give the old bytes
    // although the name now belongs to the new file.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QVERIFY(f.store->SaveSettings());
    QCOMPARE(reader.readAll(), old);
    // Hidden files are listed too, so a temporary file left behind by the save would be found.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.dat"});
    Form g(dir_.path());
    // Unchecked first, because the default is already checked and loading would otherwise have
    // nothing to show. It comes back on only if the new line has replaced the old CheckBox1=0.
    g.ui.CheckBox1->setChecked(false);
    g.store->LoadSettings();
    QVERIFY(g.ui.CheckBox1->isChecked());
}

void TestSettingsStore::saveIntoMissingFolderFailsQuietly()
{
    // This folder is not created beforehand, and saving must not create it: the call returns false
    // and leaves no file.
    Form f(dir_.filePath("missing"));
    QVERIFY(!f.store->SaveSettings());
    QVERIFY(!QFile::exists(f.store->SettingsFilePath()));
}

void TestSettingsStore::oversizedFileRestoresNothing()
{
    Form defaults(dir_.path());
    Form f(dir_.path());
    // Two valid lines of 27 bytes stand in front of the filler, and plainFile adds 2 more, so the
    // file is 29 bytes over MaxFileSize. Not even the valid lines may be applied.
    QByteArray plain = "CheckBox3=-1\r\nComboBox1=2\r\n";
    plain += QByteArray(MaxFileSize, 'x');
    writeFile(f.store->SettingsFilePath(), plainFile(plain));
    f.store->LoadSettings();
    QCOMPARE(f.values(), defaults.values());
}

void TestSettingsStore::fuzzedFilesLeavePossibleStates()
{
    QByteArray good;
    {
        Form f(dir_.path());
        f.ui.RadioButton2->setChecked(true);
        f.ui.Edit1->setText("/out");
        // Saved from a real form, so the truncated rounds start from a complete file with escaped
        // and sorted lines.
        QVERIFY(f.store->SaveSettings());
        QFile file(f.store->SettingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    QRandomGenerator rng(7);
    // One form takes all 300 files, so each is applied to the state the previous one left and not
    // to the defaults.
    Form f(dir_.path());
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        switch (round % 3) {
        case 0:  // random binary
            bytes.resize(rng.bounded(400));
            for (auto& b : bytes) b = char(rng.bounded(256));
            break;
        case 1:  // truncated
            // The bound is exclusive, so at least the last byte is missing.
            bytes = good.first(rng.bounded(int(good.size())));
            break;
        default: {  // mutated plain lines: values replaced by random picks
            // Valid values are mixed with ones that are out of range, unreadable or empty;
            // 2147483648 is one more than an int can hold. The bound used for the pick below must
            // match the ten entries.
            static const char* values[] = {"-1", "0", "1", "99", "-7", "abc", "", "True", "false", "2147483648"};
            QByteArray plain;
            // About one control in three gets no line. Several radios of a group can be given -1
            // or 0 at once, which is what puts the rule of one checked radio to the test.
            for (const QString& n : kVisitingOrder)
                if (rng.bounded(3)) plain += n.toUtf8() + "=" + values[rng.bounded(10)] + "\r\n";
            bytes = plainFile(plain);
        }
        }
        writeFile(f.store->SettingsFilePath(), bytes);
        f.store->LoadSettings();
        // Checked after every file, so a failure is recorded in the round that caused it. The
        // helper returns on its first failure, but this loop goes on.
        verifyPossibleState(f);
    }
}

// The forms are made of widgets, so the tests need the QApplication this macro sets up.
QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
