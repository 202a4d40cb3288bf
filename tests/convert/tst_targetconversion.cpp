// Converting to a target BPM and key for real: a batch whose files carry their own plans
// (decided before the batch, or worked out on the file's worker), converted by the real
// engine and encoders, decoded back and measured (tempo from the beats' onsets, pitch from
// the spectrum), and the output's BPM and key tags read back with TagLib.
#include "convert/core/batch.h"

#include "engine/bass.h"
#include "tags/tags.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cmath>

namespace {

class NoQuestions : public BatchPrompt, public BatchProgress {
public:
    OverwriteAnswer askOverwrite(const QString&) override { return OverwriteAnswer::Overwrite; }
    void fileStarted(const QString&, const QString&, int, int) override {}
    void batchProgress(int) override {}
    bool deleteOutputsOnCancel() override { return true; }
};

// Beats: tone bursts of `frequency` Hz, 0.12 s long, at `bpm`, for `seconds`.
bool writeBeats(const QString& path, double bpm, double frequency, double seconds)
{
    const int rate = 44100;
    std::vector<float> samples(std::size_t(seconds * rate) * 2);
    const double period = 60.0 / bpm;
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const double t = double(i) / rate;
        const double inBeat = std::fmod(t, period);
        const double envelope = inBeat < 0.12 ? std::exp(-inBeat * 12.0) : 0.0;
        samples[2 * i] = samples[2 * i + 1] = float(0.5 * envelope * std::sin(2 * M_PI * frequency * t));
    }
    return fixtures::writeSamplesWav(path, rate, 2, samples);
}

// The tempo of decoded beats: onsets where the 5 ms level rises through half its maximum,
// and the straight line through their times (beats per minute from its slope).
double measuredBpm(const fixtures::Decoded& d)
{
    const int hop = d.rate / 200;
    std::vector<double> level;
    for (qint64 f = 0; f + hop <= d.frames(); f += hop) {
        double sum = 0;
        for (int i = 0; i < hop; ++i) {
            const double v = d.samples[std::size_t((f + i) * d.channels)];
            sum += v * v;
        }
        level.push_back(std::sqrt(sum / hop));
    }
    const double top = *std::max_element(level.begin(), level.end());
    std::vector<double> onsets;
    for (std::size_t i = 1; i < level.size(); ++i)
        if (level[i] >= top / 2 && level[i - 1] < top / 2
            && (onsets.empty() || double(i) / 200 - onsets.back() > 0.15))
            onsets.push_back(double(i) / 200);
    const double n = double(onsets.size());
    if (n < 4)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        sx += double(i);
        sy += onsets[i];
        sxx += double(i) * double(i);
        sxy += double(i) * onsets[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return 60.0 / slope;
}

// The BPM and key fields of an output, read by each format's own field names.
QPair<QString, QString> tempoAndKeyTags(const QString& path, const QString& format)
{
    const QByteArray name = QFile::encodeName(path);
    auto id3 = [](TagLib::ID3v2::Tag* tag) -> QPair<QString, QString> {
        if (!tag)
            return {};
        auto text = [tag](const char* id) {
            const auto frames = tag->frameListMap()[id];
            return frames.isEmpty() ? QString() : QString::fromStdString(frames.front()->toString().to8Bit(true));
        };
        return {text("TBPM"), text("TKEY")};
    };
    if (format == "Mp3") {
        TagLib::MPEG::File f(name.constData());
        return id3(f.ID3v2Tag());
    }
    if (format == "Wav") {
        TagLib::RIFF::WAV::File f(name.constData());
        return id3(f.ID3v2Tag());
    }
    if (format == "Ogg") {
        TagLib::Ogg::Vorbis::File f(name.constData());
        const auto& fields = f.tag()->fieldListMap();
        auto text = [&](const char* key) {
            const auto it = fields.find(key);
            return it == fields.end() ? QString() : QString::fromStdString(it->second.front().to8Bit(true));
        };
        return {text("BPM"), text("INITIALKEY")};
    }
    TagLib::ASF::File f(name.constData());
    const auto& map = f.tag()->attributeListMap();
    auto text = [&](const char* key) {
        const auto it = map.find(key);
        return it == map.end() ? QString() : QString::fromStdString(it->second.front().toString().to8Bit(true));
    };
    return {text("WM/BeatsPerMinute"), text("WM/InitialKey")};
}

}  // namespace

class TargetConversionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS_Free(); }
    void toTargetTempoAndKey_data();
    void toTargetTempoAndKey();
    void sourceTagsMoveWithTheSliderAndList();

private:
    QTemporaryDir tmp;
};

