// The main window TForm1: owns the controls, the shared state and one controller per
// subsystem; runs the creation and close steps and switches file drops with the pages.
#pragma once

#include "shared/core/appstate.h"
#include "shared/core/deviceopener.h"
#include "shared/widgets/mainform.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

#include "filelist/filelistcontroller.h"
#include "convert/conversioncontroller.h"
#include "convert/formatpage.h"
#include "convert/presetcontroller.h"
#include "convert/progresswindow.h"
#include "convert/batchcontroller.h"
#include "convert/overwriteprompt.h"
#include "player/core/preview.h"
#include "player/enginepreview.h"
#include "player/playercontroller.h"
#include "settings/settingsstore.h"
#include "help/aboutbox.h"
#include "help/contexthelp.h"
#include "help/helpviewer.h"
#include "testpage/testpagecontroller.h"
#include "desktop/desktopsignals.h"

class QMimeData;

struct StartupOptions {
    // The engine's output device: -1 the default device, 0 "no sound" (tests).
    int engineDevice = -1;
};

// One line on standard error: the exception `what` escaped `handler` and was swallowed.
void logSwallowedException(const QString& handler, const QString& what);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const StartupOptions& options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window that holds these controls (ui.TForm1), or nullptr.
    static TForm1* of(const MainFormUi& ui);
    // The main window a widget belongs to, or nullptr.
    static TForm1* of(const QWidget* w);

    MainFormUi ui;
    AppState state;

    // Made before the objects that use them, which get references; destroyed after them.
    EnginePreview previewEngine;
    ::player::Preview preview{previewEngine};  // the one owner of the preview's stream
    std::unique_ptr<FileListController> fileList;
    std::unique_ptr<FormatPageController> formatPage;
    std::unique_ptr<PresetController> presets;
    std::unique_ptr<TForm3> progress;  // the progress window
    std::unique_ptr<ConversionController> conversion;
    std::unique_ptr<TForm2> overwritePrompt;
    std::unique_ptr<BatchController> batch;
    std::unique_ptr<PlayerController> player;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ContextHelp> help;
    std::unique_ptr<TForm4> aboutBox;  // created with the other windows
    std::unique_ptr<TestPageController> testPage;
    // The batch's progress on the task bar entry and its notification at the end.
    DesktopSignals desktop{QStringLiteral("com.example.zephra.audioconverter"), QStringLiteral("ZEPHRA! Audio Converter")};

    // The about box (the overwrite prompt and the progress window are made with the
    // controllers that use them).
    void CreateSecondaryWindows();

    // The creation step; runs once, from the constructor.
    void FormCreate();
    // The sound device's outcome, on the user-interface thread (code: the engine's error
    // code for it): a failure is reported; a Play that waited for it runs.
    void EngineSettled(bool opened, int code);
    // The close step: free the preview stream, close the engine, save the settings.
    // Runs once, when the window closes.
    void FormClose();

    QString GetAppDataFolder() const;
    void ReportEngineError(const QString& message);

    // Page-show handlers: drops are accepted while the Files page shows.
    void TabSheet2Show();
    void TabSheet3Show();
    void TabSheet4Show();
    void BitBtn10MouseUp();

    // Swallows an exception that escaped an event handler (see the application object):
    // no message, one line on standard error naming where it escaped (`handler`: the
    // event and the object that handled it) and what it said.
    void ApplicationEvents1Exception(const QString& handler, const QString& what);

    // Files named on the command line or handed over by another copy: the Files page is
    // shown and they are added as a drop adds them. While a batch runs they wait and are
    // added when it ends.
    void OpenFiles(const QStringList& paths);

    bool dropAcceptance() const { return acceptDrops(); }
    // The local file paths of a drop, in the drop's order.
    static QStringList droppedPaths(const QMimeData* mime);

    // The sound device is open (false while it is still opening).
    bool engineOpened() const { return engineOpened_; }
    bool engineOpening() const { return deviceOpener_.pending(); }
    bool closeStepDone() const { return closeStepDone_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onPageChanged(int index);
    void wireTargetMode();

    QStringList waitingFiles_;  // OpenFiles during a batch
    StartupOptions options_;
    DeviceOpener deviceOpener_;
    bool engineOpened_ = false;
    bool closeStepDone_ = false;
    bool closeAfterBatch_ = false;  // a close request arrived during a batch
    bool placed_ = false;
};
