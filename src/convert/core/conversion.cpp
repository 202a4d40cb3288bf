#include "convert/core/conversion.h"

#include "engine/handles.h"
#include "shared/core/enginefailure.h"
#include "shared/core/strman.h"

#include "analysis/analysis.h"
#include "convert/core/commands.h"
#include "convert/core/outputfile.h"
#include "convert/core/targetsettings.h"
#include "convert/core/tempokeyplan.h"
#include "engine/bass.h"
#include "tags/tags.h"

#include <QFile>
#include <QStringList>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ConversionSink::~ConversionSink() = default;

namespace {

enum class Kind { Wav, Mp3, Wma, Ogg, Flac, Opus };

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

using Stream = engine::StreamHandle;

struct EncoderProgram {
    const char* program;  // looked up in PATH
    const char* label;    // "MP3"
    const char* package;  // the Debian package that installs it
};

constexpr EncoderProgram kLame{"lame", "MP3", "lame"};
constexpr EncoderProgram kOggenc{"oggenc", "OGG", "vorbis-tools"};
constexpr EncoderProgram kFlac{"flac", "FLAC", "flac"};
constexpr EncoderProgram kOpusenc{"opusenc", "Opus", "opus-tools"};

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

// A source read to its end that holds less than it states: where it ends and what is missing.
QString shortfallNote(HSTREAM decoder)
{
    QWORD end = 0, stated = 0;
    if (!BASS_StreamGetShortfall(decoder, &end, &stated))
        return {};
    const auto ms = [&](QWORD bytes) { return int(std::lround(BASS_ChannelBytes2Seconds(decoder, bytes) * 1000.0)); };
    return QStringLiteral("the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)")
        .arg(FormatTimeText(ms(end)), FormatTimeText(ms(stated)), FormatTimeText(ms(stated) - ms(end)));
}

// Why the output file cannot be opened for writing, from errno of the attempt.
QString cannotWrite(const QString& output, int err)
{
    const QFileInfo info(output);
    if (err == ENOENT || err == ENOTDIR)
        return QStringLiteral("The folder %1 does not exist; choose an existing destination folder.")
            .arg(quoted(info.absolutePath()));
    if (err == EACCES || err == EPERM || err == EROFS)
        return QStringLiteral("Cannot write %1 in %2: %3; choose a folder you can write to.")
            .arg(quoted(info.fileName()), quoted(info.absolutePath()), QString::fromLocal8Bit(std::strerror(err)));
    if (err == ENOSPC || err == EDQUOT)
        return QStringLiteral("Cannot write %1: the disk is full.").arg(quoted(info.fileName()));
    return QStringLiteral("Cannot write %1: %2.").arg(quoted(info.absoluteFilePath()),
                                                       QString::fromLocal8Bit(std::strerror(err)));
}

// The chain of a conversion: decoder [-> resampling mixer] -> tempo and key stage (float).
// The stage on top is freed first (it frees the stages it owns), then the decoder.
struct Chain {
    Stream decoder;  // still held here when a mixer sits over it (the mixer does not own it)
    Stream top;
    bool useMixer = false;
    HSTREAM progressSource = 0;  // the decoder (read through the mixer) or the tempo stage
    BASS_CHANNELINFO info{};     // of the top stage: the output's rate and channels, float
    BASS_CHANNELINFO source{};   // of the decoder: the source's own rate, channels and bits per sample
    HSTREAM sourceHandle = 0;    // the decoder, also once a stage above owns it
};

// Builds the chain of source for the settings: an empty text, or why it cannot be built.
// floatSource: the decoder and mixer give float samples (a 24-bit source keeps its
// resolution to the encoder). rateOfSource: the output takes the source's rate, written to
// s.rate (kept within the tempo stage's 8000 to 192000 Hz).
QString openChain(const QByteArray& srcFile, const QString& source, ConversionSettings& s, bool floatSource,
                  bool rateOfSource, Chain& c)
{
    const DWORD sampleFlags = floatSource ? DWORD(BASS_SAMPLE_FLOAT) : 0u;
    c.decoder.reset(BASS_StreamCreateFile(FALSE, srcFile.constData(), 0, 0, BASS_STREAM_DECODE | sampleFlags));
    if (!c.decoder)
        return QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), EngineFailure::last().text());
    c.sourceHandle = c.decoder.get();
    BASS_CHANNELINFO& sourceInfo = c.source;
    if (!BASS_ChannelGetInfo(c.decoder.get(), &sourceInfo))
        return QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), EngineFailure::last().text());

    // The output always has the chosen rate and channel count: anything the source does not
    // already have goes through the resampling mixer (so does every target but 44100 Hz
    // stereo, except for FLAC and Opus, which pass a source already in the output's shape
    // straight on).
    if (rateOfSource)
        s.rate = std::clamp(int(sourceInfo.freq), 8000, 192000);
    c.useMixer = (!floatSource && (s.rate != 44100 || s.channels == 1)) || int(sourceInfo.freq) != s.rate
              || int(sourceInfo.chans) != s.channels;
    Stream mixer;
    if (c.useMixer) {
        mixer.reset(BASS_Mixer_StreamCreate(DWORD(s.rate), DWORD(s.channels), BASS_STREAM_DECODE | sampleFlags));
        if (!mixer || !BASS_Mixer_StreamAddChannel(mixer.get(), c.decoder.get(), BASS_MIXER_DOWNMIX))
            return QStringLiteral("Cannot convert %1 to %2 Hz %3: %4.")
                .arg(nameOf(source))
                .arg(s.rate)
                .arg(s.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"), EngineFailure::last().text());
    }
    const HSTREAM below = c.useMixer ? mixer.get() : c.decoder.get();
    const DWORD stretcher = s.highQualityStretch ? DWORD(BASS_FX_TEMPO_HQ) : 0u;
    c.top.reset(BASS_FX_TempoCreate(below, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT | stretcher));
    if (!c.top)
        return QStringLiteral("Cannot change the tempo of %1: %2.").arg(nameOf(source), EngineFailure::last().text());
    // The tempo stage now owns the stage below it; the mixer does not own the decoder.
    if (c.useMixer)
        static_cast<void>(mixer.release());  // the tempo stage frees it
    else
        static_cast<void>(c.decoder.release());  // the stage above frees it
    c.progressSource = c.useMixer ? c.decoder.get() : c.top.get();

    // Key first, then tempo: two calls, each leaving the other unchanged.
    const double tempo = s.effectiveTempoPercent();
    if (!BASS_FX_TempoSet(c.top.get(), -100.0f, 0.0f, float(s.keyShift))
        || !BASS_FX_TempoSet(c.top.get(), float(tempo - 100), 0.0f, -100.0f))
        return QStringLiteral("Cannot set tempo %1% and key %2 for %3: %4.")
            .arg(tempo)
            .arg(s.keyShift)
            .arg(nameOf(source), EngineFailure::last().text());
    if (!BASS_ChannelGetInfo(c.top.get(), &c.info) || int(c.info.freq) != s.rate || int(c.info.chans) != s.channels)
        return QStringLiteral("Cannot convert %1 to %2 Hz with %3 channels.").arg(nameOf(source)).arg(s.rate).arg(s.channels);
    return {};
}

