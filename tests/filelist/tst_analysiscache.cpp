// The analysis cache file: figures found only for the very file measured and only from this
// version's analysis; a damaged line, absurd figures or something other than a regular file
// at the cache's path never give a figure (and never block); updates appended, the journal
// rewritten when it has grown; several writers at once lose nothing.
#include "filelist/core/listanalysis.h"
#include "support/cachefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// A file's identity made up (the cache compares, it does not look at the file).
FileIdentity made(const QString& path, qint64 size = 1000)
{
    FileIdentity id;
    id.path = path;
    id.size = size;
    id.modifiedNs = 1'700'000'000'123'456'789;
    id.changedNs = 1'700'000'000'123'456'789;
    id.device = 2049;
    id.inode = 4242;
    return id;
}

FileFigures figures(double lufs, double peak)
{
    FileFigures f;
    f.bpm = 128.0;
    f.key = analysis::MusicalKey{9, true};
    f.loudnessLufs = lufs;
    f.truePeakDbtp = peak;
    f.tuningHz = 437.8;
    f.tagBpm = "128";
    f.tagKey = "Am\t(tab)";
    return f;
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class TestAnalysisCache : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void identity_data();
    void identity();
    void editedFileMeasuredAgain();
    void olderVersion_data();
    void olderVersion();
    void damagedLines_data();
    void damagedLines();
    void notARegularFile_data();
    void notARegularFile();
    void journal();
    void concurrentWriters();

private:
    QString cachePath(const char* name) const { return dir_.filePath(QString::fromLatin1(name) + "/analysis.tsv"); }
    QTemporaryDir dir_;
};

// Every part of the identity counts: one nanosecond of modification time is another file.
void TestAnalysisCache::identity_data()
{
    QTest::addColumn<int>("part");  // which part differs; -1 none
    QTest::addColumn<bool>("found");
    QTest::newRow("the same file") << -1 << true;
    QTest::newRow("size") << 0 << false;
    QTest::newRow("modified 1 ns later") << 1 << false;
    QTest::newRow("status changed") << 2 << false;
    QTest::newRow("another device") << 3 << false;
    QTest::newRow("another inode") << 4 << false;
}

void TestAnalysisCache::identity()
{
    QFETCH(int, part);
    QFETCH(bool, found);
    const QString path = cachePath("identity");
    QFile::remove(path);
    const FileIdentity id = made("/music/a.flac");
    {
        AnalysisCache cache(path);
        cache.store(id, figures(-14.2, -1.5));
        QVERIFY(cache.save());
    }
    FileIdentity now = id;
    switch (part) {
    case 0: ++now.size; break;
    case 1: ++now.modifiedNs; break;
    case 2: ++now.changedNs; break;
    case 3: ++now.device; break;
    case 4: ++now.inode; break;
    default: break;
    }
    AnalysisCache again(path);
    const std::optional<FileFigures> f = again.find(now);
    QCOMPARE(bool(f), found);
    if (f) {
        QCOMPARE(*f->loudnessLufs, -14.2);
        QCOMPARE(*f->truePeakDbtp, -1.5);
        QCOMPARE(*f->bpm, 128.0);
        QCOMPARE(*f->tuningHz, 437.8);
        QCOMPARE(analysis::keyName(*f->key), QStringLiteral("A minor"));
        QCOMPARE(f->tagKey, QStringLiteral("Am\t(tab)"));
        QVERIFY(f->identity == now);
    }
}

