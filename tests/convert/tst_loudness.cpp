// Loudness: the meter against EBU Tech 3341's cases, conversions normalised to a target
// (through the tempo and key stage, into every lossy and lossless format), the true-peak
// ceiling, "Keep as is" leaving outputs as they were, and ReplayGain tags (track and album)
// read back with TagLib and ffprobe. Outputs are decoded with FFmpeg and measured again.
#include "analysis/analysis.h"
#include "convert/core/batch.h"
#include "convert/core/encoders.h"
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "tags/tags.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ebur128.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A stretch of a 1 kHz sine at a level in dBFS (the peak of every channel; below -200:
// silence), as EBU Tech 3341 describes its test signals.
struct Segment {
    double dbfs;
    double seconds;
};
using Segments = QList<Segment>;

// fade: seconds of raised-cosine fade in and out of the whole, so that its start and end
// do not ring through the true-peak meter's interpolation.
std::vector<float> sineSegments(const Segments& parts, int rate, int channels, double frequency = 1000.0,
                                double phase = 0.0, double fade = 0.0)
{
    std::vector<float> out;
    double total = 0;
    for (const Segment& p : parts)
        total += p.seconds;
    const double fadeFrames = fade * rate, totalFrames = total * rate;
    std::size_t n = 0;
    for (const Segment& p : parts) {
        const double amplitude = p.dbfs < -200 ? 0.0 : std::pow(10.0, p.dbfs / 20.0);
        const auto frames = std::size_t(std::llround(p.seconds * rate));
        for (std::size_t i = 0; i < frames; ++i, ++n) {
            const double edge = std::min(double(n), totalFrames - 1 - double(n));
            const double g = edge < fadeFrames ? 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fadeFrames) : 1.0;
            const float v = float(g * amplitude * std::sin(2 * std::numbers::pi * frequency * double(n) / rate + phase));
            for (int c = 0; c < channels; ++c)
                out.push_back(v);
        }
    }
    return out;
}

// EBU Tech 3341 cases 20-23 at 48 kHz, stereo: a sine at fs/6 (amplitude 0.5) holding one
// period of a sine at fs/4 (amplitude 1.0), continuous in phase on both sides, made at 4 times
// the rate with 10 ms fades, low-pass filtered (a 255-tap Blackman-windowed sinc, cut-off
// 21 kHz) and taken every fourth sample from offset on. Its true peak is 0 dBTP.
std::vector<float> burstBetweenSamples(int offset)
{
    constexpr int kUp = 4 * 48000, kTaps = 255;
    constexpr std::size_t n = kUp / 4;  // 0.25 s
    constexpr std::size_t lead = 24 * (n / 2 / 24), burst = 16;  // whole periods of 8 kHz, one of 12 kHz
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double at = double(k < lead ? k : k < lead + burst ? k - lead : k - lead - burst) / kUp;
        x[k] = k >= lead && k < lead + burst ? std::sin(2 * std::numbers::pi * 12000 * at)
                                             : 0.5 * std::sin(2 * std::numbers::pi * 8000 * at);
    }
    const std::size_t fade = kUp / 100;
    for (std::size_t k = 0; k < fade; ++k) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(k) / double(fade));
        x[k] *= g;
        x[n - 1 - k] *= g;
    }
    std::vector<double> h(kTaps);
    double sum = 0;
    for (int j = 0; j < kTaps; ++j) {
        const double m = j - (kTaps - 1) / 2.0, cut = 21000.0 / kUp;
        const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * j / (kTaps - 1))
                       + 0.08 * std::cos(4 * std::numbers::pi * j / (kTaps - 1));
        h[std::size_t(j)] = (m == 0 ? 2 * cut : std::sin(2 * std::numbers::pi * cut * m) / (std::numbers::pi * m)) * w;
        sum += h[std::size_t(j)];
    }
    std::vector<float> out;
    for (std::size_t k = std::size_t(offset); k < n; k += 4) {
        double acc = 0;
        for (std::size_t j = 0; j < std::size_t(kTaps) && j <= k; ++j)
            acc += h[j] * x[k - j];
        out.push_back(float(acc / sum));
        out.push_back(float(acc / sum));
    }
    return out;
}