// How far the chain has read its source, in percent; empty while that is not known.
std::optional<int> percentRead(const Chain& c)
{
    const qint64 position = qint64(c.useMixer ? BASS_Mixer_ChannelGetPosition(c.progressSource)
                                              : BASS_ChannelGetPosition(c.progressSource, BASS_POS_BYTE));
    const qint64 length = qint64(BASS_ChannelGetLength(c.progressSource, BASS_POS_BYTE));
    if (length <= 0 || position < 0)
        return std::nullopt;
    const long double percent = std::nearbyint((long double)position / (long double)length * 100.0L);
    return int(std::clamp<long double>(percent, 0.0L, 100.0L));
}

// Passes the caller's sink on with the progress mapped into [from, from + span] percent:
// a normalisation shows its measuring pass as the first half of the file.
class ProgressSpan : public ConversionSink {
public:
    ProgressSpan(ConversionSink& to, int from, int span) : to_(to), from_(from), span_(span) {}
    void progress(int percent) override { to_.progress(from_ + percent * span_ / 100); }
    void cover(int from, int span) { from_ = from, span_ = span; }
    void pump() override { to_.pump(); }
    bool cancelRequested() override { return to_.cancelFlagged() || to_.cancelRequested(); }

private:
    ConversionSink& to_;
    int from_, span_;
};

struct Measurement {
    std::optional<analysis::Loudness> loudness;  // empty for audio without audible content
    bool cancelled = false;
    EngineFailure failure{};  // code BASS_OK unless a pull failed
};

