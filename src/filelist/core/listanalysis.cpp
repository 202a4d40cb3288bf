/*
 * Produces a file's figures for the source list and turns them into cell texts, tooltips and sort
 * comparisons. The figures come from the cache when the file's identity still matches, otherwise
 * from its tags and a new analysis, which is stored if it succeeds. Figures that are not known
 * give empty cells and sort before known ones.
 */
#include "filelist/core/listanalysis.h"

#include "analysis/tuning.h"
#include "shared/core/loudnesstext.h"
#include "tags/tags.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Two missing values are equal and a single missing one comes first: with only b known the result
// is 0 - 1 = -1.
int compareOptional(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

}  // namespace

FileFigures analyseForList(const QString& path, AnalysisCache* cache, const AnalyzeFunction& analyze,
                           const std::atomic<bool>* cancel)
{
    // Taken before the file is read: if the file changes during the analysis, the figures are
    // stored under the old identity and do not match the changed file.
    const FileIdentity identity = FileIdentity::of(path);
    if (cache)
        if (auto known = cache->find(identity))
            return *known;
    FileFigures figures;
    figures.identity = identity;
    tags::Tags own;
    // An empty return means the tags were read; otherwise the tag texts stay empty and the
    // analysis still runs.
    if (tags::readTags(path, own).isEmpty()) {
        figures.tagBpm = own.bpm.trimmed();
        figures.tagKey = own.initialKey.trimmed();
    }
    const analysis::FileAnalysis a = analyze(path, cancel);
    // A failed analysis is returned with its error and the tag texts but not stored, so a later
    // call analyses the file again.
    figures.error = a.error;
    if (a.error.isEmpty()) {
        figures.bpm = a.bpm;
        figures.key = a.key;
        if (a.loudness) {
            figures.loudnessLufs = a.loudness->integratedLufs;
            // A true peak that is infinite or NaN is left unknown, while the integrated loudness
            // is kept.
            if (std::isfinite(a.loudness->truePeakDbtp))
                figures.truePeakDbtp = a.loudness->truePeakDbtp;
        }
        figures.tuningHz = a.tuningHz;
        if (cache)
            cache->store(identity, figures);
    }
    return figures;
}

// The window's figures follow the user's locale ("120,5" in German).
QString BpmText(const FileFigures& f) { return f.bpm ? QLocale().toString(*f.bpm, 'f', 1) : QString(); }

QString KeyText(const FileFigures& f) { return f.key ? analysis::keyName(*f.key) : QString(); }

QString LoudnessText(const FileFigures& f)
{
    return f.loudnessLufs ? lufsText(*f.loudnessLufs) : QString();
}

QString TuningText(const FileFigures& f)
{
    return f.tuningHz ? QCoreApplication::translate("ListAnalysis", "%1 Hz").arg(QString::number(*f.tuningHz, 'f', 1))
                      : QString();
}

QString TuningToolTip(const FileFigures& f)
{
    if (!f.tuningHz)
        return {};
    const QString hz = QString::number(*f.tuningHz, 'f', 1);
    const double cents = analysis::centsFromA440(*f.tuningHz);
    const QString amount = QString::number(std::abs(cents), 'f', 1);
    // Tested on the rounded text, so a deviation of 0.04 cents, printed as "0.0", is called
    // neither flat nor sharp.
    if (amount == QLatin1String("0.0"))
        return QCoreApplication::translate("ListAnalysis", "A = %1 Hz").arg(hz);
    return cents < 0 ? QCoreApplication::translate("ListAnalysis", "A = %1 Hz, %2 cents flat of A440").arg(hz, amount)
                     : QCoreApplication::translate("ListAnalysis", "A = %1 Hz, %2 cents sharp of A440").arg(hz, amount);
}

QString TempoKeyToolTip(const FileFigures& f)
{
    QStringList lines;
    if (!f.error.isEmpty())
        lines << QCoreApplication::translate("FileList", "Not analysed: %1").arg(f.error);
    if (!f.tagBpm.isEmpty())
        lines << QCoreApplication::translate("FileList", "The file's tag says %1 BPM").arg(f.tagBpm);
    if (!f.tagKey.isEmpty()) {
        const auto key = analysis::parseKeyName(f.tagKey);
        lines << QCoreApplication::translate("FileList", "The file's tag says %1").arg(key ? analysis::keyName(*key) : f.tagKey);
    }
    // Added only below a tag line, to say which figure counts; after an error there is no detected
    // figure to point to.
    if (!lines.isEmpty() && f.error.isEmpty())
        lines << QCoreApplication::translate("FileList", "The detected figures are what a target tempo or key uses.");
    return lines.join(QLatin1Char('\n'));
}

int CompareBpm(const FileFigures& a, const FileFigures& b) { return compareOptional(a.bpm, b.bpm); }

int CompareKey(const FileFigures& a, const FileFigures& b)
{
    auto rank = [](const FileFigures& f) -> std::optional<double> {
        if (!f.key)
            return std::nullopt;
        // Orders by tonic, major before minor: tonic 9 ranks 18 in major and 19 in minor, both
        // below tonic 10 in major at 20.
        return f.key->tonic * 2 + (f.key->minor ? 1 : 0);
    };
    return compareOptional(rank(a), rank(b));
}

int CompareLoudness(const FileFigures& a, const FileFigures& b)
{
    return compareOptional(a.loudnessLufs, b.loudnessLufs);
}

int CompareTuning(const FileFigures& a, const FileFigures& b) { return compareOptional(a.tuningHz, b.tuningHz); }
