// Watching a running batch on the real main window: the progress texts as they change,
// whether the main window stayed disabled, and a test's own step after every poll.
#pragma once

#include "batch/windowharness.h"

#include "convert/batchcontroller.h"
#include "convert/progresswindow.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace harness {

// Polls a running batch on every turn of the event loop: the progress texts, whether the
// main window stayed disabled, and runs a test's own step (answers, Cancel).
class BatchWatch {
public:
    explicit BatchWatch(TForm1* form) : form(form)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    std::function<void()> step;
    QStringList steps;  // "count|source|output" as shown, each change once
    bool mainEnabledWhileRunning = false;

private:
    void poll()
    {
        TForm3* p = form->progress.get();
        if (p->isVisible() && !p->Label1->text().isEmpty()) {
            const QString s = p->Label1->text() + "|" + p->Label2->text() + "|" + p->Label3->text();
            if (steps.isEmpty() || steps.last() != s)
                steps << s;
            if (form->batch->batchActive() && !p->CancelRequested && form->isEnabled())
                mainEnabledWhileRunning = true;
        }
        if (step)
            step();
    }
    TForm1* form;
    QTimer timer;
};

inline bool waitForBatchEnd(Window& w, int ms = 60000)
{
    return QTest::qWaitFor([&] { return !w->batch->batchActive() && !w->progress->isVisible(); }, ms);
}

}  // namespace harness
