/*
 * Takes a press of Convert through to the closing report. The click checks the destination, fills
 * the queue and shows the progress window with the main window disabled; that window's first tick
 * calls RunBatch, which builds a Batch from a copy of the queue and the controls' settings. The
 * Batch asks and reports through WindowSide and ends in batchEnded, which collects the results and
 * has finishBatch free the main window. The active flag covers this whole span, looping only the
 * part from the first tick on. Separately, a one-thread pool works out the example output name.
 */
#include "convert/batchcontroller.h"

#include "convert/core/cuesheet.h"

#include "shared/core/appstate.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"
#include "shared/core/pathidentity.h"
#include "convert/conversioncontroller.h"
#include "convert/core/batch.h"
#include "convert/core/batchsetup.h"
#include "convert/listfigures.h"
#include "convert/core/batchreport.h"
#include "convert/overwriteprompt.h"
#include "convert/progresswindow.h"
#include "player/core/preview.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <optional>

// The window's side of a running batch: the overwrite prompt, the progress window's texts
// and bar, the encoder command on the test page, and "Delete new files on cancel".
struct BatchController::WindowSide : BatchPrompt, BatchProgress {
    WindowSide(TForm2& prompt, TForm3& progress, ConversionController& conversion, ConversionSettings settings)
        : prompt(prompt), progress(progress), conversion(conversion), settings(std::move(settings)),
          metrics(progress.font())
    {
    }

    OverwriteAnswer askOverwrite(const QString& fileName) override
    {
        switch (prompt.ask(fileName)) {
        case 0:
            return OverwriteAnswer::Overwrite;
        case 1:
            return OverwriteAnswer::OverwriteAll;
        case 3:
            return OverwriteAnswer::SkipAll;
        default:  // Skip, or no answer at all: nothing is overwritten
            return OverwriteAnswer::Skip;
        }
    }

    // The count of started files and the file started last.
    void fileStarted(const QString& source, const QString& output, int started, int count) override
    {
        // Paths are measured in pixels of the progress window's font, because kPathLabelWidth is a
        // width on screen and not a number of characters.
        const auto width = [this](const QString& s) { return metrics.horizontalAdvance(s); };
        progress.showFile(QCoreApplication::translate("BatchController", "Converting %1/%2").arg(started).arg(count),
                          ShortenPath(source, kPathLabelWidth, width), ShortenPath(output, kPathLabelWidth, width));
        conversion.ShowEncoderCommand(settings, output);
    }

    void batchProgress(int percent) override { progress.ProgressBar1->setValue(percent); }
    bool deleteOutputsOnCancel() override { return progress.CheckBox1->isChecked(); }

    TForm2& prompt;
    TForm3& progress;
    ConversionController& conversion;
    const ConversionSettings settings;
    const QFontMetrics metrics;
};

BatchController::BatchController(DestinationPageUi& ui_, FilesPageUi& files_, MainWindowUi& window_, AppState& state_,
                                 ConversionController& conversion_, TForm3& progress_, TForm2& prompt_,
                                 player::Preview& preview_, BatchLinks links_, QObject* parent)
    : QObject(parent), ui(ui_), files(files_), window(window_), state(state_), conversion(conversion_),
      progress(progress_), prompt(prompt_), preview(preview_), links(std::move(links_))
{
    connect(files.BitBtn9, &QPushButton::clicked, this, &BatchController::BitBtn9Click);
    // Clicks and restored settings both change the buttons' state.
    connect(ui.RadioButton1, &QRadioButton::toggled, this, &BatchController::RadioButton1Click);
    connect(ui.RadioButton2, &QRadioButton::toggled, this, &BatchController::RadioButton2Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &BatchController::BitBtn1Click);
    // One thread, so that example jobs run one after another while the user types.
    examplePool.setMaxThreadCount(1);
    connect(ui.EditNamePattern, &QLineEdit::textChanged, this, &BatchController::updateNameExample);
    connect(ui.CheckBoxKeepFolders, &QCheckBox::toggled, this, &BatchController::updateNameExample);
    connect(ui.RadioButton2, &QRadioButton::toggled, this, &BatchController::updateNameExample);
    connect(ui.Edit1, &QLineEdit::textChanged, this, &BatchController::updateNameExample);
    connect(files.ComboBox1, &QComboBox::currentIndexChanged, this, &BatchController::updateNameExample);
    connect(files.ListView1, &QTreeWidget::currentItemChanged, this, &BatchController::updateNameExample);
    // The bar's changes are passed on only while a batch loops; setting it at any other time is
    // not progress.
    connect(progress.ProgressBar1, &QProgressBar::valueChanged, this, [this](int percent) {
        if (looping)
            emit progressed(percent);
    });
    updateDestinationControls();
}

