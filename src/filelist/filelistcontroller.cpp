#include "filelist/filelistcontroller.h"

#include "shared/core/appstate.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"
#include "shared/core/pathidentity.h"
#include "analysis/analysis.h"
#include "convert/core/cuesheet.h"
#include "filelist/core/filelistlogic.h"
#include "filelist/core/foldercollect.h"
#include "filelist/core/listanalysis.h"
#include "shared/core/strman.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QStatusBar>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kPathColumnWidth = 300;

}  // namespace

FileListController::FileListController(FilesPageUi& ui_, MainWindowUi& window_, AppState& state_,
                                       std::function<void()> stopPreview_, QObject* parent)
    : QObject(parent), ui(ui_), window(window_), state(state_), stopPreview(std::move(stopPreview_)),
      pathWidth(kPathColumnWidth)
{
    InstallPathIdentity(state.KnownPaths);
    InstallPathIdentity(state.QueuedPaths);

    connect(ui.BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(ui.BitBtn2); });
    connect(ui.BitBtnAddFolder, &QPushButton::clicked, this, &FileListController::AddFolderClick);
    connect(ui.BitBtn3, &QPushButton::clicked, this, &FileListController::BitBtn3Click);
    connect(ui.BitBtn4, &QPushButton::clicked, this, &FileListController::BitBtn4Click);
    connect(ui.BitBtn5, &QPushButton::clicked, this, &FileListController::BitBtn5Click);
    connect(ui.BitBtn6, &QPushButton::clicked, this, &FileListController::BitBtn6Click);
    connect(ui.BitBtn7, &QPushButton::clicked, this, &FileListController::BitBtn7Click);
    // Every change of the box's state: a click, or the settings file restoring it.
    connect(ui.CheckBox3, &QCheckBox::toggled, this, &FileListController::CheckBox3Click);
    // The user's width of Path outlives hiding it.
    connect(ui.ListView1->header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == PathColumn && size > 0 && !ui.ListView1->isColumnHidden(PathColumn))
            pathWidth = size;
    });
    connect(ui.ListView1->header(), &QHeaderView::sectionClicked, this, &FileListController::ListView1ColumnClick);
    // Only a check mark changes what Convert may do; a Length cell filled in does not.
    connect(ui.ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == FileColumn)
            ListView1Change();
    });
    connect(ui.ListView1, &QTreeWidget::itemSelectionChanged, this, &FileListController::ListView1Change);
    connect(&measurer, &LengthMeasurer::measured, this,
            [this](LengthMeasurer::Ticket ticket, const QString&, qint64 ms) { lengthMeasured(ticket, ms); });
    connect(&measurer, &LengthMeasurer::analysed, this,
            [this](LengthMeasurer::Ticket ticket, const QString&, const FileFigures& f) { analysisArrived(ticket, f); });
    SetAnalysis([](const QString& path, const std::atomic<bool>* cancel) {
        return analysis::analyzeFile(path, analysis::AllParts, cancel);
    }, AnalysisCache::defaultPath());
}

void FileListController::SetAnalysis(AnalyzeFunction analyze_, const QString& cachePath)
{
    analyze = std::move(analyze_);
    cache = std::make_shared<AnalysisCache>(cachePath);
    measurer.setAnalysis(Analyser(), [cache = cache] { cache->save(); });
}

std::function<FileFigures(const QString&, const std::atomic<bool>&)> FileListController::Analyser() const
{
    return [cache = cache, analyze = analyze](const QString& path, const std::atomic<bool>& cancel) {
        return analyseForList(path, cache.get(), analyze, &cancel);
    };
}

std::optional<FileFigures> FileListController::FiguresOf(const QString& path)
{
    QTreeWidgetItem* item = rowByPath.value(path);
    const auto it = item ? figures.constFind(item) : figures.cend();
    if (it == figures.cend())
        return std::nullopt;
    if (it->identity == FileIdentity::of(path))
        return *it;
    // Edited (or replaced) since it was analysed: its figures are measured again.
    figures.erase(it);
    rowByPath.remove(path);
    for (int column : {BpmColumn, KeyColumn, LoudnessColumn, TuningColumn}) {
        item->setText(column, QString());
        item->setToolTip(column, QString());
        item->setData(column, Qt::AccessibleDescriptionRole, QVariant());
    }
    if (const LengthMeasurer::Ticket ticket = measurer.requestAnalysis(path)) {
        analysing.insert(ticket, item);
        analysisOf.insert(item, ticket);
    }
    return std::nullopt;
}

