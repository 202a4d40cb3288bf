// File identity of paths. On this platform letter case matters: two paths that differ
// only in case name two different files. Two texts name the same file when they are the
// same text, when both files exist and share device and inode (symbolic links, hard
// links, "..", doubled separators, a case-insensitive mount), or when their cleaned forms
// are equal, the folder resolved through its links when the file itself does not exist yet.
#pragma once

#include <QString>

class SortedStringList;

// True when a and b name the same file (see above). Never touches the files' contents.
bool SameFile(const QString& a, const QString& b);

// The path in a canonical spelling: the canonical path when the file exists, otherwise
// the canonical path of its folder (when that exists) joined with the name, otherwise the
// cleaned absolute path.
QString CanonicalPathForm(const QString& path);

// Makes list treat two entries as the same only when they name the same file.
void InstallPathIdentity(SortedStringList& list);
