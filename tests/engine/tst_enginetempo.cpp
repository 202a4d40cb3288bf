// The tempo stage (both stretchers) and the resampling mixer, measured on decoded output:
// lengths, onsets, levels, pitch, a sound on the first sample, sample rates the stretch
// libraries do not take, pass-through, ownership and live changes from another thread.
#include "engine/bass.h"
#include "enginetest.h"
#include "support/audiofixtures.h"

#include <SoundTouch.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

using namespace enginetest;

namespace {

constexpr DWORD kConversionTempo = BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT;

// The stretcher flag of a stage name in a test table.
DWORD stageFlag(const QString& stage) { return stage == "hq" ? DWORD(BASS_FX_TEMPO_HQ) : 0u; }

// Mono, 1 s at 44100 Hz: a 5 ms hit (a decaying 1 kHz burst) on the very first sample.
std::vector<float> hitOnFirstSample()
{
    std::vector<float> x(44100, 0.0f);
    for (int i = 0; i < 220; ++i)
        x[std::size_t(i)] = 0.8f * float(std::exp(-i / 60.0) * std::cos(2 * M_PI * 1000.0 * i / 44100.0));
    return x;
}

float peakOf(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float p = 0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

// What SoundTouch makes of the same mono input by itself, with the stage's setting, fed
// and flushed.
std::vector<float> soundTouchOwnOutput(const std::vector<float>& in, double factor, double semitones)
{
    soundtouch::SoundTouch st;
    st.setSampleRate(44100);
    st.setChannels(1);
    st.setSetting(SETTING_USE_QUICKSEEK, 1);
    st.setTempo(factor);
    st.setPitchSemiTones(semitones);
    st.putSamples(in.data(), uint(in.size()));
    st.flush();
    std::vector<float> out(st.numSamples());
    out.resize(st.receiveSamples(out.data(), uint(out.size())));
    return out;
}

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
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("tempo");
        for (const char* stage : {"fast", "hq"})
            for (const char* f : {"onset.wav", "onset.mp3"})
                for (float t : {100.0f, -50.0f, 25.0f, -20.0f})
                    QTest::addRow("%s %s %+g%%", stage, f, double(t)) << QString(stage) << QString(f) << t;
    }
    // Played time = source time x 100 / (100 + tempo): for the whole length (1 ms) and
    // for the onset of the tone (10 ms); the tone's steady level stays (0.5 dB).
    void tempoScalesTime()
    {
        QFETCH(QString, stage);
        QFETCH(QString, file);
        QFETCH(float, tempo);
        StreamHandle src(open(path(file), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        const fixtures::Decoded in = fixtures::pullStream(src.get());
        QVERIFY(in.ok());
        StreamHandle t(tempoChain(file, tempo, 0, kConversionTempo | stageFlag(stage)));
        QVERIFY(t.get());
        const fixtures::Decoded out = fixtures::pullStream(t.get());
        QVERIFY(out.ok());
        QCOMPARE(BASS_ChannelIsActive(t.get()), DWORD(BASS_ACTIVE_STOPPED));

        const double factor = 100.0 / (100.0 + tempo);
        QVERIFY2(std::fabs(out.seconds() - in.seconds() * factor) <= 0.001,
                 qPrintable(QString("%1 s, expected %2 s").arg(out.seconds()).arg(in.seconds() * factor)));
        const double onsetIn = fixtures::onsetSeconds(in), onsetOut = fixtures::onsetSeconds(out);
        QVERIFY(onsetIn > 0.9);
        // SoundTouch plays every processing sequence twice at half speed, so an onset there
        // lands on a grid of about 40 ms: 20 ms for it; 10 ms everywhere else.
        const double onsetLimit = stage == "fast" && tempo == -50.0f ? 0.020 : 0.010;
        QVERIFY2(std::fabs(onsetOut - onsetIn * factor) <= onsetLimit,
                 qPrintable(QString("onset %1 s, expected %2 s").arg(onsetOut).arg(onsetIn * factor)));
        const double levelIn = fixtures::rmsDb(in, 1.3, 2.3);
        const double levelOut = fixtures::rmsDb(out, onsetOut + 0.3 * factor, onsetOut + 1.3 * factor);
        QVERIFY2(std::fabs(levelOut - levelIn) <= 0.5, qPrintable(QString("%1 dB vs %2 dB").arg(levelOut).arg(levelIn)));
        const double f = fixtures::dominantFrequency(out, onsetOut + 0.2 * factor, onsetOut + 1.2 * factor);
        QVERIFY2(std::fabs(f / 440.0 - 1) < 0.005, qPrintable(QString::number(f)));
    }

    void pitchShiftsFrequency_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<float>("semitones");
        QTest::addColumn<float>("tempo");
        for (const char* stage : {"fast", "hq"}) {
            QTest::addRow("%s +12", stage) << QString(stage) << 12.0f << 0.0f;
            QTest::addRow("%s -12", stage) << QString(stage) << -12.0f << 0.0f;
            QTest::addRow("%s +7", stage) << QString(stage) << 7.0f << 0.0f;
            QTest::addRow("%s -5 at +50%%", stage) << QString(stage) << -5.0f << 50.0f;
        }
    }
    // The frequency follows 2^(semitones/12) within 0.5%; the length is the tempo's alone.
    void pitchShiftsFrequency()
    {
        QFETCH(QString, stage);
        QFETCH(float, semitones);
        QFETCH(float, tempo);
        StreamHandle t(tempoChain("tone.wav", tempo, semitones, kConversionTempo | stageFlag(stage)));
        QVERIFY(t.get());
        const fixtures::Decoded out = fixtures::pullStream(t.get());
        const double expectedSeconds = 2.0 * 100.0 / (100.0 + tempo);
        QVERIFY2(std::fabs(out.seconds() - expectedSeconds) <= 0.001, qPrintable(QString::number(out.seconds())));
        const double f = fixtures::dominantFrequency(out, 0.3 * expectedSeconds, 0.8 * expectedSeconds);
        const double expected = 440.0 * std::pow(2.0, semitones / 12.0);
        QVERIFY2(std::fabs(f / expected - 1) < 0.005, qPrintable(QString("%1 Hz, expected %2").arg(f).arg(expected)));
    }

    void hitOnFirstSampleKeepsPlace_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<float>("tempo");
        QTest::addColumn<float>("semitones");
        // Every tempo and key for SoundTouch, whose start this mends; the corners for Rubber Band.
        for (float t : {-50.0f, -20.0f, 25.0f, 100.0f})
            for (float k : {-12.0f, 0.0f, 3.0f, 12.0f})
                QTest::addRow("fast %+g%% key %+g", double(t), double(k)) << QString("fast") << t << k;
        for (auto [t, k] : {std::pair{-50.0f, 0.0f}, {-50.0f, -12.0f}, {-20.0f, 3.0f}, {25.0f, 3.0f}, {100.0f, 0.0f}, {100.0f, 12.0f}})
            QTest::addRow("hq %+g%% key %+g", double(t), double(k)) << QString("hq") << t << k;
    }
    // A hit on the very first sample comes out at once (within 10 ms) and as strong (within
    // 1 dB) as SoundTouch makes it by itself; with Rubber Band (whose real-time mode cannot
    // start a stream by itself, and whose rendering of one hit varies by a few dB with its
    // place in the processing grid) no more than 2 dB weaker than the weakest of the same
    // hit after pauses. The length stays exact.
    void hitOnFirstSampleKeepsPlace()
    {
        QFETCH(QString, stage);
        QFETCH(float, tempo);
        QFETCH(float, semitones);
        const std::vector<float> in = hitOnFirstSample();
        QVERIFY(fixtures::writeSamplesWav(path("hit.wav"), 44100, 1, in));
        StreamHandle t(tempoChain("hit.wav", tempo, semitones, kConversionTempo | stageFlag(stage)));
        QVERIFY(t.get());
        const fixtures::Decoded out = fixtures::pullStream(t.get());
        QVERIFY(out.ok());
        const double factor = 1.0 + tempo / 100.0;
        QCOMPARE(out.frames(), qint64(std::llround(44100 / factor)));
        const double onset = fixtures::onsetSeconds(out, 0.05);
        QVERIFY2(onset >= 0 && onset <= 0.010, qPrintable(QString("onset %1 ms").arg(onset * 1000)));
        const std::size_t span = 4410;  // the hit and what the stretchers smear it into
        const double ours = 20 * std::log10(peakOf(out.samples, 0, span));
        double lib = 0;
        if (stage == "fast") {
            lib = 20 * std::log10(peakOf(soundTouchOwnOutput(in, factor, semitones), 0, span));
        } else {
            // The same hit after pauses, at four places in the stretcher's processing grid:
            // the weakest of those renderings is the reference.
            const double starts[] = {0.5, 0.757, 1.013, 1.269};
            std::vector<float> later(size_t(1.5 * 44100), 0.0f);
            for (double at : starts)
                std::copy(in.begin(), in.begin() + 220, later.begin() + long(at * 44100));
            QVERIFY(fixtures::writeSamplesWav(path("later.wav"), 44100, 1, later));
            StreamHandle l(tempoChain("later.wav", tempo, semitones, kConversionTempo | stageFlag(stage)));
            const fixtures::Decoded o = fixtures::pullStream(l.get());
            lib = 0;
            for (double at : starts) {
                const auto a = std::size_t(std::llround(at * 44100 / factor));
                lib = std::min(lib, 20 * std::log10(double(peakOf(o.samples, a - 441, a + span / 2))));
            }
        }
        const bool close = stage == "fast" ? std::fabs(ours - lib) <= 1.0 : ours >= lib - 2.0;
        QVERIFY2(close, qPrintable(QString("peak %1 dB, the reference %2 dB").arg(ours).arg(lib)));
    }

