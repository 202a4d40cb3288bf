// The analysis cache: each file's detected tempo, key and loudness, kept between runs by the
// file's full identity, so that listing the same files again is instant and a conversion
// with a loudness target need not measure a file the list has measured. Shared by the
// window and `--convert`, which may both write it at once.
//
// The file is a journal of text lines, one record each, the newest record of a (kind, path)
// counting; a line ends with the CRC-32 of the rest of it:
//   ZephraAudioConverter analysis cache 2
//   F <path> <figures version> <device> <inode> <size> <mtime ns> <ctime ns> <bpm> <key>
//     <loudness> <tag bpm> <tag key> <true peak> <tuning> <crc>
// (tab-separated, texts percent-encoded). Records of another kind (its first field) are kept
// as they are when the file is rewritten, so that other per-file records can live beside the
// figures. An update appends its lines under a lock; the file is rewritten (to a new file,
// renamed over the old) only when the journal has grown to twice its live records.
#pragma once

#include "analysis/analysis.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <optional>

// A file as it is now: the same path with another device, inode, size, modification or
// status-change time is another file (edited, replaced, restored from a copy).
struct FileIdentity {
    QString path;
    qint64 size = -1;  // -1: no regular file could be read at path
    qint64 modifiedNs = 0;  // nanoseconds since the epoch, as precise as the file system keeps them
    qint64 changedNs = 0;   // the inode's status change: also moves when an edit restores the mtime
    quint64 device = 0;
    quint64 inode = 0;
    bool exists() const { return size >= 0; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    // The identity of path as it is now (following a symbolic link, as reading it does).
    static FileIdentity of(const QString& path);
};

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
    std::optional<double> tuningHz;      // the frequency of A4 the recording is played at
    // The file the figures were measured on, as it was just before; a file whose identity
    // differs now has changed since and is measured again.
    FileIdentity identity;
};

// Figures by file identity, kept in one file that several copies of the program may read
// and write at once. Nothing in the file can make a figure wrong: a line whose checksum,
// fields or figures do not hold is dropped, figures of another analysis version are not
// used, and a cache path that is not a regular file is neither read nor written. Every
// open of it returns at once (a FIFO or a device there is never opened for reading), and a
// lock held elsewhere is waited for a bounded time only. Safe from any thread.
class AnalysisCache {
public:
    // maxEntries: the most entries kept when the file is rewritten (the most recently stored
    // or used); a library of 100 000 files fits the default.
    explicit AnalysisCache(QString filePath, int maxEntries = kDefaultMaxEntries);

    // The figures of file when its identity matches the stored one and they were measured by
    // this version's analysis. The file is read on first use.
    std::optional<FileFigures> find(const FileIdentity& file);
    // Only figures of a file analysed to its end are kept (error empty).
    void store(const FileIdentity& file, const FileFigures& figures);
    // Appends what was stored since the last save (rewriting the file when its journal has
    // grown); false when it could not be written or the lock not taken in time (the figures
    // stay in memory and are written at the next save).
    bool save();
    // Entries known (read and stored); reads the file on first use, as find does.
    int size();

    // $XDG_CACHE_HOME/ZephraAudioConverter/analysis.tsv (~/.cache when the variable is unset).
    static QString defaultPath();

    static constexpr int kDefaultMaxEntries = 200000;

private:
    // One file's entry, compact (a library of 100 000 files is held in memory): a figure not
    // known is NaN, a key not known has tonic -1.
    struct Entry {
        qint64 size = 0, modifiedNs = 0, changedNs = 0;
        quint64 device = 0, inode = 0;
        double bpm = 0, lufs = 0, peak = 0, tuning = 0;
        qint8 tonic = -1;
        bool minor = false;
        QString tagBpm, tagKey;
        quint64 used = 0;  // larger: stored or used more recently
    };
    static Entry entryOf(const FileIdentity& file, const FileFigures& figures, quint64 used);
    static FileFigures figuresOf(const Entry& e, const FileIdentity& file);
    static bool sameFile(const Entry& e, const FileIdentity& file);
    static QByteArray figuresLine(const QString& path, const FileIdentity& file, const FileFigures& figures);
    void load();
    // Takes the complete lines of data (the file's bytes from offset on).
    void parse(const QByteArray& data, qint64 offset, bool skipPending);
    bool append(int fd, qint64 fileSize);
    bool rewrite();

    mutable QMutex mutex_;
    const QString filePath_;
    const int maxEntries_;
    QHash<QString, Entry> entries_;
    // Lines of other kinds, verbatim, by kind and path.
    QHash<QByteArray, QByteArray> others_;
    // Stored since the last save: the lines, and their paths (newer than what the file holds).
    QByteArray pending_;
    QSet<QString> pendingPaths_;
    // The file as last read: which file, how far, and how many records it holds.
    quint64 fileDevice_ = 0, fileInode_ = 0;
    qint64 readOffset_ = 0;
    qint64 records_ = 0;
    bool headerOk_ = false;
    quint64 clock_ = 0;
    bool loaded_ = false;
};
