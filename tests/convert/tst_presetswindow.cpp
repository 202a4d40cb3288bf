// The Format page's presets on the real widgets and the real preset files: choosing one sets
// the output format and the page, saving, renaming and deleting go through the files in the
// settings folder, and the program's own presets are neither renamed nor deleted.
#include "app/mainformbuilder.h"
#include "convert/core/presets.h"
#include "convert/formatpage.h"
#include "convert/presetcontroller.h"
#include "support/comboboxes.h"
#include "support/testdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class PresetsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shippedPresetApplies_data();
    void shippedPresetApplies();
    void saveRenameDeleteRoundTrip();
    void shippedCannotBeRenamedOrDeleted();
    void badNameIsRefused();
    void accessibleAndTranslatable();

private:
    QTemporaryDir config;
    std::unique_ptr<QMainWindow> window;
    MainFormUi ui;
    std::unique_ptr<FormatPageController> page;
    std::unique_ptr<PresetController> presets;
    RecordingDialogs answers;
    std::unique_ptr<ScopedDialogs> scoped;

    QString presetFile(const QString& fileName) const { return presetsFolder() + fileName; }
};

void PresetsWindowTest::initTestCase()
{
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCOMPARE(presetsFolder(), config.path() + "/ZephraAudioConverter/presets/");
}

void PresetsWindowTest::init()
{
    QDir(presetsFolder()).removeRecursively();
    answers = RecordingDialogs{};
    scoped = std::make_unique<ScopedDialogs>(&answers);
    ui = MainFormUi{};
    window = std::make_unique<QMainWindow>();
    buildMainForm(window.get(), ui);
    page = std::make_unique<FormatPageController>(ui, ui);
    presets = std::make_unique<PresetController>(ui, ui, ui.ComboBox1, *page);
    page->ComboBox5Change();
    page->ComboBox7Change();
}

void PresetsWindowTest::cleanup()
{
    presets.reset();
    page.reset();
    window.reset();
    scoped.reset();
}

void PresetsWindowTest::shippedPresetApplies_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::newRow("opus phone") << "Phone: Opus 96 kbps" << "Opus" << "ComboBoxOpusBitrate" << "96 Kbps";
    QTest::newRow("flac archive") << "Archive: FLAC 8" << "Flac" << "ComboBoxFlacLevel" << "8";
    QTest::newRow("mp3 car") << "Car: MP3 192 kbps" << "Mp3" << "ComboBox6" << "192 Kbps";
    QTest::newRow("podcast") << "Podcast: Opus 48 kbps mono, \u221216 LUFS" << "Opus" << "ComboBoxLoudness"
                             << "Normalise to \u221216 LUFS";
}

void PresetsWindowTest::shippedPresetApplies()
{
    QFETCH(QString, preset);
    QFETCH(QString, format);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    // A fresh page matches no preset.
    QCOMPARE(ui.ComboBoxPreset->currentIndex(), -1);
    QVERIFY(!ui.ButtonRenamePreset->isEnabled() && !ui.ButtonDeletePreset->isEnabled());

    choose(ui.ComboBoxPreset, preset);
    QCOMPARE(ui.ComboBox1->currentText(), format);
    auto* list = window->findChild<QComboBox*>(control);
    QVERIFY(list);
    QVERIFY2(list->currentText().startsWith(shown), qPrintable(list->currentText()));
    QCOMPARE(ui.ComboBoxPreset->currentText(), preset);
    // The page now holds exactly the preset's lines.
    QCOMPARE(presets->CurrentLines(), presetLinesOf(findPreset(preset)->lines));

    // Changing a control leaves the preset; changing it back finds it again.
    ui.CheckBoxReplayGain->toggle();
    QCOMPARE(ui.ComboBoxPreset->currentIndex(), -1);
    ui.CheckBoxReplayGain->toggle();
    QCOMPARE(ui.ComboBoxPreset->currentText(), preset);
}

