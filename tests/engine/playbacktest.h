// What the playback tests share: probes of the end callback and of what the "no sound"
// device plays, storage that stalls, and the test class, whose tests are in
// tst_playback.cpp and tst_playback_devices.cpp.
#pragma once

#include "engine/bass.h"
#include "engine/decoder.h"
#include "engine/handles.h"
#include "engine/output.h"
#include "support/audiofixtures.h"
#include "support/nojack.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace playbacktest {

using engine::StreamHandle;

// Records every end callback: how often, when, and whether it came on the main thread.
struct EndProbe {
    std::atomic<int> count{0};
    std::atomic<bool> onMainThread{false};
    std::atomic<qint64> lastMs{-1};
    std::atomic<DWORD> channel{0};
    std::atomic<bool> freeInCallback{false};
    std::thread::id mainThread = std::this_thread::get_id();
    QElapsedTimer clock;

    EndProbe() { clock.start(); }

    static void proc(HSYNC, DWORD channel, DWORD, void* user)
    {
        auto* self = static_cast<EndProbe*>(user);
        if (std::this_thread::get_id() == self->mainThread)
            self->onMainThread = true;
        self->channel = channel;
        self->lastMs = self->clock.elapsed();
        if (self->freeInCallback)
            BASS_StreamFree(channel);
        ++self->count;
    }
};

// Collects what the "no sound" device plays while it is alive.
struct Tap {
    std::mutex mutex;
    std::vector<float> samples;
    unsigned channels = 0;

    Tap() { engine::output::setNoSoundTap(&Tap::proc, this); }
    ~Tap() { engine::output::setNoSoundTap(nullptr, nullptr); }

    static void proc(const float* frames, std::size_t count, unsigned channels, void* user)
    {
        auto* self = static_cast<Tap*>(user);
        std::lock_guard lock(self->mutex);
        self->channels = channels;
        self->samples.insert(self->samples.end(), frames, frames + count * channels);
    }

    // Level in dBFS of one channel, as RMS over `frames` frames (the stream's length):
    // the silence the device plays around the stream adds nothing.
    double levelDb(unsigned channel, qint64 frames)
    {
        std::lock_guard lock(mutex);
        double sum = 0;
        for (std::size_t i = channel; i < samples.size(); i += channels)
            sum += double(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / double(frames));
        return rms > 1e-6 ? 20 * std::log10(rms) : -200.0;
    }
};

inline QWORD played() { return BASS_GetOutputFramesPlayed(); }

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Storage that stalls: while `stalled` is set, every read of a file whose name contains
// "stall" waits until the stall is lifted (or 30 s pass).
struct StallingStorage {
    static inline std::mutex mutex;
    static inline std::condition_variable lifted;
    static inline bool stalled = false;

    StallingStorage() { engine::setReadHookForTests(&StallingStorage::read); }
    ~StallingStorage()
    {
        lift();
        engine::setReadHookForTests(nullptr);
    }
    static void read(const char* path)
    {
        if (!std::strstr(path, "stall"))
            return;
        std::unique_lock lock(mutex);
        lifted.wait_for(lock, std::chrono::seconds(30), [] { return !stalled; });
    }
    void stall()
    {
        std::lock_guard lock(mutex);
        stalled = true;
    }
    void lift()
    {
        {
            std::lock_guard lock(mutex);
            stalled = false;
        }
        lifted.notify_all();
    }
};

inline HSTREAM openPlayable(const QString& path, DWORD flags = BASS_SAMPLE_FLOAT)
{
    return BASS_StreamCreateFile(FALSE, QFile::encodeName(path).constData(), 0, 0, flags);
}

}  // namespace playbacktest

class TestPlayback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void devices();
    void playsToTheEndOnce_data();
    void playsToTheEndOnce();
    void tempoStreamAsThePlayerOpensIt();
    void pauseKeepsThePlace();
    void stopThenRewind();
    void seekWhilePlayingIsHeardAtOnce();
    void seeksInQuickSuccession();
    void attributes_data();
    void attributes();
    void volumeAndPanScaleWhatIsHeard_data();
    void volumeAndPanScaleWhatIsHeard();
    void callsOnStreamsThatCannotPlay();
    void freeingAPlayingStreamIsSafe();
    void freeFromTheEndCallback();
    void controlAnswersWhileTheFileStalls();
    void engineFreeWhilePlaying();
    void playsOnADeviceOfAnotherFormat_data();
    void playsOnADeviceOfAnotherFormat();
    void deviceThatAcceptsNoFormat();
    void otherThreadsKeepStderrDuringDeviceCalls();
    void deviceThatHangsCountsAsAbsent();

private:
    QString tone(const QString& name, double seconds, int rate = 44100, int channels = 2,
                 double silenceBefore = 0.0);
    QTemporaryDir m_dir;
};
