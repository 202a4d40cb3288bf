/*
 * Measures a list of files on several threads and writes the figures as one tab-separated table
 * when all are done. Each worker claims the next file's index, stores its analysis in the row of
 * that index and, where a figure is missing, works out the reason, opening the file a second time
 * for it. The rows are read only after the workers have ended, so the table follows the order
 * given, whichever file finishes first. A stop request is checked along the way and drops the
 * whole table.
 */
#include "app/analyzecommand.h"

#include "analysis/analysis.h"
#include "app/enginesession.h"
#include "app/stopsignals.h"
#include "app/terminaltext.h"
#include "engine/engine.h"
#include "shared/core/cores.h"
#include "shared/core/pathbytes.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// One decimal, so 437.84 becomes "437.8"; an infinite or NaN value gives an empty field rather
// than "inf" or "nan".
QString figure(double value)
{
    return std::isfinite(value) ? QString::number(value, 'f', 1) : QString();
}

// What the decoded audio holds, for the reasons of empty figures.
struct Content {
    double seconds = 0;
    // Holds until a sample other than zero is read, so a stream without samples counts as silent.
    bool silent = true;
};

// With scan, the file is decoded to its end; else only its stated length is read.
Content contentOf(const QString& path, bool scan, const std::atomic<bool>& stop)
{
    Content content;
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> stream = engine::openFile(pathToBytes(path).toStdString(), options);
    // Carries the error of a failed open over into info, so that the one test below covers both
    // failures.
    const engine::Result<engine::StreamInfo> info =
        stream ? stream->info() : engine::Result<engine::StreamInfo>(stream.error());
    if (!info || info->channels < 1 || info->rate < 1)
        return content;
    if (!scan) {
        const engine::Result<double> seconds = stream->lengthSeconds();
        content.seconds = seconds ? *seconds : 0;
        // Nothing was decoded here; the caller skips the scan only when the loudness is finite, so
        // silence must not be reported.
        content.silent = false;
        return content;
    }
    // Room for 4096 frames of interleaved samples: in stereo 8192 floats, asked for below as 32768
    // bytes.
    std::vector<float> block(4096 * std::size_t(info->channels));
    std::uint64_t frames = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        const engine::Result<std::size_t> bytes = stream->read(block.data(), block.size() * sizeof(float));
        // A read of no bytes ends the loop only once the stream says it has ended; until then it
        // is tried again. After an error the frames counted so far stand.
        if (!bytes || (*bytes == 0 && stream->ended()))
            break;
        const std::size_t n = *bytes / sizeof(float);
        // Stops at the first sample that is not zero; later blocks are then only counted, for the
        // length.
        for (std::size_t i = 0; i < n && content.silent; ++i)
            content.silent = block[i] == 0.0f;
        frames += n / std::size_t(info->channels);
    }
    content.seconds = double(frames) / info->rate;
    return content;
}

// Why the figures of a file analysed without error are empty; empty when none is.
QString noteFor(const analysis::FileAnalysis& r, const QString& path, const std::atomic<bool>& stop)
{
    // A loudness result can be present and still hold a figure that is not finite, which the table
    // leaves empty, so it counts as missing here.
    const bool loudnessShown = r.loudness && std::isfinite(r.loudness->integratedLufs)
        && std::isfinite(r.loudness->rangeLu) && std::isfinite(r.loudness->truePeakDbtp);
    const QString damaged = r.damagedSamples == 0 ? QString()
        : QStringLiteral("samples not finite (Inf or NaN) or far beyond full scale, measured as silence: %1")
              .arg(r.damagedSamples);
    // With every figure shown, the file need not be opened again.
    if (loudnessShown && r.bpm && r.key && r.tuningHz)
        return damaged;
    // Only a missing loudness needs the samples themselves.
    const Content content = contentOf(path, !loudnessShown, stop);
    if (content.silent)
        return damaged.isEmpty() ? QStringLiteral("digital silence: no loudness, tempo or key")
                                 : damaged + QStringLiteral("; silence otherwise: no loudness, tempo or key");
    QStringList notes;
    if (!loudnessShown)
        notes << (content.seconds < 0.4 ? QStringLiteral("shorter than 400 ms, the loudness meter's first block")
                                        : QStringLiteral("no loudness above the meter's -70 LUFS gate"));
    if (!r.bpm)
        notes << (content.seconds < analysis::TempoKeyDetector::kMinTempoSeconds
                      ? QStringLiteral("shorter than %1 s: no tempo").arg(analysis::TempoKeyDetector::kMinTempoSeconds)
                      : QStringLiteral("no steady beat: no tempo"));
    if (!r.key)
        notes << QStringLiteral("no tonal content: no key");
    if (!r.tuningHz)
        notes << QStringLiteral("too few steady pitches: no tuning");
    if (!damaged.isEmpty())
        notes.prepend(damaged);
    return notes.join(QStringLiteral("; "));
}

