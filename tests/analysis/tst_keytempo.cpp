// The key and tempo decisions on tables of cases, and the detector on short pieces
// synthesised here whose harmonics, openings, closes and soft drums mislead a naive reading.
#include "analysis/analysis.h"
#include "analysis/keytempo.h"

#include <QtTest>

#include <cmath>
#include <random>

using analysis::MusicalKey;
namespace kt = analysis::keytempo;

namespace {

constexpr int kRate = 22050;

// A tone of six harmonics with the given amplitudes (1/h when none are given), added from
// `at` for `length` seconds with short fades.
void addTone(std::vector<float>& out, double at, double length, int midi, double gain,
             const std::vector<double>& harmonics = {})
{
    const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    const auto from = std::size_t(at * kRate), n = std::size_t(length * kRate);
    for (std::size_t i = 0; i < n && from + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double env = std::min({1.0, t / 0.01, (length - t) / 0.03}) * std::exp(-t / 3.0);
        double v = 0;
        for (int h = 1; h <= 6; ++h) {
            const double a = harmonics.empty() ? 1.0 / h : h <= int(harmonics.size()) ? harmonics[std::size_t(h - 1)] : 0;
            v += a * std::sin(2 * M_PI * hz * h * t);
        }
        out[from + i] += float(gain * env * v);
    }
}

void addHit(std::vector<float>& out, double at, char kind, double gain, std::mt19937& noise)
{
    std::uniform_real_distribution<float> white(-1, 1);
    const auto from = std::size_t(at * kRate);
    const double decay = kind == 'k' ? 0.12 : kind == 's' ? 0.08 : 0.02;
    for (std::size_t i = 0; i < std::size_t(0.3 * kRate) && from + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double v = kind == 'k' ? std::sin(2 * M_PI * (50 + 100 * std::exp(-t / 0.03)) * t)
                                     : white(noise) * (kind == 's' ? 0.6 : 0.25);
        out[from + i] += float(gain * std::exp(-t / decay) * v);
    }
}

// The triad on a scale degree (0-based) of a key; in minor the dominant is major.
std::array<int, 3> triad(MusicalKey key, int degree)
{
    static constexpr int major[7] = {0, 2, 4, 5, 7, 9, 11}, minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = key.minor ? minor : major;
    std::array<int, 3> t{};
    for (int i = 0; i < 3; ++i) t[std::size_t(i)] = key.tonic + scale[(degree + 2 * i) % 7];
    if (key.minor && degree == 4) t[1] = key.tonic + 11;
    return t;
}

// Chords (one a bar, in close position above C4) over their roots in the bass.
std::vector<float> progression(MusicalKey key, const std::vector<int>& degrees, double barSeconds,
                               const std::vector<double>& harmonics = {})
{
    std::vector<float> out(std::size_t(double(degrees.size()) * barSeconds * kRate));
    for (std::size_t bar = 0; bar < degrees.size(); ++bar) {
        const auto chord = triad(key, degrees[bar]);
        const double at = double(bar) * barSeconds;
        for (int pc : chord) addTone(out, at, barSeconds, 60 + pc % 12, 0.06, harmonics);
        addTone(out, at, barSeconds, 36 + chord[0] % 12, 0.1, harmonics);
    }
    return out;
}

// seconds of soft drums at bpm (kick on 1 and 3, snare on 2 and 4, hi-hat in eighths, all
// well below the chords) under held chords I IV V I, a chord every two beats.
std::vector<float> softDrums(double bpm, double seconds)
{
    std::vector<float> out(std::size_t(seconds * kRate));
    std::mt19937 noise(11);
    const double beat = 60.0 / bpm;
    const int degrees[4] = {0, 3, 4, 0};
    int n = 0;
    for (double t = 0; t + 0.05 < seconds; t += beat, ++n) {
        if (n % 2 == 0) {
            const auto chord = triad({9, false}, degrees[(n / 2) % 4]);
            for (int pc : chord) addTone(out, t, 2 * beat, 60 + pc % 12, 0.08);
        }
        addHit(out, t, n % 2 == 0 ? 'k' : 's', 0.15, noise);
        addHit(out, t, 'h', 0.08, noise);
        addHit(out, t + beat / 2, 'h', 0.05, noise);
    }
    return out;
}

struct Detected {
    std::optional<double> bpm;
    std::optional<MusicalKey> key;
};

Detected detect(const std::vector<float>& mono, unsigned parts)
{
    analysis::TempoKeyDetector d(kRate, parts);
    d.add(mono.data(), mono.size());
    return {parts & analysis::Tempo ? d.bpm() : std::nullopt, parts & analysis::Key ? d.key() : std::nullopt};
}

kt::PitchClasses profileOf(std::initializer_list<int> pcs, double weight = 1.0)
{
    kt::PitchClasses p{};
    for (int pc : pcs) p[std::size_t(pc % 12)] += weight;
    return p;
}

}  // namespace

