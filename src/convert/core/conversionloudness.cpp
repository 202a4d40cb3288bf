#include "convert/core/conversionsteps.h"

#include "analysis/analysis.h"
#include "shared/core/cores.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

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

// Meters interpolate the true peak differently (ffmpeg's ebur128 filter reads up to about
// 0.1 dB above ours): the gain stops this far below the ceiling, so that theirs holds too.
constexpr double kTruePeakMarginDb = 0.1;
// A lossy output is encoded again when its loudness misses by more than kWrittenToleranceLu,
// or its true peak passes the margin's ceiling by more than kWrittenPeakSlackDb; a note says
// so when it still misses the target by more than kWrittenNoteLu.
constexpr double kWrittenToleranceLu = 0.3;
constexpr double kWrittenPeakSlackDb = 0.02;
constexpr double kWrittenNoteLu = 0.5;

bool isLossy(OutputFormat f)
{
    return f == OutputFormat::Mp3 || f == OutputFormat::Ogg || f == OutputFormat::Wma || f == OutputFormat::Opus;
}

// The file as written decoded by the engine and measured: its loudness, empty when it could
// not be read or holds no audible content.
struct WrittenLoudness {
    std::optional<analysis::Loudness> loudness;
    bool cancelled = false;
};

WrittenLoudness measureWritten(const QByteArray& outFile, ConversionSink& sink)
{
    engine::Result<engine::Stream> written = engine::openFile(outFile.toStdString(), {engine::Samples::Float});
    const engine::Result<engine::StreamInfo> info =
        written ? written->info() : engine::Result<engine::StreamInfo>(written.error());
    if (!info)
        return {};
    analysis::LoudnessMeter meter(info->channels, info->rate, false);
    alignas(float) char block[kPullBlockBytes];
    const std::size_t frameBytes = std::size_t(info->frameBytes());
    for (;;) {
        const engine::Result<std::size_t> n = written->read(block, kPullBlockBytes);
        if (!n)
            return {};
        if (*n == 0)
            break;
        meter.add(reinterpret_cast<const float*>(block), *n / frameBytes);
        sink.pump();
        if (stopRequested(sink))
            return {std::nullopt, true};
    }
    return {meter.result(), false};
}

// The gain that brings the written file to what g promised, measured as `written`: the
// difference in loudness, stopped where the written true peak reaches ceilingDbtp (g is
// then at the ceiling). g's figures are updated.
void correctGain(LoudnessGain& g, const analysis::Loudness& written, double ceilingDbtp)
{
    double step = g.reachedLufs - written.integratedLufs;
    if (written.truePeakDbtp + step > ceilingDbtp) {
        step = ceilingDbtp - written.truePeakDbtp;
        g.atCeiling = true;
    }
    g.gainDb += step;
    g.reachedLufs = written.integratedLufs + step;
}

bool missesFigures(const LoudnessGain& g, const analysis::Loudness& written, double ceilingDbtp)
{
    return std::abs(written.integratedLufs - g.reachedLufs) > kWrittenToleranceLu
        || written.truePeakDbtp > ceilingDbtp + kWrittenPeakSlackDb;
}

// Figures in the default locale: the user's in the window, C on the command line.
QString dbText(double db) { return QLocale().toString(db, 'f', 1).replace(QLocale().negativeSign(), QChar(0x2212)); }

