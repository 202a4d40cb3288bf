/*
 * Turns a click on the main window's help link into a topic of the branding's help file, and a
 * click on the About link into the about box. The active page gives a context number and the
 * edition flag gives the file; both go to the running help viewer.
 */
#include "help/contexthelp.h"

#include "help/aboutbox.h"
#include "help/branding.h"
#include "help/helpviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>

int HelpContextForPage(int pageIndex)
{
    static const int contexts[] = {200, 210, 220, 230};
    return pageIndex >= 0 && pageIndex < 4 ? contexts[pageIndex] : 0;
}

QString HelpFilePath(int EditionFlag, const QString& programFolder)
{
    const QString name = BrandingFor(EditionFlag).helpFileName;
    const QDir program(programFolder);
    const QString beside = program.filePath(name);
    if (QFileInfo(beside).isFile()) return beside;
    // For a program in /usr/bin this gives /usr/share/zephra-audio-converter; cleanPath then
    // removes the "..".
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
    // Set before the checks below, so HelpFile is up to date even when no topic can be shown.
    HelpFile = HelpFilePath(state_.EditionFlag, programFolder_);
    const int context = HelpContextForPage(ActivePageIndex(ui_.PageControl1));
    if (context == 0) return;
    if (HelpViewer* viewer = HelpViewer::instance()) viewer->ShowContext(HelpFile, context);
}

void ContextHelp::Label10Click()
{
    // Does nothing until setAboutBox has supplied the box.
    if (aboutBox_) aboutBox_->ShowModal();
}
