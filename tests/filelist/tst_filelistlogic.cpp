// The source list's text rules and the file-identity test of the path lists.
#include "shared/core/appstate.h"
#include "shared/core/pathidentity.h"
#include "filelist/core/filelistlogic.h"
#include "filelist/core/lengthmeasurer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <optional>

// Exercises free functions, two path collections and a threaded length measurer without opening a
// window. The text rules and SameFile run as tables: Qt Test calls each _data slot first, then its
// partner once per row, which reads the columns back with QFETCH. The identity tests build real
// files and symbolic links in temporary folders and compare paths through them. The measurer tests
// replace the measuring function with one that blocks on a semaphore, so the test decides when
// workers may finish. Their signal results arrive through the event loop, which is why they wait
// with QTRY_COMPARE or qWait.
class TestFileListLogic : public QObject {
    Q_OBJECT
private slots:
    void supportedExtension_data();
    void supportedExtension();
    void filterNamesEveryExtension();
    void sortComparison_data();
    void sortComparison();
    void lengthText_data();
    void lengthText();
    void sameFile_data();
    void sameFile();
    void identitySet();
    void pathListsKeepCaseDistinctFiles();
    void measurerDeliversOnlyWantedResults();
    void measurerClosesWithAHungWorker();
    void measurerRunsAtMostItsWorkers();
};

void TestFileListLogic::supportedExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("supported");
    QTest::newRow("mp3") << "/m/song.mp3" << true;
    QTest::newRow("upper MP3") << "/m/song.MP3" << true;
    QTest::newRow("mixed M4a") << "/m/track.M4a" << true;
    // Each row is named after its extension, so a failure names the format. With mp3 above, these
    // twelve make up the thirteen patterns that filterNamesEveryExtension expects.
    for (const char* e : {"wav", "ogg", "wma", "aac", "mp4", "m4a", "mp2", "flac", "opus", "aif", "aiff", "wv"})
        QTest::newRow(e) << QStringLiteral("/m/x.") + QLatin1String(e) << true;
    QTest::newRow("txt") << "/m/notes.txt" << false;
    QTest::newRow("zip after mp3") << "/m/archive.mp3.zip" << false;
    QTest::newRow("no dot") << "/m/song" << false;
    QTest::newRow("dot in folder only") << "/m/my.mp3/song" << false;
    QTest::newRow("trailing dot") << "/m/song." << false;
    QTest::newRow("longer ext") << "/m/song.mp33" << false;
}

void TestFileListLogic::supportedExtension()
{
    QFETCH(QString, path);
    QFETCH(bool, supported);
    QCOMPARE(IsSupportedExtension(path), supported);
}

void TestFileListLogic::filterNamesEveryExtension()
{
    // The whole string is compared, so order and spacing count too; a new format needs a change
    // here and a row in supportedExtension_data.
    QCOMPARE(SupportedFilesFilter(),
             QStringLiteral("Supported Audio files (*.mp3 *.wav *.ogg *.wma *.aac *.mp4 *.m4a *.mp2 *.flac *.opus *.aif *.aiff "
                            "*.wv)"));
}

void TestFileListLogic::sortComparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("ascii case equal") << "abc.mp3" << "ABC.mp3" << 0;
    QTest::newRow("59 s before 1 min") << "00:59" << "01:00" << -1;
    // The second character decides, '1' before '2', so a file of over an hour sorts ahead of one
    // of two minutes.
    QTest::newRow("hours sort by text") << "01:02:03" << "02:00" << -1;
    QTest::newRow("prefix first") << "song" << "song.mp3" << -1;
    QTest::newRow("upper-cased letters after _") << "a_b" << "aab" << 1;  // '_' (0x5F) > 'A' (0x41)
    // In UTF-8 the left side begins with 0xC3, above 'Z' (0x5A); read as a signed char it would be
    // negative and sort first.
    QTest::newRow("bytes unsigned") << QString::fromUtf8("\u00e9") << "z" << 1;
    QTest::newRow("non-ascii case kept") << QString::fromUtf8("\u00e9") << QString::fromUtf8("\u00c9") << 1;
}

void TestFileListLogic::sortComparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int c = CompareSortText(a, b);
    // Only the sign is part of the contract, so this reduces a result of whatever size to -1, 0 or
    // 1.
    QCOMPARE((c > 0) - (c < 0), sign);
    // Swapped arguments must give the opposite sign, since a sort needs a consistent order.
    const int r = CompareSortText(b, a);
    QCOMPARE((r > 0) - (r < 0), -sign);
}

