// The source list's analysis of a file: its tempo, key and loudness as detected, with the
// file's own BPM and key tags beside them, remembered between runs by file identity (path,
// size, modification time) in a small cache file, so that listing the same files again is
// instant. No widgets; everything here runs on the measurer's workers.
#pragma once

#include "analysis/analysis.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// What the source list shows of one file.
struct FileFigures {
    std::optional<double> bpm;                // detected tempo
    std::optional<analysis::MusicalKey> key;  // detected key
    std::optional<double> loudnessLufs;       // integrated loudness
    QString tagBpm;  // the file's own BPM tag, as it holds it; empty when none
    QString tagKey;  // the file's own key tag
    // Not empty when the file could not be analysed (nothing detected is then known).
    QString error;
    std::optional<double> truePeakDbtp;  // true peak, measured with the loudness
};

// A file as the cache knows it: the same path with another size or modification time is
// another file.
struct FileIdentity {
    QString path;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    // The identity of path as it is now; size -1 when it cannot be read.
    static FileIdentity of(const QString& path);
};

// Figures by file identity, bounded to the most recently used maxEntries, kept in one small
// text file. A damaged, foreign or oversized cache file counts as empty (and is replaced at
// the next save); nothing in it can make a figure wrong for a file whose identity differs.
// Safe from any thread.
class AnalysisCache {
public:
    explicit AnalysisCache(QString filePath, int maxEntries = 5000);

    std::optional<FileFigures> find(const FileIdentity& file);
    // Only figures of a file analysed to its end are kept (error empty).
    void store(const FileIdentity& file, const FileFigures& figures);
    // Writes the cache file when something was stored since the last save; false when it
    // could not be written (the figures stay in memory).
    bool save();
    int size() const;

    // $XDG_CACHE_HOME/ZephraAudioConverter/analysis.tsv (~/.cache when the variable is unset).
    static QString defaultPath();

private:
    struct Entry {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        FileFigures figures;
        quint64 used = 0;  // larger: used more recently
    };
    void load();
    void trim();

    mutable QMutex mutex_;
    const QString filePath_;
    const int maxEntries_;
    QHash<QString, Entry> entries_;
    quint64 clock_ = 0;
    bool loaded_ = false;
    bool dirty_ = false;
};

// Analyses one file for the list: the cache first, else the file's tags and analyze (the
// detectors; analysis::analyzeFile in the program, a stand-in in tests), remembered in the
// cache when it succeeds. cancel ends a running analysis early.
using AnalyzeFunction = std::function<analysis::FileAnalysis(const QString& path, const std::atomic<bool>* cancel)>;
FileFigures analyseForList(const QString& path, AnalysisCache* cache, const AnalyzeFunction& analyze,
                           const std::atomic<bool>* cancel);

// The cells: "128.0" (one decimal), "A minor", "−14.2 LUFS" (one decimal, a real minus
// sign); empty when nothing was detected.
QString BpmText(const FileFigures& figures);
QString KeyText(const FileFigures& figures);
QString LoudnessText(const FileFigures& figures);
// The tooltip of the BPM and Key cells: what the file's own tags say beside the detection.
QString TempoKeyToolTip(const FileFigures& figures);

// The sort orders of the analysis columns: files without a figure first, then by tempo,
// by key (C major, C minor, Db major, C# minor, ... as analysis::allKeyNames lists them),
// or by loudness. Negative, 0 or positive.
int CompareBpm(const FileFigures& a, const FileFigures& b);
int CompareKey(const FileFigures& a, const FileFigures& b);
int CompareLoudness(const FileFigures& a, const FileFigures& b);
