// The steps of converting one file, shared by the files that hold them: the chain
// (conversionchain.cpp), the loudness step (conversionloudness.cpp), the encoder and its read
// loop (conversionencode.cpp), the tags (conversiontags.cpp) and the texts the user reads
// (conversiontexts.cpp). convertFile (conversion.cpp) runs them in this order:
// checkSettings, checkNames, openChain, claimOutput, normaliseLoudness (with a loudness
// target), startEncoder, pull, finishEncoder, tagOutput. A step that fails returns its
// reason and leaves what it opened to its caller's owners. Private to convert/core.
#pragma once

#include "engine/engine.h"

#include "convert/core/conversion.h"
#include "convert/core/encoders.h"
#include "convert/core/outputfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tags {
struct Tags;
}

namespace conversionstep {

// The chain of a conversion: decoder [-> resampling mixer] -> tempo and key stage (float),
// owned here as one: the stage on top is freed first (with the stages it owns), then the
// decoder when a mixer reads it.
struct Chain {
    engine::Stream decoder;  // held here only while a mixer reads it (the mixer does not own it)
    engine::Stream top;      // the tempo stage; it owns the mixer, or else the decoder
    engine::StreamRef source;     // the decoder, also once a stage above owns it
    bool useMixer = false;        // progress is then the decoder's position in the mixer
    engine::StreamInfo info;      // of the top stage: the output's rate and channels, float
    engine::StreamInfo sourceInfo;  // of the decoder: the source's own rate, channels and bits
    std::uint64_t startBytes = 0;   // of the decoder: where a range starts
    QString rangeNote;              // a range that ends after the source does

    void close()
    {
        top.reset();
        decoder.reset();
    }
};

inline bool stopRequested(ConversionSink& sink) { return sink.cancelFlagged() || sink.cancelRequested(); }

// Passes the caller's sink on with the progress mapped into [from, from + span] percent:
// a normalisation shows its measuring pass as the first half of the file.
class ProgressSpan : public ConversionSink {
public:
    ProgressSpan(ConversionSink& to, int from, int span) : to_(to), from_(from), span_(span) {}
    void progress(int percent) override { to_.progress(from_ + percent * span_ / 100); }
    void cover(int from, int span) { from_ = from, span_ = span; }
    void pump() override { to_.pump(); }
    bool cancelRequested() override { return stopRequested(to_); }

private:
    ConversionSink& to_;
    int from_, span_;
};

// What a conversion writes and from where, once checked.
struct Plan {
    OutputFormat format = OutputFormat::Wav;
    const EncoderProgram* program = nullptr;  // the encoder program; none for WAV and WMA
    bool rateOfSource = false;  // the output takes the source's rate
    bool floatSource = false;   // the decoder and mixer give float samples
    QByteArray outFile;         // what the encoder writes: the output's part file (partFileName)
    QByteArray finalFile;       // the output's name as the system spells it, taken once complete
    QByteArray srcFile;
    OutputStamp before;  // what the output's path held before this conversion
    OutputStamp partBefore;  // what the part file's path held once claimed (nothing)
};

// How a step that reads the source ended.
struct Ended {
    bool cancelled = false;
    QString failure;  // empty unless it failed
};

// The encoder of a conversion: one on the chain's top stage (the WAV writer or an encoder
// program, taking every block the pull loop reads), or the WMA writer, which the pull loop
// feeds. Declared after the chain, so that it ends before the chain is freed.
struct OutputEncoder {
    engine::Encoder attached;
    engine::WmaEncoder wma;
};

// What the pull loop moved through.
struct Pulled : Ended {
    quint64 bytes = 0;
};

// ---- the texts ----
QString quoted(const QString& s);
QString nameOf(const QString& path);
QString missingProgram(const EncoderProgram& p);
ConversionOutcome failed(const QString& reason);
// Why the output file cannot be opened for writing, from errno of the attempt.
QString cannotWrite(const QString& output, int err);
// The engine's sentence for a failure, with its detail; one line.
QString errorText(const engine::Error& e);
// A source read to its end that holds less than it states: where it ends and what is missing.
QString shortfallNote(const engine::StreamRef& decoder);
// The damaged samples of a float source the decoder silenced: how many and where; empty when none.
QString damagedNote(const engine::StreamRef& decoder);
// Why the encoder of p could not be started, from the engine's failure f of the attempt.
QString encoderStartFailure(const engine::Error& f, const Plan& p, const ConversionSettings& s, const QString& output);
// Why converting failed once the encoder ran, from the engine's failure f.
QString encodeFailure(const engine::Error& f, const EncoderProgram* program, const QString& output,
                      const QString& source);

// ---- the chain ----
QString openChain(const QByteArray& srcFile, const QString& source, ConversionSettings& s, bool floatSource,
                  bool rateOfSource, Chain& c);
// How far the chain has read its source, in percent; empty while that is not known.
std::optional<int> percentRead(const Chain& c);

// ---- the loudness step ----
Ended normaliseLoudness(const Plan& p, const QString& source, ConversionSettings& s, Chain& chain,
                        ConversionSink& caller, ProgressSpan& converting, QStringList& notes,
                        std::optional<LoudnessGain>& applied);
// Sets the chain's top stage to multiply by gainDb: an empty text, or why not.
QString setLoudnessGain(const QString& source, Chain& chain, double gainDb);
// A lossy encoder moves the loudness and the true peak (its low-pass takes loudness, its
// ringing adds peaks): a lossy output written with gain g is decoded back and measured, and
// when it misses g's figures, encodeAgain writes it once more with g corrected (g updated)
// and it is measured again. written: the final measure (empty for a lossless output, which
// the margin under the ceiling covers, or one that could not be measured).
struct WrittenCheck {
    std::optional<analysis::Loudness> written;
    bool cancelled = false;
    QString failure;
};
WrittenCheck checkWritten(const Plan& p, const ConversionSettings& s, LoudnessGain& g, ConversionSink& sink,
                          const std::function<Ended(double gainDb)>& encodeAgain);
// What the user should know of the loudness reached: the gain stopped by the ceiling (with
// the written file's loudness when measured), or a written figure the encoder moved past the
// target's tolerance or the ceiling.
QStringList loudnessNotes(const LoudnessGain& g, const ConversionSettings& s,
                          const std::optional<analysis::Loudness>& written);

// ---- the encoder and the read loop ----
QString startEncoder(const Plan& p, const ConversionSettings& s, const Chain& chain, const QString& output,
                     ConversionSink& sink, OutputEncoder& e);
Pulled pull(const Plan& p, Chain& chain, OutputEncoder& e, analysis::LoudnessMeter* meter, ConversionSink& sink,
            const QString& output, const QString& source);
void finishEncoder(const Plan& p, OutputEncoder& e, ConversionSink& sink, const QString& output,
                   const QString& source, Pulled& r);

// ---- the tags ----
// The output's BPM and key tags moved by the tempo and key change of s.
void moveTempoAndKeyTags(tags::Tags& t, const ConversionSettings& s);
ConversionOutcome tagOutput(const Plan& p, const QString& source, const ConversionSettings& s,
                            std::shared_ptr<analysis::LoudnessMeter> meter, QStringList notes);

}  // namespace conversionstep
