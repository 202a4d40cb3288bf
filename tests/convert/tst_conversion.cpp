// The conversion core through the real engine and the real encoders: every output format
// decoded back (rate, channels, length, pitch), tempo and key, sources at other rates and
// channel counts, cancel, and the failures that must leave no file behind.
#include "convert/core/conversion.h"

#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/mount.h>

using fixtures::Decoded;
using fixtures::Tone;

namespace {

// Cancels once `after` blocks have been pulled; counts blocks and progress reports.
class CountingSink : public ConversionSink {
public:
    explicit CountingSink(int after = -1) : after(after) {}
    void progress(int percent) override
    {
        lastPercent = percent;
        if (percent < previous)
            backwards = true;
        previous = percent;
    }
    void pump() override { ++blocks; }
    bool cancelRequested() override { return after >= 0 && blocks >= after; }
    int after;
    int blocks = 0;
    int lastPercent = -1;
    int previous = -1;
    bool backwards = false;
};

ConversionSettings settingsFor(const QString& format, int rate, int channels, int bitrate = 128000, int quality = 3)
{
    ConversionSettings s;
    s.format = format;
    s.rate = rate;
    s.channels = channels;
    s.bitrate = bitrate;
    s.oggQuality = quality;
    return s;
}

// The first bit rate the WMA encoder offers for rate / channels; 0 when none.
int firstWmaRate(int rate, int channels)
{
    const DWORD* rates = BASS_WMA_EncodeGetRates(DWORD(rate), DWORD(channels), 0);
    return rates && rates[0] ? int(rates[0]) : 0;
}

// 16-bit PCM with header sizes that match the file.
void verifyWavHeader(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray h = f.read(44);
    QCOMPARE(h.size(), 44);
    auto u32 = [&](int at) { return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8
                                    | quint32(quint8(h[at + 2])) << 16 | quint32(quint8(h[at + 3])) << 24; };
    auto u16 = [&](int at) { return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8; };
    QCOMPARE(h.left(4), QByteArray("RIFF"));
    QCOMPARE(qint64(u32(4)), f.size() - 8);
    QCOMPARE(u16(20), 1u);   // PCM
    QCOMPARE(u16(34), 16u);  // bits per sample
    QCOMPARE(h.mid(36, 4), QByteArray("data"));
    QCOMPARE(qint64(u32(40)), f.size() - 44);
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

class ConversionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formats_data();
    void formats();
    void tempoScalesLength_data();
    void tempoScalesLength();
    void keyMovesPitch_data();
    void keyMovesPitch();
    void loudSourceClipsNotWraps_data();
    void loudSourceClipsNotWraps();
    void cancelStopsAfterBlock();
    void oddOutputNames_data();
    void oddOutputNames();
    void missingEncoder_data();
    void missingEncoder();
    void badSourceOrOutput();
    void fullDisk_data();
    void fullDisk();
    void sourceCutShortFails_data();
    void sourceCutShortFails();
    void stuckEncoderFails_data();
    void stuckEncoderFails();
    void cancelEndsAStuckEncoder();
    void destinationRemoved_data();
    void destinationRemoved();

private:
    QTemporaryDir tmp;
    QString tone44;     // 44100 Hz stereo, 1.5 s, 440 Hz
    QString music;      // 44100 Hz stereo, 3 s, music-like
};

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

void ConversionTest::missingEncoder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("mp3") << "Mp3" << "The MP3 encoder 'lame' was not found; install the lame package.";
    QTest::newRow("ogg") << "Ogg" << "The OGG encoder 'oggenc' was not found; install the vorbis-tools package.";
}

void ConversionTest::missingEncoder()
{
    QFETCH(QString, format);
    QFETCH(QString, reason);
    QTemporaryDir emptyBin, outDir;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    NullConversionSink sink;
    const ConversionOutcome outcome =
        convertFile(outDir.filePath("out." + format.toLower()), tone44, settingsFor(format, 44100, 2), sink);
    qputenv("PATH", oldPath);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, reason);
    QVERIFY(entries(outDir.path()).isEmpty());
}

