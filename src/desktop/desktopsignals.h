// The desktop hears about a batch: a notification when it ends (freedesktop Notifications)
// and its progress on the task bar entry (the launcher entry API that KDE's task manager and
// the GNOME docks read). Every message goes out on the session bus without waiting for an
// answer; without a session bus, or with nobody listening, nothing happens.
#pragma once

#include <QString>

class DesktopSignals {
public:
    // desktopEntry: the menu entry's id without ".desktop" (the task bar matches the entry by
    // it); appName: the name a notification is sent under.
    DesktopSignals(QString desktopEntry, QString appName);

    // A notification with the program's icon.
    void notify(const QString& summary, const QString& body);
    // The progress bar on the task bar entry at fraction (0 to 1); sent only when the whole
    // percent changes.
    void showProgress(double fraction);
    // Takes the progress bar off the entry (when one was shown).
    void hideProgress();

    // The launcher entry's object path and the entry's address, as the docks read them.
    static constexpr const char* kLauncherPath = "/com/example/zephra/audioconverter/LauncherEntry";
    QString launcherUri() const;

private:
    void sendProgress(double fraction, bool visible);

    QString entry_;
    QString app_;
    int lastPercent_ = -1;
};

// What a notification says about a finished batch.
struct BatchNotice {
    QString summary;
    QString body;
};
BatchNotice batchNotice(int converted, int failed, int skipped);

// A batch is told about once it has run at least this long and the program has no active
// window: a quick batch or one the user watches needs no notice.
inline constexpr qint64 kNoticeAfterMs = 3000;
inline bool wantsNotice(qint64 elapsedMs, bool programActive)
{
    return elapsedMs >= kNoticeAfterMs && !programActive;
}
