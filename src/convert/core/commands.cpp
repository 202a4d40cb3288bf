/*
 * Builds the lame and oggenc calls, as one line of text or as an argument list, both reading audio
 * from standard input ("-"), and turns an output path into the bytes the system takes.
 */
#include "convert/core/commands.h"

#include <QFile>
#include <QFileInfo>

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

// The bit rate comes in bits per second and is cut to whole kbps: 128000 gives "128". Six
// significant digits keep 11025 as "11.025" without padding 48000 beyond "48".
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

// Returns empty for a path that cannot be used, which checkNames reports as a failure. An absolute
// path also cannot be mistaken for an option by an encoder.
QByteArray encodeOutputPath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray encoded = QFile::encodeName(absolute);
    // Decoding back must give the same text: a character the file name encoding cannot hold would
    // otherwise silently name another file.
    if (encoded.isEmpty() || encoded.contains('\0') || QFile::decodeName(encoded) != absolute)
        return {};
    return encoded;
}
