#include "help/contexthelp.h"

#include "help/aboutbox.h"
#include "help/branding.h"
#include "help/helpviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>

namespace {
const char* const kNoPage = "zephraNoPageActive";
const char* const kNoPageHooked = "zephraNoPageHooked";
}  // namespace

int HelpContextForPage(int pageIndex)
{
    static const int contexts[] = {200, 210, 220, 230};
    return pageIndex >= 0 && pageIndex < 4 ? contexts[pageIndex] : 0;
}

int ActivePageIndex(const QTabWidget* pages)
{
    if (pages->property(kNoPage).toBool()) return -1;
    return pages->currentIndex();
}

void ShowNoPage(QTabWidget* pages)
{
    auto* stack = pages->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!stack) return;
    pages->setProperty(kNoPage, true);
    stack->hide();
    if (pages->property(kNoPageHooked).toBool()) return;
    pages->setProperty(kNoPageHooked, true);
    // Picking any tab, the marked one too, shows its page again.
    auto restore = [pages, stack] {
        if (!pages->property(kNoPage).toBool()) return;
        pages->setProperty(kNoPage, false);
        stack->show();
    };
    QObject::connect(pages, &QTabWidget::tabBarClicked, pages, restore);
    QObject::connect(pages, &QTabWidget::currentChanged, pages, restore);
}

QString HelpFilePath(int EditionFlag, const QString& programFolder)
{
    const QString name = BrandingFor(EditionFlag).helpFileName;
    const QDir program(programFolder);
    const QString beside = program.filePath(name);
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed = program.filePath(QStringLiteral("../share/zephra-audio-converter/") + name);
    if (QFileInfo(installed).isFile()) return QDir::cleanPath(installed);
    return beside;
}

ContextHelp::ContextHelp(MainWindowUi& ui, AppState& state, QObject* parent)
    : QObject(parent), ui_(ui), state_(state), programFolder_(QCoreApplication::applicationDirPath())
{
    connect(ui_.Label6, &LinkLabel::clicked, this, &ContextHelp::Label6Click);
    connect(ui_.Label10, &LinkLabel::clicked, this, &ContextHelp::Label10Click);
}

void ContextHelp::Label6Click()
{
    ShowContextHelp();
}

void ContextHelp::ShowContextHelp()
{
    HelpFile = HelpFilePath(state_.EditionFlag, programFolder_);
    const int context = HelpContextForPage(ActivePageIndex(ui_.PageControl1));
    if (context == 0) return;
    if (HelpViewer* viewer = HelpViewer::instance()) viewer->ShowContext(HelpFile, context);
}

void ContextHelp::Label10Click()
{
    if (aboutBox_) aboutBox_->ShowModal();
}
