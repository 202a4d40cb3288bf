// Modal dialogs the program shows (message boxes, file and folder choosers), behind one
// interface so that tests can answer them without a person. The main window makes the Qt
// implementation (shared/widgets/qtdialogs.h) the default; tests install a double with
// setDialogs().
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical };
    virtual ~Dialogs() = default;

    // A modal message box with one OK button. An empty caption means the default caption
    // of message boxes (the application's name).
    virtual void message(QWidget* owner, const QString& caption, const QString& text, Icon icon) = 0;
    // The same with details the box keeps folded until asked for (Show Details...): what
    // the text has no room for. Without a way to fold them, they follow the text.
    virtual void message(QWidget* owner, const QString& caption, const QString& text, const QString& details,
                         Icon icon);
    // Files chosen in the open dialog; empty when cancelled.
    virtual QStringList openFiles(QWidget* owner, const QString& filter) = 0;
    // A folder chosen in the folder browser; empty when cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& title) = 0;
    // A line of text asked for (a name), starting as initial; nothing when cancelled. Without
    // anybody to ask, nothing.
    virtual std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& label,
                                           const QString& initial);
    // A yes-or-no question whose yes button says accept ("Delete"); false when refused or
    // when nobody can answer.
    virtual bool confirm(QWidget* owner, const QString& caption, const QString& text, const QString& accept);
};

// The application's title: the caption of message boxes that name none. Kept apart from
// Qt's application display name, which Qt would append to every window's own caption.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The dialogs in force: those installed with setDialogs(), else the default, else dialogs
// that log each message and cancel each choice.
Dialogs& dialogs();
// Installs d (not owned; nullptr restores the default).
void setDialogs(Dialogs* d);
// The dialogs used when none are installed (not owned).
void setDefaultDialogs(Dialogs* d);

// A modal message box owned by owner: message, a line break, the engine's sentence for its
// last failure on this thread (with the engine's detail), then "(Error code: N)"; default
// caption, no icon, one OK button.
void ReportEngineError(QWidget* owner, const QString& message);
// The same with the code given: a failure on another thread, whose code the calling
// thread does not hold (the sentence is the code's own, without a detail).
void ReportEngineError(QWidget* owner, const QString& message, int code);
