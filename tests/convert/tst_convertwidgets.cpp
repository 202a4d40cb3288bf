// The Format page's list rules on the real widgets, the progress window, and converting one
// file from the main window's controls (command text, progress, Cancel and deletion).
#include "app/mainformbuilder.h"
#include "convert/conversioncontroller.h"
#include "convert/core/targetsettings.h"
#include "convert/formatpage.h"
#include "convert/progresswindow.h"
#include "engine/bass.h"
#include "engine/engine.h"
#include "player/core/preview.h"
#include "player/enginepreview.h"
#include "support/audiofixtures.h"
#include "support/comboboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QStringList wmaItemsFor(int rate, int channels)
{
    return wmaBitrateItems(engine::wmaBitrates(rate, channels));
}

}  // namespace

class ConvertWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startLists();
    void mp3RangeMemory();
    void wmaChannelRules_data();
    void wmaChannelRules();
    void resetAll_data();
    void resetAll();
    void oggQualityMirror();
    void resolveFromWidgets();

    void progressWindow();
    void progressWindowCloseDuringBatch();

    void convertOneFile();
    void convertOneFileCancel_data();
    void convertOneFileCancel();
    void convertOneFileUnresolvable();

private:
    QTemporaryDir tmp;
    QString source;
    std::unique_ptr<QMainWindow> window;
    MainFormUi ui;
    EnginePreview previewEngine;
    player::Preview preview{previewEngine};
    std::unique_ptr<FormatPageController> page;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<ConversionController> conversion;
};

void ConvertWidgetsTest::initTestCase()
{
    QVERIFY(tmp.isValid());
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    source = tmp.filePath("tone.wav");
    QVERIFY(fixtures::writeToneWav(source, fixtures::Tone{440, 3.0, 44100, 2, 0.5, 0}));
}

void ConvertWidgetsTest::cleanupTestCase() { BASS_Free(); }

void ConvertWidgetsTest::init()
{
    ui = MainFormUi{};
    window = std::make_unique<QMainWindow>();
    buildMainForm(window.get(), ui);
    page = std::make_unique<FormatPageController>(ui, ui);
    form3 = std::make_unique<TForm3>(window.get());
    conversion = std::make_unique<ConversionController>(ui, ui, ui, *page, *form3, preview);
    // The creation step brings the lists in line.
    page->ComboBox5Change();
    page->ComboBox7Change();
}

void ConvertWidgetsTest::cleanup()
{
    preview.close();
    conversion.reset();
    form3.reset();
    page.reset();
    window.reset();
}

void ConvertWidgetsTest::startLists()
{
    QCOMPARE(itemsOf(ui.ComboBox6), itemsOf(ui.ComboBox8));
    QCOMPARE(ui.ComboBox6->currentText(), QString("128 Kbps"));
    const QStringList wma = wmaItemsFor(44100, 2);
    QVERIFY(!wma.isEmpty());
    QCOMPARE(itemsOf(ui.ComboBox3), wma);
    QCOMPARE(ui.ComboBox3->currentIndex(), 0);
    QVERIFY(ui.RadioButton5->isEnabled() && ui.RadioButton6->isEnabled() && ui.RadioButton5->isChecked());
}

void ConvertWidgetsTest::mp3RangeMemory()
{
    choose(ui.ComboBox5, "22050 Hz");
    QCOMPARE(itemsOf(ui.ComboBox6), itemsOf(ui.ComboBox9));
    QCOMPARE(ui.ComboBox6->currentText(), QString("128 Kbps"));
    choose(ui.ComboBox6, "64 Kbps");
    choose(ui.ComboBox5, "44100 Hz");
    QCOMPARE(itemsOf(ui.ComboBox6), itemsOf(ui.ComboBox8));
    QCOMPARE(ui.ComboBox6->currentText(), QString("128 Kbps"));
    choose(ui.ComboBox6, "256 Kbps");
    choose(ui.ComboBox5, "32000 Hz");  // still the high range
    QCOMPARE(ui.ComboBox6->currentText(), QString("256 Kbps"));
    choose(ui.ComboBox5, "22050 Hz");
    QCOMPARE(ui.ComboBox6->currentText(), QString("64 Kbps"));
    // The stored lists remember their choices (they are what the settings file keeps).
    QCOMPARE(ui.ComboBox8->currentText(), QString("256 Kbps"));
    QCOMPARE(ui.ComboBox9->currentText(), QString("64 Kbps"));
}

