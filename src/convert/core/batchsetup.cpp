#include "convert/core/batchsetup.h"

#include "shared/core/pathidentity.h"

#include <memory>

QList<BatchSource> wholeFiles(const QStringList& paths)
{
    QList<BatchSource> sources;
    sources.reserve(paths.size());
    for (const QString& path : paths)
        sources.append(BatchSource(path));
    return sources;
}

QStringList batchOutputs(const QList<BatchSource>& sources, DestinationMode destination, const QString& folder,
                         OutputFormat format)
{
    QStringList paths;
    paths.reserve(sources.size());
    for (const BatchSource& source : sources)
        paths << source.path;
    const PathIdentitySet sourceSet(paths);
    // Outputs need not exist yet: their canonical spelling tells them apart.
    QSet<QString> named;
    QStringList outputs;
    outputs.reserve(sources.size());
    for (const BatchSource& source : sources) {
        const auto taken = [&](const QString& path) {
            return sourceSet.contains(path) || SameFile(path, source.path) || named.contains(CanonicalPathForm(path));
        };
        const QString& nameFrom = source.nameFrom.isEmpty() ? source.path : source.nameFrom;
        const QString output = BuildOutputPath(nameFrom, destination, folder, outputFormatText(format), taken);
        named.insert(CanonicalPathForm(output));
        outputs << output;
    }
    return outputs;
}

QList<BatchItem> setUpBatch(const QList<BatchSource>& sources, const BatchSetup& setup)
{
    const QStringList outputs = batchOutputs(sources, setup.destination, setup.folder, setup.settings.format);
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
        const std::optional<KnownFigures> known = setup.known ? setup.known(item.source) : std::nullopt;
        if (known && normalise && !item.range)
            item.sourceLoudness = known->loudness;
        if (known) {
            if (targeted || (setup.tagKnownFigures && (known->bpm || known->key)))
                item.plan = tempokey::planFile(known->bpm, known->key, target, known->tuningHz);
        } else if (targeted && setup.analyse) {
            auto measured = std::make_shared<std::optional<analysis::Loudness>>();
            item.measuredLoudness = measured;
            const bool whole = !item.range;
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
