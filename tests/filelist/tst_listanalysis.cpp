// The source list's tempo, key and loudness columns in the real main window, with real
// files and a stand-in for the detectors (fixed figures per file name): cells after Length,
// the file's own tags beside the detection, sorting by number and by key, the cache that
// makes adding the same files again instant (and a file edited since listing analysed again
// before a conversion uses its figures), and lengths measured before any analysis.
#include "batch/windowharness.h"
#include "filelist/core/lengthmeasurer.h"
#include "filelist/core/listanalysis.h"
#include "support/audiofixtures.h"
#include "tags/tags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace harness;

namespace {

// What the stand-in detector finds in each file, by file name.
analysis::FileAnalysis standIn(const QString& path)
{
    analysis::FileAnalysis a;
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith("fast")) {
        a.bpm = 128.0;
        a.key = analysis::MusicalKey{0, false};  // C major
        a.loudness = analysis::Loudness{-14.24, 5, -1};
        a.tuningHz = 437.84;
    } else if (name.startsWith("slow")) {
        a.bpm = 90.46;
        a.key = analysis::MusicalKey{3, false};  // Eb major
        a.loudness = analysis::Loudness{-20.04, 5, -3};
    }  // anything else: no beat, no key, silence
    return a;
}

}  // namespace

class TestListAnalysis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void columnsFilledAndSorted();
    void addingAgainUsesTheCache();
    void editedAfterListing();
    void lengthsComeFirst();
    void targetModeInPreviewAndBatch();

private:
    QString tone(const QString& name, double seconds);
    PrivateEnvironment env;
    std::atomic<int> calls{0};
};

void TestListAnalysis::initTestCase()
{
    QVERIFY(env.dir.isValid());
}

QString TestListAnalysis::tone(const QString& name, double seconds)
{
    const QString path = env.dir.path() + "/" + name;
    fixtures::Tone t;
    t.seconds = seconds;
    t.rate = 22050;
    t.channels = 1;
    return fixtures::writeToneWav(path, t) ? path : QString();
}

void TestListAnalysis::columnsFilledAndSorted()
{
    const QString fast = tone("fast.wav", 1.0), slow = tone("slow.wav", 2.0), quiet = tone("quiet.wav", 3.0);
    tags::Tags own;
    own.bpm = "92";
    own.initialKey = "D#";
    QCOMPARE(tags::writeTags(slow, "Wav", own), QString());

    Window w;
    w->fileList->SetAnalysis([](const QString& p, const std::atomic<bool>*) { return standIn(p); },
                             env.dir.path() + "/columns-cache.tsv");
    QTreeWidget* lv = w->ui.ListView1;
    // Shown after Length, Path last.
    QStringList shown;
    for (int visual = 0; visual < lv->columnCount(); ++visual)
        shown << lv->headerItem()->text(lv->header()->logicalIndex(visual));
    QCOMPARE(shown, QStringList({"File", "Length", "BPM", "Key", "Loudness", "Tuning", "Path"}));

    QVERIFY(drop(w.form.get(), {slow, fast, quiet}));
    QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
    QCOMPARE(column(lv, 1), QStringList({"00:02", "00:01", "00:03"}));
    QCOMPARE(column(lv, 3), QStringList({"90.5", "128.0", ""}));
    QCOMPARE(column(lv, 4), QStringList({"Eb major", "C major", ""}));
    QCOMPARE(column(lv, 5), QStringList({QString::fromUtf8("\u221220.0 LUFS"), QString::fromUtf8("\u221214.2 LUFS"), ""}));
    QCOMPARE(column(lv, 6), QStringList({"", "437.8 Hz", ""}));
    QCOMPARE(lv->topLevelItem(1)->toolTip(6), QStringLiteral("A = 437.8 Hz, 8.5 cents flat of A440"));
    // The file's own tags are shown beside the detection, which is what targets use.
    QVERIFY2(lv->topLevelItem(0)->toolTip(3).contains("The file's tag says 92 BPM"), qPrintable(lv->topLevelItem(0)->toolTip(3)));
    QVERIFY(lv->topLevelItem(0)->toolTip(4).contains("The file's tag says Eb major"));
    QCOMPARE(w->fileList->FiguresOf(slow)->tagBpm, QStringLiteral("92"));
    QCOMPARE(*w->fileList->FiguresOf(fast)->bpm, 128.0);

    // By number (90.5 before 128.0, which text order would reverse), by key in the
    // chromatic order of the key list, by loudness; files without a figure first.
    w->fileList->ListView1ColumnClick(3);
    QCOMPARE(column(lv, 0), QStringList({"quiet.wav", "slow.wav", "fast.wav"}));
    w->fileList->ListView1ColumnClick(4);
    QCOMPARE(column(lv, 0), QStringList({"quiet.wav", "fast.wav", "slow.wav"}));
    w->fileList->ListView1ColumnClick(5);
    QCOMPARE(column(lv, 0), QStringList({"quiet.wav", "slow.wav", "fast.wav"}));
}