void TestFileListLogic::lengthText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("unmeasurable") << qint64(-1) << QString();
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("90 s") << qint64(90000) << "01:30";
    QTest::newRow("one hour") << qint64(3600000) << "01:00:00";
    // More than 2^31 decoded bytes of 44.1 kHz stereo (about 3 h 22 min) and more.
    QTest::newRow("4 h") << qint64(4 * 3600000 + 5 * 60000 + 6000) << "04:05:06";
    // Hours run on past 24 instead of wrapping into days.
    QTest::newRow("30 h") << qint64(30LL * 3600000 + 60000) << "30:01:00";
}

void TestFileListLogic::lengthText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    // The locale's time separator stands where ":" is written above.
    const QString sep = LengthText(0).mid(2, 1);
    // The separator is the character at index 2 of the text for zero, "00:00". The empty text of
    // the -1 row has no colon, so it stays empty.
    QCOMPARE(LengthText(ms), QString(text).replace(QLatin1Char(':'), sep));
}

void TestFileListLogic::sameFile_data()
{
    QTest::addColumn<bool>("scoped");
    QTest::newRow("asking every time") << false;
    QTest::newRow("inside an identity scope") << true;
}

void TestFileListLogic::sameFile()
{
    QFETCH(bool, scoped);
    // The optional lets the scope last until the end of the test; an object declared inside the if
    // would be gone before the first comparison.
    std::optional<PathIdentityScope> scope;
    if (scoped)
        scope.emplace();
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString d = tmp.path();
    QVERIFY(QDir(d).mkpath("real"));
    auto touch = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    QVERIFY(touch(d + "/real/a.wav"));
    // Needs a file system that tells case apart; elsewhere this reopens a.wav and the case checks
    // below fail.
    QVERIFY(touch(d + "/real/A.wav"));
    QVERIFY(QFile::link(d + "/real", d + "/link"));

    QVERIFY(SameFile(d + "/real/a.wav", d + "/real/a.wav"));
    QVERIFY(SameFile(d + "/real/a.wav", d + "/link/a.wav"));             // through a symbolic link
    QVERIFY(SameFile(d + "/real/a.wav", d + "/real/../real//a.wav"));    // another spelling
    QVERIFY(!SameFile(d + "/real/a.wav", d + "/real/A.wav"));            // case differs: two files
    // Files that do not exist yet: the same name in the same folder, however spelled.
    QVERIFY(SameFile(d + "/real/new.wav", d + "/link/new.wav"));
    QVERIFY(SameFile(d + "/real/new.wav", d + "/real/./new.wav"));
    QVERIFY(!SameFile(d + "/real/new.wav", d + "/real/NEW.wav"));
    QVERIFY(!SameFile(d + "/real/a.wav", d + "/real/b.wav"));
    // Neither folder exists, so there is no file to look up, and the equal file names must not be
    // enough for a match.
    QVERIFY(!SameFile(d + "/nowhere/x.wav", d + "/elsewhere/x.wav"));
    QVERIFY(SameFile(d + "/nowhere/x.wav", d + "/nowhere//x.wav"));
}

void TestFileListLogic::identitySet()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(QDir(d).mkpath("real"));
    for (const char* n : {"/real/a.wav", "/real/A.wav"}) {
        QFile f(d + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(d + "/real", d + "/link"));
    // planned.wav is never created, so the set holds one path with a file behind it and one
    // without.
    const PathIdentitySet set({d + "/real/a.wav", d + "/real/planned.wav"});
    QVERIFY(set.contains(d + "/link/a.wav"));
    QVERIFY(set.contains(d + "/real//a.wav"));
    QVERIFY(!set.contains(d + "/real/A.wav"));
    QVERIFY(set.contains(d + "/link/planned.wav"));  // not existing: the same name in the same folder
    QVERIFY(!set.contains(d + "/link/Planned.wav"));
    QVERIFY(!set.contains(QString()));
}

