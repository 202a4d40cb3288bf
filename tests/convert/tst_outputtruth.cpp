// What a conversion writes is what it says: float sources above full scale keep their shape
// through the loudness gain, damaged float samples are reported and silenced, the true-peak
// ceiling and the loudness hold for the file written (measured by ffmpeg's own EBU R128
// filter), and a symbolic link at an output's name is never written through.
#include "analysis/analysis.h"
#include "convert/core/batch.h"
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Interleaved samples as a 32-bit IEEE float WAV, written as they are (no clipping).
bool writeFloatWav(const QString& path, int rate, int channels, const std::vector<float>& samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const quint32 data = quint32(samples.size() * sizeof(float));
    QByteArray h = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(3) + u16(quint16(channels)) + u32(quint32(rate))
                 + u32(quint32(rate * channels * 4)) + u16(quint16(channels * 4)) + u16(32) + "data" + u32(data);
    return f.write(h) == h.size()
        && f.write(reinterpret_cast<const char*>(samples.data()), qint64(data)) == qint64(data);
}

// A 1 kHz sine at dbfs (peak), stereo at 44100 Hz, with 20 ms fades at both ends.
std::vector<float> sine(double dbfs, double seconds)
{
    const int rate = 44100;
    const auto frames = std::size_t(seconds * rate);
    const double a = std::pow(10.0, dbfs / 20.0), fade = 0.02 * rate;
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const double edge = std::min(double(i), double(frames - 1 - i));
        const double g = edge < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fade) : 1.0;
        const auto v = float(g * a * std::sin(2 * std::numbers::pi * 1000.0 * double(i) / rate));
        out.insert(out.end(), {v, v});
    }
    return out;
}

// The music-like fixture as float samples, scaled by gainDb, plus a constant offset.
std::vector<float> music(const QString& scratch, double gainDb, double offset = 0.0, double seconds = 4.0)
{
    if (!fixtures::writeMusicWav(scratch, seconds))
        return {};
    fixtures::Decoded d = fixtures::decodeFile(scratch);
    const auto g = float(std::pow(10.0, gainDb / 20.0));
    for (float& v : d.samples)
        v = v * g + float(offset);
    return d.samples;
}

// What ffmpeg's ebur128 filter measures of a file: integrated loudness and true peak.
struct Measured {
    double lufs = std::numeric_limits<double>::quiet_NaN();
    double truePeakDbtp = std::numeric_limits<double>::quiet_NaN();
};

Measured measureByFfmpeg(const QString& path)
{
    QProcess p;
    p.start("ffmpeg", {"-nostats", "-hide_banner", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"});
    if (!p.waitForFinished(120000))
        return {};
    const QString log = QString::fromUtf8(p.readAllStandardError());
    const int summary = log.lastIndexOf("Summary:");
    if (summary < 0)
        return {};
    const QString tail = log.mid(summary);
    Measured m;
    const QRegularExpressionMatch i = QRegularExpression(R"(I:\s+(-?[0-9.]+|-inf) LUFS)").match(tail);
    const QRegularExpressionMatch tp = QRegularExpression(R"(Peak:\s+(-?[0-9.]+|-inf) dBFS)").match(tail);
    if (i.hasMatch())
        m.lufs = i.captured(1) == "-inf" ? -std::numeric_limits<double>::infinity() : i.captured(1).toDouble();
    if (tp.hasMatch())
        m.truePeakDbtp = tp.captured(1) == "-inf" ? -std::numeric_limits<double>::infinity() : tp.captured(1).toDouble();
    return m;
}

// The loudness a conversion says its output has: the target, or the figure of its ceiling note.
double claimedLufs(const QString& notes, double target)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QString("loudness (\u2212?[0-9.]+) LUFS instead of")).match(notes);
    return m.hasMatch() ? m.captured(1).replace(QChar(0x2212), '-').toDouble() : target;
}

// Peak over RMS of channel 0 between fromSec and toSec, in dB.
double crestDb(const fixtures::Decoded& d, double fromSec, double toSec)
{
    double peak = 0, sum = 0;
    const auto from = std::size_t(fromSec * d.rate), to = std::size_t(toSec * d.rate);
    for (std::size_t i = from; i < to; ++i) {
        const double v = d.samples[i * std::size_t(d.channels)];
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    return 20 * std::log10(peak / std::sqrt(sum / double(to - from)));
}

ConversionSettings settings(const QString& format, std::optional<double> target)
{
    ConversionSettings s;
    s.format = *parseOutputFormat(format);
    s.rate = 44100;
    s.channels = 2;
    s.bitrate = format == "Wma" ? 128000 : 192000;
    s.oggQuality = 6;
    s.loudnessTargetLufs = target;
    return s;
}

QString extensionOf(const QString& format) { return format.toLower(); }

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

class RecordingPrompt : public BatchPrompt {
public:
    OverwriteAnswer askOverwrite(const QString& name) override
    {
        asked << name;
        return OverwriteAnswer::Skip;
    }
    QStringList asked;
};
class QuietProgress : public BatchProgress {
    void fileStarted(const QString&, const QString&, int, int) override {}
    void batchProgress(int) override {}
    bool deleteOutputsOnCancel() override { return false; }
};

}  // namespace

class OutputTruthTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        QVERIFY(writeFloatWav(path("plus6.wav"), 44100, 2, sine(6.0, 3.0)));
        // Music at about -20 LUFS with one damaged frame at 1.5 s.
        const std::vector<float> base = music(path("scratch.wav"), -6.0);
        QVERIFY(!base.empty());
        const auto damaged = [&](float value) {
            std::vector<float> s = base;
            s[std::size_t(44100 * 3 / 2) * 2] = value;
            s[std::size_t(44100 * 3 / 2) * 2 + 1] = value;
            return s;
        };
        QVERIFY(writeFloatWav(path("nan.wav"), 44100, 2, damaged(std::numeric_limits<float>::quiet_NaN())));
        QVERIFY(writeFloatWav(path("huge.wav"), 44100, 2, damaged(1e30f)));
        QVERIFY(writeFloatWav(path("inf.wav"), 44100, 2, damaged(-std::numeric_limits<float>::infinity())));
        // Sources whose gain the ceiling stops: a quiet tone with loud clicks, loud music, and
        // music on a DC offset.
        std::vector<float> clicks;
        for (int i = 0; i < 6; ++i) {
            const std::vector<float> tone = sine(-30, 0.5), click = sine(-6, 0.001);
            clicks.insert(clicks.end(), tone.begin(), tone.end());
            clicks.insert(clicks.end(), click.begin(), click.end());
        }
        QVERIFY(fixtures::writeSamplesWav(path("clicks.wav"), 44100, 2, clicks));
        QVERIFY(fixtures::writeSamplesWav(path("loud.wav"), 44100, 2, music(path("scratch.wav"), -1.0)));
        QVERIFY(fixtures::writeSamplesWav(path("dc.wav"), 44100, 2, music(path("scratch.wav"), -12.0, 0.3)));
        QVERIFY(fixtures::writeSamplesWav(path("music.wav"), 44100, 2, music(path("scratch.wav"), -10.0)));
    }
    void cleanupTestCase() { BASS_Free(); }

    // A sine at +6 dBFS in a float WAV, normalised to -23 LUFS: the gain comes before any
    // clipping, so the output is the same sine (its crest factor kept), at the target.
    void floatAboveFullScale_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* f : {"Wav", "Mp3", "Ogg", "Wma", "Flac", "Opus"})
            QTest::newRow(f) << QString(f);
    }
    void floatAboveFullScale()
    {
        QFETCH(QString, format);
        const QString out = path("plus6 out." + extensionOf(format));
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, path("plus6.wav"), settings(format, -23.0), sink);
        QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));
        QCOMPARE(o.notes, QString());
        const Measured m = measureByFfmpeg(out);
        QVERIFY2(std::abs(m.lufs - -23.0) <= 0.5, qPrintable(QString::number(m.lufs)));
        const fixtures::Decoded source = fixtures::decodeFile(path("plus6.wav"));
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok() && d.seconds() > 2.5);
        const double crest = crestDb(source, 1.0, 2.0);
        QVERIFY2(std::abs(crest - 10 * std::log10(2.0)) <= 0.05, qPrintable(QString::number(crest)));
        QVERIFY2(std::abs(crestDb(d, 1.0, 2.0) - crest) <= 0.3, qPrintable(QString::number(crestDb(d, 1.0, 2.0))));
    }

    // A float source with one damaged frame (not a number, infinite, or 1e30): the file is
    // converted with the frame silenced and a note saying so; with a target, the output's
    // loudness and true peak are what the conversion says.
    void damagedSamples_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("normalise");
        for (const char* source : {"nan.wav", "huge.wav", "inf.wav"})
            for (const char* format : {"Wav", "Mp3", "Flac", "Opus"})
                QTest::newRow(qPrintable(QString("%1 to %2, -23 LUFS").arg(source, format)))
                    << QString(source) << QString(format) << true;
        QTest::newRow("nan.wav to Wav, kept") << "nan.wav" << "Wav" << false;
        QTest::newRow("huge.wav to Mp3, kept") << "huge.wav" << "Mp3" << false;
    }
    void damagedSamples()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(bool, normalise);
        const QString out = path(QFileInfo(source).baseName() + " out." + extensionOf(format));
        NullConversionSink sink;
        const std::optional<double> target = normalise ? std::optional<double>(-23.0) : std::nullopt;
        const ConversionOutcome o = convertFile(out, path(source), settings(format, target), sink);
        QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));
        QVERIFY2(o.notes.contains("2 damaged samples") && o.notes.contains("00:01")
                     && o.notes.contains("written as silence"),
                 qPrintable(o.notes));
        QVERIFY2(!o.notes.contains("no audible content"), qPrintable(o.notes));
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok() && d.seconds() > 3.5);
        for (float v : d.samples)
            QVERIFY(std::isfinite(v) && std::abs(v) <= 1.0f);
        const Measured m = measureByFfmpeg(out);
        if (normalise) {
            QVERIFY2(std::abs(m.lufs - claimedLufs(o.notes, -23.0)) <= 0.5, qPrintable(QString::number(m.lufs)));
            QVERIFY2(m.truePeakDbtp <= -1.0, qPrintable(QString::number(m.truePeakDbtp)));
        } else {
            // The music's own loudness, not a click's nor silence's.
            QVERIFY2(m.lufs > -30 && m.lufs < -12, qPrintable(QString::number(m.lufs)));
        }
    }

    // Sources the ceiling stops, in every format: ffmpeg measures the written file's true
    // peak at or under -1 dBTP and its loudness where the conversion says it is. Plain music
    // (no ceiling) reaches the target in the lossy formats too.
    void ceilingOnTheWrittenFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("target");
        for (const char* format : {"Wav", "Flac", "Ogg", "Wma", "Mp3", "Opus"}) {
            QTest::newRow(qPrintable(QString("clicks to %1").arg(format))) << "clicks.wav" << QString(format) << -16.0;
            QTest::newRow(qPrintable(QString("loud to %1").arg(format))) << "loud.wav" << QString(format) << -8.0;
            QTest::newRow(qPrintable(QString("dc offset to %1").arg(format))) << "dc.wav" << QString(format) << -9.0;
            QTest::newRow(qPrintable(QString("music to %1").arg(format))) << "music.wav" << QString(format) << -14.0;
        }
    }
    void ceilingOnTheWrittenFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(double, target);
        const QString out = path(QFileInfo(source).baseName() + " ceiling." + extensionOf(format));
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, path(source), settings(format, target), sink);
        QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));
        const Measured m = measureByFfmpeg(out);
        QVERIFY2(m.truePeakDbtp <= -1.0, qPrintable(QString("%1 dBTP; %2").arg(m.truePeakDbtp).arg(o.notes)));
        const double claimed = claimedLufs(o.notes, target);
        QVERIFY2(std::abs(m.lufs - claimed) <= 0.5,
                 qPrintable(QString("%1 LUFS against %2; %3").arg(m.lufs).arg(claimed).arg(o.notes)));
        if (source == "music.wav")
            QCOMPARE(claimed, target);
    }

    // A symbolic link at an output's name, pointing nowhere: the batch takes it for an
    // existing output (asked about, skipped), and replacing it replaces the link itself;
    // nothing is ever written where it points.
    void linkAtOutputName_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* f : {"Wav", "Mp3", "Ogg", "Flac", "Opus", "Wma"})
            QTest::newRow(f) << QString(f);
    }
    void linkAtOutputName()
    {
        QFETCH(QString, format);
        const QString folder = path("linked " + format), elsewhere = path("elsewhere " + format);
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
        const QString out = folder + "/song." + extensionOf(format), target = elsewhere + "/target";
        QVERIFY(QFile::link(target, out));
        QVERIFY(isLink(out) && !QFileInfo::exists(out));

        for (const bool overwrite : {false, true}) {
            BatchOptions options;
            options.settings = settings(format, -20.0);
            options.settings.replayGainTags = true;
            options.overwriteExisting = overwrite;
            RecordingPrompt prompt;
            QuietProgress progress;
            Batch batch({BatchItem{path("music.wav"), out}}, options, prompt, progress);
            QSignalSpy done(&batch, &Batch::finished);
            batch.start();
            QVERIFY(done.count() > 0 || done.wait(120000));
            const BatchFileResult& r = batch.results().front();
            QVERIFY(!QFileInfo::exists(target));
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            if (!overwrite) {
                QCOMPARE(prompt.asked, QStringList{"song." + extensionOf(format)});
                QCOMPARE(r.state, BatchFileResult::Skipped);
                QVERIFY(isLink(out));
            } else {
                QVERIFY2(r.state == BatchFileResult::Converted, qPrintable(r.reason));
                QCOMPARE(r.notes, QString());
                QVERIFY(!isLink(out));
                QVERIFY(QFileInfo(out).isFile());
                QVERIFY(fixtures::decodeFile(out).seconds() > 3.5);
            }
        }
    }
};

QTEST_GUILESS_MAIN(OutputTruthTest)
#include "tst_outputtruth.moc"
