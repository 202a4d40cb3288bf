// Measures the lengths of listed files on worker threads, so that adding hundreds of long
// files or files on slow storage never stalls the user-interface thread. Results arrive on
// the thread that owns the measurer, as queued calls; a result for a request that was
// dropped (its row removed) or that arrives after the measurer is gone is discarded.
// The same workers also analyse files (tempo, key, loudness) once no length waits: Length
// cells always come first.
#pragma once

#include "filelist/core/listanalysis.h"

#include <QObject>
#include <QString>

#include <atomic>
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

    // Analyses a file on a worker; cancel is set when its request is dropped or the measurer
    // is destroyed. whenIdle runs on a worker once no analysis is left (saving a cache).
    using Analyse = std::function<FileFigures(const QString& path, const std::atomic<bool>& cancel)>;
    void setAnalysis(Analyse analyse, std::function<void()> whenIdle = {});
    // Queues an analysis behind every length requested so far or later; its result comes
    // with analysed(ticket, …). Ignored (ticket 0) without setAnalysis.
    Ticket requestAnalysis(const QString& path);

signals:
    // lengthMs as ProbeLengthMs gives it: -1 when the file cannot be measured.
    void measured(LengthMeasurer::Ticket ticket, const QString& path, qint64 lengthMs);
    void analysed(LengthMeasurer::Ticket ticket, const QString& path, const FileFigures& figures);

private:
    struct Shared;
    // A worker's loop: measures queued requests until none is left, lengths first.
    static void work(Shared& shared, const std::function<qint64(const QString&)>& measure);
    void deliver(Ticket ticket, const QString& path, qint64 lengthMs);
    void deliverFigures(Ticket ticket, const QString& path, const FileFigures& figures);
    void wakeWorker();

    std::function<qint64(const QString&)> measure_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThreadPool> pool_;
};