// One file's slot. The vector gets its full size before the threads start and is not resized, so
// workers can write to different rows without a lock.
struct Row {
    analysis::FileAnalysis analysis;
    QString note;
};

}  // namespace

int runAnalyzeCommand(const QList<QByteArray>& files, std::FILE* out, std::FILE* err)
{
    // Before the engine starts: a stop signal from now on ends the command with its status.
    const StopSignals stops;
    // Scripts read the table and the reasons: numbers and times as in the C locale.
    QLocale::setDefault(QLocale::c());
    const std::atomic<bool>& stop = StopSignals::stopped();
    const auto interrupted = [&] {
        std::fputs("interrupted\n", err);
        return kInterruptedStatus;
    };
    // Decoding needs the engine, not a sound device.
    const EngineSession engine;
    if (!engine.ok()) {
        std::fprintf(err, "the audio engine could not be started: %s\n", engine.error().sentence().c_str());
        return 1;
    }
    std::vector<Row> rows(std::size_t(files.size()));
    // Each increment hands an index to one worker alone; an index past the last row ends that
    // worker's loop.
    std::atomic<std::size_t> next{0};
    // No more threads than files: 3 files on 8 cores take 3. An empty list still counts as one.
    const std::size_t workers =
        std::min<std::size_t>(std::size_t(usableCores()), std::max<std::size_t>(1, rows.size()));
    {
        // Leaving this block joins the threads, which makes reading the rows below free of races.
        std::vector<std::jthread> pool;
        for (std::size_t w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < rows.size() && !stop.load(); i = next++) {
                    const QByteArray& name = files[qsizetype(i)];
                    const QString path = pathFromBytes(name);
                    rows[i].analysis = analysis::analyzeFile(path, analysis::AllParts, &stop);
                    // A failed file needs no note, as its error fills that column; after a stop,
                    // the second decoding would be wasted.
                    if (rows[i].analysis.error.isEmpty() && !stop.load())
                        rows[i].note = noteFor(rows[i].analysis, path, stop);
                }
            });
        }
    }
    if (stop.load())
        return interrupted();

    int status = 0;
    // tuning_hz came last, after the note: tables read by column number keep their columns.
    QByteArray table = "file\tbpm\tkey\tloudness_lufs\trange_lu\ttrue_peak_dbtp\tnote\ttuning_hz\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const analysis::FileAnalysis& r = rows[i].analysis;
        const QString name = escapedName(files[qsizetype(i)]);
        // In the header's order, all empty at first: a row keeps its eight columns whatever is
        // missing.
        QStringList fields{name, QString(), QString(), QString(), QString(), QString(), QString(), QString()};
        if (!r.error.isEmpty()) {
            std::fprintf(err, "%s: %s\n", name.toUtf8().constData(), escapedField(r.error).toUtf8().constData());
            fields[6] = escapedField(r.error);
            // The loop goes on, so one failed file costs the exit status but not the other files'
            // rows.
            status = 1;
        } else {
            if (r.bpm) fields[1] = figure(*r.bpm);
            if (r.key) fields[2] = analysis::keyName(*r.key);
            if (r.loudness) {
                fields[3] = figure(r.loudness->integratedLufs);
                fields[4] = figure(r.loudness->rangeLu);
                fields[5] = figure(r.loudness->truePeakDbtp);
            }
            fields[6] = escapedField(rows[i].note);
            if (r.tuningHz) fields[7] = figure(*r.tuningHz);
        }
        table += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    if (const QString failed = writeOutput(out, table); !failed.isEmpty()) {
        std::fprintf(err, "the table could not be written: %s\n", failed.toUtf8().constData());
        return 1;
    }
    return status;
}
