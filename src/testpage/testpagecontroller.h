// The hidden test page (TabSheet1): developer actions on the preview engine and the
// conversion. Its storage controls (ComboBox8, ComboBox9, Edit3, Edit4) and its small MIDI
// file browser belong to the Format page, the conversion and the main form respectively.
#pragma once

#include "convert/core/conversion.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct TestPageUi;
struct MainWindowUi;
struct FilesPageUi;
struct AppState;
namespace player {
class Preview;
}

// What the page uses of the other parts of the main window.
struct TestPageLinks {
    // The open dialog's file list (OpenDialog1), shared with "Add files...".
    std::function<QStringList&()> openDialogFiles;
    // ConvertOneFile(OutputPath, SourcePath, format) of the conversion.
    std::function<ConversionOutcome(const QString&, const QString&, OutputFormat)> convertOneFile;
    // The preview player's OpenForPreview(path).
    std::function<bool(const QString&)> openForPreview;
};

class TestPageController : public QObject {
    Q_OBJECT
public:
    // files: the new format the export takes; window: the dialogs' owner and the pages;
    // preview: what "play" and "stop" act on.
    TestPageController(TestPageUi& ui, MainWindowUi& window, const FilesPageUi& files, AppState& state,
                       player::Preview& preview, TestPageLinks links, QObject* parent = nullptr);

    // "click here to open a file...": the chosen file becomes OpenedFilePath; the page has no
    // player of its own, so the preview is emptied and the failure to play is reported.
    void btnOpenClick();
    // "export wav": converts the file last chosen in the open dialog into the settings folder
    // (a folder, so no output results) in the format chosen on the Files page.
    void Button1Click();
    // "play": the file selected in FileListBox1 into the player, started from the beginning.
    void Button4Click();
    // "stop": stops the preview stream.
    void Button5Click();
    void ScrollBar1Change();
    // A tempo factor for the player's time display only (not the sound, not ThinTrackBar2).
    void ScrollBar2Change();
    // "get tempo": inert. Its tempo would come from a MIDI file's tempo map, and no MIDI
    // file can be opened (the engine has no MIDI decoder).
    void Button6Click();
    // "Button8": asks for page index 4, which does not exist: no page is active afterwards.
    void Button8Click();

    // The last conversion "export wav" ran (for inspection).
    ConversionOutcome LastExport;

private:
    TestPageUi& ui;
    MainWindowUi& window;
    const FilesPageUi& files;
    AppState& state;
    player::Preview& preview;
    TestPageLinks links;
};