// A real file edited in place after it was measured, keeping its size and its modification
// time (as `touch -r` or a tag editor that preserves times leaves it): measured again.
void TestAnalysisCache::editedFileMeasuredAgain()
{
    const QString source = dir_.filePath("edited.wav");
    QVERIFY(cachefile::write(source, QByteArray(4096, 'a')));
    const QString path = cachePath("edited");
    int calls = 0;
    const auto analyze = [&calls](const QString&, const std::atomic<bool>*) {
        ++calls;
        analysis::FileAnalysis a;
        a.loudness = analysis::Loudness{-20.0, 3, -4.0};
        return a;
    };
    {
        AnalysisCache cache(path);
        QCOMPARE(*analyseForList(source, &cache, analyze, nullptr).loudnessLufs, -20.0);
        QVERIFY(cache.save());
    }
    {
        AnalysisCache cache(path);
        analyseForList(source, &cache, analyze, nullptr);
        QCOMPARE(calls, 1);  // known
    }
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(source).constData(), &before), 0);
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(100));
        QCOMPARE(f.write("b"), 1);
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    AnalysisCache cache(path);
    const FileFigures f = analyseForList(source, &cache, analyze, nullptr);
    QCOMPARE(calls, 2);
    QCOMPARE(f.identity.size, qint64(before.st_size));
    QCOMPARE(f.identity.modifiedNs, qint64(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec);
}

// Figures an older analysis measured are measured again: an older program's cache file, and
// lines of another figures version in a file of this one.
void TestAnalysisCache::olderVersion_data()
{
    QTest::addColumn<QByteArray>("version");  // the figures version written; empty: the old file
    QTest::newRow("the old cache file") << QByteArray();
    QTest::newRow("an older analysis") << QByteArray::number(analysis::kFiguresVersion - 1);
    QTest::newRow("a newer analysis") << QByteArray::number(analysis::kFiguresVersion + 1);
}

void TestAnalysisCache::olderVersion()
{
    QFETCH(QByteArray, version);
    const QString source = dir_.filePath("old.wav");
    QVERIFY(cachefile::write(source, QByteArray(2048, 'x')));
    const FileIdentity id = FileIdentity::of(source);
    const QString path = cachePath("older");
    QFile::remove(path);
    if (version.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(cachefile::write(path, "ZephraAudioConverter analysis cache 1\n" + QUrl::toPercentEncoding(source, "/ ")
                                           + '\t' + QByteArray::number(id.size) + '\t'
                                           + QByteArray::number(id.modifiedNs / 1000000) + "\t120\t\t-9.5\t\t\t-1\n"));
    } else {
        AnalysisCache cache(path);
        cache.store(id, figures(-9.5, -1));
        QVERIFY(cache.save());
        QVERIFY(cachefile::editField(path, cachefile::Version, version, true));
    }
    int calls = 0;
    const auto analyze = [&calls](const QString&, const std::atomic<bool>*) {
        ++calls;
        analysis::FileAnalysis a;
        a.loudness = analysis::Loudness{-23.0, 3, -8.0};
        return a;
    };
    {
        AnalysisCache cache(path);
        QVERIFY(!cache.find(id));
        QCOMPARE(*analyseForList(source, &cache, analyze, nullptr).loudnessLufs, -23.0);
        QCOMPARE(calls, 1);
        QVERIFY(cache.save());
    }
    AnalysisCache again(path);
    QCOMPARE(*again.find(id)->loudnessLufs, -23.0);  // this version's figures from now on
    QVERIFY(cachefile::read(path).startsWith("ZephraAudioConverter analysis cache 2\n"));
}

