// The message box with details: on its screen whatever its text and details, the details
// scroll, both can be copied, OK closes it; and a batch's report as it goes into it.
#include "convert/core/batchreport.h"
#include "shared/widgets/detailsbox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

// Drives a real DetailsBox through showing, unfolding, copying and closing, and checks the texts
// such a box is given. The box test builds its own long message and details, while the report
// tests call shortReason() and batchReport() directly and compare whole strings. The tests share
// no state, so each can run alone; a change to a wording or to a listing limit shows up in the
// last two.
class TestDetailsBox : public QObject {
    Q_OBJECT
private slots:
    void staysOnScreen_data();
    void staysOnScreen();
    void shortReason_data();
    void shortReason();
    void reportOfALargeBatch();
};

namespace {

// Builds count entries of two lines each, a path and an indented reason. With "failed" and 1, the
// single entry ends in "failed 0.mp3" and is followed by "failed reason 0"; %2 occurs twice and
// both places take the index.
QString numbered(const QString& what, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("/home/user/Music/Some Artist/Some Album/%1 %2.mp3\n    %3 reason %2").arg(what).arg(i).arg(what);
    return lines.join('\n');
}

// Two opposite corners are enough for upright rectangles. Edges count as inside: QRect's
// bottomRight() is the last pixel, so a box exactly as large as the screen passes.
bool inside(const QRect& outer, const QRect& inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

}  // namespace

void TestDetailsBox::staysOnScreen_data()
{
    QTest::addColumn<int>("textLines");
    QTest::addColumn<int>("detailFiles");
    // 27 files make 54 lines of details, the smallest amount tried, and the later check for a
    // scroll bar relies on even this being too much to fit.
    QTest::newRow("a batch's report") << 16 << 27;
    QTest::newRow("a thousand files") << 16 << 1000;
    QTest::newRow("a text taller than the screen") << 200 << 200;
}

void TestDetailsBox::staysOnScreen()
{
    QFETCH(int, textLines);
    QFETCH(int, detailFiles);
    QStringList text;
    for (int i = 0; i < textLines; ++i)
        text << QStringLiteral("line %1 of the message").arg(i);
    const QString details = numbered("failed", detailFiles);
    // Declared before the box, which is its child: locals are destroyed in reverse order, so the
    // box goes first and the owner does not try to delete an object on the stack.
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    DetailsBox box(QMessageBox::Warning, "Warning!", text.join('\n'), details, &owner);
    box.show();
    // The frame's size and position are settled by the window system, so they are measured after
    // the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect available = box.screen()->availableGeometry();
    QVERIFY2(inside(available, box.frameGeometry()), qPrintable(QStringLiteral("%1 px tall on %2")
                                                                     .arg(box.frameGeometry().height())
                                                                     .arg(available.height())));
    QVERIFY(!box.detailsView()->isVisible());

    box.detailsButton()->click();
    QVERIFY(box.detailsView()->isVisible());
    // Lets pending layout and resize events run, so the next check measures the box with its
    // details unfolded.
    QCoreApplication::processEvents();
    QVERIFY(inside(available, box.frameGeometry()));
    // geometry() is relative to the button's parent, so it is shifted by the parent's origin on
    // the screen. For a button at (300, 10) in a parent at (100, 200), mapToGlobal gives (400,
    // 210); less pos() that is (100, 200), which moves the rectangle to (400, 210).
    QVERIFY(box.okButton()->isVisible() && inside(available, box.okButton()->geometry().translated(
                                                                 box.okButton()->mapToGlobal(QPoint(0, 0)) -
                                                                 box.okButton()->pos())));
    // Every file is in the details, which scroll when they are longer than the room.
    QCOMPARE(box.detailsView()->toPlainText(), details);
    // A long message must not squeeze the details to nothing: at least five lines' height remains,
    // even with 200 lines of text above.
    QVERIFY(box.detailsView()->height() >= 5 * box.detailsView()->fontMetrics().lineSpacing());
    QVERIFY(box.detailsView()->verticalScrollBar()->maximum() > 0);

    box.copyButton()->click();
    // The copy holds the message and the full details with a blank line between them, not just the
    // part scrolled into view.
    QCOMPARE(QGuiApplication::clipboard()->text(), text.join('\n') + "\n\n" + details);

    // The same button folds the details away again.
    box.detailsButton()->click();
    QVERIFY(!box.detailsView()->isVisible());
    box.okButton()->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
}

void TestDetailsBox::shortReason_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("expected");
    // Two things go: the quoted file name, which the report already puts before the reason, and
    // the closing parenthesis with the decoder's words. The full stop stays.
    QTest::newRow("undecodable")
        << "Cannot decode \"x.mp3\": The file's format is not recognised, or the file is damaged (Invalid data found "
           "when processing input)."
        << "Cannot decode: The file's format is not recognised, or the file is damaged.";
    QTest::newRow("measuring") << "Measuring the loudness of \"x.mp3\" failed: The file could not be read."
                               << "Measuring the loudness failed: The file could not be read.";
    // Here the "for" before the name has to go with it, or the sentence would break off at "key 2
    // for:".
    QTest::newRow("tempo") << "Cannot set tempo 110% and key 2 for \"x.mp3\": A parameter is not valid."
                           << "Cannot set tempo 110% and key 2: A parameter is not valid.";
    // A parenthesis in mid-sentence is kept; the one dropped in the first row stood at the end.
    QTest::newRow("a note keeps its figures") << "tags not copied: the picture (17.0 MB) is larger than OGG holds"
                                              << "tags not copied: the picture (17.0 MB) is larger than OGG holds";
    // The file given is x.mp3, so the quoted x.wav is a different name and remains.
    QTest::newRow("the output's name stays") << "Cannot write \"x.wav\": the disk is full."
                                             << "Cannot write \"x.wav\": the disk is full.";
    // The input has 20 + 40 * 5 = 220 characters. The expected text has 20 + 15 * 5 + 4 = 99 and
    // the ellipsis, 100 in all.
    QTest::newRow("long")
        << "The encoder failed: " + QString("word ").repeated(40)
        << "The encoder failed: " + QString("word ").repeated(15) + "word" + QChar(0x2026);
}

