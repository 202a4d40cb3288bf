#include "app/mainwindow.h"

#include "app/enginesession.h"
#include "app/mainformbuilder.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/qtdialogs.h"
#include "settings/core/settingsfile.h"
#include "engine/engine.h"
#include "shared/core/tempokeylimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>
#include <utility>

TForm1::TForm1(const StartupOptions& options, QWidget* parent) : QMainWindow(parent), options_(options)
{
    setDefaultDialogs(&qtDialogs());
    buildMainForm(this, ui);
    connect(ui.PageControl1, &QTabWidget::currentChanged, this, &TForm1::onPageChanged);
    ui.BitBtn10->installEventFilter(this);

    // Stopping the preview is the player's Stop button, whoever asks for it.
    const auto stopPreview = [this] { ui.BitBtn11->click(); };
    fileList = std::make_unique<FileListController>(ui, ui, state, stopPreview);
    formatPage = std::make_unique<FormatPageController>(ui, ui);
    presets = std::make_unique<PresetController>(ui, ui, ui.ComboBox1, *formatPage);
    overwritePrompt = std::make_unique<TForm2>(this);
    progress = std::make_unique<TForm3>(this);
    conversion = std::make_unique<ConversionController>(ui, ui, ui, *formatPage, *progress, preview);
    batch = std::make_unique<BatchController>(
        ui, ui, ui, state, *conversion, *progress, *overwritePrompt, preview,
        BatchLinks{[this] { fileList->QueueCheckedFiles(); }, stopPreview,
                   [this](const QString& path) { return fileList->FiguresOf(path); }, fileList->Analyser(),
                   [this] {
                       const QTreeWidgetItem* current = ui.ListView1->currentItem();
                       return current ? current->text(FileListController::PathColumn) : QString();
                   },
                   [this] {
                       QStringList paths;
                       for (int i = 0; i < ui.ListView1->topLevelItemCount(); ++i)
                           paths << ui.ListView1->topLevelItem(i)->text(FileListController::PathColumn);
                       return paths;
                   }});
    // A close request during a batch waits for the batch to end.
    connect(batch.get(), &BatchController::batchFinished, this, [this] {
        if (closeAfterBatch_)
            close();
    });
    // The desktop follows a batch: progress on the task bar entry, and a notification when a
    // long one ends while the user is in another program.
    connect(batch.get(), &BatchController::progressed, this,
            [this](int percent) { desktop.showProgress(percent / 100.0); });
    connect(batch.get(), &BatchController::concluded, this,
            [this](int converted, int failed, int skipped, qint64 elapsedMs, bool cancelled) {
                desktop.hideProgress();
                if (!cancelled && wantsNotice(elapsedMs, QApplication::activeWindow() != nullptr)) {
                    const BatchNotice notice = batchNotice(converted, failed, skipped);
                    desktop.notify(notice.summary, notice.body);
                }
            });
    player = std::make_unique<PlayerController>(ui, ui, ui, ui, preview);
    player->InstallShortcuts();
    wireTargetMode();
    settings = std::make_unique<SettingsStore>(ui, state);
    // The window's size and place and the list's column widths, after the controls' lines.
    settings->addLine(
        QStringLiteral("MainWindowGeometry"), [this] { return QString::fromLatin1(saveGeometry().toBase64()); },
        [this](const QString& value) { restoreGeometry(QByteArray::fromBase64(value.toLatin1())); });
    settings->addLine(
        QStringLiteral("ListColumnWidths"), [this] { return fileList->ColumnWidthsText(); },
        [this](const QString& value) { fileList->RestoreColumnWidths(value); });
    // The Destination page's output names.
    settings->addLine(
        QStringLiteral("CheckBoxKeepFolders"), [this] { return settingsfile::TruthText(ui.CheckBoxKeepFolders->isChecked()); },
        [this](const QString& value) { ui.CheckBoxKeepFolders->setChecked(settingsfile::ParseTruth(value).value_or(false)); });
    settings->addLine(
        QStringLiteral("EditNamePattern"), [this] { return ui.EditNamePattern->text(); },
        [this](const QString& value) { ui.EditNamePattern->setText(value); });
    // The fine pitch and "to A440", after the lines earlier versions wrote.
    settings->addLine(
        QStringLiteral("PreviewCents"), [this] { return QString::number(ui.SpinEditCents->value()); },
        [this](const QString& value) {
            bool ok = false;
            const int cents = value.toInt(&ok);
            if (ok && cents >= tempokey::kMinCents && cents <= tempokey::kMaxCents)
                ui.SpinEditCents->setValue(cents);
        });
    settings->addLine(
        QStringLiteral("TargetA440"), [this] { return settingsfile::TruthText(ui.CheckBoxToA440->isChecked()); },
        [this](const QString& value) { ui.CheckBoxToA440->setChecked(settingsfile::ParseTruth(value).value_or(false)); });
    help = std::make_unique<ContextHelp>(ui, state);
    testPage = std::make_unique<TestPageController>(
        ui, ui, ui, state, preview,
        TestPageLinks{[this]() -> QStringList& { return fileList->OpenDialog1Files; },
                      [this](const QString& out, const QString& source, OutputFormat format) {
                          return conversion->ConvertOneFile(out, source, format);
                      },
                      [this](const QString& path) { return player->OpenForPreview(path); }});

    FormCreate();
}

