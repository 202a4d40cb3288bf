#include "convert/core/conversionsteps.h"

#include "analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace conversionstep {

namespace {

struct Measurement {
    std::optional<analysis::Loudness> loudness;  // empty for audio without audible content
    bool cancelled = false;
    engine::Error failure;  // ok() unless a pull failed
};

// The measuring pass of a normalisation: the chain pulled to its end into a loudness meter.
Measurement measureChain(Chain& c, ConversionSink& sink)
{
    Measurement m;
    analysis::LoudnessMeter meter(c.info.channels, c.info.rate, false);  // no range: not needed
    alignas(float) char block[kPullBlockBytes];
    const std::size_t frameBytes = std::size_t(c.info.frameBytes());
    for (;;) {
        const engine::Result<std::size_t> n = c.top.read(block, kPullBlockBytes);
        if (!n) {
            m.failure = n.error();
            return m;
        }
        meter.add(reinterpret_cast<const float*>(block), *n / frameBytes);
        sink.pump();
        if (stopRequested(sink)) {
            m.cancelled = true;
            return m;
        }
        if (*n == 0)
            break;
        if (const std::optional<int> percent = percentRead(c))
            sink.progress(*percent);
    }
    m.loudness = meter.result();
    return m;
}

// The measuring pass over the source alone, in stretches decoded side by side: false when
// that could not be done (the file then gets the one pass through the chain, which names
// what went wrong).
bool measureSource(const QString& source, ConversionSink& caller, Measurement& m)
{
    ProgressSpan firstHalf(caller, 0, 50);
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const analysis::LoudnessPass pass = analysis::measureLoudness(source, std::min(cores, 4), [&](int percent) {
        firstHalf.progress(percent);
        firstHalf.pump();
        return !stopRequested(firstHalf);
    });
    m.cancelled = pass.outcome == analysis::LoudnessPass::Cancelled;
    m.loudness = pass.loudness;
    return pass.outcome != analysis::LoudnessPass::Failed;
}
}  // namespace

// The measuring pass of a normalisation and its gain: measures the source through a chain
// of its own (built as chain was, freed before it returns; progress as the first half of
// caller's), then sets one gain on chain's top stage. Where chain passes the source's own
// audio on (tempo 100 %, key 0, no mixer) and s holds the source's measure, that measure
// is taken instead of a pass, and converting's progress covers the whole. Appends to notes what the user
// should know (no audible content, the gain stopped at the ceiling). Owns nothing past its
// return; writes no file.
Ended normaliseLoudness(const Plan& p, const QString& source, ConversionSettings& s, Chain& chain,
                        ConversionSink& caller, ProgressSpan& converting, QStringList& notes)
{
    Measurement measured;
    // At 100 % and key 0, without resampling or remixing, the chain passes the source's own
    // audio on: its loudness is the source's, as the source list measured it, or measured
    // here on every core.
    const bool sourceAsIs = s.effectiveTempoPercent() == 100 && s.keyShift == 0 && !chain.useMixer && !s.range;
    if (sourceAsIs && s.sourceLoudness) {
        measured.loudness = s.sourceLoudness;
        converting.cover(0, 100);
    } else if (!(sourceAsIs && measureSource(source, caller, measured))) {
        Chain measuring;
        if (const QString why = openChain(p.srcFile, source, s, p.floatSource, p.rateOfSource, measuring);
            !why.isEmpty())
            return {false, why};
        ProgressSpan firstHalf(caller, 0, 50);
        measured = measureChain(measuring, firstHalf);
    }
    if (measured.cancelled)
        return {true, {}};
    if (const engine::Error& f = measured.failure; !f.ok()) {
        if (f.code == engine::ErrorCode::Read && !f.detail.empty())
            return {false, QStringLiteral("%1 %2.").arg(nameOf(source), QString::fromStdString(f.detail).simplified())};
        return {false, QStringLiteral("Measuring the loudness of %1 failed: %2.").arg(nameOf(source), errorText(f))};
    }
    if (!measured.loudness) {
        notes << QStringLiteral("no audible content, so its loudness was kept as it is");
        return {};
    }
    const LoudnessGain g = loudnessGain(*measured.loudness, *s.loudnessTargetLufs, s.loudnessCeilingDbtp);
    if (const engine::Status set = chain.top.setGain(float(std::pow(10.0, g.gainDb / 20.0))); !set)
        return {false, QStringLiteral("Cannot change the loudness of %1: %2.")
                           .arg(nameOf(source), errorText(set.error()))};
    if (g.atCeiling)
        notes << QStringLiteral("loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP")
                     .arg(lufsText(g.reachedLufs), lufsText(*s.loudnessTargetLufs),
                          QString::number(s.loudnessCeilingDbtp, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212)));
    return {};
}

}  // namespace conversionstep

LoudnessGain loudnessGain(const analysis::Loudness& measured, double targetLufs, double ceilingDbtp)
{
    LoudnessGain g;
    g.gainDb = targetLufs - measured.integratedLufs;
    // The true peak moves with the gain, decibel for decibel.
    if (measured.truePeakDbtp + g.gainDb > ceilingDbtp) {
        g.gainDb = ceilingDbtp - measured.truePeakDbtp;
        g.atCeiling = true;
    }
    g.reachedLufs = measured.integratedLufs + g.gainDb;
    return g;
}

QString lufsText(double lufs)
{
    QString text = QString::number(lufs, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text.replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" LUFS");
}
