// What an output path held before this program wrote to it, so that a failed or cancelled
// conversion removes only what it created or changed. One rule for every clean-up: a file
// is removed only when it is a regular file that was created or changed since its stamp
// was taken; a folder, a link, a device or a file nobody touched stays.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

class OutputStamp {
public:
    // The state of path now. A symbolic link at path is the link itself, never where it
    // points: an output is never written through one.
    static OutputStamp of(const QByteArray& path);
    // The state of the file path names, following links (a source named through a link).
    static OutputStamp following(const QByteArray& path);

    bool exists() const { return exists_; }
    bool isLink() const { return exists_ && S_ISLNK(st_.st_mode); }
    bool isFolder() const { return exists_ && S_ISDIR(st_.st_mode); }
    bool isRegularFile() const { return exists_ && S_ISREG(st_.st_mode); }
    qint64 size() const { return exists_ ? qint64(st_.st_size) : 0; }
    // The same file (device and inode), both existing.
    bool sameFileAs(const OutputStamp& other) const;
    // The same file with the same size and modification and change times.
    bool unchangedSince(const OutputStamp& before) const;

private:
    bool exists_ = false;
    struct stat st_ {};
};

// What every output is written under until it is complete, tagged and renamed: a hidden
// name beside it ("/music/.song.mp3.zephra-part"), so that an interrupted run (a power cut,
// a kill) never leaves a cut file under an output's name. A name too long for that takes a
// shorter hidden one made from its checksum.
inline constexpr char kPartFileSuffix[] = ".zephra-part";
QByteArray partFileName(const QByteArray& output);
// True for a name partFileName gives (the name only, without its folder).
bool isPartFileName(const QString& fileName);
// Something is at path: a file, a folder, or a symbolic link (also one pointing nowhere).
bool nameTaken(const QString& path);

// True when path holds a file that was created or changed since `before` was taken.
bool touchedSince(const QByteArray& path, const OutputStamp& before);

// Removes path when it was created or changed since `before` and is a regular file (not
// through a link). Returns true when it removed the file.
bool removeIfTouched(const QByteArray& path, const OutputStamp& before);

// The outputs a batch (or one conversion started from the window) has started, each with
// the stamp of what its path held before: what "delete the new files" may remove, by the
// rule above. The first stamp of a path counts. Not thread-safe: kept on one thread.
class OutputLedger {
public:
    // Records path with a stamp taken now, unless it is recorded already; true when added.
    bool add(const QString& path);
    bool contains(const QString& path) const { return stamps_.contains(path); }
    int count() const { return int(paths_.size()); }
    const QStringList& paths() const { return paths_; }
    void clear();
    // Removes every recorded path that was created or changed since its stamp, in the order
    // recorded; one that cannot be removed is skipped. The record is kept. Returns how many
    // files were removed.
    int removeTouched() const;
    // The same rule for one recorded path (a conversion that ended by Cancel); true when it
    // removed the file. A path not recorded stays.
    bool removeTouched(const QString& path) const;

private:
    QStringList paths_;
    QHash<QString, OutputStamp> stamps_;
};
