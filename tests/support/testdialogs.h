// A Dialogs double for the tests: records every message instead of showing it, answers the
// open and folder dialogs with prepared values and remembers what they were asked with.
#pragma once

#include "shared/core/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString caption;
        QString text;
        Icon icon;
        QString details{};  // what the box keeps folded (Show Details...)
    };
    QList<Message> messages;
    QStringList filesToOpen;     // the answer of the open dialog
    QString folderToChoose;      // the answer of the folder browser
    QString lastFilter;          // the filter the open dialog was last given
    QString lastFolderTitle;     // the title the folder browser was last given
    QStringList textAnswers;     // askText's answers in turn; none left: cancelled
    QStringList textLabels;      // what askText was asked with
    bool confirmAnswer = false;  // confirm's answer
    QStringList confirmTexts;    // what confirm was asked

    void message(QWidget*, const QString& caption, const QString& text, Icon icon) override
    {
        messages.append({caption, text, icon});
    }
    void message(QWidget*, const QString& caption, const QString& text, const QString& details, Icon icon) override
    {
        messages.append({caption, text, icon, details});
    }
    QStringList openFiles(QWidget*, const QString& filter) override
    {
        lastFilter = filter;
        return filesToOpen;
    }
    QString chooseFolder(QWidget*, const QString& title) override
    {
        lastFolderTitle = title;
        return folderToChoose;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString& label, const QString&) override
    {
        textLabels << label;
        if (textAnswers.isEmpty())
            return std::nullopt;
        return textAnswers.takeFirst();
    }
    bool confirm(QWidget*, const QString&, const QString& text, const QString&) override
    {
        confirmTexts << text;
        return confirmAnswer;
    }
};

// Installs a double for the lifetime of the scope.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs* d) { setDialogs(d); }
    ~ScopedDialogs() { setDialogs(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};
