// The tempo stage and the resampling mixer, measured on decoded output: lengths,
// onsets, levels, pitch, pass-through, ownership and live changes from another thread.
#include "engine/bass.h"
#include "enginetest.h"
#include "support/audiofixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

using namespace enginetest;

namespace {

constexpr DWORD kConversionTempo = BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT;

}  // namespace

class TestEngineTempo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

    // A chain decoder -> tempo stage as the conversion builds it.
    HSTREAM tempoChain(const QString& file, float tempo, float pitch, DWORD flags = kConversionTempo,
                       DWORD decoderFlags = BASS_STREAM_DECODE)
    {
        const HSTREAM dec = open(path(file), decoderFlags);
        if (!dec)
            return 0;
        const HSTREAM t = BASS_FX_TempoCreate(dec, flags);
        if (!t) {
            BASS_StreamFree(dec);
            return 0;
        }
        BASS_FX_TempoSet(t, -100, 0, pitch);
        BASS_FX_TempoSet(t, tempo, 0, -100);
        return t;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::Tone onset;  // a second of silence, then a steady tone
        onset.frequency = 440;
        onset.silenceBefore = 1.0;
        onset.seconds = 1.5;
        onset.amplitude = 0.5;
        QVERIFY(fixtures::makeToneFile(path("onset.wav"), onset));
        QVERIFY(fixtures::makeToneFile(path("onset.mp3"), onset));
        fixtures::Tone tone;
        tone.frequency = 440;
        tone.seconds = 2.0;
        QVERIFY(fixtures::makeToneFile(path("tone.wav"), tone));
        QVERIFY(fixtures::makeToneFile(path("tone.ogg"), tone));
    }

    void tempoScalesTime_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("tempo");
        for (const char* f : {"onset.wav", "onset.mp3"})
            for (float t : {100.0f, -50.0f, 25.0f, -20.0f})
                QTest::addRow("%s %+g%%", f, double(t)) << QString(f) << t;
    }
    // Played time = source time x 100 / (100 + tempo): for the whole length (1 ms) and
    // for the onset of the tone (10 ms); the tone's steady level stays (0.5 dB).
    void tempoScalesTime()
    {
        QFETCH(QString, file);
        QFETCH(float, tempo);
        Stream src(open(path(file), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        const fixtures::Decoded in = fixtures::pullStream(src.h);
        QVERIFY(in.ok());
        Stream t(tempoChain(file, tempo, 0));
        QVERIFY(t.h);
        const fixtures::Decoded out = fixtures::pullStream(t.h);
        QVERIFY(out.ok());
        QCOMPARE(BASS_ChannelIsActive(t.h), DWORD(BASS_ACTIVE_STOPPED));

        const double factor = 100.0 / (100.0 + tempo);
        QVERIFY2(std::fabs(out.seconds() - in.seconds() * factor) <= 0.001,
                 qPrintable(QString("%1 s, expected %2 s").arg(out.seconds()).arg(in.seconds() * factor)));
        const double onsetIn = fixtures::onsetSeconds(in), onsetOut = fixtures::onsetSeconds(out);
        QVERIFY(onsetIn > 0.9);
        QVERIFY2(std::fabs(onsetOut - onsetIn * factor) <= 0.010,
                 qPrintable(QString("onset %1 s, expected %2 s").arg(onsetOut).arg(onsetIn * factor)));
        const double levelIn = fixtures::rmsDb(in, 1.3, 2.3);
        const double levelOut = fixtures::rmsDb(out, onsetOut + 0.3 * factor, onsetOut + 1.3 * factor);
        QVERIFY2(std::fabs(levelOut - levelIn) <= 0.5, qPrintable(QString("%1 dB vs %2 dB").arg(levelOut).arg(levelIn)));
        const double f = fixtures::dominantFrequency(out, onsetOut + 0.2 * factor, onsetOut + 1.2 * factor);
        QVERIFY2(std::fabs(f / 440.0 - 1) < 0.005, qPrintable(QString::number(f)));
    }

    void pitchShiftsFrequency_data()
    {
        QTest::addColumn<float>("semitones");
        QTest::addColumn<float>("tempo");
        QTest::newRow("+12") << 12.0f << 0.0f;
        QTest::newRow("-12") << -12.0f << 0.0f;
        QTest::newRow("+7") << 7.0f << 0.0f;
        QTest::newRow("-5 at +50%") << -5.0f << 50.0f;
    }
    // The frequency follows 2^(semitones/12) within 0.5%; the length is the tempo's alone.
    void pitchShiftsFrequency()
    {
        QFETCH(float, semitones);
        QFETCH(float, tempo);
        Stream t(tempoChain("tone.wav", tempo, semitones));
        QVERIFY(t.h);
        const fixtures::Decoded out = fixtures::pullStream(t.h);
        const double expectedSeconds = 2.0 * 100.0 / (100.0 + tempo);
        QVERIFY2(std::fabs(out.seconds() - expectedSeconds) <= 0.001, qPrintable(QString::number(out.seconds())));
        const double f = fixtures::dominantFrequency(out, 0.3 * expectedSeconds, 0.8 * expectedSeconds);
        const double expected = 440.0 * std::pow(2.0, semitones / 12.0);
        QVERIFY2(std::fabs(f / expected - 1) < 0.005, qPrintable(QString("%1 Hz, expected %2").arg(f).arg(expected)));
    }

    // Tempo 0 and pitch 0 pass the samples through untouched (16-bit and float).
    void neutralSettingsPassThrough()
    {
        for (DWORD sampleFlag : {0u, DWORD(BASS_SAMPLE_FLOAT)}) {
            Stream src(open(path("tone.ogg"), BASS_STREAM_DECODE | sampleFlag));
            const fixtures::Decoded in = fixtures::pullStream(src.h);
            Stream t(tempoChain("tone.ogg", 0, 0, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | sampleFlag,
                                BASS_STREAM_DECODE | sampleFlag));
            BASS_FX_TempoSet(t.h, 0, 0, 0);
            const fixtures::Decoded out = fixtures::pullStream(t.h, 7000);
            QCOMPARE(out.samples.size(), in.samples.size());
            QVERIFY(out.samples == in.samples);
        }
    }

    // Length and position count source time in the stage's own sample format.
    void reportsSourceTime()
    {
        Stream dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        const QWORD sourceLength = BASS_ChannelGetLength(dec.h, BASS_POS_BYTE);  // 16-bit
        Stream t(BASS_FX_TempoCreate(dec.h, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        QVERIFY(t.h);
        QVERIFY(BASS_FX_TempoSet(t.h, 100, 0, -100));
        QCOMPARE(BASS_ChannelGetLength(t.h, BASS_POS_BYTE), sourceLength * 2);  // float
        QCOMPARE(BASS_ChannelBytes2Seconds(t.h, BASS_ChannelGetLength(t.h, BASS_POS_BYTE)), 2.0);
        std::vector<float> block(44100);  // half a second of stereo output = 1 s of source
        QCOMPARE(BASS_ChannelGetData(t.h, block.data(), DWORD(block.size() * 4)), DWORD(block.size() * 4));
        const double pos = BASS_ChannelBytes2Seconds(t.h, BASS_ChannelGetPosition(t.h, BASS_POS_BYTE));
        QVERIFY2(std::fabs(pos - 1.0) < 0.05, qPrintable(QString::number(pos)));
        // A seek restarts at that source time.
        QVERIFY(BASS_ChannelSetPosition(t.h, BASS_ChannelSeconds2Bytes(t.h, 1.5), BASS_POS_BYTE));
        const fixtures::Decoded rest = fixtures::pullStream(t.h);
        QVERIFY2(std::fabs(rest.seconds() - 0.25) <= 0.001, qPrintable(QString::number(rest.seconds())));
        QVERIFY(!BASS_FX_TempoSet(t.h, 0, 5, -100));  // a rate change is not offered
        QVERIFY(!BASS_FX_TempoSet(dec.h, 0, 0, 0));   // not a tempo stage
    }

    void freeSourceOwnership()
    {
        const HSTREAM owned = open(path("tone.wav"), BASS_STREAM_DECODE);
        const HSTREAM t1 = BASS_FX_TempoCreate(owned, kConversionTempo);
        QVERIFY(BASS_StreamFree(t1));
        QVERIFY(!BASS_StreamFree(owned));  // went with the stage

        Stream kept(open(path("tone.wav"), BASS_STREAM_DECODE));
        const HSTREAM t2 = BASS_FX_TempoCreate(kept.h, BASS_STREAM_DECODE);
        QVERIFY(BASS_StreamFree(t2));
        QVERIFY(BASS_ChannelGetLength(kept.h, BASS_POS_BYTE) != QWORD(-1));
    }

    // One thread pulls while another changes tempo and key, as playback and the window do.
    void liveChangesFromAnotherThread()
    {
        Stream t(tempoChain("tone.wav", 0, 0));
        std::atomic<bool> done{false};
        std::atomic<qint64> pulled{0};
        std::thread puller([&] {
            std::vector<float> block(2500);
            for (;;) {
                const DWORD n = BASS_ChannelGetData(t.h, block.data(), 10000);
                if (n == 0 || n == DWORD(-1))
                    break;
                pulled += n;
            }
            done = true;
        });
        for (int i = 0; !done && i < 100000; ++i) {
            BASS_FX_TempoSet(t.h, float(i % 7) * 10 - 30, 0, -100);
            BASS_FX_TempoSet(t.h, -100, 0, float(i % 5) - 2);
            BASS_ChannelGetPosition(t.h, BASS_POS_BYTE);
            std::this_thread::yield();
        }
        puller.join();
        QVERIFY(pulled > 100000);
    }

    // 44.1 kHz stereo through the mixer at 22050 Hz mono, then the tempo stage (the
    // conversion's mixer chain): right length and pitch; the mixer stays active and
    // delivers 0 bytes at the end; its source's consumed bytes are reported.
    void mixerResamplesAndDownmixes()
    {
        Stream dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        const QWORD sourceLength = BASS_ChannelGetLength(dec.h, BASS_POS_BYTE);
        const HSTREAM mixer = BASS_Mixer_StreamCreate(22050, 1, BASS_STREAM_DECODE);
        QVERIFY(mixer);
        QVERIFY(BASS_Mixer_StreamAddChannel(mixer, dec.h, BASS_MIXER_DOWNMIX));
        Stream t(BASS_FX_TempoCreate(mixer, kConversionTempo));
        QVERIFY(t.h);
        BASS_CHANNELINFO info{};
        QVERIFY(BASS_ChannelGetInfo(t.h, &info));
        QCOMPARE(info.freq, 22050u);
        QCOMPARE(info.chans, 1u);
        std::vector<float> block(2500);
        fixtures::Decoded out;
        out.rate = 22050;
        out.channels = 1;
        for (;;) {  // the conversion loop: an empty pull ends the mixer chain
            const DWORD n = BASS_ChannelGetData(t.h, block.data(), 10000);
            QVERIFY(n != DWORD(-1));
            if (n == 0)
                break;
            out.samples.insert(out.samples.end(), block.begin(), block.begin() + n / 4);
            const QWORD consumed = BASS_Mixer_ChannelGetPosition(dec.h);
            QVERIFY(consumed <= sourceLength);
        }
        QCOMPARE(BASS_Mixer_ChannelGetPosition(dec.h), sourceLength);
        QVERIFY2(std::fabs(out.seconds() - 2.0) <= 0.001, qPrintable(QString::number(out.seconds())));
        const double f = fixtures::dominantFrequency(out, 0.5, 1.5);
        QVERIFY2(std::fabs(f / 440.0 - 1) < 0.005, qPrintable(QString::number(f)));
        QVERIFY(std::fabs(fixtures::rmsDb(out, 0.5, 1.5) - (20 * std::log10(0.5) - 3.01)) < 0.5);

        // The bare mixer without end flag: still active, 0 bytes.
        const HSTREAM dec2 = open(path("tone.wav"), BASS_STREAM_DECODE);
        const HSTREAM m2 = BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE);
        QVERIFY(BASS_Mixer_StreamAddChannel(m2, dec2, BASS_MIXER_DOWNMIX));
        const fixtures::Decoded up = fixtures::pullStream(m2);
        QVERIFY2(std::fabs(up.seconds() - 2.0) <= 0.001, qPrintable(QString::number(up.seconds())));
        QCOMPARE(BASS_ChannelIsActive(m2), DWORD(BASS_ACTIVE_PLAYING));
        QCOMPARE(BASS_ChannelGetData(m2, block.data(), 10000), 0u);
        // The mixer does not own its source.
        QVERIFY(BASS_StreamFree(m2));
        QVERIFY(BASS_StreamFree(dec2));
    }
};

QTEST_GUILESS_MAIN(TestEngineTempo)
#include "tst_enginetempo.moc"
