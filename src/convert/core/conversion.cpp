#include "convert/core/conversion.h"

#include "engine/engine.h"
#include "shared/core/enginefailure.h"
#include "shared/core/strman.h"

#include "analysis/analysis.h"
#include "convert/core/commands.h"
#include "convert/core/outputfile.h"
#include "convert/core/targetsettings.h"
#include "convert/core/tempokeyplan.h"
#include "tags/tags.h"

#include <QFile>
#include <QStringList>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ConversionSink::~ConversionSink() = default;

namespace {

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

struct EncoderProgram {
    const char* program;  // looked up in PATH
    const char* label;    // "MP3"
    const char* package;  // the Debian package that installs it
};

constexpr EncoderProgram kLame{"lame", "MP3", "lame"};
constexpr EncoderProgram kOggenc{"oggenc", "OGG", "vorbis-tools"};
constexpr EncoderProgram kFlac{"flac", "FLAC", "flac"};
constexpr EncoderProgram kOpusenc{"opusenc", "Opus", "opus-tools"};

// The program that writes format; none for WAV and WMA, which the engine writes itself.
const EncoderProgram* programFor(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Mp3:
        return &kLame;
    case OutputFormat::Ogg:
        return &kOggenc;
    case OutputFormat::Flac:
        return &kFlac;
    case OutputFormat::Opus:
        return &kOpusenc;
    case OutputFormat::Wav:
    case OutputFormat::Wma:
        break;
    }
    return nullptr;
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString nameOf(const QString& path) { return quoted(QFileInfo(path).fileName()); }

QString missingProgram(const EncoderProgram& p)
{
    return QStringLiteral("The %1 encoder '%2' was not found; install the %3 package.")
        .arg(QLatin1String(p.label), QLatin1String(p.program), QLatin1String(p.package));
}

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

ConversionOutcome failed(const QString& reason) { return {ConversionOutcome::Failed, oneLine(reason)}; }

// Why the output file cannot be opened for writing, from errno of the attempt.
QString cannotWrite(const QString& output, int err)
{
    const QFileInfo info(output);
    // A folder that exists and still gives ENOENT takes no new files (/proc, /sys).
    if ((err == ENOENT || err == ENOTDIR) && !QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("The folder %1 does not exist; choose an existing destination folder.")
            .arg(quoted(info.absolutePath()));
    if (err == ENOENT)
        return QStringLiteral("Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.")
            .arg(quoted(info.fileName()), quoted(info.absolutePath()));
    if (err == EACCES || err == EPERM || err == EROFS)
        return QStringLiteral("Cannot write %1 in %2: %3; choose a folder you can write to.")
            .arg(quoted(info.fileName()), quoted(info.absolutePath()), QString::fromLocal8Bit(std::strerror(err)));
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral("Cannot write %1: the disk is full.").arg(quoted(info.fileName()));
    return QStringLiteral("Cannot write %1: %2.").arg(quoted(info.absoluteFilePath()),
                                                       QString::fromLocal8Bit(std::strerror(err)));
}

// The engine's sentence for a failure, with its detail; one line.
QString errorText(const engine::Error& e)
{
    return EngineFailure{e.number(), QString::fromStdString(e.detail).simplified()}.text();
}

// A source read to its end that holds less than it states: where it ends and what is missing.
QString shortfallNote(const engine::StreamRef& decoder)
{
    const std::optional<engine::Shortfall> cut = decoder.shortfall();
    if (!cut)
        return {};
    // Seconds with two decimals where minutes and seconds would read "00:00" or hide a short
    // file's cut (under 2 s, all three); minutes and seconds otherwise.
    const bool brief = cut->statedSeconds < 2.0;
    const auto text = [brief](double seconds) {
        return brief || seconds < 1.0 ? QString::number(seconds, 'f', 2) + QStringLiteral(" s")
                                      : FormatTimeText(int(std::lround(seconds * 1000.0)));
    };
    return QStringLiteral("the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)")
        .arg(text(cut->endSeconds), text(cut->statedSeconds), text(cut->statedSeconds - cut->endSeconds));
}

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

    void close()
    {
        top.reset();
        decoder.reset();
    }
};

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

bool stopRequested(ConversionSink& sink) { return sink.cancelFlagged() || sink.cancelRequested(); }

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

// ---- the steps of one conversion ----
// convertFile runs them in this order: checkSettings, checkNames, openChain, claimOutput,
// normaliseLoudness (with a loudness target), startEncoder, pull, finishEncoder, tagOutput.
// A step that fails returns its reason and leaves what it opened to its caller's owners.

// What a conversion writes and from where, once checked.
struct Plan {
    OutputFormat format = OutputFormat::Wav;
    const EncoderProgram* program = nullptr;  // the encoder program; none for WAV and WMA
    bool rateOfSource = false;  // the output takes the source's rate
    bool floatSource = false;   // the decoder and mixer give float samples
    QByteArray outFile;         // the output's name as the system spells it
    QByteArray srcFile;
    OutputStamp before;  // what the output's path held before this conversion
};

// Check, the settings: takes s and fills in what it leaves open (the Opus bit rate); sets
// p's format, program and how the chain is fed. Touches no file. Returns why the settings
// cannot be converted with, or an empty text.
QString checkSettings(ConversionSettings& s, Plan& p)
{
    const OutputFormat format = p.format = s.format;
    p.program = programFor(format);
    // Opus is always fed the source's rate (opusenc encodes at 48 kHz and records it); FLAC
    // when asked to keep it.
    p.rateOfSource = format == OutputFormat::Opus || (format == OutputFormat::Flac && s.rate == 0);
    // FLAC and Opus decode to float: a 24-bit source keeps its resolution to the encoder.
    p.floatSource = format == OutputFormat::Flac || format == OutputFormat::Opus;
    if (format == OutputFormat::Opus && s.opusBitrate == 0)
        s.opusBitrate = defaultOpusKbps(s.channels) * 1000;
    if (format == OutputFormat::Flac && (s.flacLevel < 0 || s.flacLevel > 8))
        return QStringLiteral("FLAC compression level %1 is out of range; choose 0 to 8.").arg(s.flacLevel);
    if (format == OutputFormat::Opus && (s.opusBitrate < 32000 || s.opusBitrate > 256000))
        return QStringLiteral("Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.")
            .arg(s.opusBitrate / 1000);
    if ((s.rate <= 0 && !p.rateOfSource) || (s.channels != 1 && s.channels != 2))
        return QStringLiteral("The output format %1 Hz with %2 channels is not supported.")
            .arg(s.rate)
            .arg(s.channels);
    if ((format == OutputFormat::Mp3 || format == OutputFormat::Wma) && s.bitrate < 1000)
        return QStringLiteral("No bit rate is chosen for %1 output on the Format page.")
            .arg(outputFormatText(s.format));
    const double tempo = s.effectiveTempoPercent();
    if (!(tempo >= 50 && tempo <= 200) || s.keyShift < -12 || s.keyShift > 12)
        return QStringLiteral("Tempo %1% or key %2 is out of range.").arg(tempo).arg(s.keyShift);
    return {};
}

// Check, the names: sets p's file names and the stamp of what the output's path holds now;
// the output must be a new or regular file other than the source, and the encoder program
// installed. Touches no file. Returns why not, or an empty text.
QString checkNames(const QString& output, const QString& source, Plan& p)
{
    p.outFile = encodeOutputPath(output);
    if (p.outFile.isEmpty())
        return QStringLiteral("The output name %1 cannot be used as a file name on this system.").arg(quoted(output));
    p.srcFile = QFile::encodeName(source);
    p.before = OutputStamp::of(p.outFile);
    const QString outName = quoted(QFile::decodeName(p.outFile));
    if (p.before.isFolder())
        return QStringLiteral("The output %1 is a folder; choose another output name.").arg(outName);
    if (p.before.exists() && !p.before.isRegularFile())
        return QStringLiteral("The output %1 is not a regular file; choose another output name.").arg(outName);
    if (p.before.sameFileAs(OutputStamp::of(p.srcFile)))
        return QStringLiteral("The output %1 is the source file itself; a source is never overwritten.")
            .arg(nameOf(source));
    if (p.program && QStandardPaths::findExecutable(QLatin1String(p.program->program)).isEmpty())
        return missingProgram(*p.program);
    return {};
}

// Opens the output for writing once and closes it again, before any encoder starts, so
// that a folder that is missing or read-only gets a clear reason. Creates the file when it
// is missing (the caller's stamp decides whether it is removed). Returns why it cannot be
// written, or an empty text.
QString claimOutput(const QString& output, const QByteArray& outFile)
{
    const int fd = ::open(outFile.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return cannotWrite(output, errno);
    ::close(fd);
    return {};
}

// How a step that reads the source ended.
struct Ended {
    bool cancelled = false;
    QString failure;  // empty unless it failed
};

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
    const bool sourceAsIs = s.effectiveTempoPercent() == 100 && s.keyShift == 0 && !chain.useMixer;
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

// Why the encoder of p could not be started, from the engine's failure f of the attempt.
QString encoderStartFailure(const engine::Error& f, const Plan& p, const ConversionSettings& s, const QString& output)
{
    using engine::ErrorCode;
    if (p.program && f.code == ErrorCode::NoProgram)
        return missingProgram(*p.program);
    if (p.format == OutputFormat::Wma
        && (f.code == ErrorCode::Format || f.code == ErrorCode::IllegalParameter || f.code == ErrorCode::NotAvailable
            || f.code == ErrorCode::Codec))
        return QStringLiteral("The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.")
            .arg(s.bitrate / 1000)
            .arg(s.rate)
            .arg(s.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
    if (f.code == ErrorCode::Create || f.code == ErrorCode::FileOpen || f.code == ErrorCode::Write)
        return QStringLiteral("Cannot write %1: %2.").arg(nameOf(output), errorText(f));
    if (p.program)
        return QStringLiteral("The %1 encoder '%2' could not be started: %3.")
            .arg(QLatin1String(p.program->label), QLatin1String(p.program->program), errorText(f));
    return QStringLiteral("Cannot start writing %1: %2.").arg(nameOf(output), errorText(f));
}

// Why converting failed once the encoder ran, from the engine's failure f.
QString encodeFailure(const engine::Error& f, const EncoderProgram* program, const QString& output,
                      const QString& source)
{
    using engine::ErrorCode;
    const QString detail = QString::fromStdString(f.detail).simplified();
    if (f.code == ErrorCode::Read && !detail.isEmpty())  // "could not be read after 00:05: ..."
        return QStringLiteral("%1 %2.").arg(nameOf(source), detail);
    // The engine names the program, its exit status or signal and its own error line.
    if (f.code == ErrorCode::Encoder && program && detail.startsWith(QStringLiteral("The encoder '")))
        return detail.endsWith(QLatin1Char('.')) ? detail : detail + QLatin1Char('.');
    if (f.code == ErrorCode::Encoder && program)
        return QStringLiteral("The %1 encoder '%2' failed: %3.")
            .arg(QLatin1String(program->label), QLatin1String(program->program), errorText(f));
    if (f.code == ErrorCode::Write || f.code == ErrorCode::Encoder || f.code == ErrorCode::Create)
        return QStringLiteral("Writing %1 failed: %2.").arg(nameOf(output), errorText(f));
    return QStringLiteral("Converting %1 failed: %2.").arg(nameOf(source), errorText(f));
}

// The command line of p's encoder program for the settings, writing p.outFile.
std::vector<QByteArray> programArguments(const Plan& p, const ConversionSettings& s)
{
    switch (p.format) {
    case OutputFormat::Mp3:
        return LameArguments(s.rate, s.bitrate, p.outFile);
    case OutputFormat::Ogg:
        return OggencArguments(s.oggQuality, p.outFile);
    case OutputFormat::Flac:
        return FlacArguments(s.flacLevel, p.outFile);
    case OutputFormat::Opus:
        return OpusencArguments(s.opusBitrate, p.outFile);
    case OutputFormat::Wav:
    case OutputFormat::Wma:
        break;
    }
    return {};
}

// The encoder of a conversion: one on the chain's top stage (the WAV writer or an encoder
// program, taking every block the pull loop reads), or the WMA writer, which the pull loop
// feeds. Declared after the chain, so that it ends before the chain is freed.
struct OutputEncoder {
    engine::Encoder attached;
    engine::WmaEncoder wma;
};

// Start the encoder: attaches p's encoder to chain's top stage, or opens the WMA writer, into
// p.outFile. An encoder program's waits are bounded by s and keep sink pumped, a Cancel
// ending them. On failure nothing is attached and the reason is returned (the caller removes
// the output); else an empty text.
QString startEncoder(const Plan& p, const ConversionSettings& s, const Chain& chain, const QString& output,
                     ConversionSink& sink, OutputEncoder& e)
{
    const std::string outFile = p.outFile.toStdString();
    engine::Error failure;
    if (p.format == OutputFormat::Wav) {
        engine::Result<engine::Encoder> wav = engine::Encoder::startWav(chain.top, outFile);
        if (wav)
            e.attached = std::move(*wav);
        else
            failure = wav.error();
    } else if (p.format == OutputFormat::Wma) {
        engine::Result<engine::WmaEncoder> wma =
            engine::WmaEncoder::open(outFile, s.rate, s.channels, chain.info.samples, s.bitrate);
        if (wma)
            e.wma = std::move(*wma);
        else
            failure = wma.error();
    } else {
        const std::vector<QByteArray> args = programArguments(p, s);
        // FLAC keeps a source deeper than 16 bits at 24 bits.
        const bool deep =
            p.format == OutputFormat::Flac && s.flac24BitWhenDeeper && chain.sourceInfo.bitsPerSample > 16;
        std::vector<std::string> argv;
        argv.reserve(args.size());
        for (const QByteArray& a : args)
            argv.push_back(a.toStdString());
        engine::Result<engine::Encoder> program = engine::Encoder::startProgram(
            chain.top, argv, deep ? engine::ProgramInput::Pcm24 : engine::ProgramInput::Pcm16);
        if (program)
            e.attached = std::move(*program);
        else
            failure = program.error();
    }
    if (!failure.ok())
        return encoderStartFailure(failure, p, s, output);
    if (p.program) {
        e.attached.setTimeouts(std::chrono::seconds(std::max(1, s.encoderStallSeconds)),
                               std::chrono::seconds(std::max(1, s.encoderExitSeconds)));
        e.attached.setWaitProc([&sink]() {
            sink.pump();
            return !stopRequested(sink);
        });
    }
    return {};
}

// Why the output can no longer be written to: removed (with its folder) or replaced since
// the encoder opened it as `written`; an empty text while it is still there.
QString outputGone(const QByteArray& outFile, const OutputStamp& written, const QString& output)
{
    const OutputStamp now = OutputStamp::of(outFile);
    if (!now.exists())
        return QStringLiteral("Writing %1 failed: %2 (the output or its folder was removed).")
            .arg(nameOf(output), QString::fromLocal8Bit(std::strerror(errno)));
    if (!now.sameFileAs(written))
        return QStringLiteral("Writing %1 failed: another file took its place.").arg(nameOf(output));
    return {};
}

// How often the pull loop looks whether its output is still where the encoder opened it.
constexpr std::chrono::milliseconds kOutputCheckInterval{50};

// What the pull loop moved through.
struct Pulled : Ended {
    quint64 bytes = 0;
};

// Pull: moves the chain's audio to its end through the encoder e (the WMA writer is fed
// here) in blocks of kPullBlockBytes, into meter when there is one; the sink is pumped after
// every block and told the progress. Stops at the block in progress on Cancel, a failure of
// the chain or the encoder, or an output removed or replaced meanwhile (looked for every
// kOutputCheckInterval and after the last block). Owns nothing: the chain and the encoder
// stay the caller's, still open.
Pulled pull(const Plan& p, Chain& chain, OutputEncoder& e, analysis::LoudnessMeter* meter, ConversionSink& sink,
            const QString& output, const QString& source)
{
    const OutputStamp written = OutputStamp::of(p.outFile);
    auto nextCheck = std::chrono::steady_clock::now() + kOutputCheckInterval;
    const std::size_t frameBytes = std::size_t(chain.info.frameBytes());  // the tempo stage delivers float
    alignas(float) char block[kPullBlockBytes];
    Pulled r;
    while (!chain.top.ended()) {
        const engine::Result<std::size_t> n = chain.top.read(block, kPullBlockBytes);
        if (!n) {
            if (stopRequested(sink))  // Cancel pressed while the encoder program held us up
                r.cancelled = true;
            else
                r.failure = encodeFailure(n.error(), p.program, output, source);
            return r;
        }
        // The output (or its folder) removed or replaced meanwhile: the writes would go to
        // a file nobody can reach. A look at the file is a system call: not one per block.
        if (*n > 0 && std::chrono::steady_clock::now() >= nextCheck) {
            r.failure = outputGone(p.outFile, written, output);
            if (!r.failure.isEmpty())
                return r;
            nextCheck = std::chrono::steady_clock::now() + kOutputCheckInterval;
        }
        if (e.wma && *n > 0) {
            if (const engine::Status w = e.wma.write(block, *n); !w) {
                r.failure = encodeFailure(w.error(), p.program, output, source);
                return r;
            }
        }
        r.bytes += *n;
        if (meter)
            meter->add(reinterpret_cast<const float*>(block), *n / frameBytes);
        sink.pump();
        if (stopRequested(sink)) {
            r.cancelled = true;
            return r;
        }
        if (*n == 0)
            break;
        if (const std::optional<int> percent = percentRead(chain))
            sink.progress(*percent);
    }
    if (r.bytes > 0)
        r.failure = outputGone(p.outFile, written, output);
    return r;
}

// Finish, the encoder: ends an encoder program at once on Cancel, else completes the output
// and waits for the program (bounded, a Cancel meanwhile counts); closes the WMA writer. The
// first failure stays in r; a whole pull that decoded no audio, or left the output empty,
// fails. Leaves the chain open for the caller to free.
void finishEncoder(const Plan& p, OutputEncoder& e, ConversionSink& sink, const QString& output,
                   const QString& source, Pulled& r)
{
    if (r.cancelled && e.attached && p.program)
        e.attached.cancel();
    if (e.attached) {
        const engine::Status done = e.attached.finish();
        if (!done && r.failure.isEmpty() && !r.cancelled) {
            r.failure = encodeFailure(done.error(), p.program, output, source);
            if (stopRequested(sink))  // Cancel pressed while waiting for the program to finish
                r.cancelled = true;
        }
    }
    if (e.wma) {
        const engine::Status done = e.wma.finish();
        if (!done && r.failure.isEmpty() && !r.cancelled)
            r.failure = encodeFailure(done.error(), p.program, output, source);
    }
    if (r.cancelled || !r.failure.isEmpty())
        return;
    if (r.bytes == 0)
        r.failure = QStringLiteral("%1 holds no audio that could be decoded.").arg(nameOf(source));
    else if (OutputStamp::of(p.outFile).size() == 0)
        r.failure = QStringLiteral("Nothing was written to %1.").arg(nameOf(output));
}

// Finish, the tags: the audio in p.outFile is complete; copies the source's tags and cover
// with the tempo and key moved and, with meter, the ReplayGain figures. A tag problem is a
// note, never a failure. Returns the outcome with notes (those given first) and the meter.
ConversionOutcome tagOutput(const Plan& p, const QString& source, const ConversionSettings& s,
                            std::shared_ptr<analysis::LoudnessMeter> meter, QStringList notes)
{
    ConversionOutcome done{ConversionOutcome::Converted, {}, {}};
    const QString out = QFile::decodeName(p.outFile);
    const auto moveTags = [&s](tags::Tags& t) { moveTempoAndKeyTags(t, s); };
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

}  // namespace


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


ConversionOutcome convertFile(const QString& output, const QString& source, const ConversionSettings& requested,
                              ConversionSink& caller)
{
    ConversionSettings s = requested;  // a rate taken from the source is filled in by openChain
    Plan p;
    if (QString why = checkSettings(s, p); !why.isEmpty())
        return failed(why);
    if (QString why = checkNames(output, source, p); !why.isEmpty())
        return failed(why);
    // A normalisation reads the file twice: measuring, then converting.
    const bool normalise = s.loudnessTargetLufs.has_value();
    ProgressSpan sink(caller, normalise ? 50 : 0, normalise ? 50 : 100);
    Chain chain;
    if (QString why = openChain(p.srcFile, source, s, p.floatSource, p.rateOfSource, chain); !why.isEmpty())
        return failed(why);
    if (QString why = claimOutput(output, p.outFile); !why.isEmpty())
        return failed(why);
    // From here on a failure removes the output when this conversion created or changed it.
    const auto fail = [&](const QString& reason) {
        removeIfTouched(p.outFile, p.before);
        return failed(reason);
    };

    QStringList notes;
    if (normalise) {
        const Ended measured = normaliseLoudness(p, source, s, chain, caller, sink, notes);
        if (measured.cancelled) {
            removeIfTouched(p.outFile, p.before);
            return {ConversionOutcome::Cancelled, {}};
        }
        if (!measured.failure.isEmpty())
            return fail(measured.failure);
    }
    // The ReplayGain figures are those of the audio the encoder takes.
    std::shared_ptr<analysis::LoudnessMeter> meter;
    if (s.replayGainTags)
        meter = std::make_shared<analysis::LoudnessMeter>(chain.info.channels, chain.info.rate, false);

    OutputEncoder encoder;
    if (QString why = startEncoder(p, s, chain, output, sink, encoder); !why.isEmpty()) {
        chain.close();
        return fail(why);
    }
    Pulled pulled = pull(p, chain, encoder, meter.get(), sink, output, source);
    finishEncoder(p, encoder, sink, output, source, pulled);
    const QString shortfall = shortfallNote(chain.source);
    chain.close();

    if (pulled.cancelled) {
        // An encoder program's output is incomplete; the WAV and WMA writers' stays.
        if (p.program)
            removeIfTouched(p.outFile, p.before);
        return {ConversionOutcome::Cancelled, {}};
    }
    if (!pulled.failure.isEmpty())
        return fail(pulled.failure);
    notes.prepend(shortfall);
    return tagOutput(p, source, s, std::move(meter), notes);
}