void ConversionTest::badSourceOrOutput()
{
    QTemporaryDir dir;
    NullConversionSink sink;
    auto fails = [&](const QString& out, const QString& src, const ConversionSettings& s) {
        const ConversionOutcome o = convertFile(out, src, s, sink);
        if (o.status != ConversionOutcome::Failed || o.reason.isEmpty() || o.reason.contains('\n'))
            qWarning() << "unexpected outcome" << o.status << o.reason;
        return o.status == ConversionOutcome::Failed && !o.reason.isEmpty() && !o.reason.contains('\n');
    };

    // A source that cannot be decoded: no output, for every format; an existing output stays as it was.
    const QString garbage = dir.filePath("garbage.mp3");
    {
        QFile g(garbage);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4000, 'x'));
    }
    for (const QString format : {"Wav", "Mp3", "Ogg", "Wma"}) {
        const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
        QVERIFY2(fails(dir.filePath("g." + format.toLower()), garbage, settingsFor(format, 44100, 2, bitrate)),
                 qPrintable(format));
        QVERIFY2(fails(dir.filePath("g." + format.toLower()), garbage, settingsFor(format, 22050, 1, firstWmaRate(22050, 1))),
                 qPrintable(format));
        QVERIFY(!QFileInfo::exists(dir.filePath("g." + format.toLower())));
    }
    const QString keep = dir.filePath("keep.wav");
    {
        QFile k(keep);
        QVERIFY(k.open(QIODevice::WriteOnly));
        k.write("precious");
    }
    QVERIFY(fails(keep, garbage, settingsFor("Wav", 44100, 2)));
    QFile k(keep);
    QVERIFY(k.open(QIODevice::ReadOnly));
    QCOMPARE(k.readAll(), QByteArray("precious"));
    k.close();

    // A missing source.
    QVERIFY(fails(dir.filePath("m.wav"), dir.filePath("nothing.wav"), settingsFor("Wav", 44100, 2)));
    // A folder that does not exist, an output that is a folder, the source itself.
    QVERIFY(fails(dir.filePath("no/such/folder/o.mp3"), tone44, settingsFor("Mp3", 44100, 2)));
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
    QVERIFY(fails(dir.filePath("folder.wav"), tone44, settingsFor("Wav", 44100, 2)));
    QVERIFY(QFileInfo(dir.filePath("folder.wav")).isDir());
    const QString self = dir.filePath("self.wav");
    QVERIFY(QFile::copy(tone44, self));
    const QByteArray before = [&] { QFile f(self); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QVERIFY(fails(dir.path() + "/./self.wav", self, settingsFor("Wav", 8000, 1)));
    QCOMPARE([&] { QFile f(self); f.open(QIODevice::ReadOnly); return f.readAll(); }(), before);
    // A format name that is not one of the four (exact), a WMA bit rate the encoder does not offer.
    QVERIFY(fails(dir.filePath("lower.wav"), tone44, settingsFor("wav", 44100, 2)));
    QVERIFY(!QFileInfo::exists(dir.filePath("lower.wav")));
    QVERIFY(fails(dir.filePath("rate.wma"), tone44, settingsFor("Wma", 44100, 2, 7000)));
    QVERIFY(!QFileInfo::exists(dir.filePath("rate.wma")));

    // A read-only file system (we may run as root, for whom permissions do not count).
    QTemporaryDir ro;
    if (::mount("zephra-test", QFile::encodeName(ro.path()).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
        QVERIFY(fails(ro.filePath("o.mp3"), tone44, settingsFor("Mp3", 44100, 2)));
        QVERIFY(fails(ro.filePath("o.wav"), tone44, settingsFor("Wav", 44100, 2)));
        QVERIFY(entries(ro.path()).isEmpty());
        ::umount(QFile::encodeName(ro.path()).constData());
    } else {
        qInfo("read-only mount not available: skipped that case");
    }
}

void ConversionTest::fullDisk_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("existing");  // the output existed before: overwritten, so removed too
    QTest::newRow("wav") << "Wav" << false;
    QTest::newRow("wav over an existing file") << "Wav" << true;
    QTest::newRow("mp3") << "Mp3" << false;
    QTest::newRow("ogg") << "Ogg" << false;
    QTest::newRow("wma") << "Wma" << false;
}

