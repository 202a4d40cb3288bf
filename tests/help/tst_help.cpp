// Context help (the compiled help files built beside the program), the help viewer's
// start-up warning and shutdown, and the about box of both brandings.
#include "app/mainformbuilder.h"
#include "shared/core/dialogs.h"
#include "help/aboutbox.h"
#include "help/branding.h"
#include "help/contexthelp.h"
#include "help/helpviewer.h"
#include "support/testdialogs.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Help files are looked up beside the test executable, so the tests do not depend on the working
// directory. The path is known only once the application object exists, which QTEST_MAIN sees to
// before any test runs.
QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

// What the help window shows: its page's file name and text, or empty strings.
QString shownPage()
{
    // The viewer is null after ShutdownHelpModule, and its browser is null until a page is shown,
    // so both are checked before use. A test that expects a page then fails on an empty name
    // instead of crashing.
    HelpViewer* v = HelpViewer::instance();
    return v && v->browser() ? v->browser()->source().fileName() : QString();
}

QString shownText()
{
    HelpViewer* v = HelpViewer::instance();
    return v && v->browser() ? v->browser()->toPlainText() : QString();
}

}  // namespace

// The tests share one help viewer, started in initTestCase, and one recorder of dialogs. Qt Test
// calls init before each test and each data row, so every one begins with no open help window and
// no recorded message. A test that shuts the module down has to start it again before it ends,
// because the later ones use the viewer.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void contextNumbers_data();
    void contextNumbers();
    void helpFileByBranding_data();
    void helpFileByBranding();
    void helpFileOfAnInstalledProgram();
    void viewerShowsTopicOfEachContext_data();
    void viewerShowsTopicOfEachContext();
    void viewerIsSilentWithoutFileOrContext();
    void helpLinkOpensActivePageTopic();
    void helpLinkSilentWithoutFileOrPage();
    void shutdownClosesHelpWindows();
    void unavailableViewerWarnsOnce();
    void aboutBoxBranding_data();
    void aboutBoxBranding();
    void webLabelOpensProductPageAndCloses();
    void aboutLinkShowsBoxCentredOnMainWindow();

private:
    // Installed by address in initTestCase and uninstalled in cleanupTestCase, so it has to
    // outlive both calls; as a member it does.
    RecordingDialogs dialogs_;
};

void TestHelp::initTestCase()
{
    // The recorder goes in before the help module starts, so a warning from a failed start is
    // recorded here.
    setDialogs(&dialogs_);
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing help file is
    // reported once here and not by each test that needs it.
    QVERIFY(QFile::exists(programFolder() + "/zephraaudioconverter.qch"));
    QVERIFY(QFile::exists(programFolder() + "/audioconverter.qch"));
    QVERIFY(StartHelpModule());
    QVERIFY(HelpViewer::instance());
}

void TestHelp::cleanupTestCase()
{
    // The module stops while the recorder is still installed; only then is the pointer to dialogs_
    // withdrawn.
    ShutdownHelpModule();
    setDialogs(nullptr);
}

void TestHelp::init()
{
    dialogs_.messages.clear();
    // Closing the windows makes browser() null again, which the tests of silent help rely on. The
    // guard covers an earlier test that failed between shutting the module down and restarting it.
    if (HelpViewer::instance()) HelpViewer::instance()->CloseAll();
}

void TestHelp::contextNumbers_data()
{
    // Pages 0 to 3 map to 200 + 10 * page, so page 2 gives 220. An index on either side of that
    // range, -1 or 4, gives 0, meaning no topic.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("context");
    QTest::newRow("Files") << 0 << 200;
    QTest::newRow("Format") << 1 << 210;
    QTest::newRow("Destination") << 2 << 220;
    QTest::newRow("test page") << 3 << 230;
    QTest::newRow("none") << -1 << 0;
    QTest::newRow("index 4") << 4 << 0;
}

void TestHelp::contextNumbers()
{
    QFETCH(int, page);
    QFETCH(int, context);
    QCOMPARE(HelpContextForPage(page), context);
}

void TestHelp::helpFileByBranding_data()
{
    // The edition is the number AppState holds in EditionFlag: 0 selects the first name, 1 the
    // second.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("name");
    QTest::newRow("primary") << 0 << "audioconverter.qch";
    QTest::newRow("alternate") << 1 << "zephraaudioconverter.qch";
}

