// Watching a running batch on the real main window: the progress texts as the progress
// window shows them, whether the main window stayed disabled, and a test's own step after
// every poll.
#pragma once

#include "batch/windowharness.h"

#include "convert/batchcontroller.h"
#include "convert/progresswindow.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace harness {

// Records every text the progress window shows, where it shows it (however fast the files
// convert, no change is missed), and polls on every turn of the event loop whether the
// main window stayed disabled, running a test's own step (answers, Cancel).
class BatchWatch {
public:
    explicit BatchWatch(TForm1* form) : form(form)
    {
        shown = QObject::connect(form->progress.get(), &TForm3::fileShown,
                                 [this](const QString& count, const QString& source, const QString& output) {
                                     const QString s = count + "|" + source + "|" + output;
                                     if (steps.isEmpty() || steps.last() != s)
                                         steps << s;
                                     checkMainDisabled();
                                 });
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    ~BatchWatch() { QObject::disconnect(shown); }
    std::function<void()> step;
    QStringList steps;  // "count|source|output" as shown, each change once
    bool mainEnabledWhileRunning = false;

private:
    void checkMainDisabled()
    {
        TForm3* p = form->progress.get();
        if (p->isVisible() && form->batch->batchActive() && !p->CancelRequested && form->isEnabled())
            mainEnabledWhileRunning = true;
    }
    void poll()
    {
        if (!form->progress->Label1->text().isEmpty())
            checkMainDisabled();
        if (step)
            step();
    }
    TForm1* form;
    QTimer timer;
    QMetaObject::Connection shown;
};

inline bool waitForBatchEnd(Window& w, int ms = 60000)
{
    return QTest::qWaitFor([&] { return !w->batch->batchActive() && !w->progress->isVisible(); }, ms);
}

}  // namespace harness
