// Texts the commands without a window print for people and scripts to read: names escaped
// so that one line stays one line and one field one field, and output that is known written.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// A field as a TSV reader takes it: tab, newline, carriage return and backslash as "\t",
// "\n", "\r" and "\\"; a byte of a name that is not UTF-8 (pathFromBytes) as "\xE9";
// everything else as it is.
QString escapedField(const QString& text);

// A name as the file system holds it (bytes, usually UTF-8), escaped as escapedField does;
// a byte that is not part of valid UTF-8 is shown as "\xE9".
QString escapedName(const QByteArray& bytes);

// Writes text to out; flushes it and returns the reason when it was not all written (a full
// disk, a closed pipe), else an empty text.
QString writeOutput(std::FILE* out, const QByteArray& text);
