#include "convert/core/tempokeyplan.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include "analysis/tuning.h"

#include <algorithm>
#include <cmath>

namespace tempokey {

namespace {

int pitchClass(int n) { return ((n % 12) + 12) % 12; }

// Figures in the default locale: the user's in the window, C on the command line.
QString percentText(double percent) { return QLocale().toString(percent, 'f', 1) + QStringLiteral(" %"); }

}  // namespace

int keyShiftTo(analysis::MusicalKey from, analysis::MusicalKey to)
{
    int tonic = from.tonic;
    if (from.minor != to.minor)
        tonic += from.minor ? 3 : -3;  // the relative key, in to's mode
    const int up = pitchClass(to.tonic - tonic);
    return up > 6 ? up - 12 : up;
}

analysis::MusicalKey shifted(analysis::MusicalKey from, int shift)
{
    return {pitchClass(from.tonic + shift), from.minor};
}

double tempoPercentTo(double detectedBpm, double targetBpm) { return 100.0 * targetBpm / detectedBpm; }

ConversionSettings withPlan(ConversionSettings settings, const Plan& plan)
{
    settings.tempoPercent = plan.tempoPercent;
    settings.keyShift = plan.keyShift;
    settings.cents = plan.cents;
    settings.outputBpm = plan.bpm;
    settings.outputKey = plan.key;
    return settings;
}

QString bpmText(double bpm) { return QLocale().toString(bpm, 'f', 1); }

Plan planFile(std::optional<double> detectedBpm, std::optional<analysis::MusicalKey> detectedKey, const Target& target,
              std::optional<double> detectedTuningHz)
{
    Plan plan;
    QStringList notes;
    const bool knownBpm = detectedBpm && *detectedBpm > 0;

    plan.tempoPercent = target.fixedTempoPercent;
    if (target.bpm) {
        if (!knownBpm) {
            plan.tempoPercent = 100;
            notes << QCoreApplication::translate("TempoKeyPlan", "no tempo detected, converted at 100 %");
        } else {
            const double wanted = tempoPercentTo(*detectedBpm, *target.bpm);
            plan.tempoPercent = std::clamp(wanted, double(kMinTempoPercent), double(kMaxTempoPercent));
            if (plan.tempoPercent != wanted)
                notes << QCoreApplication::translate("TempoKeyPlan", "%1 BPM is too far from %2 BPM, converted at %3 (%4 BPM)")
                             .arg(bpmText(*detectedBpm), bpmText(*target.bpm), percentText(plan.tempoPercent),
                                  bpmText(*detectedBpm * plan.tempoPercent / 100.0));
        }
    }
    if (knownBpm)
        plan.bpm = *detectedBpm * plan.tempoPercent / 100.0;

    plan.keyShift = target.fixedKeyShift;
    if (target.key) {
        if (!detectedKey) {
            plan.keyShift = 0;
            notes << QCoreApplication::translate("TempoKeyPlan", "no key detected, key kept");
        } else {
            plan.keyShift = keyShiftTo(*detectedKey, *target.key);
        }
    }
    if (detectedKey)
        plan.key = shifted(*detectedKey, plan.keyShift);

    plan.cents = target.fixedCents;
    if (target.tuneA440) {
        plan.cents = detectedTuningHz ? analysis::centsToA440(*detectedTuningHz) : 0;
        if (!detectedTuningHz)
            notes << QStringLiteral("no tuning detected, tuning kept");
    }

    plan.note = notes.join(QStringLiteral("; "));
    return plan;
}

}  // namespace tempokey