void TargetConversionTest::toTargetTempoAndKey_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("sourceBpm");
    QTest::addColumn<QString>("sourceKey");  // what the detector is taken to have found
    QTest::addColumn<double>("frequency");   // the beats' pitch, in the source key's tonic
    QTest::addColumn<double>("targetBpm");
    QTest::addColumn<QString>("targetKey");
    QTest::addColumn<bool>("onWorker");      // the plan worked out on the file's worker
    QTest::addColumn<double>("outputBpm");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("bpmTag");
    QTest::addColumn<QString>("keyTag");
    QTest::addColumn<bool>("noted");

    // E4 = 329.63 Hz, A4 = 440 Hz.
    QTest::newRow("mp3: 122 to 128 BPM, E minor to G minor")
        << "Mp3" << 122.0 << "E minor" << 329.63 << 128.0 << "G minor" << false << 128.0 << 3 << "128" << "Gm" << false;
    QTest::newRow("ogg: analysed on the worker") << "Ogg" << 122.0 << "E minor" << 329.63 << 128.0 << "G minor" << true
                                                 << 128.0 << 3 << "128" << "Gm" << false;
    QTest::newRow("wma: held at 200 %, mode change") << "Wma" << 60.0 << "A minor" << 440.0 << 128.0 << "C major"
                                                     << false << 120.0 << 0 << "120" << "Am" << true;
    QTest::newRow("wav: slower, down to F major") << "Wav" << 140.0 << "A major" << 440.0 << 128.0 << "F major"
                                                  << true << 128.0 << -4 << "128" << "F" << false;
}

void TargetConversionTest::toTargetTempoAndKey()
{
    QFETCH(QString, format);
    QFETCH(double, sourceBpm);
    QFETCH(QString, sourceKey);
    QFETCH(double, frequency);
    QFETCH(double, targetBpm);
    QFETCH(QString, targetKey);
    QFETCH(bool, onWorker);
    QFETCH(double, outputBpm);
    QFETCH(int, semitones);
    QFETCH(QString, bpmTag);
    QFETCH(QString, keyTag);
    QFETCH(bool, noted);

    const QString source = tmp.filePath(QStringLiteral("beats-%1.wav").arg(QTest::currentDataTag()).replace(':', '_'));
    QVERIFY(writeBeats(source, sourceBpm, frequency, 5.0));
    const QString output = QFileInfo(source).path() + "/out-" + QFileInfo(source).completeBaseName() + "."
                           + format.toLower();

    tempokey::Target target;
    target.bpm = targetBpm;
    target.key = analysis::parseKeyName(targetKey);
    const auto detectedKey = analysis::parseKeyName(sourceKey);
    BatchItem item{source, output};
    if (onWorker)
        item.planOnWorker = [=](const std::atomic<bool>&) { return tempokey::planFile(sourceBpm, detectedKey, target); };
    else
        item.plan = tempokey::planFile(sourceBpm, detectedKey, target);

    BatchOptions options;
    options.settings.format = *parseOutputFormat(format);
    options.settings.bitrate = 192000;
    options.overwriteExisting = true;
    NoQuestions side;
    Batch batch({item}, options, side, side);
    QSignalSpy finished(&batch, &Batch::finished);
    batch.start();
    QVERIFY(finished.count() > 0 || finished.wait(120000));
    const BatchFileResult& result = batch.results().front();
    QCOMPARE(int(result.state), int(BatchFileResult::Converted));
    QCOMPARE(result.notes.contains(QStringLiteral("too far from")), noted);

    const fixtures::Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.ok());
    const double bpm = measuredBpm(out);
    QVERIFY2(std::abs(bpm / outputBpm - 1) < 0.02, qPrintable(QStringLiteral("measured %1 BPM").arg(bpm)));
    // Within 2 %: a semitone is 6 %.
    const double expectedHz = frequency * std::pow(2.0, semitones / 12.0);
    const double hz = fixtures::dominantFrequency(out, 0.0, out.seconds());
    QVERIFY2(std::abs(hz / expectedHz - 1) < 0.02, qPrintable(QStringLiteral("measured %1 Hz").arg(hz)));

    const auto [bpmText, keyText] = tempoAndKeyTags(output, format);
    QCOMPARE(bpmText, bpmTag);
    QCOMPARE(keyText, keyTag);
}

// Without a plan (no target, nothing detected) the source's own BPM and key tags are moved
// by the tempo and key change; a key tag that cannot be read is left out, not copied wrong.
void TargetConversionTest::sourceTagsMoveWithTheSliderAndList()
{
    const QString source = tmp.filePath("tagged.wav");
    QVERIFY(writeBeats(source, 100, 440, 2.0));
    tags::Tags own;
    own.bpm = "100";
    own.initialKey = "Am";
    QCOMPARE(tags::writeTags(source, "Wav", own), QString());

    ConversionSettings s;
    s.format = OutputFormat::Mp3;
    s.tempoPosition = 150;
    s.keyShift = 2;
    NullConversionSink sink;
    const QString output = tmp.filePath("tagged-moved.mp3");
    QCOMPARE(int(convertFile(output, source, s, sink).status), int(ConversionOutcome::Converted));
    QCOMPARE(tempoAndKeyTags(output, "Mp3"), qMakePair(QStringLiteral("150"), QStringLiteral("Bm")));

    own.initialKey = "not a key";
    QCOMPARE(tags::writeTags(source, "Wav", own), QString());
    QCOMPARE(int(convertFile(output, source, s, sink).status), int(ConversionOutcome::Converted));
    QCOMPARE(tempoAndKeyTags(output, "Mp3"), qMakePair(QStringLiteral("150"), QString()));
}

QTEST_GUILESS_MAIN(TargetConversionTest)
#include "tst_targetconversion.moc"
