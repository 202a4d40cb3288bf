// The tuning estimator on short chords synthesised at known tunings: harmonic tones whose 3rd
// and 5th partials stand off equal temperament, over drum hits of noise.
#include "analysis/tuning.h"

#include <QtTest>

#include <cmath>
#include <random>

namespace {

constexpr int kRate = 44100;

// Two seconds of four triads (C, Am, F, G) with a bass note, each note six harmonics at
// 1/h, played at A4 = a4Hz, with a noise hit on every beat at 120 BPM.
std::vector<float> chords(double a4Hz, bool notes = true)
{
    static constexpr int progression[4][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 60, 65, 69}, {43, 59, 62, 67}};
    std::vector<float> out(std::size_t(2.0 * kRate));
    if (notes) {
        for (int c = 0; c < 4; ++c) {
            for (int midi : progression[c]) {
                const double hz = a4Hz * std::pow(2.0, (midi - 69) / 12.0);
                const auto from = std::size_t(c * 0.5 * kRate);
                for (std::size_t i = 0; i < std::size_t(0.5 * kRate); ++i) {
                    const double t = double(i) / kRate;
                    const double env = std::min({1.0, t / 0.01, (0.5 - t) / 0.02}) * std::exp(-t / 1.5);
                    double v = 0;
                    for (int h = 1; h <= 6; ++h) v += std::sin(2 * M_PI * hz * h * t) / h;
                    out[from + i] += float(0.08 * env * v);
                }
            }
        }
    }
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> white(-1, 1);
    for (int beat = 0; beat < 4; ++beat)
        for (std::size_t i = 0; i < std::size_t(0.15 * kRate); ++i)
            out[std::size_t(beat * 0.5 * kRate) + i] += float(0.3 * std::exp(-double(i) / kRate / 0.03)) * white(noise);
    return out;
}

std::optional<double> estimate(const std::vector<float>& audio)
{
    analysis::TuningEstimator estimator(kRate);
    // In blocks of an odd size, as a decoder hands them over.
    for (std::size_t at = 0; at < audio.size(); at += 1000)
        estimator.add(audio.data() + at, std::min<std::size_t>(1000, audio.size() - at));
    return estimator.referenceHz();
}

}  // namespace

class TestTuning : public QObject {
    Q_OBJECT
private slots:
    void knownTunings_data()
    {
        QTest::addColumn<double>("cents");
        QTest::newRow("A = 437.8 Hz") << analysis::centsFromA440(437.8);
        for (int cents : {-40, -15, 0, 20, 45})
            QTest::addRow("%+d cents", cents) << double(cents);
    }

    // Within 3 cents of the tuning played.
    void knownTunings()
    {
        QFETCH(double, cents);
        const double a4 = 440.0 * std::exp2(cents / 1200.0);
        const std::optional<double> found = estimate(chords(a4));
        QVERIFY(found);
        QVERIFY2(std::abs(analysis::centsFromA440(*found) - cents) <= 3.0,
                 qPrintable(QStringLiteral("played at %1 Hz, found %2 Hz").arg(a4).arg(*found)));
    }

    // Drums alone and silence have no tuning: never a guess.
    void nothingToTell()
    {
        QVERIFY(!estimate(chords(440.0, false)));
        QVERIFY(!estimate(std::vector<float>(kRate * 2)));
    }
};

QTEST_GUILESS_MAIN(TestTuning)
#include "tst_tuning.moc"
