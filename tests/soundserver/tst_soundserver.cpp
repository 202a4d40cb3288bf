// Playback as a desktop hears it: the engine's default device through PortAudio and ALSA
// into a private PulseAudio server with a null sink, whose monitor is recorded. What was
// heard must have the key's pitch, the tempo's length to 10 ms and the volume's level,
// begin with the stream's first 10 ms and end with its last 10 ms before the end is
// announced, and Stop must silence it.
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

// What was heard: the first and last frame louder than threshold, and the length between
// them less any gap of silence longer than 5 ms inside (a dropout of a loaded machine is
// not part of the stream's length; a sine's zero crossings last far less).
struct Heard {
    long long first = -1;
    long long last = -1;
    double seconds = 0;
    int gaps = 0;
};

Heard loudSpan(const fixtures::Decoded& d, float threshold)
{
    Heard h;
    long long previous = -1;
    long long gapFrames = 0;
    const long long maxQuiet = d.rate / 200;
    for (std::size_t i = 0; i < d.samples.size(); ++i) {
        if (std::fabs(d.samples[i]) <= threshold)
            continue;
        const long long at = (long long)i;
        if (h.first < 0)
            h.first = at;
        if (previous >= 0 && at - previous > maxQuiet) {
            gapFrames += at - previous;
            ++h.gaps;
        }
        previous = h.last = at;
    }
    h.seconds = h.first < 0 ? 0 : double(h.last - h.first - gapFrames) / d.rate;
    return h;
}

// A 500 Hz sine whose first and last 10 ms (five whole periods each) are three times as
// loud as the rest, so that each edge can be told in the recording.
std::vector<float> markedEdges(int rate, double seconds)
{
    std::vector<float> samples(std::size_t(rate * seconds));
    const std::size_t edge = std::size_t(rate / 100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool marked = i < edge || i >= samples.size() - edge;
        samples[i] = float((marked ? 0.9 : 0.3) * std::sin(2 * M_PI * 500.0 * double(i) / rate));
    }
    return samples;
}

// Plays stream while rec records, until its end is announced (at most 15 s) and 300 ms
// after (what the server still held), then frees it. from: rec's first frame of the playing;
// endedAt: when the end was announced. False when it did not play or never ended.
bool playToEnd(HSTREAM stream, fixtures::Recorder& rec, std::size_t& from,
               std::chrono::steady_clock::time_point& endedAt)
{
    EndFlag end;
    if (!BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &EndFlag::proc, &end)) {
        BASS_StreamFree(stream);
        return false;
    }
    from = rec.frames();
    const bool playing = BASS_ChannelPlay(stream, FALSE);
    QElapsedTimer clock;
    clock.start();
    while (playing && end.count == 0 && clock.elapsed() < 15000)
        rec.poll(10);
    endedAt = std::chrono::steady_clock::now();
    if (end.count > 0)
        rec.recordFor(300);
    BASS_StreamFree(stream);
    rec.stop();
    return end.count > 0;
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
    void edgesHeard_data();
    void edgesHeard();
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
    fixtures::Recorder rec;
    QVERIFY(rec.start());
    std::size_t from = 0;
    std::chrono::steady_clock::time_point endedAt;
    QVERIFY(playToEnd(stream, rec, from, endedAt));

    const fixtures::Decoded heard = rec.heard(from);
    const Heard span = loudSpan(heard, 0.05f);
    QVERIFY2(span.first >= 0, "nothing was heard");
    const double onset = double(span.first) / heard.rate;
    const double last = double(span.last) / heard.rate;
    const double length = span.seconds;

    // Whole at both ends: the server plays the stream's first and last frames.
    const double expectedLength = 2.0 * 100.0 / tempo;
    QVERIFY2(std::fabs(length - expectedLength) < 0.010, qPrintable(QString("length %1 s").arg(length)));

    const double pitch = fixtures::dominantFrequency(heard, onset + 0.1, last - 0.1);
    const double expectedPitch = 440.0 * std::pow(2.0, key / 12.0);
    QVERIFY2(std::fabs(pitch / expectedPitch - 1.0) < 0.005, qPrintable(QString("pitch %1 Hz").arg(pitch)));

    // A sine of amplitude 0.5 is -9 dBFS; volume 50 halves it (-6 dB).
    const double level = fixtures::rmsDb(heard, onset + 0.1, last - 0.1);
    const double expectedLevel = -9.03 + 20.0 * std::log10(volume / 100.0);
    QVERIFY2(std::fabs(level - expectedLevel) < 0.5, qPrintable(QString("level %1 dB").arg(level)));
    qInfo("heard: %.4f s (expected %.3f), %.2f Hz (expected %.2f), %.2f dB (expected %.2f), %d dropouts", length,
          expectedLength, pitch, expectedPitch, level, expectedLevel, span.gaps);
}

void TestSoundServer::edgesHeard_data()
{
    QTest::addColumn<bool>("tempoStage");
    QTest::newRow("a plain stream") << false;
    QTest::newRow("a preview through the tempo stage") << true;
}

void TestSoundServer::edgesHeard()
{
    QFETCH(bool, tempoStage);
    const int rate = 44100;
    const QString path = dir.filePath("edges.wav");
    QVERIFY(fixtures::writeSamplesWav(path, rate, 1, markedEdges(rate, 2.0)));
    const HSTREAM stream = tempoStage ? openPreview(path, 100, 0, 100)
                                      : BASS_StreamCreateFile(FALSE, QFile::encodeName(path).constData(), 0, 0, 0);
    QVERIFY(stream);
    fixtures::Recorder rec;
    QVERIFY(rec.start());
    std::size_t from = 0;
    std::chrono::steady_clock::time_point endedAt;
    QVERIFY(playToEnd(stream, rec, from, endedAt));

    const fixtures::Decoded heard = rec.heard(from);
    const Heard span = loudSpan(heard, 0.05f);
    QVERIFY2(span.first >= 0, "nothing was heard");
    QVERIFY2(std::fabs(span.seconds - 2.0) < 0.010, qPrintable(QString("length %1 s").arg(span.seconds)));
    // Each loud edge as long as it was written: none of it cut, none of it repeated. The
    // loudest samples of five whole periods span 10 ms less a quarter period (0.5 ms).
    const auto part = [&](long long begin, long long end) {
        return fixtures::Decoded{heard.rate, 1, {heard.samples.begin() + begin, heard.samples.begin() + end}};
    };
    const long long window = heard.rate / 20;
    const Heard start = loudSpan(part(span.first, span.first + window), 0.6f);
    const Heard finish = loudSpan(part(span.last + 1 - window, span.last + 1), 0.6f);
    const auto whole = [](const Heard& edge) { return std::fabs(edge.seconds - 0.0095) < 0.001; };
    QVERIFY2(whole(start), qPrintable(QString("the first 10 ms heard as %1 s").arg(start.seconds)));
    QVERIFY2(whole(finish), qPrintable(QString("the last 10 ms heard as %1 s").arg(finish.seconds)));
    // The end is announced once its sound has been played (the recorder's arrival times are
    // late by its own few milliseconds, never early).
    const double lastBeforeEnd =
        std::chrono::duration<double>(endedAt - rec.timeOf(from + std::size_t(span.last))).count();
    QVERIFY2(lastBeforeEnd > 0, qPrintable(QString("the end announced %1 s before its sound").arg(-lastBeforeEnd)));
    qInfo("heard %.4f s; first 10 ms as %.4f s, last as %.4f s; the end announced %.0f ms after its sound",
          span.seconds, start.seconds, finish.seconds, lastBeforeEnd * 1000);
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
