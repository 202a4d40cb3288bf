/*
 * Builds, for the formats written by an outside encoder, both the command text shown to the user
 * and the argument vector the process starts with. Each row of one constant table ties a format to
 * a pair of small adapters that pick the settings that encoder needs. encoderCommandText finds the
 * row through encoderProgramFor and calls its text adapter; the vector adapter is reached through
 * the row itself. The FLAC and Opus texts are derived from their argument vectors, while the LAME
 * and oggenc texts are spelled out separately, so a changed option there has to be edited in both
 * places.
 */
#include "convert/core/encoders.h"

#include "shared/core/pathbytes.h"
#include "convert/core/conversion.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString BuildLameCommand(int /*Rate*/, int Bitrate, int /*Channels*/, const QString& OutputPath)
{
    return QStringLiteral("lame ") + QStringLiteral("-b ") + QString::number(Bitrate / 1000)
         + QStringLiteral(" ") + QStringLiteral("- ") + QLatin1Char('"') + OutputPath + QLatin1Char('"');
}

QString BuildOggencCommand(int /*Rate*/, int /*Bitrate*/, int /*Channels*/, const QString& OutputPath, int quality)
{
    return QStringLiteral("oggenc ") + QStringLiteral("-q ") + QString::number(quality) + QStringLiteral(" ")
         + QStringLiteral("- ") + QStringLiteral("-o ") + QLatin1Char('"') + OutputPath + QLatin1Char('"');
}

std::vector<QByteArray> LameArguments(int Rate, int Bitrate, const QByteArray& outputFile)
{
    // lame takes the rate in kHz: 8, 11.025, 22.05, 44.1, 48...
    return {QByteArrayLiteral("lame"),       QByteArrayLiteral("-b"), QByteArray::number(Bitrate / 1000),
            QByteArrayLiteral("--resample"), QByteArray::number(Rate / 1000.0, 'g', 6),
            QByteArrayLiteral("-"),          outputFile};
}

std::vector<QByteArray> OggencArguments(int quality, const QByteArray& outputFile)
{
    return {QByteArrayLiteral("oggenc"), QByteArrayLiteral("-q"), QByteArray::number(quality),
            QByteArrayLiteral("-"), QByteArrayLiteral("-o"), outputFile};
}

namespace {

// The command text of an argument vector whose last element is the output path.
QString commandText(const std::vector<QByteArray>& args, const QString& OutputPath)
{
    // The loop stops one short of the end, so the last element is never printed and callers may
    // pass an empty one; the path is then added as text, in quotes. Writing i + 1 < size() rather
    // than i < size() - 1 keeps an empty vector from wrapping the unsigned size.
    QString text;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        text += QString::fromLatin1(args[i]) + QLatin1Char(' ');
    return text + QLatin1Char('"') + OutputPath + QLatin1Char('"');
}

}  // namespace

QString BuildFlacCommand(int level, const QString& OutputPath)
{
    return commandText(FlacArguments(level, {}), OutputPath);
}

QString BuildOpusencCommand(int Bitrate, const QString& OutputPath)
{
    return commandText(OpusencArguments(Bitrate, {}), OutputPath);
}

std::vector<QByteArray> FlacArguments(int level, const QByteArray& outputFile)
{
    // The clamp keeps the option well formed: 12 gives "-8" and -3 gives "-0", not "--3".
    // BuildFlacCommand goes through here, so the text shows the clamped level too.
    return {QByteArrayLiteral("flac"), QByteArrayLiteral("-") + QByteArray::number(std::clamp(level, 0, 8)),
            QByteArrayLiteral("--ignore-chunk-sizes"), QByteArrayLiteral("-s"), QByteArrayLiteral("-f"),
            QByteArrayLiteral("-"), QByteArrayLiteral("-o"), outputFile};
}

std::vector<QByteArray> OpusencArguments(int Bitrate, const QByteArray& outputFile)
{
    return {QByteArrayLiteral("opusenc"), QByteArrayLiteral("--bitrate"), QByteArray::number(Bitrate / 1000),
            QByteArrayLiteral("--quiet"), QByteArrayLiteral("-"), outputFile};
}

QByteArray encodeOutputPath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    // Made absolute before encoding, so "-x.mp3" becomes a path starting with "/" that no encoder
    // can read as an option.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Decoding the bytes again must give the same text; otherwise the encoder would write to a
    // file of another name. Callers have to treat the empty result as a refusal.
    const QByteArray encoded = pathToBytes(absolute);
    if (encoded.isEmpty() || encoded.contains('\0') || pathFromBytes(encoded) != absolute)
        return {};
    return encoded;
}

namespace {

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// EncoderProgram. Both lambdas of a row must read the same setting (bitrate, oggQuality, flacLevel
// or opusBitrate), or the text shown would differ from what runs.
constexpr EncoderProgram kEncoders[] = {
    {OutputFormat::Mp3, "lame", "MP3", "lame",
     [](const ConversionSettings& s, const QByteArray& out) { return LameArguments(s.rate, s.bitrate, out); },
     [](const ConversionSettings& s, const QString& path) { return BuildLameCommand(s.rate, s.bitrate, s.channels, path); }},
    {OutputFormat::Ogg, "oggenc", "OGG", "vorbis-tools",
     [](const ConversionSettings& s, const QByteArray& out) { return OggencArguments(s.oggQuality, out); },
     [](const ConversionSettings& s, const QString& path) {
         return BuildOggencCommand(s.rate, s.bitrate, s.channels, path, s.oggQuality);
     }},
    {OutputFormat::Flac, "flac", "FLAC", "flac",
     [](const ConversionSettings& s, const QByteArray& out) { return FlacArguments(s.flacLevel, out); },
     [](const ConversionSettings& s, const QString& path) { return BuildFlacCommand(s.flacLevel, path); }},
    {OutputFormat::Opus, "opusenc", "Opus", "opus-tools",
     [](const ConversionSettings& s, const QByteArray& out) { return OpusencArguments(s.opusBitrate, out); },
     [](const ConversionSettings& s, const QString& path) { return BuildOpusencCommand(s.opusBitrate, path); }},
};

}  // namespace

// The pointer refers into the constant table: it stays valid for the whole run and is not to be
// freed.
const EncoderProgram* encoderProgramFor(OutputFormat format)
{
    for (const EncoderProgram& e : kEncoders)
        if (e.format == format)
            return &e;
    return nullptr;
}

QString encoderCommandText(const ConversionSettings& s, const QString& OutputPath)
{
    const EncoderProgram* e = encoderProgramFor(s.format);
    return e ? e->command(s, OutputPath) : QString();
}