void ConvertWidgetsTest::wmaChannelRules_data()
{
    QTest::addColumn<QStringList>("rates");  // chosen in turn
    QTest::addColumn<bool>("monoFirst");     // Mono checked before
    QTest::addColumn<bool>("stereoEnabled");
    QTest::addColumn<bool>("monoEnabled");
    QTest::addColumn<bool>("stereoChecked");
    QTest::newRow("11025: mono only") << QStringList{"11025 Hz"} << false << false << true << false;
    QTest::newRow("48000: stereo only") << QStringList{"48000 Hz"} << true << true << false << true;
    QTest::newRow("then 22050: both, stereo kept") << QStringList{"11025 Hz", "48000 Hz", "22050 Hz"} << false
                                                   << true << true << true;
    QTest::newRow("22050 keeps mono") << QStringList{"22050 Hz"} << true << true << true << false;
}

void ConvertWidgetsTest::wmaChannelRules()
{
    QFETCH(QStringList, rates);
    QFETCH(bool, monoFirst);
    if (monoFirst)
        ui.RadioButton6->setChecked(true);
    for (const QString& r : rates)
        choose(ui.ComboBox7, r);
    QTEST(ui.RadioButton5->isEnabled(), "stereoEnabled");
    QTEST(ui.RadioButton6->isEnabled(), "monoEnabled");
    QTEST(ui.RadioButton5->isChecked(), "stereoChecked");
    const int rate = ItemNumber(rates.last()).value();
    QCOMPARE(itemsOf(ui.ComboBox3), wmaItemsFor(rate, ui.RadioButton5->isChecked() ? 2 : 1));
    QCOMPARE(ui.ComboBox3->currentIndex(), ui.ComboBox3->count() > 0 ? 0 : -1);
}

void ConvertWidgetsTest::resetAll_data()
{
    QTest::addColumn<QString>("wmaRate");  // chosen before
    QTest::addColumn<bool>("mono");        // then WMA Mono clicked
    QTest::addColumn<bool>("monoEnabledAfter");
    QTest::addColumn<int>("listRate");     // the WMA list afterwards is for this rate, stereo
    QTest::addColumn<int>("selected");     // -1: the fifth entry (or none)
    QTest::newRow("after 48000") << "48000 Hz" << false << false << 48000 << -1;
    QTest::newRow("mono checked") << "22050 Hz" << true << true << 44100 << 0;
    QTest::newRow("stereo checked") << "32000 Hz" << false << true << 32000 << -1;
}