bool FileListController::IsSupportedExtension(const QString& path)
{
    return ::IsSupportedExtension(path);
}

void FileListController::BitBtn2Click(QObject* sender)
{
    if (sender != ui.ListView1)
        OpenDialog1Files = dialogs().openFiles(
            window.TForm1, SupportedFilesFilter() + QStringLiteral(";;")
                               + QCoreApplication::translate("FileListController", "Cue sheets of CD images (*.cue)"));
    // A cancelled dialog leaves the list empty; only the selection rule below runs then.
    QList<QTreeWidgetItem*> added;
    QList<QTreeWidgetItem*> wholeFiles;  // the rows measured and analysed (a CD image's track is not)
    QStringList unreadable;
    {
        const PathIdentityScope identity;  // each listed file is asked about once
        for (const QString& path : OpenDialog1Files) {
            // A cue sheet, or an image with its sheet beside it, is listed as the sheet's tracks.
            const bool isSheet = path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
            const QString sheetPath = isSheet ? path : cueSheetBeside(path);
            if (!sheetPath.isEmpty()) {
                QString error;
                if (const std::optional<CueSheet> sheet = readCueSheet(sheetPath, error)) {
                    for (const CueTrack& track : sheet->tracks)
                        if (QTreeWidgetItem* item = newRow(cueTrackPath(sheet->path, track.number), cueTrackName(track))) {
                            if (track.endFrames)
                                item->setText(LengthColumn,
                                              LengthText((*track.endFrames - track.startFrames) * 1000 / kCueFramesPerSecond));
                            added.append(item);
                        }
                    continue;
                }
                if (isSheet) {
                    unreadable << QStringLiteral("%1: %2").arg(path, error);
                    continue;
                }
                // An image whose sheet cannot be read is listed whole.
            }
            if (QTreeWidgetItem* item = newRow(path)) {
                added.append(item);
                wholeFiles.append(item);
            }
        }
    }
    // One insertion for all the rows: the view lays itself out once, not once per file.
    ui.ListView1->addTopLevelItems(added);
    // The Length cells stay empty until their files have been measured on a worker; the
    // analysis cells until every length has been measured and the file analysed.
    for (QTreeWidgetItem* item : std::as_const(wholeFiles)) {
        const LengthMeasurer::Ticket ticket = measurer.request(item->text(PathColumn));
        measuring.insert(ticket, item);
        ticketOf.insert(item, ticket);
    }
    if (!unreadable.isEmpty())
        dialogs().message(window.TForm1, QString(),
                          QCoreApplication::translate("FileListController", "These cue sheets could not be read:"),
                          unreadable.join(QLatin1Char('\n')), Dialogs::Icon::Warning);
    for (QTreeWidgetItem* item : std::as_const(wholeFiles)) {
        if (const LengthMeasurer::Ticket ticket = measurer.requestAnalysis(item->text(PathColumn))) {
            analysing.insert(ticket, item);
            analysisOf.insert(item, ticket);
        }
    }

    QTreeWidget* lv = ui.ListView1;
    if (lv->selectedItems().isEmpty() && lv->topLevelItemCount() > 0) {
        lv->setCurrentItem(lv->topLevelItem(0));
        lv->topLevelItem(0)->setSelected(true);
    }
}

void FileListController::AddFolderClick()
{
    const QString folder =
        dialogs().chooseFolder(window.TForm1, QCoreApplication::translate("FileListController", "Add folder"));
    if (!folder.isEmpty())
        AddFolders({folder});
}

QTreeWidgetItem* FileListController::newRow(const QString& path, const QString& name)
{
    if (path.isEmpty() || !state.KnownPaths.add(path))
        return nullptr;  // the same file is listed already
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
    item->setText(FileColumn, name.isEmpty() ? FileNamePart(path) : name);
    item->setText(PathColumn, path);
    item->setCheckState(FileColumn, Qt::Unchecked);
    return item;
}

