// Converting one audio file: the engine chain (decoder, resampling mixer when the source
// is not already at the target's rate and channel count, tempo and pitch stage), the
// encoder for the output format, and the pull loop that moves the audio through in blocks
// of 10000 bytes. No window is needed: the caller supplies the settings and a sink that
// shows progress, lets other events run after every block and says when to stop.
#pragma once

#include "analysis/analysis.h"
#include "convert/core/outputformat.h"
#include "shared/core/loudnesstext.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace analysis {
class LoudnessMeter;
struct Loudness;
}  // namespace analysis

// A part of a source, [start, end) in the source's own time: the frames from
// round(start * rate) up to (not including) round(end * rate) at the source's rate, found by
// the decoder's exact positions. No end: to the source's end.
struct SourceRange {
    double startSeconds = 0;
    std::optional<double> endSeconds;

    bool operator==(const SourceRange&) const = default;
};

// Tags an output takes instead of its source's own (a track of a CD image: its sheet's); a
// field left empty (or 0) keeps what the source holds.
struct TagOverride {
    QString title, artist, album, albumArtist, date, genre, composer;
    int track = 0, trackTotal = 0;

    bool operator==(const TagOverride&) const = default;
};

// The options of a conversion that a batch gives every file alike: the format and its
// settings, the tempo and key change, the loudness target, the encoders' time limits.
struct ConversionOptions {
    OutputFormat format = OutputFormat::Wav;
    int rate = 44100;      // Hz; 0: the source's rate (Flac); Opus always takes the source's
    int bitrate = 128000;  // bits per second (Mp3 and Wma)
    int channels = 2;      // 1 or 2
    int oggQuality = 3;    // -1..10 (Ogg)
    int tempoPosition = 100;  // tempo slider position in percent of the source's speed
    int keyShift = 0;         // semitones, tempokey::kMinKeyShift..kMaxKeyShift
    int cents = 0;            // fine pitch added to keyShift, tempokey::kMinCents..kMaxCents
    // An encoder program (lame, oggenc) that accepts no input for this long, or has not
    // exited this long after its input ended, is ended and the file fails.
    int encoderStallSeconds = 60;
    int encoderExitSeconds = 30;
    bool highQualityStretch = true;  // tempo and key: "High quality" (Rubber Band) or "Fast" (SoundTouch)
    int flacLevel = 5;               // FLAC compression level 0..8
    // FLAC sample size: 24-bit when the source's own encoding has more than 16 bits (a
    // 24-bit FLAC, WAV, AIFF or WavPack), else 16-bit; false: always 16-bit.
    bool flac24BitWhenDeeper = true;
    int opusBitrate = 0;  // bits per second, 32000..256000; 0: 128000 for stereo, 64000 for mono
    // Loudness: empty keeps the audio as it comes (outputs exactly as without it); otherwise
    // the integrated loudness (LUFS, EBU R128) of the audio after the tempo and key stage is
    // brought to this target by one gain, but never past a true peak of loudnessCeilingDbtp.
    std::optional<double> loudnessTargetLufs;
    double loudnessCeilingDbtp = -1.0;
    // ReplayGain 2.0 track gain and peak of the output's audio written to its tags.
    bool replayGainTags = false;
    // The threads this conversion may keep busy, its own included (a batch shares the
    // usable cores among its workers); 0: every usable core.
    int threads = 0;
};

// What a conversion knows of its one file: figures measured on it, its own tempo and key
// plan, the part of it to convert and the tags it takes. A batch fills these per item.
struct FileFacts {
    // The source's integrated loudness and true peak, measured on its audio decoded at its own
    // rate and channels (the source list's analysis). At tempo 100 % and key 0, when the chain
    // neither resamples nor remixes, the normalisation takes these instead of decoding the
    // file once more to measure what it would find the same.
    std::optional<analysis::Loudness> sourceLoudness;
    // Above 0: the tempo in percent, kMinTempoPercent..kMaxTempoPercent and not rounded (a
    // target BPM), used instead of tempoPosition.
    double tempoPercent = 0;
    // The output's tempo and key after the change, written to its BPM and key tags. Empty:
    // the source's own BPM and key tags are moved by the tempo and key change.
    std::optional<double> outputBpm;
    std::optional<analysis::MusicalKey> outputKey;
    // Only this part of the source is converted (a track of a CD image, a loop); the output's
    // length is the range's at tempo 100 %, the range's divided by the tempo otherwise.
    std::optional<SourceRange> range;
    std::optional<TagOverride> tagOverride;
};

