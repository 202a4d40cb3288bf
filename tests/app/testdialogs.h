// A Dialogs double that records every message instead of showing it.
#pragma once

#include "app/shell/dialogs.h"

#include <QStringList>

class RecordingDialogs : public Dialogs {
public:
    struct Message {
        QString caption;
        QString text;
        Icon icon;
    };
    QList<Message> messages;
    QStringList filesToOpen;
    QString folderToChoose;

    void message(QWidget*, const QString& caption, const QString& text, Icon icon) override
    {
        messages.append({caption, text, icon});
    }
    QStringList openFiles(QWidget*, const QString&) override { return filesToOpen; }
    QString chooseFolder(QWidget*, const QString&) override { return folderToChoose; }
};

// Installs a double for the lifetime of the scope.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs* d) { setDialogs(d); }
    ~ScopedDialogs() { setDialogs(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};