BatchController::~BatchController()
{
    // An example job still uses its pointer to this object when it posts its answer, so it has to
    // end before the object goes away.
    examplePool.waitForDone();
}

OutputNaming BatchController::naming() const
{
    OutputNaming n;
    // checkNamePattern returns the reason a pattern is refused, so empty means valid. A refused
    // pattern leaves the default of OutputNaming in place, and a batch can still name its files.
    if (checkNamePattern(ui.EditNamePattern->text()).isEmpty())
        n.pattern = ui.EditNamePattern->text();
    n.keepFolders = ui.CheckBoxKeepFolders->isChecked() && destinationMode() == DestinationMode::OtherFolder;
    return n;
}

QList<BatchSource> BatchController::batchSources(const QStringList& paths) const
{
    // A CD image's track is listed as its sheet's path and number; it converts as --convert
    // converts it.
    QList<BatchSource> sources;
    sources.reserve(paths.size());
    // Kept across the loop, so that what listedSource stores for one path is at hand for the next.
    QHash<QString, std::optional<CueSheet>> sheets;
    for (const QString& path : paths)
        sources << listedSource(path, sheets);
    if (!naming().keepFolders || paths.isEmpty())
        return sources;
    // The deepest folder every listed file lies in.
    QStringList listed = links.listedSources ? links.listedSources() : QStringList();
    // The paths are added as well, because one of them may be missing from the source list and
    // must still lie below the common folder.
    listed << paths;
    QString common = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : std::as_const(listed)) {
        const QString folder = QFileInfo(path).absolutePath();
        // Climbs until the folder is the common one or lies below it. With /m/a/x.wav and
        // /m/b/y.wav, common starts as /m/a and climbs once to /m. The added slash keeps /m/ab
        // from counting as below /m/a. The root needs its own test, since "/" plus a slash would
        // match no folder and the loop would not end.
        while (common != QLatin1String("/") && folder != common && !folder.startsWith(common + QLatin1Char('/')))
            common = QFileInfo(common).absolutePath();
    }
    for (BatchSource& source : sources)
        source.root = common;
    return sources;
}

void BatchController::updateNameExample()
{
    // Raised before the early returns too, so that a late answer from a worker cannot overwrite
    // the refusal or the cleared label.
    const int request = ++exampleRequest;
    const QString pattern = ui.EditNamePattern->text();
    if (const QString why = checkNamePattern(pattern); !why.isEmpty()) {
        ui.LabelNameExample->setText(why);
        return;
    }
    const QString source = links.selectedSource ? links.selectedSource() : QString();
    // With no pattern and no kept folders the output name holds nothing that needs an example.
    if (source.isEmpty() || (pattern.isEmpty() && !naming().keepFolders)) {
        ui.LabelNameExample->clear();
        return;
    }
    QStringList queue = state.QueuedPaths.items();
    // The selected file need not be queued. Once it is added, indexOf below finds it, and the
    // index fits sources because batchSources keeps the order of its paths.
    if (!queue.contains(source))
        queue << source;
    const QList<BatchSource> sources = batchSources(queue);
    BatchSource one = sources.at(queue.indexOf(source));
    // The controls are read here, on the window's thread; the job below runs on a worker, where
    // widgets must not be touched, and works on these copies.
    const DestinationMode mode = destinationMode();
    const QString folder = ui.Edit1->text();
    const OutputFormat format = chosenFormat();
    const OutputNaming n = naming();
    QPointer<BatchController> self(this);
    examplePool.start([=] {
        // Only this one source is named, so a clash with another queued file's output does not
        // show in the example. BuildOutputPath names the whole queue and does take that into
        // account.
        const QString output = batchOutputs({one}, mode, folder, format, n).constFirst();
        // Sends the answer back to the controller's thread. By the time it runs there the
        // controller may be gone or a newer example asked for, hence both checks.
        QMetaObject::invokeMethod(self.data(), [self, request, output, mode, folder] {
            if (!self || request != self->exampleRequest)
                return;
            // For another folder the path is shown from that folder on: /out/a/b.flac with folder
            // /out shows as a/b.flac.
            const QString shown = mode == DestinationMode::OtherFolder ? QDir(folder).relativeFilePath(output) : output;
            self->ui.LabelNameExample->setText(
                QCoreApplication::translate("DestinationPage", "Example: %1").arg(QDir::toNativeSeparators(shown)));
        });
    });
}

