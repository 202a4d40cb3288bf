/*
 * Turns a list of sources into conversion items in two passes. The first walks the sources in
 * order and settles every output name, passing each candidate through a pattern and folder step
 * and then a test against all sources and the names already given out. The second pairs those
 * names with the sources by index and attaches what the converter needs: loudness already known, a
 * ready tempo and key plan, or a callback that works the plan out later on the worker.
 */
#include "convert/core/batchsetup.h"

#include "shared/core/pathidentity.h"
#include "tags/tags.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

QList<BatchSource> wholeFiles(const QStringList& paths)
{
    QList<BatchSource> sources;
    sources.reserve(paths.size());
    for (const QString& path : paths)
        sources.append(BatchSource(path));
    return sources;
}

NameFields nameFieldsOf(const BatchSource& source)
{
    NameFields f;
    // Only the last extension goes: "folder/03 - Title.cue" gives "03 - Title", and "a.b.flac"
    // gives "a.b".
    f.name = QFileInfo(source.nameFrom.isEmpty() ? source.path : source.nameFrom).completeBaseName();
    // A part's own tags are taken as a whole: the file is not read, and a field empty there stays
    // empty for the pattern.
    if (source.tags) {
        const TagOverride& t = *source.tags;
        f.title = t.title;
        f.artist = t.artist;
        f.album = t.album;
        f.albumArtist = t.albumArtist;
        f.genre = t.genre;
        f.date = t.date;
        f.composer = t.composer;
        f.track = t.track;
        return f;
    }
    tags::Tags t;
    // An empty text means the tags were read; otherwise every field but the name keeps its
    // default.
    if (tags::readTags(source.path, t).isEmpty()) {
        f.title = t.title;
        f.artist = t.artist;
        f.album = t.album;
        f.albumArtist = t.albumArtist;
        f.genre = t.genre;
        f.date = t.date;
        f.composer = t.composer;
        f.track = t.track;
        f.disc = t.disc;
    }
    return f;
}

namespace {

// What an output is named after, placed where naming puts it: the folders below root kept
// under the other folder, the name a pattern gives. Named in the "same folder" way (the
// extension replaced) whenever it is placed here.
QString placedName(const BatchSource& source, DestinationMode& destination, const QString& folder,
                   const OutputNaming& naming, const std::function<NameFields(const BatchSource&)>& fieldsOf)
{
    const QString& nameFrom = source.nameFrom.isEmpty() ? source.path : source.nameFrom;
    const bool keep = naming.keepFolders && destination == DestinationMode::OtherFolder && !source.root.isEmpty();
    // Nothing to place: destination stays as the caller set it, so BuildOutputPath still applies
    // the folder itself.
    if (naming.pattern.isEmpty() && !keep)
        return nameFrom;
    const QFileInfo from(nameFrom);
    QString base = destination == DestinationMode::OtherFolder ? QDir::cleanPath(folder) : from.absolutePath();
    if (keep) {
        // With root /music, /music/a/b/x.flac gives "a/b", which is added to the base. A file
        // directly in root gives ".", and one outside it a path starting with "..": both go
        // straight into the base folder.
        const QString below = QDir(source.root).relativeFilePath(QFileInfo(source.path).absolutePath());
        if (below != QLatin1String(".") && !below.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(below))
            base += QLatin1Char('/') + below;
    }
    QString name = from.fileName();
    if (!naming.pattern.isEmpty()) {
        const std::optional<QString> expanded =
            expandNamePattern(naming.pattern, fieldsOf ? fieldsOf(source) : nameFieldsOf(source), QString());
        // A pattern that fails or expands to nothing leaves the source's file name. The added ".x"
        // protects dots in the text: "No. 5" would otherwise lose what follows its dot when the
        // extension is replaced.
        if (expanded && !expanded->isEmpty())
            name = *expanded + QStringLiteral(".x");  // an extension for the format's to replace
    }
    // The folder is now part of the returned path, so the caller's mode must change with it or the
    // folder would be applied a second time.
    destination = DestinationMode::SameFolder;
    return base + QLatin1Char('/') + name;
}

}  // namespace