TForm1::~TForm1()
{
    // A window destroyed without its close step (tests) still leaves the engine closed,
    // so that the next window can open it; a device still opening is waited for first.
    if (closeStepDone_) return;
    const bool opened = deviceOpener_.wait() || engineOpened_;
    if (opened) {
        preview.close();
        engine::closeDevice();
    }
}

TForm1* TForm1::of(const MainFormUi& ui)
{
    return qobject_cast<TForm1*>(ui.TForm1);
}

TForm1* TForm1::of(const QWidget* w)
{
    return w ? qobject_cast<TForm1*>(w->window()) : nullptr;
}

// Target mode: the preview plays the loaded file at its own tempo and key, worked out as a
// conversion would; the slider or the key list that a target replaces is disabled.
void TForm1::wireTargetMode()
{
    player->ownTempoKey = [this](const QString& path) -> std::optional<PlayerController::OwnTempoKey> {
        const tempokey::Target target = conversion->TempoKeyTarget();
        if (!target.bpm && !target.key && !target.tuneA440)
            return std::nullopt;
        const std::optional<FileFigures> f = fileList->FiguresOf(path);
        const tempokey::Plan plan = tempokey::planFile(f ? f->bpm : std::nullopt, f ? f->key : std::nullopt, target,
                                                       f ? f->tuningHz : std::nullopt);
        return PlayerController::OwnTempoKey{plan.tempoPercent, plan.keyShift, plan.cents};
    };
    player->tuningOf = [this](const QString& path) -> std::optional<double> {
        const std::optional<FileFigures> f = fileList->FiguresOf(path);
        return f ? f->tuningHz : std::nullopt;
    };
    const auto refresh = [this] {
        ui.ThinTrackBar2->setEnabled(!ui.CheckBoxToBpm->isChecked());
        ui.ComboBox4->setEnabled(!ui.CheckBoxToKey->isChecked());
        ui.SpinEditCents->setEnabled(!ui.CheckBoxToA440->isChecked());
        ui.LabelTuneA440->setEnabled(!ui.CheckBoxToA440->isChecked());
        player->RefreshTempoKey();
    };
    connect(ui.CheckBoxToBpm, &QCheckBox::toggled, this, refresh);
    connect(ui.CheckBoxToKey, &QCheckBox::toggled, this, refresh);
    connect(ui.CheckBoxToA440, &QCheckBox::toggled, this, refresh);
    connect(ui.SpinEditBpm, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(ui.ComboBoxToKey, &QComboBox::currentIndexChanged, this, refresh);
    connect(fileList.get(), &FileListController::analysed, this, [this](const QString& path) {
        if (path == preview.path())
            player->RefreshTempoKey();
    });
}

void TForm1::CreateSecondaryWindows()
{
    aboutBox = std::make_unique<TForm4>(state.EditionFlag, this);
    help->setAboutBox(aboutBox.get());
}

QString TForm1::GetAppDataFolder() const
{
    return settingsfile::ConfigFolder();
}

void TForm1::ReportEngineError(const QString& message)
{
    ::ReportEngineError(this, message);
}

void TForm1::FormCreate()
{
    // Branding.
    state.EditionFlag = 1;
    if (state.EditionFlag == 1) {
        setWindowTitle(QStringLiteral("ZEPHRA! Audio Converter"));
        setApplicationTitle(QStringLiteral("ZEPHRA! Audio Converter"));
    }
    // The test page's tab stays hidden unless the marker file reveals it (below).
    ui.PageControl1->setTabVisible(3, false);
    // The settings folder with any missing parents; a failure is not reported (settings are
    // then not saved).
    state.SettingsFolder = GetAppDataFolder() + QStringLiteral("NorvaleAudioConverter/");
    if (state.EditionFlag == 1) state.SettingsFolder = GetAppDataFolder() + QStringLiteral("ZephraAudioConverter/");
    settingsfile::MakeSettingsFolder(state.SettingsFolder);
    // The shared lists.
    state.KnownPaths.clear();
    state.SettingsLines.clear();
    state.QueuedPaths.clear();
    // The window's layout size is also its smallest.
    setMinimumHeight(mainFormClientSize().height());
    setMinimumWidth(mainFormClientSize().width());
    // Files may be dropped on the window.
    setAcceptDrops(true);
    // The list's columns fit what they show in the window's font, unless the settings
    // remember the user's widths.
    fileList->FitColumnsToContent();
    // The path column follows "Show path" before the settings are restored.
    fileList->CheckBox3Click();
    // The saved settings.
    settings->LoadSettings();
    // The MP3 and WMA lists follow the restored sample rates.
    formatPage->ComboBox5Change();
    formatPage->ComboBox7Change();
    // The marker file in the working folder reveals the test page.
    ui.PageControl1->setTabVisible(3, QFileInfo::exists(QStringLiteral("showalltabs.txt")));
    // The audio engine. A sound system may take seconds to answer (or never), so the device
    // opens on a thread of its own and the window does not wait for it: its outcome arrives
    // in EngineSettled. The "no sound" device starts no sound system and opens at once.
    if (options_.engineDevice == 0) {
        const engine::Status opened = engine::openDevice(engine::OutputDevice::NoSound);
        EngineSettled(opened.ok(), opened.error().number());
    } else {
        player->DeviceOpening();
        connect(&deviceOpener_, &DeviceOpener::settled, this, &TForm1::EngineSettled);
        deviceOpener_.start(options_.engineDevice, 44100);
    }
    // The test page's reverb slider starts at 10.
    ui.tbrReverb->setValue(10);
    loadEnginePlugins();
}

void TForm1::EngineSettled(bool opened, int code)
{
    // After the close step the device is closed already; nothing is left to report.
    if (closeStepDone_) return;
    engineOpened_ = opened;
    if (!opened) ::ReportEngineError(this, tr("Error initializing audio!"), code);
    player->DeviceSettled();
}

void TForm1::FormClose()
{
    if (closeStepDone_) return;
    closeStepDone_ = true;
    preview.close();
    // A device still opening is closed once its opener has returned (the engine gives up
    // on a device in bounded time).
    deviceOpener_.wait();
    engine::closeDevice();
    engineOpened_ = false;
    // The settings are written last, after the engine is closed.
    settings->SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // During a batch a close request acts as Cancel; the window closes once the batch loop
    // has returned and the engine is idle, never under a running conversion.
    if (batch && batch->batchActive()) {
        closeAfterBatch_ = true;
        batch->requestCancel();
        e->ignore();
        return;
    }
    // Otherwise the window always closes: once the engine is closed it could not work on.
    FormClose();
    e->accept();
}

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (placed_) return;
    placed_ = true;
    // Centred on the screen when first shown.
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::onPageChanged(int index)
{
    QWidget* page = ui.PageControl1->widget(index);
    if (page == ui.TabSheet2) TabSheet2Show();
    else if (page == ui.TabSheet3) TabSheet3Show();
    else if (page == ui.TabSheet4) TabSheet4Show();
    // The test page has no show handler: drops stay as they were.
}

void TForm1::TabSheet2Show()
{
    setAcceptDrops(true);
}

void TForm1::TabSheet3Show()
{
    setAcceptDrops(false);
}

void TForm1::TabSheet4Show()
{
    setAcceptDrops(false);
}

void TForm1::BitBtn10MouseUp()
{
    ui.ListView1->setFocus(Qt::OtherFocusReason);
}

void logSwallowedException(const QString& handler, const QString& what)
{
    // Straight to standard error, whatever Qt's message handler does with its own log.
    const QByteArray line = QStringLiteral("zephra-audio-converter: an exception escaped the handler of %1 and was "
                                           "swallowed: %2\n")
                                .arg(handler, what)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void TForm1::ApplicationEvents1Exception(const QString& handler, const QString& what)
{
    // Swallowed: no message. The handler that raised it has ended; the log keeps a trace.
    logSwallowedException(handler, what);
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui.BitBtn10 && e->type() == QEvent::MouseButtonRelease) {
        // The focus moves once the button has handled this release: a button that loses
        // the focus while pressed drops its pressed state and would emit no click.
        QMetaObject::invokeMethod(this, &TForm1::BitBtn10MouseUp, Qt::QueuedConnection);
        return false;
    }
    return QMainWindow::eventFilter(watched, e);
}

QStringList TForm1::droppedPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    if (acceptDrops() && isEnabled() && e->mimeData()->hasUrls()) e->acceptProposedAction();
    else e->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* e)
{
    if (acceptDrops() && isEnabled() && e->mimeData()->hasUrls()) e->acceptProposedAction();
    else e->ignore();
}

void TForm1::dropEvent(QDropEvent* e)
{
    // A drop while a batch runs (window disabled) or off the Files page is only released.
    if (!acceptDrops() || !isEnabled()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    [[maybe_unused]] const QStringList paths = droppedPaths(e->mimeData());
    fileList->HandleDroppedFiles(paths);
}

void TForm1::OpenFiles(const QStringList& paths)
{
    if (paths.isEmpty()) return;
    if (!isEnabled()) {
        waitingFiles_ += paths;
        return;
    }
    ui.PageControl1->setCurrentWidget(ui.TabSheet2);
    fileList->HandleDroppedFiles(paths);
}

void TForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::EnabledChange && isEnabled() && !waitingFiles_.isEmpty()) {
        // After the batch has finished its own work on the re-enabled window.
        QMetaObject::invokeMethod(this, [this] { OpenFiles(std::exchange(waitingFiles_, {})); }, Qt::QueuedConnection);
    }
}
