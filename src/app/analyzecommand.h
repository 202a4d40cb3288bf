// `--analyze FILE...`: each file's tempo, key and loudness printed as a table on standard
// output, without a window.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdio>

// Analyses files, named as the file system holds them (bytes), several at once, one per
// core, and writes a header line, then one line per file in the order given: file, bpm (one
// decimal), key ("A minor"), integrated loudness (LUFS), loudness range (LU), true peak
// (dBTP) and a note that says why a figure is empty, separated by tabs. Names and notes are
// escaped as a TSV reader takes them (tab, newline, carriage return and backslash as "\t",
// "\n", "\r", "\\"; a byte that is not UTF-8 as "\xE9"). A file that cannot be analysed gets
// empty figures and "<file>: <reason>" on err. Opens the engine on its no-sound device with
// its plug-ins. Returns the exit status: 1 when any file failed or out could not be written,
// 130 when a stop signal (SIGINT, SIGTERM, SIGHUP) ended it (no table then), else 0.
int runAnalyzeCommand(const QList<QByteArray>& files, std::FILE* out = stdout, std::FILE* err = stderr);