void TestHelp::helpFileByBranding()
{
    QFETCH(int, edition);
    QFETCH(QString, name);
    QCOMPARE(HelpFilePath(edition, programFolder()), programFolder() + "/" + name);
}

void TestHelp::helpFileOfAnInstalledProgram()
{
    // Imitates an installed tree, with bin and share side by side under one prefix. HelpFilePath
    // is given only the bin folder and has to find the shared folder from there.
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    QVERIFY(QDir(prefix.path()).mkpath("share/zephra-audio-converter"));
    const QString bin = prefix.filePath("bin");
    // Neither place has it: the path beside the program (which Help then finds missing).
    QCOMPARE(HelpFilePath(1, bin), bin + "/zephraaudioconverter.qch");
    const QString shared = prefix.filePath("share/zephra-audio-converter/zephraaudioconverter.qch");
    QVERIFY(QFile::copy(programFolder() + "/zephraaudioconverter.qch", shared));
    // The same call with the same arguments now gives another path: the answer depends on which
    // files exist at the time of the call.
    QCOMPARE(HelpFilePath(1, bin), shared);
}

void TestHelp::viewerShowsTopicOfEachContext_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    // Two files by four contexts make eight rows. The file name is part of each tag, as in
    // "audioconverter.qch 210", so a failure tells which help file lacks the topic.
    for (const char* file : {"zephraaudioconverter.qch", "audioconverter.qch"}) {
        QTest::addRow("%s 200", file) << file << 200 << "files.html" << "Step 1: Choose source files";
        QTest::addRow("%s 210", file) << file << 210 << "format.html" << "Step 2: Set new format parameters";
        QTest::addRow("%s 220", file) << file << 220 << "destination.html" << "Step 3: Choose destination folder";
        QTest::addRow("%s 230", file) << file << 230 << "testpage.html" << "showalltabs.txt";
    }
}

void TestHelp::viewerShowsTopicOfEachContext()
{
    QFETCH(QString, file);
    QFETCH(int, context);
    QFETCH(QString, page);
    QFETCH(QString, heading);
    // The page is read straight after the call, with no wait for events, so ShowContext has to
    // have loaded it by the time it returns true.
    QVERIFY(HelpViewer::instance()->ShowContext(programFolder() + "/" + file, context));
    QCOMPARE(shownPage(), page);
    QVERIFY2(shownText().contains(heading), qPrintable(shownText().left(200)));
}

void TestHelp::viewerIsSilentWithoutFileOrContext()
{
    HelpViewer* v = HelpViewer::instance();
    // Two different failures: a file that does not exist, and an existing file with no topic for
    // the number 999. Both return false, and the browser that is still null shows that no window
    // was made.
    QVERIFY(!v->ShowContext(programFolder() + "/nosuchhelp.qch", 200));
    QVERIFY(!v->ShowContext(programFolder() + "/zephraaudioconverter.qch", 999));
    QVERIFY(!v->browser());
    // Contents pages carry each branding's product name.
    QVERIFY(v->ShowTableOfContents(programFolder() + "/audioconverter.qch"));
    QVERIFY(shownText().contains("Norvale Audio Converter"));
    // The contents page of the other help file is still open here, so this also covers changing
    // files in a viewer already in use.
    QVERIFY(v->ShowTopic(programFolder() + "/zephraaudioconverter.qch", "troubleshooting.html"));
    QVERIFY(shownText().contains("ZEPHRA! Audio Converter") || shownText().contains("lame"));
    QVERIFY(shownText().contains("vorbis-tools"));
}

void TestHelp::helpLinkOpensActivePageTopic()
{
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);
    AppState state;
    state.EditionFlag = 1;
    ContextHelp help(ui, state);
    help.setProgramFolder(programFolder());

    // Emitting the signal also tests its connection to the help object. No tab has been chosen
    // yet, so files.html shows that the form starts on page 0.
    emit ui.Label6->clicked();
    QCOMPARE(help.HelpFile, programFolder() + "/zephraaudioconverter.qch");
    QCOMPARE(shownPage(), QString("files.html"));
    ui.PageControl1->setCurrentIndex(2);
    emit ui.Label6->clicked();
    QCOMPARE(shownPage(), QString("destination.html"));
    ui.PageControl1->setTabVisible(3, true);
    ui.PageControl1->setCurrentIndex(3);
    emit ui.Label6->clicked();
    QCOMPARE(shownPage(), QString("testpage.html"));

    // The help object was built while the flag was 1, yet the next click must use the other file.
    // The flag is therefore read at each click, and state has to outlive help.
    state.EditionFlag = 0;
    ui.PageControl1->setCurrentIndex(1);
    help.Label6Click();
    QCOMPARE(help.HelpFile, programFolder() + "/audioconverter.qch");
    QCOMPARE(shownPage(), QString("format.html"));
}

