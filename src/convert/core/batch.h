// A batch of conversions: the queue in its sorted order, the overwrite decision for every
// file with the prompt's four answers, several files converting at once on worker threads,
// Cancel, deleting what the batch wrote, and the results in queue order. No window is
// needed: the prompt and the progress display are interfaces the window implements (a
// test or a benchmark passes its own).
//
// Threads: a Batch lives on the thread that creates it (the user-interface thread) and
// needs that thread's event loop. Every decision, every call of the prompt and progress
// interfaces and every result is made there; the workers (one thread per running file)
// only convert. A worker reports its file's percentage through an atomic, and hands its
// outcome over under a mutex with a queued call that collects it.
#pragma once

#include "convert/core/conversion.h"
#include "convert/core/outputfile.h"
#include "convert/core/tempokeyplan.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QTimer;

// The answers of the overwrite prompt.
enum class OverwriteAnswer { Overwrite, OverwriteAll, Skip, SkipAll };

class BatchPrompt {
public:
    virtual ~BatchPrompt();
    // The output fileName (the name only) exists and overwriting is not allowed: what to do.
    // May run a nested event loop; the batch is not re-entered for another question meanwhile.
    virtual OverwriteAnswer askOverwrite(const QString& fileName) = 0;
};

class BatchProgress {
public:
    virtual ~BatchProgress();
    // (A source is named by BatchItem::name(): its path, or a part's own label.)
    // A file starts converting: its source and output, and "started of count" for the
    // count line (outputs started so far, counted once each; count is the queue's size).
    virtual void fileStarted(const QString& source, const QString& output, int started, int count) = 0;
    // The whole batch's progress in percent: every decided file counts 100, a running file
    // its own percentage, a file not reached yet 0.
    virtual void batchProgress(int percent) = 0;
    // A file's conversion has ended (converted, failed or cancelled), in the order they end.
    virtual void fileEnded(const QString& source) { Q_UNUSED(source); }
    // A file is left out because its output exists (by the prompt's answer, or after "Skip
    // all"); it never starts.
    virtual void fileSkipped(const QString& source, const QString& output)
    {
        Q_UNUSED(source);
        Q_UNUSED(output);
    }
    // Asked once when a cancelled batch has stopped: whether to delete what it wrote.
    virtual bool deleteOutputsOnCancel() = 0;
};

struct BatchItem {
    BatchItem() = default;
    BatchItem(QString source_, QString output_) : source(std::move(source_)), output(std::move(output_)) {}

    QString source;
    QString output;
    // What the progress names this item by, unique in the batch: the source, or for a part
    // of one (a track of a CD image) a name of its own ("disc.cue, track 03").
    QString label;
    // The output's folder is made when missing (a pattern's folders, the source's folders
    // kept below the destination).
    bool makeFolder = false;
    const QString& name() const { return label.isEmpty() ? source : label; }
    // This file's own tempo and key (converting to a target BPM or key): replaces the
    // settings' tempo and key; its note joins the file's notes.
    std::optional<tempokey::Plan> plan;
    // When set and plan is not, the file's worker asks it for the plan before converting: a
    // file whose tempo and key are not known yet is analysed there, never on the batch's
    // thread. It should return soon after stop (the batch's Cancel) is set.
    std::function<tempokey::Plan(const std::atomic<bool>& stop)> planOnWorker;
    // The source's loudness when already measured (ConversionSettings::sourceLoudness).
    std::optional<analysis::Loudness> sourceLoudness;
    // Filled by planOnWorker when its analysis measured the loudness too: the conversion
    // then takes it as sourceLoudness rather than decoding the file once more for it.
    std::shared_ptr<std::optional<analysis::Loudness>> measuredLoudness;
    // Only this part of the source (ConversionSettings::range): a track of a CD image, a loop.
    std::optional<SourceRange> range;
    // Tags that replace the source's own (ConversionSettings::tagOverride).
    std::optional<TagOverride> tagOverride;
};

struct BatchFileResult {
    enum State { NotReached, Skipped, Converted, Failed, Cancelled } state = NotReached;
    QString reason;  // Failed: one line the user can act on
    QString notes;   // Converted with something to know ("tags not copied: ...")
    // Converted, but its album's ReplayGain figures could not be written: why (also in notes).
    QString albumFailure;
};

