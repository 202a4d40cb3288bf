#include "app/convertcommand.h"

#include "analysis/analysis.h"
#include "app/application.h"
#include "app/enginesession.h"
#include "app/stopsignals.h"
#include "app/terminaltext.h"
#include "convert/core/batch.h"
#include "convert/core/batchsetup.h"
#include "convert/core/convertoptions.h"
#include "convert/core/cuesheet.h"
#include "convert/listfigures.h"
#include "convert/core/naming.h"
#include "convert/core/tempokeyplan.h"
#include "engine/engine.h"
#include "filelist/core/filelistlogic.h"
#include "filelist/core/foldercollect.h"
#include "filelist/core/listanalysis.h"
#include "settings/core/settingsfile.h"
#include "shared/core/pathbytes.h"
#include "shared/core/pathidentity.h"
#include "shared/core/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The batch's prompt and progress on standard error: one line per file as it ends, and a
// progress line kept on the terminal's last line when standard error is a terminal.
class TerminalSide : public BatchPrompt, public BatchProgress {
public:
    TerminalSide(bool live, ExistingOutputs existing) : live_(live), existing_(existing) {}

    // The batch's files and results are read while it runs; detach before it goes.
    void detach() { batch_ = nullptr; }

    void attach(const Batch& batch)
    {
        batch_ = &batch;
        for (int i = 0; i < batch.items().size(); ++i)
            index_.insert(batch.items().at(i).name(), i);
        count_ = int(batch.items().size());
    }

    // Only asked when outputs are not to be replaced.
    OverwriteAnswer askOverwrite(const QString&) override { return OverwriteAnswer::Skip; }

    void fileStarted(const QString&, const QString&, int, int) override
    {
        ++running_;
        drawProgress();
    }

    void batchProgress(int percent) override
    {
        percent_ = percent;
        drawProgress();
    }

    void fileSkipped(const QString& source, const QString& output) override
    {
        ++skipped_;
        line(QCoreApplication::translate("ConvertCommand", "%1: skipped: exists (%2)%3")
                 .arg(escapedField(source), escapedField(output),
                      existing_ == ExistingOutputs::Report ? QCoreApplication::translate("ConvertCommand", "; --overwrite replaces it") : QString()));
    }

    void fileEnded(const QString& source) override
    {
        --running_;
        const int index = index_.value(source, -1);
        if (!batch_ || index < 0)
            return;
        const BatchItem& item = batch_->items().at(index);
        const BatchFileResult& r = batch_->results().at(std::size_t(index));
        switch (r.state) {
        case BatchFileResult::Converted:
            ++converted_;
            line(QCoreApplication::translate("ConvertCommand", "%1: converted -> %2%3")
                     .arg(escapedField(source), escapedField(item.output),
                          r.notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(escapedField(r.notes))));
            break;
        case BatchFileResult::Failed:
            // An encoder program that a terminal's Ctrl-C reached first fails its file: after
            // a stop that is the stop's doing (the file is removed either way).
            if (batch_->wasCancelled()) {
                cancelledLine(source);
            } else {
                ++failed_;
                line(QCoreApplication::translate("ConvertCommand", "%1: failed: %2").arg(escapedField(source), escapedField(r.reason)));
            }
            break;
        case BatchFileResult::Cancelled:
            // What a stopped conversion wrote is incomplete; outputs finished before stay.
            batch_->outputs().removeTouched(item.output);
            cancelledLine(source);
            break;
        case BatchFileResult::Skipped:
        case BatchFileResult::NotReached:
            break;
        }
    }

    bool deleteOutputsOnCancel() override { return false; }

    // Once the batch has finished: the converted files whose album ReplayGain figures could
    // not be written (the album step runs after every file's own line).
    void albumFailures()
    {
        if (!batch_)
            return;
        for (std::size_t i = 0; i < batch_->results().size(); ++i) {
            const BatchFileResult& r = batch_->results()[i];
            if (r.albumFailure.isEmpty())
                continue;
            ++albumFailed_;
            line(QCoreApplication::translate("ConvertCommand", "%1: failed: album ReplayGain not written: %2")
                     .arg(escapedField(batch_->items().at(int(i)).source), escapedField(r.albumFailure)));
        }
    }

    // A file that never reached the batch (missing, no audio in a folder), by its name as
    // shown (escaped).
    void failedBefore(const QString& shown, const QString& reason)
    {
        ++failed_;
        line(QCoreApplication::translate("ConvertCommand", "%1: failed: %2").arg(shown, escapedField(reason)));
    }

    void summary(bool interrupted)
    {
        QStringList parts;
        parts << QCoreApplication::translate("ConvertCommand", "%1 converted").arg(converted_);
        if (skipped_)
            parts << QCoreApplication::translate("ConvertCommand", "%1 skipped").arg(skipped_);
        if (failed_)
            parts << QCoreApplication::translate("ConvertCommand", "%1 failed").arg(failed_);
        if (albumFailed_)
            parts << QCoreApplication::translate("ConvertCommand", "%1 without album ReplayGain").arg(albumFailed_);
        if (interrupted)
            parts << QCoreApplication::translate("ConvertCommand", "interrupted");
        line(parts.join(QStringLiteral(", ")));
    }

