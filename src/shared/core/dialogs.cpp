#include "shared/core/dialogs.h"

#include "engine/bass.h"

#include <QDebug>

namespace {

Dialogs* installed = nullptr;
QString g_applicationTitle;

}  // namespace

namespace {

// Without a window system nobody can answer: a message goes to the log, a choice is
// cancelled.
class LogDialogs final : public Dialogs {
public:
    void message(QWidget*, const QString& caption, const QString& text, Icon) override
    {
        qWarning().noquote() << (caption.isEmpty() ? applicationTitle() : caption) << ":" << text;
    }
    QStringList openFiles(QWidget*, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
};

Dialogs* defaultDialogs = nullptr;

}  // namespace

Dialogs& dialogs()
{
    static LogDialogs logDialogs;
    if (installed) return *installed;
    return defaultDialogs ? *defaultDialogs : logDialogs;
}

void setDefaultDialogs(Dialogs* d)
{
    defaultDialogs = d;
}

QString applicationTitle()
{
    return g_applicationTitle;
}

void setApplicationTitle(const QString& title)
{
    g_applicationTitle = title;
}

void setDialogs(Dialogs* d)
{
    installed = d;
}

void ReportEngineError(QWidget* owner, const QString& message)
{
    // Read the code first: showing the box must not change it.
    ReportEngineError(owner, message, BASS_ErrorGetCode());
}

void ReportEngineError(QWidget* owner, const QString& message, int code)
{
    dialogs().message(owner, QString(), message + QStringLiteral("\n(Error code: %1)").arg(code),
                      Dialogs::Icon::None);
}
