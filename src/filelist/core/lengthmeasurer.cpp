#include "filelist/core/lengthmeasurer.h"

#include "filelist/core/probe.h"
#include "shared/core/cores.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <thread>
#include <unordered_map>

namespace {

// How long closing waits for measurements already running.
constexpr int kCloseWaitMs = 2000;

}  // namespace

// State shared with the workers: the requests not yet started, which tickets are still
// wanted, how many workers run, and the measurer while it lives. Workers only touch it
// under the mutex.
struct LengthMeasurer::Shared {
    QMutex mutex;
    LengthMeasurer* owner = nullptr;
    QSet<Ticket> wanted;
    std::deque<std::pair<Ticket, QString>> queue;
    std::deque<std::pair<Ticket, QString>> analyses;  // taken only when queue is empty
    // The cancel flags of the analyses running, by ticket.
    std::unordered_map<Ticket, std::shared_ptr<std::atomic<bool>>> cancels;
    Analyse analyse;
    std::function<void()> whenIdle;
    bool analysedSinceIdle = false;
    int running = 0;
    // Analyses at once: one worker fewer than the pool (but at least one), so that a file
    // added meanwhile gets its Length without waiting for the analyses.
    int analysisLimit = 1;
};

LengthMeasurer::LengthMeasurer(std::function<qint64(const QString&)> measure, int workers, QObject* parent)
    : QObject(parent), measure_(measure ? std::move(measure) : ProbeLengthMs), shared_(std::make_shared<Shared>()),
      pool_(std::make_unique<QThreadPool>())
{
    shared_->owner = this;
    pool_->setMaxThreadCount(workers > 0 ? workers : usableCores());
    shared_->analysisLimit = std::max(1, pool_->maxThreadCount() - 1);
}

LengthMeasurer::~LengthMeasurer()
{
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->owner = nullptr;
        shared_->wanted.clear();
        shared_->queue.clear();
        shared_->analyses.clear();
        for (auto& [ticket, cancel] : shared_->cancels)
            cancel->store(true);
    }
    if (!pool_->waitForDone(kCloseWaitMs)) {
        // A worker hangs on its file: a thread of its own frees the pool once it returns.
        std::thread([pool = pool_.release()] {
            pool->waitForDone();
            delete pool;
        }).detach();
    }
}

LengthMeasurer::Ticket LengthMeasurer::request(const QString& path)
{
    static std::atomic<Ticket> next{1};
    const Ticket ticket = next++;
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.insert(ticket);
    shared_->queue.emplace_back(ticket, path);
    wakeWorker();
    return ticket;
}

// Under the mutex. A worker takes requests from the queues until they are empty: adding a
// thousand files wakes as many workers as the pool has, not a thousand.
void LengthMeasurer::wakeWorker()
{
    if (shared_->running < pool_->maxThreadCount()) {
        ++shared_->running;
        pool_->start([shared = shared_, measure = measure_] { work(*shared, measure); });
    }
}

void LengthMeasurer::setAnalysis(Analyse analyse, std::function<void()> whenIdle)
{
    QMutexLocker lock(&shared_->mutex);
    shared_->analyse = std::move(analyse);
    shared_->whenIdle = std::move(whenIdle);
}

LengthMeasurer::Ticket LengthMeasurer::requestAnalysis(const QString& path)
{
    static std::atomic<Ticket> next{Ticket(1) << 62};  // apart from the length tickets
    QMutexLocker lock(&shared_->mutex);
    if (!shared_->analyse)
        return 0;
    const Ticket ticket = next++;
    shared_->wanted.insert(ticket);
    shared_->analyses.emplace_back(ticket, path);
    wakeWorker();
    return ticket;
}

void LengthMeasurer::work(Shared& shared, const std::function<qint64(const QString&)>& measure)
{
    QMutexLocker lock(&shared.mutex);
    for (;;) {
        if (!shared.queue.empty()) {
            const Ticket ticket = shared.queue.front().first;
            const QString path = std::move(shared.queue.front().second);
            shared.queue.pop_front();
            if (!shared.wanted.contains(ticket))
                continue;  // dropped before it started
            lock.unlock();
            const qint64 length = measure(path);
            lock.relock();
            if (shared.owner && shared.wanted.contains(ticket))
                QMetaObject::invokeMethod(shared.owner, [owner = shared.owner, ticket, path, length] {
                    owner->deliver(ticket, path, length);
                }, Qt::QueuedConnection);
            continue;
        }
        if (shared.analyses.empty() || int(shared.cancels.size()) >= shared.analysisLimit)
            break;
        const Ticket ticket = shared.analyses.front().first;
        const QString path = std::move(shared.analyses.front().second);
        shared.analyses.pop_front();
        if (!shared.wanted.contains(ticket) || !shared.analyse)
            continue;
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        shared.cancels.emplace(ticket, cancel);
        const Analyse analyse = shared.analyse;
        lock.unlock();
        FileFigures figures = analyse(path, *cancel);
        lock.relock();
        shared.cancels.erase(ticket);
        shared.analysedSinceIdle = true;
        if (shared.owner && shared.wanted.contains(ticket))
            QMetaObject::invokeMethod(shared.owner, [owner = shared.owner, ticket, path, figures = std::move(figures)] {
                owner->deliverFigures(ticket, path, figures);
            }, Qt::QueuedConnection);
    }
    // The last worker to find no analysis left says so once (a cache is saved then).
    if (shared.analysedSinceIdle && shared.cancels.empty() && shared.whenIdle) {
        shared.analysedSinceIdle = false;
        const std::function<void()> whenIdle = shared.whenIdle;
        lock.unlock();
        whenIdle();
        lock.relock();
    }
    --shared.running;
}

void LengthMeasurer::deliver(Ticket ticket, const QString& path, qint64 lengthMs)
{
    {
        QMutexLocker lock(&shared_->mutex);
        if (!shared_->wanted.remove(ticket))
            return;  // dropped while the result was on its way
    }
    emit measured(ticket, path, lengthMs);
}

void LengthMeasurer::deliverFigures(Ticket ticket, const QString& path, const FileFigures& figures)
{
    {
        QMutexLocker lock(&shared_->mutex);
        if (!shared_->wanted.remove(ticket))
            return;
    }
    emit analysed(ticket, path, figures);
}

void LengthMeasurer::drop(Ticket ticket)
{
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.remove(ticket);
    if (const auto it = shared_->cancels.find(ticket); it != shared_->cancels.end())
        it->second->store(true);
}

void LengthMeasurer::dropAll()
{
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.clear();
    shared_->queue.clear();
    shared_->analyses.clear();
    for (auto& [ticket, cancel] : shared_->cancels)
        cancel->store(true);
}

int LengthMeasurer::pending() const
{
    QMutexLocker lock(&shared_->mutex);
    return int(shared_->wanted.size());
}