    void unsupportedRatesAreResampled_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("file");
        QTest::addColumn<DWORD>("stageRate");
        for (const char* stage : {"fast", "hq"}) {
            QTest::addRow("%s 192001 Hz, 46 bytes", stage) << QString(stage) << QString("r192001.wav") << DWORD(192000);
            QTest::addRow("%s 55 Hz, 48 bytes", stage) << QString(stage) << QString("r55.wav") << DWORD(8000);
            QTest::addRow("%s 6000 Hz tone", stage) << QString(stage) << QString("r6000.wav") << DWORD(8000);
            QTest::addRow("%s 200000 Hz tone", stage) << QString(stage) << QString("r200000.wav") << DWORD(192000);
        }
    }
    // Rates the stretch libraries do not take (one aborted the program, one hung the reading
    // thread) are resampled into their range before the stage: the stream plays to its end
    // with the right length and pitch, at tempo +25% and key +3 as at the neutral setting.
    void unsupportedRatesAreResampled()
    {
        QFETCH(QString, stage);
        QFETCH(QString, file);
        QFETCH(DWORD, stageRate);
        QVERIFY(fixtures::writeSamplesWav(path("r192001.wav"), 192001, 1, {0.5f}));
        QVERIFY(QFile(path("r192001.wav")).size() == 46);
        QVERIFY(fixtures::writeSamplesWav(path("r55.wav"), 55, 1, {0.5f, -0.5f}));
        QVERIFY(QFile(path("r55.wav")).size() == 48);
        for (DWORD rate : {6000u, 200000u}) {
            fixtures::Tone tone;
            tone.rate = int(rate);
            tone.channels = 1;
            tone.seconds = 0.5;
            QVERIFY(fixtures::writeToneWav(path(QString("r%1.wav").arg(rate)), tone));
        }
        StreamHandle src(open(path(file), BASS_STREAM_DECODE));
        QVERIFY(src.get());
        BASS_CHANNELINFO info{};
        QVERIFY(BASS_ChannelGetInfo(src.get(), &info));
        const double seconds = double(BASS_ChannelGetLength(src.get(), BASS_POS_BYTE) / 2) / info.freq;
        for (float tempo : {0.0f, 25.0f}) {
            StreamHandle t(tempoChain(file, tempo, tempo ? 3.0f : 0.0f, kConversionTempo | stageFlag(stage)));
            QVERIFY(t.get());
            BASS_CHANNELINFO ti{};
            QVERIFY(BASS_ChannelGetInfo(t.get(), &ti));
            QCOMPARE(ti.freq, stageRate);
            const fixtures::Decoded out = fixtures::pullStream(t.get());
            QVERIFY(out.ok());
            QCOMPARE(BASS_ChannelIsActive(t.get()), DWORD(BASS_ACTIVE_STOPPED));
            const double expected = seconds / (1.0 + tempo / 100.0);
            // Two samples are too few for the resampler to give anything back: no more
            // than the length is asked of them.
            const double error = seconds < 0.1 ? std::max(0.0, out.seconds() - expected) : std::fabs(out.seconds() - expected);
            QVERIFY2(error <= 0.001 + 1.0 / info.freq,
                     qPrintable(QString("%1 s, expected %2 s").arg(out.seconds()).arg(expected)));
            if (seconds > 0.4) {
                const double f = fixtures::dominantFrequency(out, 0.1, 0.8 * out.seconds());
                const double want = 440.0 * (tempo ? std::pow(2.0, 3.0 / 12.0) : 1.0);
                QVERIFY2(std::fabs(f / want - 1) < 0.005, qPrintable(QString::number(f)));
            }
        }
    }

    // Tempo 0 and pitch 0 pass the samples through untouched (16-bit and float).
    void neutralSettingsPassThrough()
    {
        for (DWORD sampleFlag : {0u, DWORD(BASS_SAMPLE_FLOAT)}) {
            StreamHandle src(open(path("tone.ogg"), BASS_STREAM_DECODE | sampleFlag));
            const fixtures::Decoded in = fixtures::pullStream(src.get());
            StreamHandle t(tempoChain("tone.ogg", 0, 0, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | sampleFlag,
                                BASS_STREAM_DECODE | sampleFlag));
            BASS_FX_TempoSet(t.get(), 0, 0, 0);
            const fixtures::Decoded out = fixtures::pullStream(t.get(), 7000);
            QCOMPARE(out.samples.size(), in.samples.size());
            QVERIFY(out.samples == in.samples);
        }
    }

    // Length and position count source time in the stage's own sample format.
    void reportsSourceTime()
    {
        StreamHandle dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        const QWORD sourceLength = BASS_ChannelGetLength(dec.get(), BASS_POS_BYTE);  // 16-bit
        StreamHandle t(BASS_FX_TempoCreate(dec.get(), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        QVERIFY(t.get());
        QVERIFY(BASS_FX_TempoSet(t.get(), 100, 0, -100));
        QCOMPARE(BASS_ChannelGetLength(t.get(), BASS_POS_BYTE), sourceLength * 2);  // float
        QCOMPARE(BASS_ChannelBytes2Seconds(t.get(), BASS_ChannelGetLength(t.get(), BASS_POS_BYTE)), 2.0);
        std::vector<float> block(44100);  // half a second of stereo output = 1 s of source
        QCOMPARE(BASS_ChannelGetData(t.get(), block.data(), DWORD(block.size() * 4)), DWORD(block.size() * 4));
        const double pos = BASS_ChannelBytes2Seconds(t.get(), BASS_ChannelGetPosition(t.get(), BASS_POS_BYTE));
        QVERIFY2(std::fabs(pos - 1.0) < 0.05, qPrintable(QString::number(pos)));
        // A seek restarts at that source time.
        QVERIFY(BASS_ChannelSetPosition(t.get(), BASS_ChannelSeconds2Bytes(t.get(), 1.5), BASS_POS_BYTE));
        const fixtures::Decoded rest = fixtures::pullStream(t.get());
        QVERIFY2(std::fabs(rest.seconds() - 0.25) <= 0.001, qPrintable(QString::number(rest.seconds())));
        QVERIFY(!BASS_FX_TempoSet(t.get(), 0, 5, -100));  // a rate change is not offered
        QVERIFY(!BASS_FX_TempoSet(dec.get(), 0, 0, 0));   // not a tempo stage
    }

    // A decoding High quality stage takes its settings before it starts; a change within the
    // stream still applies: the tone goes on at the new key and its level, and the stage ends.
    void decodingStageTakesChangeWithinStream()
    {
        StreamHandle t(tempoChain("tone.wav", 0, -3, kConversionTempo | BASS_FX_TEMPO_HQ));
        QVERIFY(t.get());
        std::vector<float> block(44100);  // half a second of stereo output
        QCOMPARE(BASS_ChannelGetData(t.get(), block.data(), DWORD(block.size() * 4)), DWORD(block.size() * 4));
        QVERIFY(BASS_FX_TempoSet(t.get(), 25, 0, 3));
        const fixtures::Decoded rest = fixtures::pullStream(t.get());
        QVERIFY(rest.ok());
        QCOMPARE(BASS_ChannelIsActive(t.get()), DWORD(BASS_ACTIVE_STOPPED));
        QVERIFY2(rest.seconds() > 0.9 && rest.seconds() < 1.3, qPrintable(QString::number(rest.seconds())));
        const double end = rest.seconds();
        const double f = fixtures::dominantFrequency(rest, end - 0.7, end - 0.2);
        const double expected = 440.0 * std::pow(2.0, 3 / 12.0);
        QVERIFY2(std::fabs(f / expected - 1) < 0.005, qPrintable(QString("%1 Hz, expected %2").arg(f).arg(expected)));
        StreamHandle src(open(path("tone.wav"), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        const fixtures::Decoded in = fixtures::pullStream(src.get());
        const double level = fixtures::rmsDb(rest, end - 0.7, end - 0.2) - fixtures::rmsDb(in, 0.5, 1.5);
        QVERIFY2(std::fabs(level) <= 0.5, qPrintable(QString("%1 dB").arg(level)));
    }

    void freeSourceOwnership()
    {
        const HSTREAM owned = open(path("tone.wav"), BASS_STREAM_DECODE);
        const HSTREAM t1 = BASS_FX_TempoCreate(owned, kConversionTempo);
        QVERIFY(BASS_StreamFree(t1));
        QVERIFY(!BASS_StreamFree(owned));  // went with the stage

        StreamHandle kept(open(path("tone.wav"), BASS_STREAM_DECODE));
        const HSTREAM t2 = BASS_FX_TempoCreate(kept.get(), BASS_STREAM_DECODE);
        QVERIFY(BASS_StreamFree(t2));
        QVERIFY(BASS_ChannelGetLength(kept.get(), BASS_POS_BYTE) != QWORD(-1));
    }

    // One thread pulls while another changes tempo and key, as playback and the window do.
    void liveChangesFromAnotherThread()
    {
        StreamHandle t(tempoChain("tone.wav", 0, 0));
        std::atomic<bool> done{false};
        std::atomic<qint64> pulled{0};
        std::thread puller([&] {
            std::vector<float> block(2500);
            for (;;) {
                const DWORD n = BASS_ChannelGetData(t.get(), block.data(), 10000);
                if (n == 0 || n == DWORD(-1))
                    break;
                pulled += n;
            }
            done = true;
        });
        for (int i = 0; !done && i < 100000; ++i) {
            BASS_FX_TempoSet(t.get(), float(i % 7) * 10 - 30, 0, -100);
            BASS_FX_TempoSet(t.get(), -100, 0, float(i % 5) - 2);
            BASS_ChannelGetPosition(t.get(), BASS_POS_BYTE);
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
        StreamHandle dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        const QWORD sourceLength = BASS_ChannelGetLength(dec.get(), BASS_POS_BYTE);
        const HSTREAM mixer = BASS_Mixer_StreamCreate(22050, 1, BASS_STREAM_DECODE);
        QVERIFY(mixer);
        QVERIFY(BASS_Mixer_StreamAddChannel(mixer, dec.get(), BASS_MIXER_DOWNMIX));
        StreamHandle t(BASS_FX_TempoCreate(mixer, kConversionTempo));
        QVERIFY(t.get());
        BASS_CHANNELINFO info{};
        QVERIFY(BASS_ChannelGetInfo(t.get(), &info));
        QCOMPARE(info.freq, 22050u);
        QCOMPARE(info.chans, 1u);
        std::vector<float> block(2500);
        fixtures::Decoded out;
        out.rate = 22050;
        out.channels = 1;
        for (;;) {  // the conversion loop: an empty pull ends the mixer chain
            const DWORD n = BASS_ChannelGetData(t.get(), block.data(), 10000);
            QVERIFY(n != DWORD(-1));
            if (n == 0)
                break;
            out.samples.insert(out.samples.end(), block.begin(), block.begin() + n / 4);
            const QWORD consumed = BASS_Mixer_ChannelGetPosition(dec.get());
            QVERIFY(consumed <= sourceLength);
        }
        QCOMPARE(BASS_Mixer_ChannelGetPosition(dec.get()), sourceLength);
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
