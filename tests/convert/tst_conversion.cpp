// The conversion core through the real engine and the real encoders: every output format
// decoded back (rate, channels, length, pitch), tempo and key, sources at other rates and
// channel counts, cancel, and the failures that must leave no file behind.
// The failures are tested in tst_conversion_failures.cpp.
#include "conversiontest.h"

void ConversionTest::initTestCase()
{
    QVERIFY(tmp.isValid());
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    tone44 = tmp.filePath("tone44.wav");
    QVERIFY(fixtures::writeToneWav(tone44, Tone{440, 1.5, 44100, 2, 0.5, 0}));
    music = tmp.filePath("music.wav");
    QVERIFY(fixtures::writeMusicWav(music, 3.0));
}

void ConversionTest::cleanupTestCase() { BASS_Free(); }

void ConversionTest::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sourceExt");
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<int>("sourceChannels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("quality");
    QTest::addColumn<double>("tolerance");  // seconds of length difference allowed
    QTest::addColumn<int>("bitrate");       // Mp3; 0: 128000
    // WAV lengths are exact (1 ms); lossy outputs within the codecs' padding.
    QTest::newRow("wav 44100 stereo, no mixer") << "Wav" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.001 << 0;
    QTest::newRow("wav 8000 mono") << "Wav" << "wav" << 44100 << 2 << 8000 << 1 << 3 << 0.001 << 0;
    QTest::newRow("wav 48000 stereo from 22050 mono") << "Wav" << "wav" << 22050 << 1 << 48000 << 2 << 3 << 0.001 << 0;
    QTest::newRow("wav 44100 stereo from 48000 mono") << "Wav" << "wav" << 48000 << 1 << 44100 << 2 << 3 << 0.001 << 0;
    QTest::newRow("wav 44100 stereo from 32000 stereo mp3") << "Wav" << "mp3" << 32000 << 2 << 44100 << 2 << 3 << 0.06 << 0;
    QTest::newRow("mp3 44100 stereo") << "Mp3" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.06 << 0;
    QTest::newRow("mp3 22050 mono") << "Mp3" << "wav" << 44100 << 2 << 22050 << 1 << 3 << 0.06 << 0;
    QTest::newRow("mp3 44100 stereo at 32 Kbps") << "Mp3" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.06 << 32000;
    QTest::newRow("mp3 48000 mono at 48 Kbps") << "Mp3" << "wav" << 44100 << 2 << 48000 << 1 << 3 << 0.06 << 48000;
    QTest::newRow("mp3 8000 stereo at 160 Kbps") << "Mp3" << "wav" << 44100 << 2 << 8000 << 2 << 3 << 0.06 << 160000;
    QTest::newRow("mp3 32000 stereo from 48000") << "Mp3" << "wav" << 48000 << 2 << 32000 << 2 << 3 << 0.06 << 0;
    QTest::newRow("ogg 44100 stereo q3") << "Ogg" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.03 << 0;
    QTest::newRow("ogg 16000 mono q-1") << "Ogg" << "wav" << 44100 << 2 << 16000 << 1 << -1 << 0.03 << 0;
    QTest::newRow("ogg 11025 stereo from ogg") << "Ogg" << "ogg" << 44100 << 1 << 11025 << 2 << 10 << 0.03 << 0;
    QTest::newRow("wma 44100 stereo") << "Wma" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.1 << 0;
    QTest::newRow("wma 44100 stereo from 22050 mono") << "Wma" << "wav" << 22050 << 1 << 44100 << 2 << 3 << 0.1 << 0;
    QTest::newRow("wma 11025 mono") << "Wma" << "wav" << 44100 << 2 << 11025 << 1 << 3 << 0.1 << 0;
    QTest::newRow("wma 48000 stereo") << "Wma" << "wav" << 44100 << 2 << 48000 << 2 << 3 << 0.1 << 0;
}

