// Start-up of the real program: the settings folder, the single-instance guard and a lock
// that cannot be created. The first copy shows a modal box when the engine cannot open
// the sound card (as on a machine without one); it is still running, which is all these
// tests need.
#include "support/nojack.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class Program {
public:
    Program(const QString& root, const QString& runtimeDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", root);
        env.insert("XDG_CONFIG_HOME", root + "/config");
        if (runtimeDir.isNull()) env.remove("XDG_RUNTIME_DIR");
        else env.insert("XDG_RUNTIME_DIR", runtimeDir);
        keepJackClosed(env);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root);
        process.setProgram(ZEPHRA_EXE);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    QProcess process;
};

// Waits until the program has passed its guard and run its creation step.
bool waitForFolder(const QString& path, QProcess& p)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        if (QFileInfo(path).isDir()) return true;
        if (p.state() == QProcess::NotRunning) return false;
        QTest::qWait(50);
    }
    return false;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void singleInstance();
    void lockHeldElsewhere();
    void lockCannotBeCreated_data();
    void lockCannotBeCreated();

private:
    QTemporaryDir tmp_;
};

void TestStartup::initTestCase()
{
    QVERIFY(tmp_.isValid());
    QVERIFY(QFileInfo(ZEPHRA_EXE).isExecutable());
}

void TestStartup::singleInstance()
{
    const QString root = tmp_.filePath("single");
    QVERIFY(QDir().mkpath(root + "/config"));
    QVERIFY(QDir().mkpath(root + "/run"));
    const QString folder = root + "/config/ZephraAudioConverter";

    // First start: the settings folder appears under the configuration folder.
    Program first(root, root + "/run");
    first.process.start();
    QVERIFY(first.process.waitForStarted());
    QVERIFY2(waitForFolder(folder, first.process), "the first copy did not get through its creation step");
    QCOMPARE(first.process.state(), QProcess::Running);

    // A second copy ends at once, silently and successfully, before any window.
    QVERIFY(QDir(folder).removeRecursively());
    Program second(root, root + "/run");
    second.process.start();
    QVERIFY(second.process.waitForFinished(5000));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    QVERIFY(!QFileInfo(folder).exists());  // it never reached the main window
    QCOMPARE(first.process.state(), QProcess::Running);  // the running copy is unaffected

    // A killed copy leaves no lock behind: the next one starts.
    first.process.kill();
    QVERIFY(first.process.waitForFinished(10000));
    Program third(root, root + "/run");
    third.process.start();
    QVERIFY(third.process.waitForStarted());
    QVERIFY2(waitForFolder(folder, third.process), "the copy after the killed one did not start");
}

void TestStartup::lockHeldElsewhere()
{
    // Whoever holds the named lock, the program treats it as a running copy.
    const QString root = tmp_.filePath("held");
    QVERIFY(QDir().mkpath(root + "/config"));
    QVERIFY(QDir().mkpath(root + "/run"));
    const int fd = ::open(QFile::encodeName(root + "/run/12ghsuuipahshshs").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        Program p(root, root + "/run");
        p.process.start();
        QVERIFY(p.process.waitForFinished(5000));
        QCOMPARE(p.process.exitCode(), 0);
    }
    ::close(fd);  // released: now the program starts
    Program p(root, root + "/run");
    p.process.start();
    QVERIFY(waitForFolder(root + "/config/ZephraAudioConverter", p.process));
}

void TestStartup::lockCannotBeCreated_data()
{
    QTest::addColumn<QString>("runtimeDir");  // relative to the case's folder
    QTest::newRow("missing folder") << "no/such/folder";
    QTest::newRow("a file, not a folder") << "plainfile";
}

void TestStartup::lockCannotBeCreated()
{
    QFETCH(QString, runtimeDir);
    const QString root = tmp_.filePath(QString("nolock-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(root + "/config"));
    QFile plain(root + "/plainfile");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Without a lock file there is no guard, only a normal start.
    Program a(root, root + "/" + runtimeDir);
    a.process.start();
    QVERIFY(waitForFolder(root + "/config/ZephraAudioConverter", a.process));
    QCOMPARE(a.process.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