// The measuring pass of a normalisation: the chain pulled to its end into a loudness meter.
Measurement measureChain(const Chain& c, ConversionSink& sink)
{
    Measurement m;
    analysis::LoudnessMeter meter(int(c.info.chans), int(c.info.freq), false);  // no range: not needed
    alignas(float) char block[kPullBlockBytes];
    const DWORD frameBytes = DWORD(sizeof(float)) * c.info.chans;
    for (;;) {
        const DWORD n = BASS_ChannelGetData(c.top.get(), block, DWORD(kPullBlockBytes));
        if (n == DWORD(-1)) {
            m.failure = EngineFailure::last();
            return m;
        }
        meter.add(reinterpret_cast<const float*>(block), n / frameBytes);
        sink.pump();
        if (sink.cancelFlagged() || sink.cancelRequested()) {
            m.cancelled = true;
            return m;
        }
        if (n == 0)
            break;
        if (const std::optional<int> percent = percentRead(c))
            sink.progress(*percent);
    }
    m.loudness = meter.result();
    return m;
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
    ConversionSettings s = requested;  // a rate taken from the source is filled in below
    // A normalisation reads the file twice: measuring, then converting.
    const bool normalise = s.loudnessTargetLufs.has_value();
    ProgressSpan sink(caller, normalise ? 50 : 0, normalise ? 50 : 100);
    // ---- settings ----
    Kind kind;
    if (s.format == QLatin1String("Wav"))
        kind = Kind::Wav;
    else if (s.format == QLatin1String("Mp3"))
        kind = Kind::Mp3;
    else if (s.format == QLatin1String("Wma"))
        kind = Kind::Wma;
    else if (s.format == QLatin1String("Ogg"))
        kind = Kind::Ogg;
    else if (s.format == QLatin1String("Flac"))
        kind = Kind::Flac;
    else if (s.format == QLatin1String("Opus"))
        kind = Kind::Opus;
    else
        return failed(QStringLiteral("Unknown output format %1; choose Wav, Mp3, Wma, Ogg, Flac or Opus.")
                          .arg(quoted(s.format)));
    // Opus is always fed the source's rate (opusenc encodes at 48 kHz and records it); FLAC
    // when asked to keep it.
    const bool rateOfSource = kind == Kind::Opus || (kind == Kind::Flac && s.rate == 0);
    if (kind == Kind::Opus && s.opusBitrate == 0)
        s.opusBitrate = defaultOpusKbps(s.channels) * 1000;
    if (kind == Kind::Flac && (s.flacLevel < 0 || s.flacLevel > 8))
        return failed(QStringLiteral("FLAC compression level %1 is out of range; choose 0 to 8.").arg(s.flacLevel));
    if (kind == Kind::Opus && (s.opusBitrate < 32000 || s.opusBitrate > 256000))
        return failed(QStringLiteral("Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.")
                          .arg(s.opusBitrate / 1000));
    if ((s.rate <= 0 && !rateOfSource) || (s.channels != 1 && s.channels != 2))
        return failed(QStringLiteral("The output format %1 Hz with %2 channels is not supported.")
                          .arg(s.rate).arg(s.channels));
    if ((kind == Kind::Mp3 || kind == Kind::Wma) && s.bitrate < 1000)
        return failed(QStringLiteral("No bit rate is chosen for %1 output on the Format page.").arg(s.format));
    const double tempo = s.effectiveTempoPercent();
    if (!(tempo >= 50 && tempo <= 200) || s.keyShift < -12 || s.keyShift > 12)
        return failed(QStringLiteral("Tempo %1% or key %2 is out of range.").arg(tempo).arg(s.keyShift));

    // ---- names ----
    const QByteArray outFile = encodeOutputPath(output);
    if (outFile.isEmpty())
        return failed(QStringLiteral("The output name %1 cannot be used as a file name on this system.")
                          .arg(quoted(output)));
    const QByteArray srcFile = QFile::encodeName(source);
    const OutputStamp before = OutputStamp::of(outFile);
    if (before.isFolder())
        return failed(QStringLiteral("The output %1 is a folder; choose another output name.")
                          .arg(quoted(QFile::decodeName(outFile))));
    if (before.exists() && !before.isRegularFile())
        return failed(QStringLiteral("The output %1 is not a regular file; choose another output name.")
                          .arg(quoted(QFile::decodeName(outFile))));
    if (before.sameFileAs(OutputStamp::of(srcFile)))
        return failed(QStringLiteral("The output %1 is the source file itself; a source is never overwritten.")
                          .arg(nameOf(source)));

    const EncoderProgram* program = kind == Kind::Mp3  ? &kLame
                                  : kind == Kind::Ogg  ? &kOggenc
                                  : kind == Kind::Flac ? &kFlac
                                  : kind == Kind::Opus ? &kOpusenc
                                                       : nullptr;
    if (program && QStandardPaths::findExecutable(QLatin1String(program->program)).isEmpty())
        return failed(missingProgram(*program));

    // ---- chain: decoder [-> mixer] -> tempo stage ----
    // FLAC and Opus decode to float: a 24-bit source keeps its resolution to the encoder.
    const bool floatSource = kind == Kind::Flac || kind == Kind::Opus;
    Chain built;
    if (const QString why = openChain(srcFile, source, s, floatSource, rateOfSource, built); !why.isEmpty())
        return failed(why);
    Stream& decoder = built.decoder;
    Stream& chain = built.top;
    const BASS_CHANNELINFO& chainInfo = built.info;
    const HSTREAM sourceStream = built.sourceHandle;  // owned by the chain

    // ---- output ----
    // Open it once ourselves first: a clear reason when it cannot be written, before any
    // encoder starts.
    {
        const int fd = ::open(outFile.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd < 0)
            return failed(cannotWrite(output, errno));
        ::close(fd);
    }
    auto discardOutput = [&]() { removeIfTouched(outFile, before); };
    auto fail = [&](const QString& reason) {
        discardOutput();
        return failed(reason);
    };

    // ---- loudness: a measuring pass through a chain of its own, then one gain ----
    QStringList loudnessNotes;
    if (normalise) {
        Measurement measured;
        if (s.sourceLoudness && tempo == 100 && s.keyShift == 0 && !built.useMixer) {
            measured.loudness = s.sourceLoudness;  // the chain passes the source's own audio on
            sink.cover(0, 100);
        } else {
            Chain measuring;
            if (const QString why = openChain(srcFile, source, s, floatSource, rateOfSource, measuring); !why.isEmpty())
                return fail(why);
            ProgressSpan firstHalf(caller, 0, 50);
            measured = measureChain(measuring, firstHalf);
        }
        if (measured.cancelled) {
            discardOutput();
            return {ConversionOutcome::Cancelled, {}};
        }
        if (measured.failure.code != BASS_OK) {
            const EngineFailure& f = measured.failure;
            if (f.code == BASS_ERROR_READ && !f.detail.isEmpty())
                return fail(QStringLiteral("%1 %2.").arg(nameOf(source), f.detail));
            return fail(QStringLiteral("Measuring the loudness of %1 failed: %2.").arg(nameOf(source), f.text()));
        }
        if (!measured.loudness) {
            loudnessNotes << QStringLiteral("no audible content, so its loudness was kept as it is");
        } else {
            const LoudnessGain g = loudnessGain(*measured.loudness, *s.loudnessTargetLufs, s.loudnessCeilingDbtp);
            if (!BASS_ChannelSetGain(chain.get(), float(std::pow(10.0, g.gainDb / 20.0))))
                return fail(QStringLiteral("Cannot change the loudness of %1: %2.")
                                .arg(nameOf(source), EngineFailure::last().text()));
            if (g.atCeiling)
                loudnessNotes << QStringLiteral("loudness %1 instead of %2: the gain stops where the true peak "
                                                "reaches %3 dBTP")
                                     .arg(lufsText(g.reachedLufs), lufsText(*s.loudnessTargetLufs),
                                          QString::number(s.loudnessCeilingDbtp, 'f', 1)
                                              .replace(QLatin1Char('-'), QChar(0x2212)));
        }
    }
    // The ReplayGain figures are those of the audio the encoder takes.
    std::shared_ptr<analysis::LoudnessMeter> outputMeter;
    if (s.replayGainTags)
        outputMeter = std::make_shared<analysis::LoudnessMeter>(int(chainInfo.chans), int(chainInfo.freq));

    bool encoderAttached = false;
    engine::WmaEncoderHandle wma;
    switch (kind) {
    case Kind::Wav:
        encoderAttached = BASS_Encode_Start(chain.get(), outFile.constData(), BASS_ENCODE_PCM, nullptr, nullptr) != 0;
        break;
    case Kind::Mp3:
    case Kind::Ogg:
    case Kind::Flac:
    case Kind::Opus: {
        const std::vector<QByteArray> args = kind == Kind::Mp3  ? LameArguments(s.rate, s.bitrate, outFile)
                                           : kind == Kind::Ogg  ? OggencArguments(s.oggQuality, outFile)
                                           : kind == Kind::Flac ? FlacArguments(s.flacLevel, outFile)
                                                                : OpusencArguments(s.opusBitrate, outFile);
        // FLAC keeps a source deeper than 16 bits at 24 bits.
        const bool deep = kind == Kind::Flac && s.flac24BitWhenDeeper && built.source.origres > 16;
        std::vector<const char*> argv;
        argv.reserve(args.size() + 1);
        for (const QByteArray& a : args)
            argv.push_back(a.constData());
        argv.push_back(nullptr);
        encoderAttached = BASS_Encode_StartArgv(chain.get(), argv.data(), deep ? DWORD(BASS_ENCODE_24BIT) : 0u) != 0;
        break;
    }
    case Kind::Wma:
        wma.reset(BASS_WMA_EncodeOpenFile(DWORD(s.rate), DWORD(s.channels), chainInfo.flags & BASS_SAMPLE_FLOAT,
                                      DWORD(s.bitrate), outFile.constData()));
        break;
    }
    if (!encoderAttached && !wma) {
        const EngineFailure f = EngineFailure::last();
        chain.reset();
        decoder.reset();
        if (program && f.code == BASS_ERROR_NOPROGRAM)
            return fail(missingProgram(*program));
        if (kind == Kind::Wma && (f.code == BASS_ERROR_FORMAT || f.code == BASS_ERROR_ILLPARAM
                                  || f.code == BASS_ERROR_NOTAVAIL || f.code == BASS_ERROR_CODEC))
            return fail(QStringLiteral("The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.")
                            .arg(s.bitrate / 1000)
                            .arg(s.rate)
                            .arg(s.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo")));
        if (f.code == BASS_ERROR_CREATE || f.code == BASS_ERROR_FILEOPEN || f.code == BASS_ERROR_WRITE)
            return fail(QStringLiteral("Cannot write %1: %2.").arg(nameOf(output), f.text()));
        if (program)
            return fail(QStringLiteral("The %1 encoder '%2' could not be started: %3.")
                            .arg(QLatin1String(program->label), QLatin1String(program->program), f.text()));
        return fail(QStringLiteral("Cannot start writing %1: %2.").arg(nameOf(output), f.text()));
    }

    // Waits on an encoder program are bounded, and keep the sink pumped and Cancel seen.
    auto stopRequested = [&sink]() { return sink.cancelFlagged() || sink.cancelRequested(); };
    if (encoderAttached && program) {
        BASS_Encode_SetTimeouts(chain.get(), DWORD(std::max(1, s.encoderStallSeconds)) * 1000u,
                                DWORD(std::max(1, s.encoderExitSeconds)) * 1000u);
        BASS_Encode_SetWaitProc(chain.get(), [](HENCODE, void* user) -> BOOL {
            auto* waiting = static_cast<ConversionSink*>(user);
            waiting->pump();
            return waiting->cancelFlagged() || waiting->cancelRequested() ? FALSE : TRUE;
        }, &sink);
    }
    const OutputStamp written = OutputStamp::of(outFile);

    // ---- the pull loop ----
    alignas(float) char pullBuffer[kPullBlockBytes];
    quint64 pulled = 0;
    bool cancelled = false;
    QString failure;
    auto encodeFailure = [&](const EngineFailure& f) {
        if (f.code == BASS_ERROR_READ && !f.detail.isEmpty())  // "could not be read after 00:05: ..."
            return QStringLiteral("%1 %2.").arg(nameOf(source), f.detail);
        // The engine names the program, its exit status or signal and its own error line.
        if (f.code == BASS_ERROR_ENCODER && program && f.detail.startsWith(QStringLiteral("The encoder '")))
            return f.detail.endsWith(QLatin1Char('.')) ? f.detail : f.detail + QLatin1Char('.');
        if (f.code == BASS_ERROR_ENCODER && program)
            return QStringLiteral("The %1 encoder '%2' failed: %3.")
                .arg(QLatin1String(program->label), QLatin1String(program->program), f.text());
        if (f.code == BASS_ERROR_WRITE || f.code == BASS_ERROR_ENCODER || f.code == BASS_ERROR_CREATE)
            return QStringLiteral("Writing %1 failed: %2.").arg(nameOf(output), f.text());
        return QStringLiteral("Converting %1 failed: %2.").arg(nameOf(source), f.text());
    };
    while (BASS_ChannelIsActive(chain.get()) != BASS_ACTIVE_STOPPED) {
        const DWORD n = BASS_ChannelGetData(chain.get(), pullBuffer, DWORD(kPullBlockBytes));
        if (n == DWORD(-1)) {
            const EngineFailure f = EngineFailure::last();
            if (stopRequested()) {  // Cancel pressed while the encoder program held us up
                cancelled = true;
                break;
            }
            failure = encodeFailure(f);
            break;
        }
        // The output (or its folder) removed or replaced meanwhile: the writes would go to
        // a file nobody can reach.
        if (n > 0) {
            const OutputStamp now = OutputStamp::of(outFile);
            if (!now.exists()) {
                failure = QStringLiteral("Writing %1 failed: %2 (the output or its folder was removed).")
                              .arg(nameOf(output), QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            if (!now.sameFileAs(written)) {
                failure = QStringLiteral("Writing %1 failed: another file took its place.").arg(nameOf(output));
                break;
            }
        }
        if (wma && n > 0 && !BASS_WMA_EncodeWrite(wma.get(), pullBuffer, n)) {
            failure = encodeFailure(EngineFailure::last());
            break;
        }
        pulled += n;
        if (outputMeter)  // the tempo stage delivers float
            outputMeter->add(reinterpret_cast<const float*>(pullBuffer), n / (sizeof(float) * chainInfo.chans));
        sink.pump();
        if (stopRequested()) {
            cancelled = true;
            break;
        }
        if (n == 0)
            break;
        if (const std::optional<int> percent = percentRead(built))
            sink.progress(*percent);
    }

    // ---- teardown: encoder, WMA encoder, chain, decoder ----
    // On Cancel an encoder program is ended at once (its output is incomplete: removed below).
    if (cancelled && encoderAttached && program)
        BASS_Encode_Cancel(chain.get());
    if (encoderAttached && !BASS_Encode_Stop(chain.get()) && failure.isEmpty() && !cancelled) {
        failure = encodeFailure(EngineFailure::last());
        if (stopRequested())  // Cancel pressed while waiting for the program to finish
            cancelled = true;
    }
    if (wma && !wma.finish() && failure.isEmpty() && !cancelled)
        failure = encodeFailure(EngineFailure::last());
    const QString shortfall = shortfallNote(sourceStream);
    chain.reset();
    decoder.reset();

    if (cancelled) {
        if (encoderAttached && program)
            discardOutput();
        return {ConversionOutcome::Cancelled, {}};
    }
    if (failure.isEmpty() && pulled == 0)
        failure = QStringLiteral("%1 holds no audio that could be decoded.").arg(nameOf(source));
    if (failure.isEmpty()) {
        if (OutputStamp::of(outFile).size() == 0)
            failure = QStringLiteral("Nothing was written to %1.").arg(nameOf(output));
    }
    if (!failure.isEmpty())
        return fail(failure);
    // The audio is complete: tags last, and a tag problem is a note, never a failure.
    ConversionOutcome done{ConversionOutcome::Converted, {}, {}};
    if (outputMeter) {
        tags::ReplayGain gain;
        if (const std::optional<analysis::Loudness> l = outputMeter->result()) {
            gain.trackGainDb = tags::kReplayGainReferenceLufs - l->integratedLufs;
            gain.trackPeak = outputMeter->truePeakLinear();
        }
        loudnessNotes << tags::copyTags(source, QFile::decodeName(outFile), s.format, gain,
                                        [&s](tags::Tags& t) { moveTempoAndKeyTags(t, s); });
        done.loudness = std::move(outputMeter);
    } else {
        loudnessNotes << tags::copyTags(source, QFile::decodeName(outFile), s.format,
                                        [&s](tags::Tags& t) { moveTempoAndKeyTags(t, s); });
    }
    loudnessNotes.prepend(shortfall);
    loudnessNotes.removeAll(QString());
    done.notes = loudnessNotes.join(QStringLiteral("; "));
    return done;
}
