// Setting up a batch from its sources, the same for the window and for --convert: every
// output named once for the whole batch before any conversion starts, so that no two
// sources share one, and what is already known of each file put to use (its tempo and key
// for a target, its loudness for a normalisation). A file not known yet in target mode is
// analysed on its own worker, never here.
#pragma once

#include "analysis/analysis.h"
#include "convert/core/batch.h"
#include "convert/core/conversion.h"
#include "convert/core/namepattern.h"
#include "convert/core/naming.h"
#include "convert/core/tempokeyplan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// A source of the batch: a file, or a part of one (a track of a CD image) with a name, an
// output name and tags of its own.
struct BatchSource {
    QString path;
    QString label;     // a part: what the progress calls it ("disc.cue, track 03")
    QString nameFrom;  // a part: the path its output is named after ("folder/03 - Title.cue")
    std::optional<SourceRange> range;
    std::optional<TagOverride> tags;
    // The folder it was found below (an added folder, the working folder): with the folders
    // kept, its output lies as deep below the destination as it lies below root.
    QString root;

    BatchSource() = default;
    BatchSource(const QString& file) : path(file) {}  // NOLINT: a whole file stands for itself
};
QList<BatchSource> wholeFiles(const QStringList& paths);

// How outputs are named beyond the destination: a pattern of tag fields (namepattern.h; empty:
// the source's own name) and, with an other folder, the source's folders kept below it.
struct OutputNaming {
    QString pattern;
    bool keepFolders = false;
    bool operator==(const OutputNaming&) const = default;
};

// The fields a pattern reads for source: a part's own tags (a CD image's track), else the
// file's tags; the name is the source's (or the part's) without its extension.
NameFields nameFieldsOf(const BatchSource& source);

// What the source list or the analysis cache knows of a file.
struct KnownFigures {
    std::optional<double> bpm;
    std::optional<analysis::MusicalKey> key;
    std::optional<analysis::Loudness> loudness;  // integrated loudness and true peak
    std::optional<double> tuningHz;              // the frequency of A4 it is played at
};

struct BatchSetup {
    DestinationMode destination = DestinationMode::SameFolder;
    QString folder;  // the other folder's path
    // The resolved settings: the format names the outputs, a loudness target asks for the
    // sources' loudness.
    ConversionSettings settings;
    OutputNaming naming;
    // With a BPM or a key: each file converts to it (target mode).
    tempokey::Target target;
    // What is known of a file already; empty when nothing is (or while it is analysed).
    std::function<std::optional<KnownFigures>(const QString& source)> known;
    // Analyses a file on its worker (target mode, a file not known yet): the parts asked
    // for; it should return soon after stop is set. Empty: such a file converts unchanged.
    std::function<KnownFigures(const QString& source, unsigned parts, const std::atomic<bool>& stop)> analyse;
    // Without a target, a file's known tempo and key still tag its output (the window shows
    // them in its list); otherwise its own tags are moved.
    bool tagKnownFigures = false;
};

// The output of each source, in order, each told apart from every source of the batch and
// from every output named before it, the way an output that would take a source's place is.
// A pattern's fields are read once per source (fieldsOf, nameFieldsOf when empty).
QStringList batchOutputs(const QList<BatchSource>& sources, DestinationMode destination, const QString& folder,
                         OutputFormat format, const OutputNaming& naming = {},
                         const std::function<NameFields(const BatchSource&)>& fieldsOf = {});

// The batch's items for sources, in order. A part's loudness is its own: what is known of
// its file's is not used for it.
QList<BatchItem> setUpBatch(const QList<BatchSource>& sources, const BatchSetup& setup);
