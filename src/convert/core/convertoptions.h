// The command line of a conversion without a window ("--convert [options] FILE..."): its
// options as one table, read over the window's saved settings into what a batch needs.
// No widgets.
//
// Each option is one row of convertOptions(): its names, its value's name, the help line
// with the range, and the function that checks the value and writes it into the request.
// Rows apply in table order, so a row may rely on the rows above it (the bit rate on the
// format and the rate); checks that need every option are made once all rows have applied.
#pragma once

#include "convert/core/batchsetup.h"
#include "convert/core/conversion.h"
#include "convert/core/naming.h"
#include "convert/core/tempokeyplan.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What happens to an output that exists already.
enum class ExistingOutputs {
    Report,     // skipped, and the run does not count as complete (exit status 1)
    Overwrite,  // replaced
    Skip,       // skipped by choice
};

struct ConvertRequest {
    ConversionSettings settings;
    DestinationMode destination = DestinationMode::SameFolder;
    QString folder;  // OtherFolder: an existing folder, absolute
    ExistingOutputs existing = ExistingOutputs::Report;
    int jobs = 0;          // conversions at once; 0: one per core
    // --to-bpm and --to-key: each file's tempo and key come from its analysis. Neither:
    // the settings' fixed tempo and key for every file.
    std::optional<double> targetBpm;
    std::optional<analysis::MusicalKey> targetKey;
    // --tune-a440: each file's cents from its detected tuning, to A = 440 Hz.
    bool tuneA440 = false;
    QStringList inputs;    // files and folders as named, made absolute, in the order given
    bool recursive = false;  // a folder stands for the audio files below it, not only in it
    OutputNaming naming;     // --name-pattern, --keep-folders
};

// What the rows read and write while the command line is applied.
struct ConvertParseState {
    ConvertRequest request;
    QStringList savedLines;          // the settings file's lines; none with --defaults
    QString workingFolder;
    std::optional<int> kbps;         // --bitrate, checked against the format once all rows applied
    bool channelsGiven = false;
    bool qualityGiven = false;
    bool levelGiven = false;
    bool rateGiven = false;
    QString filesFrom;               // --files-from: the list's path, "-" for standard input
    bool nullSeparated = false;      // --null: the list's names end with NUL, not a newline
};

struct ConvertOption {
    QStringList names;     // long name first; one-letter names are given with one dash
    QString valueName;     // empty: a switch
    QString description;   // the help text, with the range of the value
    // Checks value (empty for a switch) and writes it; returns the reason when it is out of
    // range or does not fit ("must be 50 to 200"), which becomes a usage error naming the
    // option. Empty: the option is only read elsewhere (--defaults, --help).
    std::function<QString(ConvertParseState&, const QString& value)> apply;
    QStringList conflicts{};  // options that cannot be given with this one
};

// A time in a source as --start and --end take it: seconds with decimals ("75.5"), or
// minutes and seconds ("1:15.500"), or hours, minutes and seconds ("1:01:15.5"); empty when
// it is none of these or negative.
std::optional<double> parseSourceTime(const QString& text);

// The names in a --files-from list: separated by newlines (or NULs when nullSeparated),
// empty ones left out, each as the file system spells it (QFile::decodeName).
QStringList splitFileList(const QByteArray& list, bool nullSeparated);

// Every option of the command, in the order they apply.
const std::vector<ConvertOption>& convertOptions();

struct ConvertCommandLine {
    enum Outcome { Run, Help, UsageError } outcome = UsageError;
    // Help: the help text. UsageError: what is wrong, naming the option (and its range),
    // followed by a line that points to --help.
    QString message;
    ConvertRequest request;
};

// True when arguments (the program's name first) ask for a conversion without a window:
// "--convert" or "-c" before any "--".
bool isConvertCommand(const QStringList& arguments);

// Reads arguments (the program's name first). The options left out take the window's saved
// values from savedLines(), which is only called without --defaults.
ConvertCommandLine parseConvertCommandLine(const QStringList& arguments, const QString& workingFolder,
                                           const std::function<QStringList()>& savedLines);
