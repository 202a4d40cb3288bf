#include "app/convertcommand.h"

#include "analysis/analysis.h"
#include "convert/core/batch.h"
#include "convert/core/convertoptions.h"
#include "convert/core/naming.h"
#include "convert/core/tempokeyplan.h"
#include "engine/engine.h"
#include "filelist/core/filelistlogic.h"
#include "filelist/core/listanalysis.h"
#include "settings/core/settingsfile.h"
#include "shared/core/pathidentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kInterrupted = 130;

void writeError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The write end of the self-pipe the stop signals are passed through.
int g_stopPipe = -1;

extern "C" void onStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopPipe, &byte, 1);  // full pipe: one byte is enough
    errno = saved;
}

// SIGINT and SIGTERM become a byte in a pipe that the event loop reads; the handlers do
// nothing else. A closed standard error must not end the program midway: SIGPIPE is
// ignored (encoder programs get it back at their start). The previous handlers come back
// on destruction.
class StopSignals {
public:
    StopSignals()
    {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
            return;
        }
        g_stopPipe = fds_[1];
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &oldPipe_);
    }
    ~StopSignals()
    {
        if (fds_[0] < 0)
            return;
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        ::sigaction(SIGPIPE, &oldPipe_, nullptr);
        g_stopPipe = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int readEnd() const { return fds_[0]; }
    // Empties the pipe; true when a signal arrived since the last call.
    bool drain() const
    {
        bool any = false;
        char buffer[64];
        while (fds_[0] >= 0 && ::read(fds_[0], buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

private:
    int fds_[2] = {-1, -1};
    struct sigaction oldInt_ {}, oldTerm_ {}, oldPipe_ {};
};

// The engine on its no-sound device for as long as the command runs.
class EngineSession {
public:
    EngineSession() : opened_(engine::openDevice(engine::OutputDevice::NoSound)) {}
    ~EngineSession()
    {
        if (opened_)
            engine::closeDevice();
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    bool ok() const { return opened_.ok(); }
    const engine::Error& error() const { return opened_.error(); }

private:
    engine::Status opened_;
};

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
            index_.insert(batch.items().at(i).source, i);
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
        line(QStringLiteral("%1: skipped: exists (%2)%3")
                 .arg(source, output,
                      existing_ == ExistingOutputs::Report ? QStringLiteral("; --overwrite replaces it") : QString()));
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
            line(QStringLiteral("%1: converted -> %2%3")
                     .arg(source, item.output, r.notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.notes)));
            break;
        case BatchFileResult::Failed:
            // An encoder program that a terminal's Ctrl-C reached first fails its file: after
            // a stop that is the stop's doing (the file is removed either way).
            if (batch_->wasCancelled()) {
                cancelledLine(source);
            } else {
                ++failed_;
                line(QStringLiteral("%1: failed: %2").arg(source, r.reason));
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
            line(QStringLiteral("%1: failed: album ReplayGain not written: %2")
                     .arg(batch_->items().at(int(i)).source, r.albumFailure));
        }
    }

    // A file that never reached the batch (missing, no audio in a folder).
    void failedBefore(const QString& path, const QString& reason)
    {
        ++failed_;
        line(QStringLiteral("%1: failed: %2").arg(path, reason));
    }

    void summary(bool interrupted)
    {
        QStringList parts;
        parts << QStringLiteral("%1 converted").arg(converted_);
        if (skipped_)
            parts << QStringLiteral("%1 skipped").arg(skipped_);
        if (failed_)
            parts << QStringLiteral("%1 failed").arg(failed_);
        if (albumFailed_)
            parts << QStringLiteral("%1 without album ReplayGain").arg(albumFailed_);
        if (interrupted)
            parts << QStringLiteral("interrupted");
        line(parts.join(QStringLiteral(", ")));
    }

    int failed() const { return failed_ + albumFailed_; }
    int skipped() const { return skipped_; }

private:
    void cancelledLine(const QString& source) { line(QStringLiteral("%1: cancelled").arg(source)); }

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
        writeError(QStringLiteral("\r\033[K%1% of %2 files, %3 converting").arg(percent_).arg(count_).arg(running_));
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

// The sources the inputs stand for, in order, each path once (under any spelling: links to
// folders, ".."): a file as named, a folder's supported audio files (not its subfolders) by
// name. Hard links are names of their own, each with its output. Inputs that give none are
// reported.
QStringList expandInputs(const QStringList& inputs, TerminalSide& side)
{
    QStringList sources;
    QSet<QString> seen;
    auto take = [&](const QString& path) {
        if (!seen.contains(CanonicalPathForm(path))) {
            seen.insert(CanonicalPathForm(path));
            sources << path;
        }
    };
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (!info.exists()) {
            side.failedBefore(input, QStringLiteral("no such file or folder"));
        } else if (info.isDir()) {
            const QFileInfoList entries =
                QDir(input).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
            int found = 0;
            for (const QFileInfo& entry : entries) {
                if (entry.isFile() && IsSupportedExtension(entry.fileName())) {
                    take(entry.absoluteFilePath());
                    ++found;
                }
            }
            if (found == 0)
                side.failedBefore(input, QStringLiteral("a folder with no audio files (%1)")
                                             .arg(SupportedExtensions().join(QLatin1Char(' '))));
        } else if (!info.isFile()) {
            // A pipe or a device could keep the decoder waiting for ever.
            side.failedBefore(input, QStringLiteral("not a regular file"));
        } else {
            take(input);
        }
    }
    return sources;
}

// The batch's files with their output names and the loudness the analysis cache knows of
// them; with a target tempo or key, each is analysed on its own worker before it converts.
QList<BatchItem> batchItems(const QStringList& sources, const ConvertRequest& request)
{
    QList<BatchItem> items;
    const PathIdentitySet sourceSet(sources);
    for (const QString& source : sources) {
        const auto namesASource = [&](const QString& path) { return sourceSet.contains(path) || SameFile(path, source); };
        items.append({source, BuildOutputPath(source, request.destination, request.folder,
                                              outputFormatText(request.settings.format), namesASource)});
    }

    // A loudness target: a file the source list has measured (the analysis cache knows it by
    // path, size and modification time) is not measured again where its audio goes through
    // unchanged.
    if (request.settings.loudnessTargetLufs) {
        AnalysisCache cache(AnalysisCache::defaultPath());
        for (BatchItem& item : items)
            if (const std::optional<FileFigures> known = cache.find(FileIdentity::of(item.source));
                known && known->loudnessLufs && known->truePeakDbtp)
                item.sourceLoudness = analysis::Loudness{*known->loudnessLufs, 0, *known->truePeakDbtp};
    }

    // A target tempo or key: each file is analysed on its own worker before it converts.
    if (request.targetBpm || request.targetKey) {
        tempokey::Target target;
        target.bpm = request.targetBpm;
        target.key = request.targetKey;
        target.fixedTempoPercent = request.settings.tempoPosition;
        target.fixedKeyShift = request.settings.keyShift;
        const unsigned parts = (request.targetBpm ? analysis::Tempo : 0u) | (request.targetKey ? analysis::Key : 0u);
        for (BatchItem& item : items) {
            item.planOnWorker = [source = item.source, target, parts](const std::atomic<bool>& stop) {
                const analysis::FileAnalysis found = analysis::analyzeFile(source, parts, &stop);
                return tempokey::planFile(found.bpm, found.key, target);
            };
        }
    }
    return items;
}

}  // namespace

int runConvertCommand(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const ConvertCommandLine commandLine = parseConvertCommandLine(
        arguments, QDir::currentPath(), [] { return settingsfile::ReadSettingsLines(settingsfile::SettingsFilePath()); });
    if (commandLine.outcome == ConvertCommandLine::Help) {
        std::fputs(commandLine.message.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (commandLine.outcome == ConvertCommandLine::UsageError) {
        writeError(commandLine.message);
        return 2;
    }
    const ConvertRequest& request = commandLine.request;

    StopSignals stops;
    QCoreApplication app(argc, argv);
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
    const QStringList sources = expandInputs(request.inputs, side);

    EngineSession engine;
    if (!engine.ok()) {
        writeError(QStringLiteral("%1: the audio engine could not start: %2\n")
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
        return kInterrupted;
    if (side.failed() > 0 || (side.skipped() > 0 && request.existing == ExistingOutputs::Report))
        return 1;
    return 0;
}
