// Computes a file's waveform overview off the user-interface thread: the file is decoded in
// stretches side by side (one decoder and thread each, as many as there are idle cores, at
// most four), each handing its bins over as it goes, so the overview fills from several places
// at once; then the file's beats are tracked for the view's ticks. Its threads run at the
// least priority: the window, the preview and the list's workers always come first. Results arrive on the
// builder's thread through the signals, each with the generation start() returned, so that
// nothing of an earlier file is taken for the current one.
#pragma once

#include "player/core/waveform.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class WaveformBuilder : public QObject {
    Q_OBJECT
public:
    explicit WaveformBuilder(QObject* parent = nullptr);
    ~WaveformBuilder() override;  // stops the work under way and waits for it
    WaveformBuilder(const WaveformBuilder&) = delete;
    WaveformBuilder& operator=(const WaveformBuilder&) = delete;

    // Starts on path (the work on another is told to stop, never waited for); returns its
    // generation.
    quint64 start(const QString& path);
    // Stops all the work under way and waits for it (before the engine closes).
    void stop();
    const QString& path() const { return m_path; }
    // Stretches decoded side by side (0: one per idle core, at most four).
    void setStretches(int stretches) { m_stretches = stretches; }
    // Whether the beats are tracked after the overview (on by default).
    void setTrackBeats(bool on) { m_trackBeats = on; }

signals:
    // The file's bins and length are known: the overview starts empty.
    void sized(quint64 generation, int bins, double seconds);
    void filled(quint64 generation, int first, const std::vector<player::WaveformBin>& bins);
    // Every stretch is in (or the file could not be read further).
    void completed(quint64 generation);
    // The tracked beats, in seconds; empty when the file has no steady beat.
    void beatsFound(quint64 generation, const std::vector<double>& seconds);
    // The file cannot be decoded: no overview.
    void failed(quint64 generation, const QString& why);

private:
    struct Work {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> stop;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void run(quint64 generation, const QString& path, const std::atomic<bool>& stop, int stretches, bool trackBeats);
    void cancel();

    QString m_path;
    quint64 m_generation = 0;
    int m_stretches = 0;
    bool m_trackBeats = true;
    // The current work last; the earlier ones were told to stop and end on their own.
    std::vector<Work> m_work;
};