QStringList batchOutputs(const QList<BatchSource>& sources, DestinationMode destination, const QString& folder,
                         OutputFormat format, const OutputNaming& naming,
                         const std::function<NameFields(const BatchSource&)>& fieldsOf)
{
    QStringList paths;
    paths.reserve(sources.size());
    for (const BatchSource& source : sources)
        paths << source.path;
    // Built from the whole list before any naming, so an early output cannot take the place of a
    // source that comes later.
    const PathIdentitySet sourceSet(paths);
    // Outputs need not exist yet: their canonical spelling tells them apart.
    QSet<QString> named;
    QStringList outputs;
    outputs.reserve(sources.size());
    for (const BatchSource& source : sources) {
        const auto taken = [&](const QString& path) {
            return sourceSet.contains(path) || SameFile(path, source.path) || named.contains(CanonicalPathForm(path));
        };
        // A fresh copy for each source, since placedName may change it and the next source must
        // start from the requested mode.
        DestinationMode mode = destination;
        const QString nameFrom = placedName(source, mode, folder, naming, fieldsOf);
        const QString output = BuildOutputPath(nameFrom, mode, folder, outputFormatText(format), taken);
        // Recorded before the next source is named: with a/x.wav and b/x.flac going to one folder,
        // the second finds x taken.
        named.insert(CanonicalPathForm(output));
        outputs << output;
    }
    return outputs;
}

QList<BatchItem> setUpBatch(const QList<BatchSource>& sources, const BatchSetup& setup)
{
    const QStringList outputs =
        batchOutputs(sources, setup.destination, setup.folder, setup.settings.format, setup.naming);
    const bool placed = !setup.naming.pattern.isEmpty() || setup.naming.keepFolders;
    const tempokey::Target& target = setup.target;
    const bool targeted = target.bpm || target.key || target.tuneA440;
    const bool normalise = setup.settings.loudnessTargetLufs.has_value();
    // One analysis pass on the worker gives what the target and the normalisation need.
    const unsigned parts = (target.bpm ? analysis::Tempo : 0u) | (target.key ? analysis::Key : 0u)
                         | (target.tuneA440 ? analysis::TuningPart : 0u) | (normalise ? analysis::LoudnessPart : 0u);

    QList<BatchItem> items;
    items.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const BatchSource& source = sources.at(i);
        BatchItem item(source.path, outputs.at(i));
        item.label = source.label;
        item.range = source.range;
        item.tagOverride = source.tags;
        item.makeFolder = placed;
        const std::optional<KnownFigures> known = setup.known ? setup.known(item.source) : std::nullopt;
        // A whole file's loudness would be wrong for a range, so a range leaves this empty.
        if (known && normalise && !item.range)
            item.sourceLoudness = known->loudness;
        // Whatever known returns is used as it stands, even with figures missing; analyse is set
        // up only when it returns nothing.
        if (known) {
            if (targeted || (setup.tagKnownFigures && (known->bpm || known->key)))
                item.plan = tempokey::planFile(known->bpm, known->key, target, known->tuningHz);
        } else if (targeted && setup.analyse) {
            // Shared by the item and its callback, so the loudness found on the worker reaches the
            // item even after it is moved into the list. It stays empty for a range.
            auto measured = std::make_shared<std::optional<analysis::Loudness>>();
            item.measuredLoudness = measured;
            const bool whole = !item.range;
            // Everything is captured by value, target included though it is a reference here,
            // because the callback runs after this function has returned.
            item.planOnWorker = [analyse = setup.analyse, source = item.source, target, parts, measured,
                                 whole](const std::atomic<bool>& stop) {
                const KnownFigures found = analyse(source, whole ? parts : parts & ~unsigned(analysis::LoudnessPart), stop);
                if (whole)
                    *measured = found.loudness;
                return tempokey::planFile(found.bpm, found.key, target, found.tuningHz);
            };
        } else if (targeted) {
            item.plan = tempokey::planFile(std::nullopt, std::nullopt, target);
        }
        items.append(std::move(item));
    }
    return items;
}
