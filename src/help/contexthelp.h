// Context help and the About link of the main window.
#pragma once

#include "shared/core/appstate.h"
#include "shared/widgets/controls.h"  // ActivePageIndex
#include "shared/widgets/mainform.h"

#include <QObject>
#include <QString>

class QTabWidget;
class TForm4;

// The help topic of a page of PageControl1 by index: 200, 210, 220, 230; 0 for none.
int HelpContextForPage(int pageIndex);


// The branding's help file: beside the program, else in the shared data folder of an
// installed program (<prefix>/share/zephra-audio-converter); the path beside the program
// when neither exists.
QString HelpFilePath(int EditionFlag, const QString& programFolder);

class ContextHelp : public QObject {
    Q_OBJECT
public:
    ContextHelp(MainWindowUi& ui, AppState& state, QObject* parent = nullptr);

    // "Help": ShowContextHelp.
    void Label6Click();
    // Opens the branding's help file at the topic of the active page; nothing without a
    // page, a help file or a help viewer.
    void ShowContextHelp();
    // "About": shows the about box modally.
    void Label10Click();

    // The about box Label10Click shows (created after this controller).
    void setAboutBox(TForm4* box) { aboutBox_ = box; }
    // The folder searched for the help file (default: the program's folder).
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // The application's help file, as ShowContextHelp last set it.
    QString HelpFile;

private:
    MainWindowUi& ui_;
    AppState& state_;
    TForm4* aboutBox_ = nullptr;
    QString programFolder_;
};
