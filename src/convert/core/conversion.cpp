#include "convert/core/conversion.h"

#include "engine/handles.h"
#include "shared/core/enginefailure.h"
#include "shared/core/strman.h"

#include "convert/core/commands.h"
#include "convert/core/outputfile.h"
#include "engine/bass.h"
#include "tags/tags.h"

#include <QFile>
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

enum class Kind { Wav, Mp3, Wma, Ogg };

using Stream = engine::StreamHandle;

struct EncoderProgram {
    const char* program;  // looked up in PATH
    const char* label;    // "MP3"
    const char* package;  // the Debian package that installs it
};

constexpr EncoderProgram kLame{"lame", "MP3", "lame"};
constexpr EncoderProgram kOggenc{"oggenc", "OGG", "vorbis-tools"};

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

}  // namespace

ConversionOutcome convertFile(const QString& output, const QString& source, const ConversionSettings& s,
                              ConversionSink& sink)
{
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
    else
        return failed(QStringLiteral("Unknown output format %1; choose Wav, Mp3, Wma or Ogg.").arg(quoted(s.format)));
    if (s.rate <= 0 || (s.channels != 1 && s.channels != 2))
        return failed(QStringLiteral("The output format %1 Hz with %2 channels is not supported.")
                          .arg(s.rate).arg(s.channels));
    if ((kind == Kind::Mp3 || kind == Kind::Wma) && s.bitrate < 1000)
        return failed(QStringLiteral("No bit rate is chosen for %1 output on the Format page.").arg(s.format));
    if (s.tempoPosition < 50 || s.tempoPosition > 200 || s.keyShift < -12 || s.keyShift > 12)
        return failed(QStringLiteral("Tempo %1% or key %2 is out of range.").arg(s.tempoPosition).arg(s.keyShift));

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

    const EncoderProgram* program = kind == Kind::Mp3 ? &kLame : kind == Kind::Ogg ? &kOggenc : nullptr;
    if (program && QStandardPaths::findExecutable(QLatin1String(program->program)).isEmpty())
        return failed(missingProgram(*program));

    // ---- chain: decoder [-> mixer] -> tempo stage ----
    Stream decoder(BASS_StreamCreateFile(FALSE, srcFile.constData(), 0, 0, BASS_STREAM_DECODE));
    if (!decoder)
        return failed(QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), EngineFailure::last().text()));
    const HSTREAM sourceStream = decoder.get();  // owned by the chain from here on
    BASS_CHANNELINFO sourceInfo{};
    if (!BASS_ChannelGetInfo(decoder.get(), &sourceInfo))
        return failed(QStringLiteral("Cannot decode %1: %2.").arg(nameOf(source), EngineFailure::last().text()));

    // The output always has the chosen rate and channel count: anything the source does not
    // already have goes through the resampling mixer (so does every target but 44100 Hz stereo).
    const bool useMixer = s.rate != 44100 || s.channels == 1 || int(sourceInfo.freq) != s.rate
                       || int(sourceInfo.chans) != s.channels;
    Stream mixer;
    if (useMixer) {
        mixer.reset(BASS_Mixer_StreamCreate(DWORD(s.rate), DWORD(s.channels), BASS_STREAM_DECODE));
        if (!mixer || !BASS_Mixer_StreamAddChannel(mixer.get(), decoder.get(), BASS_MIXER_DOWNMIX))
            return failed(QStringLiteral("Cannot convert %1 to %2 Hz %3: %4.")
                              .arg(nameOf(source))
                              .arg(s.rate)
                              .arg(s.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"),
                                   EngineFailure::last().text()));
    }
    const HSTREAM below = useMixer ? mixer.get() : decoder.get();
    const DWORD stretcher = s.highQualityStretch ? DWORD(BASS_FX_TEMPO_HQ) : 0u;
    Stream chain(BASS_FX_TempoCreate(below, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT | stretcher));
    if (!chain)
        return failed(QStringLiteral("Cannot change the tempo of %1: %2.").arg(nameOf(source), EngineFailure::last().text()));
    // The tempo stage now owns the stage below it; the mixer does not own the decoder.
    if (useMixer)
        static_cast<void>(mixer.release());  // the tempo stage frees it
    else
        static_cast<void>(decoder.release());  // the stage above frees it
    const HSTREAM progressSource = useMixer ? decoder.get() : chain.get();

    // Key first, then tempo: two calls, each leaving the other unchanged.
    if (!BASS_FX_TempoSet(chain.get(), -100.0f, 0.0f, float(s.keyShift))
        || !BASS_FX_TempoSet(chain.get(), float(s.tempoPosition - 100), 0.0f, -100.0f))
        return failed(QStringLiteral("Cannot set tempo %1% and key %2 for %3: %4.")
                          .arg(s.tempoPosition)
                          .arg(s.keyShift)
                          .arg(nameOf(source), EngineFailure::last().text()));
    BASS_CHANNELINFO chainInfo{};
    if (!BASS_ChannelGetInfo(chain.get(), &chainInfo) || int(chainInfo.freq) != s.rate
        || int(chainInfo.chans) != s.channels)
        return failed(QStringLiteral("Cannot convert %1 to %2 Hz with %3 channels.")
                          .arg(nameOf(source))
                          .arg(s.rate)
                          .arg(s.channels));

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

    bool encoderAttached = false;
    engine::WmaEncoderHandle wma;
    switch (kind) {
    case Kind::Wav:
        encoderAttached = BASS_Encode_Start(chain.get(), outFile.constData(), BASS_ENCODE_PCM, nullptr, nullptr) != 0;
        break;
    case Kind::Mp3:
    case Kind::Ogg: {
        const std::vector<QByteArray> args = kind == Kind::Mp3 ? LameArguments(s.rate, s.bitrate, outFile)
                                                               : OggencArguments(s.oggQuality, outFile);
        std::vector<const char*> argv;
        argv.reserve(args.size() + 1);
        for (const QByteArray& a : args)
            argv.push_back(a.constData());
        argv.push_back(nullptr);
        encoderAttached = BASS_Encode_StartArgv(chain.get(), argv.data(), 0) != 0;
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
    char pullBuffer[kPullBlockBytes];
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
        sink.pump();
        if (stopRequested()) {
            cancelled = true;
            break;
        }
        if (n == 0)
            break;
        const qint64 position = qint64(useMixer ? BASS_Mixer_ChannelGetPosition(progressSource)
                                                : BASS_ChannelGetPosition(progressSource, BASS_POS_BYTE));
        const qint64 length = qint64(BASS_ChannelGetLength(progressSource, BASS_POS_BYTE));
        if (length > 0 && position >= 0) {
            const long double percent = std::nearbyint((long double)position / (long double)length * 100.0L);
            sink.progress(int(std::clamp<long double>(percent, 0.0L, 100.0L)));
        }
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
    const QString tagNote = tags::copyTags(source, QFile::decodeName(outFile), s.format);
    return {ConversionOutcome::Converted, {},
            shortfall.isEmpty() || tagNote.isEmpty() ? shortfall + tagNote : shortfall + QStringLiteral("; ") + tagNote};
}
