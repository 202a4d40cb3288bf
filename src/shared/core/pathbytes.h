// File names as the file system holds them: bytes, usually UTF-8 but not always. A name
// whose bytes are not UTF-8 lives in the program's QStrings losslessly: each byte that is
// not part of valid UTF-8 (0x80..0xFF) stands as the lone low surrogate U+DC80 + (byte -
// 0x80), which no valid text holds. Qt's own file classes would spell such a name as
// another, so whatever touches the file system with it goes through its bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The name's bytes for the file system; pathFromBytes(pathToBytes(p)) == p.
QByteArray pathToBytes(const QString& path);

// The name as the program holds it; pathToBytes(pathFromBytes(b)) == b.
QString pathFromBytes(const QByteArray& bytes);

// True when bytes are valid UTF-8 (a name Qt can hold as text without escaping).
bool isValidUtf8(const QByteArray& bytes);

// True when path holds a byte that is not UTF-8 (an escaped one).
bool hasUndecodableBytes(const QString& path);

// The name as a person reads it: each byte that is not UTF-8 as "\xE9", the rest as it is.
QString shownPath(const QString& path);

// The canonical path (links and ".." resolved, realpath), or empty when it does not exist.
QString canonicalPath(const QString& path);

// True when path is a folder (following a symbolic link).
bool isFolder(const QString& path);

// Creates folder and its missing parents; true when it is a folder afterwards.
bool makePath(const QString& folder);

struct FolderEntry {
    QString path;  // the folder made absolute and clean, "/", the name
    QString name;
    bool isDir = false;   // following a symbolic link
    bool isFile = false;  // a regular file, following a symbolic link
};

// The entries of folder but "." and "..", ordered by name ignoring case (then by bytes);
// names starting with "." only with hidden. Empty when it cannot be read.
QList<FolderEntry> folderEntries(const QString& folder, bool hidden);

// The working folder, as pathFromBytes holds it; empty when it cannot be read.
QString workingFolder();
