// Small pieces shared by the player benchmarks: timing, the median of the runs, the
// command line [--minutes N] [--runs N] [--cache DIR] and the music source.
#pragma once

#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Options {
    double minutes = 10;  // length of the generated music MP3
    int runs = 5;
    QString cache;        // folder of the generated MP3; empty: a temporary folder
};

// Reads "--name value" pairs from args (args[0] is the program); unknown names are skipped.
inline Options parseOptions(const QStringList& args, int defaultRuns)
{
    Options o;
    o.runs = defaultRuns;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--minutes")
            o.minutes = args[i + 1].toDouble();
        else if (args[i] == "--runs")
            o.runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--cache")
            o.cache = args[i + 1];
    }
    return o;
}

// The generated music MP3 (cached in options.cache, else in tempDir) with the engine opened
// on its no-sound device; empty, after saying why on stderr, when either fails.
inline QString musicOnNoSoundDevice(const Options& options, const QString& tempDir)
{
    const QString mp3 = fixtures::cachedMusicMp3(options.cache.isEmpty() ? tempDir : options.cache, options.minutes);
    if (mp3.isEmpty()) {
        std::fprintf(stderr, "could not make the test MP3\n");
        return {};
    }
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "BASS_Init(0) failed: %d\n", BASS_ErrorGetCode());
        return {};
    }
    return mp3;
}

}  // namespace bench
