// Program entry: module start-up, the single-instance guard, the windows, the message loop.
#pragma once

#include <QApplication>
#include <QString>

int runApplication(int argc, char* argv[]);

// The application object: an exception that escapes an event handler ends that handler
// and is handed to the main window's ApplicationEvents1Exception; the program goes on.
class ZephraApplication : public QApplication {
    Q_OBJECT
public:
    ZephraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The single-instance guard's lock file: $XDG_RUNTIME_DIR/<name>, or /tmp/<uid>-<name>
// when XDG_RUNTIME_DIR is not set.
QString singleInstanceLockPath();

enum class InstanceGuard { First, AlreadyRunning, Unguarded };
// Takes the single-instance lock and holds it until the process ends (never released by
// hand; the kernel drops it when the process dies). A lock file that cannot be created
// or locked gives Unguarded: the program starts as a first copy, without the guard.
InstanceGuard acquireSingleInstance();