    int failed() const { return failed_ + albumFailed_; }
    int skipped() const { return skipped_; }

private:
    void cancelledLine(const QString& source) { line(QCoreApplication::translate("ConvertCommand", "%1: cancelled").arg(escapedField(source))); }

    void line(const QString& text)
    {
        writeError((shown_ ? QStringLiteral("\r\033[K") : QString()) + text + QLatin1Char('\n'));
        shown_ = false;
        drawProgress();
    }

    void drawProgress()
    {
        if (!live_ || !batch_ || batch_->isFinished() || running_ <= 0)
            return;
        writeError(QStringLiteral("\r\033[K") + QCoreApplication::translate("ConvertCommand", "%1% of %2 files, %3 converting").arg(percent_).arg(count_).arg(running_));
        shown_ = true;
    }

public:
    void clearProgress()
    {
        if (shown_)
            writeError(QStringLiteral("\r\033[K"));
        shown_ = false;
    }

private:
    const bool live_;
    const ExistingOutputs existing_;
    const Batch* batch_ = nullptr;
    QHash<QString, int> index_;
    int count_ = 0;
    int running_ = 0;
    int percent_ = 0;
    bool shown_ = false;
    int converted_ = 0, skipped_ = 0, failed_ = 0, albumFailed_ = 0;
};

// Why path cannot be taken, from errno of a failed stat.
QString missingReason(int err)
{
    if (err == ENOENT || err == ENOTDIR)
        return QCoreApplication::translate("ConvertCommand", "no such file or folder");
    return QString::fromLocal8Bit(std::strerror(err));
}

// The sources the inputs stand for, in order, each file once (under any spelling: links,
// hard links, ".."): a file as named, a folder's supported audio files by name (with
// recursive, its subfolders' too, hidden ones left out), a cue sheet's tracks, and for an
// image with its sheet beside it the sheet's tracks. Inputs that give none are reported. A
// name that is not UTF-8 is taken by its bytes (pathbytes.h).
QList<BatchSource> expandInputs(const QStringList& inputs, bool recursive, TerminalSide& side)
{
    QList<BatchSource> sources;
    std::set<std::pair<dev_t, ino_t>> seen;
    QSet<QString> seenTracks;
    const auto takeSheet = [&](const QString& sheetPath, const QString& named, const QString& root) {
        QString error;
        const std::optional<CueSheet> sheet = readCueSheet(sheetPath, error);
        if (!sheet) {
            side.failedBefore(escapedField(named), error);
            return;
        }
        for (const CueTrack& track : sheet->tracks) {
            const QString key = CanonicalPathForm(sheet->path) + QStringLiteral("#%1").arg(track.number);
            if (seenTracks.contains(key))
                continue;
            seenTracks.insert(key);
            BatchSource in = cueTrackSource(*sheet, track, root);
            // The terminal names the sheet as it was given.
            in.label = QStringLiteral("%1, track %2").arg(sheetPath).arg(track.number, 2, 10, QLatin1Char('0'));
            sources << in;
        }
    };
    auto take = [&](const QString& path, const QString& root) {
        if (const QString sheet = cueSheetBeside(path); !sheet.isEmpty()) {
            takeSheet(sheet, path, root);
            return;
        }
        struct stat st {};
        if (::stat(pathToBytes(path).constData(), &st) != 0 || seen.insert({st.st_dev, st.st_ino}).second) {
            BatchSource in(path);
            in.root = root;
            sources << in;
        }
    };
    // A file named keeps its folders below the working folder.
    const QString here = workingFolder();
    for (const QString& input : inputs) {
        struct stat st {};
        if (::stat(pathToBytes(input).constData(), &st) != 0) {
            side.failedBefore(escapedField(input), missingReason(errno));
        } else if (S_ISDIR(st.st_mode) && recursive) {
            const FolderScan scan = collectAudioFiles(input, true);
            for (const QString& file : scan.files)
                take(file, input);
            if (scan.files.isEmpty())
                side.failedBefore(escapedField(input), QCoreApplication::translate("ConvertCommand", "a folder with no audio files below it (%1)")
                                                            .arg(SupportedExtensions().join(QLatin1Char(' '))));
        } else if (S_ISDIR(st.st_mode)) {
            int found = 0;
            for (const FolderEntry& entry : folderEntries(input, true)) {
                if (entry.isFile && IsSupportedExtension(entry.name)) {
                    take(entry.path, input);
                    ++found;
                }
            }
            if (found == 0)
                side.failedBefore(escapedField(input), QCoreApplication::translate("ConvertCommand", "a folder with no audio files (%1)")
                                                            .arg(SupportedExtensions().join(QLatin1Char(' '))));
        } else if (!S_ISREG(st.st_mode)) {
            // A pipe or a device could keep the decoder waiting for ever.
            side.failedBefore(escapedField(input), QCoreApplication::translate("ConvertCommand", "not a regular file"));
        } else if (QFileInfo(input).suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0) {
            takeSheet(input, input, here);
        } else {
            take(input, here);
        }
    }
    return sources;
}

