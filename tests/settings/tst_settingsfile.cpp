// The settings file format: shift, line splitting, escaping, value rules.
#include "settings/core/settingsfile.h"

#include <QRandomGenerator>
#include <QTest>

using namespace settingsfile;

// Pins down the settings file format from the byte shift up to whole files. The tests build files
// with EncodeLine and BuildFile, or by hand with ShiftText, then read them back with ReadFile and
// look names up with FindValue. ParseTruth and ParseIndex are checked separately on the value
// texts. A file is its lines, shifted together, followed by one unshifted CR LF, and many of the
// expected sizes and counts follow from that. The last test feeds random and damaged bytes through
// the same reading path.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void shiftIsBytewiseModulo256();
    void twoLineExample();
    void shiftKeepsLayoutBytesClearOfBreaks();
    void splitText_data();
    void splitText();
    void readsLinesInFileOrderWithFinalString();
    void findValue_data();
    void findValue();
    void truth_data();
    void truth();
    void index_data();
    void index();
    void awkwardEditTextsRoundTrip_data();
    void awkwardEditTextsRoundTrip();
    void plainLayoutStillReads();
    void randomAndMutatedBytesNeverCrash();
};

void TestSettingsFile::shiftIsBytewiseModulo256()
{
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i) b += char(i);
        return b;
    }();
    // The shift is far outside a byte on purpose, so the wrap has to work for large values and for
    // negative ones. On the way back -300 is 212 modulo 256, and 44 + 212 is 256, which restores
    // the byte.
    const QByteArray up = ShiftText(all, 300);  // 300 = 44 modulo 256
    QCOMPARE(up.size(), 256);
    for (int i = 0; i < 256; ++i) QCOMPARE(quint8(up[i]), quint8((i + 44) % 256));
    QCOMPARE(ShiftText(up, -300), all);
}

void TestSettingsFile::twoLineExample()
{
    const QByteArray file = BuildFile({EncodeLine("CheckBox1", "-1"), EncodeLine("CheckBox3", "0")});
    const QByteArray plain = "CheckBox1=-1\r\nCheckBox3=0\r\n";
    // 14 bytes for the first line and 13 for the second, breaks included. The unshifted CR LF at
    // the end of the file makes it 29.
    QCOMPARE(plain.size(), 27);
    QCOMPARE(file.size(), 29);
    QCOMPARE(file.first(27), ShiftText(plain, SettingsShift));
    QVERIFY(file.endsWith("\r\n"));
    const QStringList lines = ReadFile(file);
    // Two settings and a third string: the closing CR LF is shifted back along with the rest. It
    // holds no equals sign, so a lookup by name passes over it.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.first(2), QStringList({"CheckBox1=-1", "CheckBox3=0"}));
    QVERIFY(!lines[2].contains('='));
}

void TestSettingsFile::shiftKeepsLayoutBytesClearOfBreaks()
{
    // Names, "=", digits, "-" and every other printable ASCII byte stay clear of CR, LF and NUL.
    QByteArray printable;
    for (int c = 32; c < 127; ++c) printable += char(c);
    // The line break is appended so that the shifted forms of CR and LF themselves are tested too.
    // If one of these bytes landed on a break or NUL, the shifted part would be split or cut
    // short.
    const QByteArray shifted = ShiftText(printable + "\r\n", SettingsShift);
    QVERIFY(!shifted.contains('\r'));
    QVERIFY(!shifted.contains('\n'));
    QVERIFY(!shifted.contains('\0'));
}

// A break ends a string rather than separating two, so a text that finishes with CR LF has no
// empty string after it. A last string without a break still counts.
void TestSettingsFile::splitText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("strings");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
    QTest::newRow("lone cr, lone lf") << QByteArray("a\rb\nc") << QList<QByteArray>{"a", "b", "c"};
    QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
    // The length is given because the constructor would otherwise stop at the embedded NUL. The 10
    // bytes are the nine written ones and the literal's own terminator.
    QTest::newRow("ends at nul") << QByteArray("a\r\nb\0c\r\nd", 10) << QList<QByteArray>{"a", "b"};
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
}

