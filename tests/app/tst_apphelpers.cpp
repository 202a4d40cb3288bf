// Text helpers, the time text and the sorted string lists.
#include "shared/core/appstate.h"
#include "shared/core/strman.h"

#include <QLocale>
#include <QtTest>

// Checks the text helpers, the time text and the sorted list through table rows and a few direct
// sequences. A function ending in _data fills a table, and Qt Test then runs the function of the
// same name once per row, where QFETCH reads the columns by name, so names and types must agree on
// both sides. Text positions count from 1, and 0 means not found. The time tests depend on the
// default locale, which is state of the whole process.
class TestAppHelpers : public QObject {
    Q_OBJECT
private slots:
    void textBefore_data();
    void textBefore();
    void splitAtLastDot_data();
    void splitAtLastDot();
    void positions_data();
    void positions();
    void formatTimeText_data();
    void formatTimeText();
    void timeSeparatorFollowsLocale();
    void sortedListOrderAndDuplicates();
    void sortedListSameTest();
};

void TestAppHelpers::textBefore_data()
{
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expected");
    // The search for the separator begins at position start. In "44100 Hz" the blank is at
    // position 6, so a start of 1 gives the five characters before it.
    QTest::newRow("sample rate") << " " << "44100 Hz" << 1 << "44100";
    QTest::newRow("bit rate") << " " << "128 Kbps" << 1 << "128";
    QTest::newRow("no blank") << " " << "8000" << 1 << "8000";
    QTest::newRow("empty") << " " << "" << 1 << "";
    QTest::newRow("start 0") << " " << "44100 Hz" << 0 << "44100";
    QTest::newRow("start negative") << " " << "44100 Hz" << -5 << "44100";
    // With no separator at or after start, the whole text comes back, the same result as for a
    // text that has no separator.
    QTest::newRow("start beyond end") << " " << "44100 Hz" << 50 << "44100 Hz";
    // The result always runs from the very beginning, whatever the start.
    QTest::newRow("start after first") << " " << "a b c" << 3 << "a b";
    QTest::newRow("case-sensitive") << "X" << "axbxc" << 1 << "axbxc";
}

void TestAppHelpers::textBefore()
{
    QFETCH(QString, sep);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, expected);
    QCOMPARE(StringManager->TextBefore(sep, text, start), expected);
}

void TestAppHelpers::splitAtLastDot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // One row feeds both functions, which cut at the same dot, and the dot itself belongs to
    // neither part.
    QTest::newRow("path") << "C:\\music\\song.mp3" << "C:\\music\\song" << "mp3";
    QTest::newRow("unix path") << "/home/u/a.b/song.test.wav" << "/home/u/a.b/song.test" << "wav";
    QTest::newRow("ends in dot") << "song." << "song" << "";
    QTest::newRow("starts with only dot") << ".hidden" << "" << "hidden";
    // The functions know nothing of paths, so a dot in a folder name is taken like another dot. A
    // caller after a file extension gets "dir\song" here.
    QTest::newRow("dot in folder only") << "C:\\my.dir\\song" << "C:\\my" << "dir\\song";
    // The same pair as for "song.", so a caller can't tell from the results whether the text had a
    // dot at its end or none.
    QTest::newRow("no dot") << "song" << "song" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestAppHelpers::splitAtLastDot()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(StringManager->TextBeforeLast(".", text), before);
    QCOMPARE(StringManager->TextAfterLast(".", text), after);
}

void TestAppHelpers::positions_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("posFrom");
    QTest::addColumn<int>("lastPos");
    QTest::newRow("case-sensitive") << "A" << "abc" << 1 << 0 << 0;
    QTest::newRow("first and last") << "ab" << "xabyab" << 1 << 2 << 5;
    QTest::newRow("from start") << "ab" << "xabyab" << 3 << 5 << 5;
    QTest::newRow("counted from the beginning") << "c" << "abc" << 2 << 3 << 3;
    // LastPos takes no start, so it still finds the "a" at 1 where PosFrom has nothing left to
    // search.
    QTest::newRow("start past end") << "a" << "abc" << 4 << 0 << 1;
    QTest::newRow("sub longer than rest") << "bcd" << "abc" << 1 << 0 << 0;
    // Matches may overlap: "aa" lies in "aaa" at 1 and again at 2.
    QTest::newRow("overlapping") << "aa" << "aaa" << 1 << 1 << 2;
    QTest::newRow("empty sub has no last") << "" << "abc" << 1 << 1 << 0;
}