void FileListController::lengthMeasured(LengthMeasurer::Ticket ticket, qint64 lengthMs)
{
    QTreeWidgetItem* item = measuring.take(ticket);
    if (!item)
        return;
    ticketOf.remove(item);
    item->setText(LengthColumn, LengthText(lengthMs));
}

void FileListController::analysisArrived(LengthMeasurer::Ticket ticket, const FileFigures& f)
{
    QTreeWidgetItem* item = analysing.take(ticket);
    if (!item)
        return;
    analysisOf.remove(item);
    figures.insert(item, f);
    rowByPath.insert(item->text(PathColumn), item);
    item->setText(BpmColumn, BpmText(f));
    item->setText(KeyColumn, KeyText(f));
    item->setText(LoudnessColumn, LoudnessText(f));
    item->setText(TuningColumn, TuningText(f));
    item->setToolTip(TuningColumn, TuningToolTip(f));
    item->setData(TuningColumn, Qt::AccessibleDescriptionRole, TuningToolTip(f));
    const QString tip = TempoKeyToolTip(f);
    // The same words for a screen reader as in the tooltip.
    for (int column : {BpmColumn, KeyColumn}) {
        item->setToolTip(column, tip);
        item->setData(column, Qt::AccessibleDescriptionRole, tip);
    }
    for (int column : {BpmColumn, LoudnessColumn, TuningColumn})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    emit analysed(item->text(PathColumn));
}

void FileListController::deleteRow(QTreeWidgetItem* item)
{
    const auto ticket = ticketOf.constFind(item);
    if (ticket != ticketOf.cend()) {
        measurer.drop(*ticket);
        measuring.remove(*ticket);
        ticketOf.erase(ticket);
    }
    const auto analysis = analysisOf.constFind(item);
    if (analysis != analysisOf.cend()) {
        measurer.drop(*analysis);
        analysing.remove(*analysis);
        analysisOf.erase(analysis);
    }
    figures.remove(item);
    rowByPath.remove(item->text(PathColumn));
    delete item;
}

void FileListController::BitBtn3Click()
{
    QTreeWidget* lv = ui.ListView1;
    const PathIdentityScope identity;
    state.KnownPaths.clear();
    for (int i = lv->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        if (item->checkState(FileColumn) == Qt::Checked)
            deleteRow(lv->takeTopLevelItem(i));
        else
            state.KnownPaths.add(item->text(PathColumn));
    }
    // Once, not once per row: on a long list that is a whole pass per row removed.
    UpdateConvertButton();
}

void FileListController::BitBtn4Click()
{
    CancelFolderSearch();
    state.KnownPaths.clear();
    measurer.dropAll();
    measuring.clear();
    ticketOf.clear();
    analysing.clear();
    analysisOf.clear();
    figures.clear();
    rowByPath.clear();
    ui.ListView1->clear();
    stopPreview();
    UpdateConvertButton();
}

void FileListController::BitBtn5Click()
{
    QTreeWidget* lv = ui.ListView1;
    {
        // Convert's state once at the end, not once per row (itemChanged).
        const QSignalBlocker quiet(lv);
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            lv->topLevelItem(i)->setCheckState(FileColumn, Qt::Checked);
    }
    UpdateConvertButton();
}

void FileListController::BitBtn6Click()
{
    QTreeWidget* lv = ui.ListView1;
    {
        // Convert's state once at the end, not once per row (itemChanged).
        const QSignalBlocker quiet(lv);
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            lv->topLevelItem(i)->setCheckState(FileColumn, Qt::Unchecked);
    }
    UpdateConvertButton();
}

