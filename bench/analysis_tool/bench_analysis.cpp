// The analysis benchmark's measuring program (bench/analysis runs it and the other tools).
//   bench_analysis ours FILE...      analyzeFile on each: name, bpm, key, beat confidence,
//                                    audio seconds, processor seconds; then peak_rss_mb=
//   bench_analysis baseline FILE...  the plain chroma-profile key baseline: name, key
// The baseline is the textbook method: a Hann-windowed STFT of the mono sum, each bin's
// magnitude added to the pitch class of its nearest equal-tempered note (65 Hz to 2 kHz),
// summed over the file and correlated with the Krumhansl-Kessler profiles.
#include "analysis/analysis.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <sys/resource.h>

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double audioSeconds(const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    const HSTREAM h = BASS_StreamCreateFile(FALSE, name.constData(), 0, 0, BASS_STREAM_DECODE);
    if (!h) return 0;
    const double s = BASS_ChannelBytes2Seconds(h, BASS_ChannelGetLength(h, BASS_POS_BYTE));
    BASS_StreamFree(h);
    return s;
}

int ours(const QStringList& files)
{
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "BASS_Init(0) failed: %d\n", BASS_ErrorGetCode());
        return 1;
    }
    for (const QString& file : files) {
        const double seconds = audioSeconds(file);
        const double t0 = threadCpuSeconds();
        const analysis::FileAnalysis a = analysis::analyzeFile(file);
        const double cpu = threadCpuSeconds() - t0;
        std::printf("%s\t%s\t%s\t%.3f\t%.1f\t%.3f\n", qPrintable(QFileInfo(file).completeBaseName()),
                    a.bpm ? qPrintable(QString::number(*a.bpm, 'f', 2)) : "-",
                    a.key ? qPrintable(analysis::keyName(*a.key)) : "-", a.beatConfidence, seconds, cpu);
        if (!a.error.isEmpty()) std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(a.error));
    }
    BASS_Free();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb=%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}

// Krumhansl-Kessler probe-tone profiles.
constexpr std::array<double, 12> kKkMajor = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr std::array<double, 12> kKkMinor = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

double pearson(const std::array<double, 12>& a, const std::array<double, 12>& b)
{
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / 12, mb = std::accumulate(b.begin(), b.end(), 0.0) / 12;
    double n = 0, da = 0, db = 0;
    for (int i = 0; i < 12; ++i) {
        n += (a[i] - ma) * (b[i] - mb);
        da += (a[i] - ma) * (a[i] - ma);
        db += (b[i] - mb) * (b[i] - mb);
    }
    return da > 0 && db > 0 ? n / std::sqrt(da * db) : 0;
}

int baseline(const QStringList& files)
{
    constexpr int N = 8192;
    for (const QString& file : files) {
        const fixtures::Decoded d = fixtures::decodeFile(file);
        if (!d.ok()) {
            std::printf("%s\t-\n", qPrintable(QFileInfo(file).completeBaseName()));
            continue;
        }
        std::vector<double> mono(std::size_t(d.frames()));
        for (std::size_t f = 0; f < mono.size(); ++f) {
            double s = 0;
            for (int c = 0; c < d.channels; ++c) s += d.samples[f * std::size_t(d.channels) + std::size_t(c)];
            mono[f] = s / d.channels;
        }
        std::array<double, 12> chroma{};
        std::vector<std::complex<double>> x(N);
        for (std::size_t start = 0; start + N <= mono.size(); start += N / 2) {
            for (int i = 0; i < N; ++i)
                x[std::size_t(i)] = mono[start + std::size_t(i)] * (0.5 - 0.5 * std::cos(2 * M_PI * i / N));
            fixtures::fft(x);
            for (int k = 1; k < N / 2; ++k) {
                const double hz = double(k) * d.rate / N;
                if (hz < 65 || hz > 2100) continue;
                const int midi = int(std::lround(69 + 12 * std::log2(hz / 440.0)));
                chroma[std::size_t(midi % 12)] += std::abs(x[std::size_t(k)]);
            }
        }
        int bestTonic = 0;
        bool bestMinor = false;
        double best = -2;
        for (int tonic = 0; tonic < 12; ++tonic) {
            std::array<double, 12> rotated{};
            for (int i = 0; i < 12; ++i) rotated[std::size_t(i)] = chroma[std::size_t((tonic + i) % 12)];
            for (bool minor : {false, true}) {
                const double r = pearson(rotated, minor ? kKkMinor : kKkMajor);
                if (r > best) {
                    best = r;
                    bestTonic = tonic;
                    bestMinor = minor;
                }
            }
        }
        std::printf("%s\t%s\n", qPrintable(QFileInfo(file).completeBaseName()),
                    qPrintable(analysis::keyName({bestTonic, bestMinor})));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || (args[1] != "ours" && args[1] != "baseline")) {
        std::fprintf(stderr, "usage: bench_analysis ours|baseline FILE...\n");
        return 2;
    }
    const QStringList files = args.mid(2);
    return args[1] == "ours" ? ours(files) : baseline(files);
}
