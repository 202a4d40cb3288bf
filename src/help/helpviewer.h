// The program's help viewer: shows pages of a compiled help file (.qch) in a help window.
//
// The Qt help engine keeps the files it shows in a collection (.qhc), which is created in a
// private temporary folder, never beside the program. The viewer can start when the help
// engine's SQLite driver is there and the collection can be set up; otherwise the module
// start-up warns once and every help request stays silent.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QHelpEngineCore;
class QTemporaryDir;
class QTextBrowser;
class QWidget;

struct HelpModuleOptions {
    // The SQL driver the help engine needs.
    QString sqlDriver = QStringLiteral("QSQLITE");
    // Where the collection goes; empty: a new temporary folder, removed at shutdown.
    QString collectionFolder;
};

// The warning shown (caption "Warning!") when the viewer cannot start.
QString HelpUnavailableText();

// Module start-up. Creates the viewer, or shows the warning once when it cannot start.
// Returns whether the viewer started. Called before the application object exists, it
// starts the viewer as soon as the application's event loop first runs and returns false.
bool StartHelpModule(const HelpModuleOptions& options = {});
// Module shutdown: closes every help window and releases the viewer and its collection.
void ShutdownHelpModule();

class HelpViewer : public QObject {
    Q_OBJECT
public:
    // The running viewer, or nullptr when help cannot be shown.
    static HelpViewer* instance();

    ~HelpViewer() override;

    // Shows the topic that a context number maps to ("context-<n>" in the help file).
    // false when the file or the context is unknown; nothing is shown then.
    bool ShowContext(const QString& helpFile, int context);
    // Shows a page of the help file by its name inside the file ("files.html").
    bool ShowTopic(const QString& helpFile, const QString& topic);
    // Shows the help file's contents page.
    bool ShowTableOfContents(const QString& helpFile);
    // Closes every help window the viewer opened.
    void CloseAll();

    // The help window's browser while a help window exists (for inspection), else nullptr.
    QTextBrowser* browser() const;

private:
    friend bool startViewer(const HelpModuleOptions&);
    HelpViewer(std::unique_ptr<QTemporaryDir> tempFolder, std::unique_ptr<QHelpEngineCore> engine);
    // Registers helpFile in the collection; returns its namespace, or "" on failure.
    QString registerFile(const QString& helpFile);
    bool show(const QUrl& url, const QString& title);

    std::unique_ptr<QTemporaryDir> tempFolder_;
    std::unique_ptr<QHelpEngineCore> engine_;
    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};
