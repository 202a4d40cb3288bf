#include "convert/core/outputformat.h"

QString outputFormatText(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Wav: return QStringLiteral("Wav");
    case OutputFormat::Mp3: return QStringLiteral("Mp3");
    case OutputFormat::Wma: return QStringLiteral("Wma");
    case OutputFormat::Ogg: return QStringLiteral("Ogg");
    case OutputFormat::Flac: return QStringLiteral("Flac");
    case OutputFormat::Opus: return QStringLiteral("Opus");
    }
    return {};
}

std::optional<OutputFormat> parseOutputFormat(const QString& text)
{
    for (OutputFormat format : kOutputFormats)
        if (outputFormatText(format) == text)
            return format;
    return std::nullopt;
}

std::optional<OutputFormat> outputFormatAt(int index)
{
    if (index < 0 || index >= int(kOutputFormats.size()))
        return std::nullopt;
    return kOutputFormats[size_t(index)];
}
