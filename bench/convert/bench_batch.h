// The batch case of the conversion benchmark: 16 music-like files of 3 minutes (WAV and MP3
// sources) to MP3 128 kbps at tempo 100 %, our batch on every core against our batch one
// file at a time and against the peers' tools run as many at a time (xargs -P).
#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// bench_convert batch <workers> <output folder> <source>...: one batch to MP3 128 kbps,
// workers 0 for one per core; exit status 0 when every file converted.
int batchConvertMain(const QStringList& args);

// Prints the case's lines (all cores, then one core under taskset -c 0); the number of
// failures.
int batchCase(const QString& self, const QString& cache, int runs);

// case=cli_batch16_mp3: the same 16 sources through the program's command line
// (program --convert --defaults --format mp3 --bitrate 128, one job per core) against the
// same xargs -P N reference; ratio= their wall times. The number of failures.
int cliBatchCase(const QString& program, const QString& cache, int runs);

}  // namespace bench