void ConvertWidgetsTest::resetAll()
{
    QFETCH(QString, wmaRate);
    QFETCH(bool, mono);
    QFETCH(int, listRate);
    QFETCH(int, selected);
    // Change everything Reset all touches, and the Ogg group it leaves alone.
    choose(ui.ComboBox2, "8000 Hz");
    ui.RadioButton10->setChecked(true);
    choose(ui.ComboBox5, "16000 Hz");
    choose(ui.ComboBox6, "32 Kbps");
    ui.RadioButton4->setChecked(true);
    choose(ui.ComboBox7, wmaRate);
    if (mono)
        ui.RadioButton6->click();
    choose(ui.ComboBox10, "22050 Hz");
    ui.RadioButton12->setChecked(true);
    ui.ThinTrackBar3->setValue(8);
    choose(ui.ComboBoxFlacRate, "16000 Hz");
    ui.RadioButtonFlacMono->setChecked(true);
    choose(ui.ComboBoxFlacLevel, "8 (smallest)");
    choose(ui.ComboBoxFlacBits, "16-bit");
    ui.RadioButtonOpusMono->setChecked(true);
    choose(ui.ComboBoxOpusBitrate, "224 Kbps");

    ui.Label19->clicked();

    for (QComboBox* box : {ui.ComboBox2, ui.ComboBox5, ui.ComboBox7})
        QCOMPARE(box->currentText(), QString("44100 Hz"));
    QCOMPARE(ui.ComboBox8->currentIndex(), 4);
    QCOMPARE(ui.ComboBox9->currentIndex(), 1);
    QCOMPARE(itemsOf(ui.ComboBox6), itemsOf(ui.ComboBox8));
    QCOMPARE(ui.ComboBox6->currentText(), QString("128 Kbps"));
    QVERIFY(ui.RadioButton9->isChecked() && ui.RadioButton3->isChecked() && ui.RadioButton5->isChecked());
    QVERIFY(ui.RadioButton5->isEnabled());
    QTEST(ui.RadioButton6->isEnabled(), "monoEnabledAfter");
    const QStringList list = wmaItemsFor(listRate, 2);
    QCOMPARE(itemsOf(ui.ComboBox3), list);
    if (selected < 0)
        QCOMPARE(ui.ComboBox3->currentIndex(), list.size() > 4 ? 4 : -1);
    else
        QCOMPARE(ui.ComboBox3->currentIndex(), selected);
    QCOMPARE(ui.ThinTrackBar3->value(), 3);
    QCOMPARE(ui.Label23->text(), QString("3"));
    QCOMPARE(ui.Edit4->text(), QString("3"));
    QCOMPARE(ui.ComboBoxFlacRate->currentText(), QString("As source"));
    QVERIFY(ui.RadioButtonFlacStereo->isChecked());
    QCOMPARE(ui.ComboBoxFlacLevel->currentText(), QString("5 (default)"));
    QCOMPARE(ui.ComboBoxFlacBits->currentText(), QString("16/24-bit"));
    QVERIFY(ui.RadioButtonOpusStereo->isChecked());
    QCOMPARE(ui.ComboBoxOpusBitrate->currentText(), QString("128 Kbps"));
    // Untouched: the Ogg rate and channels.
    QCOMPARE(ui.ComboBox10->currentText(), QString("22050 Hz"));
    QVERIFY(ui.RadioButton12->isChecked());
}

void ConvertWidgetsTest::oggQualityMirror()
{
    ui.ThinTrackBar3->setValue(-1);
    QCOMPARE(ui.Label23->text(), QString("-1"));
    QCOMPARE(ui.Edit4->text(), QString("-1"));
    ui.Edit4->setText("7");
    QCOMPARE(ui.ThinTrackBar3->value(), 7);
    QCOMPARE(ui.Label23->text(), QString("7"));
    ui.Edit4->setText("loud");
    QCOMPARE(ui.ThinTrackBar3->value(), 7);
    ui.Edit4->setText("15");
    QCOMPARE(ui.ThinTrackBar3->value(), 10);
}

void ConvertWidgetsTest::resolveFromWidgets()
{
    TargetValues v{1, 77000, 9};
    OutputFormat format = OutputFormat::Mp3;
    choose(ui.ComboBox6, "192 Kbps");
    QVERIFY(page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 44100);
    QCOMPARE(v.bitrate, 192000);
    QCOMPARE(v.channels, 2);

    format = OutputFormat::Wav;
    choose(ui.ComboBox2, "22050 Hz");
    ui.RadioButton10->setChecked(true);
    QVERIFY(page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 22050);
    QCOMPARE(v.bitrate, 192000);
    QCOMPARE(v.channels, 1);

    // An empty WMA list cannot be resolved: nothing changes.
    format = OutputFormat::Wma;
    ui.ComboBox3->clear();
    QVERIFY(!page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 22050);
    QCOMPARE(v.channels, 1);

    // Flac keeps the source's rate (0) unless a rate is chosen; Opus always does, and its
    // default bit rate follows the channels until the user picks one.
    format = OutputFormat::Flac;
    QVERIFY(page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 0);
    QCOMPARE(v.channels, 2);
    choose(ui.ComboBoxFlacRate, "32000 Hz");
    QVERIFY(page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 32000);
    QCOMPARE(page->FlacLevel(), 5);
    QVERIFY(page->Flac24BitWhenDeeper());
    format = OutputFormat::Opus;
    ui.RadioButtonOpusMono->setChecked(true);
    QCOMPARE(ui.ComboBoxOpusBitrate->currentText(), QString("64 Kbps"));
    QVERIFY(page->ResolveTargetSettings(format, v));
    QCOMPARE(v.rate, 0);
    QCOMPARE(v.bitrate, 64000);
    QCOMPARE(v.channels, 1);
    choose(ui.ComboBoxOpusBitrate, "96 Kbps");
    ui.RadioButtonOpusStereo->setChecked(true);
    QCOMPARE(ui.ComboBoxOpusBitrate->currentText(), QString("96 Kbps"));
}

