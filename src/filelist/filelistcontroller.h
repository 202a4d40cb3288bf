// The Files page: the checklist of source files and the buttons that fill and edit it,
// dropped files, sorting, and the queue that Convert builds from the checked rows.
#pragma once

#include "filelist/core/lengthmeasurer.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct FilesPageUi;
struct MainWindowUi;
struct AppState;
class QTreeWidgetItem;

class FileListController : public QObject {
    Q_OBJECT
public:
    // Column indexes of the source list. The analysis columns come after Path in the model
    // and are shown after Length (the header moves them there).
    enum Column { FileColumn = 0, LengthColumn = 1, PathColumn = 2, BpmColumn = 3, KeyColumn = 4, LoudnessColumn = 5, TuningColumn = 6 };

    // Connects the handlers to the Files page's controls and makes KnownPaths and
    // QueuedPaths compare paths by file identity. window: the dialogs' owner, whether a
    // batch runs (disabled), which page is shown; stopPreview stops the preview player.
    FileListController(FilesPageUi& ui, MainWindowUi& window, AppState& state, std::function<void()> stopPreview,
                       QObject* parent = nullptr);

    // "Add files...": with ListView1 as sender the paths come from OpenDialog1Files (filled
    // by a drop) and no dialog is shown; otherwise the open dialog asks for them.
    void BitBtn2Click(QObject* sender);
    // "Add folder...": the folder browser asks for a folder, whose audio files are then added
    // as a dropped folder's (AddFolders).
    void AddFolderClick();
    void BitBtn3Click();  // Remove the checked rows
    void BitBtn4Click();  // Remove all, and stop the preview
    void BitBtn5Click();  // Check all
    void BitBtn6Click();  // Uncheck all
    void BitBtn7Click();  // Invert
    void CheckBox3Click();  // "Show path": Path column shown (300 pixels wide, or as last left) or hidden
    void ListView1ColumnClick(int column);
    int ListView1Compare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;
    void ListView1Change();
    void UpdateConvertButton();
    // Rebuilds QueuedPaths from the Path cells of the checked rows.
    void QueueCheckedFiles();
    // Paths dropped on the main window (local file paths, in the drop's order): the existing
    // files with a supported extension replace OpenDialog1Files and, while the Files page is
    // the active page, are added as by "Add files...". Ignored while the main window is
    // disabled (a batch runs).
    void HandleDroppedFiles(const QStringList& paths);
    // Adds the audio files below folders (hidden entries left out, each folder once), found
    // on a worker while the status bar counts them and offers Cancel; the files dropped with
    // them are added first.
    void AddFolders(const QStringList& folders);
    // Stops a folder search in progress; what it found is not added.
    void CancelFolderSearch();
    bool folderSearchRunning() const { return folderSearch != nullptr; }
    static bool IsSupportedExtension(const QString& path);

    // The file list of the open dialog: the paths last chosen or accepted from a drop.
    QStringList OpenDialog1Files;
    // The index of the column header last clicked.
    int SortColumn = 0;

    // Length, BPM, Key and Loudness as wide as their header and their widest text, in the
    // list's font; File takes the rest of the list's width. Called once the list has its font.
    void FitColumnsToContent();
    // The widths of Length, Path, BPM, Key, Loudness and Tuning as the settings file keeps
    // them ("50,300,45,62,84,90"), and restored from such a text (a text without Tuning's, as
    // earlier versions wrote it, leaves Tuning as it is); false (nothing changed) when it
    // does not read as one.
    QString ColumnWidthsText() const;
    bool RestoreColumnWidths(const QString& text);

    // Rows whose Length is still being measured.
    int pendingLengths() const { return int(measuring.size()); }
    // Rows whose tempo, key and loudness are still being analysed.
    int pendingAnalyses() const { return int(analysing.size()); }

    // What the analysis found in a listed file (path as its Path cell holds it), when the file
    // is still the one analysed (FileIdentity); empty while it is being analysed or when the
    // file is not listed. A file edited since is analysed again (its cells emptied meanwhile).
    std::optional<FileFigures> FiguresOf(const QString& path);
    // Analyses a file as the list does, through the same cache: for a file not analysed yet
    // when a batch needs it. Runs on any thread; the function stays valid after the list.
    std::function<FileFigures(const QString& path, const std::atomic<bool>& cancel)> Analyser() const;
    // Replaces the detectors and the cache file (tests); call before adding files.
    void SetAnalysis(AnalyzeFunction analyze, const QString& cachePath);

signals:
    // A listed file's analysis has arrived (path as its Path cell holds it).
    void analysed(const QString& path);

private:
    // A row for path (named name, else after the path's file name), not yet in the list;
    // null when the same file is listed already.
    QTreeWidgetItem* newRow(const QString& path, const QString& name = {});
    void lengthMeasured(LengthMeasurer::Ticket ticket, qint64 lengthMs);
    void analysisArrived(LengthMeasurer::Ticket ticket, const FileFigures& figures);
    // Deletes a row, forgetting its measurement.
    void deleteRow(QTreeWidgetItem* item);

    FilesPageUi& ui;
    MainWindowUi& window;
    AppState& state;
    LengthMeasurer measurer;
    QHash<LengthMeasurer::Ticket, QTreeWidgetItem*> measuring;
    QHash<QTreeWidgetItem*, LengthMeasurer::Ticket> ticketOf;
    QHash<LengthMeasurer::Ticket, QTreeWidgetItem*> analysing;
    QHash<QTreeWidgetItem*, LengthMeasurer::Ticket> analysisOf;
    QHash<const QTreeWidgetItem*, FileFigures> figures;
    QHash<QString, QTreeWidgetItem*> rowByPath;  // the rows of figures, by Path cell
    std::shared_ptr<AnalysisCache> cache;
    AnalyzeFunction analyze;
    std::function<void()> stopPreview;
    int pathWidth;  // the Path column's width whenever it is shown
    std::shared_ptr<std::atomic<bool>> folderSearch;  // the running search's stop flag
    QWidget* folderSearchCancel = nullptr;            // its Cancel in the status bar
    // The folder search; destroyed first, waiting for a search still running (it stops at
    // its next entry).
    QThreadPool folderPool;
};