Q_DECLARE_METATYPE(kt::PitchClasses)
Q_DECLARE_METATYPE(std::vector<double>)

class KeyTempoTest : public QObject {
    Q_OBJECT

private slots:
    // The key vote on pitch-class profiles: scale notes with the tonic triad strongest.
    void voteKey_data()
    {
        QTest::addColumn<kt::PitchClasses>("notes");
        QTest::addColumn<QString>("key");
        auto add = [](kt::PitchClasses a, const kt::PitchClasses& b) {
            for (std::size_t i = 0; i < 12; ++i) a[i] += b[i];
            return a;
        };
        const auto cScale = profileOf({0, 2, 4, 5, 7, 9, 11});
        QTest::newRow("C major, tonic triad") << add(cScale, profileOf({0, 4, 7})) << "C major";
        QTest::newRow("A minor, tonic triad") << add(cScale, profileOf({9, 0, 4}, 1.5)) << "A minor";
        QTest::newRow("G major, dominant chord half as strong as the tonic's")
            << add(add(profileOf({7, 9, 11, 0, 2, 4, 6}), profileOf({7, 11, 2})), profileOf({2, 6, 9}, 0.5)) << "G major";
        QTest::newRow("F# minor, tonic triad") << add(profileOf({6, 8, 9, 11, 1, 2, 4}), profileOf({6, 9, 1}, 1.5)) << "F# minor";
        QTest::newRow("Eb major, scale only, tonic doubled") << add(profileOf({3, 5, 7, 8, 10, 0, 2}), profileOf({3})) << "Eb major";
    }
    void voteKey()
    {
        QFETCH(kt::PitchClasses, notes);
        QFETCH(QString, key);
        const auto found = kt::voteKey(notes);
        QVERIFY(found);
        QCOMPARE(analysis::keyName(*found), key);
    }
    void flatProfileHasNoKey() { QVERIFY(!kt::voteKey(profileOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))); }

    // A note's 3rd harmonic loses what the note accounts for; a note of its own a twelfth
    // above keeps what the note below cannot account for; the 5th harmonic (the major third's
    // pitch class) is left.
    void withoutHarmonics_data()
    {
        QTest::addColumn<std::vector<double>>("spectrum");
        QTest::addColumn<int>("semitone");
        QTest::addColumn<bool>("kept");
        std::vector<double> c2(48, 0.0);
        c2[0] = 1.0;
        c2[19] = 0.3;  // its 3rd harmonic (G3)
        c2[28] = 0.15; // its 5th (E4)
        QTest::newRow("3rd harmonic") << c2 << 19 << false;
        QTest::newRow("5th harmonic, left") << c2 << 28 << true;
        QTest::newRow("the note itself") << c2 << 0 << true;
        auto g3 = c2;
        g3[19] = 1.0;  // a G3 played as loud as the C2
        QTest::newRow("a note a twelfth above") << g3 << 19 << true;
    }
    void withoutHarmonics()
    {
        QFETCH(std::vector<double>, spectrum);
        QFETCH(int, semitone);
        QFETCH(bool, kept);
        const auto cleaned = kt::withoutHarmonics(spectrum);
        const double share = cleaned[std::size_t(semitone)] / spectrum[std::size_t(semitone)];
        QVERIFY2(kept ? share >= 0.5 : share < 0.05, qPrintable(QString::number(share)));
    }

    // The tempo octave: a tracker's beats at half or twice the tempo heard are moved to it
    // when the onsets show it; a tempo the onsets do not question stays. Off-beats count by
    // what they stand above the subdivisions between beats.
    void tempoOctave_data()
    {
        QTest::addColumn<double>("tracked");
        QTest::addColumn<double>("midpoints");
        QTest::addColumn<double>("alternation");
        QTest::addColumn<double>("subdivisions");
        QTest::addColumn<double>("heard");
        QTest::newRow("120, plain") << 120.0 << 0.3 << 0.9 << 0.25 << 120.0;
        QTest::newRow("90 with off-beats as strong: 180") << 90.0 << 0.9 << 0.9 << 0.3 << 180.0;
        QTest::newRow("83, snare on the off-beats, hi-hats between: 167") << 83.5 << 0.7 << 0.9 << 0.3 << 167.0;
        QTest::newRow("84, dense strings at every point between beats: 84") << 84.0 << 0.7 << 0.95 << 0.55 << 84.0;
        QTest::newRow("100, strummed eighths and sixteenths: 100") << 100.0 << 0.8 << 0.7 << 0.6 << 100.0;
        QTest::newRow("70, quiet off-beat hats: 70") << 70.0 << 0.35 << 0.9 << 0.25 << 70.0;
        QTest::newRow("140, every other beat near silent: 70") << 140.0 << 0.2 << 0.1 << 0.2 << 70.0;
        QTest::newRow("160, even beats: 160") << 160.0 << 0.3 << 0.85 << 0.3 << 160.0;
        QTest::newRow("110, off-beats as strong: 110 (220 is too fast)") << 110.0 << 0.9 << 0.9 << 0.3 << 110.0;
        QTest::newRow("45 tracked: 90") << 45.0 << 0.5 << 0.9 << 0.4 << 90.0;
        QTest::newRow("240 tracked: 120") << 240.0 << 0.3 << 0.9 << 0.3 << 120.0;
    }
    void tempoOctave()
    {
        QFETCH(double, tracked);
        QFETCH(double, midpoints);
        QFETCH(double, alternation);
        QFETCH(double, subdivisions);
        QFETCH(double, heard);
        QCOMPARE(kt::tempoOctave({tracked, midpoints, alternation, subdivisions}), heard);
    }
    void tappingPriorPeaksNear120()
    {
        QVERIFY(kt::tappingPrior(120) > kt::tappingPrior(70));
        QVERIFY(kt::tappingPrior(120) > kt::tappingPrior(200));
        QVERIFY(kt::tappingPrior(100) > kt::tappingPrior(50));
    }

    // Short pieces in all 24 keys that open on the subdominant and close on the dominant
    // (IV V I vi IV I ii V; iv V i VI iv i ii° V in minor): the key is the tonic's, not the
    // dominant's or the subdominant's.
    void keyOfPiecesEndingOnTheDominant_data()
    {
        QTest::addColumn<int>("tonic");
        QTest::addColumn<bool>("minor");
        for (int k = 0; k < 24; ++k) {
            const MusicalKey key{k % 12, k >= 12};
            QTest::newRow(qPrintable(analysis::keyName(key))) << key.tonic << key.minor;
        }
    }
    void keyOfPiecesEndingOnTheDominant()
    {
        QFETCH(int, tonic);
        QFETCH(bool, minor);
        const MusicalKey key{tonic, minor};
        const Detected d = detect(progression(key, {3, 4, 0, 5, 3, 0, 1, 4}, 1.0), analysis::Key);
        QVERIFY(d.key);
        QCOMPARE(analysis::keyName(*d.key), analysis::keyName(key));
    }

    // A timbre whose 3rd harmonic is stronger than its fundamental (as a clarinet's or an
    // organ's twelfth) puts each note's fifth into the spectrum: the key stays.
    void strongThirdHarmonicKeepsTheKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::vector<double>>("harmonics");
        const std::vector<double> clarinet = {0.6, 0.05, 1.0, 0.05, 0.5, 0.05};
        const std::vector<double> twelfth = {0.5, 0.3, 1.0, 0.2, 0.2, 0.3};
        QTest::newRow("C major, clarinet-like") << "C major" << clarinet;
        QTest::newRow("F major, clarinet-like") << "F major" << clarinet;
        QTest::newRow("A minor, organ twelfth") << "A minor" << twelfth;
        QTest::newRow("Eb major, organ twelfth") << "Eb major" << twelfth;
    }
    void strongThirdHarmonicKeepsTheKey()
    {
        QFETCH(QString, key);
        QFETCH(std::vector<double>, harmonics);
        const MusicalKey expected = *analysis::parseKeyName(key);
        const Detected d = detect(progression(expected, {0, 3, 4, 0, 5, 3, 4, 0}, 1.0, harmonics), analysis::Key);
        QVERIFY(d.key);
        QCOMPARE(analysis::keyName(*d.key), key);
    }

    // Soft drums under chords, slow and fast: the tempo heard, not its half or double.
    void tempoOctaveOfSoftDrums_data()
    {
        QTest::addColumn<double>("bpm");
        for (double bpm : {70.0, 90.0, 140.0, 180.0}) QTest::newRow(qPrintable(QString::number(bpm))) << bpm;
    }
    void tempoOctaveOfSoftDrums()
    {
        QFETCH(double, bpm);
        const Detected d = detect(softDrums(bpm, 16), analysis::Tempo);
        QVERIFY(d.bpm);
        QVERIFY2(std::abs(*d.bpm - bpm) <= 0.03 * bpm, qPrintable(QString::number(*d.bpm)));
    }
};

QTEST_GUILESS_MAIN(KeyTempoTest)
#include "tst_keytempo.moc"
