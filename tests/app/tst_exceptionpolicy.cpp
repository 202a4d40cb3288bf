// An exception that escapes an event handler ends that handler only: the application
// object swallows it, leaves a line on standard error naming the handler, and the program
// goes on.
#include "app/application.h"
#include "app/mainwindow.h"
#include "support/testdialogs.h"

#include <QPushButton>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Standard error goes to a temporary file while this lives; take() ends that and returns
// what was written.
class CapturedStderr {
public:
    CapturedStderr()
    {
        if (!file.open())
            return;
        std::fflush(stderr);
        saved = ::dup(2);
        ::dup2(file.handle(), 2);
    }
    ~CapturedStderr() { take(); }
    QString take()
    {
        if (saved < 0)
            return text;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
        file.seek(0);
        text = QString::fromLocal8Bit(file.readAll());
        return text;
    }

private:
    QTemporaryFile file;
    int saved = -1;
    QString text;
};

}  // namespace

class TestExceptionPolicy : public QObject {
    Q_OBJECT
private slots:
    void escapingExceptionIsSwallowed();
};

void TestExceptionPolicy::escapingExceptionIsSwallowed()
{
    RecordingDialogs d;
    ScopedDialogs scoped(&d);
    StartupOptions o;
    o.engineDevice = 0;
    TForm1 form(o);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    int reached = 0;
    int after = 0;
    QPushButton* button = form.ui.BitBtn5;
    auto c = connect(button, &QPushButton::clicked, button, [&] {
        ++reached;
        throw std::runtime_error("handler failed");
        ++after;  // never runs
    });
    CapturedStderr clickLog;
    QTest::mouseClick(button, Qt::LeftButton);
    const QString clicked = clickLog.take();
    QCOMPARE(reached, 1);
    QCOMPARE(after, 0);
    QVERIFY(d.messages.isEmpty());  // no message for a swallowed exception
    // One line naming the handler and what the exception said.
    QVERIFY2(clicked.contains("zephra-audio-converter: an exception escaped the handler of MouseButtonRelease on "
                              "QPushButton BitBtn5 and was swallowed: handler failed\n"),
             qPrintable(clicked));

    // Events still flow: the next click reaches the handler again, a timer still fires.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reached, 2);
    disconnect(c);
    bool fired = false;
    QTimer::singleShot(0, &form, [&] { fired = true; });
    QTRY_VERIFY(fired);

    // A throwing posted event is swallowed too.
    CapturedStderr postedLog;
    QTimer::singleShot(0, &form, [] { throw 42; });
    bool later = false;
    QTimer::singleShot(10, &form, [&] { later = true; });
    QTRY_VERIFY(later);
    const QString posted = postedLog.take();
    QVERIFY2(QRegularExpression("an exception escaped the handler of \\w+ on TForm1\\b.* and was swallowed: an "
                                "exception of an unknown type\n")
                 .match(posted)
                 .hasMatch(),
             qPrintable(posted));
    form.close();
}

int main(int argc, char** argv)
{
    ZephraApplication app(argc, argv);
    TestExceptionPolicy t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_exceptionpolicy.moc"
