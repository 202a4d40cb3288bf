// Program entry: module start-up, the single-instance guard, the windows, the message loop.
#pragma once

#include <QApplication>
#include <QString>

int runApplication(int argc, char* argv[]);

// Once an application object exists: the C library's numbers back to the C locale.
void keepCNumbers();

// The application object: an exception that escapes an event handler ends that handler
// and is handed to the main window's ApplicationEvents1Exception (logged on standard error
// when there is no main window); the program goes on.
class ZephraApplication : public QApplication {
    Q_OBJECT
public:
    ZephraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
protected:
    // The desktop's palette, whenever it comes or changes, with its selection made readable.
    bool event(QEvent* e) override;
private:
    void makeSelectionReadable();
};

// The handler an event (of QEvent::Type eventType) went to, for the log:
// "MouseButtonRelease on QPushButton BitBtn5".
QString handlerName(const QObject* receiver, int eventType);
