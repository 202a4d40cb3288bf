// The desktop hears about a batch over a real, private session bus: a stand-in notification
// server takes the notification, and a dock's listener the task bar entry's progress.
#include "desktop/desktopsignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QtTest>

namespace {

// A stand-in for the desktop's notification server: records every Notify.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Holds the Notify arguments that the test compares; the other three arrive too but are
    // dropped.
    struct Call {
        QString app, icon, summary, body;
        QVariantMap hints;
    };
    QList<Call> calls;

public slots:
    // QtDBus picks a slot by its name and argument types, so the three unnamed parameters have to
    // stay: with one removed or retyped, the call would no longer match this slot.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int)
    {
        calls.append({app, icon, summary, body, hints});
        // The size after the append serves as the notification's id, so the first call answers 1;
        // the protocol does not allow an id of 0.
        return uint(calls.size());
    }
};

// A dock: records every launcher entry update.
class Dock : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString uri;
        QVariantMap properties;
    };
    QList<Update> updates;

public slots:
    // Appends in order of arrival, which lets the test tell the updates apart by index.
    void update(const QString& uri, const QVariantMap& properties) { updates.append({uri, properties}); }
};

}  // namespace

// initTestCase starts the bus and publishes its address, and the two tests that talk over D-Bus
// connect through that address. The table-driven tests call plain functions and need no bus.
class TestDesktopSignals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void notificationReachesTheServer();
    void progressOnTheTaskBarEntry();
    void noticeText_data();
    void noticeText();
    void whenToNotify_data();
    void whenToNotify();

private:
    // A member rather than a local of initTestCase, because destroying a QProcess kills its child
    // and the later tests still need the daemon.
    QProcess bus;
};

void TestDesktopSignals::initTestCase()
{
    bus.setProgram("dbus-daemon");
    // --nofork keeps the daemon as the direct child, so that terminate() reaches it;
    // --print-address=1 writes the address to descriptor 1, the standard output read below.
    bus.setArguments({"--session", "--nofork", "--print-address=1"});
    bus.start();
    QVERIFY2(bus.waitForStarted(5000), "dbus-daemon is needed for this test");
    QVERIFY(bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // The program's own session bus connection is made on first use, from this variable.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // sessionBus() keeps one connection for the whole process, so a use before the variable was
    // set would have stayed with another bus.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestDesktopSignals::cleanupTestCase()
{
    // Asks the daemon to end and gives it up to five seconds, so that it is normally gone before
    // the QProcess is destroyed.
    bus.terminate();
    bus.waitForFinished(5000);
}

void TestDesktopSignals::notificationReachesTheServer()
{
    // A named connection separate from sessionBus(), so the notification has to pass through the
    // daemon to reach the server.
    QDBusConnection server = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "server");
    QVERIFY(server.isConnected());
    NotificationServer notifications;
    // The object goes up before the service name is claimed: whoever finds the name on the bus
    // also finds something at the path. ExportAllSlots is what makes the plain slot Notify
    // callable.
    QVERIFY(server.registerObject("/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots));
    QVERIFY(server.registerService("org.freedesktop.Notifications"));

    DesktopSignals desktop("com.example.zephra.audioconverter", "ZEPHRA! Audio Converter");
    const BatchNotice notice = batchNotice(80, 20, 0);
    desktop.notify(notice.summary, notice.body);
    // The server lives in this same thread, so Notify runs while this macro processes events; a
    // plain comparison here would still see no calls.
    QTRY_COMPARE_WITH_TIMEOUT(notifications.calls.size(), 1, 5000);
    const NotificationServer::Call& c = notifications.calls.first();
    QCOMPARE(c.app, QString("ZEPHRA! Audio Converter"));
    QCOMPARE(c.icon, QString("com.example.zephra.audioconverter"));
    QCOMPARE(c.summary, QString("Conversion finished with failures"));
    QCOMPARE(c.body, QString("80 files converted, 20 failed."));
    QCOMPARE(c.hints.value("desktop-entry").toString(), QString("com.example.zephra.audioconverter"));

    server.unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus("server");
}

void TestDesktopSignals::progressOnTheTaskBarEntry()
{
    QDBusConnection listener = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "dock");
    Dock dock;
    // The empty service and path accept the signal from any sender and any object. Subscribing
    // comes before the first showProgress(), since D-Bus does not keep signals for late listeners.
    QVERIFY(listener.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update", &dock,
                             SLOT(update(QString, QVariantMap))));

    DesktopSignals desktop("com.example.zephra.audioconverter", "ZEPHRA! Audio Converter");
    desktop.showProgress(0.25);
    desktop.showProgress(0.251);  // the same whole percent: nothing new to show
    desktop.showProgress(0.5);
    desktop.hideProgress();
    // Four calls make three updates: 0.25, 0.5 and the hiding. 0.251 is still 25 percent and sends
    // nothing.
    QTRY_COMPARE_WITH_TIMEOUT(dock.updates.size(), 3, 5000);
    for (const Dock::Update& u : dock.updates)
        QCOMPARE(u.uri, QString("application://com.example.zephra.audioconverter.desktop"));
    QCOMPARE(dock.updates[0].properties.value("progress").toDouble(), 0.25);
    QCOMPARE(dock.updates[0].properties.value("progress-visible").toBool(), true);
    QCOMPARE(dock.updates[1].properties.value("progress").toDouble(), 0.5);
    QCOMPARE(dock.updates[2].properties.value("progress-visible").toBool(), false);
    QDBusConnection::disconnectFromBus("dock");
}

void TestDesktopSignals::noticeText_data()
{
    // The column names and types must agree with the QFETCH lines of noticeText(), which look them
    // up by name at run time.
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::newRow("all converted") << 12 << 0 << 0 << "Conversion finished" << "12 files converted.";
    // A count of one takes the singular, "1 file".
    QTest::newRow("one") << 1 << 0 << 0 << "Conversion finished" << "1 file converted.";
    QTest::newRow("failures") << 80 << 20 << 0 << "Conversion finished with failures" << "80 files converted, 20 failed.";
    // Skipped files are added to the body but leave the summary as it is; a count of zero, as in
    // the rows above, is not mentioned at all.
    QTest::newRow("skipped") << 3 << 0 << 2 << "Conversion finished" << "3 files converted, 2 skipped.";
}

void TestDesktopSignals::noticeText()
{
    QFETCH(int, converted);
    QFETCH(int, failed);
    QFETCH(int, skipped);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    const BatchNotice n = batchNotice(converted, failed, skipped);
    QCOMPARE(n.summary, summary);
    QCOMPARE(n.body, body);
}

void TestDesktopSignals::whenToNotify_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("notice");
    QTest::newRow("long, elsewhere") << qint64(60000) << false << true;
    QTest::newRow("long, watched") << qint64(60000) << true << false;
    QTest::newRow("quick, elsewhere") << qint64(800) << false << false;
    // The limit itself already counts as long enough, so the comparison has to include it.
    QTest::newRow("just long enough") << kNoticeAfterMs << false << true;
}

void TestDesktopSignals::whenToNotify()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(bool, active);
    QFETCH(bool, notice);
    QCOMPARE(wantsNotice(elapsedMs, active), notice);
}

// Runs with a QCoreApplication, so no display is needed, yet there is an event loop for the D-Bus
// deliveries.
QTEST_GUILESS_MAIN(TestDesktopSignals)
#include "tst_desktopsignals.moc"
