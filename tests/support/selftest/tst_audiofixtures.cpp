// The fixtures measure what they generate: every other test relies on these numbers.
#include "support/audiofixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fixtures;

// Generates signals with known frequency, level and length, decodes them with FFmpeg and compares
// the measurements with values worked out by hand. The data slots supply rows for the slot of the
// same name, which Qt Test runs once per row. Writers and analysers are checked against each
// other, so a failure may lie on either side; only the two-tone mix is built in memory and tests
// an analyser without a file. The slots share one temporary folder, so their file names must stay
// distinct.
class TestAudioFixtures : public QObject {
    Q_OBJECT
private slots:
    void toneWavIsExact_data();
    void toneWavIsExact();
    void analysersOnKnownSignal();
    void everyFormatRoundTrips_data();
    void everyFormatRoundTrips();
    void musicIsBroadband();
    void failuresAreReported();

private:
    QTemporaryDir m_dir;
};

void TestAudioFixtures::toneWavIsExact_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("seconds");
    // In each row seconds * rate is a whole number, for example 1.5 * 22050 = 33075 frames. The
    // exact frame count and the 1e-9 duration check depend on that.
    QTest::newRow("1000 Hz stereo 44100") << 1000.0 << 44100 << 2 << 1.0;
    QTest::newRow("440 Hz mono 22050") << 440.0 << 22050 << 1 << 1.5;
    QTest::newRow("97.3 Hz stereo 48000") << 97.3 << 48000 << 2 << 2.0;
    QTest::newRow("2500 Hz mono 8000") << 2500.0 << 8000 << 1 << 0.5;
}

void TestAudioFixtures::toneWavIsExact()
{
    QFETCH(double, frequency);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, seconds);
    // The row's name goes into the file name, so each row writes its own file.
    const QString path = m_dir.filePath(QStringLiteral("tone-%1.wav").arg(QTest::currentDataTag()));
    Tone t;
    t.frequency = frequency;
    t.rate = rate;
    t.channels = channels;
    t.seconds = seconds;
    QVERIFY(writeToneWav(path, t));
    const Decoded d = decodeFile(path);
    QVERIFY(d.ok());
    QCOMPARE(d.rate, rate);
    QCOMPARE(d.channels, channels);
    QCOMPARE(d.frames(), qint64(std::llround(seconds * rate)));
    QVERIFY(std::fabs(d.seconds() - seconds) < 1e-9);
    const double f = dominantFrequency(d, 0.0, seconds);
    // The tolerance is relative: 0.0973 Hz for the 97.3 Hz row, but 2.5 Hz for the 2500 Hz one.
    QVERIFY2(std::fabs(f - frequency) <= frequency * 0.001, qPrintable(QString::number(f)));
    // Amplitude 0.5: a sine's RMS is amplitude / sqrt(2), i.e. -9.03 dBFS.
    QVERIFY(std::fabs(rmsDb(d, 0.0, seconds) - 20 * std::log10(0.5 / std::sqrt(2.0))) < 0.05);
    // Every channel carries the same signal.
    for (qint64 i = 0; i < d.frames(); i += 997)
        for (int c = 1; c < channels; ++c)
            QCOMPARE(d.samples[size_t(i * channels + c)], d.samples[size_t(i * channels)]);
}

void TestAudioFixtures::analysersOnKnownSignal()
{
    const QString path = m_dir.filePath("onset.wav");
    Tone t;
    t.frequency = 1000;
    t.seconds = 1.0;
    t.silenceBefore = 1.0;
    t.amplitude = 0.8;
    QVERIFY(writeToneWav(path, t));
    const Decoded d = decodeFile(path);
    QCOMPARE(d.frames(), qint64(2 * 44100));
    // The sine starts at phase 0, so it crosses 0.05 within the first few samples.
    QVERIFY(std::fabs(onsetSeconds(d, 0.05) - 1.0) < 0.001);
    // The peak is 0.8, so a threshold of 0.9 is never exceeded.
    QCOMPARE(onsetSeconds(d, 0.9), -1.0);
    QCOMPARE(rmsDb(d, 0.0, 1.0), -200.0);
    // QCOMPARE's tolerance for doubles is relative, so against 0.0 only an exact zero passes.
    QCOMPARE(dominantFrequency(d, 0.0, 1.0), 0.0);
    QVERIFY(std::fabs(dominantFrequency(d, 1.0, 2.0) - 1000.0) < 1.0);
    // A range that reaches past the end is clamped; an empty one measures nothing.
    QVERIFY(std::fabs(rmsDb(d, 1.5, 10.0) - 20 * std::log10(0.8 / std::sqrt(2.0))) < 0.05);
    // The file ends at 2 s, so nothing is left of this range after clamping.
    QCOMPARE(rmsDb(d, 3.0, 4.0), -200.0);

    // Two tones: the louder one wins.
    Decoded mix;
    mix.rate = 44100;
    mix.channels = 1;
    for (int i = 0; i < 44100; ++i)
        mix.samples.push_back(float(0.2 * std::sin(2 * M_PI * 300.0 * i / 44100) +
                                    0.5 * std::sin(2 * M_PI * 1234.5 * i / 44100)));
    // At 1234.5 Hz the tone lies halfway between the 1 Hz steps that one second of signal
    // resolves, so the result depends on the refinement after the coarse peak.
    const double f = dominantFrequency(mix, 0, 1);
    QVERIFY2(std::fabs(f - 1234.5) < 1.2345, qPrintable(QString::number(f)));
}