void ConversionTest::fullDisk()
{
    QFETCH(QString, format);
    QFETCH(bool, existing);
    QTemporaryDir small;
    const QByteArray where = QFile::encodeName(small.path());
    if (::mount("zephra-test", where.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("cannot mount a small tmpfs here");
    const QString output = small.filePath("full." + format.toLower());
    if (existing) {
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    NullConversionSink sink;
    const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, music, settingsFor(format, 44100, 2, bitrate, 10), sink);
    const QStringList left = entries(small.path());
    ::umount(where.constData());
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QVERIFY(!outcome.reason.isEmpty());
    qInfo() << format << "reason:" << outcome.reason;
    QCOMPARE(left, QStringList{});
}


// Truncates a file at the first pump, as a source cut short (or a share that went away)
// while it is being converted.
class TruncatingSink : public NullConversionSink {
public:
    TruncatingSink(QString file, qint64 size) : file(std::move(file)), size(size) {}
    void pump() override
    {
        if (!done)
            done = QFile::resize(file, size);
    }
    QString file;
    qint64 size;
    bool done = false;
};

void ConversionTest::sourceCutShortFails_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("rate");
    QTest::newRow("wav") << "Wav" << 44100;
    QTest::newRow("wav through the mixer") << "Wav" << 22050;
    QTest::newRow("mp3") << "Mp3" << 44100;
    QTest::newRow("ogg") << "Ogg" << 44100;
    QTest::newRow("wma") << "Wma" << 44100;
}

// A 60 s source that becomes unreadable after 5 s fails with the time where reading
// stopped, and leaves no output; it is never reported as converted.
void ConversionTest::sourceCutShortFails()
{
    QFETCH(QString, format);
    QFETCH(int, rate);
    const QString long60 = tmp.filePath("long60.wav");
    if (!QFileInfo::exists(long60))
        QVERIFY(fixtures::writeToneWav(long60, Tone{440, 60, 44100, 2, 0.5, 0}));
    const QString source = tmp.filePath("cut-short.wav");
    QFile::remove(source);
    QVERIFY(QFile::copy(long60, source));
    const QString output = tmp.filePath("cut-short-out." + format.toLower());
    TruncatingSink sink(source, 44 + 5 * 44100 * 4);
    const int bitrate = format == "Wma" ? firstWmaRate(rate, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, source, settingsFor(format, rate, 2, bitrate), sink);
    QVERIFY(sink.done);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QVERIFY2(outcome.reason.startsWith("\"cut-short.wav\" could not be read after 00:05: "), qPrintable(outcome.reason));
    QVERIFY(!QFileInfo::exists(output));
}

namespace {
// A folder with a fake encoder program `name` (a shell script) first in PATH while alive.
class FakeEncoder {
public:
    FakeEncoder(const QString& name, const QByteArray& script) : m_oldPath(qgetenv("PATH"))
    {
        QFile f(m_bin.filePath(name));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\n" + script + "\n");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_oldPath);
    }
    ~FakeEncoder() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

// Counts pumps; cancels after `after` of them (never when negative).
class PumpingSink : public NullConversionSink {
public:
    explicit PumpingSink(int after = -1) : after(after) {}
    void pump() override { ++pumps; }
    bool cancelRequested() override { return after >= 0 && pumps >= after; }
    int after;
    int pumps = 0;
};
}  // namespace

void ConversionTest::stuckEncoderFails_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lame reads nothing") << "Mp3" << QByteArray("exec sleep 60")
                                        << "The encoder 'lame' stopped responding: it accepted no input for 1 s.";
    QTest::newRow("oggenc never exits") << "Ogg" << QByteArray("cat >/dev/null; exec sleep 60")
                                        << "The encoder 'oggenc' stopped responding: it had not exited 1 s after its input ended.";
}

// An encoder program that stops reading, or never exits, is ended after the time limit
// (1 s here) and the file fails with that reason; meanwhile the sink keeps being pumped.
void ConversionTest::stuckEncoderFails()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    FakeEncoder fake(format == "Mp3" ? "lame" : "oggenc", script);
    QTemporaryDir out;
    const QString output = out.filePath("stuck." + format.toLower());
    ConversionSettings s = settingsFor(format, 44100, 2);
    s.encoderStallSeconds = 1;
    s.encoderExitSeconds = 1;
    PumpingSink sink;
    const ConversionOutcome outcome = convertFile(output, music, s, sink);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, reason);
    QVERIFY(sink.pumps >= 10);  // about every 50 ms of the wait as well
    QVERIFY(entries(out.path()).isEmpty());
}

// Cancel while an encoder program holds the conversion up ends it at once (no waiting for
// the time limit) and removes its output.
void ConversionTest::cancelEndsAStuckEncoder()
{
    FakeEncoder fake("lame", "exec sleep 60");
    QTemporaryDir out;
    const QString output = out.filePath("cancelled.mp3");
    PumpingSink sink(20);
    QElapsedTimer clock;
    clock.start();
    const ConversionOutcome outcome = convertFile(output, music, settingsFor("Mp3", 44100, 2), sink);
    QCOMPARE(outcome.status, ConversionOutcome::Cancelled);
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));  // not the 60 s limit
    QVERIFY(entries(out.path()).isEmpty());
}

// Removes the output's folder once the encoder has written to the output (so that it has
// the file open: oggenc would otherwise make the folder again when it opens it).
class FolderRemovingSink : public NullConversionSink {
public:
    FolderRemovingSink(QString dir, QString output, bool programWrites)
        : dir(std::move(dir)), output(std::move(output)), programWrites(programWrites) {}
    void pump() override
    {
        ++pumps;
        if (!removed && pumps >= 3 && (!programWrites || QFileInfo(output).size() > 0)) {
            removed = QDir(dir).removeRecursively();
            removedAt = pumps;
        }
    }
    QString dir, output;
    bool programWrites;
    int pumps = 0, removedAt = 0;
    bool removed = false;
};

void ConversionTest::destinationRemoved_data()
{
    QTest::addColumn<QString>("format");
    for (const char* f : {"Wav", "Mp3", "Ogg", "Wma"})
        QTest::newRow(f) << QString(f);
}

// The destination folder removed during a conversion ends it at the next block with the
// system's reason, not "Nothing was written" at the end.
void ConversionTest::destinationRemoved()
{
    QFETCH(QString, format);
    QTemporaryDir parent;
    const QString dir = parent.filePath("dest");
    QVERIFY(QDir().mkpath(dir));
    const QString output = dir + "/gone." + format.toLower();
    FolderRemovingSink sink(dir, output, format == "Mp3" || format == "Ogg");
    const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, music, settingsFor(format, 44100, 2, bitrate), sink);
    QVERIFY(sink.removed);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, QString("Writing \"gone.%1\" failed: No such file or directory (the output or its folder was removed).")
                                 .arg(format.toLower()));
    QVERIFY(!QFileInfo::exists(dir));
}

QTEST_GUILESS_MAIN(ConversionTest)
#include "tst_conversion.moc"
