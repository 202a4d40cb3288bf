#include "convert/core/batch.h"

#include "analysis/analysis.h"
#include "convert/core/naming.h"
#include "shared/core/cores.h"
#include "shared/core/pathbytes.h"
#include "tags/tags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>

BatchPrompt::~BatchPrompt() = default;
BatchProgress::~BatchProgress() = default;

namespace {

// How often the whole batch's progress is passed on while files convert.
constexpr int kProgressIntervalMs = 100;
// While the next file in queue order waits (for its prompt, or for an earlier file with the
// same output), this many files after it are looked at for one that can start at once.
constexpr int kLookAhead = 64;

// A worker's sink: the file's percentage into its slot, no events to pump (the worker has
// no event loop), and the batch's stop flag as Cancel.
class WorkerSink : public ConversionSink {
public:
    WorkerSink(std::atomic<int>& percent, const std::atomic<bool>& stop) : percent_(percent), stop_(stop) {}
    void progress(int percent) override { percent_.store(percent, std::memory_order_relaxed); }
    void pump() override {}
    bool cancelRequested() override { return stop_.load(); }

private:
    std::atomic<int>& percent_;
    const std::atomic<bool>& stop_;
};

ConversionOutcome convertGuarded(const BatchItem& item, const ConversionSettings& settings, ConversionSink& sink)
{
    try {
        if (item.makeFolder && !makePath(QFileInfo(item.output).absolutePath()))
            return {ConversionOutcome::Failed,
                    QCoreApplication::translate("Batch", "The folder %1 could not be made.")
                        .arg(QFileInfo(item.output).absolutePath())};
        return convertFile(item.output, item.source, settings, sink);
    } catch (const std::exception& e) {
        return {ConversionOutcome::Failed, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {ConversionOutcome::Failed, QCoreApplication::translate("Batch", "An unexpected error stopped the conversion.")};
    }
}

}  // namespace

int Batch::defaultWorkers()
{
    return usableCores();
}

Batch::Batch(QList<BatchItem> items, BatchOptions options, BatchPrompt& prompt, BatchProgress& progress,
             QObject* parent)
    : QObject(parent),
      items_(std::move(items)),
      options_(std::move(options)),
      prompt_(prompt),
      progress_(progress),
      workers_(options_.workers > 0 ? options_.workers : defaultWorkers()),
      results_(std::size_t(items_.size())),
      phase_(std::size_t(items_.size()), Phase::Pending),
      percent_(std::make_unique<std::atomic<int>[]>(std::size_t(items_.size()))),
      overwriteAll_(options_.overwriteExisting),
      timer_(new QTimer(this)),
      threads_(std::size_t(items_.size())),
      meters_(std::size_t(items_.size()))
{
    threadsPerWorker_ = std::max(1, usableCores() / std::max(1, std::min(workers_, int(items_.size()))));
    timer_->setInterval(kProgressIntervalMs);
    connect(timer_, &QTimer::timeout, this, &Batch::reportProgress);
}

Batch::~Batch()
{
    stop_.store(true);
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    if (albumThread_.joinable())
        albumThread_.join();
}

void Batch::start()
{
    if (begun_)
        return;
    begun_ = true;
    timer_->start();
    schedule();
}

void Batch::cancel()
{
    if (finished_)
        return;
    cancelled_ = true;
    stop_.store(true);
    finishWhenIdle();
}

// An earlier file that is not finished writes (or may write) the same output: two
// conversions never write one file at once, and the later one is decided after the
// earlier has ended, as it would be one file at a time. Every file before next_ is
// decided: those that will or do write are counted in busy_.
bool Batch::outputClaimedBefore(int index) const
{
    const QString& output = items_.at(index).output;
    if (busy_.value(output) > 0)
        return true;
    for (int j = next_; j < index; ++j)
        if (phase_[std::size_t(j)] == Phase::Pending && items_.at(j).output == output)
            return true;
    return false;
}

// A file after the waiting one whose decision cannot depend on the pending answer: its
// output does not exist (no prompt, whatever the answer) and no earlier file claims it.
int Batch::startableAhead() const
{
    const int end = std::min(int(items_.size()), next_ + 1 + kLookAhead);
    for (int j = next_ + 1; j < end; ++j) {
        if (phase_[std::size_t(j)] != Phase::Pending)
            continue;
        if (!nameTaken(items_.at(j).output) && !outputClaimedBefore(j))
            return j;
    }
    return -1;
}

void Batch::schedule()
{
    if (!begun_ || finished_)
        return;
    const int count = int(items_.size());
    while (!cancelled_ && running_ < workers_) {
        if (!ready_.empty()) {
            const int ready = ready_.front();
            ready_.pop_front();
            startFile(ready);
            continue;
        }
        while (next_ < count && phase_[std::size_t(next_)] != Phase::Pending)
            ++next_;
        if (next_ >= count)
            break;
        if (asking_ || outputClaimedBefore(next_)) {
            const int ahead = startableAhead();
            if (ahead < 0)
                break;
            startFile(ahead);
            continue;
        }
        decide(next_);
    }
    finishWhenIdle();
}

// Today's rule for one file, in queue order: an existing output is replaced when overwriting
// is allowed (the option or "Overwrite all"), skipped after "Skip all", else asked about.
void Batch::decide(int index)
{
    const BatchItem& item = items_.at(index);
    Phase& phase = phase_[std::size_t(index)];
    if (!overwriteAll_ && nameTaken(item.output)) {
        if (skipAll_) {
            phase = Phase::Skipped;
            results_[std::size_t(index)].state = BatchFileResult::Skipped;
            progress_.fileSkipped(item.name(), item.output);
            return;
        }
        asking_ = true;
        // The free workers take files that need no answer while this one waits for its own.
        for (int ahead; running_ < workers_ && (ahead = startableAhead()) >= 0;)
            startFile(ahead);
        const OverwriteAnswer answer = prompt_.askOverwrite(FileNamePart(item.output));
        asking_ = false;
        switch (answer) {
        case OverwriteAnswer::Overwrite:
            break;
        case OverwriteAnswer::OverwriteAll:
            overwriteAll_ = true;
            break;
        case OverwriteAnswer::SkipAll:
            skipAll_ = true;
            [[fallthrough]];
        case OverwriteAnswer::Skip:
            phase_[std::size_t(index)] = Phase::Skipped;
            results_[std::size_t(index)].state = BatchFileResult::Skipped;
            progress_.fileSkipped(item.name(), item.output);
            return;
        }
    }
    phase_[std::size_t(index)] = Phase::Ready;
    ready_.push_back(index);
    ++busy_[item.output];
}

void Batch::startFile(int index)
{
    const BatchItem item = items_.at(index);
    if (phase_[std::size_t(index)] != Phase::Ready)
        ++busy_[item.output];
    phase_[std::size_t(index)] = Phase::Started;
    ++running_;
    ledger_.add(item.output);
    percent_[std::size_t(index)].store(0);
    progress_.fileStarted(item.name(), item.output, ledger_.count(), int(items_.size()));
    if (!options_.refusal.isEmpty()) {
        handOver(index, {ConversionOutcome::Failed, options_.refusal});
        return;
    }
    threads_[std::size_t(index)] = std::thread([this, index, item, settings = options_.settings] {
        WorkerSink sink(percent_[std::size_t(index)], stop_);
        QString note;
        ConversionOutcome outcome;
        try {
            ConversionSettings own = settings;
            own.threads = threadsPerWorker_;
            if (item.plan || item.planOnWorker) {
                const tempokey::Plan plan = item.plan ? *item.plan : item.planOnWorker(stop_);
                own = tempokey::withPlan(settings, plan);
                note = plan.note;
            }
            if (item.sourceLoudness)
                own.sourceLoudness = item.sourceLoudness;
            else if (item.measuredLoudness && *item.measuredLoudness)
                own.sourceLoudness = *item.measuredLoudness;
            if (item.range)
                own.range = item.range;
            if (item.tagOverride)
                own.tagOverride = item.tagOverride;
            outcome = convertGuarded(item, own, sink);
        } catch (...) {
            outcome = {ConversionOutcome::Failed, QCoreApplication::translate("Batch", "The tempo and key of the file could not be worked out.")};
        }
        if (outcome.status == ConversionOutcome::Converted && !note.isEmpty())
            outcome.notes = outcome.notes.isEmpty() ? note : note + QStringLiteral("; ") + outcome.notes;
        handOver(index, std::move(outcome));
    });
}

// From any thread: the outcome goes into the hand-over list, and a queued call collects it
// on the batch's thread (the call carries no data of its own).
void Batch::handOver(int index, ConversionOutcome outcome)
{
    {
        std::lock_guard lock(endedMutex_);
        ended_.push_back({index, std::move(outcome)});
    }
    QMetaObject::invokeMethod(this, "collectEnded", Qt::QueuedConnection);
}

void Batch::collectEnded()
{
    std::vector<Ended> ended;
    {
        std::lock_guard lock(endedMutex_);
        ended.swap(ended_);
    }
    for (Ended& e : ended) {
        std::thread& worker = threads_[std::size_t(e.index)];
        if (worker.joinable())
            worker.join();  // it has handed its outcome over: only its return is left
        fileEnded(e.index, e.outcome);
    }
}

void Batch::fileEnded(int index, const ConversionOutcome& outcome)
{
    --running_;
    if (--busy_[items_.at(index).output] <= 0)
        busy_.remove(items_.at(index).output);
    BatchFileResult& r = results_[std::size_t(index)];
    switch (outcome.status) {
    case ConversionOutcome::Converted:
        r.state = BatchFileResult::Converted;
        r.notes = outcome.notes;
        meters_[std::size_t(index)] = outcome.loudness;
        break;
    case ConversionOutcome::Cancelled:
        r.state = BatchFileResult::Cancelled;
        break;
    case ConversionOutcome::Failed:
        r.state = BatchFileResult::Failed;
        r.reason = outcome.reason.isEmpty() ? QCoreApplication::translate("Batch", "The file could not be converted.") : outcome.reason;
        break;
    }
    percent_[std::size_t(index)].store(100);
    progress_.fileEnded(items_.at(index).name());
    if (!cancelled_)
        reportProgress();
    schedule();  // ends the batch when nothing is left
}

void Batch::reportProgress()
{
    if (items_.isEmpty())
        return;
    qint64 total = 0;
    for (std::size_t i = 0; i < phase_.size(); ++i) {
        if (phase_[i] == Phase::Skipped)
            total += 100;
        else if (phase_[i] == Phase::Started)
            total += results_[i].state == BatchFileResult::NotReached ? percent_[i].load(std::memory_order_relaxed) : 100;
    }
    progress_.batchProgress(int(total / items_.size()));
}

void Batch::finishWhenIdle()
{
    if (finished_ || !begun_ || asking_ || running_ > 0 || albumRunning_)
        return;
    if (!cancelled_) {
        if (!ready_.empty())
            return;
        for (int i = next_; i < items_.size(); ++i)
            if (phase_[std::size_t(i)] == Phase::Pending)
                return;
        if (startAlbumTags())
            return;  // albumTagged() comes back here
    }
    finished_ = true;
    timer_->stop();
    if (!cancelled_)
        reportProgress();
    if (cancelled_ && progress_.deleteOutputsOnCancel())
        ledger_.removeTouched();
    // Queued: whoever called into the batch has returned before it hears of the end.
    QMetaObject::invokeMethod(this, &Batch::finished, Qt::QueuedConnection);
}

namespace {

// Which album a converted file belongs to: its source's album tag (with the album artist)
// within its source folder; a file without an album tag is an album with the other untagged
// files of its folder.
QString albumOf(const QString& source)
{
    tags::Tags t;
    tags::readTags(source, t);
    return QFileInfo(source).absolutePath() + QLatin1Char('\n') + t.album.trimmed() + QLatin1Char('\n')
         + t.albumArtist.trimmed();
}

}  // namespace

// The albums' ReplayGain figures (each album's audio taken together) go to its converted
// outputs, on a thread of their own: tagging reads and writes whole files. True when started.
bool Batch::startAlbumTags()
{
    if (albumDone_ || !options_.settings.replayGainTags)
        return false;
    albumDone_ = true;
    struct Member {
        int index;
        QString source;
        QString output;
        std::shared_ptr<const analysis::LoudnessMeter> meter;
    };
    std::vector<Member> members;
    for (int i = 0; i < items_.size(); ++i)
        if (meters_[std::size_t(i)])
            members.push_back({i, items_.at(i).source, items_.at(i).output, meters_[std::size_t(i)]});
    if (members.empty())
        return false;
    albumRunning_ = true;
    albumThread_ = std::thread([this, members = std::move(members), format = outputFormatText(options_.settings.format)] {
        // The albums in the order of their first file.
        std::vector<std::vector<const Member*>> albums;
        QHash<QString, std::size_t> albumIndex;
        for (const Member& m : members) {
            if (stop_.load())
                break;
            const QString key = albumOf(m.source);
            const auto found = albumIndex.constFind(key);
            if (found == albumIndex.constEnd()) {
                albumIndex.insert(key, albums.size());
                albums.push_back({&m});
            } else {
                albums[*found].push_back(&m);
            }
        }
        std::vector<std::pair<int, QString>> failures;
        for (const std::vector<const Member*>& album : albums) {
            std::vector<const analysis::LoudnessMeter*> meters;
            double peak = 0;
            for (const Member* m : album) {
                meters.push_back(m->meter.get());
                peak = std::max(peak, m->meter->truePeakLinear());
            }
            const std::optional<double> lufs = analysis::LoudnessMeter::combinedIntegrated(meters);
            if (!lufs)
                continue;  // no audible content: no album gain, as no track gain
            tags::ReplayGain gain;
            gain.albumGainDb = tags::kReplayGainReferenceLufs - *lufs;
            gain.albumPeak = peak;
            for (const Member* m : album) {
                if (stop_.load())
                    break;
                const QString why = tags::writeReplayGain(m->output, format, gain);
                if (!why.isEmpty())
                    failures.emplace_back(m->index, why);
            }
        }
        {
            std::lock_guard lock(endedMutex_);
            albumNotes_ = std::move(failures);
        }
        QMetaObject::invokeMethod(this, "albumTagged", Qt::QueuedConnection);
    });
    return true;
}

void Batch::albumTagged()
{
    if (albumThread_.joinable())
        albumThread_.join();
    albumRunning_ = false;
    std::vector<std::pair<int, QString>> notes;
    {
        std::lock_guard lock(endedMutex_);
        notes.swap(albumNotes_);
    }
    for (const auto& [index, why] : notes) {
        BatchFileResult& r = results_[std::size_t(index)];
        r.albumFailure = why;
        const QString note = QCoreApplication::translate("Batch", "album ReplayGain not written: %1").arg(why);
        r.notes = r.notes.isEmpty() ? note : r.notes + QStringLiteral("; ") + note;
    }
    finishWhenIdle();
}
