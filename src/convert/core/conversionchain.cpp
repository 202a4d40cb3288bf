#include "convert/core/conversionsteps.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>

namespace conversionstep {

namespace {

// Sets the chain's tempo and key from s and checks the shape it gives: an empty text, or why
// not.
QString setTempoAndKey(const QString& source, const ConversionSettings& s, Chain& c)
{
    // Key first, then tempo: two calls, each leaving the other unchanged.
    const double tempo = s.effectiveTempoPercent();
    engine::Status set = c.top.setPitch(float(s.pitchSemitones()));
    if (set)
        set = c.top.setTempoChange(float(tempo - 100));
    if (!set)
        return QCoreApplication::translate("Conversion", "Cannot set tempo %1% and key %2 for %3: %4.")
            .arg(tempo)
            .arg(s.pitchSemitones())
            .arg(nameOf(source), errorText(set.error()));
    const engine::Result<engine::StreamInfo> info = c.top.info();
    if (!info || info->rate != s.rate || info->channels != s.channels)
        return QCoreApplication::translate("Conversion", "Cannot convert %1 to %2 Hz with %3 channels.")
            .arg(nameOf(source))
            .arg(s.rate)
            .arg(s.channels);
    c.info = *info;
    return {};
}

// "1:02.500": a time in a range's texts.
QString rangeTime(double seconds)
{
    const auto ms = std::llround(seconds * 1000.0);
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000)
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Narrows the chain's decoder to the range: seeks to its first frame and ends it after its
// last, before any stage reads it. An empty text, or why the range cannot be converted; a
// range that ends after the source leaves a note in c.
QString setRange(const QString& source, const SourceRange& r, Chain& c)
{
    const int rate = c.sourceInfo.rate;
    const std::uint64_t frameBytes = std::uint64_t(c.sourceInfo.frameBytes());
    const engine::Result<std::uint64_t> lengthBytes = c.source.lengthBytes();
    if (!lengthBytes)
        return QCoreApplication::translate("Conversion", "Cannot convert a part of %1: %2.").arg(nameOf(source), errorText(lengthBytes.error()));
    const auto frameAt = [rate](double seconds) {
        return std::uint64_t(std::max<long long>(0, std::llround(seconds * rate)));
    };
    const std::uint64_t length = *lengthBytes / frameBytes;
    const std::uint64_t first = frameAt(r.startSeconds);
    std::uint64_t end = r.endSeconds ? frameAt(*r.endSeconds) : length;
    if (!(r.startSeconds >= 0) || (r.endSeconds && (!(*r.endSeconds > r.startSeconds) || end <= first)))
        return QCoreApplication::translate("Conversion", "The part %1 to %2 of %3 is empty; its end must come after its start.")
            .arg(rangeTime(r.startSeconds), r.endSeconds ? rangeTime(*r.endSeconds) : QCoreApplication::translate("Conversion", "the end"),
                 nameOf(source));
    const double lengthSeconds = double(length) / rate;
    if (first >= length)
        return QCoreApplication::translate("Conversion", "The part starting at %1 lies after the end of %2 (%3).")
            .arg(rangeTime(r.startSeconds), nameOf(source), rangeTime(lengthSeconds));
    if (end > length) {
        c.rangeNote = QCoreApplication::translate("Conversion", "the source ends at %1, before the part's end at %2")
                          .arg(rangeTime(lengthSeconds), rangeTime(*r.endSeconds));
        end = length;
    }
    engine::Status set = c.source.setEndBytes(end * frameBytes);
    if (set && first > 0)
        set = c.source.setPositionBytes(first * frameBytes);
    if (!set)
        return QCoreApplication::translate("Conversion", "Cannot convert a part of %1: %2.").arg(nameOf(source), errorText(set.error()));
    c.startBytes = first * frameBytes;
    return {};
}

}  // namespace

// Builds the chain of source for the settings: an empty text, or why it cannot be built
// (c then holds what was opened so far, freed with it). floatSource: the decoder and mixer
// give float samples (a 24-bit source keeps its resolution to the encoder). rateOfSource:
// the output takes the source's rate, written to s.rate (kept within the tempo stage's 8000
// to 192000 Hz).
QString openChain(const QByteArray& srcFile, const QString& source, ConversionSettings& s, bool floatSource,
                  bool rateOfSource, Chain& c)
{
    const engine::Samples samples = floatSource ? engine::Samples::Float : engine::Samples::Int16;
    // A range needs the decoder's exact length and sample-exact seeking.
    const engine::LengthScan scan = s.range ? engine::LengthScan::Before : engine::LengthScan::Stated;
    engine::Result<engine::Stream> decoder = engine::openFile(srcFile.toStdString(), {samples, scan});
    if (!decoder)
        return QCoreApplication::translate("Conversion", "Cannot decode %1: %2.").arg(nameOf(source), errorText(decoder.error()));
    c.source = decoder->ref();
    const engine::Result<engine::StreamInfo> sourceInfo = c.source.info();
    if (!sourceInfo)
        return QCoreApplication::translate("Conversion", "Cannot decode %1: %2.").arg(nameOf(source), errorText(sourceInfo.error()));
    c.sourceInfo = *sourceInfo;
    if (s.range)
        if (QString why = setRange(source, *s.range, c); !why.isEmpty())
            return why;

    // The output always has the chosen rate and channel count: anything the source does not
    // already have goes through the resampling mixer (so does every target but 44100 Hz
    // stereo, except for FLAC and Opus, which pass a source already in the output's shape
    // straight on).
    if (rateOfSource)
        s.rate = std::clamp(c.sourceInfo.rate, 8000, 192000);
    c.useMixer = (!floatSource && (s.rate != 44100 || s.channels == 1)) || c.sourceInfo.rate != s.rate
              || c.sourceInfo.channels != s.channels;
    engine::Stream below = std::move(*decoder);
    if (c.useMixer) {
        engine::Result<engine::Stream> mixer = engine::openMixer(s.rate, s.channels, {samples});
        const engine::Status added = mixer ? mixer->addSource(c.source) : engine::Status(mixer.error());
        c.decoder = std::move(below);
        if (!added)
            return QCoreApplication::translate("Conversion", "Cannot convert %1 to %2 Hz %3: %4.")
                .arg(nameOf(source))
                .arg(s.rate)
                .arg(s.channels == 1 ? QCoreApplication::translate("Conversion", "mono")
                                      : QCoreApplication::translate("Conversion", "stereo"),
                     errorText(added.error()));
        below = std::move(*mixer);
    }
    const engine::Stretcher stretcher = s.highQualityStretch ? engine::Stretcher::HighQuality : engine::Stretcher::Fast;
    engine::Result<engine::Stream> top = engine::openTempo(std::move(below), {engine::Samples::Float, stretcher});
    if (!top)
        return QCoreApplication::translate("Conversion", "Cannot change the tempo of %1: %2.").arg(nameOf(source), errorText(top.error()));
    c.top = std::move(*top);
    return setTempoAndKey(source, s, c);
}

// How far the chain has read its source, in percent; empty while that is not known.
std::optional<int> percentRead(const Chain& c)
{
    const engine::Result<std::uint64_t> position = c.useMixer ? c.source.mixerPositionBytes() : c.top.positionBytes();
    const engine::Result<std::uint64_t> length = c.useMixer ? c.source.lengthBytes() : c.top.lengthBytes();
    if (!position || !length)
        return std::nullopt;
    // A range's progress counts from its start: in the decoder's bytes for a mixer's source,
    // else in the top stage's (the source's frames in float).
    const std::uint64_t start =
        c.useMixer ? c.startBytes
                   : c.startBytes / std::uint64_t(c.sourceInfo.frameBytes()) * std::uint64_t(c.info.frameBytes());
    if (*length <= start)
        return std::nullopt;
    const long double done = *position > start ? (long double)(*position - start) : 0.0L;
    const long double percent = std::nearbyint(done / (long double)(*length - start) * 100.0L);
    return int(std::clamp<long double>(percent, 0.0L, 100.0L));
}

}  // namespace conversionstep
