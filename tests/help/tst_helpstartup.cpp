// The help module as the program starts it: before the application object exists, and
// released when the message loop ends.
#include "help/helpviewer.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

class TestHelpStartup : public QObject {
    Q_OBJECT
private slots:
    void startsOnceTheApplicationRuns()
    {
        // Started before the application existed: nothing yet, the viewer comes with the loop.
        QVERIFY(!HelpViewer::instance());
        QTRY_VERIFY(HelpViewer::instance());
    }

    void endOfLoopClosesHelpWindows()
    {
        const QString file = QCoreApplication::applicationDirPath() + "/zephraaudioconverter.qch";
        QVERIFY(HelpViewer::instance()->ShowContext(file, 220));
        QPointer<QWidget> window = HelpViewer::instance()->browser()->window();
        QVERIFY(window);
        // An open help window does not keep the program alive; leaving the loop releases it.
        QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        QVERIFY(!HelpViewer::instance());
        QVERIFY(window.isNull());
    }
};

int main(int argc, char* argv[])
{
    StartHelpModule();
    int result = 0;
    {
        QApplication app(argc, argv);
        TestHelpStartup test;
        result = QTest::qExec(&test, argc, argv);
    }
    ShutdownHelpModule();
    return result;
}

#include "tst_helpstartup.moc"
