// The conversion in the main window: the creation step brings the Format page's lists in
// line with the restored settings, and the progress window and the conversion are there
// once the other windows are created.
#include "app/mainwindow.h"
#include "shared/core/dialogs.h"
#include "convert/core/targetsettings.h"
#include "engine/engine.h"
#include "support/audiofixtures.h"
#include "support/comboboxes.h"
#include "support/testdialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

StartupOptions noSound()
{
    StartupOptions o;
    o.engineDevice = 0;
    return o;
}

}  // namespace

class ConvertMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void restoredListsAtStart();

private:
    QTemporaryDir tmp;
    RecordingDialogs dialogs;
};

void ConvertMainWindowTest::initTestCase()
{
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkdir("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath("config")));
    qputenv("HOME", QFile::encodeName(tmp.path()));
    setDialogs(&dialogs);
}

void ConvertMainWindowTest::cleanupTestCase() { setDialogs(nullptr); }

void ConvertMainWindowTest::restoredListsAtStart()
{
    {
        TForm1 form(noSound());
        // Fresh start: the MP3 list of the high range, the WMA list for 44100 Hz stereo.
        QCOMPARE(itemsOf(form.ui.ComboBox6), itemsOf(form.ui.ComboBox8));
        QCOMPARE(form.ui.ComboBox6->currentText(), QString("128 Kbps"));
        QVERIFY(form.ui.ComboBox3->count() > 0);
        QCOMPARE(form.ui.ComboBox3->currentIndex(), 0);

        choose(form.ui.ComboBox5, "22050 Hz");
        choose(form.ui.ComboBox6, "64 Kbps");
        choose(form.ui.ComboBox7, "11025 Hz");
        form.ui.ThinTrackBar3->setValue(7);
        form.close();
    }
    TForm1 form(noSound());
    QCOMPARE(form.ui.ComboBox5->currentText(), QString("22050 Hz"));
    QCOMPARE(itemsOf(form.ui.ComboBox6), itemsOf(form.ui.ComboBox9));
    QCOMPARE(form.ui.ComboBox6->currentText(), QString("64 Kbps"));
    QCOMPARE(form.ui.ComboBox7->currentText(), QString("11025 Hz"));
    QVERIFY(!form.ui.RadioButton5->isEnabled());
    QVERIFY(form.ui.RadioButton6->isChecked());
    QCOMPARE(itemsOf(form.ui.ComboBox3), wmaBitrateItems(engine::wmaBitrates(11025, 1)));
    QCOMPARE(form.ui.ThinTrackBar3->value(), 7);  // through Edit4, which the settings keep

    // The progress window and the conversion come with the controllers.
    QVERIFY(form.progress && form.conversion);
    const QString source = tmp.filePath("tone.wav");
    QVERIFY(fixtures::writeToneWav(source, fixtures::Tone{440, 1.0, 44100, 2, 0.5, 0}));
    const QString output = tmp.filePath("tone.mp3");
    const ConversionOutcome outcome = form.conversion->ConvertOneFile(output, source, OutputFormat::Mp3);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    QCOMPARE(form.ui.Edit3->text(), "lame -b 64 - \"" + output + "\"");
    const fixtures::Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, 22050);
    QVERIFY(dialogs.messages.isEmpty());
    form.close();
}

QTEST_MAIN(ConvertMainWindowTest)
#include "tst_convertmainwindow.moc"
