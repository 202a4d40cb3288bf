// Hands files from a second copy of the program to the running one. The running copy
// listens on a local socket beside the single-instance lock (same runtime folder, same
// name plus ".socket", readable and writable by this user only); a second copy sends its
// files there and waits for the running copy to confirm.
//
// Wire format: each path in the file system's encoding followed by a NUL byte, then one
// more NUL byte ending the list; the running copy answers with one byte, 'k', once it has
// taken the files.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

class QLocalServer;

// The socket's path: the single-instance lock's path with ".socket" appended.
QString instanceSocketPath();

QByteArray encodeFileList(const QStringList& files);
// Takes one complete list off the front of `buffer`; false (and `buffer` untouched) while
// the list is not complete.
bool takeFileList(QByteArray& buffer, QStringList& files);

// The second copy's side. Waits (bounded: a few seconds, while the running copy may still
// be starting) for the running copy to take the files. False with `error` set when it
// does not.
bool sendFilesToRunningCopy(const QStringList& files, QString* error);

// The running copy's side.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on instanceSocketPath(). Call only while holding the single-instance lock:
    // whatever socket file is there then was left by a copy that died, and is replaced.
    bool listen();

signals:
    // Files a second copy handed over (already absolute), in its order. Emitted on the
    // server's thread: receivers in the user-interface thread get it queued.
    void filesReceived(const QStringList& files);

private:
    void acceptConnections();  // on the server's thread

    QThread thread_;
    QLocalServer* server_;  // lives on thread_
};
