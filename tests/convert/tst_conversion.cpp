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
    // FLAC is exact in length; rate 0 keeps the source's. Opus always decodes at 48000 Hz
    // (its rate is never chosen) and, its pre-skip and end trimmed, within 1 ms.
    QTest::newRow("flac 44100 stereo") << "Flac" << "wav" << 44100 << 2 << 44100 << 2 << 3 << 0.001 << 0;
    QTest::newRow("flac 22050 mono from 48000 stereo") << "Flac" << "wav" << 48000 << 2 << 22050 << 1 << 3 << 0.001 << 0;
    QTest::newRow("flac as source from 32000 mono aiff") << "Flac" << "aiff" << 32000 << 1 << 0 << 1 << 3 << 0.001 << 0;
    QTest::newRow("opus stereo from 44100 stereo") << "Opus" << "wav" << 44100 << 2 << 0 << 2 << 3 << 0.001 << 0;
    QTest::newRow("opus mono at 48 Kbps from 22050 stereo wv") << "Opus" << "wv" << 22050 << 2 << 0 << 1 << 3 << 0.001 << 48000;
    QTest::newRow("wav 44100 stereo from 48000 mono flac") << "Wav" << "flac" << 48000 << 1 << 44100 << 2 << 3 << 0.001 << 0;
    QTest::newRow("mp3 44100 stereo from opus") << "Mp3" << "opus" << 48000 << 2 << 44100 << 2 << 3 << 0.06 << 0;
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
    else if (bitrate == 0 && format != "Opus")
        bitrate = 128000;
    QVERIFY2(bitrate > 0 || format == "Opus", "the WMA encoder offers no bit rate");
    const QString output = tmp.filePath(QStringLiteral("out_%1.%2").arg(QTest::currentDataTag()).arg(format.toLower()));
    CountingSink sink;
    ConversionSettings settings = settingsFor(format, rate, channels, bitrate, quality);
    settings.opusBitrate = format == "Opus" ? bitrate : 0;  // 0: the channel count's default
    const ConversionOutcome outcome = convertFile(output, source, settings, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    QVERIFY(outcome.reason.isEmpty());
    QVERIFY(sink.blocks > 0);
    QVERIFY(!sink.backwards);
    QVERIFY(sink.lastPercent >= 95 && sink.lastPercent <= 100);

    const Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.ok());
    QCOMPARE(out.rate, format == "Opus" ? 48000 : rate == 0 ? sourceRate : rate);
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
    QTest::newRow("flac 125%") << "Flac" << 125 << 0.001;
    QTest::newRow("opus 125%") << "Opus" << 125 << 0.001;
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

namespace {

// A 24-bit PCM WAV of a 440 Hz sine at half scale whose low byte carries audio too.
bool write24BitWav(const QString& path, int rate, int channels, double seconds)
{
    const qint64 frames = qint64(std::llround(rate * seconds));
    QByteArray data;
    data.reserve(int(frames * channels * 3));
    for (qint64 i = 0; i < frames; ++i) {
        const auto v = std::int32_t(std::lrint(0.5 * std::sin(2 * M_PI * 440.0 * double(i) / rate) * 8388607.0));
        for (int c = 0; c < channels; ++c) {
            const std::int32_t s = v + c * 3;  // channels differ in their lowest bits
            data.append(char(s & 0xFF)).append(char((s >> 8) & 0xFF)).append(char((s >> 16) & 0xFF));
        }
    }
    auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    QByteArray h = "RIFF" + le(quint32(36 + data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2)
                 + le(quint32(channels), 2) + le(quint32(rate), 4) + le(quint32(rate * channels * 3), 4)
                 + le(quint32(channels * 3), 2) + le(24, 2) + "data" + le(quint32(data.size()), 4);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(h + data) == h.size() + data.size();
}

}  // namespace

void ConversionTest::flacBitExact_data()
{
    QTest::addColumn<QString>("source");  // a file name in tmp: made by the test
    QTest::addColumn<int>("rate");        // of the output; 0: as source
    QTest::newRow("16-bit wav, as source") << "exact16.wav" << 0;
    QTest::newRow("16-bit wav at its own 44100 Hz") << "exact16.wav" << 44100;
    QTest::newRow("24-bit 96000 Hz wav stays 24-bit") << "exact24.wav" << 0;
    QTest::newRow("24-bit 48000 Hz flac stays 24-bit") << "exact24.flac" << 0;
}

void ConversionTest::flacBitExact()
{
    // Tempo 100 %, key 0: FLAC output is the source's audio, bit for bit.
    QFETCH(QString, source);
    QFETCH(int, rate);
    const QString path = tmp.filePath(source);
    if (!QFileInfo::exists(path)) {
        if (source == "exact16.wav")
            QVERIFY(fixtures::writeSamplesWav(path, 44100, 2, [] {
                std::vector<float> s(44100 * 2 * 1);
                for (std::size_t i = 0; i < s.size(); ++i)  // a sine with noise: every bit in use
                    s[i] = float(0.4 * std::sin(double(i / 2) * 0.0627) + 0.05 * ((i * 7919 % 1000) / 1000.0 - 0.5));
                return s;
            }()));
        else if (source == "exact24.wav")
            QVERIFY(write24BitWav(path, 96000, 2, 1.0));
        else
            QVERIFY(write24BitWav(path + ".wav", 48000, 2, 1.0) && fixtures::encodeWav(path + ".wav", path));
    }
    const Decoded in = fixtures::decodeFile(path);
    QVERIFY(in.ok());
    ConversionSettings s = settingsFor("Flac", rate, in.channels);
    const QString output = tmp.filePath(QStringLiteral("exact_%1.flac").arg(QTest::currentDataTag()));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, path, s, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    const Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, in.rate);
    QCOMPARE(out.channels, in.channels);
    QCOMPARE(out.frames(), in.frames());
    // Decoded to float, 24-bit samples are exact too: a difference in the lowest bit shows.
    qint64 differing = 0;
    for (std::size_t i = 0; i < in.samples.size(); ++i)
        differing += in.samples[i] != out.samples[i];
    QCOMPARE(differing, qint64(0));
}