void TestSettingsFile::splitText()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, strings);
    QCOMPARE(SplitText(text), strings);
}

// Edit1 comes first although it would sort after ComboBox1, so any sorting while building or
// reading would show.
void TestSettingsFile::readsLinesInFileOrderWithFinalString()
{
    const QByteArray file = BuildFile({EncodeLine("Edit1", "/home/a b/ü"), EncodeLine("ComboBox1", "3")});
    const QStringList lines = ReadFile(file);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString::fromUtf8("Edit1=/home/a b/ü"));
    QCOMPARE(lines[1], QString("ComboBox1=3"));
    // The final CR LF, shifted back, is two bytes that are not a line of their own kind.
    QCOMPARE(lines[2].size(), 2);
}

void TestSettingsFile::findValue_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    // The search for CheckBox3 must stop at the lower-case line and give -1, not go on to the
    // exact spelling with 0. The value begins after the first equals sign, so Edit1 keeps a=b
    // whole.
    const QStringList lines = {"junk", "checkbox3=-1", "CheckBox3=0", "Edit1=a=b", "Edit3=", "Other=1"};
    QTest::newRow("any case, first wins") << lines << "CheckBox3" << true << "-1";
    QTest::newRow("value keeps later =") << lines << "Edit1" << true << "a=b";
    QTest::newRow("empty value") << lines << "EDIT3" << true << "";
    QTest::newRow("missing") << lines << "CheckBox1" << false << "";
    QTest::newRow("prefix is no match") << lines << "Edit" << false << "";
    QTest::newRow("string without =") << lines << "junk" << false << "";
}

void TestSettingsFile::findValue()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, value);
    const auto v = FindValue(lines, name);
    // The optional tells a missing name from an empty value: Edit3 is found with empty text,
    // CheckBox1 is not found. Only a found value may be dereferenced.
    QCOMPARE(v.has_value(), found);
    if (found) QCOMPARE(*v, value);
}

// Any number other than zero counts as checked, fractions included, and the words true and false
// work in any case. Qt's own number parsing accepts nan, yet it has to come out as unreadable
// here.
void TestSettingsFile::truth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // 1 checked, 0 unchecked, -1 unreadable
    QTest::newRow("-1") << "-1" << 1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("7") << "7" << 1;
    QTest::newRow("1.5") << "1.5" << 1;
    QTest::newRow("0.0") << "0.0" << 0;
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("tRUE") << "tRUE" << 1;
    QTest::newRow("false") << "false" << 0;
    QTest::newRow("yes") << "yes" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("nan") << "nan" << -1;
    QTest::newRow("1x") << "1x" << -1;
}

void TestSettingsFile::truth()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto t = ParseTruth(text);
    // Folds the optional into one number so that a single column covers all three outcomes.
    QCOMPARE(t.has_value() ? int(*t) : -1, expected);
}

// Only whole decimal numbers that fit an int are readable. There is no check against a list's
// length here, so -1 and 99 both pass. 99999999999 is beyond the int maximum of 2147483647.
void TestSettingsFile::index_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("expected");
    QTest::newRow("4") << "4" << true << 4;
    QTest::newRow("-1") << "-1" << true << -1;
    QTest::newRow("99") << "99" << true << 99;
    QTest::newRow("+2") << "+2" << true << 2;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("1.0") << "1.0" << false << 0;
    QTest::newRow("0x10") << "0x10" << false << 0;
    QTest::newRow("too big") << "99999999999" << false << 0;
}

void TestSettingsFile::index()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(int, expected);
    const auto n = ParseIndex(text);
    QCOMPARE(n.has_value(), readable);
    // The 0 in the unreadable rows only fills the column and is not compared.
    if (readable) QCOMPARE(*n, expected);
}

