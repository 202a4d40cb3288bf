// A private PulseAudio sound server for tests and benchmarks, so that playback goes the
// way it goes on a desktop: PortAudio -> ALSA -> the ALSA "pulse" plug-in -> PulseAudio.
//
// The server runs in a temporary XDG_RUNTIME_DIR and HOME of its own, with one null sink
// (it plays into nothing, in real time) as its only and default sink; an .asoundrc in
// that HOME sends ALSA's default device to it. Nothing machine-wide changes. Both
// variables stay pointed there for the rest of the process (PortAudio and ALSA read them
// when the engine starts), so make one SoundServer before the engine is opened.
//
// Recorder records the null sink's monitor (what was played) with parec as mono float
// samples, and notes when each piece arrived, to time the first sound.
#pragma once

#include "support/audiofixtures.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace fixtures {

class SoundServer {
public:
    static constexpr const char* kSink = "zephra_null";

    SoundServer()
    {
        if (!m_root.isValid() || QStandardPaths::findExecutable("pulseaudio").isEmpty()
            || QStandardPaths::findExecutable("parec").isEmpty()) {
            m_why = "pulseaudio or parec is not installed";
            return;
        }
        const QString run = m_root.filePath("run");
        const QString home = m_root.filePath("home");
        QDir().mkpath(run);
        QDir().mkpath(home);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile rc(home + "/.asoundrc");
        if (!rc.open(QIODevice::WriteOnly)) {
            m_why = "cannot write .asoundrc";
            return;
        }
        rc.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n");
        rc.close();
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
        qputenv("HOME", home.toUtf8());
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_SINK");
        qunsetenv("ALSA_CONFIG_PATH");

        // As root the server needs no extra switch for a per-user instance; it only warns.
        // -n: no default script (no hardware detection); no idle exit; no shared memory
        // (not every container has a usable /dev/shm); no pid file in the shared places.
        m_server.setProgram("pulseaudio");
        m_server.setArguments({"--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes",
                               "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                               "--load=module-null-sink sink_name=" + QString(kSink) + " rate=48000",
                               "--load=module-native-protocol-unix"});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        if (!m_server.waitForStarted(5000)) {
            m_why = "pulseaudio did not start";
            return;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QProcess info;
            info.start("pactl", {"list", "short", "sinks"});
            if (info.waitForFinished(3000) && info.exitCode() == 0 && info.readAll().contains(kSink)) {
                m_ok = true;
                return;
            }
            if (m_server.state() != QProcess::Running)
                break;
            QThread::msleep(100);
        }
        m_why = "pulseaudio did not come up: " + m_server.readAllStandardError();
    }

    ~SoundServer()
    {
        if (m_server.state() == QProcess::Running) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000)) {
                m_server.kill();
                m_server.waitForFinished(3000);
            }
        }
    }

    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool ok() const { return m_ok; }
    QByteArray why() const { return m_why; }

private:
    QTemporaryDir m_root;
    QProcess m_server;
    bool m_ok = false;
    QByteArray m_why;
};

class Recorder {
public:
    static constexpr int kRate = 48000;

    // Starts parec on the sink's monitor; true once audio (silence) is arriving.
    bool start()
    {
        m_parec.setProgram("parec");
        m_parec.setArguments({"-d", QString(SoundServer::kSink) + ".monitor", "--raw", "--format=float32le",
                              QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=5"});
        m_parec.start();
        if (!m_parec.waitForStarted(5000))
            return false;
        m_clock.start();
        while (m_clock.elapsed() < 5000) {
            poll(10);
            if (frames() > kRate / 20)
                return true;
        }
        return false;
    }

    ~Recorder() { stop(); }

    void stop()
    {
        if (m_parec.state() == QProcess::Running) {
            poll(0);
            m_parec.terminate();
            if (!m_parec.waitForFinished(3000)) {
                m_parec.kill();
                m_parec.waitForFinished(3000);
            }
        }
    }

    // Reads what has arrived, waiting up to ms for more.
    void poll(int ms)
    {
        if (m_parec.bytesAvailable() == 0)
            m_parec.waitForReadyRead(ms);
        const QByteArray data = m_parec.readAllStandardOutput();
        if (data.isEmpty())
            return;
        m_pending.append(data);
        const qsizetype whole = m_pending.size() / qsizetype(sizeof(float));
        const std::size_t before = m_samples.size();
        m_samples.resize(before + std::size_t(whole));
        std::memcpy(m_samples.data() + before, m_pending.constData(), std::size_t(whole) * sizeof(float));
        m_pending.remove(0, whole * qsizetype(sizeof(float)));
        m_arrivals.push_back({m_samples.size(), std::chrono::steady_clock::now()});
    }

    // Records for ms more milliseconds.
    void recordFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            poll(5);
    }

    std::size_t frames() const { return m_samples.size(); }

    // The first frame at or after from whose level exceeds threshold; -1 if none.
    long long firstLoud(std::size_t from, float threshold = 0.01f) const
    {
        for (std::size_t i = from; i < m_samples.size(); ++i) {
            if (std::fabs(m_samples[i]) > threshold)
                return (long long)i;
        }
        return -1;
    }

    // When frame i was played, as well as arrival times tell: the arrival of the piece
    // that held it, less the frames after it in that piece.
    std::chrono::steady_clock::time_point timeOf(std::size_t i) const
    {
        for (const Arrival& a : m_arrivals) {
            if (a.end > i) {
                const double later = double(a.end - i) / kRate;
                return a.at - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(later));
            }
        }
        return std::chrono::steady_clock::now();
    }

    // The recording from frame `from` on, for the measurements of audiofixtures.h.
    Decoded heard(std::size_t from = 0) const
    {
        Decoded d;
        d.rate = kRate;
        d.channels = 1;
        if (from < m_samples.size())
            d.samples.assign(m_samples.begin() + long(from), m_samples.end());
        return d;
    }

private:
    struct Arrival {
        std::size_t end;  // frames recorded up to and including this piece
        std::chrono::steady_clock::time_point at;
    };
    QProcess m_parec;
    QElapsedTimer m_clock;
    QByteArray m_pending;
    std::vector<float> m_samples;
    std::vector<Arrival> m_arrivals;
};

}  // namespace fixtures
