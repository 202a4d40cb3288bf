// Files from the command line and from later copies: how the command line is read, a
// second copy (the real program) handing its files to the running one, and a socket file
// left by a killed copy.
#include "support/nojack.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/instancechannel.h"
#include "app/singleinstance.h"
#include "app/mainwindow.h"
#include "support/audiofixtures.h"

#include <QLocalSocket>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QProcessEnvironment programEnvironment(const QString& root, const QString& runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    keepJackClosed(env);
    return env;
}

// Runs the program without blocking this process's event loop (it may be the copy that
// has to answer), and ends it if the test leaves it running.
class Program {
public:
    Program(const QString& root, const QString& runtimeDir, const QStringList& args)
    {
        process.setProcessEnvironment(programEnvironment(root, runtimeDir));
        process.setWorkingDirectory(root + "/work");
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(ZEPHRA_EXE, args);
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    // Waits while serving this process's events.
    bool finishedWithZero()
    {
        QDeadlineTimer deadline(30000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }
    QProcess process;
};

QStringList listedPaths(const TForm1& form)
{
    QStringList paths;
    for (int i = 0; i < form.ui.ListView1->topLevelItemCount(); ++i)
        paths << form.ui.ListView1->topLevelItem(i)->text(FileListController::PathColumn);
    return paths;
}

}  // namespace

class TestHandOver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void secondCopyHandsOverItsFiles();
    void staleSocketDoesNotBlockStart();

private:
    QTemporaryDir tmp_;
};

void TestHandOver::initTestCase()
{
    QVERIFY(tmp_.isValid());
    QVERIFY(QFileInfo(ZEPHRA_EXE).isExecutable());
    for (const char* sub : {"config", "work", "run", "run-killed"}) QVERIFY(QDir().mkpath(tmp_.filePath(sub)));
    QFile(tmp_.filePath("run")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile(tmp_.filePath("run-killed")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(tmp_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp_.filePath("run")));
    fixtures::Tone tone;
    tone.seconds = 0.3;
    QVERIFY(fixtures::writeToneWav(tmp_.filePath("work/one.wav"), tone));
    QVERIFY(fixtures::writeToneWav(tmp_.filePath("work/two.wav"), tone));
    QFile text(tmp_.filePath("work/notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
}

void TestHandOver::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");  // -1: the program goes on
    QTest::addColumn<QStringList>("files");
    const QStringList none;
    QTest::newRow("no files") << QStringList{} << -1 << none;
    QTest::newRow("relative and absolute")
        << QStringList{"a.mp3", "../up/b.wav", "/abs/c.ogg"} << -1
        << QStringList{"/home/u/music/a.mp3", "/home/u/up/b.wav", "/abs/c.ogg"};
    QTest::newRow("file address") << QStringList{"file:///abs/with%20space.m4a"} << -1
                                  << QStringList{"/abs/with space.m4a"};
    QTest::newRow("a name like an option, after --") << QStringList{"--", "-x.mp2"} << -1
                                                     << QStringList{"/home/u/music/-x.mp2"};
    QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "a.mp3"} << -1
                                           << QStringList{"/home/u/music/a.mp3"};
    QTest::newRow("--version") << QStringList{"--version", "a.mp3"} << 0 << none;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << none;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << none;
}

void TestHandOver::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, files);
    const CommandLine c = parseCommandLine(QStringList{"/usr/bin/zephra-audio-converter"} + args, "/home/u/music");
    QCOMPARE(c.exitNow ? c.exitCode : -1, exitCode);
    QCOMPARE(c.files, files);
    if (QByteArray(QTest::currentDataTag()) == "--version") QCOMPARE(c.message, "zephra-audio-converter 1.5\n");
    if (QByteArray(QTest::currentDataTag()) == "--help") QVERIFY(c.message.contains("Usage: zephra-audio-converter"));
}

void TestHandOver::secondCopyHandsOverItsFiles()
{
    // This process is the running copy: it holds the lock and listens, as the program does.
    QCOMPARE(acquireSingleInstance(), InstanceGuard::First);
    InstanceServer server;
    QVERIFY(server.listen());
    StartupOptions noSound;
    noSound.engineDevice = 0;
    TForm1 form(noSound);
    QObject::connect(&server, &InstanceServer::filesReceived, &form, &TForm1::OpenFiles);
    form.ui.PageControl1->setCurrentWidget(form.ui.TabSheet3);  // the user is on the Format page
    form.setEnabled(false);                                     // and a batch runs

    // Relative names, as a shell passes them, resolved in the second copy's folder; a
    // missing file and a text file are left out as a drop leaves them out.
    Program second(tmp_.path(), tmp_.filePath("run"), {"one.wav", "missing.wav", "notes.txt", "two.wav"});
    QVERIFY(second.finishedWithZero());
    QCOMPARE(listedPaths(form), QStringList{});  // waiting for the batch to end

    form.setEnabled(true);
    const QStringList expected{tmp_.filePath("work/one.wav"), tmp_.filePath("work/two.wav")};
    QTRY_COMPARE(listedPaths(form), expected);
    QCOMPARE(form.ui.PageControl1->currentWidget(), form.ui.TabSheet2);

    // The same files again, through a path of another shape: no second row.
    Program third(tmp_.path(), tmp_.filePath("run"), {"../work/./one.wav"});
    QVERIFY(third.finishedWithZero());
    QTest::qWait(200);
    QCOMPARE(listedPaths(form), expected);
}

void TestHandOver::staleSocketDoesNotBlockStart()
{
    // What a killed copy leaves behind: a socket file that nobody listens on (and no lock).
    // Made here rather than by killing a starting program, which could die holding a lock
    // of the sound system's device database.
    const QString run = tmp_.filePath("run-killed");
    const QString socket = run + "/12ghsuuipahshshs.socket";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    QVERIFY(QFileInfo(socket).exists());
    QLocalSocket probe;
    probe.connectToServer(socket);
    QVERIFY2(!probe.waitForConnected(200), "nobody listens on the stale socket");

    Program next(tmp_.path(), run, {"one.wav"});
    QVERIFY(next.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(socket);
            return probe.waitForConnected(200);
        }(),
        30000);
    // The new copy takes files from a later one: it listens on a fresh socket.
    Program later(tmp_.path(), run, {"two.wav"});
    QVERIFY(later.finishedWithZero());
    QCOMPARE(next.process.state(), QProcess::Running);
}

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