void TestListAnalysis::addingAgainUsesTheCache()
{
    const QString a = tone("fast-cached.wav", 1.0), b = tone("slow-cached.wav", 1.0);
    const QString cachePath = env.dir.path() + "/again/analysis.tsv";
    calls = 0;
    auto counting = [this](const QString& p, const std::atomic<bool>*) {
        ++calls;
        return standIn(p);
    };
    {
        Window w;
        w->fileList->SetAnalysis(counting, cachePath);
        QVERIFY(drop(w.form.get(), {a, b}));
        QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
        QCOMPARE(calls.load(), 2);
        w->ui.BitBtn4->click();  // Remove all
        QVERIFY(drop(w.form.get(), {a, b}));
        QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
        QCOMPARE(calls.load(), 2);
        QCOMPARE(column(w->ui.ListView1, 3), QStringList({"128.0", "90.5"}));
    }
    // The next run reads the cache file; a file changed since is analysed again.
    QTRY_VERIFY(QFileInfo::exists(cachePath));
    QVERIFY(fixtures::writeToneWav(b, fixtures::Tone{440, 2.0, 22050, 1}));
    Window w;
    w->fileList->SetAnalysis(counting, cachePath);
    QVERIFY(drop(w.form.get(), {a, b}));
    QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
    QCOMPARE(calls.load(), 3);
    QCOMPARE(column(w->ui.ListView1, 3), QStringList({"128.0", "90.5"}));
}

// A listed file edited in place after its analysis, keeping its size and its modification
// time: its figures are not handed to a conversion (which measures the file itself: the
// stand-in's -14.24 LUFS would leave this -9 LUFS tone near -8.8 instead of -14), and the
// file is analysed again.
void TestListAnalysis::editedAfterListing()
{
    const QString source = tone("fast-edited.wav", 2.0);
    calls = 0;
    Window w;
    w->fileList->SetAnalysis([this](const QString& p, const std::atomic<bool>*) {
        ++calls;
        return standIn(p);
    }, env.dir.path() + "/edited-cache.tsv");
    QVERIFY(drop(w.form.get(), {source}));
    QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
    QCOMPARE(calls.load(), 1);
    QVERIFY(w->fileList->FiguresOf(source));

    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(source).constData(), &before), 0);
    const QString quieter = env.dir.path() + "/quieter.wav";
    QVERIFY(fixtures::writeToneWav(quieter, fixtures::Tone{440, 2.0, 22050, 1, 0.25}));
    {
        QFile in(quieter), out(source);
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadWrite));
        const QByteArray bytes = in.readAll();
        QCOMPARE(bytes.size(), qint64(before.st_size));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);

    w->ui.ComboBoxLoudness->setCurrentIndex(1);  // -14 LUFS
    w->ui.BitBtn5->click();  // Check all
    w->ui.BitBtn9->click();  // Convert (to Wav, beside the source)
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.messages.size(), 1, 60000);
    const fixtures::Decoded d = fixtures::decodeFile(w->batch->BuildOutputPath(source));
    QVERIFY(d.ok());
    analysis::LoudnessMeter meter(d.channels, d.rate);
    meter.add(d.samples.data(), std::size_t(d.frames()));
    QVERIFY(meter.result());
    QVERIFY2(qAbs(meter.result()->integratedLufs + 14) <= 0.5, qPrintable(QString::number(meter.result()->integratedLufs)));
    // Analysed again (through the cache, which knows it no longer either).
    QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);
    QCOMPARE(calls.load(), 2);
    QVERIFY(w->fileList->FiguresOf(source));
    QCOMPARE(column(w->ui.ListView1, 3), QStringList({"128.0"}));
}

