// The batch core without a window, with real files, the real engine and the real encoders:
// overwrite decisions in queue order with several workers, Skip all and Overwrite all, a
// file that needs no answer starting while another file's prompt waits, Cancel deleting
// what the batch wrote (running files included) while a user's file stays, and results in
// queue order whatever the order the files end in. A recording double stands in for the
// prompt and the progress window.
#include "convert/core/batch.h"
#include "convert/core/outputfile.h"

#include "batch/filehelpers.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using harness::digest;
using harness::writeText;

namespace {

// Records every call; answers the prompts from a list (Skip when it runs out).
class Recorder : public BatchPrompt, public BatchProgress {
public:
    OverwriteAnswer askOverwrite(const QString& fileName) override
    {
        asked << fileName;
        if (onAsk)
            onAsk();
        return answers.isEmpty() ? OverwriteAnswer::Skip : answers.takeFirst();
    }
    void fileStarted(const QString& source, const QString&, int started_, int count) override
    {
        started << QFileInfo(source).fileName();
        counts << QStringLiteral("%1/%2").arg(started_).arg(count);
        if (onStart)
            onStart(QFileInfo(source).fileName());
    }
    void fileEnded(const QString& source) override { ended << QFileInfo(source).fileName(); }
    void batchProgress(int percent) override
    {
        backwards = backwards || percent < lastPercent;
        lastPercent = percent;
    }
    bool deleteOutputsOnCancel() override
    {
        ++deleteAsked;
        return deleteOnCancel;
    }

    QList<OverwriteAnswer> answers;
    std::function<void()> onAsk;
    std::function<void(const QString&)> onStart;
    bool deleteOnCancel = true;
    QStringList asked, started, counts, ended;
    int lastPercent = -1;
    bool backwards = false;
    int deleteAsked = 0;
};

bool runToEnd(Batch& batch)
{
    QSignalSpy finished(&batch, &Batch::finished);
    batch.start();
    return finished.count() > 0 || finished.wait(120000);
}

using States = QList<int>;  // BatchFileResult::State per file

States statesOf(const Batch& b)
{
    States s;
    for (const BatchFileResult& r : b.results())
        s << int(r.state);
    return s;
}

constexpr int NR = BatchFileResult::NotReached, SK = BatchFileResult::Skipped, OK = BatchFileResult::Converted,
              FA = BatchFileResult::Failed, CA = BatchFileResult::Cancelled;

}  // namespace

class BatchCoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void overwriteDecisions_data();
    void overwriteDecisions();
    void noFileWaitsForAnotherFilesPrompt();
    void cancelDeletesWhatTheBatchWrote_data();
    void cancelDeletesWhatTheBatchWrote();
    void resultsInQueueOrder();
    void ledgerRemovesOnlyWhatWasWritten();

private:
    QString tone(const QString& name, double seconds, double freq = 440);
    QList<BatchItem> items(const QStringList& names, const QString& ext);
    QTemporaryDir tmp;
    QString dir;
};

void BatchCoreTest::initTestCase()
{
    QVERIFY(tmp.isValid());
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
}

void BatchCoreTest::cleanupTestCase()
{
    BASS_Free();
}

QString BatchCoreTest::tone(const QString& name, double seconds, double freq)
{
    dir = tmp.path() + "/" + QTest::currentTestFunction() + "/" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QDir().mkpath(dir + "/out");
    fixtures::Tone t;
    t.frequency = freq;
    t.seconds = seconds;
    t.rate = 22050;
    t.channels = 1;
    const QString path = dir + "/" + name;
    return fixtures::writeToneWav(path, t) ? path : QString();
}

// Sources named in dir, outputs in dir/out with ext.
QList<BatchItem> BatchCoreTest::items(const QStringList& names, const QString& ext)
{
    QList<BatchItem> list;
    for (const QString& n : names)
        list.append({dir + "/" + n + ".wav", dir + "/out/" + n + "." + ext});
    return list;
}

// Five files; some outputs exist (the user's bytes). The prompts come one at a time in
// queue order with any number of workers, and the answers act as they do one file at a time.
void BatchCoreTest::overwriteDecisions_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<QList<bool>>("exists");
    QTest::addColumn<QList<OverwriteAnswer>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<States>("states");
    using A = OverwriteAnswer;
    const QList<bool> some{true, false, true, true, false};
    const QList<bool> all{true, true, true, true, true};
    for (int w : {1, 3}) {
        const QByteArray tag = " " + QByteArray::number(w) + " workers";
        QTest::newRow(("skip, overwrite, skip" + tag).constData())
            << w << some << QList<A>{A::Skip, A::Overwrite, A::Skip} << QStringList{"f0.wav", "f2.wav", "f3.wav"}
            << States{SK, OK, OK, SK, OK};
        QTest::newRow(("skip all" + tag).constData())
            << w << all << QList<A>{A::Overwrite, A::SkipAll} << QStringList{"f0.wav", "f1.wav"}
            << States{OK, SK, SK, SK, SK};
        QTest::newRow(("overwrite all" + tag).constData())
            << w << some << QList<A>{A::Skip, A::OverwriteAll} << QStringList{"f0.wav", "f2.wav"}
            << States{SK, OK, OK, OK, OK};
    }
}