void FileListController::BitBtn7Click()
{
    QTreeWidget* lv = ui.ListView1;
    {
        const QSignalBlocker quiet(lv);
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lv->topLevelItem(i);
            item->setCheckState(FileColumn, item->checkState(FileColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    UpdateConvertButton();
}

void FileListController::CheckBox3Click()
{
    QTreeWidget* lv = ui.ListView1;
    if (ui.CheckBox3->isChecked()) {
        lv->setColumnHidden(PathColumn, false);
        lv->setColumnWidth(PathColumn, pathWidth);
    } else {
        lv->setColumnHidden(PathColumn, true);  // a hidden column is 0 pixels wide
    }
}

void FileListController::FitColumnsToContent()
{
    QTreeWidget* lv = ui.ListView1;
    const QFontMetrics fm(lv->font());
    // The widest text each column can show, with room for the cell's margins and grid line.
    FileFigures wide;
    wide.bpm = 188.8;
    wide.loudnessLufs = -88.8;
    wide.tuningHz = 448.8;
    QString widestKey;
    for (const QString& key : analysis::allKeyNames())
        if (fm.horizontalAdvance(key) > fm.horizontalAdvance(widestKey))
            widestKey = key;
    const std::pair<int, QString> samples[] = {{LengthColumn, LengthText(9 * 3600000LL + 59 * 60000 + 59000)},
                                               {BpmColumn, BpmText(wide)},
                                               {KeyColumn, widestKey},
                                               {LoudnessColumn, LoudnessText(wide)},
                                               {TuningColumn, TuningText(wide)}};
    const int margins = 2 * (lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv) + 1) + 4;
    for (const auto& [column, sample] : samples)
        lv->setColumnWidth(column, std::max(lv->header()->sectionSizeHint(column), fm.horizontalAdvance(sample) + margins));
}

QString FileListController::ColumnWidthsText() const
{
    QStringList widths;
    for (int column : {LengthColumn, PathColumn, BpmColumn, KeyColumn, LoudnessColumn, TuningColumn})
        widths << QString::number(column == PathColumn ? pathWidth : ui.ListView1->columnWidth(column));
    return widths.join(QLatin1Char(','));
}

bool FileListController::RestoreColumnWidths(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 5 && parts.size() != 6)
        return false;
    int widths[6];
    for (int i = 0; i < int(parts.size()); ++i) {
        bool ok = false;
        widths[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || widths[i] < 8 || widths[i] > 4000)
            return false;
    }
    QTreeWidget* lv = ui.ListView1;
    lv->setColumnWidth(LengthColumn, widths[0]);
    pathWidth = widths[1];
    if (!lv->isColumnHidden(PathColumn))
        lv->setColumnWidth(PathColumn, pathWidth);
    lv->setColumnWidth(BpmColumn, widths[2]);
    lv->setColumnWidth(KeyColumn, widths[3]);
    lv->setColumnWidth(LoudnessColumn, widths[4]);
    if (parts.size() == 6)
        lv->setColumnWidth(TuningColumn, widths[5]);
    return true;
}

int FileListController::ListView1Compare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const
{
    const int column = (SortColumn >= 0 && SortColumn <= TuningColumn) ? SortColumn : FileColumn;
    if (column == BpmColumn || column == KeyColumn || column == LoudnessColumn || column == TuningColumn) {
        const FileFigures none;
        const FileFigures& a = figures.contains(item1) ? *figures.constFind(item1) : none;
        const FileFigures& b = figures.contains(item2) ? *figures.constFind(item2) : none;
        return column == BpmColumn        ? CompareBpm(a, b)
               : column == KeyColumn      ? CompareKey(a, b)
               : column == LoudnessColumn ? CompareLoudness(a, b)
                                          : CompareTuning(a, b);
    }
    return CompareSortText(item1->text(column), item2->text(column));
}

void FileListController::ListView1ColumnClick(int column)
{
    SortColumn = column;
    QTreeWidget* lv = ui.ListView1;
    QTreeWidgetItem* current = lv->currentItem();
    const QList<QTreeWidgetItem*> selected = lv->selectedItems();

    // Every row out at once and back in one insertion: taking rows one by one from a long
    // list costs the view a pass per row.
    QList<QTreeWidgetItem*> rows = lv->invisibleRootItem()->takeChildren();
    const int sortBy = (SortColumn >= 0 && SortColumn <= TuningColumn) ? SortColumn : FileColumn;
    if (sortBy == FileColumn || sortBy == LengthColumn || sortBy == PathColumn) {
        // CompareSortText's order, its key made once per row: the UTF-8 bytes with ASCII
        // letters in upper case, compared as unsigned bytes.
        std::vector<std::pair<QByteArray, QTreeWidgetItem*>> keyed;
        keyed.reserve(size_t(rows.size()));
        for (QTreeWidgetItem* row : std::as_const(rows)) {
            QByteArray key = row->text(sortBy).toUtf8();
            for (char& c : key)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            keyed.emplace_back(std::move(key), row);
        }
        // Rows whose texts compare equal keep their order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i] = keyed[size_t(i)].second;
    } else {
        std::stable_sort(rows.begin(), rows.end(),
                         [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return ListView1Compare(a, b) < 0; });
    }
    lv->addTopLevelItems(rows);

    if (current)
        lv->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

void FileListController::ListView1Change()
{
    UpdateConvertButton();
}

void FileListController::UpdateConvertButton()
{
    QTreeWidget* lv = ui.ListView1;
    bool anyChecked = false;
    for (int i = 0; i < lv->topLevelItemCount() && !anyChecked; ++i)
        anyChecked = lv->topLevelItem(i)->checkState(FileColumn) == Qt::Checked;
    ui.BitBtn9->setEnabled(anyChecked);
}

void FileListController::QueueCheckedFiles()
{
    const PathIdentityScope identity;
    state.QueuedPaths.clear();
    QTreeWidget* lv = ui.ListView1;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        if (item->checkState(FileColumn) == Qt::Checked)
            state.QueuedPaths.add(item->text(PathColumn));
    }
}

void FileListController::HandleDroppedFiles(const QStringList& paths)
{
    if (!window.TForm1->isEnabled())
        return;  // a batch runs: the drop is only released
    OpenDialog1Files.clear();
    QStringList folders;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile()
            && (IsSupportedExtension(path) || info.suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0))
            OpenDialog1Files.append(path);
        else if (info.isDir())
            folders.append(path);
    }
    if (window.PageControl1->currentWidget() != window.TabSheet2)
        return;
    BitBtn2Click(ui.ListView1);
    if (!folders.isEmpty())
        AddFolders(folders);
}

