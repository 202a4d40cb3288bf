#include "app/singleinstance.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr const char* kInstanceName = "12ghsuuipahshshs";
}  // namespace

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
    if (fd < 0) return InstanceGuard::Unguarded;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return InstanceGuard::AlreadyRunning;
    }
    // Not lockable at all: start anyway. Held: the descriptor stays open for the life of
    // the process.
    return rc == 0 ? InstanceGuard::First : InstanceGuard::Unguarded;
}
