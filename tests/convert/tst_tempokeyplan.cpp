// Each file's own tempo and key when a batch converts to a target BPM or key.
#include "convert/core/tempokeyplan.h"

#include <QTest>

using analysis::MusicalKey;

class TempoKeyPlanTest : public QObject {
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void tuneToA440_data();
    void tuneToA440();
    void keyNames_data();
    void keyNames();
    void everyKeyNameReadsBack();
};

void TempoKeyPlanTest::plan_data()
{
    // 0 and "" mean nothing detected / no target for that part.
    QTest::addColumn<double>("detectedBpm");
    QTest::addColumn<QString>("detectedKey");
    QTest::addColumn<double>("targetBpm");
    QTest::addColumn<QString>("targetKey");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("outputKey");
    QTest::addColumn<double>("outputBpm");
    QTest::addColumn<QString>("note");

    QTest::newRow("122 to 128 BPM, E minor to G minor")
        << 122.0 << "E minor" << 128.0 << "G minor" << 100.0 * 128 / 122 << 3 << "G minor" << 128.0 << "";
    QTest::newRow("slower: 140 to 128") << 140.0 << "" << 128.0 << "" << 100.0 * 128 / 140 << 0 << "" << 128.0 << "";
    QTest::newRow("too slow: held at 200 %")
        << 60.0 << "" << 128.0 << "" << 200.0 << 0 << "" << 120.0
        << "60.0 BPM is too far from 128.0 BPM, converted at 200.0 % (120.0 BPM)";
    QTest::newRow("too fast: held at 50 %")
        << 300.0 << "" << 128.0 << "" << 50.0 << 0 << "" << 150.0
        << "300.0 BPM is too far from 128.0 BPM, converted at 50.0 % (150.0 BPM)";
    QTest::newRow("exactly double stays within") << 64.0 << "" << 128.0 << "" << 200.0 << 0 << "" << 128.0 << "";
    QTest::newRow("no tempo detected") << 0.0 << "A minor" << 128.0 << "" << 100.0 << 0 << "A minor" << 0.0
                                       << "no tempo detected, converted at 100 %";
    QTest::newRow("down is nearer: A major to F major") << 0.0 << "A major" << 0.0 << "F major" << 100.0 << -4
                                                        << "F major" << 0.0 << "";
    QTest::newRow("up is nearer: A minor to D minor") << 0.0 << "A minor" << 0.0 << "D minor" << 100.0 << 5
                                                      << "D minor" << 0.0 << "";
    QTest::newRow("tritone goes up: C major to F# major") << 0.0 << "C major" << 0.0 << "F# major" << 100.0 << 6
                                                          << "F# major" << 0.0 << "";
    QTest::newRow("mode change: relative major already there") << 0.0 << "E minor" << 0.0 << "G major" << 100.0 << 0
                                                               << "E minor" << 0.0 << "";
    QTest::newRow("mode change: minor to major") << 0.0 << "E minor" << 0.0 << "C major" << 100.0 << 5 << "A minor"
                                                 << 0.0 << "";
    QTest::newRow("mode change: major to minor") << 0.0 << "C major" << 0.0 << "E minor" << 100.0 << -5 << "G major"
                                                 << 0.0 << "";
    QTest::newRow("no key detected") << 120.0 << "" << 0.0 << "Eb major" << 100.0 << 0 << "" << 120.0
                                     << "no key detected, key kept";
    QTest::newRow("both missing") << 0.0 << "" << 128.0 << "G minor" << 100.0 << 0 << "" << 0.0
                                  << "no tempo detected, converted at 100 %; no key detected, key kept";
}

