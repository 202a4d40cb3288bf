// File identity of paths. On this platform letter case matters: two paths that differ
// only in case name two different files. Two texts name the same file when they are the
// same text, when both files exist and share device and inode (symbolic links, hard
// links, "..", doubled separators, a case-insensitive mount), or when neither exists and
// their canonical forms are equal (the folder resolved through its links).
#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class SortedStringList;

// True when a and b name the same file (see above). Never touches the files' contents.
bool SameFile(const QString& a, const QString& b);

// The path in a canonical spelling: the canonical path when the file exists, otherwise
// the canonical path of its folder (when that exists) joined with the name, otherwise the
// cleaned absolute path.
QString CanonicalPathForm(const QString& path);

// Makes list treat two entries as the same only when they name the same file, through a
// file-identity index (each added path is asked about once).
void InstallPathIdentity(SortedStringList& list);

// A set of files: tells whether a path names one of them, under any spelling (as SameFile),
// asking the file system about each member once, when the set is built.
class PathIdentitySet {
public:
    PathIdentitySet() = default;
    explicit PathIdentitySet(const QStringList& paths);
    void add(const QString& path);
    // A member that did not exist when it was added and exists now is still found by its
    // canonical name.
    bool contains(const QString& path) const;
    void clear();

private:
    QSet<QString> texts;
    QSet<QPair<quint64, quint64>> files;  // device and inode of the members that exist
    QSet<QString> absent;                 // canonical forms of the members that do not
};

// While an object of this class lives, SameFile on this thread asks the file system about
// each path only once (comparing a path with every entry of a long list would otherwise
// cost two file-system queries per pair). Open one around an operation during which the
// files compared do not change identity; scopes nest.
class PathIdentityScope {
public:
    PathIdentityScope();
    ~PathIdentityScope();
    PathIdentityScope(const PathIdentityScope&) = delete;
    PathIdentityScope& operator=(const PathIdentityScope&) = delete;

    struct Cache;

private:
    std::unique_ptr<Cache> own;  // null when an outer scope's cache is in use
};
