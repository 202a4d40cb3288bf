// A loop region on a file stream: the decoder returns from the loop's end to its start, so
// the stream repeats the range sample for sample, and the tempo and key stage above it
// stretches one continuous stream: the joins carry neither a gap nor a click.
#include "engine/engine.h"
#include "support/audiofixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::string nameOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Reads exactly `frames` frames (fewer only at the end) of a float stream.
std::vector<float> readFrames(engine::StreamRef s, int channels, qint64 frames)
{
    std::vector<float> out(std::size_t(frames) * std::size_t(channels));
    std::size_t got = 0;
    while (got < out.size()) {
        const engine::Result<std::size_t> n = s.read(out.data() + got, (out.size() - got) * sizeof(float));
        if (!n || *n == 0)
            break;
        got += *n / sizeof(float);
    }
    out.resize(got);
    return out;
}

qint64 positionFrames(engine::StreamRef s, int channels)
{
    return qint64(s.positionBytes().value_or(0) / std::uint64_t(channels * 4));
}

// A stereo signal in which every frame is told apart from its neighbours (16-bit exact), so
// that a frame out of place shows.
std::vector<float> numberedSignal(qint64 frames)
{
    std::vector<float> s(std::size_t(frames) * 2);
    for (qint64 i = 0; i < frames; ++i) {
        s[std::size_t(2 * i)] = float(int((i * 7919) % 60000) - 30000) / 32768.0f;
        s[std::size_t(2 * i + 1)] = float(int(i % 50000) - 25000) / 32768.0f;
    }
    return s;
}

engine::Result<engine::Stream> openFloat(const QString& path)
{
    engine::FileOptions o;
    o.samples = engine::Samples::Float;
    o.scan = engine::LengthScan::Before;
    return engine::openFile(nameOf(path), o);
}

}  // namespace