void ConvertWidgetsTest::progressWindow()
{
    QCOMPARE(form3->windowTitle(), QString("Norvale Audio Converter"));
    QCOMPARE(form3->size(), QSize(329, 225));
    QVERIFY(form3->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form3->GroupBox1->title(), QString("Progress"));
    QCOMPARE(form3->BitBtn1->text(), QString("&Cancel"));
    QVERIFY(form3->CheckBox1->isChecked());
    QCOMPARE(form3->CheckBox1->text(), QString("&Delete new files on cancel"));
    QVERIFY(!(form3->BitBtn1->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(form3->CheckBox1->focusPolicy() & Qt::TabFocus));

    window->setGeometry(137, 91, 600, 420);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int round = 0; round < 2; ++round) {
        form3->Label1->setText("Converting 2/3");
        form3->Label2->setText("a");
        form3->Label3->setText("b");
        form3->ProgressBar1->setValue(57);
        window->setEnabled(false);
        QSignalSpy tick(form3.get(), &TForm3::Timer1Timer);
        form3->show();
        const QRect main = window->frameGeometry(), own = form3->frameGeometry();
        QCOMPARE(own.topLeft(), QPoint(main.left() + main.width() / 2 - own.width() / 2,
                                       main.top() + main.height() / 2 - own.height() / 2));
        QVERIFY(form3->Label1->text().isEmpty() && form3->Label2->text().isEmpty() && form3->Label3->text().isEmpty());
        QCOMPARE(form3->ProgressBar1->value(), 0);
        QVERIFY(tick.wait(2000));
        QVERIFY(!form3->Timer1->isActive());
        QTest::qWait(250);
        QCOMPARE(tick.count(), 1);  // the first tick only
        // Cancel: flag, main window back at once, window closed.
        form3->CancelRequested = false;
        QTest::mouseClick(form3->BitBtn1, Qt::LeftButton);
        QVERIFY(form3->CancelRequested);
        QVERIFY(window->isEnabled());
        QVERIFY(!form3->isVisible());
        window->move(20 + 300 * round, 30);
    }
}

void ConvertWidgetsTest::progressWindowCloseDuringBatch()
{
    // Closing by the close box gives the main window back; during a batch it also cancels.
    window->setEnabled(false);
    form3->show();
    form3->close();
    QVERIFY(window->isEnabled());
    QVERIFY(!form3->CancelRequested);

    window->setEnabled(false);
    form3->show();
    form3->BatchRunning = true;
    form3->close();
    QVERIFY(window->isEnabled());
    QVERIFY(form3->CancelRequested);
}