void ConversionTest::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, sourceExt);
    QFETCH(int, sourceRate);
    QFETCH(int, sourceChannels);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, quality);
    QFETCH(double, tolerance);
    QFETCH(int, bitrate);

    const QString source = tmp.filePath(QStringLiteral("src_%1_%2.%3").arg(sourceRate).arg(sourceChannels).arg(sourceExt));
    if (!QFileInfo::exists(source))
        QVERIFY(fixtures::makeToneFile(source, Tone{440, 1.5, sourceRate, sourceChannels, 0.5, 0}));
    const Decoded in = fixtures::decodeFile(source);
    QVERIFY(in.ok());

    if (format == "Wma")
        bitrate = firstWmaRate(rate, channels);
    else if (bitrate == 0)
        bitrate = 128000;
    QVERIFY2(bitrate > 0, "the WMA encoder offers no bit rate");
    const QString output = tmp.filePath(QStringLiteral("out_%1.%2").arg(QTest::currentDataTag()).arg(format.toLower()));
    CountingSink sink;
    const ConversionOutcome outcome = convertFile(output, source, settingsFor(format, rate, channels, bitrate, quality), sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    QVERIFY(outcome.reason.isEmpty());
    QVERIFY(sink.blocks > 0);
    QVERIFY(!sink.backwards);
    QVERIFY(sink.lastPercent >= 95 && sink.lastPercent <= 100);

    const Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.ok());
    QCOMPARE(out.rate, rate);
    QCOMPARE(out.channels, channels);
    QVERIFY2(std::abs(out.seconds() - in.seconds()) <= tolerance,
             qPrintable(QStringLiteral("%1 s from %2 s").arg(out.seconds()).arg(in.seconds())));
    const double f = fixtures::dominantFrequency(out, 0.3, 1.2);
    QVERIFY2(std::abs(f - 440.0) < 440.0 * 0.01, qPrintable(QString::number(f)));
    if (format == "Wav")
        verifyWavHeader(output);
}

void ConversionTest::tempoScalesLength_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("wav 50%") << "Wav" << 50 << 0.001;
    QTest::newRow("wav 200%") << "Wav" << 200 << 0.001;
    QTest::newRow("wav 125%") << "Wav" << 125 << 0.001;
    QTest::newRow("wav 50% at 22050 mono") << "Wav" << 50 << 0.001;
    QTest::newRow("mp3 200%") << "Mp3" << 200 << 0.06;
    QTest::newRow("ogg 50%") << "Ogg" << 50 << 0.03;
    // "Fast" on the Format page: the other stretcher keeps the same exactness.
    QTest::newRow("wav 50% fast") << "Wav" << 50 << 0.001;
    QTest::newRow("wav 200% fast") << "Wav" << 200 << 0.001;
}

void ConversionTest::tempoScalesLength()
{
    QFETCH(QString, format);
    QFETCH(int, tempo);
    QFETCH(double, tolerance);
    // 0.5 s of silence, then 1 s of tone: the onset moves with the tempo as well.
    const QString source = tmp.filePath("onset.wav");
    if (!QFileInfo::exists(source))
        QVERIFY(fixtures::writeToneWav(source, Tone{440, 1.0, 44100, 2, 0.5, 0.5}));
    const bool mono = QByteArray(QTest::currentDataTag()).contains("mono");
    ConversionSettings s = settingsFor(format, mono ? 22050 : 44100, mono ? 1 : 2);
    s.tempoPosition = tempo;
    s.highQualityStretch = !QByteArray(QTest::currentDataTag()).contains("fast");
    const QString output = tmp.filePath(QStringLiteral("tempo_%1.%2").arg(QTest::currentDataTag()).arg(format.toLower()));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, source, s, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));

    const double factor = 100.0 / tempo;
    const Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.ok());
    QVERIFY2(std::abs(out.seconds() - 1.5 * factor) <= tolerance,
             qPrintable(QStringLiteral("%1 s, expected %2 s").arg(out.seconds()).arg(1.5 * factor)));
    // The time stretcher places a transient within a few milliseconds of its exact place (it
    // aligns overlapping sequences); 12 ms covers what it does at every rate here.
    const double onset = fixtures::onsetSeconds(out, 0.05);
    QVERIFY2(std::abs(onset - 0.5 * factor) <= 0.012 + (format == "Wav" ? 0.0 : tolerance),
             qPrintable(QStringLiteral("onset %1 s, expected %2 s").arg(onset).arg(0.5 * factor)));
    // Tempo keeps the pitch.
    const double f = fixtures::dominantFrequency(out, 0.5 * factor + 0.1, 1.5 * factor - 0.1);
    QVERIFY2(std::abs(f - 440.0) < 440.0 * 0.02, qPrintable(QString::number(f)));
}

void ConversionTest::keyMovesPitch_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("expected");
    QTest::newRow("-12") << -12 << 44100 << 220.0;
    QTest::newRow("+12") << 12 << 44100 << 880.0;
    QTest::newRow("+3 with mixer") << 3 << 32000 << 440.0 * std::pow(2.0, 3.0 / 12.0);
}

