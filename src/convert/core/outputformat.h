// The output formats. Their texts ("Wav", "Mp3", ...) are read once where they enter (the
// settings file, the Files page's combo box, the command line) and written back only there;
// everything in between holds an OutputFormat.
#pragma once

#include <QString>

#include <array>
#include <optional>

// In the order the Files page lists them: the settings file keeps that index.
enum class OutputFormat { Wav, Mp3, Wma, Ogg, Flac, Opus };

inline constexpr std::array<OutputFormat, 6> kOutputFormats{OutputFormat::Wav,  OutputFormat::Mp3,
                                                            OutputFormat::Wma,  OutputFormat::Ogg,
                                                            OutputFormat::Flac, OutputFormat::Opus};

// "Wav", "Mp3", "Wma", "Ogg", "Flac", "Opus": the text the combo box shows and the tags
// library takes.
QString outputFormatText(OutputFormat format);

// The format whose text is text, compared exactly ("wav" is none).
std::optional<OutputFormat> parseOutputFormat(const QString& text);

// The format at a list index of kOutputFormats; nothing outside the list.
std::optional<OutputFormat> outputFormatAt(int index);

inline int outputFormatIndex(OutputFormat format) { return int(format); }
