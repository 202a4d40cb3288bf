// The analysis core on pieces synthesised here: a drum pattern at a known tempo over a chord
// progression in a known key, decoded through the engine as every file is.
#include "analysis/analysis.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>

using analysis::MusicalKey;

namespace {

constexpr int kRate = 22050;

// A tone of a few harmonics (an organ-like chord voice), added into out from `at` for `length`
// seconds with short fades.
void addNote(std::vector<float>& out, double at, double length, int midi, double gain)
{
    const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    const auto from = std::size_t(at * kRate), n = std::size_t(length * kRate);
    for (std::size_t i = 0; i < n && from + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double env = std::min({1.0, t / 0.01, (length - t) / 0.02});
        double v = 0;
        for (int h = 1; h <= 4; ++h) v += std::sin(2 * M_PI * hz * h * t) / h;
        out[from + i] += float(gain * env * v);
    }
}

// A drum hit: a falling low sine (kick) or a noise burst (snare, hi-hat).
void addHit(std::vector<float>& out, double at, char kind, std::mt19937& noise)
{
    std::uniform_real_distribution<float> white(-1, 1);
    const auto from = std::size_t(at * kRate);
    const double decay = kind == 'k' ? 0.12 : kind == 's' ? 0.08 : 0.02;
    for (std::size_t i = 0; i < std::size_t(0.3 * kRate) && from + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double env = std::exp(-t / decay);
        const double v = kind == 'k' ? std::sin(2 * M_PI * (50 + 100 * std::exp(-t / 0.03)) * t)
                                     : white(noise) * (kind == 's' ? 0.6 : 0.25);
        out[from + i] += float(0.8 * env * v);
    }
}

// seconds of a piece in key at bpm: kick on beats 1 and 3, snare on 2 and 4, hi-hats in
// eighths, a bass note on every beat and one chord a bar (I IV V I, or i iv V i in minor).
// bpm 0: no drums, and the chords start at uneven times, held long (no beat at all).
std::vector<float> piece(double bpm, MusicalKey key, double seconds)
{
    std::vector<float> out(std::size_t(seconds * kRate));
    std::mt19937 noise(7);
    const int degrees[4] = {0, 5, 7, 0};
    const double beat = bpm > 0 ? 60.0 / bpm : 1.7;
    int bar = 0;
    for (double t = 0; t < seconds; t += 4 * beat, ++bar) {
        const int root = key.tonic + degrees[bar % 4];
        const bool minorChord = key.minor && degrees[bar % 4] != 7;  // the dominant is major
        const int third = minorChord ? 3 : 4;
        const double start = bpm > 0 ? t : t + 0.37 * std::sin(bar * 2.1);
        for (int interval : {0, third, 7}) addNote(out, start, 4 * beat, 60 + (root + interval) % 12, 0.05);
        for (int b = 0; b < 4 && bpm > 0; ++b) {
            addNote(out, t + b * beat, beat * 0.9, 36 + root % 12, 0.12);
            addHit(out, t + b * beat, b % 2 == 0 ? 'k' : 's', noise);
            addHit(out, t + b * beat, 'h', noise);
            addHit(out, t + (b + 0.5) * beat, 'h', noise);
        }
    }
    return out;
}

}  // namespace

class AnalysisTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString& name, const std::vector<float>& mono)
    {
        const QString path = dir.filePath(name);
        std::vector<float> stereo;
        for (float v : mono) stereo.insert(stereo.end(), {v, v});
        return fixtures::writeSamplesWav(path, kRate, 2, stereo) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    }
    void cleanupTestCase() { BASS_Free(); }

    void knownTempoAndKey_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("key");
        QTest::newRow("128 E major") << 128.0 << "E major";
        QTest::newRow("92 A minor") << 92.0 << "A minor";
        QTest::newRow("70 Bb major") << 70.0 << "Bb major";
        QTest::newRow("160 F# minor") << 160.0 << "F# minor";
    }
    void knownTempoAndKey()
    {
        QFETCH(double, bpm);
        QFETCH(QString, key);
        const MusicalKey expected = *analysis::parseKeyName(key);
        const QString path = write(QStringLiteral("piece.wav"), piece(bpm, expected, 16));
        QVERIFY(!path.isEmpty());
        const analysis::FileAnalysis a = analysis::analyzeFile(path);
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY(a.bpm);
        QVERIFY2(std::abs(*a.bpm - bpm) <= 0.02 * bpm, qPrintable(QString::number(*a.bpm)));
        QVERIFY(a.key);
        QCOMPARE(analysis::keyName(*a.key), key);
        QVERIFY(a.loudness);
    }

    // Chords without drums at uneven times, and a beat too short to be sure of: no tempo, the
    // key still.
    void noTempoWithoutSteadyBeat_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("seconds");
        QTest::newRow("no beat") << 0.0 << 16.0;
        QTest::newRow("4 s") << 120.0 << 4.0;
    }
    void noTempoWithoutSteadyBeat()
    {
        QFETCH(double, bpm);
        QFETCH(double, seconds);
        const QString path = write(QStringLiteral("nobeat.wav"), piece(bpm, {2, false}, seconds));
        const analysis::FileAnalysis a = analysis::analyzeFile(path);
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY2(!a.bpm, qPrintable(QString::number(a.bpm.value_or(0))));
        QVERIFY(a.key);
        QCOMPARE(analysis::keyName(*a.key), QStringLiteral("D major"));
    }

    void undecodableFileIsAnError()
    {
        const QString path = dir.filePath(QStringLiteral("text.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4000, 'x'));
        f.close();
        const analysis::FileAnalysis a = analysis::analyzeFile(path);
        QVERIFY(!a.error.isEmpty());
        QVERIFY(!a.bpm && !a.key && !a.loudness);
    }

    void keyNamesReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("long") << "Eb major" << "Eb major";
        QTest::newRow("short minor") << "F#m" << "F# minor";
        QTest::newRow("flat minor") << "Dbm" << "C# minor";
        QTest::newRow("maj") << "Dbmaj" << "Db major";
        QTest::newRow("sharp major") << "G#" << "Ab major";
        QTest::newRow("case") << "a MINOR" << "A minor";
        QTest::newRow("nonsense") << "H major" << "";
    }
    void keyNamesReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const auto key = analysis::parseKeyName(text);
        QCOMPARE(key ? analysis::keyName(*key) : QString(), name);
        QCOMPARE(analysis::allKeyNames().size(), 24);
    }

    // The program itself: the table on standard output, the failing file on standard error,
    // exit status 1 while any file fails.
    void analyzeCommandLine()
    {
        const QString beat = write(QStringLiteral("beat.wav"), piece(128, {4, false}, 16));
        // A 1 kHz sine peaking at -20 dBFS on both channels reads -20.0 LUFS (EBU R128 counts a
        // full-scale sine in one channel as -3 LUFS), true peak -20.0 dBTP.
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(fixtures::writeToneWav(tone, {1000.0, 4.0, 48000, 2, 0.1, 0.0}));
        const QString bad = dir.filePath(QStringLiteral("text.mp3"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4000, 'x'));
        f.close();

        QProcess run;
        run.start(QStringLiteral(ZEPHRA_PROGRAM), {QStringLiteral("--analyze"), beat, bad, tone});
        QVERIFY(run.waitForFinished(120000));
        const QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("file\tbpm\tkey\tloudness_lufs\trange_lu\ttrue_peak_dbtp\tnote\ttuning_hz"));
        const QStringList first = lines[1].split('\t');
        QCOMPARE(first.size(), 8);
        QCOMPARE(first[0], beat);
        QCOMPARE(first[1], QStringLiteral("128.0"));
        QCOMPARE(first[2], QStringLiteral("E major"));
        const QStringList second = lines[2].split('\t');
        QCOMPARE(second.mid(0, 6), QStringList({bad, QString(), QString(), QString(), QString(), QString()}));
        QVERIFY(second[6].startsWith(QStringLiteral("cannot be opened")));  // the reason, as on standard error
        const QStringList third = lines[3].split('\t');
        QCOMPARE(third[1], QString());  // a steady tone has no beat
        QCOMPARE(third[6], QStringLiteral("shorter than 8 s: no tempo"));
        QCOMPARE(third[3], QStringLiteral("-20.0"));
        QCOMPARE(third[5], QStringLiteral("-20.0"));
        // 1 kHz is a B 21.3 cents sharp: A = 445.46 Hz.
        QVERIFY2(std::abs(third[7].toDouble() - 445.46) <= 0.15, qPrintable(third[7]));
        QVERIFY(QString::fromLocal8Bit(run.readAllStandardError()).startsWith(bad + QStringLiteral(": ")));
        QCOMPARE(run.exitCode(), 1);

        run.start(QStringLiteral(ZEPHRA_PROGRAM), {QStringLiteral("--analyze"), tone});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(AnalysisTest)
#include "tst_analysis.moc"