void ConversionTest::keyMovesPitch()
{
    QFETCH(int, key);
    QFETCH(int, rate);
    QFETCH(double, expected);
    ConversionSettings s = settingsFor("Wav", rate, 2);
    s.keyShift = key;
    const QString output = tmp.filePath(QStringLiteral("key_%1.wav").arg(QTest::currentDataTag()));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, tone44, s, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    const Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, rate);
    QVERIFY2(std::abs(out.seconds() - 1.5) <= 0.001, qPrintable(QString::number(out.seconds())));
    const double f = fixtures::dominantFrequency(out, 0.3, 1.2);
    QVERIFY2(std::abs(f - expected) < expected * 0.015, qPrintable(QString::number(f)));
}

void ConversionTest::loudSourceClipsNotWraps_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("key");
    QTest::newRow("key +12") << 44100 << 12;
    QTest::newRow("resampled, key -5") << 22050 << -5;
}

void ConversionTest::loudSourceClipsNotWraps()
{
    // A full-scale tone: the tempo stage and the resampler overshoot 1.0 in float; the
    // 16-bit WAV must clip those samples, not wrap them around.
    QFETCH(int, rate);
    QFETCH(int, key);
    const QString source = tmp.filePath("loud.wav");
    if (!QFileInfo::exists(source))
        QVERIFY(fixtures::writeToneWav(source, Tone{1000, 1.0, 44100, 2, 1.0, 0}));
    ConversionSettings s = settingsFor("Wav", rate, 2);
    s.keyShift = key;
    const QString output = tmp.filePath(QStringLiteral("loud_%1.wav").arg(rate));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, source, s, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    verifyWavHeader(output);
    const Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.frames() > 0);
    // The largest step of a full-scale sine of at most 2000 Hz is 2*pi*2000/rate per sample;
    // a wrapped sample jumps by nearly 2.
    const double maxStep = 2 * 3.14159265 * 2000.0 / rate * 1.2;
    float biggest = 0;
    for (qint64 i = 2; i < out.frames(); ++i)
        biggest = std::max(biggest, std::abs(out.samples[size_t(i * 2)] - out.samples[size_t((i - 1) * 2)]));
    QVERIFY2(biggest <= maxStep, qPrintable(QString::number(biggest)));
    QVERIFY(fixtures::rmsDb(out, 0.2, 0.8) > -4.0);
}

void ConversionTest::cancelStopsAfterBlock()
{
    for (const QString format : {"Wav", "Mp3", "Ogg", "Wma"}) {
        const QString output = tmp.filePath("cancelled." + format.toLower());
        CountingSink sink(3);
        const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
        const ConversionOutcome outcome = convertFile(output, music, settingsFor(format, 44100, 2, bitrate), sink);
        QCOMPARE(outcome.status, ConversionOutcome::Cancelled);
        QVERIFY(outcome.reason.isEmpty());
        QCOMPARE(sink.blocks, 3);  // no block after the one in progress
        // The partial output of the WAV and WMA writers stays (deleting it is the caller's
        // decision); an encoder program is ended at once, and its incomplete output removed.
        if (format == "Wav" || format == "Wma") {
            QVERIFY2(QFileInfo::exists(output), qPrintable(format));
            QVERIFY(QFile::remove(output));
        } else {
            QVERIFY2(!QFileInfo::exists(output), qPrintable(format));
        }
    }
}

void ConversionTest::oddOutputNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "my song  2.x";
    QTest::newRow("double quotes") << "say \"hi\".x";
    QTest::newRow("shell characters") << "$HOME `ls` $(id) ; & | > 'q'.x";
    QTest::newRow("unicode") << QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x99\xab \xe6\x97\xa5\xe6\x9c\xac.x");
    QTest::newRow("leading dash") << "-o -b 8 --help.x";
    QTest::newRow("lone dash") << "-";
    QTest::newRow("backslash") << "a\\b.x";
}

void ConversionTest::oddOutputNames()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Through a relative path too, so that "-" and "-o" would be read as options if passed as given.
    const QString oldCwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    for (const QString format : {"Mp3", "Ogg", "Wav"}) {
        const QString fileName = name + format.toLower();
        NullConversionSink sink;
        const ConversionOutcome outcome = convertFile(fileName, tone44, settingsFor(format, 44100, 2), sink);
        QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(format + ": " + outcome.reason));
        QCOMPARE(entries(dir.path()), QStringList{fileName});
        const Decoded out = fixtures::decodeFile(dir.filePath(fileName));
        QVERIFY2(out.ok() && out.seconds() > 1.4, qPrintable(format));
        QVERIFY(QFile::remove(dir.filePath(fileName)));
    }
    QVERIFY(QDir::setCurrent(oldCwd));
}

QTEST_GUILESS_MAIN(ConversionTest)