// One conversion: the batch's options and the file's facts.
struct ConversionSettings : ConversionOptions, FileFacts {
    // The pitch change in semitones the conversion runs at.
    double pitchSemitones() const { return keyShift + cents / 100.0; }
    // The tempo in percent the conversion runs at.
    double effectiveTempoPercent() const { return tempoPercent > 0 ? tempoPercent : double(tempoPosition); }
};

class ConversionSink {
public:
    virtual ~ConversionSink();
    // Progress of the current file in percent (0..100), after every block.
    virtual void progress(int percent) = 0;
    // Called after every block, and every 50 ms or so while an encoder program keeps the
    // conversion waiting: let pending events run (repainting, a press of Cancel).
    virtual void pump() = 0;
    // Read after every pump(): true ends the conversion after that block (an encoder
    // program is then ended at once and its output removed).
    virtual bool cancelRequested() = 0;

    // Safe from any thread: asks the conversion in progress to stop, as cancelRequested()
    // does; a wait on an encoder program ends at once.
    void requestCancel() { m_cancel.store(true); }
    bool cancelFlagged() const { return m_cancel.load(); }

private:
    std::atomic<bool> m_cancel{false};
};

// A sink that does nothing and never cancels.
class NullConversionSink : public ConversionSink {
public:
    void progress(int) override {}
    void pump() override {}
    bool cancelRequested() override { return false; }
};

struct ConversionOutcome {
    enum Status { Converted, Cancelled, Failed } status = Failed;
    QString reason;  // one line the user can act on; empty unless Failed
    QString notes{}; // Converted, with something the user should know ("tags not copied: ...")
    // Converted with replayGainTags: the meter of the output's audio (an album's figures
    // combine them); empty otherwise.
    std::shared_ptr<const analysis::LoudnessMeter> loudness{};
};

// The gain that brings audio measured as measured to targetLufs without its true peak
// passing ceilingDbtp: the gain stops at the ceiling (no limiter, no clipping).
struct LoudnessGain {
    double gainDb = 0;       // applied to every sample
    double reachedLufs = 0;  // the integrated loudness after the gain
    bool atCeiling = false;  // the target was not reached: the true peak stopped the gain
};
LoudnessGain loudnessGain(const analysis::Loudness& measured, double targetLufs, double ceilingDbtp);

// Converts source into output with the settings. The engine must be initialised.
// - Converted: output is complete, with the source's tags and cover copied when it has any;
//   what could not be copied is in notes (never a failure: the audio is kept). A source
//   that holds less than its header states (an interrupted download) converts what is
//   there, with a note of where it ends and how much is missing.
// - Cancelled: the sink asked to stop; the loop ended after the block in progress and
//   everything was released; the partial output of the WAV and WMA writers takes the
//   output's name (the caller decides about it); an encoder program is ended at once and
//   its part file removed, the output left as it was.
// The audio is written to the output's part file (partFileName), which takes the output's
// name only once it is complete and tagged: a conversion that is interrupted, even by a
// kill, never leaves a file under the output's name that is not whole.
// - Failed: nothing usable was written. The output is removed when this call created or
//   overwrote it (only that regular file; never a folder or anything else); a file that
//   existed and was never touched stays. The source is never written. A source that cannot
//   be read to its end, a write that fails, an output (or its folder) removed meanwhile, and
//   an encoder program that stops responding all end the conversion at once.
ConversionOutcome convertFile(const QString& output, const QString& source, const ConversionSettings& settings,
                              ConversionSink& sink);

// The size of every pull of the loop.
inline constexpr int kPullBlockBytes = 10000;