void PresetsWindowTest::saveRenameDeleteRoundTrip()
{
    // Settings of the user's own: MP3 mono at 22050 Hz, OGG quality 8, ReplayGain.
    choose(ui.ComboBox1, "Mp3");
    choose(ui.ComboBox5, "22050 Hz");
    page->ComboBox5Change();
    ui.RadioButton4->setChecked(true);
    ui.ThinTrackBar3->setValue(8);
    ui.CheckBoxReplayGain->setChecked(true);
    const QStringList mine = presets->CurrentLines();
    QCOMPARE(ui.ComboBoxPreset->currentIndex(), -1);

    // Save: asked for a name, written to its own file, shown as chosen.
    answers.textAnswers = {"  Röhrenradio / mono  "};
    QTest::mouseClick(ui.ButtonSavePreset, Qt::LeftButton);
    QCOMPARE(answers.textLabels.size(), 1);
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(QFile::exists(presetFile("Röhrenradio %2F mono.preset")));
    QCOMPARE(ui.ComboBoxPreset->currentText(), QString("Röhrenradio / mono"));
    QVERIFY(ui.ButtonRenamePreset->isEnabled() && ui.ButtonDeletePreset->isEnabled());

    // Another preset, then the saved one again: every control comes back.
    choose(ui.ComboBoxPreset, "Archive: FLAC 8");
    QCOMPARE(ui.ComboBox1->currentText(), QString("Flac"));
    QVERIFY(!ui.CheckBoxReplayGain->isChecked());
    choose(ui.ComboBoxPreset, "Röhrenradio / mono");
    QCOMPARE(presets->CurrentLines(), mine);
    QCOMPARE(ui.ComboBox5->currentText(), QString("22050 Hz"));
    QVERIFY(ui.RadioButton4->isChecked());
    QCOMPARE(ui.Label23->text(), QString("8"));
    QCOMPARE(ui.Edit4->text(), QString("8"));

    // A second window reads the same file.
    {
        MainFormUi other;
        QMainWindow otherWindow;
        buildMainForm(&otherWindow, other);
        FormatPageController otherPage(other, other);
        PresetController otherPresets(other, other, other.ComboBox1, otherPage);
        choose(other.ComboBoxPreset, "Röhrenradio / mono");
        QCOMPARE(otherPresets.CurrentLines(), mine);
    }

    // Saving under an existing name asks first; refused, nothing changes.
    ui.CheckBoxReplayGain->setChecked(false);
    answers.textAnswers = {"röhrenradio / MONO"};
    answers.confirmAnswer = false;
    QTest::mouseClick(ui.ButtonSavePreset, Qt::LeftButton);
    QCOMPARE(answers.confirmTexts.size(), 1);
    QCOMPARE(findPreset("Röhrenradio / mono")->lines, mine);

    // Rename: the old file goes, the new one holds the same settings.
    choose(ui.ComboBoxPreset, "Röhrenradio / mono");
    answers.textAnswers = {"Car radio"};
    QTest::mouseClick(ui.ButtonRenamePreset, Qt::LeftButton);
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(!QFile::exists(presetFile("Röhrenradio %2F mono.preset")));
    QVERIFY(QFile::exists(presetFile("Car radio.preset")));
    QCOMPARE(ui.ComboBoxPreset->currentText(), QString("Car radio"));
    QCOMPARE(findPreset("Car radio")->lines, mine);
    QVERIFY(ui.ComboBoxPreset->findText("Röhrenradio / mono") < 0);

    // Renaming onto another preset's name is refused with the reason.
    answers.textAnswers = {"Archive: FLAC 8"};
    QTest::mouseClick(ui.ButtonRenamePreset, Qt::LeftButton);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages.first().text.contains("exists already"));
    QVERIFY(QFile::exists(presetFile("Car radio.preset")));

    // Delete asks; refused, the file stays; confirmed, it goes and the list forgets it.
    answers.confirmAnswer = false;
    QTest::mouseClick(ui.ButtonDeletePreset, Qt::LeftButton);
    QVERIFY(QFile::exists(presetFile("Car radio.preset")));
    answers.confirmAnswer = true;
    QTest::mouseClick(ui.ButtonDeletePreset, Qt::LeftButton);
    QVERIFY(!QFile::exists(presetFile("Car radio.preset")));
    QCOMPARE(ui.ComboBoxPreset->findText("Car radio"), -1);
    QCOMPARE(ui.ComboBoxPreset->count(), int(shippedPresets().size()));
    // The page keeps the settings it had.
    QCOMPARE(presets->CurrentLines(), mine);
}

