// The encoder programs, one table: `lame` for MP3, `oggenc` for OGG Vorbis, `flac` for FLAC
// and `opusenc` for Opus, each with its label, the Debian package that installs it and its
// command line. WAV and WMA have none: the engine writes them itself.
//
// Two forms of each command line: the command text the user sees (the test page shows it), and the
// argument vector the encoder is really started with. The process is started without a
// shell, so no character of a file name can change what the command does; the output is
// passed as an absolute path so that a name beginning with "-" cannot read as an option.
#pragma once

#include "convert/core/outputformat.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct ConversionSettings;

struct EncoderProgram {
    OutputFormat format;
    const char* program;  // looked up in PATH
    const char* label;    // "MP3"
    const char* package;  // the Debian package that installs it
    // The arguments it is started with for the settings (argv[0] is the program), writing
    // outputFile.
    std::vector<QByteArray> (*arguments)(const ConversionSettings& s, const QByteArray& outputFile);
    // The command text the test page shows for the settings, writing OutputPath.
    QString (*command)(const ConversionSettings& s, const QString& OutputPath);
};

// The program that writes format; none (nullptr) for WAV and WMA.
const EncoderProgram* encoderProgramFor(OutputFormat format);

// The command text of s's encoder program writing OutputPath; empty for WAV and WMA.
QString encoderCommandText(const ConversionSettings& s, const QString& OutputPath);

// "lame -b <kbps> - \"<OutputPath>\"": kbps is Bitrate (bits/s) / 1000, remainder dropped.
// Rate and Channels do not appear: the encoder reads them from the WAV header it is fed.
QString BuildLameCommand(int Rate, int Bitrate, int Channels, const QString& OutputPath);
// "oggenc -q <quality> - -o \"<OutputPath>\"". Only quality and OutputPath appear.
QString BuildOggencCommand(int Rate, int Bitrate, int Channels, const QString& OutputPath, int quality);

// "flac -<level> --ignore-chunk-sizes -s -f - -o \"<OutputPath>\"": level 0..8. The sample
// size comes from the WAV header it is fed (16 or 24 bits), whose sizes are those of a
// stream of unknown length (hence --ignore-chunk-sizes); -f because the output is created
// before the encoder starts.
QString BuildFlacCommand(int level, const QString& OutputPath);
// "opusenc --bitrate <kbps> --quiet - \"<OutputPath>\"": kbps is Bitrate (bits/s) / 1000.
// Fed the audio at the source's rate, opusenc encodes at 48 kHz and records that rate.
QString BuildOpusencCommand(int Bitrate, const QString& OutputPath);

// The arguments (argv[0] is the program) that start the encoders:
// {"lame","-b","128","--resample","44.1","-",out} and {"oggenc","-q","3","-","-o",out}.
// lame gets the output rate as well: left to itself it lowers the sample rate for low bit
// rates (44100 Hz at 32 Kbps would become 16000 Hz), and the output must have the rate
// chosen. outputFile is the file-system encoding of an absolute path (see encodeOutputPath).
std::vector<QByteArray> LameArguments(int Rate, int Bitrate, const QByteArray& outputFile);
std::vector<QByteArray> OggencArguments(int quality, const QByteArray& outputFile);
// {"flac","-5","--ignore-chunk-sizes","-s","-f","-","-o",out} and
// {"opusenc","--bitrate","128","--quiet","-",out}: the commands above, one by one.
std::vector<QByteArray> FlacArguments(int level, const QByteArray& outputFile);
std::vector<QByteArray> OpusencArguments(int Bitrate, const QByteArray& outputFile);

// The absolute path of path in the file-system encoding, or an empty array when the name
// cannot be passed to the file system faithfully (an embedded NUL, characters that do not
// survive the encoding). An empty path gives an empty array too.
QByteArray encodeOutputPath(const QString& path);