void TestSettingsFile::awkwardEditTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    // The bytes the shift turns into CR, LF and NUL, and those bytes themselves.
    QTest::newRow("shifts to CR") << QString(QChar(char(13 - SettingsShift))) + "tail";
    QTest::newRow("shifts to LF") << "a" + QString(QChar(char(10 - SettingsShift))) + "b";
    QTest::newRow("CR LF NUL") << QString("x\r\ny") + QChar(0) + "z";
    QTest::newRow("percent with risky byte") << "100% " + QString(QChar(char(10 - SettingsShift)));
    // If the percent sign were stored bare and then decoded, this text would come back as A stays.
    QTest::newRow("percent alone") << "%41 stays";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/tmp/Müsik/日本/ÿ");
    QTest::newRow("starts with y-umlaut") << QString::fromUtf8("ÿ%41");
}

void TestSettingsFile::awkwardEditTextsRoundTrip()
{
    QFETCH(QString, text);
    // Edit3 follows so that a text which spoils the line after it is noticed, not only one that
    // spoils itself.
    const QByteArray file = BuildFile({EncodeLine("Edit1", text), EncodeLine("Edit3", "after")});
    // The shifted part holds no break, so the file stays two lines of bytes at most.
    QCOMPARE(SplitText(file).size(), 1);
    const QStringList lines = ReadFile(file);
    QCOMPARE(FindValue(lines, "Edit1"), std::optional<QString>(text));
    QCOMPARE(FindValue(lines, "Edit3"), std::optional<QString>("after"));
}

void TestSettingsFile::plainLayoutStillReads()
{
    // Written by hand as the plain layout: unescaped, lines in any order, Latin-1 bytes.
    const QByteArray plain = "edit1=C:caf\xe9\r\nRadioButton2=True\r\nComboBox1=2\r\n";
    // Shifts and closes the file without EncodeLine, so the reader gets lines that were never
    // escaped.
    const QStringList lines = ReadFile(ShiftText(plain, SettingsShift) + "\r\n");
    // The byte E9 before a CR is not valid UTF-8, so the reader has to take it as Latin-1 to give
    // back the accented letter.
    QCOMPARE(FindValue(lines, "Edit1"), std::optional<QString>(QString::fromLatin1("C:caf\xe9")));
    QCOMPARE(FindValue(lines, "radiobutton2"), std::optional<QString>("True"));
    QCOMPARE(FindValue(lines, "ComboBox1"), std::optional<QString>("2"));
}

void TestSettingsFile::randomAndMutatedBytesNeverCrash()
{
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    QRandomGenerator rng(20260615);
    const QByteArray good = BuildFile({EncodeLine("CheckBox1", "-1"), EncodeLine("Edit1", "/a/b"),
                                       EncodeLine("ComboBox2", "3"), EncodeLine("Edit3", "lame -b 128 - x")});
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        // Even rounds use up to 299 random bytes. Odd rounds damage a valid file, which gets
        // further into the parsing than pure noise.
        if (round % 2 == 0) {
            bytes.resize(rng.bounded(300));
            for (auto& b : bytes) b = char(rng.bounded(256));
        } else {
            bytes = good;
            const int edits = 1 + rng.bounded(6);
            // Truncating at position 0 leaves nothing to pick a byte from, so the edits stop once
            // the array is empty.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const int at = rng.bounded(int(bytes.size()));
                switch (rng.bounded(3)) {
                case 0: bytes[at] = char(rng.bounded(256)); break;
                case 1: bytes.truncate(at); break;
                default: bytes.insert(at, char(rng.bounded(256)));
                }
            }
        }
        const QStringList lines = ReadFile(bytes);
        for (const char* name : {"CheckBox1", "Edit1", "ComboBox2", "Edit3"}) {
            // The results are dropped on purpose: the test passes when all rounds finish without a
            // crash.
            if (const auto v = FindValue(lines, name)) {
                ParseTruth(*v);
                ParseIndex(*v);
            }
        }
    }
}

// These tests use no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
