// What the main window's tests share: reading controls back, the window started without
// sound, and the test class, whose tests are in tst_mainwindow.cpp and
// tst_mainwindow_controls.cpp.
#pragma once

#include "testpage/testpageview.h"
#include "app/mainwindow.h"
#include "app/mainformbuilder.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "support/testdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace mainwindowtest {

// Device 0 is BASS's "no sound" device, so a window started with these options can decode and play
// without a sound card; the other options keep their defaults.
inline StartupOptions noSound()
{
    StartupOptions o;
    o.engineDevice = 0;
    return o;
}

// Runs the window's creation in a folder of our choice (the marker file is looked up in
// the working folder) and restores the working folder afterwards.
class ScopedCurrentDir {
public:
    // The old folder is read in the initialiser list, before the body changes it; read afterwards,
    // it would be the new one.
    explicit ScopedCurrentDir(const QString& dir) : saved_(QDir::currentPath()) { QDir::setCurrent(dir); }
    // Also runs when a failed QVERIFY returns early, so the next test does not start in this
    // folder.
    ~ScopedCurrentDir() { QDir::setCurrent(saved_); }
private:
    QString saved_;
};

// The casts are tried in turn and the first that fits gives the text. A null pointer or another
// kind of widget gives an empty string, just as a control without text does.
inline QString textOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return QString();
}

// A slider from 50 to 200 standing at 100 reads "50..200@100"; a widget that is no slider gives an
// empty string.
inline QString rangeOf(QWidget* w)
{
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return QString("%1..%2@%3").arg(s->minimum()).arg(s->maximum()).arg(s->value());
    return QString();
}

// 1 is checked, 0 unchecked and -1 not checkable, which covers plain push buttons and, not being a
// QAbstractButton, a checkable group box.
inline int checkedOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) return b->isChecked() ? 1 : 0;
    return -1;
}

inline const QStringList kSettingsOrder = {
    "CheckBox3",     "ComboBox1",     "ComboBox2",   "RadioButton9", "RadioButton10", "RadioButton3",
    "RadioButton4",  "ComboBox5",     "ComboBox6",   "ComboBox3",    "ComboBox7",     "RadioButton5",
    "RadioButton6",  "ComboBox10",    "RadioButton11", "RadioButton12", "ComboBox11",
    "ComboBoxFlacRate", "RadioButtonFlacStereo", "RadioButtonFlacMono", "ComboBoxFlacLevel", "ComboBoxFlacBits",
    "RadioButtonOpusStereo", "RadioButtonOpusMono", "ComboBoxOpusBitrate", "ComboBoxLoudness", "CheckBoxReplayGain",
    "RadioButton1", "RadioButton2",
    "Edit1",         "CheckBox1",     "ComboBox8",   "ComboBox9",    "Edit4",         "Edit3"};

// Compares the exact class, where qobject_cast would also accept subclasses. A subclass with its
// own Q_OBJECT is therefore left out. The object must not be null.
inline bool isSettingsKind(const QObject* o)
{
    const QMetaObject* m = o->metaObject();
    return m == &QCheckBox::staticMetaObject || m == &QRadioButton::staticMetaObject ||
           m == &QComboBox::staticMetaObject || m == &QLineEdit::staticMetaObject;
}

}  // namespace mainwindowtest

using namespace mainwindowtest;

// Qt Test runs these slots in the order declared, and a slot ending in _data supplies the rows for
// the test of that name.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test and again before each data row, as cleanup does after them.
    void init();
    void cleanup();

    void builtControls_data();
    void builtControls();
    void listsAndComponents();
    void pagesAndTabs();
    void settingsControlOrder();
    void testTabFollowsMarkerFile_data();
    void testTabFollowsMarkerFile();
    void creationStep();
    void settingsFolderCreated_data();
    void settingsFolderCreated();
    void engineErrorIsReported();
    void closeStepClosesEngineOnce_data();
    void closeStepClosesEngineOnce();
    void severalWindowsInOneProcess();
    void linkHoverColours();
    void focusToListAfterPlay();
    void dropAcceptancePerPage_data();
    void dropAcceptancePerPage();
    void droppedPathsInOrder();
    void minimumSizeAndLayout();
    void nothingClippedAtLayoutSize();
    void outputNamesAndFolders();

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    // Only appends its messages, so they carry over from one test to the next unless cleared.
    RecordingDialogs dialogs_;
};