void BatchController::updateDestinationControls()
{
    // Both radio buttons lead here, and one switch toggles both. Reading the state afresh from one
    // button makes the second call harmless.
    const bool other = !ui.RadioButton1->isChecked();
    ui.Edit1->setEnabled(other);
    ui.BitBtn1->setEnabled(other);
}

void BatchController::RadioButton1Click()
{
    updateDestinationControls();
}

void BatchController::RadioButton2Click()
{
    updateDestinationControls();
}

QString BatchController::BrowseForFolder(const QString& title)
{
    return dialogs().chooseFolder(window.TForm1, title);
}

void BatchController::BitBtn1Click()
{
    const QString folder = BrowseForFolder(tr("Choose destination folder"));
    if (!folder.isEmpty())
        ui.Edit1->setText(folder);
}

DestinationMode BatchController::destinationMode() const
{
    return ui.RadioButton1->isChecked() ? DestinationMode::SameFolder : DestinationMode::OtherFolder;
}

QString BatchController::BuildOutputPath(const QString& source) const
{
    // Named as the batch over the queue names it: the queue's other sources and the outputs
    // named before this one are taken.
    QStringList queue = state.QueuedPaths.items();
    qsizetype at = queue.indexOf(source);
    // A source outside the queue is named as if it were added last: with two files queued it
    // becomes index 2 and gets the third output. This needs batchOutputs to give one output per
    // source, in the same order.
    if (at < 0) {
        queue << source;
        at = queue.size() - 1;
    }
    return batchOutputs(batchSources(queue), destinationMode(), ui.Edit1->text(), chosenFormat(), naming()).at(at);
}

OutputFormat BatchController::chosenFormat() const
{
    // No selected row, or a row without a format, falls back to Wav.
    return outputFormatAt(files.ComboBox1->currentIndex()).value_or(OutputFormat::Wav);
}

void BatchController::BitBtn9Click()
{
    if (active)
        return;  // one batch at a time
    // Checked before anything is queued or stopped, so a refusal leaves the queue and the preview
    // as they were. An empty text is no folder either. StartBatch does not repeat this check.
    if (ui.RadioButton2->isChecked() && !QFileInfo(ui.Edit1->text()).isDir()) {
        dialogs().message(window.TForm1, tr("Warning!"), tr("Please choose destination folder!"),
                          Dialogs::Icon::None);
        return;
    }
    if (links.queueCheckedFiles)
        links.queueCheckedFiles();
    // With nothing queued the click ends here without a message, and the preview plays on.
    if (!state.QueuedPaths.isEmpty()) {
        links.stopPreview();
        StartBatch();
    }
}

void BatchController::StartBatch()
{
    if (active || state.QueuedPaths.isEmpty())
        return;
    TForm3* form = &progress;
    // Done once per window and not once per batch; otherwise each further batch would add another
    // cancel connection. The lambda looks at run when Cancel is pressed, so it needs no new
    // connection for a new Batch.
    if (watchedProgress != form) {
        form->installEventFilter(this);
        connect(form, &TForm3::cancelPressed, this, [this] {
            if (run)
                run->cancel();
        });
        watchedProgress = form;
    }
    // Drops the connection of an earlier start whose window closed before its tick. The new one
    // fires once, so later ticks of the same timer do not start the batch again.
    disconnect(tickConnection);
    tickConnection = connect(form, &TForm3::Timer1Timer, this, &BatchController::RunBatch, Qt::SingleShotConnection);
    active = true;
    form->BatchRunning = true;
    // A Cancel of an earlier batch is not this batch's.
    form->CancelRequested = false;
    failures.clear();
    window.TForm1->setEnabled(false);
    // Shown last: the flags and the tick connection must be in place before the window can tick or
    // hide.
    form->show();
}

bool BatchController::eventFilter(QObject* watched, QEvent* event)
{
    // The progress window closed before its first tick: the batch never starts, and the
    // main window must not stay reserved for it.
    if (watched == watchedProgress && event->type() == QEvent::Hide && active && !looping)
        finishBatch();
    return QObject::eventFilter(watched, event);
}

void BatchController::requestCancel()
{
    if (active)
        progress.BitBtn1Click();
}

void BatchController::finishBatch()
{
    // Posted and not emitted, so that receivers find active already false, and so that batchEnded
    // emits concluded first. A call with no active batch posts nothing.
    if (active)
        QMetaObject::invokeMethod(this, &BatchController::batchFinished, Qt::QueuedConnection);
    active = false;
    looping = false;
    // A batch ended before its first tick must not be started by a late one.
    disconnect(tickConnection);
    progress.BatchRunning = false;
    window.TForm1->setEnabled(true);
}