void TempoKeyPlanTest::plan()
{
    QFETCH(double, detectedBpm);
    QFETCH(QString, detectedKey);
    QFETCH(double, targetBpm);
    QFETCH(QString, targetKey);
    QFETCH(double, percent);
    QFETCH(int, shift);
    QFETCH(QString, outputKey);
    QFETCH(double, outputBpm);
    QFETCH(QString, note);

    tempokey::Target target;
    if (targetBpm > 0)
        target.bpm = targetBpm;
    if (!targetKey.isEmpty())
        target.key = analysis::parseKeyName(targetKey);
    std::optional<double> bpm;
    if (detectedBpm > 0)
        bpm = detectedBpm;
    const tempokey::Plan plan = tempokey::planFile(bpm, analysis::parseKeyName(detectedKey), target);

    QCOMPARE(plan.tempoPercent, percent);
    QCOMPARE(plan.keyShift, shift);
    QCOMPARE(plan.key ? analysis::keyName(*plan.key) : QString(), outputKey);
    QCOMPARE(plan.bpm.value_or(0.0), outputBpm);
    QCOMPARE(plan.note, note);
}

void TempoKeyPlanTest::tuneToA440_data()
{
    QTest::addColumn<bool>("tune");
    QTest::addColumn<double>("tuningHz");  // 0: none detected
    QTest::addColumn<int>("cents");
    QTest::addColumn<QString>("note");
    QTest::newRow("A = 437.8 Hz") << true << 437.8 << 9 << "";
    QTest::newRow("A = 452 Hz") << true << 452.0 << -47 << "";
    QTest::newRow("no tuning detected") << true << 0.0 << 0 << "no tuning detected, tuning kept";
    QTest::newRow("fixed cents") << false << 437.8 << -20 << "";
}

// "to A440" gives each file the cents its own tuning needs, beside a key target.
void TempoKeyPlanTest::tuneToA440()
{
    QFETCH(bool, tune);
    QFETCH(double, tuningHz);
    QFETCH(int, cents);
    QFETCH(QString, note);
    tempokey::Target target;
    target.key = analysis::parseKeyName("A minor");
    target.tuneA440 = tune;
    target.fixedCents = -20;
    const tempokey::Plan plan = tempokey::planFile(std::nullopt, analysis::parseKeyName("C minor"), target,
                                                   tuningHz > 0 ? std::optional<double>(tuningHz) : std::nullopt);
    QCOMPARE(plan.keyShift, -3);
    QCOMPARE(plan.cents, cents);
    QCOMPARE(plan.note, note);
    QCOMPARE(tempokey::withPlan(ConversionSettings{}, plan).cents, cents);
}

void TempoKeyPlanTest::keyNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("long") << "Eb major" << "Eb major";
    QTest::newRow("short minor") << "Am" << "A minor";
    QTest::newRow("sharp minor") << "F#m" << "F# minor";
    QTest::newRow("flat spelled as sharp") << "D#" << "Eb major";
    QTest::newRow("maj, any case") << "dbMAJ" << "Db major";
    QTest::newRow("B flat") << "bb" << "Bb major";
    QTest::newRow("minor spelled flat") << "Gb minor" << "F# minor";
    QTest::newRow("not a key") << "H minor" << "";
    QTest::newRow("a number") << "128" << "";
    QTest::newRow("empty") << "" << "";
}

void TempoKeyPlanTest::keyNames()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const auto key = analysis::parseKeyName(text);
    QCOMPARE(key ? analysis::keyName(*key) : QString(), name);
}

void TempoKeyPlanTest::everyKeyNameReadsBack()
{
    const QStringList names = analysis::allKeyNames();
    QCOMPARE(names.size(), 24);
    QCOMPARE(names.first(), QStringLiteral("C major"));
    QCOMPARE(names.at(3), QStringLiteral("C# minor"));
    for (const QString& name : names) {
        const auto key = analysis::parseKeyName(name);
        QVERIFY2(key, qPrintable(name));
        QCOMPARE(analysis::keyName(*key), name);
    }
}

QTEST_GUILESS_MAIN(TempoKeyPlanTest)
#include "tst_tempokeyplan.moc"
