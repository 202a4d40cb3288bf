// The settings file on the real main window: written by the close step, restored by the
// creation step with the side effects the other pages rely on.
#include "batch/windowharness.h"
#include "settings/core/settingsfile.h"
#include "convert/conversioncontroller.h"
#include "convert/core/savedsettings.h"
#include "convert/core/targetsettings.h"
#include "support/comboboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

using namespace harness;

namespace {

QString settingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZephraAudioConverter/settings.dat";
}

}  // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(env_.dir.isValid()); }
    void firstRunKeepsDefaultsAndWritesEveryControl();
    void restartRestoresSettingsWithSideEffects();
    void damagedFileStartsWithDefaultValues();

private:
    PrivateEnvironment env_;
};

void TestSettingsWindow::firstRunKeepsDefaultsAndWritesEveryControl()
{
    QFile::remove(settingsFile());
    {
        Window w;
        QVERIFY(w->ui.CheckBox1->isChecked());
        QVERIFY(w->ui.RadioButton1->isChecked());
        QVERIFY(!w->ui.Edit1->isEnabled());
        QCOMPARE(w->ui.Edit4->text(), QString("3"));
        w->close();
    }
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = settingsfile::SplitText(settingsfile::ShiftText(bytes.chopped(2), -settingsfile::SettingsShift));
    // Every stored control (the stretcher, the Flac and Opus groups, loudness and target
    // mode), then the window's geometry, the list's column widths, the output names, the
    // cents, "to A440" and the tempo trainer.
    QCOMPARE(lines.size(), 46);
    QVERIFY(settingsfile::DecodeLine(lines[39]).startsWith("MainWindowGeometry="));
    QCOMPARE(settingsfile::DecodeLine(lines[40]).section('=', 0, 0), QString("ListColumnWidths"));
    QCOMPARE(settingsfile::DecodeLine(lines[43]), QString("PreviewCents=0"));
    QCOMPARE(settingsfile::DecodeLine(lines[44]).section('=', 0, 0), QString("TargetA440"));
}