void PresetsWindowTest::shippedCannotBeRenamedOrDeleted()
{
    choose(ui.ComboBoxPreset, "Phone: Opus 96 kbps");
    QVERIFY(!ui.ButtonRenamePreset->isEnabled());
    QVERIFY(!ui.ButtonDeletePreset->isEnabled());
    QVERIFY(ui.ButtonRenamePreset->toolTip().contains("comes with the program"));
    QVERIFY(ui.ButtonDeletePreset->toolTip().contains("cannot be deleted"));

    // Saved under its name, the user's takes its place and can be deleted; the program's comes back.
    ui.ComboBoxOpusBitrate->setCurrentIndex(0);
    answers.textAnswers = {"Phone: Opus 96 kbps"};
    answers.confirmAnswer = true;
    QTest::mouseClick(ui.ButtonSavePreset, Qt::LeftButton);
    QCOMPARE(answers.confirmTexts.size(), 1);
    QVERIFY(answers.confirmTexts.first().contains("comes with the program"));
    QCOMPARE(ui.ComboBoxPreset->currentText(), QString("Phone: Opus 96 kbps"));
    QVERIFY(ui.ButtonDeletePreset->isEnabled());
    QTest::mouseClick(ui.ButtonDeletePreset, Qt::LeftButton);
    QVERIFY(QDir(presetsFolder()).entryList(QDir::Files).isEmpty());
    choose(ui.ComboBoxPreset, "Phone: Opus 96 kbps");
    QCOMPARE(ui.ComboBoxOpusBitrate->currentText(), QString("96 Kbps"));
    QVERIFY(!ui.ButtonDeletePreset->isEnabled());
}

void PresetsWindowTest::badNameIsRefused()
{
    answers.textAnswers = {"   "};
    QTest::mouseClick(ui.ButtonSavePreset, Qt::LeftButton);
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(answers.messages.first().icon, Dialogs::Icon::Warning);
    QVERIFY(!QDir(presetsFolder()).exists() || QDir(presetsFolder()).entryList(QDir::Files).isEmpty());
    // Cancelled: nothing asked further, nothing written.
    QTest::mouseClick(ui.ButtonSavePreset, Qt::LeftButton);
    QCOMPARE(answers.messages.size(), 1);
}

void PresetsWindowTest::accessibleAndTranslatable()
{
    QCOMPARE(ui.ComboBoxPreset->accessibleName(), QString("Preset"));
    QCOMPARE(ui.LabelPreset->buddy(), ui.ComboBoxPreset);
    for (QPushButton* b : {ui.ButtonSavePreset, ui.ButtonRenamePreset, ui.ButtonDeletePreset}) {
        QVERIFY2(b->text().contains('&'), qPrintable(b->text()));
        QVERIFY(!b->toolTip().isEmpty());
    }
    QVERIFY(!ui.ComboBoxPreset->toolTip().isEmpty());
    // The list is not a stored setting: it sits in a holder, not on the page or in a group.
    QVERIFY(ui.ComboBoxPreset->parentWidget() == ui.PresetsHolder);
}

QTEST_MAIN(PresetsWindowTest)
#include "tst_presetswindow.moc"
