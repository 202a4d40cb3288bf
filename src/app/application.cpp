#include "app/application.h"

#include "app/mainwindow.h"
#include "app/shell/dialogs.h"
#include "app/shell/strman.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr const char* kInstanceName = "12ghsuuipahshshs";
}  // namespace

ZephraApplication::ZephraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZephraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        for (QWidget* w : topLevelWidgets()) {
            if (auto* form = qobject_cast<TForm1*>(w)) {
                form->ApplicationEvents1Exception();
                break;
            }
        }
        return false;
    }
}

QString singleInstanceLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return runtime + QLatin1Char('/') + QLatin1String(kInstanceName);
    return QStringLiteral("/tmp/%1-%2").arg(getuid()).arg(QLatin1String(kInstanceName));
}

InstanceGuard acquireSingleInstance()
{
    const QByteArray path = QFile::encodeName(singleInstanceLockPath());
    // Close-on-exec: encoder processes must not inherit the lock and outlive us with it.
    // No symbolic links: in a shared /tmp someone else could plant one.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceGuard::First;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return InstanceGuard::AlreadyRunning;
    }
    // Held (or not lockable at all: start anyway). The descriptor stays open for the
    // life of the process.
    return InstanceGuard::First;
}

int runApplication(int argc, char* argv[])
{
    // 1. Module start-up (the text helpers' shared object exists for the whole process).
    StartHelpModule();

    // 2. Single instance: a second copy ends silently, before any window.
    if (acquireSingleInstance() == InstanceGuard::AlreadyRunning) return 0;

    int result = 0;
    {
        // 3. The application object and its title.
        ZephraApplication app(argc, argv);
        setApplicationTitle(QStringLiteral("Norvale Audio Converter"));

        // 4. The windows: main window (its creation step runs now), then the hidden ones.
        TForm1 form;
        form.CreateSecondaryWindows();
        form.show();

        // 5. The message loop, until the main window closes.
        result = app.exec();
    }

    ShutdownHelpModule();
    return result;
}
