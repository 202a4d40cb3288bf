// `--analyze FILE...`: each file's tempo, key and loudness printed as a table on standard
// output, without a window.
#pragma once

#include <QStringList>

#include <cstdio>

// Analyses files (several at once, one per core) and writes a header line, then one line per
// file in the order given: file, bpm (one decimal), key ("A minor"), integrated loudness
// (LUFS), loudness range (LU), true peak (dBTP), separated by tabs; a field not measured is
// empty. A file that cannot be analysed gets empty fields and "<file>: <reason>" on err.
// Initialises the engine on its no-sound device itself. Returns the exit status: 1 when any
// file failed, else 0.
int runAnalyzeCommand(const QStringList& files, std::FILE* out = stdout, std::FILE* err = stderr);
