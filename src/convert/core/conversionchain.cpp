#include "convert/core/conversionsteps.h"

#include <algorithm>
#include <cmath>

namespace conversionstep {

namespace {

// Sets the chain's tempo and key from s and checks the shape it gives: an empty text, or why
// not.
QString setTempoAndKey(const QString& source, const ConversionSettings& s, Chain& c)
{
    // Key first, then tempo: two calls, each leaving the other unchanged.
    const double tempo = s.effectiveTempoPercent();
    engine::Status set = c.top.setPitch(float(s.keyShift));
    if (set)
        set = c.top.setTempoChange(float(tempo - 100));
    if (!set)
        return QStringLiteral("Cannot set tempo %1% and key %2 for %3: %4.")
            .arg(tempo)
            .arg(s.keyShift)
            .arg(nameOf(source), errorText(set.error()));
    const engine::Result<engine::StreamInfo> info = c.top.info();
    if (!info || info->rate != s.rate || info->channels != s.channels)
        return QStringLiteral("Cannot convert %1 to %2 Hz with %3 channels.")
            .arg(nameOf(source))
            .arg(s.rate)
            .arg(s.channels);
    c.info = *info;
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
    engine::Result<engine::Stream> decoder = engine::openFile(srcFile.toStdString(), {samples});
    if (!decoder)
        return QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), errorText(decoder.error()));
    c.source = decoder->ref();
    const engine::Result<engine::StreamInfo> sourceInfo = c.source.info();
    if (!sourceInfo)
        return QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), errorText(sourceInfo.error()));
    c.sourceInfo = *sourceInfo;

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
            return QStringLiteral("Cannot convert %1 to %2 Hz %3: %4.")
                .arg(nameOf(source))
                .arg(s.rate)
                .arg(s.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"), errorText(added.error()));
        below = std::move(*mixer);
    }
    const engine::Stretcher stretcher = s.highQualityStretch ? engine::Stretcher::HighQuality : engine::Stretcher::Fast;
    engine::Result<engine::Stream> top = engine::openTempo(std::move(below), {engine::Samples::Float, stretcher});
    if (!top)
        return QStringLiteral("Cannot change the tempo of %1: %2.").arg(nameOf(source), errorText(top.error()));
    c.top = std::move(*top);
    return setTempoAndKey(source, s, c);
}

// How far the chain has read its source, in percent; empty while that is not known.
std::optional<int> percentRead(const Chain& c)
{
    const engine::Result<std::uint64_t> position = c.useMixer ? c.source.mixerPositionBytes() : c.top.positionBytes();
    const engine::Result<std::uint64_t> length = c.useMixer ? c.source.lengthBytes() : c.top.lengthBytes();
    if (!position || !length || *length == 0)
        return std::nullopt;
    const long double percent = std::nearbyint((long double)*position / (long double)*length * 100.0L);
    return int(std::clamp<long double>(percent, 0.0L, 100.0L));
}

}  // namespace conversionstep
