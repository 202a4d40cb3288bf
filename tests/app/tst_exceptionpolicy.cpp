// An exception that escapes an event handler ends that handler only: the application
// object swallows it and the program goes on.
#include "app/application.h"
#include "app/mainwindow.h"
#include "support/testdialogs.h"

#include <QPushButton>
#include <QtTest>

#include <stdexcept>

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
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reached, 1);
    QCOMPARE(after, 0);
    QVERIFY(d.messages.isEmpty());  // no message for a swallowed exception

    // Events still flow: the next click reaches the handler again, a timer still fires.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reached, 2);
    disconnect(c);
    bool fired = false;
    QTimer::singleShot(0, &form, [&] { fired = true; });
    QTRY_VERIFY(fired);

    // A throwing posted event is swallowed too.
    QTimer::singleShot(0, &form, [] { throw 42; });
    bool later = false;
    QTimer::singleShot(10, &form, [&] { later = true; });
    QTRY_VERIFY(later);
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
