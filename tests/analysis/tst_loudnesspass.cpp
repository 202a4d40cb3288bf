// The loudness pass of a normalisation (measureLoudness): stretches of a file decoded side
// by side on threads of their own measure what one pass over the whole measures. Also built
// with ThreadSanitizer.
#include "analysis/analysis.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>

class LoudnessPassTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    }
    void cleanupTestCase() { BASS_Free(); }

    // Three stretches read as one pass over the whole in every input format (an MP3
    // positioned by its index, the containers by their time stamps, Opus from its pre-roll),
    // and with the loudest moment anywhere around a join: just before the next stretch's
    // lead-in, at the end of a stretch, at the start of the next and just after it.
    void measuredInStretches_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("clickFromJoin");  // frames; 0x7fffffff: no click, music
        for (const char* ext : {"wav", "mp3", "ogg", "flac", "opus", "wv"})
            QTest::addRow("music, %s", ext) << QString::fromLatin1(ext) << 0x7fffffff;
        const int step = int(analysis::LoudnessMeter::blockStepFrames(44100));
        for (const int at : {-3 * step - 1, -1, 0, 1})
            QTest::addRow("click %d frames from the first join", at) << QStringLiteral("wav") << at;
    }
    void measuredInStretches()
    {
        QFETCH(QString, ext);
        QFETCH(int, clickFromJoin);
        constexpr int rate = 44100;
        constexpr std::size_t frames = 35 * rate;
        const QString wav = tmp.filePath(QStringLiteral("stretches%1.wav").arg(clickFromJoin));
        if (clickFromJoin == 0x7fffffff) {
            QVERIFY(fixtures::writeMusicWav(wav, 35.0));
        } else {
            const std::size_t step = analysis::LoudnessMeter::blockStepFrames(rate);
            const std::size_t join = frames / 3 / step * step;
            std::vector<float> samples(2 * frames);
            for (std::size_t i = 0; i < frames; ++i)
                samples[2 * i] = samples[2 * i + 1] = float(0.1 * std::sin(2 * std::numbers::pi * 1000.0 * double(i) / rate));
            samples[2 * (join + std::size_t(std::ptrdiff_t(clickFromJoin)))] = 0.9f;
            QVERIFY(fixtures::writeSamplesWav(wav, rate, 2, samples));
        }
        QString source = wav;
        if (ext != QLatin1String("wav")) {
            source = tmp.filePath(QStringLiteral("stretches.") + ext);
            QFile::remove(source);
            QVERIFY(fixtures::encodeWav(wav, source));
        }
        int lastPercent = -1;
        auto measureIn = [&](int stretches) {
            return analysis::measureLoudness(source, stretches, [&](int percent) {
                lastPercent = percent;
                return true;
            });
        };
        const analysis::LoudnessPass whole = measureIn(1), inStretches = measureIn(3);
        QCOMPARE(lastPercent, 100);
        QCOMPARE(whole.outcome, analysis::LoudnessPass::Measured);
        QCOMPARE(inStretches.outcome, analysis::LoudnessPass::Measured);
        QVERIFY(whole.loudness && inStretches.loudness);
        QVERIFY2(std::abs(inStretches.loudness->integratedLufs - whole.loudness->integratedLufs) < 0.001,
                 qPrintable(QStringLiteral("%1 against %2").arg(inStretches.loudness->integratedLufs)
                                .arg(whole.loudness->integratedLufs)));
        QVERIFY2(std::abs(inStretches.loudness->truePeakDbtp - whole.loudness->truePeakDbtp) < 0.0001,
                 qPrintable(QStringLiteral("%1 against %2").arg(inStretches.loudness->truePeakDbtp)
                                .arg(whole.loudness->truePeakDbtp)));
        // Cancelled from the calling thread: every stretch ends.
        const analysis::LoudnessPass stopped = analysis::measureLoudness(source, 3, [](int) { return false; });
        QCOMPARE(stopped.outcome, analysis::LoudnessPass::Cancelled);
    }
};

QTEST_GUILESS_MAIN(LoudnessPassTest)
#include "tst_loudnesspass.moc"
