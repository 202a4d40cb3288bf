// Small pieces shared by the player benchmarks: timing, the median of the runs and the
// command line [--minutes N] [--runs N] [--cache DIR].
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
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

}  // namespace bench