// A damaged line gives no figure, whether its checksum fails or its figures are absurd with
// a checksum that holds; the other lines are still read.
void TestAnalysisCache::damagedLines_data()
{
    QTest::addColumn<int>("field");          // edited field; -1: the file cut instead
    QTest::addColumn<QByteArray>("value");   // its new text; the cut: the text cut inside
    QTest::addColumn<bool>("rechecksum");
    QTest::addColumn<bool>("othersKept");    // the other file's line still read

    QTest::newRow("cut inside the true peak (-38.4 to -3)") << -1 << QByteArray("-38.4") << false << true;
    QTest::newRow("cut inside the checksum") << -2 << QByteArray() << false << true;
    for (const char* v : {"-1e-300", "1e308", "-1e308"})
        QTest::addRow("loudness hand-edited to %s", v) << int(cachefile::Lufs) << QByteArray(v) << false << true;
    // A checksum that holds does not make absurd figures true.
    for (const char* v : {"1e308", "-1e308"})
        QTest::addRow("loudness %s with its checksum", v) << int(cachefile::Lufs) << QByteArray(v) << true << true;
    QTest::newRow("loudness nan") << int(cachefile::Lufs) << QByteArray("nan") << true << true;
    QTest::newRow("loudness -80") << int(cachefile::Lufs) << QByteArray("-80") << true << true;
    QTest::newRow("loudness +11") << int(cachefile::Lufs) << QByteArray("11") << true << true;
    QTest::newRow("true peak inf") << int(cachefile::Peak) << QByteArray("inf") << true << true;
    QTest::newRow("true peak +31") << int(cachefile::Peak) << QByteArray("31") << true << true;
    QTest::newRow("tempo 1000") << int(cachefile::Bpm) << QByteArray("1000") << true << true;
    QTest::newRow("tempo 12") << int(cachefile::Bpm) << QByteArray("12") << true << true;
    QTest::newRow("key H minor") << int(cachefile::Key) << QByteArray("H%20minor") << true << true;
    QTest::newRow("size not a number") << int(cachefile::Size) << QByteArray("12x") << true << true;
    QTest::newRow("tuning 415") << int(cachefile::Tuning) << QByteArray("415") << true << true;
    QTest::newRow("a field too many") << int(cachefile::Peak) << QByteArray("-1\t-2") << true << true;
    QTest::newRow("another program's file") << -3 << QByteArray("[General]\nkey=value\n") << false << false;
    QTest::newRow("binary") << -3 << QByteArray("\x00\xff\xfe garbage\t\t\n", 14) << false << false;
}

void TestAnalysisCache::damagedLines()
{
    QFETCH(int, field);
    QFETCH(QByteArray, value);
    QFETCH(bool, rechecksum);
    QFETCH(bool, othersKept);
    const QString path = cachePath("damaged");
    QFile::remove(path);
    const FileIdentity other = made("/music/other.ogg", 77), damaged = made("/music/damaged.wav");
    {
        AnalysisCache cache(path);
        cache.store(other, figures(-12, -0.5));
        QVERIFY(cache.save());
        cache.store(damaged, figures(-16.0, -38.4));  // the last line
        QVERIFY(cache.save());
    }
    if (field == -1)
        QVERIFY(cachefile::cutInside(path, value, 2));
    else if (field == -2)
        QVERIFY(cachefile::write(path, cachefile::read(path).chopped(4)));
    else if (field == -3)
        QVERIFY(cachefile::write(path, value + cachefile::read(path).mid(cachefile::read(path).indexOf('\n') + 1)));
    else
        QVERIFY(cachefile::editField(path, field, value, rechecksum, "damaged"));

    {
        AnalysisCache cache(path);
        QVERIFY(!cache.find(damaged));
        QCOMPARE(bool(cache.find(other)), othersKept);
        QCOMPARE(cache.size(), int(othersKept));
        // Whatever the file held, the next save leaves one that reads back.
        cache.store(damaged, figures(-16.5, -2.0));
        QVERIFY(cache.save());
    }
    AnalysisCache again(path);
    QCOMPARE(*again.find(damaged)->loudnessLufs, -16.5);
    QCOMPARE(bool(again.find(other)), othersKept);
}

// Something other than a regular file at the cache's path is neither read (a FIFO without a
// writer would block a reading open for ever) nor replaced.
void TestAnalysisCache::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a cache") << "link";
}

