// The C++ layer over the engine (engine.h): streams, stages, encoders and errors as the
// callers outside the engine use them, on generated files decoded back independently.
#include "engine/engine.h"
#include "support/audiofixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>

Q_DECLARE_METATYPE(engine::ErrorCode)
Q_DECLARE_METATYPE(engine::Stretcher)

namespace {

std::string nameOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Reads the stream to its end; the bytes read, or the failure.
engine::Result<std::size_t> readAll(engine::StreamRef s)
{
    std::vector<char> block(10000);
    std::size_t total = 0;
    for (;;) {
        const engine::Result<std::size_t> n = s.read(block.data(), block.size());
        if (!n)
            return n.error();
        if (*n == 0)
            return total;
        total += *n;
    }
}

}  // namespace

class TestEngineLayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(fixtures::writeToneWav(path("tone.wav"), {440.0, 1.0, 44100, 2, 0.5, 0.0}));
        QVERIFY(fixtures::makeToneFile(path("tone48.flac"), {440.0, 1.0, 48000, 1, 0.5, 0.0}));
        QFile text(path("notes.wav"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not audio at all, only words\n");
    }

    // A file's stream: its info, length in bytes and seconds, and every byte read once.
    void fileStream_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("floatSamples");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("16-bit WAV") << "tone.wav" << false << 44100 << 2;
        QTest::newRow("FLAC as float") << "tone48.flac" << true << 48000 << 1;
    }
    void fileStream()
    {
        QFETCH(QString, file);
        QFETCH(bool, floatSamples);
        QFETCH(int, rate);
        QFETCH(int, channels);
        engine::FileOptions options;
        options.samples = floatSamples ? engine::Samples::Float : engine::Samples::Int16;
        engine::Result<engine::Stream> s = engine::openFile(nameOf(path(file)), options);
        QVERIFY2(s, s.error().sentence().c_str());
        const engine::Result<engine::StreamInfo> info = s->info();
        QVERIFY(info);
        QCOMPARE(info->rate, rate);
        QCOMPARE(info->channels, channels);
        QCOMPARE(info->samples, options.samples);
        QCOMPARE(info->bitsPerSample, 16);
        const engine::Result<std::uint64_t> length = s->lengthBytes();
        QVERIFY(length);
        QCOMPARE(*length, std::uint64_t(rate) * std::uint64_t(info->frameBytes()));
        QCOMPARE(s->lengthSeconds().value_or(-1), 1.0);
        QVERIFY(s->seekSeconds(0.5));
        QCOMPARE(s->positionSeconds().value_or(-1), 0.5);
        QVERIFY(s->setPositionBytes(0));
        const engine::Result<std::size_t> read = readAll(s->ref());
        QVERIFY(read);
        QCOMPARE(std::uint64_t(*read), *length);
        QVERIFY(s->ended());
        QVERIFY(!s->shortfall());
    }

    // Failures come back with the engine's code and a sentence for the user.
    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<engine::ErrorCode>("code");
        QTest::newRow("missing") << "no such file.wav" << engine::ErrorCode::FileOpen;
        QTest::newRow("not audio") << "notes.wav" << engine::ErrorCode::FileFormat;
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(engine::ErrorCode, code);
        const engine::Result<engine::Stream> s = engine::openFile(nameOf(path(file)));
        QVERIFY(!s);
        QCOMPARE(s.error().code, code);
        QVERIFY(!s.error().sentence().empty());
    }

    // decoder [-> mixer] -> tempo and key stage -> WAV writer, decoded back: the rate and
    // channels asked for, the length divided by the tempo factor, the pitch moved by the key,
    // the level moved by the gain.
    void chainToWav_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<float>("tempo");
        QTest::addColumn<float>("key");
        QTest::addColumn<float>("gain");
        QTest::addColumn<engine::Stretcher>("stretcher");
        QTest::newRow("as source, key +12") << 44100 << 2 << 0.0f << 12.0f << 1.0f << engine::Stretcher::Fast;
        QTest::newRow("48 kHz mono, +25%, half gain")
            << 48000 << 1 << 25.0f << 0.0f << 0.5f << engine::Stretcher::HighQuality;
    }
    void chainToWav()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(float, tempo);
        QFETCH(float, key);
        QFETCH(float, gain);
        QFETCH(engine::Stretcher, stretcher);
        engine::Result<engine::Stream> decoder = engine::openFile(nameOf(path("tone.wav")));
        QVERIFY(decoder);
        const bool mix = rate != 44100 || channels != 2;
        engine::Stream mixer;
        if (mix) {
            engine::Result<engine::Stream> m = engine::openMixer(rate, channels);
            QVERIFY(m);
            mixer = std::move(*m);
            QVERIFY(mixer.addSource(decoder->ref()));
        }
        engine::Result<engine::Stream> top =
            engine::openTempo(mix ? std::move(mixer) : std::move(*decoder), {engine::Samples::Float, stretcher, false});
        QVERIFY2(top, top.error().sentence().c_str());
        QVERIFY(top->setPitch(key));
        QVERIFY(top->setTempoChange(tempo));
        QVERIFY(top->setGain(gain));
        const QString out = path(QStringLiteral("chain %1.wav").arg(QTest::currentDataTag()));
        engine::Result<engine::Encoder> wav = engine::Encoder::startWav(top->ref(), nameOf(out));
        QVERIFY(wav);
        QVERIFY(readAll(top->ref()));
        if (mix)  // the mixer has consumed the whole source
            QCOMPARE(decoder->mixerPositionBytes().value_or(0), decoder->lengthBytes().value_or(1));
        QVERIFY(wav->finish());

        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        QCOMPARE(d.rate, rate);
        QCOMPARE(d.channels, channels);
        QVERIFY2(std::abs(d.seconds() - 1.0 / (1.0 + tempo / 100.0)) < 0.01, qPrintable(QString::number(d.seconds())));
        const double expected = 440.0 * std::pow(2.0, key / 12.0);
        const double f = fixtures::dominantFrequency(d, 0.2, d.seconds() - 0.2);
        QVERIFY2(std::abs(f / expected - 1.0) < 0.01, qPrintable(QString::number(f)));
        // The tone's level is -9 dBFS (amplitude 0.5).
        const double level = fixtures::rmsDb(d, 0.2, d.seconds() - 0.2);
        QVERIFY2(std::abs(level - (-9.03 + 20.0 * std::log10(gain))) < 0.5, qPrintable(QString::number(level)));
    }

    // An encoder program fed through the layer: a whole output, a missing program, Cancel.
    void programEncoder()
    {
        engine::Result<engine::Stream> first = engine::openFile(nameOf(path("tone.wav")), {engine::Samples::Float});
        QVERIFY(first);
        const QString out = path("tone.flac");
        engine::Result<engine::Encoder> flac = engine::Encoder::startProgram(
            first->ref(), {"flac", "-s", "-f", "--ignore-chunk-sizes", "-", "-o", nameOf(out)},
            engine::ProgramInput::Pcm24);
        QVERIFY2(flac, flac.error().sentence().c_str());
        QVERIFY(flac->setTimeouts(std::chrono::seconds(20), std::chrono::seconds(20)));
        std::atomic<int> waits{0};
        QVERIFY(flac->setWaitProc([&waits] { return ++waits > 0; }));
        QVERIFY(readAll(first->ref()));
        QVERIFY(flac->finish());
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QCOMPARE(d.frames(), 44100);

        engine::Result<engine::Stream> second = engine::openFile(nameOf(path("tone.wav")));
        QVERIFY(second);
        const engine::Result<engine::Encoder> missing =
            engine::Encoder::startProgram(second->ref(), {"no-such-encoder-program", "-"});
        QVERIFY(!missing);
        QCOMPARE(missing.error().code, engine::ErrorCode::NoProgram);

        engine::Result<engine::Encoder> cancelled =
            engine::Encoder::startProgram(second->ref(), {"flac", "-s", "-f", "-", "-o", nameOf(path("cancelled.flac"))});
        QVERIFY(cancelled);
        cancelled->cancel();
        const engine::Result<std::size_t> read = readAll(second->ref());
        const engine::Status finished = cancelled->finish();
        QVERIFY(!read || !finished);
        QCOMPARE((read ? finished.error() : read.error()).code, engine::ErrorCode::Encoder);
    }

    // A WAV whose header states 1 s but whose file holds about half of it.
    void shortfall()
    {
        const QString cut = path("cut.wav");
        QVERIFY(QFile::copy(path("tone.wav"), cut));
        QVERIFY(QFile::resize(cut, 44 + 22050 * 4));
        engine::Result<engine::Stream> s = engine::openFile(nameOf(cut));
        QVERIFY(s);
        QVERIFY(readAll(s->ref()));
        const std::optional<engine::Shortfall> missing = s->shortfall();
        QVERIFY(missing);
        QCOMPARE(missing->endBytes, std::uint64_t(22050 * 4));
        QCOMPARE(missing->statedBytes, std::uint64_t(44100 * 4));
        QCOMPARE(missing->endSeconds, 0.5);
        QCOMPARE(missing->statedSeconds, 1.0);
    }

    // The WMA encoder: its bit rates, and a file written from blocks read off a stream.
    void wma()
    {
        const std::vector<int> rates = engine::wmaBitrates(44100, 2);
        QVERIFY(!rates.empty());
        QVERIFY(std::is_sorted(rates.rbegin(), rates.rend()));
        QVERIFY(engine::wmaBitrates(0, 2).empty());

        engine::Result<engine::Stream> s = engine::openFile(nameOf(path("tone.wav")), {engine::Samples::Float});
        QVERIFY(s);
        const QString out = path("tone.wma");
        engine::Result<engine::WmaEncoder> w = engine::WmaEncoder::open(nameOf(out), 44100, 2, engine::Samples::Float, rates.front());
        QVERIFY2(w, w.error().sentence().c_str());
        std::vector<float> block(4096);
        for (;;) {
            const engine::Result<std::size_t> n = s->read(block.data(), block.size() * sizeof(float));
            QVERIFY(n);
            if (*n == 0)
                break;
            QVERIFY(w->write(block.data(), *n));
        }
        QVERIFY(w->finish());
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        QVERIFY2(std::abs(d.seconds() - 1.0) < 0.1, qPrintable(QString::number(d.seconds())));
    }

    // Playing on the no-sound device: the end procedure runs once the stream has played.
    void playback()
    {
        QVERIFY(engine::Plugin::load("basswma.dll"));
        QVERIFY(!engine::Plugin::load("nothing.dll"));
        const engine::Status opened = engine::openDevice(engine::OutputDevice::NoSound);
        QVERIFY2(opened, opened.error().sentence().c_str());
        {
            engine::Result<engine::Stream> decoder = engine::openFile(
                nameOf(path("tone.wav")), {engine::Samples::Float, engine::LengthScan::Background, false, false});
            QVERIFY(decoder);
            engine::Result<engine::Stream> stage =
                engine::openTempo(std::move(*decoder), {engine::Samples::Float, engine::Stretcher::Fast, true});
            QVERIFY(stage);
            std::atomic<int> ends{0};
            QVERIFY(stage->onEnd([&ends] { ++ends; }));
            QVERIFY(stage->setVolume(50));
            QVERIFY(stage->setTempoChange(100));
            QVERIFY(stage->play());
            QCOMPARE(stage->activity(), engine::Activity::Playing);
            QTRY_COMPARE_WITH_TIMEOUT(ends.load(), 1, 10000);
            QCOMPARE(stage->activity(), engine::Activity::Stopped);
            QVERIFY(engine::outputFramesPlayed() > 0);
        }
        engine::closeDevice();
    }
};

QTEST_GUILESS_MAIN(TestEngineLayer)
#include "tst_enginelayer.moc"
