#include "filelist/core/lengthmeasurer.h"

#include "filelist/core/probe.h"

#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <thread>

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
    int running = 0;
};

LengthMeasurer::LengthMeasurer(std::function<qint64(const QString&)> measure, int workers, QObject* parent)
    : QObject(parent), measure_(measure ? std::move(measure) : ProbeLengthMs), shared_(std::make_shared<Shared>()),
      pool_(std::make_unique<QThreadPool>())
{
    shared_->owner = this;
    pool_->setMaxThreadCount(workers > 0 ? workers : std::max(1, QThread::idealThreadCount()));
}

LengthMeasurer::~LengthMeasurer()
{
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->owner = nullptr;
        shared_->wanted.clear();
        shared_->queue.clear();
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
    // A worker takes requests from the queue until it is empty: adding a thousand files
    // wakes as many workers as the pool has, not a thousand.
    if (shared_->running < pool_->maxThreadCount()) {
        ++shared_->running;
        pool_->start([shared = shared_, measure = measure_] { work(*shared, measure); });
    }
    return ticket;
}

void LengthMeasurer::work(Shared& shared, const std::function<qint64(const QString&)>& measure)
{
    QMutexLocker lock(&shared.mutex);
    while (!shared.queue.empty()) {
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

void LengthMeasurer::drop(Ticket ticket)
{
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.remove(ticket);
}

void LengthMeasurer::dropAll()
{
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.clear();
    shared_->queue.clear();
}

int LengthMeasurer::pending() const
{
    QMutexLocker lock(&shared_->mutex);
    return int(shared_->wanted.size());
}