void TestDetailsBox::shortReason()
{
    QFETCH(QString, reason);
    QFETCH(QString, expected);
    // The leading :: is needed because inside the class the plain name means this test slot, not
    // the function under test.
    QCOMPARE(::shortReason("/music/x.mp3", reason), expected);
}

// The issue's own figures: 96 files, 19 undecodable, 8 with a note.
void TestDetailsBox::reportOfALargeBatch()
{
    QList<ReportedFile> failures, notes;
    for (int i = 0; i < 19; ++i)
        failures.append({QStringLiteral("/music/bad%1.mp3").arg(i),
                         QStringLiteral("Cannot decode \"bad%1.mp3\": The file's format is not recognised, or the file "
                                        "is damaged (Invalid data found when processing input).")
                             .arg(i)});
    for (int i = 0; i < 8; ++i)
        notes.append({QStringLiteral("/music/quiet%1.wav").arg(i),
                      QStringLiteral("no audible content, so its loudness was kept as it is")});
    const BatchReport r = batchReport(96, failures, notes);
    QVERIFY(r.warning);
    QCOMPARE(r.caption, QStringLiteral("Warning!"));
    // The text lists five failures and three notes, then counts the rest: 19 - 5 = 14 and 8 - 3 =
    // 5. Reasons appear here in their short form.
    QCOMPARE(r.text,
             QStringLiteral("19 of 96 files could not be converted:\n"
                            "bad0.mp3: Cannot decode: The file's format is not recognised, or the file is damaged.\n"
                            "bad1.mp3: Cannot decode: The file's format is not recognised, or the file is damaged.\n"
                            "bad2.mp3: Cannot decode: The file's format is not recognised, or the file is damaged.\n"
                            "bad3.mp3: Cannot decode: The file's format is not recognised, or the file is damaged.\n"
                            "bad4.mp3: Cannot decode: The file's format is not recognised, or the file is damaged.\n"
                            "... and 14 more, listed under Show Details.\n\n"
                            "The other files were converted or skipped.\n\n"
                            "Converted with a note:\n"
                            "quiet0.wav: no audible content, so its loudness was kept as it is\n"
                            "quiet1.wav: no audible content, so its loudness was kept as it is\n"
                            "quiet2.wav: no audible content, so its loudness was kept as it is\n"
                            "... and 5 more, listed under Show Details."));
    // The details keep the full path and the unshortened reason, file name included.
    QVERIFY(r.details.startsWith("Could not be converted:\n\n/music/bad0.mp3\n    Cannot decode \"bad0.mp3\": "));
    // The newline in the pattern counts paths at the start of a line, so the names quoted in the
    // reasons add nothing. The first path is counted too, as a blank line precedes it.
    QCOMPARE(r.details.count("\n/music/bad"), 19);
    QCOMPARE(r.details.count("\n/music/quiet"), 8);

    // With neither failures nor notes the caption changes, and empty details mean there is nothing
    // to unfold.
    const BatchReport clean = batchReport(3, {}, {});
    QCOMPARE(clean.caption, QStringLiteral("Information"));
    QCOMPARE(clean.text, QStringLiteral("Completed Running Audio File Convert"));
    QVERIFY(clean.details.isEmpty());
}

// Widgets, the screen and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestDetailsBox)
#include "tst_detailsbox.moc"
