// Playback as a desktop hears it: the engine's default device through PortAudio and ALSA
// into a private PulseAudio server with a null sink, whose monitor is recorded. What was
// heard must have the key's pitch, the tempo's length and the volume's level, and Stop
// must silence it.
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "support/soundserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <memory>

namespace {

struct EndFlag {
    std::atomic<int> count{0};
    static void proc(HSYNC, DWORD, DWORD, void* user) { ++static_cast<EndFlag*>(user)->count; }
};

// A preview stream as the player makes it: a pre-scanned float decoder under a tempo stream.
HSTREAM openPreview(const QString& path, int tempoPercent, int key, int volume)
{
    const HSTREAM decoder = BASS_StreamCreateFile(FALSE, QFile::encodeName(path).constData(), 0, 0,
                                                  BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT);
    if (!decoder)
        return 0;
    const HSTREAM stream = BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
    if (!stream) {
        BASS_StreamFree(decoder);
        return 0;
    }
    BASS_FX_TempoSet(stream, float(tempoPercent - 100), 0.0f, float(key));
    BASS_ChannelSetAttributes(stream, -1, volume, -101);
    return stream;
}

}  // namespace

class TestSoundServer : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::SoundServer> server;
    QTemporaryDir dir;
    QString twoSeconds, fiveSeconds;

private slots:
    void initTestCase()
    {
        server = std::make_unique<fixtures::SoundServer>();
        QVERIFY2(server->ok(), server->why().constData());
        fixtures::Tone t;
        t.frequency = 440;
        t.seconds = 2.0;
        twoSeconds = dir.filePath("two.wav");
        fiveSeconds = dir.filePath("five.wav");
        QVERIFY(fixtures::writeToneWav(twoSeconds, t));
        t.seconds = 5.0;
        QVERIFY(fixtures::writeToneWav(fiveSeconds, t));
        // The default device is the sound server (a device without sound hardware would
        // fail here).
        QVERIFY2(BASS_Init(-1, 44100, 0, nullptr, nullptr), qPrintable(QString::number(BASS_ErrorGetCode())));
    }
    void cleanupTestCase()
    {
        BASS_Free();
        server.reset();
    }

    void heardAsSet_data();
    void heardAsSet();
    void stopSilences();
};

void TestSoundServer::heardAsSet_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("volume");
    QTest::newRow("as it is") << 100 << 0 << 100;
    QTest::newRow("200%, an octave up, half volume") << 200 << 12 << 50;
    QTest::newRow("50%, five semitones down") << 50 << -5 << 100;
}

void TestSoundServer::heardAsSet()
{
    QFETCH(int, tempo);
    QFETCH(int, key);
    QFETCH(int, volume);
    const HSTREAM stream = openPreview(twoSeconds, tempo, key, volume);
    QVERIFY(stream);
    EndFlag end;
    QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &EndFlag::proc, &end));

    fixtures::Recorder rec;
    QVERIFY(rec.start());
    const std::size_t from = rec.frames();
    QVERIFY(BASS_ChannelPlay(stream, FALSE));
    QElapsedTimer clock;
    clock.start();
    while (end.count == 0 && clock.elapsed() < 15000)
        rec.poll(10);
    QVERIFY(end.count > 0);
    rec.recordFor(300);  // what the server still held
    BASS_StreamFree(stream);
    rec.stop();

    const fixtures::Decoded heard = rec.heard(from);
    const double onset = fixtures::onsetSeconds(heard, 0.05);
    QVERIFY2(onset >= 0, "nothing was heard");
    // The length: from the first to the last loud frame.
    double last = -1;
    for (std::size_t i = heard.samples.size(); i-- > 0;) {
        if (std::fabs(heard.samples[i]) > 0.05f) {
            last = double(i) / heard.rate;
            break;
        }
    }
    const double length = last - onset;

    // Allows for the few tens of milliseconds that the way through the server loses at
    // the edges of a stream (as much without the tempo stage).
    const double expectedLength = 2.0 * 100.0 / tempo;
    QVERIFY2(std::fabs(length - expectedLength) < 0.1, qPrintable(QString("length %1 s").arg(length)));

    const double pitch = fixtures::dominantFrequency(heard, onset + 0.1, last - 0.1);
    const double expectedPitch = 440.0 * std::pow(2.0, key / 12.0);
    QVERIFY2(std::fabs(pitch / expectedPitch - 1.0) < 0.005, qPrintable(QString("pitch %1 Hz").arg(pitch)));

    // A sine of amplitude 0.5 is -9 dBFS; volume 50 halves it (-6 dB).
    const double level = fixtures::rmsDb(heard, onset + 0.1, last - 0.1);
    const double expectedLevel = -9.03 + 20.0 * std::log10(volume / 100.0);
    QVERIFY2(std::fabs(level - expectedLevel) < 0.5, qPrintable(QString("level %1 dB").arg(level)));
    qInfo("heard: %.3f s (expected %.3f), %.2f Hz (expected %.2f), %.2f dB (expected %.2f)", length,
          expectedLength, pitch, expectedPitch, level, expectedLevel);
}

void TestSoundServer::stopSilences()
{
    const HSTREAM stream = openPreview(fiveSeconds, 100, 0, 100);
    QVERIFY(stream);
    fixtures::Recorder rec;
    QVERIFY(rec.start());
    const std::size_t from = rec.frames();
    QVERIFY(BASS_ChannelPlay(stream, FALSE));
    rec.recordFor(700);
    QVERIFY(BASS_ChannelStop(stream));
    const auto stoppedAt = std::chrono::steady_clock::now();
    rec.recordFor(700);
    BASS_StreamFree(stream);
    rec.stop();

    const fixtures::Decoded heard = rec.heard(from);
    const double onset = fixtures::onsetSeconds(heard, 0.05);
    QVERIFY2(onset >= 0, "nothing was heard");
    // Silent from shortly after the Stop on: the sound heard is the 0.7 s before it, plus
    // at most what the device and the server had buffered.
    std::size_t lastLoud = 0;
    for (std::size_t i = 0; i < heard.samples.size(); ++i) {
        if (std::fabs(heard.samples[i]) > 0.01f)
            lastLoud = i;
    }
    const double afterStop = std::chrono::duration<double>(rec.timeOf(from + lastLoud) - stoppedAt).count();
    QVERIFY2(afterStop < 0.2, qPrintable(QString("sound %1 s after Stop").arg(afterStop)));
    const double total = double(heard.samples.size()) / heard.rate;
    QVERIFY2(fixtures::rmsDb(heard, total - 0.3, total) < -80.0, "not silent after Stop");
    qInfo("last sound %.0f ms after Stop", afterStop * 1000);
}

QTEST_GUILESS_MAIN(TestSoundServer)
#include "tst_soundserver.moc"