void TestAppHelpers::positions()
{
    QFETCH(QString, sub);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, posFrom);
    QFETCH(int, lastPos);
    QCOMPARE(StringManager->PosFrom(sub, text, start), posFrom);
    QCOMPARE(StringManager->LastPos(sub, text), lastPos);
}

void TestAppHelpers::formatTimeText_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("expected");  // ':' stands for the locale's separator
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("seconds are cut") << 59999 << "00:59";
    QTest::newRow("below an hour") << 3599999 << "59:59";
    QTest::newRow("one hour") << 3600000 << "01:00:00";
    // 25 hours are 90000000 ms, which still fits an int. The hour shown is 25 modulo 24, so 1.
    QTest::newRow("hours wrap at 24") << 25 * 3600000 << "01:00:00";
    QTest::newRow("mixed") << (2 * 3600 + 3 * 60 + 4) * 1000 + 999 << "02:03:04";
    QTest::newRow("negative") << -1000 << "00:01";
    // The magnitude, 2147483648 ms, is one more than an int can hold. It is 596 h, 31 min and 23
    // s, and the text expected carries the minutes and seconds without an hour.
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "31:23";
}

void TestAppHelpers::formatTimeText()
{
    QFETCH(int, ms);
    QFETCH(QString, expected);
    // The rows are written with ':' so that they hold under whatever locale the tests are started
    // in.
    expected.replace(':', localeTimeSeparator());
    QCOMPARE(FormatTimeText(ms), expected);
}

void TestAppHelpers::timeSeparatorFollowsLocale()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(localeTimeSeparator(), QString(":"));
    QCOMPARE(FormatTimeText(61000), QString("01:01"));
    // Finnish writes times with a dot.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    const QString fi = localeTimeSeparator();
    QCOMPARE(fi, QString("."));
    // 3723000 ms are 3723 s, that is 3600 + 2 * 60 + 3, so all three fields are joined by the
    // locale's separator.
    QCOMPARE(FormatTimeText(3723000), QStringList({"01", "02", "03"}).join(fi));
    QLocale::setDefault(saved);
}

void TestAppHelpers::sortedListOrderAndDuplicates()
{
    SortedStringList list;
    QVERIFY(list.add("beta"));
    QVERIFY(list.add("Alpha"));
    QVERIFY(list.add("gamma"));
    QVERIFY(list.add("alphabet"));
    QVERIFY(!list.add("ALPHA"));  // same ignoring case: dropped
    QVERIFY(!list.add("beta"));
    // Items come back sorted, not in the order added, and the spelling added first stays: "Alpha",
    // not "ALPHA".
    QCOMPARE(list.items(), QStringList({"Alpha", "alphabet", "beta", "gamma"}));
    QVERIFY(list.contains("GAMMA"));
    QVERIFY(!list.contains("delta"));
    list.clear();
    QVERIFY(list.isEmpty());

    // Entries equal ignoring case but kept apart by the "same" test still sort in a
    // total order: ties fall back to the exact comparison.
    SortedStringList all;
    all.setSameTest([](const QString& a, const QString& b) { return a == b; });
    QVERIFY(all.add("b"));
    QVERIFY(all.add("B"));
    QVERIFY(all.add("a"));
    QCOMPARE(all.count(), 3);
    QCOMPARE(all.at(0), QString("a"));
    QCOMPARE(SortedStringList::compare("B", "b"), -SortedStringList::compare("b", "B"));
    QVERIFY(SortedStringList::compare("B", "b") != 0);
    QCOMPARE(SortedStringList::compare("x", "x"), 0);
}

void TestAppHelpers::sortedListSameTest()
{
    // A "same" test that does not follow the sort order (as a file-identity test
    // would not) is still applied against every entry.
    SortedStringList list;
    list.setSameTest([](const QString& a, const QString& b) { return a.right(1) == b.right(1); });
    QVERIFY(list.add("a1"));
    QVERIFY(list.add("m2"));
    // "z1" would sort behind "m2", away from "a1", whose last character it shares. Comparing with
    // the neighbours in sort order alone would let it in.
    QVERIFY(!list.add("z1"));
    QVERIFY(list.add("z3"));
    QCOMPARE(list.items(), QStringList({"a1", "m2", "z3"}));
    list.setSameTest(nullptr);  // back to equality ignoring case
    QVERIFY(list.add("b1"));
    // The entries survive the change of test: "a1" is still there to refuse "A1", while "b1" is no
    // longer held to be the same as "a1".
    QVERIFY(!list.add("A1"));
}

QTEST_GUILESS_MAIN(TestAppHelpers)
#include "tst_apphelpers.moc"