// The batch's files with their output names and what the analysis cache knows of them (the
// loudness for a target, the tempo and key in target mode); in target mode a file the cache
// does not know is analysed on its own worker before it converts, in one pass that measures
// its loudness too when a loudness target needs it.
QList<BatchItem> batchItems(const QList<BatchSource>& sources, const ConvertRequest& request)
{
    BatchSetup setup;
    setup.destination = request.destination;
    setup.folder = request.folder;
    setup.settings = request.settings;
    setup.naming = request.naming;
    setup.target.bpm = request.targetBpm;
    setup.target.key = request.targetKey;
    setup.target.fixedTempoPercent = request.settings.tempoPosition;
    setup.target.fixedKeyShift = request.settings.keyShift;
    setup.target.fixedCents = request.settings.cents;
    setup.target.tuneA440 = request.tuneA440;
    std::shared_ptr<AnalysisCache> cache;
    if (request.settings.loudnessTargetLufs || request.targetBpm || request.targetKey || request.tuneA440)
        cache = std::make_shared<AnalysisCache>(AnalysisCache::defaultPath());
    if (cache)
        setup.known = [cache](const QString& source) -> std::optional<KnownFigures> {
            const std::optional<FileFigures> known = cache->find(FileIdentity::of(source));
            if (!known)
                return std::nullopt;
            return knownFigures(*known);
        };
    setup.analyse = [](const QString& source, unsigned parts, const std::atomic<bool>& stop) {
        const analysis::FileAnalysis found = analysis::analyzeFile(source, parts, &stop);
        return KnownFigures{found.bpm, found.key, found.loudness, found.tuningHz};
    };
    return setUpBatch(sources, setup);
}

}  // namespace

int runConvertCommand(int argc, char* argv[])
{
    // First of all: a stop signal from now on ends the command as an interruption.
    StopSignals stops(StopSignals::BrokenPipe::Ignore);
    // Names keep their bytes, also those that are not UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << pathFromBytes(QByteArray(argv[i]));
    // Made before the options are read: their messages and --help come in the user's language.
    QCoreApplication app(argc, argv);
    keepCNumbers();
    translations::install(app);
    const ConvertCommandLine commandLine = parseConvertCommandLine(
        arguments, workingFolder(), [] { return settingsfile::ReadSettingsLines(settingsfile::SettingsFilePath()); });
    if (commandLine.outcome == ConvertCommandLine::Help) {
        if (const QString failed = writeOutput(stdout, commandLine.message.toUtf8()); !failed.isEmpty()) {
            writeError(QCoreApplication::translate("ConvertCommand", "%1: standard output could not be written: %2\n")
                           .arg(QFileInfo(arguments.first()).fileName(), failed));
            return 1;
        }
        return 0;
    }
    if (commandLine.outcome == ConvertCommandLine::UsageError) {
        writeError(commandLine.message);
        return 2;
    }
    const ConvertRequest& request = commandLine.request;

    // Scripts read these lines: numbers and times as in the C locale, whatever the user's.
    QLocale::setDefault(QLocale::c());
    bool interrupted = false;
    Batch* running = nullptr;
    QSocketNotifier notifier(stops.readEnd(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        if (!stops.drain())
            return;
        interrupted = true;
        if (running)
            running->cancel();
    });

    TerminalSide side(::isatty(STDERR_FILENO) == 1, request.existing);
    const QList<BatchSource> sources = expandInputs(request.inputs, request.recursive, side);

    EngineSession engine;
    if (!engine.ok()) {
        writeError(QCoreApplication::translate("ConvertCommand", "%1: the audio engine could not start: %2\n")
                       .arg(QFileInfo(arguments.first()).fileName(),
                            QString::fromStdString(engine.error().sentence())));
        return 1;
    }

    const QList<BatchItem> items = batchItems(sources, request);

    // A signal that came while the inputs were read counts too.
    if (stops.drain())
        interrupted = true;
    if (!items.isEmpty() && !interrupted) {
        BatchOptions options;
        options.settings = request.settings;
        options.overwriteExisting = request.existing == ExistingOutputs::Overwrite;
        options.workers = request.jobs;
        Batch batch(items, options, side, side);
        side.attach(batch);
        running = &batch;
        QObject::connect(&batch, &Batch::finished, &app, &QCoreApplication::quit);
        batch.start();
        QCoreApplication::exec();
        running = nullptr;
        side.clearProgress();
        side.albumFailures();
        side.detach();
    }
    if (stops.drain())
        interrupted = true;
    side.summary(interrupted);
    if (interrupted)
        return kInterruptedStatus;
    if (side.failed() > 0 || (side.skipped() > 0 && request.existing == ExistingOutputs::Report))
        return 1;
    return 0;
}