void ConvertWidgetsTest::convertOneFile()
{
    // A preview stream is freed first; the command goes to Edit3; the bar moves.
    QVERIFY(preview.open(source, {}));
    ui.ThinTrackBar2->setValue(200);
    ui.ComboBox4->setCurrentIndex(24);
    choose(ui.ComboBox5, "22050 Hz");
    ui.RadioButton4->setChecked(true);
    QSignalSpy bar(form3->ProgressBar1, &QProgressBar::valueChanged);
    const QString output = tmp.filePath("one file.mp3");
    const ConversionOutcome outcome = conversion->ConvertOneFile(output, source, OutputFormat::Mp3);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    QCOMPARE(ui.Edit3->text(), "lame -b 128 - \"" + output + "\"");
    QVERIFY(!preview.isOpen());
    QVERIFY(bar.count() > 0);
    QVERIFY(form3->ProgressBar1->value() >= 95);
    const fixtures::Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, 22050);
    QCOMPARE(out.channels, 1);
    QVERIFY(std::abs(out.seconds() - 1.5) < 0.06);
    const double f = fixtures::dominantFrequency(out, 0.2, 1.2);
    QVERIFY2(std::abs(f - 880.0) < 880.0 * 0.015, qPrintable(QString::number(f)));

    ui.ThinTrackBar3->setValue(-1);
    const QString ogg = tmp.filePath("one.ogg");
    QCOMPARE(conversion->ConvertOneFile(ogg, source, OutputFormat::Ogg).status, ConversionOutcome::Converted);
    QCOMPARE(ui.Edit3->text(), "oggenc -q -1 - -o \"" + ogg + "\"");

    // The test page shows the flac and opusenc commands as they run.
    choose(ui.ComboBoxFlacLevel, "8 (smallest)");
    const QString flac = tmp.filePath("one.flac");
    QCOMPARE(conversion->ConvertOneFile(flac, source, OutputFormat::Flac).status, ConversionOutcome::Converted);
    QCOMPARE(ui.Edit3->text(), "flac -8 --ignore-chunk-sizes -s -f - -o \"" + flac + "\"");
    choose(ui.ComboBoxOpusBitrate, "96 Kbps");
    const QString opus = tmp.filePath("one.opus");
    QCOMPARE(conversion->ConvertOneFile(opus, source, OutputFormat::Opus).status, ConversionOutcome::Converted);
    QCOMPARE(ui.Edit3->text(), "opusenc --bitrate 96 --quiet - \"" + opus + "\"");
}

void ConvertWidgetsTest::convertOneFileCancel_data()
{
    QTest::addColumn<bool>("deleteOnCancel");
    QTest::addColumn<bool>("existed");  // the output path held a user's file before
    QTest::newRow("delete") << true << false;
    QTest::newRow("delete, overwritten") << true << true;
    QTest::newRow("keep") << false << false;
}

void ConvertWidgetsTest::convertOneFileCancel()
{
    QFETCH(bool, deleteOnCancel);
    QFETCH(bool, existed);
    QTemporaryDir dir;
    // A finished output of an earlier file, then the file that is cancelled: only the
    // cancelled conversion's own output goes.
    const QString first = dir.filePath("first.wav");
    QCOMPARE(conversion->ConvertOneFile(first, source, OutputFormat::Wav).status, ConversionOutcome::Converted);
    const QString second = dir.filePath("second.wav");
    if (existed) {
        QFile user(second);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("user's");
    }
    form3->CheckBox1->setChecked(deleteOnCancel);
    window->show();
    window->setEnabled(false);
    form3->show();
    int blocksSeen = 0;
    connect(form3->ProgressBar1, &QProgressBar::valueChanged, form3.get(), [&] { ++blocksSeen; });
    // Cancel arrives while the first block's events are pumped.
    QTimer::singleShot(0, form3->BitBtn1, &QPushButton::click);
    const ConversionOutcome outcome = conversion->ConvertOneFile(second, source, OutputFormat::Wav);
    QCOMPARE(outcome.status, ConversionOutcome::Cancelled);
    QVERIFY(blocksSeen <= 1);
    QVERIFY(form3->CancelRequested);
    QVERIFY(window->isEnabled());
    QVERIFY(QFileInfo::exists(first));
    QCOMPARE(QFileInfo::exists(second), !deleteOnCancel);
    QVERIFY(!preview.isOpen());
    // The next file starts with the flag cleared.
    QCOMPARE(conversion->ConvertOneFile(dir.filePath("third.wav"), source, OutputFormat::Wav).status, ConversionOutcome::Converted);
    QVERIFY(!form3->CancelRequested);
}

void ConvertWidgetsTest::convertOneFileUnresolvable()
{
    ui.ComboBox3->clear();
    const QString output = tmp.filePath("none.wma");
    const ConversionOutcome outcome = conversion->ConvertOneFile(output, source, OutputFormat::Wma);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QVERIFY(!outcome.reason.isEmpty());
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_MAIN(ConvertWidgetsTest)
#include "tst_convertwidgets.moc"
