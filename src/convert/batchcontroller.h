// Convert and the batch: the destination page's controls, the destination check, queueing
// the checked files, the batch (convert/core/batch.h) run under the progress window with
// the overwrite prompt, and the closing report.
#pragma once

#include "shared/core/pathidentity.h"
#include "convert/core/batchreport.h"
#include "convert/core/batchsetup.h"
#include "convert/core/naming.h"
#include "convert/core/outputformat.h"
#include "filelist/core/listanalysis.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

struct DestinationPageUi;
struct FilesPageUi;
struct MainWindowUi;
struct AppState;
class Batch;
struct BatchItem;
namespace tempokey {
struct Target;
}
class ConversionController;
class TForm2;
class TForm3;
namespace player {
class Preview;
}

// What the batch uses of the other subsystems, given by the main window.
struct BatchLinks {
    std::function<void()> queueCheckedFiles;        // rebuilds AppState::QueuedPaths
    std::function<void()> stopPreview;              // the player strip's Stop
    // What the source list's analysis found in a file (empty while it is still analysed),
    // and the analysis itself for such a file, run on the batch's worker for that file.
    std::function<std::optional<FileFigures>(const QString& path)> figuresOf;
    std::function<FileFigures(const QString& path, const std::atomic<bool>& cancel)> analyse;
    // The file selected in the source list (the name example's); empty when none is.
    std::function<QString()> selectedSource = {};
    // Every file in the source list, checked or not: with the folders kept, outputs lie
    // below the destination as their sources lie below the folder these have in common.
    std::function<QStringList()> listedSources = {};
};

class BatchController : public QObject {
    Q_OBJECT
public:
    // The width the progress window's path labels are shortened to.
    static constexpr int kPathLabelWidth = 280;

    // ui: the Destination page; files: Convert and the new format; window: the dialogs' owner,
    // disabled while a batch runs; conversion: the settings and the encoder command; progress
    // and prompt: the batch's windows; preview: freed before the batch starts.
    BatchController(DestinationPageUi& ui, FilesPageUi& files, MainWindowUi& window, AppState& state,
                    ConversionController& conversion, TForm3& progress, TForm2& prompt, player::Preview& preview,
                    BatchLinks links, QObject* parent = nullptr);
    ~BatchController() override;

    // Convert: destination check, queue, stop the preview, StartBatch.
    void BitBtn9Click();
    // "Convert loop": only [startSeconds, endSeconds) of path, through the same batch (the
    // Format page's format, the strip's tempo, key and cents, the destination and naming),
    // its output named after the source with the range: "song (loop 10.25-12.25)".
    void ConvertPart(const QString& path, double startSeconds, double endSeconds);
    // The source a ConvertPart names its output after.
    static QString partName(const QString& path, double startSeconds, double endSeconds);
    // Disables the main window and shows the progress window; its first tick runs RunBatch.
    void StartBatch();
    // Starts the batch over QueuedPaths (inside the progress window's first tick): outputs
    // named, then decided and converted by the batch core while this thread shows progress
    // and asks the questions.
    void RunBatch();
    // The output path for one source, in the destination page's mode, for the format chosen
    // on the Files page, as a batch over the queued paths names it.
    QString BuildOutputPath(const QString& source) const;
    // The format chosen on the Files page.
    OutputFormat chosenFormat() const;
    // The Destination page's naming: its pattern when it is a valid one, and Keep folder
    // structure with "Other folder".
    OutputNaming naming() const;
    // The batch's sources for paths; with the folders kept, each below the folder the source
    // list's files have in common.
    QList<BatchSource> batchSources(const QStringList& paths) const;
    // Shows the output the selected file of the Files page would get (its tags read on a
    // worker), or why the pattern cannot be used.
    void updateNameExample();

    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn1Click();  // Browse
    // The folder browser; an empty text when cancelled.
    QString BrowseForFolder(const QString& title);

    // True from StartBatch until the batch has ended, or after Cancel until its running
    // conversions have stopped.
    bool batchActive() const { return active; }
    // Cancel from outside the progress window (the main window's close box): every running
    // conversion stops after its block in progress, as with the progress window's Cancel.
    void requestCancel();

    // How many files convert at once; 0 (the default) one per core.
    void setWorkerLimit(int workers) { workerLimit = workers; }

    using Failure = ReportedFile;
    // The files of the last batch that could not be converted.
    const QList<Failure>& lastFailures() const { return failures; }
    // The files of the last batch that were converted with a note ("tags not copied: ...").
    const QList<Failure>& lastNotes() const { return notes; }

signals:
    // The batch has ended (done, failed or cancelled), no conversion runs any more, or it
    // never started; queued.
    void batchFinished();
    // The running batch's progress in percent, as its progress window shows it.
    void progressed(int percent);
    // The batch has ended, before its closing message: how many files converted, failed
    // and were skipped, how long it ran, and whether it was cancelled.
    void concluded(int converted, int failed, int skipped, qint64 elapsedMs, bool cancelled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateDestinationControls();
    // Other folder chosen but no folder there: says so and returns false.
    bool destinationReady();
    void finishBatch();
    void batchEnded();
    DestinationMode destinationMode() const;

    DestinationPageUi& ui;
    FilesPageUi& files;
    MainWindowUi& window;
    AppState& state;
    ConversionController& conversion;
    TForm3& progress;
    TForm2& prompt;
    player::Preview& preview;
    BatchLinks links;
    // The one part ConvertPart converts, in place of the queue, until that batch ends.
    std::optional<BatchSource> part;
    bool active = false;
    bool looping = false;
    QObject* watchedProgress = nullptr;
    QMetaObject::Connection tickConnection;
    QList<Failure> failures;
    QList<Failure> notes;
    QElapsedTimer clock;           // since the running batch started
    int workerLimit = 0;
    struct WindowSide;
    std::unique_ptr<WindowSide> side;
    std::unique_ptr<Batch> run;
    int exampleRequest = 0;  // the latest example asked for; older answers are dropped
    // The example's tag reads; destroyed first, waiting for one in progress.
    QThreadPool examplePool;
};
