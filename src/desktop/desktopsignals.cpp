/*
 * Turns batch progress and results into D-Bus messages on the session bus, and words the closing
 * notice. showProgress and hideProgress filter repeats through lastPercent_ and hand what is left
 * to sendProgress, which broadcasts it as a signal. notify makes a method call to the notification
 * service instead. batchNotice touches no bus: it only builds the two texts that notify can take.
 */
#include "desktop/desktopsignals.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

DesktopSignals::DesktopSignals(QString desktopEntry, QString appName)
    : entry_(std::move(desktopEntry)), app_(std::move(appName))
{
}

QString DesktopSignals::launcherUri() const
{
    return QStringLiteral("application://") + entry_ + QStringLiteral(".desktop");
}

void DesktopSignals::notify(const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), entry_);
    // The order and types are fixed by the Notify call: 0 replaces no earlier notification, the
    // entry id doubles as the icon name, the empty list means no action buttons, and -1 leaves the
    // display time to the server.
    call << app_ << uint(0) << entry_ << summary << body << QStringList() << hints << -1;
    // No answer is awaited: a desktop without a notification server simply says nothing.
    call.setAutoStartService(true);
    bus.send(call);
}

void DesktopSignals::showProgress(double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Rounded to the nearest percent, so 0.404 gives 40 and 0.406 gives 41. Further calls that
    // still round to 41 send nothing.
    const int percent = int(std::lround(f * 100));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    sendProgress(f, true);
}

void DesktopSignals::hideProgress()
{
    // -1 stands for no bar shown. Going back to it makes the next showProgress send even when its
    // percent equals the last one, 0 included.
    if (lastPercent_ < 0)
        return;
    lastPercent_ = -1;
    sendProgress(0, false);
}

void DesktopSignals::sendProgress(double fraction, bool visible)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage update = QDBusMessage::createSignal(QLatin1String(kLauncherPath),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction);
    properties.insert(QStringLiteral("progress-visible"), visible);
    update << launcherUri() << properties;
    bus.send(update);
}

BatchNotice batchNotice(int converted, int failed, int skipped)
{
    // The English text keeps "1 file"; other languages take their plural forms from %n.
    const auto converted_ = [](int n) {
        return n == 1 ? QCoreApplication::translate("DesktopSignals", "1 file converted")
                      : QCoreApplication::translate("DesktopSignals", "%n files converted", nullptr, n);
    };
    BatchNotice notice;
    notice.summary = failed == 0 ? QCoreApplication::translate("DesktopSignals", "Conversion finished")
                                 : QCoreApplication::translate("DesktopSignals", "Conversion finished with failures");
    // The converted count is there even when it is 0, while failures and skips appear only when
    // there are some: 3, 1 and 0 give "3 files converted, 1 failed." in English.
    QStringList parts{converted_(converted)};
    if (failed > 0)
        parts << QCoreApplication::translate("DesktopSignals", "%n failed", nullptr, failed);
    if (skipped > 0)
        parts << QCoreApplication::translate("DesktopSignals", "%n skipped", nullptr, skipped);
    notice.body = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
    return notice;
}