void TestHelp::helpLinkSilentWithoutFileOrPage()
{
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);
    AppState state;
    state.EditionFlag = 1;
    ContextHelp help(ui, state);

    QTemporaryDir empty;
    help.setProgramFolder(empty.path());
    help.Label6Click();
    // HelpFile is set even though nothing exists at that path; only the viewer finds the file
    // missing, and it opens no window.
    QCOMPARE(help.HelpFile, empty.path() + "/zephraaudioconverter.qch");
    QVERIFY(!HelpViewer::instance()->browser());

    help.setProgramFolder(programFolder());
    // Now the file exists but no page is active: index -1 gives context 0, so there is no topic to
    // show. This comes before the tab is picked below, because that click opens a window and
    // browser() would no longer be null.
    ShowNoPage(ui.PageControl1);
    QCOMPARE(ActivePageIndex(ui.PageControl1), -1);
    help.Label6Click();
    QVERIFY(!HelpViewer::instance()->browser());
    // Picking a tab makes that page active again.
    ui.PageControl1->setCurrentIndex(1);
    QCOMPARE(ActivePageIndex(ui.PageControl1), 1);
    help.Label6Click();
    QCOMPARE(shownPage(), QString("format.html"));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestHelp::shutdownClosesHelpWindows()
{
    QVERIFY(HelpViewer::instance()->ShowContext(programFolder() + "/zephraaudioconverter.qch", 210));
    // A QPointer becomes null when its widget is destroyed, so the check after the shutdown tells
    // a deleted window from one that is merely hidden.
    QPointer<QWidget> window = HelpViewer::instance()->browser()->window();
    QVERIFY(window->isVisible());
    ShutdownHelpModule();
    QVERIFY(!HelpViewer::instance());
    QVERIFY(window.isNull());
    QVERIFY(StartHelpModule());  // for the tests after this one
}

void TestHelp::unavailableViewerWarnsOnce()
{
    // Starting with a bad driver is tested from a stopped state, since initTestCase or the
    // previous test left the module running.
    ShutdownHelpModule();
    QVERIFY(!StartHelpModule({QStringLiteral("QNOSUCHDRIVER"), {}}));
    QVERIFY(!HelpViewer::instance());
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].caption, QString("Warning!"));
    QVERIFY(dialogs_.messages[0].text.startsWith("Unable to view help (*.qch)."));
    QCOMPARE(dialogs_.messages[0].icon, Dialogs::Icon::Warning);

    // A collection that cannot be created (its folder is a file) cannot start either.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This driver name is a real one, so the failure comes from the folder. The count rises from 1
    // to 2: there is one warning for each failed start, not one for the whole run.
    QVERIFY(!StartHelpModule({QStringLiteral("QSQLITE"), dir.filePath("file")}));
    QCOMPARE(dialogs_.messages.size(), 2);

    // Help then does nothing and says nothing.
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);
    AppState state;
    ContextHelp help(ui, state);
    help.setProgramFolder(programFolder());
    help.Label6Click();
    QCOMPARE(dialogs_.messages.size(), 2);
    QVERIFY(StartHelpModule());
}

void TestHelp::aboutBoxBranding_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("picture");
    QTest::newRow("primary") << 0 << "Norvale Audio Converter" << "norvale.example.com" << ":/about/norvale.png";
    QTest::newRow("alternate") << 1 << "ZEPHRA! Audio Converter" << "zephra.example.com" << ":/about/zephra.png";
}