void TestAudioFixtures::everyFormatRoundTrips_data()
{
    QTest::addColumn<QString>("ext");
    // Every row must decode at the source's 44100 Hz; an opus row would fail that check, as FFmpeg
    // decodes Opus at 48000 Hz.
    for (const char* e : {"wav", "mp3", "ogg", "wma", "aac", "m4a", "mp4", "mp2"})
        QTest::newRow(e) << QString::fromLatin1(e);
}

void TestAudioFixtures::everyFormatRoundTrips()
{
    QFETCH(QString, ext);
    const QString path = m_dir.filePath("round." + ext);
    Tone t;
    t.frequency = 1000;
    t.seconds = 1.5;
    QVERIFY(makeToneFile(path, t));
    const Decoded d = decodeFile(path);
    QVERIFY(d.ok());
    QCOMPARE(d.rate, 44100);
    QCOMPARE(d.channels, 2);
    // Lossy codecs add up to a few frames of delay and padding.
    QVERIFY2(std::fabs(d.seconds() - 1.5) < 0.1, qPrintable(QString::number(d.seconds())));
    // Measuring from 0.3 to 1.2 s keeps clear of both ends, where encoder delay and padding would
    // add silence and lower the level.
    const double f = dominantFrequency(d, 0.3, 1.2);
    QVERIFY2(std::fabs(f - 1000.0) < 1.0, qPrintable(QString::number(f)));
    QVERIFY(std::fabs(rmsDb(d, 0.3, 1.2) - 20 * std::log10(0.5 / std::sqrt(2.0))) < 1.0);
}

void TestAudioFixtures::musicIsBroadband()
{
    const QString path = m_dir.filePath("music.wav");
    QVERIFY(writeMusicWav(path, 3.0, 44100, 2));
    const Decoded d = decodeFile(path);
    QCOMPARE(d.frames(), qint64(3 * 44100));
    QCOMPARE(d.channels, 2);
    const double level = rmsDb(d, 0, 3);
    QVERIFY2(level > -25 && level < -3, qPrintable(QString::number(level)));
    // Notes change over time: the loudest frequency is not the same all through.
    QSet<int> peaks;
    // Twelve windows of a quarter second; the set keeps each peak rounded to whole Hz, so repeated
    // notes count once.
    for (double s = 0; s < 3.0; s += 0.25)
        peaks.insert(int(std::lround(dominantFrequency(d, s, s + 0.25))));
    QVERIFY(peaks.size() >= 2);
    // Nothing clips.
    for (float v : d.samples)
        QVERIFY(std::fabs(v) < 0.999f);
}

void TestAudioFixtures::failuresAreReported()
{
    Tone t;
    QVERIFY(!makeToneFile(m_dir.filePath("tone.xyz"), t));
    QVERIFY(!writeToneWav(m_dir.filePath("missing-folder/tone.wav"), t));
    // The rate is spoiled only now, so the two calls above fail because of the extension and the
    // folder alone.
    t.rate = 0;
    QVERIFY(!writeToneWav(m_dir.filePath("zero.wav"), t));
    QVERIFY(!decodeFile(m_dir.filePath("nothing-here.wav")).ok());
    const QString junk = m_dir.filePath("junk.mp3");
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
    // Closing flushes the buffered bytes to disk before the decoder opens the file by its path.
    f.close();
    // Checks the samples and not ok(), which may be true for a file that yields no audio.
    QVERIFY(decodeFile(junk).samples.empty());
    // A default Decoded has rate 0 and no samples, so the analysers must cope without a usable
    // rate.
    QCOMPARE(dominantFrequency(Decoded{}, 0, 1), 0.0);
    QCOMPARE(onsetSeconds(Decoded{}), -1.0);
}

QTEST_GUILESS_MAIN(TestAudioFixtures)
#include "tst_audiofixtures.moc"