void BatchController::RunBatch()
{
    // A tick without an active batch only restores the windows.
    if (!active) {
        finishBatch();
        progress.close();
        return;
    }

    // From here on, hiding the progress window no longer counts as a batch that never started, and
    // the bar's changes are passed on.
    looping = true;
    clock.start();
    const OutputFormat format = chosenFormat();
    progress.setWindowTitle(tr("Converting to %1 format").arg(outputFormatText(format)));
    prompt.Tag = -1;
    failures.clear();
    notes.clear();
    // The conversions do not touch the preview: it is freed once, here.
    preview.close();

    // The queue cannot change while the batch runs (the main window is disabled), but the
    // batch works on its own copy all the same.
    const QStringList queue = state.QueuedPaths.items();
    BatchSetup setup;
    setup.destination = destinationMode();
    setup.folder = ui.Edit1->text();
    setup.target = conversion.TempoKeyTarget();
    setup.tagKnownFigures = true;
    // What the source list's analysis found in a file; a file still being analysed in target
    // mode is analysed on its own worker before it converts, under the progress window.
    if (links.figuresOf)
        setup.known = [figuresOf = links.figuresOf](const QString& source) -> std::optional<KnownFigures> {
            // An empty answer means the analysis is not finished; it is passed on as such and not
            // as figures of zero.
            const std::optional<FileFigures> f = figuresOf(source);
            if (!f)
                return std::nullopt;
            return knownFigures(*f);
        };
    // The lambda holds a copy of the function and not the controller, since it runs on a worker's
    // thread.
    if (links.analyse)
        setup.analyse = [analyse = links.analyse](const QString& source, unsigned, const std::atomic<bool>& stop) {
            return knownFigures(analyse(source, stop));
        };

    BatchOptions options;
    options.overwriteExisting = ui.CheckBox1->isChecked();
    options.workers = workerLimit;
    // Without usable settings the batch is still built, with only the format filled in, and
    // options.refusal is there to take the reason. The setup gets the same settings as the batch
    // in either case.
    if (const std::optional<ConversionSettings> settings = conversion.SettingsFor(format, options.refusal))
        options.settings = *settings;
    else
        options.settings.format = format;
    setup.settings = options.settings;
    setup.naming = naming();
    QList<BatchItem> items = setUpBatch(batchSources(queue), setup);

    // The old Batch goes first: it was given references to the old side, which the next line
    // destroys. It is kept until now because batchEnded reads its items and results.
    run.reset();
    // Copies the settings before the next line moves options into the Batch.
    side = std::make_unique<WindowSide>(prompt, progress, conversion, options.settings);
    run = std::make_unique<Batch>(std::move(items), std::move(options), *side, *side);
    // Connected before start(), so that even a batch that ends at once is noticed.
    connect(run.get(), &Batch::finished, this, &BatchController::batchEnded);
    // Cancel pressed before the batch existed (during the first tick's wait) still counts.
    if (progress.CancelRequested)
        run->cancel();
    run->start();
}

void BatchController::batchEnded()
{
    // Without a Batch the count is 0 and the end is treated as a cancel.
    const int count = run ? int(run->items().size()) : 0;
    int converted = 0, skipped = 0;
    if (run) {
        // Results and items share their index. Of five files, three converted (one with a note),
        // one failed and one skipped give converted 3, one failure, one note and skipped 1. A
        // result in another state adds to none of these, so the sums can stay below count.
        for (int i = 0; i < count; ++i) {
            const BatchFileResult& r = run->results().at(std::size_t(i));
            if (r.state == BatchFileResult::Failed)
                failures.append({run->items().at(i).source, r.reason});
            else if (r.state == BatchFileResult::Converted && !r.notes.isEmpty())
                notes.append({run->items().at(i).source, r.notes});
            converted += r.state == BatchFileResult::Converted;
            skipped += r.state == BatchFileResult::Skipped;
        }
    }
    const bool cancelled = !run || run->wasCancelled();
    // Runs before the progress window closes and the message opens: with active already false the
    // event filter ignores the hiding, and the main window is enabled again to own the message.
    finishBatch();
    emit concluded(converted, int(failures.size()), skipped, clock.elapsed(), cancelled);
    if (cancelled) {
        // Cancel: no closing message; the progress window is closed and the main window
        // back already.
        if (progress.isVisible())
            progress.close();
        return;
    }
    progress.close();
    const BatchReport report = batchReport(count, failures, notes);
    dialogs().message(window.TForm1, report.caption, report.text, report.details,
                      report.warning ? Dialogs::Icon::Warning : Dialogs::Icon::Information);
}