void BatchCoreTest::overwriteDecisions()
{
    QFETCH(int, workers);
    QFETCH(QList<bool>, exists);
    QFETCH(QList<OverwriteAnswer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(States, states);
    QStringList names;
    for (int i = 0; i < 5; ++i) {
        names << QStringLiteral("f%1").arg(i);
        QVERIFY(!tone(names.last() + ".wav", 0.4, 300 + 100 * i).isEmpty());
    }
    const QList<BatchItem> list = items(names, "wav");
    QList<QByteArray> before;
    for (int i = 0; i < 5; ++i) {
        if (exists[i])
            QVERIFY(writeText(list[i].output, "the user's " + QByteArray::number(i)));
        before << digest(list[i].output);
    }
    Recorder rec;
    rec.answers = answers;
    BatchOptions options;
    options.settings.format = OutputFormat::Wav;
    options.workers = workers;
    Batch batch(list, options, rec, rec);
    QVERIFY(runToEnd(batch));

    QCOMPARE(rec.asked, asked);
    QCOMPARE(statesOf(batch), states);
    QVERIFY(!batch.wasCancelled());
    QCOMPARE(rec.deleteAsked, 0);
    QCOMPARE(rec.lastPercent, 100);
    QVERIFY(!rec.backwards);
    int converted = 0;
    for (int i = 0; i < 5; ++i) {
        if (states[i] == SK) {
            QCOMPARE(digest(list[i].output), before[i]);
            continue;
        }
        ++converted;
        const fixtures::Decoded d = fixtures::decodeFile(list[i].output);
        QVERIFY2(d.ok() && qAbs(d.seconds() - 0.4) < 0.02, qPrintable(list[i].output));
        QVERIFY(qAbs(fixtures::dominantFrequency(d, 0.05, 0.35) - (300 + 100 * i)) < 5);
    }
    QCOMPARE(rec.started.size(), converted);
    QCOMPARE(rec.counts.last(), QStringLiteral("%1/5").arg(converted));
}

// While the first file's prompt waits for its answer, the second file, whose output does
// not exist, starts on a free worker.
void BatchCoreTest::noFileWaitsForAnotherFilesPrompt()
{
    QVERIFY(!tone("a.wav", 0.3).isEmpty() && !tone("b.wav", 0.3).isEmpty());
    const QList<BatchItem> list = items({"a", "b"}, "wav");
    QVERIFY(writeText(list[0].output, "the user's"));
    Recorder rec;
    bool startedDuringPrompt = false;
    rec.onAsk = [&] { startedDuringPrompt = QTest::qWaitFor([&] { return rec.started.contains("b.wav"); }, 20000); };
    rec.answers = {OverwriteAnswer::Overwrite};
    BatchOptions options;
    options.settings.format = OutputFormat::Wav;
    options.workers = 2;
    Batch batch(list, options, rec, rec);
    QVERIFY(runToEnd(batch));
    QVERIFY(startedDuringPrompt);
    QCOMPARE(rec.asked, QStringList{"a.wav"});
    QCOMPARE(rec.started, (QStringList{"b.wav", "a.wav"}));
    QCOMPARE(statesOf(batch), (States{OK, OK}));
    QVERIFY(fixtures::decodeFile(list[0].output).ok());
}

void BatchCoreTest::cancelDeletesWhatTheBatchWrote_data()
{
    QTest::addColumn<bool>("deleteOnCancel");
    QTest::newRow("delete") << true;
    QTest::newRow("keep") << false;
}

// Two workers, MP3: a short file converts, then Cancel as the third file starts while the
// second still converts. With deletion every output the batch wrote goes, the running ones
// included; the user's file at the output of a file never reached stays byte for byte.
void BatchCoreTest::cancelDeletesWhatTheBatchWrote()
{
    QFETCH(bool, deleteOnCancel);
    QVERIFY(!tone("a.wav", 0.3).isEmpty());
    QVERIFY(!tone("b.wav", 120.0).isEmpty() && !tone("c.wav", 120.0).isEmpty() && !tone("d.wav", 0.3).isEmpty());
    const QList<BatchItem> list = items({"a", "b", "c", "d"}, "mp3");
    QVERIFY(writeText(list[3].output, "the user's own file"));
    const QByteArray usersBefore = digest(list[3].output);
    const QByteArray sourceBefore = digest(list[1].source);

    Recorder rec;
    rec.deleteOnCancel = deleteOnCancel;
    Batch* running = nullptr;
    rec.onStart = [&](const QString& name) {
        if (name == "c.wav")
            running->cancel();
    };
    BatchOptions options;
    options.settings.format = OutputFormat::Mp3;
    options.overwriteExisting = true;
    options.workers = 2;
    Batch batch(list, options, rec, rec);
    running = &batch;
    QVERIFY(runToEnd(batch));

    QVERIFY(batch.wasCancelled());
    QCOMPARE(rec.started, (QStringList{"a.wav", "b.wav", "c.wav"}));
    QCOMPARE(statesOf(batch), (States{OK, CA, CA, NR}));
    QCOMPARE(rec.deleteAsked, 1);
    QCOMPARE(digest(list[3].output), usersBefore);
    QCOMPARE(digest(list[1].source), sourceBefore);
    // An encoder program's output ends with its conversion; a finished file stays unless deleted.
    QVERIFY(!QFile::exists(list[1].output));
    QVERIFY(!QFile::exists(list[2].output));
    QCOMPARE(QFile::exists(list[0].output), !deleteOnCancel);
    QCOMPARE(batch.outputs().count(), 3);
}

// A long first file, a short second, an undecodable third and a short fourth on two
// workers: the short ones end before the long one, the results stay in queue order.
void BatchCoreTest::resultsInQueueOrder()
{
    QVERIFY(!tone("a.wav", 120.0).isEmpty() && !tone("b.wav", 0.3).isEmpty() && !tone("d.wav", 0.3).isEmpty());
    QVERIFY(writeText(dir + "/c.wav", QByteArray(20000, 'z')));
    const QList<BatchItem> list = items({"a", "b", "c", "d"}, "wav");
    Recorder rec;
    BatchOptions options;
    options.settings.format = OutputFormat::Wav;
    options.workers = 2;
    Batch batch(list, options, rec, rec);
    QVERIFY(runToEnd(batch));

    QCOMPARE(rec.ended.size(), 4);
    QVERIFY2(rec.ended.indexOf("b.wav") < rec.ended.indexOf("a.wav"), qPrintable(rec.ended.join(' ')));
    QCOMPARE(statesOf(batch), (States{OK, OK, FA, OK}));
    QVERIFY(!batch.results()[2].reason.isEmpty());
    QVERIFY2(batch.results()[2].reason.contains("c.wav"), qPrintable(batch.results()[2].reason));
    QVERIFY(!QFile::exists(list[2].output));
    QCOMPARE(QFileInfo(list[2].source).size(), 20000);
    for (int i : {0, 1, 3})
        QVERIFY(fixtures::decodeFile(list[i].output).ok());
    QCOMPARE(rec.lastPercent, 100);
}

// The ledger of a batch's outputs: only what was created or changed after a path was
// recorded goes; the user's own files, folders and links stay, and the record is kept.
void BatchCoreTest::ledgerRemovesOnlyWhatWasWritten()
{
    QTemporaryDir dir;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(bytes);
    };
    const QString created = dir.filePath("created.wav");
    const QString changed = dir.filePath("changed.mp3");
    const QString untouched = dir.filePath("untouched.ogg");
    const QString gone = dir.filePath("gone.wav");
    const QString folder = dir.filePath("folder");
    const QString target = dir.filePath("target.wma");
    const QString link = dir.filePath("link.wma");
    write(changed, "user's");
    write(untouched, "user's");
    write(target, "user's");
    QVERIFY(QFile::link(target, link));
    OutputLedger ledger;
    for (const QString& p : {created, changed, untouched, gone, folder, link})
        QVERIFY(ledger.add(p));
    QVERIFY(!ledger.add(created));                  // the first stamp of a path counts
    QVERIFY(ledger.add(dir.filePath("CREATED.wav")));  // another file here: letter case matters
    QCOMPARE(ledger.count(), 7);
    write(created, "ours");
    write(changed, " and ours");
    write(gone, "ours");
    QVERIFY(QFile::remove(gone));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    write(target, " and ours");  // changed through the link: the link itself is not a file we wrote

    QCOMPARE(ledger.removeTouched(), 2);
    QVERIFY(!QFileInfo::exists(created));
    QVERIFY(!QFileInfo::exists(changed));
    QVERIFY(QFileInfo::exists(untouched));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(ledger.count(), 7);  // the record is kept
}

QTEST_GUILESS_MAIN(BatchCoreTest)
#include "tst_batchcore.moc"
