// Converting a part of a source for real: the output holds exactly the frames of the range
// (sample for sample where the chain passes the source on), at other tempos the range's
// length divided by the tempo, from WAV, FLAC and MP3 sources; a range outside the source.
#include "convert/core/conversion.h"
#include "convert/core/convertoptions.h"

#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// 16-bit samples whose value tells the frame they belong to (a ramp that wraps every
// 32768 frames): a frame found in the output says where in the source it came from.
std::vector<float> rampSamples(int rate, double seconds)
{
    const auto frames = std::size_t(std::llround(rate * seconds));
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = float(int(i % 32768) - 16384) / 32768.0f;
        s[2 * i + 1] = -s[2 * i];
    }
    return s;
}

ConversionSettings wavSettings(int rate = 44100)
{
    ConversionSettings s;
    s.format = OutputFormat::Wav;
    s.rate = rate;
    s.channels = 2;
    return s;
}

}  // namespace

class SourceRangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString ramp;  // 44100 Hz stereo, 10 s
    std::vector<float> rampData;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        ramp = tmp.filePath("ramp.wav");
        rampData = rampSamples(44100, 10.0);
        QVERIFY(fixtures::writeSamplesWav(ramp, 44100, 2, rampData));
    }
    void cleanupTestCase() { BASS_Free(); }

    // At tempo 100 % the output is the range's frames, exactly those and exactly as many.
    void exactFrames_data()
    {
        QTest::addColumn<QString>("sourceExt");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");  // < 0: to the end
        QTest::newRow("wav, inside") << "wav" << "Wav" << 1.25 << 3.5;
        QTest::newRow("wav, from the start") << "wav" << "Wav" << 0.0 << 2.0;
        QTest::newRow("wav, to the end") << "wav" << "Wav" << 7.123456 << -1.0;
        QTest::newRow("wav, one CD frame") << "wav" << "Wav" << 2.0 + 17.0 / 75 << 2.0 + 18.0 / 75;
        QTest::newRow("flac to flac, CD frames") << "flac" << "Flac" << 61.0 / 75 << 4.0 + 74.0 / 75;
        QTest::newRow("flac to wav, to the end") << "flac" << "Wav" << 9.0 << -1.0;
    }
    void exactFrames()
    {
        QFETCH(QString, sourceExt);
        QFETCH(QString, format);
        QFETCH(double, start);
        QFETCH(double, end);
        QString source = ramp;
        if (sourceExt != "wav") {
            source = tmp.filePath("ramp." + sourceExt);
            if (!QFileInfo::exists(source))
                QVERIFY(fixtures::encodeWav(ramp, source));
        }
        ConversionSettings s = wavSettings();
        s.format = parseOutputFormat(format).value();
        if (s.format == OutputFormat::Flac)
            s.rate = 0;
        s.range = SourceRange{start, end < 0 ? std::nullopt : std::optional<double>(end)};
        const QString out = tmp.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag()).arg(format.toLower()));
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, source, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        QVERIFY2(o.notes.isEmpty(), qPrintable(o.notes));

        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        const qint64 first = std::llround(start * 44100);
        const qint64 last = end < 0 ? qint64(rampData.size() / 2) : std::llround(end * 44100);
        QCOMPARE(d.frames(), last - first);
        for (qint64 f : {qint64(0), (last - first) / 2, last - first - 1}) {
            QCOMPARE(d.samples[std::size_t(2 * f)], rampData[std::size_t(2 * (first + f))]);
            QCOMPARE(d.samples[std::size_t(2 * f + 1)], rampData[std::size_t(2 * (first + f) + 1)]);
        }
    }

    // At another tempo, or through the resampler, the output lasts the range divided by the
    // tempo, within 1 ms.
    void otherTempo_data()
    {
        QTest::addColumn<QString>("sourceExt");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::newRow("wav at 80 %") << "wav" << 80 << 44100 << 1.5 << 5.25;
        QTest::newRow("wav at 125 %") << "wav" << 125 << 44100 << 0.4 << 6.4;
        QTest::newRow("wav at 150 % to 48000 Hz") << "wav" << 150 << 48000 << 2.0 << 8.0;
        QTest::newRow("wav at 100 % to 48000 Hz") << "wav" << 100 << 48000 << 2.0 << 8.0;
        QTest::newRow("mp3 at 100 %") << "mp3" << 100 << 44100 << 3.0 << 4.5;
        QTest::newRow("mp3 at 90 %") << "mp3" << 90 << 44100 << 3.0 << 4.5;
    }
    void otherTempo()
    {
        QFETCH(QString, sourceExt);
        QFETCH(int, tempo);
        QFETCH(int, rate);
        QFETCH(double, start);
        QFETCH(double, end);
        QString source = tmp.filePath("tone." + sourceExt);
        if (!QFileInfo::exists(source))
            QVERIFY(fixtures::makeToneFile(source, fixtures::Tone{440, 10.0, 44100, 2, 0.5, 0}));
        ConversionSettings s = wavSettings(rate);
        s.tempoPosition = tempo;
        s.range = SourceRange{start, end};
        const QString out = tmp.filePath(QStringLiteral("tempo %1.wav").arg(QTest::currentDataTag()));
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, source, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        QCOMPARE(d.rate, rate);
        const double expected = (end - start) * 100.0 / tempo;
        QVERIFY2(std::abs(d.seconds() - expected) <= 0.001,
                 qPrintable(QStringLiteral("%1 s, expected %2 s").arg(d.seconds(), 0, 'f', 6).arg(expected, 0, 'f', 6)));
        if (tempo == 100 && rate == 44100)
            QCOMPARE(d.frames(), std::llround(end * 44100) - std::llround(start * 44100));
    }

    // --start and --end: seconds, minutes and seconds, hours too; nothing else.
    void sourceTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds");  // < 0: refused
        QTest::newRow("seconds") << "75" << 75.0;
        QTest::newRow("seconds with decimals") << "75.125" << 75.125;
        QTest::newRow("minutes and seconds") << "1:15.500" << 75.5;
        QTest::newRow("two-digit minutes") << "01:02" << 62.0;
        QTest::newRow("hours") << "1:01:15.5" << 3675.5;
        QTest::newRow("spaces around") << " 2.5 " << 2.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("seconds of 60 after minutes") << "1:60" << -1.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("exponent") << "1e3" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("empty field") << "1::2" << -1.0;
        QTest::newRow("decimals in minutes") << "1.5:02" << -1.0;
        QTest::newRow("four fields") << "1:1:1:1" << -1.0;
        QTest::newRow("a dot alone") << "." << -1.0;
    }
    void sourceTimes()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        const std::optional<double> t = parseSourceTime(text);
        if (seconds < 0)
            QVERIFY(!t);
        else
            QCOMPARE(t.value_or(-1), seconds);
    }

    // A part after the source's end fails clearly and leaves no file; one that runs past the
    // end converts what is there with a note; an empty one fails.
    void outside()
    {
        NullConversionSink sink;
        ConversionSettings s = wavSettings();
        s.range = SourceRange{12.0, 14.0};
        const QString after = tmp.filePath("after.wav");
        ConversionOutcome o = convertFile(after, ramp, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Failed);
        QVERIFY2(o.reason.contains("after the end of \"ramp.wav\" (0:10.000)"), qPrintable(o.reason));
        QVERIFY(!QFileInfo::exists(after));

        s.range = SourceRange{10.5, std::nullopt};
        o = convertFile(after, ramp, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Failed);
        QVERIFY2(o.reason.contains("after the end of"), qPrintable(o.reason));

        s.range = SourceRange{3.0, 3.0};
        o = convertFile(after, ramp, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Failed);
        QVERIFY2(o.reason.contains("is empty"), qPrintable(o.reason));
        QVERIFY(!QFileInfo::exists(after));

        s.range = SourceRange{9.5, 12.0};
        const QString past = tmp.filePath("past.wav");
        o = convertFile(past, ramp, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        QVERIFY2(o.notes.contains("the source ends at 0:10.000, before the part's end at 0:12.000"), qPrintable(o.notes));
        QCOMPARE(fixtures::decodeFile(past).frames(), qint64(44100 / 2));
    }
};

QTEST_GUILESS_MAIN(SourceRangeTest)
#include "tst_sourcerange.moc"