void ConversionTest::opusLength_data()
{
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("seconds");
    QTest::newRow("44100 stereo 1.5 s") << 44100 << 2 << 1.5;
    QTest::newRow("22050 mono 1.0 s") << 22050 << 1 << 1.0;
    QTest::newRow("48000 stereo 1.2345 s") << 48000 << 2 << 1.2345;
    QTest::newRow("8000 mono 0.7 s") << 8000 << 1 << 0.7;
}

void ConversionTest::opusLength()
{
    // The decoded length equals the source's within 1 ms (opusenc's pre-skip and the
    // final granule position trim it), and the header records the source's rate.
    QFETCH(int, sourceRate);
    QFETCH(int, channels);
    QFETCH(double, seconds);
    const QString source = tmp.filePath(QStringLiteral("opuslen_%1.wav").arg(QTest::currentDataTag()));
    QVERIFY(fixtures::writeToneWav(source, Tone{440, seconds, sourceRate, channels, 0.5, 0}));
    const QString output = tmp.filePath(QStringLiteral("opuslen_%1.opus").arg(QTest::currentDataTag()));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, source, settingsFor("Opus", 44100, channels), sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    const Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, 48000);
    QCOMPARE(out.channels, channels);
    QVERIFY2(std::abs(out.seconds() - seconds) <= 0.001,
             qPrintable(QStringLiteral("%1 s from %2 s").arg(out.seconds()).arg(seconds)));
    // OpusHead: magic, version, channels, pre-skip (16 bits), input rate (32 bits, LE).
    QFile f(output);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(4096);
    const qsizetype at = head.indexOf("OpusHead");
    QVERIFY(at >= 0 && at + 16 <= head.size());
    auto byte = [&](qsizetype i) { return quint32(quint8(head[at + i])); };
    QCOMPARE(int(byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24), sourceRate);
}

void ConversionTest::keyMovesPitch_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("cents");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("expected");
    QTest::newRow("-12") << -12 << 0 << 44100 << 220.0;
    QTest::newRow("+12") << 12 << 0 << 44100 << 880.0;
    QTest::newRow("+3 with mixer") << 3 << 0 << 32000 << 440.0 * std::pow(2.0, 3.0 / 12.0);
    // Fine pitch: A = 440 Hz tuned down to 437.8 Hz, and cents added to a key shift.
    QTest::newRow("-9 cents") << 0 << -9 << 44100 << 440.0 * std::exp2(-9.0 / 1200.0);
    QTest::newRow("+50 cents") << 0 << 50 << 44100 << 440.0 * std::exp2(50.0 / 1200.0);
    QTest::newRow("-2 and -35 cents with mixer") << -2 << -35 << 32000 << 440.0 * std::exp2(-235.0 / 1200.0);
}

void ConversionTest::keyMovesPitch()
{
    QFETCH(int, key);
    QFETCH(int, cents);
    QFETCH(int, rate);
    QFETCH(double, expected);
    ConversionSettings s = settingsFor("Wav", rate, 2);
    s.keyShift = key;
    s.cents = cents;
    const QString output = tmp.filePath(QStringLiteral("key_%1.wav").arg(QTest::currentDataTag()));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, tone44, s, sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    const Decoded out = fixtures::decodeFile(output);
    QCOMPARE(out.rate, rate);
    QVERIFY2(std::abs(out.seconds() - 1.5) <= 0.001, qPrintable(QString::number(out.seconds())));
    const double f = fixtures::dominantFrequency(out, 0.3, 1.2);
    QVERIFY2(std::abs(f - expected) < expected * 0.015, qPrintable(QString::number(f)));
    if (cents != 0)  // within a cent
        QVERIFY2(std::abs(1200.0 * std::log2(f / expected)) <= 1.0, qPrintable(QString::number(f)));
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
        // No part file is left either way.
        if (format == "Wav" || format == "Wma") {
            QVERIFY2(QFileInfo::exists(output), qPrintable(format));
            QVERIFY(QFile::remove(output));
        } else {
            QVERIFY2(!QFileInfo::exists(output), qPrintable(format));
        }
        QCOMPARE(QDir(tmp.path()).entryList({"*.zephra-part"}, QDir::Files | QDir::Hidden), QStringList{});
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
