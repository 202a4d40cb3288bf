#include "convert/core/conversionsteps.h"

#include "shared/core/pathbytes.h"
#include "analysis/analysis.h"
#include "convert/core/tempokeyplan.h"
#include "tags/tags.h"

#include <QFile>

namespace conversionstep {

namespace {

// The fields the override gives replace the source's.
void overrideTags(tags::Tags& t, const TagOverride& o)
{
    for (const auto& [from, to] : {std::pair{&o.title, &t.title}, {&o.artist, &t.artist}, {&o.album, &t.album},
                                   {&o.albumArtist, &t.albumArtist}, {&o.date, &t.date}, {&o.genre, &t.genre},
                                   {&o.composer, &t.composer}})
        if (!from->isEmpty())
            *to = *from;
    if (o.track > 0)
        t.track = o.track;
    if (o.trackTotal > 0)
        t.trackTotal = o.trackTotal;
}

}  // namespace

// The output's BPM and key tags: the figures the settings give, or else the source's own
// tags moved by the tempo and key change. A tag that cannot be read as a figure is left out
// once the audio changes, rather than copied as a wrong one.
void moveTempoAndKeyTags(tags::Tags& t, const ConversionSettings& s)
{
    const double factor = s.effectiveTempoPercent() / 100.0;
    if (s.outputBpm) {
        t.bpm = tags::bpmTagText(*s.outputBpm);
    } else if (!t.bpm.isEmpty() && factor != 1.0) {
        bool ok = false;
        const double bpm = t.bpm.trimmed().toDouble(&ok);
        t.bpm = ok && bpm > 0 ? tags::bpmTagText(bpm * factor) : QString();
    }
    std::optional<analysis::MusicalKey> key = s.outputKey;
    if (!key && !t.initialKey.isEmpty() && s.keyShift != 0) {
        key = analysis::parseKeyName(t.initialKey);
        if (key)
            key = tempokey::shifted(*key, s.keyShift);
        else
            t.initialKey.clear();
    }
    if (key)
        t.initialKey = tags::keyTagText(*key);
}

// Finish, the tags: the audio in p.outFile is complete; copies the source's tags and cover
// with the tempo and key moved and, with meter, the ReplayGain figures. A tag problem is a
// note, never a failure. Returns the outcome with notes (those given first) and the meter.
ConversionOutcome tagOutput(const Plan& p, const QString& source, const ConversionSettings& s,
                            std::shared_ptr<analysis::LoudnessMeter> meter, QStringList notes)
{
    ConversionOutcome done{ConversionOutcome::Converted, {}, {}};
    const QString out = pathFromBytes(p.outFile);
    const auto moveTags = [&s](tags::Tags& t) {
        if (s.tagOverride)
            overrideTags(t, *s.tagOverride);
        moveTempoAndKeyTags(t, s);
    };
    if (meter) {
        tags::ReplayGain gain;
        if (const std::optional<analysis::Loudness> l = meter->result()) {
            gain.trackGainDb = tags::kReplayGainReferenceLufs - l->integratedLufs;
            gain.trackPeak = meter->truePeakLinear();
        }
        notes << tags::copyTags(source, out, outputFormatText(s.format), gain, moveTags);
        done.loudness = std::move(meter);
    } else {
        notes << tags::copyTags(source, out, outputFormatText(s.format), moveTags);
    }
    notes.removeAll(QString());
    done.notes = notes.join(QStringLiteral("; "));
    return done;
}

}  // namespace conversionstep
