// Measures the lengths of listed files on worker threads, so that adding hundreds of long
// files or files on slow storage never stalls the user-interface thread. Results arrive on
// the thread that owns the measurer, as queued calls; a result for a request that was
// dropped (its row removed) or that arrives after the measurer is gone is discarded.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThreadPool;

class LengthMeasurer : public QObject {
    Q_OBJECT
public:
    // measure: the function run on a worker for each request (ProbeLengthMs by default);
    // workers: the most measurements at once (the number of cores by default).
    explicit LengthMeasurer(std::function<qint64(const QString&)> measure = {}, int workers = 0,
                            QObject* parent = nullptr);
    // Drops the requests not yet started and waits a short while for those running; one that
    // hangs (stalled storage) is left to finish on its own, its result discarded.
    ~LengthMeasurer() override;

    using Ticket = quint64;
    // Queues a measurement; its result comes with measured(ticket, …).
    Ticket request(const QString& path);
    // The result of ticket is no longer wanted (it never arrives). Unknown tickets are ignored.
    void drop(Ticket ticket);
    // Drops every request made so far.
    void dropAll();
    // Requests whose results have not arrived and were not dropped.
    int pending() const;

signals:
    // lengthMs as ProbeLengthMs gives it: -1 when the file cannot be measured.
    void measured(LengthMeasurer::Ticket ticket, const QString& path, qint64 lengthMs);

private:
    struct Shared;
    // A worker's loop: measures queued requests until none is left.
    static void work(Shared& shared, const std::function<qint64(const QString&)>& measure);
    void deliver(Ticket ticket, const QString& path, qint64 lengthMs);

    std::function<qint64(const QString&)> measure_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThreadPool> pool_;
};