void TestListAnalysis::lengthsComeFirst()
{
    QSemaphore release;
    QStringList order;
    QMutex orderMutex;
    auto note = [&](const QString& what) {
        QMutexLocker lock(&orderMutex);
        order << what;
    };
    LengthMeasurer measurer(
        [&](const QString& path) {
            note("length " + path);
            if (path == "first")
                release.acquire();  // holds the only worker while the rest is queued
            return qint64(1000);
        },
        1);
    measurer.setAnalysis([&](const QString& path, const std::atomic<bool>&) {
        note("analysis " + path);
        return FileFigures{};
    });
    QSignalSpy analysed(&measurer, &LengthMeasurer::analysed);
    measurer.request("first");
    measurer.requestAnalysis("first");
    measurer.request("second");
    release.release();
    QTRY_COMPARE(analysed.count(), 1);
    QCOMPARE(order, QStringList({"length first", "length second", "analysis first"}));
}

// Target mode: 128 BPM in C major brought to 96 BPM in D major is 75 % and +2, in the
// preview (played and shown) and in a batch (converted, tagged); a file without a detected
// tempo or key converts unchanged and is named in the closing message.
void TestListAnalysis::targetModeInPreviewAndBatch()
{
    const QString fast = tone("fast-target.wav", 3.0), quiet = tone("quiet-target.wav", 1.0);
    Window w;
    auto& ui = w->ui;
    w->fileList->SetAnalysis([](const QString& p, const std::atomic<bool>*) { return standIn(p); },
                             env.dir.path() + "/target-cache.tsv");
    QVERIFY(drop(w.form.get(), {fast, quiet}));
    QTRY_COMPARE(w->fileList->pendingAnalyses(), 0);

    ui.CheckBoxToBpm->setChecked(true);
    ui.SpinEditBpm->setValue(96.0);
    ui.CheckBoxToKey->setChecked(true);
    ui.ComboBoxToKey->setCurrentIndex(int(analysis::allKeyNames().indexOf("D major")));
    QVERIFY(!ui.ThinTrackBar2->isEnabled());  // the targets replace the slider and the list
    QVERIFY(!ui.ComboBox4->isEnabled());

    QVERIFY(w->player->OpenForPreview(fast));
    QCOMPARE(ui.Label1->text(), QStringLiteral("Tempo 75.0%"));
    QCOMPARE(ui.Label9->text(), QStringLiteral("Key +2"));
    QCOMPARE(w->preview.sound().keyShift, 2);
    QCOMPARE(w->preview.timeFactor(), float(100.0 / 75.0));
    QVERIFY(w->player->OpenForPreview(quiet));
    QCOMPARE(ui.Label1->text(), QStringLiteral("Tempo 100.0%"));
    ui.CheckBoxToBpm->setChecked(false);
    ui.CheckBoxToKey->setChecked(false);
    QCOMPARE(ui.Label1->text(), QStringLiteral("Tempo 100%"));
    QCOMPARE(ui.Label9->text(), QStringLiteral("Key"));
    ui.CheckBoxToBpm->setChecked(true);
    ui.CheckBoxToKey->setChecked(true);

    ui.BitBtn5->click();  // Check all
    ui.BitBtn9->click();  // Convert (to Wav, beside the sources)
    QTRY_COMPARE_WITH_TIMEOUT(w.dialogs.messages.size(), 1, 60000);
    const QString text = w.dialogs.messages[0].text;
    QVERIFY2(text.contains("Converted with a note") && text.contains("quiet-target.wav")
                 && text.contains("no tempo detected") && !text.contains("fast-target.wav"),
             qPrintable(text));

    const QString out = w->batch->BuildOutputPath(fast);
    const fixtures::Decoded d = fixtures::decodeFile(out);
    QVERIFY(d.ok());
    QVERIFY2(std::abs(d.seconds() - 4.0) < 0.1, qPrintable(QString::number(d.seconds())));  // 3 s at 75 %
    QVERIFY(std::abs(fixtures::dominantFrequency(d, 0.5, 3.5) / (440.0 * std::pow(2.0, 2 / 12.0)) - 1) < 0.01);
    tags::Tags written;
    QCOMPARE(tags::readTags(out, written), QString());
    QCOMPARE(written.bpm, QStringLiteral("96"));
    QCOMPARE(written.initialKey, QStringLiteral("D"));
}

QTEST_MAIN(TestListAnalysis)
#include "tst_listanalysis.moc"