void TestHelp::aboutBoxBranding()
{
    QFETCH(int, edition);
    QFETCH(QString, name);
    QFETCH(QString, web);
    QFETCH(QString, picture);
    // The parent is declared before the box, so the box is destroyed first and leaves its parent's
    // child list. In the opposite order the parent would delete an object that lives on the stack.
    QWidget main;
    TForm4 box(edition, &main);
    QCOMPARE(box.size(), QSize(333, 333));
    QCOMPARE(box.Label1->text(), name);
    QCOMPARE(box.Label2->text(), web);
    QCOMPARE(box.Label3->text(), QString("(Version 1.5        June,2008)"));
    QCOMPARE(box.Label4->text(), QString("Mp3 encoding by LAME"));
    QCOMPARE(box.Label5->text(), QString("Ogg encoding by Vorbis"));
    QCOMPARE(box.BitBtn1->text(), QString("&Close"));
    QCOMPARE(box.BitBtn1->geometry(), QRect(254, 302, 75, 25));
    QCOMPARE(box.Label1->pos(), QPoint(171, 14));
    QCOMPARE(box.Label4->y(), 269);
    // Only an upper bound is set for x, so Label4 may start further left than 215; the loop below
    // requires that it still fits inside the box.
    QVERIFY(box.Label4->x() <= 215);
    QVERIFY(box.Image2->isHidden());
    // Every text stays inside the box.
    for (QLabel* label : {box.Label1, box.Label2, box.Label3, box.Label4, box.Label5})
        QVERIFY2(box.rect().contains(label->geometry()), qPrintable(label->text()));

    const QImage shown = box.Image1->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(333, 333));
    // QImage equality also compares the pixel format, and a trip through a pixmap can change it,
    // so both sides are converted to one format first.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), QImage(picture).convertToFormat(QImage::Format_RGB32));
    // The two pictures differ, so the comparison above tells them apart.
    QVERIFY(QImage(":/about/norvale.png") != QImage(":/about/zephra.png"));
    // For a screen at 2x the same picture drawn at twice the size: scaled down, it is the
    // 1x picture within a few percent (anti-aliased edges differ).
    QString larger = picture;
    larger.insert(larger.lastIndexOf('.'), "@2x");
    const QImage sharp = QImage(larger).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(sharp.size(), QSize(666, 666));
    const QImage down = sharp.scaled(333, 333, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage one = QImage(picture).convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int y = 0; y < 333; ++y)
        for (int x = 0; x < 333; ++x) {
            const QRgb a = one.pixel(x, y), b = down.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) squares += d * d;
        }
    // The root mean square difference over 333 * 333 pixels with 3 channels each, divided by 255
    // so that 0 means identical and 1 the largest possible difference. The limit of 0.05 is about
    // 12.75 levels out of 255.
    const double rms = std::sqrt(squares / (333.0 * 333.0 * 3.0)) / 255.0;
    QVERIFY2(rms < 0.05, qPrintable(QString::number(rms)));
}

void TestHelp::webLabelOpensProductPageAndCloses()
{
    QWidget main;
    main.show();
    TForm4 box(1, &main);
    QList<QUrl> opened;
    // The opener stands in for the desktop's browser: it records the address and opens nothing.
    box.setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return false;  // even a failure closes the box
    });
    // ShowModal returns only when the box closes, so the click has to be queued beforehand; the
    // zero timer fires inside the box's own event loop.
    QTimer::singleShot(0, &box, [&box] {
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.Label2, Qt::LeftButton);
    });
    box.ShowModal();
    QVERIFY(!box.isVisible());
    QCOMPARE(opened, QList<QUrl>{QUrl("https://zephra.example.com/audio_converter/audio_converter.htm")});
    QCOMPARE(ProductPageUrl(0), QUrl("https://norvale.example.com/audio_converter/audio_converter.htm"));
    QVERIFY(main.isEnabled());
}

void TestHelp::aboutLinkShowsBoxCentredOnMainWindow()
{
    QMainWindow window;
    MainFormUi ui;
    buildMainForm(&window, ui);
    // A position away from the screen's origin, so that a box left at its default place would not
    // pass as centred. Without a frame the window's centre is (429, 361).
    window.setGeometry(140, 90, 579, 543);
    window.show();
    AppState state;
    state.EditionFlag = 1;
    ContextHelp help(ui, state);
    TForm4 box(state.EditionFlag, &window);
    box.setUrlOpener([](const QUrl&) { return true; });
    help.setAboutBox(&box);
    QPoint boxCentre;
    QTimer::singleShot(0, &box, [&] {
        // The centre is taken while the box is open, before the click closes it.
        boxCentre = box.geometry().center();
        QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    });
    emit ui.Label10->clicked();
    QVERIFY(!box.isVisible());
    // Centres are whole pixels, so halving odd and even sizes can shift them slightly; a
    // difference of one pixel in both directions still passes. The frame geometry is used, so a
    // title bar counts as part of the window.
    QVERIFY((boxCentre - window.frameGeometry().center()).manhattanLength() <= 2);
}

// Creates the application object and runs the private slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