// The measuring pass over the source alone, in stretches decoded side by side: false when
// that could not be done (the file then gets the one pass through the chain, which names
// what went wrong).
bool measureSource(const QString& source, int threads, ConversionSink& caller, Measurement& m)
{
    ProgressSpan firstHalf(caller, 0, 50);
    const analysis::LoudnessPass pass = analysis::measureLoudness(source, std::min(threads, 4), [&](int percent) {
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
// is taken instead of a pass, and converting's progress covers the whole. The gain stops
// kTruePeakMarginDb under the ceiling; applied holds it. Appends to notes a source without
// audible content (loudnessNotes says the rest once the output is written). Owns nothing past
// its return; writes no file.
Ended normaliseLoudness(const Plan& p, const QString& source, ConversionSettings& s, Chain& chain,
                        ConversionSink& caller, ProgressSpan& converting, QStringList& notes,
                        std::optional<LoudnessGain>& applied)
{
    Measurement measured;
    // At 100 % and key 0, without resampling or remixing, the chain passes the source's own
    // audio on: its loudness is the source's, as the source list measured it, or measured
    // here on every core.
    const bool sourceAsIs = s.effectiveTempoPercent() == 100 && s.keyShift == 0 && s.cents == 0 && !chain.useMixer && !s.range;
    if (sourceAsIs && s.sourceLoudness) {
        measured.loudness = s.sourceLoudness;
        converting.cover(0, 100);
    } else if (!(sourceAsIs && measureSource(source, s.threads > 0 ? s.threads : usableCores(), caller, measured))) {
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
        return {false, QCoreApplication::translate("Conversion", "Measuring the loudness of %1 failed: %2.").arg(nameOf(source), errorText(f))};
    }
    if (!measured.loudness) {
        notes << QCoreApplication::translate("Conversion", "no audible content, so its loudness was kept as it is");
        return {};
    }
    const LoudnessGain g =
        loudnessGain(*measured.loudness, *s.loudnessTargetLufs, s.loudnessCeilingDbtp - kTruePeakMarginDb);
    if (QString why = setLoudnessGain(source, chain, g.gainDb); !why.isEmpty())
        return {false, why};
    applied = g;
    return {};
}

QString setLoudnessGain(const QString& source, Chain& chain, double gainDb)
{
    if (const engine::Status set = chain.top.setGain(float(std::pow(10.0, gainDb / 20.0))); !set)
        return QCoreApplication::translate("Conversion", "Cannot change the loudness of %1: %2.").arg(nameOf(source), errorText(set.error()));
    return {};
}

WrittenCheck checkWritten(const Plan& p, const ConversionSettings& s, LoudnessGain& g, ConversionSink& sink,
                          const std::function<Ended(double gainDb)>& encodeAgain)
{
    WrittenCheck c;
    if (!isLossy(p.format))
        return c;
    const double ceiling = s.loudnessCeilingDbtp - kTruePeakMarginDb;
    WrittenLoudness w = measureWritten(p.outFile, sink);
    if (w.loudness && !w.cancelled && missesFigures(g, *w.loudness, ceiling)) {
        correctGain(g, *w.loudness, ceiling);
        const Ended again = encodeAgain(g.gainDb);
        if (again.cancelled || !again.failure.isEmpty()) {
            c.cancelled = again.cancelled;
            c.failure = again.failure;
            return c;
        }
        w = measureWritten(p.outFile, sink);
    }
    c.cancelled = w.cancelled;
    c.written = w.loudness;
    return c;
}

QStringList loudnessNotes(const LoudnessGain& g, const ConversionSettings& s,
                          const std::optional<analysis::Loudness>& written)
{
    QStringList notes;
    const double reached = written ? written->integratedLufs : g.reachedLufs;
    if (g.atCeiling)
        notes << QCoreApplication::translate("Conversion", "loudness %1 instead of %2: the gain stops where the true peak reaches %3 dBTP")
                     .arg(lufsText(reached), lufsText(*s.loudnessTargetLufs), dbText(s.loudnessCeilingDbtp));
    else if (written && std::abs(reached - *s.loudnessTargetLufs) > kWrittenNoteLu)
        notes << QCoreApplication::translate("Conversion", "loudness %1 instead of %2 as the encoder wrote it")
                     .arg(lufsText(reached), lufsText(*s.loudnessTargetLufs));
    if (written && written->truePeakDbtp > s.loudnessCeilingDbtp)
        notes << QCoreApplication::translate("Conversion", "true peak %1 dBTP, above the ceiling of %2 dBTP, as the encoder wrote it")
                     .arg(dbText(written->truePeakDbtp), dbText(s.loudnessCeilingDbtp));
    return notes;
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

