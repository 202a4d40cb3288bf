// Driving the real main window in tests: the recording Dialogs double, private configuration
// folders, a real drop of file URLs, and small file helpers.
#pragma once

#include "app/mainwindow.h"
#include "batch/filehelpers.h"
#include "support/testdialogs.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

namespace harness {

// Private HOME, configuration and runtime folders for the process.
class PrivateEnvironment {
public:
    PrivateEnvironment()
    {
        qputenv("HOME", QFile::encodeName(dir.path() + "/home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path() + "/runtime"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path() + "/cache"));
        for (const char* sub : {"/home", "/config", "/runtime"})
            QDir().mkpath(dir.path() + sub);
    }
    QTemporaryDir dir;
};

// The main window as the program builds it, without a sound card, with the hidden windows.
struct Window {
    Window()
    {
        setDialogs(&dialogs);
        form = std::make_unique<TForm1>(StartupOptions{.engineDevice = 0});
        form->CreateSecondaryWindows();
        form->show();
    }
    ~Window()
    {
        form.reset();
        setDialogs(nullptr);
    }
    TForm1* operator->() { return form.get(); }

    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

// Delivers a drop of file URLs onto the middle of the window, as a file manager would.
inline bool drop(QWidget* window, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent ev(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &ev);
    return ev.isAccepted();
}

inline QStringList column(QTreeWidget* lv, int c)
{
    QStringList out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        out << lv->topLevelItem(i)->text(c);
    return out;
}

inline void setChecked(QTreeWidget* lv, const QString& path, bool checked)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(2) == path)
            lv->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace harness
