#include "convert/core/conversionsteps.h"

#include "shared/core/enginefailure.h"
#include "shared/core/pathbytes.h"
#include "shared/core/strman.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace conversionstep {

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString nameOf(const QString& path) { return quoted(QFileInfo(path).fileName()); }

QString missingProgram(const EncoderProgram& p)
{
    return QCoreApplication::translate("Conversion", "The %1 encoder '%2' was not found; install the %3 package.")
        .arg(QLatin1String(p.label), QLatin1String(p.program), QLatin1String(p.package));
}

namespace {

QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

}  // namespace

ConversionOutcome failed(const QString& reason) { return {ConversionOutcome::Failed, oneLine(reason)}; }

// Why the output file cannot be opened for writing, from errno of the attempt.
QString cannotWrite(const QString& output, int err)
{
    const QFileInfo info(output);
    // A folder that exists and still gives ENOENT takes no new files (/proc, /sys).
    struct stat folder {};
    const bool folderExists = ::stat(pathToBytes(info.absolutePath()).constData(), &folder) == 0 && S_ISDIR(folder.st_mode);
    if ((err == ENOENT || err == ENOTDIR) && !folderExists)
        return QCoreApplication::translate("Conversion", "The folder %1 does not exist; choose an existing destination folder.")
            .arg(quoted(info.absolutePath()));
    if (err == ENOENT)
        return QCoreApplication::translate("Conversion", "Cannot write %1 in %2: the folder takes no new files; choose a folder you can write to.")
            .arg(quoted(info.fileName()), quoted(info.absolutePath()));
    if (err == EACCES || err == EPERM || err == EROFS)
        return QCoreApplication::translate("Conversion", "Cannot write %1 in %2: %3; choose a folder you can write to.")
            .arg(quoted(info.fileName()), quoted(info.absolutePath()), QString::fromLocal8Bit(std::strerror(err)));
    if (err == ENOSPC || err == EDQUOT)
        return QCoreApplication::translate("Conversion", "Cannot write %1: the disk is full.").arg(quoted(info.fileName()));
    return QCoreApplication::translate("Conversion", "Cannot write %1: %2.").arg(quoted(info.absoluteFilePath()),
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
        return brief || seconds < 1.0 ? QLocale().toString(seconds, 'f', 2) + QStringLiteral(" s")
                                      : FormatTimeText(int(std::lround(seconds * 1000.0)));
    };
    return QCoreApplication::translate("Conversion", "the source ends at %1 of the %2 it states: %3 is missing (the file is incomplete)")
        .arg(text(cut->endSeconds), text(cut->statedSeconds), text(cut->statedSeconds - cut->endSeconds));
}

QString damagedNote(const engine::StreamRef& decoder)
{
    const std::optional<engine::DamagedSamples> d = decoder.damagedSamples();
    if (!d)
        return {};
    const QString first = FormatTimeText(int(std::lround(d->firstSeconds * 1000.0)));
    const int count = d->count > std::uint64_t(INT_MAX) ? INT_MAX : int(d->count);
    if (count == 1)
        return QCoreApplication::translate("Conversion",
                                           "1 damaged sample in the source (not a number, infinite or far beyond "
                                           "full scale; the first at %1) was written as silence")
            .arg(first);
    return QCoreApplication::translate("Conversion",
                                       "%n damaged samples in the source (not a number, infinite or far beyond "
                                       "full scale; the first at %1) were written as silence",
                                       nullptr, count)
        .arg(first);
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
        return QCoreApplication::translate("Conversion", "The WMA encoder cannot write %1 Kbps at %2 Hz %3; choose another bit rate.")
            .arg(s.bitrate / 1000)
            .arg(s.rate)
            .arg(s.channels == 1 ? QCoreApplication::translate("Conversion", "mono")
                                 : QCoreApplication::translate("Conversion", "stereo"));
    if (f.code == ErrorCode::Create || f.code == ErrorCode::FileOpen || f.code == ErrorCode::Write)
        return QCoreApplication::translate("Conversion", "Cannot write %1: %2.").arg(nameOf(output), errorText(f));
    if (p.program)
        return QCoreApplication::translate("Conversion", "The %1 encoder '%2' could not be started: %3.")
            .arg(QLatin1String(p.program->label), QLatin1String(p.program->program), errorText(f));
    return QCoreApplication::translate("Conversion", "Cannot start writing %1: %2.").arg(nameOf(output), errorText(f));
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
        return QCoreApplication::translate("Conversion", "The %1 encoder '%2' failed: %3.")
            .arg(QLatin1String(program->label), QLatin1String(program->program), errorText(f));
    if (f.code == ErrorCode::Write || f.code == ErrorCode::Encoder || f.code == ErrorCode::Create)
        return QCoreApplication::translate("Conversion", "Writing %1 failed: %2.").arg(nameOf(output), errorText(f));
    return QCoreApplication::translate("Conversion", "Converting %1 failed: %2.").arg(nameOf(source), errorText(f));
}

}  // namespace conversionstep