void FileListController::AddFolders(const QStringList& folders)
{
    CancelFolderSearch();
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    folderSearch = stop;
    const auto tr = [](const char* text) { return QCoreApplication::translate("FileListController", text); };
    auto* cancel = new QPushButton(tr("Cancel"), window.StatusBar1);
    cancel->setObjectName(QStringLiteral("FolderSearchCancel"));
    cancel->setAccessibleName(tr("Cancel adding folders"));
    connect(cancel, &QPushButton::clicked, this, &FileListController::CancelFolderSearch);
    window.StatusBar1->addPermanentWidget(cancel);
    folderSearchCancel = cancel;
    window.StatusBar1->showMessage(tr("Adding folders: looking for audio files..."));
    QPointer<FileListController> self(this);
    folderPool.setMaxThreadCount(1);
    folderPool.start([self, stop, folders, tr] {
        QStringList found;
        int before = 0;
        for (const QString& folder : folders) {
            const FolderScan scan = collectAudioFiles(folder, true, stop.get(), [&](int n) {
                QMetaObject::invokeMethod(self.data(), [self, stop, n = before + n, tr] {
                    if (self && self->folderSearch == stop)
                        self->window.StatusBar1->showMessage(tr("Adding folders: %1 audio files found").arg(n));
                });
            });
            found << scan.files;
            before = int(found.size());
            if (scan.cancelled)
                return;
        }
        QMetaObject::invokeMethod(self.data(), [self, stop, found] {
            if (!self || self->folderSearch != stop || *stop)
                return;
            self->CancelFolderSearch();  // the search is over: its status goes
            // A batch started meanwhile: the files wait for no one; they are dropped.
            if (!self->window.TForm1->isEnabled())
                return;
            // Folders without audio add nothing: the files of the drop stay the last added.
            if (!found.isEmpty()) {
                self->OpenDialog1Files = found;
                self->BitBtn2Click(self->ui.ListView1);
            }
            self->window.StatusBar1->showMessage(
                QCoreApplication::translate("FileListController", "%n audio files added from the folders.", nullptr,
                                            int(found.size())),
                5000);
        });
    });
}

void FileListController::CancelFolderSearch()
{
    if (folderSearch)
        *folderSearch = true;
    folderSearch.reset();
    if (folderSearchCancel) {
        window.StatusBar1->removeWidget(folderSearchCancel);
        folderSearchCancel->deleteLater();
        folderSearchCancel = nullptr;
    }
    window.StatusBar1->clearMessage();
}
