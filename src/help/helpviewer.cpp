/*
 * Runs one help viewer for the whole program and shows pages of .qch files in a single reused
 * window. StartHelpModule sets up a writable help collection and creates the viewer;
 * ShutdownHelpModule, also run when the application quits, takes it down. A request first
 * registers its file with the engine, then looks up the page's qthelp address and passes it to the
 * browser, which reads the content back through the engine.
 */
#include "help/helpviewer.h"

#include "shared/core/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QPointer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

std::unique_ptr<HelpViewer> g_viewer;
// Keeps the options until the application exists: the start-up routine is a plain function pointer
// and cannot carry them itself.
HelpModuleOptions g_pendingOptions;

// A text browser that takes its pages and pictures from the help collection and hands
// links that leave the help file to the desktop's browser.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine)
    {
        setOpenLinks(true);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(url);
        });
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme() == QLatin1String("qthelp")) return engine_->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

    // A clicked web link also arrives here, after anchorClicked has sent it to the desktop's
    // browser. Ignoring it keeps the current help page in place.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override
    {
        if (url.scheme() == QLatin1String("qthelp")) QTextBrowser::doSetSource(url, type);
    }

private:
    QHelpEngineCore* engine_;
};

void warnUnavailable()
{
    dialogs().message(nullptr, QCoreApplication::translate("HelpViewer", "Warning!"), HelpUnavailableText(), Dialogs::Icon::Warning);
}

}  // namespace

QString HelpUnavailableText()
{
    return QCoreApplication::translate("HelpViewer",
                                       "Unable to view help (*.qch). Update the Qt help system: install the "
                                       "\"libqt6help6\" and \"libqt6sql6-sqlite\" packages.");
}

bool startViewer(const HelpModuleOptions& options)
{
    if (!QSqlDatabase::isDriverAvailable(options.sqlDriver)) return false;
    std::unique_ptr<QTemporaryDir> temp;
    QString folder = options.collectionFolder;
    if (folder.isEmpty()) {
        temp = std::make_unique<QTemporaryDir>();
        if (!temp->isValid()) return false;
        folder = temp->path();
    }
    auto engine = std::make_unique<QHelpEngineCore>(folder + QStringLiteral("/help.qhc"));
    // Registering a help file writes to the collection, which Qt 6 treats as read-only by default.
    engine->setReadOnly(false);
    if (!engine->setupData()) return false;
    // The viewer takes over the folder with the engine, as the collection must stay on disk while
    // in use. On the early returns above, engine is destroyed before temp, so the database closes
    // before its folder is removed.
    g_viewer.reset(new HelpViewer(std::move(temp), std::move(engine)));
    // Help windows must go while the application still exists: a program whose module
    // shutdown runs after the application object is gone has them closed when the loop ends.
    static QPointer<QCoreApplication> hooked;
    // A restart within the same application must not connect a second time. The QPointer clears
    // itself when the application object goes, so a new one gets its own connection.
    if (hooked != QCoreApplication::instance()) {
        hooked = QCoreApplication::instance();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                         [] { ShutdownHelpModule(); });
    }
    return true;
}

bool StartHelpModule(const HelpModuleOptions& options)
{
    // A viewer that is already running is kept, and the new options are ignored.
    if (g_viewer) return true;
    if (!QCoreApplication::instance()) {
        // The help engine and the warning need the application object: start once it runs.
        g_pendingOptions = options;
        qAddPreRoutine([] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { StartHelpModule(g_pendingOptions); }, Qt::QueuedConnection);
        });
        return false;
    }
    if (startViewer(options)) return true;
    warnUnavailable();
    return false;
}

void ShutdownHelpModule()
{
    if (!g_viewer) return;
    g_viewer->CloseAll();
    g_viewer.reset();
}

HelpViewer* HelpViewer::instance()
{
    return g_viewer.get();
}

HelpViewer::HelpViewer(std::unique_ptr<QTemporaryDir> tempFolder, std::unique_ptr<QHelpEngineCore> engine)
    : tempFolder_(std::move(tempFolder)), engine_(std::move(engine))
{
}

HelpViewer::~HelpViewer()
{
    // The browser holds a bare pointer to the engine, so the window has to go first.
    CloseAll();
    // The engine closes its database before its folder goes.
    engine_.reset();
}

QString HelpViewer::registerFile(const QString& helpFile)
{
    if (!QFileInfo(helpFile).isFile()) return {};
    const QString ns = QHelpEngineCore::namespaceName(helpFile);
    if (ns.isEmpty()) return {};
    const QString canonical = QFileInfo(helpFile).canonicalFilePath();
    if (engine_->registeredDocumentations().contains(ns)) {
        if (QFileInfo(engine_->documentationFileName(ns)).canonicalFilePath() == canonical) return ns;
        // The namespace is registered from another path, for example the other copy of the same
        // help file. The engine accepts a namespace once, so the old entry must go before the new
        // file can be registered.
        engine_->unregisterDocumentation(ns);
    }
    return engine_->registerDocumentation(canonical) ? ns : QString();
}

bool HelpViewer::ShowContext(const QString& helpFile, int context)
{
    const QString ns = registerFile(helpFile);
    if (ns.isEmpty()) return false;
    // Context 210 is looked up as "context-210". Files registered earlier stay in the collection
    // and may use the same identifier, so the address's host, which is the namespace, picks out
    // the requested file.
    for (const QHelpLink& link : engine_->documentsForIdentifier(QStringLiteral("context-%1").arg(context))) {
        if (link.url.host() == ns) return show(link.url, link.title);
    }
    return false;
}

bool HelpViewer::ShowTopic(const QString& helpFile, const QString& topic)
{
    const QString ns = registerFile(helpFile);
    if (ns.isEmpty()) return false;
    // Pages are looked up under the virtual folder "doc", so a help file has to be built with that
    // name.
    const QUrl url = engine_->findFile(QUrl(QStringLiteral("qthelp://%1/doc/%2").arg(ns, topic)));
    if (!url.isValid()) return false;
    return show(url, topic);
}

bool HelpViewer::ShowTableOfContents(const QString& helpFile)
{
    return ShowTopic(helpFile, QStringLiteral("index.html"));
}

bool HelpViewer::show(const QUrl& url, const QString& title)
{
    // Closing the window deletes it and clears window_, so the next request builds a new one;
    // otherwise the open window changes page.
    if (!window_) {
        window_ = new QWidget(nullptr, Qt::Window);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setObjectName(QStringLiteral("HelpWindow"));
        // An open help window does not keep the program running once the main window closes.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        window_->resize(640, 520);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new HelpBrowser(engine_.get(), window_);
        layout->addWidget(browser_);
        connect(window_, &QObject::destroyed, this, [this] { browser_ = nullptr; });
    }
    browser_->setSource(url);
    // The title can be read only after setSource has loaded the page.
    window_->setWindowTitle(browser_->documentTitle().isEmpty() ? title : browser_->documentTitle());
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

void HelpViewer::CloseAll()
{
    // Deletes at once, where close() would leave the deletion to the event loop, which may have
    // ended by shutdown. With no window this deletes a null pointer, which is harmless.
    delete window_.data();
    browser_ = nullptr;
}

QTextBrowser* HelpViewer::browser() const
{
    return window_ ? browser_ : nullptr;
}