void TestFileListLogic::pathListsKeepCaseDistinctFiles()
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/f";
    QVERIFY(QDir().mkpath(d));
    for (const char* n : {"/song.mp3", "/SONG.mp3"}) {
        QFile f(d + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The link lies beside the folder, so that d + "-link/song.mp3" below spells a path through
    // it.
    QVERIFY(QFile::link(d, tmp.path() + "/f-link"));

    SortedStringList list;
    // Installed before the first add, so every entry is checked by file identity as well as by
    // text.
    InstallPathIdentity(list);
    QVERIFY(list.add(d + "/song.mp3"));
    QVERIFY(list.add(d + "/SONG.mp3"));            // another file
    QVERIFY(!list.add(d + "/song.mp3"));           // the same text
    QVERIFY(!list.add(d + "-link/song.mp3"));      // the same file, other spelling
    QVERIFY(!list.add(d + "//SONG.mp3"));
    QCOMPARE(list.count(), 2);
    // The case-insensitive order stays, ties broken exactly (upper case first).
    QCOMPARE(list.at(0), d + "/SONG.mp3");
    QCOMPARE(list.at(1), d + "/song.mp3");
}

// Results come on the owner's thread, in any order, each once; dropped tickets never come.
void TestFileListLogic::measurerDeliversOnlyWantedResults()
{
    QSemaphore gate;
    LengthMeasurer m(
        [&](const QString& path) {
            // Holds the workers until the test has dropped its tickets, so no result can arrive
            // before the drops.
            gate.acquire();
            // The length encodes the path, so a result can be matched to its request: "a" gives
            // 1000, "dddd" gives 4000.
            return qint64(path.size()) * 1000;
        },
        2);
    QList<QPair<LengthMeasurer::Ticket, qint64>> got;
    connect(&m, &LengthMeasurer::measured, this, [&](LengthMeasurer::Ticket t, const QString&, qint64 ms) {
        QCOMPARE(QThread::currentThread(), thread());
        got.append({t, ms});
    });
    const auto a = m.request("a");
    const auto b = m.request("bb");
    const auto c = m.request("ccc");
    const auto d = m.request("dddd");
    m.drop(b);  // running or queued: its result never comes
    m.drop(c);
    QCOMPARE(m.pending(), 2);
    // One permit for each request, because a dropped one may already be running and would
    // otherwise take a permit that a wanted one needs.
    gate.release(4);
    QTRY_COMPARE(m.pending(), 0);
    QTest::qWait(50);  // nothing late for the dropped ones
    // Two workers may finish in either order; sorting by ticket puts the earlier request first.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, (QList<QPair<LengthMeasurer::Ticket, qint64>>{{a, 1000}, {d, 4000}}));
}

// A measurement stuck on its file (stalled storage) does not keep the owner from closing;
// its late result goes nowhere.
void TestFileListLogic::measurerClosesWithAHungWorker()
{
    // Shared and captured by value, because the stuck worker still uses the semaphore after the
    // measurer is destroyed.
    auto release = std::make_shared<QSemaphore>();
    QElapsedTimer closing;
    {
        auto m = std::make_unique<LengthMeasurer>([release](const QString&) {
            release->acquire();
            return qint64(1000);
        }, 1);
        m->request("stuck");
        m->request("queued behind it");
        QTest::qWait(20);
        // Started last in the block, so the time covers little but the measurer's destructor,
        // which runs at the closing brace.
        closing.start();
    }
    QVERIFY(closing.elapsed() < 10000);
    // Comes after the check, so a destructor that waited for the worker without a limit would
    // never get here.
    release->release(2);
    QTest::qWait(50);
}

// Many requests at once are measured by no more workers than asked for, each once; those
// still queued when everything is dropped are never measured.
void TestFileListLogic::measurerRunsAtMostItsWorkers()
{
    std::atomic<int> running{0}, most{0}, measured{0};
    QSemaphore gate;
    LengthMeasurer m(
        [&](const QString&) {
            const int now = ++running;
            // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends
            // once this thread has stored its count or another has stored one at least as high.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            gate.acquire();
            // Counted before running goes down, so once running is back to 0 each finished
            // measurement is included.
            ++measured;
            --running;
            return qint64(1000);
        },
        2);
    int arrived = 0;
    connect(&m, &LengthMeasurer::measured, this, [&] { ++arrived; });
    for (int i = 0; i < 30; ++i)
        m.request(QString::number(i));
    // Of 30 requests exactly 20 get through; the two workers then block on the next two, leaving
    // eight queued.
    gate.release(20);
    QTRY_COMPARE(arrived, 20);
    QCOMPARE(most.load(), 2);
    m.dropAll();  // two are running, eight queued
    // Enough permits for all ten left over, so a queued request measured by mistake would push the
    // count past 22 instead of blocking unseen.
    gate.release(10);
    QTRY_COMPARE(running.load(), 0);
    QTest::qWait(20);
    // The 20 delivered plus the two already running when everything was dropped.
    QCOMPARE(measured.load(), 22);
    QCOMPARE(arrived, 20);
    QCOMPARE(m.pending(), 0);
}

// Runs with a core application: the measurer's signals need an event loop, but nothing here needs
// a display.
QTEST_GUILESS_MAIN(TestFileListLogic)
#include "tst_filelistlogic.moc"