analysis::Loudness measure(const std::vector<float>& samples, int rate, int channels)
{
    analysis::LoudnessMeter meter(channels, rate);
    meter.add(samples.data(), samples.size() / std::size_t(channels));
    return meter.result().value_or(analysis::Loudness{-999, 0, -999});
}

// An output decoded with FFmpeg and measured with the meter.
analysis::Loudness measureFile(const QString& path)
{
    const fixtures::Decoded d = fixtures::decodeFile(path);
    if (!d.ok() || d.samples.empty())
        return {-999, 0, -999};
    return measure(d.samples, d.rate, d.channels);
}

// The music-like fixture scaled by gainDb, as a 16-bit WAV at 44100 Hz stereo.
bool writeMusicAt(const QString& path, const QString& scratch, double gainDb, double seconds = 4.0)
{
    if (!fixtures::writeMusicWav(scratch, seconds))
        return false;
    fixtures::Decoded d = fixtures::decodeFile(scratch);
    const float g = float(std::pow(10.0, gainDb / 20.0));
    for (float& v : d.samples)
        v *= g;
    return fixtures::writeSamplesWav(path, d.rate, d.channels, d.samples);
}

ConversionSettings settings(const QString& format, std::optional<double> target, int tempo = 100, int key = 0)
{
    ConversionSettings s;
    s.format = *parseOutputFormat(format);
    s.bitrate = 192000;
    s.oggQuality = 6;
    s.tempoPosition = tempo;
    s.keyShift = key;
    s.highQualityStretch = false;  // the loudness logic is the same with either stretcher
    s.loudnessTargetLufs = target;
    return s;
}

// The ReplayGain fields TagLib reads from a file, upper-cased keys ("REPLAYGAIN_TRACK_GAIN").
QMap<QString, QString> replayGainByTagLib(const QString& path)
{
    QMap<QString, QString> out;
    const QByteArray name = QFile::encodeName(path);
    if (path.endsWith(".wma")) {  // ASF attributes are not in TagLib's property map
        TagLib::ASF::File f(name.constData());
        for (const auto& [key, values] : f.tag()->attributeListMap())
            if (QString::fromStdString(key.to8Bit(true)).startsWith("replaygain_", Qt::CaseInsensitive))
                out[QString::fromStdString(key.to8Bit(true)).toUpper()] = QString::fromStdString(values.front().toString().to8Bit(true));
        return out;
    }
    TagLib::FileRef f(name.constData());
    if (f.isNull())
        return out;
    for (const auto& [key, values] : f.file()->properties())
        if (QString::fromStdString(key.to8Bit(true)).startsWith("REPLAYGAIN_"))
            out[QString::fromStdString(key.to8Bit(true))] = QString::fromStdString(values.front().to8Bit(true));
    return out;
}

// The same fields as ffprobe lists them (container or stream tags, any case).
QMap<QString, QString> replayGainByFfprobe(const QString& path)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-print_format", "json", "-show_entries", "format_tags:stream_tags", path});
    if (!p.waitForFinished(30000))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QMap<QString, QString> out;
    auto take = [&](const QJsonObject& tags) {
        for (auto it = tags.begin(); it != tags.end(); ++it)
            if (it.key().startsWith("replaygain_", Qt::CaseInsensitive))
                out[it.key().toUpper()] = it.value().toString();
    };
    take(root.value("format").toObject().value("tags").toObject());
    for (const auto& stream : root.value("streams").toArray())
        take(stream.toObject().value("tags").toObject());
    return out;
}

double decibelsIn(const QString& text) { return text.section(' ', 0, 0).toDouble(); }

class Prompt : public BatchPrompt {
    OverwriteAnswer askOverwrite(const QString&) override { return OverwriteAnswer::Overwrite; }
};
class Progress : public BatchProgress {
public:
    void fileStarted(const QString&, const QString&, int, int) override {}
    void batchProgress(int) override {}
    void fileEnded(const QString& source) override
    {
        if (ended)
            ended(source);
    }
    bool deleteOutputsOnCancel() override { return false; }
    std::function<void(const QString&)> ended;
};

}  // namespace

class LoudnessTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString quiet, loud;
    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        quiet = path("quiet.wav");
        loud = path("loud.wav");
        QVERIFY(writeMusicAt(quiet, path("scratch.wav"), -24));
        QVERIFY(writeMusicAt(loud, path("scratch.wav"), -3));
        // An Ogg Vorbis source at 48000 Hz: its audio goes through the resampling mixer.
        QVERIFY(fixtures::writeMusicWav(path("music48.wav"), 4.0, 48000));
        QVERIFY(fixtures::encodeWav(path("music48.wav"), path("music48.ogg")));
    }
    void cleanupTestCase() { BASS_Free(); }

    // EBU Tech 3341's loudness cases (1 kHz sine, levels per channel; the -23 dBFS part of
    // cases 3 and 4 is 20 s here). Integrated loudness within 0.1 LU.
    void tech3341_data()
    {
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("expected");
        QTest::newRow("case 1: -23 dBFS") << Segments{{-23, 20}} << 2 << -23.0;
        QTest::newRow("case 2: -33 dBFS") << Segments{{-33, 20}} << 2 << -33.0;
        QTest::newRow("case 3: relative gate") << Segments{{-36, 10}, {-23, 20}, {-36, 10}} << 2 << -23.0;
        QTest::newRow("case 4: absolute and relative gates")
            << Segments{{-72, 10}, {-36, 10}, {-23, 20}, {-36, 10}, {-72, 10}} << 2 << -23.0;
        QTest::newRow("case 5: ungated average") << Segments{{-26, 20}, {-20, 20.1}, {-26, 20}} << 2 << -23.0;
        // A mono programme is heard from both loudspeakers: the same -23 dBFS reads as stereo.
        QTest::newRow("mono -23 dBFS") << Segments{{-23, 20}} << 1 << -23.0;
    }
    void tech3341()
    {
        QFETCH(Segments, segments);
        QFETCH(int, channels);
        QFETCH(double, expected);
        const analysis::Loudness l = measure(sineSegments(segments, 48000, channels), 48000, channels);
        QVERIFY2(std::abs(l.integratedLufs - expected) <= 0.1, qPrintable(QString::number(l.integratedLufs)));
    }

    // The integrated loudness reads as libebur128's own over the same audio fed in blocks of
    // odd sizes: every channel layout (its default map: LFE and the 7th and 8th channels left
    // out, surrounds at +1.5 dB), odd and high rates, noise whose level jumps across both
    // gates, a stretch shorter than one block, and a tone after a long digital silence. The
    // album figure (several meters together) reads as libebur128's over their states.
    void integratedAsLibebur128_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("leadingSilence");
        for (const int channels : {1, 2, 3, 4, 5, 6, 8})
            QTest::addRow("%d channels, 44100 Hz", channels) << channels << 44100 << 6.0 << 0.0;
        for (const int rate : {8000, 11025, 22050, 96000, 192000})
            QTest::addRow("stereo, %d Hz", rate) << 2 << rate << 6.0 << 0.0;
        QTest::newRow("shorter than one block") << 2 << 48000 << 0.35 << 0.0;
        QTest::newRow("after 20 s of digital silence") << 2 << 44100 << 3.0 << 20.0;
    }
    void integratedAsLibebur128()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        QFETCH(double, leadingSilence);
        // Noise in steps of level every 0.7 s (-75 to -5 dBFS) per channel, differently per
        // channel; the first channel also carries a low tone that the high pass weighs down.
        const auto silent = std::size_t(leadingSilence * rate);
        const auto frames = silent + std::size_t(seconds * rate);
        std::vector<float> samples(frames * std::size_t(channels), 0.0f);
        std::uint32_t seed = 12345;
        for (std::size_t f = silent; f < frames; ++f) {
            const double t = double(f - silent) / rate;
            for (int c = 0; c < channels; ++c) {
                const int step = (int(t / 0.7) * 5 + c * 3) % 8;
                const double level = std::pow(10.0, (-75.0 + 10.0 * step) / 20.0);
                seed = seed * 1664525u + 1013904223u;
                double v = level * (double(seed >> 8) / 8388608.0 - 1.0);
                if (c == 0) v += 0.1 * std::sin(2 * std::numbers::pi * 30.0 * t);
                samples[f * std::size_t(channels) + std::size_t(c)] = float(v);
            }
        }
        const std::size_t half = frames / 2;
        analysis::LoudnessMeter whole(channels, rate), first(channels, rate, false), second(channels, rate, false);
        ebur128_state* reference = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I);
        ebur128_state* referenceFirst = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I);
        ebur128_state* referenceSecond = ebur128_init(unsigned(channels), unsigned(rate), EBUR128_MODE_I);
        QVERIFY(reference && referenceFirst && referenceSecond);
        if (channels == 1)
            for (ebur128_state* st : {reference, referenceFirst, referenceSecond})
                ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
        for (std::size_t at = 0, block = 1; at < frames; at += block, block = block * 7 % 5003 + 1) {
            const std::size_t n = std::min(block, frames - at);
            const float* from = samples.data() + at * std::size_t(channels);
            whole.add(from, n);
            ebur128_add_frames_float(reference, from, n);
            (at < half ? first : second).add(from, n);
            ebur128_add_frames_float(at < half ? referenceFirst : referenceSecond, from, n);
        }
        double theirs = 0, theirsTogether = 0;
        ebur128_state* both[] = {referenceFirst, referenceSecond};
        QCOMPARE(ebur128_loudness_global(reference, &theirs), int(EBUR128_SUCCESS));
        QCOMPARE(ebur128_loudness_global_multiple(both, 2, &theirsTogether), int(EBUR128_SUCCESS));
        for (ebur128_state* st : {reference, referenceFirst, referenceSecond})
            ebur128_destroy(&st);
        const std::optional<analysis::Loudness> ours = whole.result();
        const std::optional<double> oursTogether = analysis::LoudnessMeter::combinedIntegrated({&first, &second});
        if (!std::isfinite(theirs)) {
            QVERIFY(!ours && !oursTogether);
            return;
        }
        QVERIFY(ours && oursTogether);
        QVERIFY2(std::abs(ours->integratedLufs - theirs) < 0.001,
                 qPrintable(QStringLiteral("%1 against %2").arg(ours->integratedLufs).arg(theirs)));
        QVERIFY2(std::abs(*oursTogether - theirsTogether) < 0.001,
                 qPrintable(QStringLiteral("%1 against %2").arg(*oursTogether).arg(theirsTogether)));
    }

    // Peaks between samples (EBU Tech 3341 cases 15-23): a sine whose samples miss its crest
    // reads at the crest's level (+0.2 / -0.4 dB), not at its highest sample; above full
    // scale too (the float path never clips); and one louder period inside a quieter tone,
    // band-limited at four times the rate and taken at each of the four offsets, where the
    // peak of the whole signal lies between two samples of that one period.
    void truePeak_data()
    {
        QTest::addColumn<std::vector<float>>("samples");
        QTest::addColumn<double>("expected");
        const auto sine = [](double part, double degrees, double dbfs) {
            return sineSegments({{dbfs, 2}}, 48000, 2, 48000 * part, degrees * std::numbers::pi / 180, 0.01);
        };
        QTest::newRow("case 15: fs/4 at 0 degrees") << sine(0.25, 0, -6) << -6.0;
        QTest::newRow("case 16: fs/4 at 45 degrees") << sine(0.25, 45, -6) << -6.0;
        QTest::newRow("case 17: fs/6 at 60 degrees") << sine(1.0 / 6, 60, -6) << -6.0;
        QTest::newRow("case 18: fs/8 at 67.5 degrees") << sine(0.125, 67.5, -6) << -6.0;
        QTest::newRow("case 19: fs/4 at 45 degrees, above full scale") << sine(0.25, 45, 20 * std::log10(1.41)) << 3.0;
        for (int offset = 0; offset < 4; ++offset)
            QTest::addRow("case %d: one period between samples, offset %d", 20 + offset, offset)
                << burstBetweenSamples(offset) << 0.0;
    }
    void truePeak()
    {
        QFETCH(std::vector<float>, samples);
        QFETCH(double, expected);
        analysis::LoudnessMeter meter(2, 48000);
        meter.add(samples.data(), samples.size() / 2);
        const double dbtp = 20 * std::log10(meter.truePeakLinear());
        QVERIFY2(dbtp <= expected + 0.2 && dbtp >= expected - 0.4, qPrintable(QString::number(dbtp)));
    }

    // The meter filters only the stretches that can raise the peak; it reads what filtering
    // everything reads: libebur128's own true-peak mode over the same music at several levels,
    // fed in blocks of odd sizes.
    void truePeakAsFullOversampling_data()
    {
        QTest::addColumn<double>("gainDb");
        QTest::addColumn<int>("rate");
        QTest::newRow("-20 dB, 44100 Hz") << -20.0 << 44100;
        QTest::newRow("-1 dB, 44100 Hz") << -1.0 << 44100;
        QTest::newRow("+4 dB, 96000 Hz (twice oversampled)") << 4.0 << 96000;
    }
    void truePeakAsFullOversampling()
    {
        QFETCH(double, gainDb);
        QFETCH(int, rate);
        const QString wav = path(QStringLiteral("peaks%1.wav").arg(rate));
        if (!QFile::exists(wav))
            QVERIFY(fixtures::writeMusicWav(wav, 3.0, rate));
        fixtures::Decoded d = fixtures::decodeFile(wav);
        QVERIFY(d.ok());
        for (float& v : d.samples)
            v *= float(std::pow(10.0, gainDb / 20.0));
        analysis::LoudnessMeter meter(d.channels, d.rate);
        ebur128_state* full = ebur128_init(unsigned(d.channels), unsigned(d.rate), EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_M);
        QVERIFY(full);
        const std::size_t frames = d.samples.size() / std::size_t(d.channels);
        for (std::size_t at = 0, block = 1; at < frames; at += block, block = block * 7 % 5003 + 1) {
            const std::size_t n = std::min(block, frames - at);
            meter.add(d.samples.data() + at * std::size_t(d.channels), n);
            ebur128_add_frames_float(full, d.samples.data() + at * std::size_t(d.channels), n);
        }
        double reference = 0;
        for (int c = 0; c < d.channels; ++c) {
            double peak = 0;
            ebur128_true_peak(full, unsigned(c), &peak);
            reference = std::max(reference, peak);
        }
        ebur128_destroy(&full);
        const double ours = 20 * std::log10(meter.truePeakLinear()), theirs = 20 * std::log10(reference);
        QVERIFY2(std::abs(ours - theirs) <= 0.01, qPrintable(QStringLiteral("%1 against %2").arg(ours).arg(theirs)));
    }

    // A quiet and a loud source reach the target, also after a tempo and key change, in
    // every format; what counts is the output's audio.
    void normalises_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("quiet to -16, wav") << "quiet.wav" << "Wav" << 100 << 0 << -16.0 << 0.1;
        QTest::newRow("ogg at 48000 Hz to -16, wav") << "music48.ogg" << "Wav" << 100 << 0 << -16.0 << 0.1;
        QTest::newRow("loud to -23, wav") << "loud.wav" << "Wav" << 100 << 0 << -23.0 << 0.1;
        QTest::newRow("quiet to -16, tempo 125 key +3, wav") << "quiet.wav" << "Wav" << 125 << 3 << -16.0 << 0.1;
        QTest::newRow("loud to -18, mp3") << "loud.wav" << "Mp3" << 100 << 0 << -18.0 << 0.5;
        QTest::newRow("quiet to -14, ogg") << "quiet.wav" << "Ogg" << 100 << 0 << -14.0 << 0.5;
        QTest::newRow("loud to -16, tempo 80 key -2, wma") << "loud.wav" << "Wma" << 80 << -2 << -16.0 << 0.5;
    }
    void normalises()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(int, tempo);
        QFETCH(int, key);
        QFETCH(double, target);
        QFETCH(double, tolerance);
        const QString out = path("normalised." + format.toLower());
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, path(source), settings(format, target, tempo, key), sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        QCOMPARE(o.notes, QString());
        const analysis::Loudness l = measureFile(out);
        QVERIFY2(std::abs(l.integratedLufs - target) <= tolerance, qPrintable(QString::number(l.integratedLufs)));
        QVERIFY2(l.truePeakDbtp <= -1.0 + 0.1, qPrintable(QString::number(l.truePeakDbtp)));
    }

    // A loudness the source list measured already replaces the measuring pass where the chain
    // passes the source's own audio on (tempo 100 %, key 0, same rate and channels), and only
    // there. The figure handed over claims the source 5 LU louder than it is: the output then
    // comes out 5 LU below the target where it was taken, at the target where it was not.
    void knownLoudness_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("taken");
        QTest::newRow("tempo 100, key 0: taken") << "quiet.wav" << 100 << 0 << true;
        QTest::newRow("tempo 125: measured") << "quiet.wav" << 125 << 0 << false;
        QTest::newRow("key +2: measured") << "quiet.wav" << 100 << 2 << false;
        QTest::newRow("48000 Hz source, resampled: measured") << "music48.ogg" << 100 << 0 << false;
    }
    void knownLoudness()
    {
        QFETCH(QString, source);
        QFETCH(int, tempo);
        QFETCH(int, key);
        QFETCH(bool, taken);
        const analysis::Loudness actual = measureFile(path(source));
        BatchItem item{path(source), path("known.wav")};
        item.sourceLoudness = analysis::Loudness{actual.integratedLufs + 5, 0, actual.truePeakDbtp};
        BatchOptions options;
        options.settings = settings("Wav", -16.0, tempo, key);
        options.overwriteExisting = true;
        Prompt prompt;
        Progress progress;
        Batch batch({item}, options, prompt, progress);
        QSignalSpy done(&batch, &Batch::finished);
        batch.start();
        QVERIFY(done.wait(60000));
        QCOMPARE(batch.results().front().state, BatchFileResult::Converted);
        const analysis::Loudness l = measureFile(item.output);
        const double expected = taken ? -21.0 : -16.0;
        QVERIFY2(std::abs(l.integratedLufs - expected) <= 0.1, qPrintable(QString::number(l.integratedLufs)));
    }

    // A steady tone at -30 dBFS with clicks of half a millisecond at -6 dBFS: the gain that
    // would reach -16 LUFS would push the clicks far past full scale. The gain stops at
    // -1 dBTP and the note says where the loudness ended up.
    void ceilingStopsTheGain()
    {
        Segments parts;
        for (int i = 0; i < 6; ++i)
            parts << Segment{-30, 0.5} << Segment{-6, 0.0005};
        std::vector<float> s = sineSegments(parts, 44100, 2);
        const QString src = path("peaky.wav");
        QVERIFY(fixtures::writeSamplesWav(src, 44100, 2, s));
        const analysis::Loudness before = measureFile(src);
        const QString out = path("peaky out.wav");
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, src, settings("Wav", -16.0), sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        const analysis::Loudness after = measureFile(out);
        // Stopped a tenth of a decibel under the ceiling, where other meters' true peak holds too.
        QVERIFY2(after.truePeakDbtp <= -1.0 && after.truePeakDbtp >= -1.0 - 0.15,
                 qPrintable(QString::number(after.truePeakDbtp)));
        QVERIFY(after.integratedLufs < -20);
        QVERIFY2(std::abs(after.integratedLufs - (before.integratedLufs + (-1.1 - before.truePeakDbtp))) <= 0.1,
                 qPrintable(QString::number(after.integratedLufs)));
        const QRegularExpression note(QString("^loudness (\u2212[0-9.]+) LUFS instead of \u221216.0 LUFS: "
                                              "the gain stops where the true peak reaches \u22121.0 dBTP$"));
        const QRegularExpressionMatch m = note.match(o.notes);
        QVERIFY2(m.hasMatch(), qPrintable(o.notes));
        QVERIFY(std::abs(-m.captured(1).mid(1).toDouble() - after.integratedLufs) <= 0.1);
    }

    // "Keep as is": a WAV at the source's own rate and channels comes out byte for byte as
    // the source, as it always did; an MP3 as lame makes it from the same samples.
    void keepLeavesOutputsAsTheyWere()
    {
        NullConversionSink sink;
        const QString wav = path("kept.wav");
        QCOMPARE(convertFile(wav, quiet, settings("Wav", std::nullopt), sink).status, ConversionOutcome::Converted);
        QFile a(quiet), b(wav);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());

        const QString mp3 = path("kept.mp3");
        QCOMPARE(convertFile(mp3, quiet, settings("Mp3", std::nullopt), sink).status, ConversionOutcome::Converted);
        const QString direct = path("lame direct.mp3");
        std::vector<QByteArray> args = LameArguments(44100, 192000, QFile::encodeName(direct));
        QStringList lameArgs;
        for (std::size_t i = 1; i < args.size(); ++i)
            lameArgs << QString::fromUtf8(args[i]);
        QProcess lame;
        lame.setStandardInputFile(quiet);
        lame.start("lame", lameArgs);
        QVERIFY(lame.waitForFinished(60000));
        QFile c(mp3), d(direct);
        QVERIFY(c.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
        QVERIFY(c.readAll() == d.readAll());
    }

    // ReplayGain 2.0 track figures of the output's audio (after the tempo change and the
    // normalisation), in every format that carries them, as TagLib and ffprobe read them.
    void replayGainTags_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("wav") << "Wav" << 0.1;
        QTest::newRow("mp3") << "Mp3" << 0.5;
        QTest::newRow("ogg") << "Ogg" << 0.5;
        QTest::newRow("wma") << "Wma" << 0.5;
    }
    void replayGainTags()
    {
        QFETCH(QString, format);
        QFETCH(double, tolerance);
        ConversionSettings s = settings(format, -16.0, 125, 3);
        s.replayGainTags = true;
        const QString out = path("tagged." + format.toLower());
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, loud, s, sink);
        QCOMPARE(o.status, ConversionOutcome::Converted);
        QCOMPARE(o.notes, QString());
        QVERIFY(o.loudness);
        const analysis::Loudness l = measureFile(out);
        for (const auto& read : {replayGainByTagLib(out), replayGainByFfprobe(out)}) {
            QVERIFY2(read.contains("REPLAYGAIN_TRACK_GAIN") && read.contains("REPLAYGAIN_TRACK_PEAK"),
                     qPrintable(QStringList(read.keys()).join(',')));
            QVERIFY(read.value("REPLAYGAIN_TRACK_GAIN").endsWith(" dB"));
            // Normalised to -16 LUFS: 2 dB above the reference.
            QVERIFY2(std::abs(decibelsIn(read.value("REPLAYGAIN_TRACK_GAIN")) - (-18.0 - l.integratedLufs)) <= tolerance,
                     qPrintable(read.value("REPLAYGAIN_TRACK_GAIN")));
            QVERIFY(std::abs(decibelsIn(read.value("REPLAYGAIN_TRACK_GAIN")) + 2.0) <= tolerance);
            const double peak = read.value("REPLAYGAIN_TRACK_PEAK").toDouble();
            QVERIFY2(peak > 0.3 && peak <= std::pow(10.0, (-1.0 + 0.1) / 20), qPrintable(read.value("REPLAYGAIN_TRACK_PEAK")));
            QVERIFY(!read.contains("REPLAYGAIN_ALBUM_GAIN"));
        }
    }

    // An album is the files of one source folder with one album tag: two albums converted
    // into one folder get two album gains, each over its own files' audio; files without an
    // album tag from one folder are one album, also when they land in two folders.
    void albumGain_data()
    {
        QTest::addColumn<QString>("albumA");
        QTest::addColumn<QString>("albumB");
        QTest::addColumn<bool>("oneFolder");
        QTest::newRow("untagged, one folder") << "" << "" << true;
        QTest::newRow("untagged, two folders") << "" << "" << false;
        QTest::newRow("two albums into one folder") << "First" << "Second" << true;
    }
    void albumGain()
    {
        QFETCH(QString, albumA);
        QFETCH(QString, albumB);
        QFETCH(bool, oneFolder);
        const QString tag = QTest::currentDataTag();
        const QString sources = path("sources " + tag), folder = path("album " + tag);
        QVERIFY(QDir().mkpath(sources) && QDir().mkpath(folder + "/b"));
        QList<BatchItem> items;
        for (const auto& [from, album] : {std::pair{quiet, albumA}, std::pair{loud, albumB}}) {
            const QString source = sources + "/" + QFileInfo(from).fileName();
            QVERIFY(QFile::copy(from, source));
            if (!album.isEmpty()) {
                tags::Tags t;
                t.album = album;
                QCOMPARE(tags::writeTags(source, "Wav", t), QString());
            }
            const bool second = !items.isEmpty();
            items << BatchItem{source, folder + (second && !oneFolder ? "/b/" : "/") + QFileInfo(from).baseName() + ".ogg"};
        }
        BatchOptions options;
        options.settings = settings("Ogg", std::nullopt);
        options.settings.replayGainTags = true;
        options.overwriteExisting = true;
        Prompt prompt;
        Progress progress;
        Batch batch(items, options, prompt, progress);
        QSignalSpy done(&batch, &Batch::finished);
        batch.start();
        QVERIFY(done.wait(60000));
        std::vector<std::unique_ptr<analysis::LoudnessMeter>> meters;
        std::vector<const analysis::LoudnessMeter*> all;
        for (const BatchItem& item : items) {
            const fixtures::Decoded d = fixtures::decodeFile(item.output);
            meters.push_back(std::make_unique<analysis::LoudnessMeter>(d.channels, d.rate));
            meters.back()->add(d.samples.data(), std::size_t(d.frames()));
            all.push_back(meters.back().get());
        }
        const bool oneAlbum = albumA == albumB;
        QStringList gains;
        for (std::size_t i = 0; i < std::size_t(items.size()); ++i) {
            const QString output = items.at(int(i)).output;
            const QMap<QString, QString> tags = replayGainByTagLib(output);
            QVERIFY(tags.contains("REPLAYGAIN_TRACK_GAIN"));
            QVERIFY(tags.contains("REPLAYGAIN_ALBUM_GAIN") && tags.contains("REPLAYGAIN_ALBUM_PEAK"));
            const double albumLufs = oneAlbum ? *analysis::LoudnessMeter::combinedIntegrated(all)
                                              : *analysis::LoudnessMeter::combinedIntegrated({all[i]});
            QVERIFY2(std::abs(decibelsIn(tags.value("REPLAYGAIN_ALBUM_GAIN")) - (-18.0 - albumLufs)) <= 0.5,
                     qPrintable(tags.value("REPLAYGAIN_ALBUM_GAIN")));
            QCOMPARE(replayGainByFfprobe(output).value("REPLAYGAIN_ALBUM_GAIN"), tags.value("REPLAYGAIN_ALBUM_GAIN"));
            gains << tags.value("REPLAYGAIN_ALBUM_GAIN");
        }
        // quiet and loud are 21 dB apart: two albums, two gains that far apart.
        QCOMPARE(gains.at(0) == gains.at(1), oneAlbum);
        if (!oneAlbum)
            QVERIFY(decibelsIn(gains.at(0)) - decibelsIn(gains.at(1)) > 15);
        for (const BatchFileResult& r : batch.results()) {
            QCOMPARE(r.notes, QString());
            QCOMPARE(r.albumFailure, QString());
        }
    }

    // An output replaced after its conversion, before the album step: that file's album
    // figures fail and the batch says so for that file; the other file gets them.
    void albumTagFailure()
    {
        const QString folder = path("album failure");
        QVERIFY(QDir().mkpath(folder));
        const QList<BatchItem> items{{quiet, folder + "/quiet.mp3"}, {loud, folder + "/loud.mp3"}};
        BatchOptions options;
        options.settings = settings("Mp3", std::nullopt);
        options.settings.replayGainTags = true;
        options.overwriteExisting = true;
        options.workers = 1;
        Prompt prompt;
        Progress progress;
        progress.ended = [&](const QString& source) {
            if (source != quiet)
                return;
            // Replaced by a folder of that name: no tag can be written to it.
            QVERIFY(QFile::remove(items.front().output) && QDir().mkdir(items.front().output));
        };
        Batch batch(items, options, prompt, progress);
        QSignalSpy done(&batch, &Batch::finished);
        batch.start();
        QVERIFY(done.wait(60000));
        const BatchFileResult& failed = batch.results().at(0);
        QCOMPARE(failed.state, BatchFileResult::Converted);
        QVERIFY2(failed.albumFailure.contains("quiet.mp3"), qPrintable(failed.albumFailure));
        QVERIFY(failed.notes.contains("album ReplayGain not written"));
        QCOMPARE(batch.results().at(1).albumFailure, QString());
        QVERIFY(replayGainByTagLib(items.at(1).output).contains("REPLAYGAIN_ALBUM_GAIN"));
    }
};

QTEST_GUILESS_MAIN(LoudnessTest)
#include "tst_loudness.moc"
