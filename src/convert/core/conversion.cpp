#include "convert/core/conversion.h"
#include "shared/core/pathbytes.h"
#include "shared/core/tempokeylimits.h"

#include "convert/core/encoders.h"
#include "convert/core/conversionsteps.h"
#include "convert/core/outputfile.h"
#include "convert/core/targetsettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ConversionSink::~ConversionSink() = default;

using namespace conversionstep;

namespace {

// Check, the settings: takes s and fills in what it leaves open (the Opus bit rate); sets
// p's format, program and how the chain is fed. Touches no file. Returns why the settings
// cannot be converted with, or an empty text.
QString checkSettings(ConversionSettings& s, Plan& p)
{
    const OutputFormat format = p.format = s.format;
    p.program = encoderProgramFor(format);
    // Opus is always fed the source's rate (opusenc encodes at 48 kHz and records it); FLAC
    // when asked to keep it.
    p.rateOfSource = format == OutputFormat::Opus || (format == OutputFormat::Flac && s.rate == 0);
    // Every format decodes to float: a float source above full scale keeps its shape until
    // the loudness gain (only the encoder's input clips), a 24-bit one its resolution.
    p.floatSource = true;
    if (format == OutputFormat::Opus && s.opusBitrate == 0)
        s.opusBitrate = defaultOpusKbps(s.channels) * 1000;
    if (format == OutputFormat::Flac && (s.flacLevel < 0 || s.flacLevel > 8))
        return QCoreApplication::translate("Conversion", "FLAC compression level %1 is out of range; choose 0 to 8.").arg(s.flacLevel);
    if (format == OutputFormat::Opus && (s.opusBitrate < 32000 || s.opusBitrate > 256000))
        return QCoreApplication::translate("Conversion", "Opus bit rate %1 Kbps is out of range; choose 32 to 256 Kbps.")
            .arg(s.opusBitrate / 1000);
    if ((s.rate <= 0 && !p.rateOfSource) || (s.channels != 1 && s.channels != 2))
        return QCoreApplication::translate("Conversion", "The output format %1 Hz with %2 channels is not supported.")
            .arg(s.rate)
            .arg(s.channels);
    if ((format == OutputFormat::Mp3 || format == OutputFormat::Wma) && s.bitrate < 1000)
        return QCoreApplication::translate("Conversion", "No bit rate is chosen for %1 output on the Format page.")
            .arg(outputFormatText(s.format));
    const double tempo = s.effectiveTempoPercent();
    if (!(tempo >= tempokey::kMinTempoPercent && tempo <= tempokey::kMaxTempoPercent) || s.keyShift < tempokey::kMinKeyShift ||
        s.keyShift > tempokey::kMaxKeyShift || s.cents < tempokey::kMinCents || s.cents > tempokey::kMaxCents)
        return QCoreApplication::translate("Conversion", "Tempo %1% or key %2 is out of range.").arg(tempo).arg(s.pitchSemitones());
    return {};
}

// Check, the names: sets p's file names and the stamp of what the output's path holds now;
// the output must be a new or regular file (or a symbolic link, which the finished output
// replaces)
// other than the source, and the encoder program installed. Touches no file. Returns why
// not, or an empty text.
QString checkNames(const QString& output, const QString& source, Plan& p)
{
    p.finalFile = encodeOutputPath(output);
    if (p.finalFile.isEmpty())
        return QCoreApplication::translate("Conversion", "The output name %1 cannot be used as a file name on this system.").arg(quoted(output));
    p.outFile = partFileName(p.finalFile);
    p.srcFile = pathToBytes(source);
    p.before = OutputStamp::of(p.finalFile);
    const QString outName = quoted(pathFromBytes(p.finalFile));
    if (p.before.isFolder())
        return QCoreApplication::translate("Conversion", "The output %1 is a folder; choose another output name.").arg(outName);
    if (p.before.exists() && !p.before.isRegularFile() && !p.before.isLink())
        return QCoreApplication::translate("Conversion", "The output %1 is not a regular file; choose another output name.").arg(outName);
    if (p.before.sameFileAs(OutputStamp::following(p.srcFile)))
        return QCoreApplication::translate("Conversion", "The output %1 is the source file itself; a source is never overwritten.")
            .arg(nameOf(source));
    if (p.program && QStandardPaths::findExecutable(QLatin1String(p.program->program)).isEmpty())
        return missingProgram(*p.program);
    return {};
}

// Creates the output's part file, before any encoder starts, so that a folder that is
// missing or read-only gets a clear reason. A part file left by an interrupted run (or a
// link in its place) is removed first: the new one is always this conversion's own, never
// written through a link. Sets the stamp the clean-up goes by. Returns why it cannot be
// written, or an empty text.
QString claimOutput(const QString& output, Plan& p)
{
    const OutputStamp stale = OutputStamp::of(p.outFile);
    struct stat link {};
    const bool isLink = ::lstat(p.outFile.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    if (stale.isFolder() && !isLink)
        return QCoreApplication::translate("Conversion", "%1 is a folder in the way of the output's part file %2; remove it.")
            .arg(quoted(pathFromBytes(p.outFile)), quoted(QFileInfo(output).fileName()));
    if (isLink || stale.exists())
        ::unlink(p.outFile.constData());
    const int fd = ::open(p.outFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return cannotWrite(output, errno);
    ::close(fd);
    p.partBefore = OutputStamp();
    return {};
}

// The complete output takes its name: the part file is renamed over it (an output that is
// replaced stays whole until then). Returns why not, or an empty text (the caller removes
// the part file).
QString takeFinalName(const QString& output, const Plan& p)
{
    if (::rename(p.outFile.constData(), p.finalFile.constData()) == 0)
        return {};
    return QCoreApplication::translate("Conversion", "The finished %1 could not take its name: %2.")
        .arg(quoted(QFileInfo(output).fileName()), QString::fromLocal8Bit(std::strerror(errno)));
}


}  // namespace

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
    if (QString why = claimOutput(output, p); !why.isEmpty())
        return failed(why);
    // From here on a failure or Cancel removes the part file: what lies under the output's
    // name is never touched before the output is complete.
    const auto fail = [&](const QString& reason) {
        removeIfTouched(p.outFile, p.partBefore);
        return failed(reason);
    };

    QStringList notes;
    std::optional<LoudnessGain> gain;
    if (normalise) {
        const Ended measured = normaliseLoudness(p, source, s, chain, caller, sink, notes, gain);
        if (measured.cancelled) {
            removeIfTouched(p.outFile, p.partBefore);
            return {ConversionOutcome::Cancelled, {}};
        }
        if (!measured.failure.isEmpty())
            return fail(measured.failure);
    }
    // One pass of a chain's audio through the encoder into the output. The ReplayGain
    // figures are those of the audio the encoder takes.
    std::shared_ptr<analysis::LoudnessMeter> meter;
    const auto encode = [&](Chain& c, ConversionSink& to) {
        meter.reset();
        if (s.replayGainTags)
            meter = std::make_shared<analysis::LoudnessMeter>(c.info.channels, c.info.rate, false);
        OutputEncoder encoder;
        if (QString why = startEncoder(p, s, c, output, to, encoder); !why.isEmpty()) {
            Pulled r;
            r.failure = why;
            return r;
        }
        Pulled r = pull(p, c, encoder, meter.get(), to, output, source);
        finishEncoder(p, encoder, to, output, source, r);
        return r;
    };
    // An encoder program's output is incomplete after a Cancel: its part file goes. The WAV
    // and WMA writers' is whole as far as it goes and takes the output's name (the caller
    // decides about it).
    const auto cancelled = [&]() -> ConversionOutcome {
        if (p.program || !takeFinalName(output, p).isEmpty())
            removeIfTouched(p.outFile, p.partBefore);
        return {ConversionOutcome::Cancelled, {}};
    };

    const Pulled pulled = encode(chain, sink);
    const QString shortfall = shortfallNote(chain.source);
    const QString damaged = damagedNote(chain.source);
    const QString rangeNote = chain.rangeNote;
    chain.close();
    if (pulled.cancelled)
        return cancelled();
    if (!pulled.failure.isEmpty())
        return fail(pulled.failure);

    if (gain) {
        // The figures of the file written: a lossy one is measured, and written once more with
        // the gain corrected when it misses them (progress stays at its end meanwhile).
        ProgressSpan done(caller, 100, 0);
        const WrittenCheck checked = checkWritten(p, s, *gain, done, [&](double gainDb) -> Ended {
            Chain again;
            QString why = openChain(p.srcFile, source, s, p.floatSource, p.rateOfSource, again);
            if (why.isEmpty())
                why = setLoudnessGain(source, again, gainDb);
            if (!why.isEmpty())
                return {false, why};
            return encode(again, done);
        });
        if (checked.cancelled)
            return cancelled();
        if (!checked.failure.isEmpty())
            return fail(checked.failure);
        notes << loudnessNotes(*gain, s, checked.written);
    }
    notes.prepend(damaged);
    notes.prepend(shortfall);
    notes.prepend(rangeNote);
    ConversionOutcome done = tagOutput(p, source, s, std::move(meter), notes);
    // Tag notes name the file as the user knows it.
    done.notes.replace(QFileInfo(pathFromBytes(p.outFile)).fileName(), QFileInfo(output).fileName());
    if (QString why = takeFinalName(output, p); !why.isEmpty())
        return fail(why);
    return done;
}
