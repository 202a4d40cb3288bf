#include "shared/core/dialogs.h"

#include "shared/core/enginefailure.h"

#include <QCoreApplication>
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
    using Dialogs::message;
    void message(QWidget*, const QString& caption, const QString& text, Icon) override
    {
        qWarning().noquote() << (caption.isEmpty() ? applicationTitle() : caption) << ":" << text;
    }
    QStringList openFiles(QWidget*, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
};

Dialogs* defaultDialogs = nullptr;

}  // namespace

void Dialogs::message(QWidget* owner, const QString& caption, const QString& text, const QString& details, Icon icon)
{
    message(owner, caption, details.isEmpty() ? text : text + QStringLiteral("\n\n") + details, icon);
}

std::optional<QString> Dialogs::askText(QWidget*, const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

bool Dialogs::confirm(QWidget*, const QString&, const QString&, const QString&) { return false; }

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

namespace {

// With no failure recorded (code 0) there is no sentence to give.
void showEngineError(QWidget* owner, const QString& message, const EngineFailure& failure)
{
    const QString sentence = failure.code == 0 ? QString() : QLatin1Char('\n') + failure.text() + QLatin1Char('.');
    dialogs().message(owner, QString(), message + sentence + QLatin1Char('\n') + QCoreApplication::translate("Dialogs", "(Error code: %1)").arg(failure.code),
                      Dialogs::Icon::None);
}

}  // namespace

void ReportEngineError(QWidget* owner, const QString& message)
{
    // Read the failure first: showing the box must not change it.
    showEngineError(owner, message, EngineFailure::last());
}

void ReportEngineError(QWidget* owner, const QString& message, int code)
{
    showEngineError(owner, message, EngineFailure{code, {}});
}