void TestSettingsWindow::restartRestoresSettingsWithSideEffects()
{
    QTemporaryDir out;
    QStringList wmaRates;
    {
        Window w;
        auto& ui = w->ui;
        QTest::mouseClick(ui.CheckBox3, Qt::LeftButton);
        choose(ui.ComboBox1, "Ogg");
        ui.PageControl1->setCurrentIndex(2);
        QTest::mouseClick(ui.RadioButton2, Qt::LeftButton, {}, QPoint(5, ui.RadioButton2->height() / 2));
        QVERIFY(ui.RadioButton2->isChecked());
        w.dialogs.folderToChoose = out.path();
        QTest::mouseClick(ui.BitBtn1, Qt::LeftButton);
        QCOMPARE(ui.Edit1->text(), out.path());
        QTest::mouseClick(ui.CheckBox1, Qt::LeftButton, {}, QPoint(5, ui.CheckBox1->height() / 2));
        QVERIFY(!ui.CheckBox1->isChecked());
        // MP3: 22050 Hz remembers "64 Kbps" in the low-rate list; 44100 Hz keeps "192 Kbps".
        choose(ui.ComboBox5, "44100 Hz");
        choose(ui.ComboBox6, "192 Kbps");
        choose(ui.ComboBox5, "22050 Hz");
        choose(ui.ComboBox6, "64 Kbps");
        QTest::mouseClick(ui.RadioButton4, Qt::LeftButton, {}, QPoint(5, ui.RadioButton4->height() / 2));
        // WMA: 22050 Hz mono, and not the first bit rate.
        choose(ui.ComboBox7, "22050 Hz");
        ui.RadioButton6->setChecked(true);
        QVERIFY(ui.ComboBox3->count() > 1);
        ui.ComboBox3->setCurrentIndex(1);
        wmaRates = itemsOf(ui.ComboBox3);
        choose(ui.ComboBox2, "8000 Hz");
        choose(ui.ComboBox10, "32000 Hz");
        choose(ui.ComboBox11, "Fast");
        ui.RadioButton12->setChecked(true);
        ui.ThinTrackBar3->setValue(8);
        QCOMPARE(ui.Edit4->text(), QString("8"));
        // Opus mono at a rate of the user's own: restoring Mono must not move it to 64 Kbps.
        ui.RadioButtonOpusMono->setChecked(true);
        choose(ui.ComboBoxOpusBitrate, "96 Kbps");
        choose(ui.ComboBoxFlacRate, "22050 Hz");
        choose(ui.ComboBoxFlacLevel, "8 (smallest)");
        choose(ui.ComboBoxFlacBits, "16-bit");
        ui.ComboBoxLoudness->setCurrentIndex(3);  // -18 LUFS
        ui.CheckBoxReplayGain->setChecked(true);
        ui.Edit3->setText(QString("oggenc -q 8 - -o \"") + out.path() + "/ü.ogg\"");
        ui.SpinEditCents->setValue(-12);
        ui.CheckBoxToA440->setChecked(true);
        // A larger window and a wider Length column.
        w->resize(760, 800);
        ui.ListView1->setColumnWidth(1, 77);
        w->close();
    }
    Window w;
    auto& ui = w->ui;
    // "Show path": the path column is back.
    QVERIFY(ui.CheckBox3->isChecked());
    QCOMPARE(ui.ListView1->columnWidth(2), 300);
    QCOMPARE(w->size(), QSize(760, 800));
    QCOMPARE(ui.ListView1->columnWidth(1), 77);
    QCOMPARE(ui.ComboBox1->currentText(), QString("Ogg"));
    // "Other folder" enables the folder box and Browse, as a click would.
    QVERIFY(ui.RadioButton2->isChecked());
    QVERIFY(!ui.RadioButton1->isChecked());
    QVERIFY(ui.Edit1->isEnabled());
    QVERIFY(ui.BitBtn1->isEnabled());
    QCOMPARE(ui.Edit1->text(), out.path());
    QVERIFY(!ui.CheckBox1->isChecked());
    // The MP3 list follows the restored rate with the remembered choice of each range.
    QCOMPARE(ui.ComboBox5->currentText(), QString("22050 Hz"));
    QCOMPARE(itemsOf(ui.ComboBox6), itemsOf(ui.ComboBox9));
    QCOMPARE(ui.ComboBox6->currentText(), QString("64 Kbps"));
    QCOMPARE(ui.ComboBox8->currentText(), QString("192 Kbps"));
    QVERIFY(ui.RadioButton4->isChecked());
    // The WMA list is refilled for the restored rate and channels and shows its first item.
    QCOMPARE(ui.ComboBox7->currentText(), QString("22050 Hz"));
    QVERIFY(ui.RadioButton6->isChecked());
    QCOMPARE(itemsOf(ui.ComboBox3), wmaRates);
    QCOMPARE(ui.ComboBox3->currentIndex(), 0);
    QCOMPARE(ui.ComboBox2->currentText(), QString("8000 Hz"));
    QCOMPARE(ui.ComboBox10->currentText(), QString("32000 Hz"));
    QVERIFY(ui.RadioButtonOpusMono->isChecked());
    QCOMPARE(ui.ComboBoxOpusBitrate->currentText(), QString("96 Kbps"));
    QCOMPARE(ui.ComboBoxFlacRate->currentText(), QString("22050 Hz"));
    QCOMPARE(ui.ComboBoxFlacLevel->currentText(), QString("8 (smallest)"));
    QVERIFY(ui.RadioButton12->isChecked());
    // The OGG quality comes back through Edit4.
    QCOMPARE(ui.Edit4->text(), QString("8"));
    QCOMPARE(ui.ThinTrackBar3->value(), 8);
    QCOMPARE(ui.Label23->text(), QString("8"));
    QCOMPARE(ui.Edit3->text(), QString("oggenc -q 8 - -o \"") + out.path() + "/ü.ogg\"");
    // The fine pitch and "to A440" (which holds the cents to each file's own).
    QCOMPARE(ui.SpinEditCents->value(), -12);
    QVERIFY(ui.CheckBoxToA440->isChecked());
    QVERIFY(!ui.SpinEditCents->isEnabled());
    // Not stored: the page, tempo, key and volume.
    QCOMPARE(ui.PageControl1->currentIndex(), 0);
    QCOMPARE(ui.ThinTrackBar2->value(), 100);
    QVERIFY(w.dialogs.messages.isEmpty());

    // The command line reads the same file into the settings this window converts with.
    const QStringList lines = settingsfile::ReadSettingsLines(settingsFile());
    QCOMPARE(savedFormat(lines), OutputFormat::Ogg);
    for (const QString& format : targetFormats()) {
        QString reason;
        const std::optional<ConversionSettings> prepared = w->conversion->SettingsFor(*parseOutputFormat(format), reason);
        QVERIFY2(prepared, qPrintable(reason));
        const ConversionSettings& window = *prepared;
        const ConversionSettings saved = savedTarget(lines, *parseOutputFormat(format));
        QCOMPARE(saved.rate, window.rate);
        QCOMPARE(saved.channels, window.channels);
        if (format == "Mp3" || format == "Wma")
            QCOMPARE(saved.bitrate, window.bitrate);
        QCOMPARE(saved.oggQuality, window.oggQuality);
        QCOMPARE(saved.highQualityStretch, window.highQualityStretch);
        QCOMPARE(saved.flacLevel, window.flacLevel);
        QCOMPARE(saved.flac24BitWhenDeeper, window.flac24BitWhenDeeper);
        QCOMPARE(saved.opusBitrate, window.opusBitrate);
        QCOMPARE(saved.loudnessTargetLufs, window.loudnessTargetLufs);
        QCOMPARE(saved.replayGainTags, window.replayGainTags);
    }
    const SavedDestination destination = savedDestination(lines);
    QCOMPARE(destination.mode, DestinationMode::OtherFolder);
    QCOMPARE(destination.folder, out.path());
    QVERIFY(!destination.overwriteExisting);
}

void TestSettingsWindow::damagedFileStartsWithDefaultValues()
{
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 37 + 11) % 256);
    f.write(junk);
    f.close();
    Window w;
    auto& ui = w->ui;
    QVERIFY(ui.RadioButton1->isChecked() != ui.RadioButton2->isChecked());
    QCOMPARE(ui.Edit1->isEnabled(), ui.RadioButton2->isChecked());
    QVERIFY(ui.RadioButton5->isChecked() != ui.RadioButton6->isChecked());
    QCOMPARE(ui.ComboBox3->currentIndex(), 0);
    QVERIFY(w.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
