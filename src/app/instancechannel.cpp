/*
 * Passes file names from a second copy of the program to the one already running, over a Unix
 * domain socket. The sender connects, writes the whole list and waits for a one-byte answer.
 * InstanceServer works on a thread of its own: it gathers bytes until takeFileList finds a
 * complete list, emits filesReceived, and then acknowledges. Both ends rely on the same socket
 * path and list encoding, so these must change together.
 */
#include "app/instancechannel.h"

#include "app/singleinstance.h"
#include "shared/core/pathbytes.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kAcknowledge = 'k';
// A list longer than this is not a list of files from a file manager.
constexpr qsizetype kMaxMessage = 4 * 1024 * 1024;
constexpr auto kConnectPatience = std::chrono::seconds(10);
// Used on both ends: the sender's deadline for the answer, and the server's limit on a
// connection's whole life, which arriving bytes do not extend.
constexpr auto kAnswerPatience = std::chrono::seconds(10);

// Owns one descriptor, so that every return after connecting closes it. A copy would close the
// same number twice, perhaps hitting a descriptor opened in between.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as "wait for ever"; with 0 it checks once
// and returns.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// send may take only part of the data: if 60 of 100 bytes go, the next round offers the other 40.
bool sendAll(int fd, const QByteArray& data, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which by default ends
        // the process.
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, remainingMs(deadline)) > 0) continue;
        }
        return false;
    }
    return true;
}

}  // namespace

// Derived from the lock's path, so copies competing for one lock also meet at one socket.
QString instanceSocketPath()
{
    return singleInstanceLockPath() + QStringLiteral(".socket");
}

// A NUL ends each name and one more ends the list: "/a" and "/b" become /a NUL /b NUL NUL. Unix
// paths cannot contain NUL, so nothing needs escaping. An empty list is a single NUL.
QByteArray encodeFileList(const QStringList& files)
{
    QByteArray out;
    for (const QString& f : files) {
        if (f.isEmpty()) continue;  // an empty entry would end the list
        out += pathToBytes(f);
        out += '\0';
    }
    out += '\0';
    return out;
}

// Returns false and changes neither argument until the closing empty entry has arrived, so it can
// be called again as bytes come in.
bool takeFileList(QByteArray& buffer, QStringList& files)
{
    QStringList found;
    qsizetype at = 0;
    while (at < buffer.size()) {
        const qsizetype end = buffer.indexOf('\0', at);
        if (end < 0) return false;
        // An empty entry closes the list. For /a NUL NUL the first name ends at 2, the next search
        // starts and ends at 3, and 4 bytes are removed.
        if (end == at) {
            buffer.remove(0, end + 1);
            files = found;
            return true;
        }
        found << pathFromBytes(buffer.mid(at, end - at));
        at = end + 1;
    }
    return false;
}

// Blocks the calling thread. False does not prove that the files were not taken, since the answer
// can get lost after they were. error may be null.
bool sendFilesToRunningCopy(const QStringList& files, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QByteArray path = QFile::encodeName(instanceSocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills sun_path exactly is refused too: its closing NUL, supplied by the zeroed
    // address, would not fit.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return fail(QStringLiteral("the path of the running copy's socket is too long: ") + instanceSocketPath());
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    // The running copy opens its socket shortly after taking the lock: try for a while.
    const Clock::time_point connectBy = Clock::now() + kConnectPatience;
    int fd = -1;
    for (;;) {
        struct stat st {};
        // Only a socket of this user: in a shared /tmp someone else could plant one.
        if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid()) {
            fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
            int rc;
            do {
                rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
            } while (rc != 0 && errno == EINTR);
            if (rc == 0) break;
            ::close(fd);
            fd = -1;
        }
        // Tested after the attempt, so at least one is made.
        if (Clock::now() >= connectBy)
            return fail(QStringLiteral("the running copy does not accept files at ") + instanceSocketPath());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Descriptor socket(fd);

    // One deadline covers sending and answer together.
    const Clock::time_point answerBy = Clock::now() + kAnswerPatience;
    if (!sendAll(socket.get(), encodeFileList(files), answerBy))
        return fail(QStringLiteral("the running copy stopped taking the files"));
    for (;;) {
        pollfd p{socket.get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, remainingMs(answerBy));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return fail(QStringLiteral("the running copy did not confirm the files"));
        char answer = 0;
        const ssize_t n = ::recv(socket.get(), &answer, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 1 && answer == kAcknowledge) return true;
        return fail(QStringLiteral("the running copy did not confirm the files"));
    }
}

// The server gets no parent because moveToThread refuses an object that has one; the destructor
// deletes it instead.
InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer)
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The server answers from a thread of its own, so that a second copy gets its answer
    // while this copy's user-interface thread is still busy (starting up, or in a long
    // handler); the files reach the window through a queued signal.
    thread_.setObjectName(QStringLiteral("InstanceServer"));
    server_->moveToThread(&thread_);
    // With server_ as the context object, the lambda runs in the server's thread.
    connect(server_, &QLocalServer::newConnection, server_, [this] { acceptConnections(); });
    thread_.start();
}

// The order matters: the deletion needs the thread's event loop, and after quit() the blocking
// call could wait for ever.
InstanceServer::~InstanceServer()
{
    // Deleting the server closes it (removing the socket file) and its connections.
    QMetaObject::invokeMethod(server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

// The blocking call keeps the captured locals alive. Calling this from the server's own thread
// would deadlock.
bool InstanceServer::listen()
{
    const QString path = instanceSocketPath();
    bool listening = false;
    QMetaObject::invokeMethod(
        server_,
        [this, &path, &listening] {
            // A socket file left by a crash would make listen fail. This would remove a live
            // copy's socket too, so the lock must be held first.
            QLocalServer::removeServer(path);
            listening = server_->listen(path);
        },
        Qt::BlockingQueuedConnection);
    return listening;
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A copy that connects and then says nothing is dropped after a while.
        QTimer::singleShot(kAnswerPatience, socket, [socket] { socket->abort(); });
        // A list may arrive in pieces; each connection collects its own, and the buffer goes with
        // the socket's handler.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            QStringList files;
            if (takeFileList(*buffer, files)) {
                emit filesReceived(files);
                socket->write(&kAcknowledge, 1);
                socket->flush();
                // Unlike abort, this lets the pending acknowledgement go out before closing.
                socket->disconnectFromServer();
            } else if (buffer->size() > kMaxMessage) {
                socket->abort();
            }
        });
    }
}