struct BatchOptions {
    ConversionSettings settings;
    bool overwriteExisting = false;  // existing outputs are replaced without asking
    int workers = 0;                 // conversions at once; 0: one per core
    // When not empty, the settings cannot be used: every file that would start fails with
    // this reason instead (its output is decided and left untouched).
    QString refusal;
};

class Batch : public QObject {
    Q_OBJECT
public:
    // items in queue order; prompt and progress must outlive the batch.
    Batch(QList<BatchItem> items, BatchOptions options, BatchPrompt& prompt, BatchProgress& progress,
          QObject* parent = nullptr);
    // Cancels what still runs and waits for the workers (each ends within a block).
    ~Batch() override;

    // Starts deciding and converting; returns at once (the first prompt may be asked before).
    void start();
    // Every running conversion ends after its block (its encoder program at once); no
    // further file starts. Safe to call again or after the end.
    void cancel();

    bool isFinished() const { return finished_; }
    bool wasCancelled() const { return cancelled_; }
    // One result per queued file, in queue order, whichever finished first.
    const std::vector<BatchFileResult>& results() const { return results_; }
    const QList<BatchItem>& items() const { return items_; }
    // The outputs this batch started, with what their paths held before.
    const OutputLedger& outputs() const { return ledger_; }
    int workerLimit() const { return workers_; }
    // The threads each worker may keep busy, its own and its measuring threads together:
    // the usable cores shared among the workers that can run at once, at least 1.
    int threadsPerWorker() const { return threadsPerWorker_; }

    // One per core, as the machine reports it.
    static int defaultWorkers();

signals:
    // Every file is decided and no conversion runs any more (also after Cancel, once the
    // running conversions have stopped and the outputs are deleted when asked). With
    // ReplayGain tags, each album's gain and peak over its converted files are in their tags
    // by then (an album: the files of one source folder with one album tag and album artist).
    void finished();

private:
    enum class Phase { Pending, Ready, Started, Skipped };

    void schedule();
    void decide(int index);
    int startableAhead() const;
    bool outputClaimedBefore(int index) const;
    void startFile(int index);
    Q_INVOKABLE void collectEnded();
    void handOver(int index, ConversionOutcome outcome);
    void fileEnded(int index, const ConversionOutcome& outcome);
    void reportProgress();
    void finishWhenIdle();
    bool startAlbumTags();
    Q_INVOKABLE void albumTagged();

    QList<BatchItem> items_;
    BatchOptions options_;
    BatchPrompt& prompt_;
    BatchProgress& progress_;
    int workers_ = 1;
    int threadsPerWorker_ = 1;

    std::vector<BatchFileResult> results_;
    std::vector<Phase> phase_;
    std::deque<int> ready_;         // decided to convert, waiting for a worker, in queue order
    QHash<QString, int> busy_;      // outputs of files ready or converting, with how many
    // Per file, written by its worker and read here: the file's percentage.
    std::unique_ptr<std::atomic<int>[]> percent_;
    std::atomic<bool> stop_{false};
    OutputLedger ledger_;
    int next_ = 0;  // the first file in queue order not decided yet
    int running_ = 0;
    bool overwriteAll_ = false;
    bool skipAll_ = false;
    bool asking_ = false;
    bool begun_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
    QTimer* timer_ = nullptr;
    std::vector<std::thread> threads_;  // per file; joined once its outcome is collected
    struct Ended {
        int index;
        ConversionOutcome outcome;
    };
    std::mutex endedMutex_;
    std::vector<Ended> ended_;  // under endedMutex_: outcomes not collected yet
    // ReplayGain: the meter of each converted file's output audio, and the thread that
    // writes the album's figures once every file is done (its notes under endedMutex_).
    std::vector<std::shared_ptr<const analysis::LoudnessMeter>> meters_;
    std::thread albumThread_;
    bool albumRunning_ = false;
    bool albumDone_ = false;
    std::vector<std::pair<int, QString>> albumNotes_;  // files whose album figures failed, why
};