void TestAnalysisCache::notARegularFile()
{
    QFETCH(QString, kind);
    const QString path = cachePath(qPrintable("special-" + kind));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const FileIdentity id = made("/music/x.mp3");
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        const QString real = dir_.filePath("real-cache.tsv");
        AnalysisCache cache(real);
        cache.store(id, figures(-10, -1));
        QVERIFY(cache.save());
        QVERIFY(QFile::link(real, path));
    }
    AnalysisCache cache(path);
    QVERIFY(!cache.find(id));
    QCOMPARE(cache.size(), 0);
    cache.store(id, figures(-11, -1));
    QVERIFY(!cache.save());  // left alone; the figures stay in memory
    QCOMPARE(*cache.find(id)->loudnessLufs, -11.0);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(kind == "fifo" ? S_ISFIFO(st.st_mode) : kind == "folder" ? S_ISDIR(st.st_mode) : S_ISLNK(st.st_mode));
}

// Updates are appended to the same file; once the journal holds more than twice its live
// records it is rewritten (a new file) with the live ones only, and a line a writer left
// unfinished is dropped without harming the next.
void TestAnalysisCache::journal()
{
    const QString path = cachePath("journal");
    QFile::remove(path);
    AnalysisCache cache(path);
    for (int i = 0; i < 10; ++i) {
        cache.store(made(QStringLiteral("/music/%1.flac").arg(i)), figures(-10 - i, -1));
        QVERIFY(cache.save());
    }
    const ino_t first = inodeOf(path);
    QCOMPARE(cachefile::read(path).count('\n'), 11);
    // A writer died in the middle of a line.
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("F\t%2Fmusic%2Fhalf");
    }
    cache.store(made("/music/after.flac"), figures(-30, -3));
    QVERIFY(cache.save());
    QCOMPARE(inodeOf(path), first);
    {
        AnalysisCache again(path);
        QCOMPARE(again.size(), 11);
        QCOMPARE(*again.find(made("/music/after.flac"))->loudnessLufs, -30.0);
    }
    // The same file measured again and again: the journal grows, then is rewritten.
    int lines = 0;
    bool rewritten = false;
    for (int i = 0; i < 1200 && !rewritten; ++i) {
        cache.store(made("/music/0.flac"), figures(-20 - (i % 40) * 0.5, -1));
        QVERIFY(cache.save());
        rewritten = inodeOf(path) != first;
        lines = int(cachefile::read(path).count('\n'));
    }
    QVERIFY(rewritten);
    QCOMPARE(lines, 1 + 11);
    AnalysisCache again(path);
    QCOMPARE(again.size(), 11);
}

// Copies of the program writing at once (each its own cache object, as two processes would
// hold it; the lock is taken per open file): every entry any of them stored is in the file,
// through appends and rewrites alike.
void TestAnalysisCache::concurrentWriters()
{
    const QString path = cachePath("concurrent");
    QFile::remove(path);
    constexpr int kWriters = 3, kEach = 200, kBusy = 3000;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            AnalysisCache cache(path);
            for (int i = 0; i < kEach; ++i) {
                cache.store(made(QStringLiteral("/music/w%1/%2.flac").arg(w).arg(i)), figures(-10 - w, -1));
                if (i % 10 == 9 && !cache.save())
                    ++failures;
            }
        });
    // One that keeps rewriting the file meanwhile.
    writers.emplace_back([&] {
        AnalysisCache cache(path);
        for (int i = 0; i < kBusy; ++i) {
            cache.store(made("/music/busy.flac"), figures(-20 - (i % 40) * 0.5, -1));
            if (!cache.save())
                ++failures;
        }
    });
    for (std::thread& t : writers)
        t.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(cachefile::read(path).count('\n') < kWriters * kEach + kBusy);  // rewritten at least once
    AnalysisCache again(path);
    QCOMPARE(again.size(), kWriters * kEach + 1);
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kEach; ++i)
            QVERIFY(again.find(made(QStringLiteral("/music/w%1/%2.flac").arg(w).arg(i))));
}

QTEST_GUILESS_MAIN(TestAnalysisCache)
#include "tst_analysiscache.moc"