class TestEngineLoop : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(fixtures::writeSamplesWav(path("numbered.wav"), 44100, 2, numberedSignal(3 * 44100)));
        QVERIFY(fixtures::encodeWav(path("numbered.wav"), path("numbered.flac")));
        QVERIFY(fixtures::writeMusicWav(path("music.wav"), 3.0));
        QVERIFY(fixtures::encodeWav(path("music.wav"), path("music.mp3")));
    }

    // The stream plays on to the loop's end, then the range again and again, frame for frame
    // what a plain decode of the file gives there; the position follows it back.
    void repeatsTheRangeExactly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("loopStart");
        QTest::addColumn<qint64>("loopEnd");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("wav") << "numbered.wav" << qint64(30000) << qint64(47000) << 0.0;
        QTest::newRow("flac") << "numbered.flac" << qint64(22050) << qint64(26460) << 0.0;
        QTest::newRow("wav to its end") << "numbered.wav" << qint64(120000) << qint64(3 * 44100) << 0.0;
        QTest::newRow("wav from its start") << "numbered.wav" << qint64(0) << qint64(9000) << 0.0;
        // An MP3 returns through a seek with run-up frames: the decoder's state differs in
        // the last bits from the straight decode's.
        QTest::newRow("mp3") << "music.mp3" << qint64(50000) << qint64(80000) << 1e-4;
    }
    void repeatsTheRangeExactly()
    {
        QFETCH(QString, file);
        QFETCH(qint64, loopStart);
        QFETCH(qint64, loopEnd);
        QFETCH(double, tolerance);
        engine::Result<engine::Stream> plain = openFloat(path(file));
        QVERIFY(plain);
        const int ch = plain->info()->channels;
        const qint64 length = qint64(*plain->lengthBytes() / std::uint64_t(ch * 4));
        const std::vector<float> whole = readFrames(plain->ref(), ch, length);
        QCOMPARE(qint64(whole.size()), length * ch);

        engine::Result<engine::Stream> s = openFloat(path(file));
        QVERIFY(s);
        const qint64 before = std::min<qint64>(loopStart + 5000, 20000);
        const std::vector<float> head = readFrames(s->ref(), ch, before);
        QCOMPARE(qint64(head.size()), before * ch);
        QVERIFY(s->setLoop(std::uint64_t(loopStart * ch * 4), std::uint64_t(loopEnd * ch * 4)));

        // Read in odd block sizes; after each read the position is where the next frame is from.
        qint64 expected = before;
        const qint64 total = before < loopStart ? (loopStart - before) + 3 * (loopEnd - loopStart)
                                                : (loopEnd - before) + 3 * (loopEnd - loopStart);
        qint64 read = 0;
        double worst = 0;
        while (read < total) {
            const std::vector<float> block = readFrames(s->ref(), ch, std::min<qint64>(3001, total - read));
            QVERIFY(!block.empty());
            for (std::size_t i = 0; i < block.size(); ++i) {
                const qint64 frame = expected + qint64(i) / ch;
                const qint64 at = frame >= loopEnd ? loopStart + (frame - loopEnd) % (loopEnd - loopStart) : frame;
                worst = std::max(worst, double(std::abs(block[i] - whole[std::size_t(at * ch + qint64(i) % ch)])));
                if (worst > tolerance)
                    QFAIL(qPrintable(QStringLiteral("frame %1 (source %2) differs by %3").arg(frame).arg(at).arg(worst)));
            }
            read += qint64(block.size()) / ch;
            expected += qint64(block.size()) / ch;
            if (expected >= loopEnd)
                expected = loopStart + (expected - loopEnd) % (loopEnd - loopStart);
            const qint64 pos = positionFrames(s->ref(), ch);
            QVERIFY2(pos == expected || (expected == loopStart && pos == loopEnd),
                     qPrintable(QStringLiteral("position %1, expected %2").arg(pos).arg(expected)));
        }
        // Ending the loop: the stream plays on to the file's end from where it is, as after
        // a seek there.
        const qint64 at = positionFrames(s->ref(), ch);
        QVERIFY(s->setLoop(0, 0));
        const std::vector<float> rest = readFrames(s->ref(), ch, 2 * length);
        engine::Result<engine::Stream> seeked = openFloat(path(file));
        QVERIFY(seeked->setPositionBytes(std::uint64_t(at * ch * 4)));
        const std::vector<float> restAfterSeek = readFrames(seeked->ref(), ch, 2 * length);
        QCOMPARE(rest.size(), restAfterSeek.size());
        QVERIFY(std::equal(rest.begin(), rest.end(), restAfterSeek.begin(),
                           [&](float x, float y) { return std::abs(x - y) <= tolerance; }));
        float after[2];
        QCOMPARE(s->read(after, sizeof after).value_or(1), std::size_t(0));
    }

    // Moving the loop while it plays: what was decoded ahead and still fits is kept, the rest
    // follows the new range; a seek inside the loop keeps it.
    void followsAMovedLoop()
    {
        engine::Result<engine::Stream> plain = openFloat(path("numbered.wav"));
        QVERIFY(plain);
        const std::vector<float> whole = readFrames(plain->ref(), 2, 3 * 44100);
        engine::Result<engine::Stream> s = openFloat(path("numbered.wav"));
        QVERIFY(s);
        const auto sourceOf = [&](const std::vector<float>& got, qint64 first) {
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] != whole[std::size_t(first * 2) + i]) {
                    qWarning("frame %lld differs", qint64(i / 2));
                    return false;
                }
            return true;
        };
        QVERIFY(s->setLoop(10000 * 8, 30000 * 8));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 25000), 0));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 5000), 25000));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 1000), 10000));
        // End moved behind the reader: it plays to the new end, then from the new start.
        QVERIFY(s->setLoop(5000 * 8, 20000 * 8));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 9000), 11000));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 300), 5000));
        // A seek inside the loop keeps it.
        QVERIFY(s->setPositionBytes(18000 * 8));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 2000), 18000));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 100), 5000));
        // An empty region is refused and the loop stays.
        QVERIFY(!s->setLoop(7000 * 8, 7000 * 8 + 4));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 14900), 5100));
        QVERIFY(sourceOf(readFrames(s->ref(), 2, 10), 5000));
    }

    // Through the tempo and key stage at 80 % and two semitones down: a phase-continuous
    // tone whose loudness rises across the range. The played stream repeats the range (a
    // fall back to the start's loudness every range / 0.8), never goes silent for 5 ms, and
    // no sample steps further than the tone's own steepest slope allows, at the joins and
    // across tempo and key changes made while it loops.
    void joinsAreContinuousThroughTempoAndKey_data()
    {
        QTest::addColumn<engine::Stretcher>("stretcher");
        QTest::addColumn<bool>("changes");
        QTest::newRow("fast") << engine::Stretcher::Fast << true;
        // Set up for settings fixed before the start (a conversion): no changes while it loops.
        QTest::newRow("high quality") << engine::Stretcher::HighQuality << false;
    }
    void joinsAreContinuousThroughTempoAndKey()
    {
        QFETCH(engine::Stretcher, stretcher);
        QFETCH(bool, changes);
        constexpr int rate = 44100;
        constexpr double freq = 441.0;  // 100 frames a period
        constexpr qint64 a = rate, b = rate + 22000;  // 220 whole periods
        std::vector<float> tone(std::size_t(3 * rate) * 2);
        for (qint64 i = 0; i < 3 * rate; ++i) {
            const double level = i < a ? 0.1 : i >= b ? 0.8 : 0.1 + 0.7 * double(i - a) / double(b - a);
            const float v = float(level * std::sin(2 * std::numbers::pi * freq * double(i) / rate));
            tone[std::size_t(2 * i)] = tone[std::size_t(2 * i + 1)] = v;
        }
        const QString file = path("rising.wav");
        QVERIFY(fixtures::writeSamplesWav(file, rate, 2, tone));

        engine::Result<engine::Stream> decoder = openFloat(file);
        QVERIFY(decoder);
        engine::TempoOptions o;
        o.samples = engine::Samples::Float;
        o.stretcher = stretcher;
        engine::Result<engine::Stream> stage = engine::openTempo(std::move(*decoder), o);
        QVERIFY(stage);
        QVERIFY(stage->setTempoChange(-20));
        QVERIFY(stage->setPitch(-2));
        QVERIFY(stage->seekSeconds(0.9));
        QVERIFY(stage->setLoop(std::uint64_t(a * 8), std::uint64_t(b * 8)));

        const qint64 pass = qRound64(double(b - a) / 0.8);
        std::vector<float> out = readFrames(stage->ref(), 2, 6 * pass);
        QCOMPARE(qint64(out.size()), 12 * pass);
        // Changes while it loops: tempo and key on, then back.
        if (changes) {
            QVERIFY(stage->setTempoChange(-10));
            QVERIFY(stage->setPitch(-1));
        }
        std::vector<float> more = readFrames(stage->ref(), 2, 2 * pass);
        out.insert(out.end(), more.begin(), more.end());
        if (changes) {
            QVERIFY(stage->setTempoChange(-20));
            QVERIFY(stage->setPitch(-2));
        }
        more = readFrames(stage->ref(), 2, 2 * pass);
        out.insert(out.end(), more.begin(), more.end());
        const qint64 pos = positionFrames(stage->ref(), 2);
        QVERIFY2(pos >= a && pos < b, qPrintable(QString::number(pos)));

        const qint64 frames = qint64(out.size()) / 2;
        const qint64 settle = rate / 5;  // the stretcher's start
        // Steepest slope of a sine of amplitude 0.8 at the highest frequency played.
        const double ownStep = 0.8 * 2 * std::numbers::pi * freq * std::pow(2.0, -1.0 / 12) / rate;
        double worstStep = 0;
        qint64 quiet = 0, longestQuiet = 0;
        for (qint64 i = settle; i < frames; ++i) {
            const float v = out[std::size_t(2 * i)];
            worstStep = std::max(worstStep, double(std::abs(v - out[std::size_t(2 * i - 2)])));
            quiet = std::abs(v) < 1e-3f ? quiet + 1 : 0;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        QVERIFY2(longestQuiet < rate * 5 / 1000, qPrintable(QStringLiteral("%1 quiet frames").arg(longestQuiet)));
        QVERIFY2(worstStep < 1.3 * ownStep, qPrintable(QStringLiteral("step %1, the tone's own %2").arg(worstStep).arg(ownStep)));

        // The loudness per 5 ms falls from the range's end to its start once a pass.
        const qint64 window = rate / 200;
        std::vector<qint64> falls;
        double last = -1;
        for (qint64 w = settle; w + window <= 6 * pass; w += window) {
            double peak = 0;
            for (qint64 i = w; i < w + window; ++i)
                peak = std::max(peak, double(std::abs(out[std::size_t(2 * i)])));
            if (last > 0.6 && peak < 0.3)
                falls.push_back(w);
            last = peak;
        }
        QVERIFY2(falls.size() >= 4, qPrintable(QString::number(falls.size())));
        for (std::size_t i = 1; i < falls.size(); ++i)
            QVERIFY2(std::abs(falls[i] - falls[i - 1] - pass) <= window,
                     qPrintable(QStringLiteral("passes %1 frames apart, %2 expected").arg(falls[i] - falls[i - 1]).arg(pass)));
    }
};

QTEST_GUILESS_MAIN(TestEngineLoop)
#include "tst_engineloop.moc"
