#include "bench_batch.h"

#include "processrun.h"
#include "convert/core/batch.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace bench {

namespace {

constexpr int kFiles = 16;
constexpr double kSeconds = 180.0;

// Overwrites whatever is there (the output folder is emptied first) and shows nothing.
class Unattended : public BatchPrompt, public BatchProgress {
public:
    OverwriteAnswer askOverwrite(const QString&) override { return OverwriteAnswer::Overwrite; }
    void fileStarted(const QString&, const QString&, int, int) override {}
    void batchProgress(int) override {}
    bool deleteOutputsOnCancel() override { return false; }
};

// 8 WAV and 8 MP3 sources of the same music, under names of their own.
QStringList makeSources(const QString& cache)
{
    const QString dir = cache + QStringLiteral("/batch16");
    QDir().mkpath(dir);
    const QString wav = dir + QStringLiteral("/music180.wav"), mp3 = dir + QStringLiteral("/music180.mp3");
    if (!QFileInfo::exists(wav)) {
        std::fprintf(stderr, "generating the batch sources...\n");
        if (!fixtures::writeMusicWav(wav + ".part.wav", kSeconds) || !QFile::rename(wav + ".part.wav", wav))
            return {};
    }
    if (!QFileInfo::exists(mp3)
        && (!runShell("lame --quiet -b 192 " + shellQuote(wav) + " " + shellQuote(mp3 + ".part")).ok
            || !QFile::rename(mp3 + ".part", mp3)))
        return {};
    QStringList sources;
    for (int i = 0; i < kFiles; ++i) {
        const bool isWav = i < kFiles / 2;
        const QString name = dir + QStringLiteral("/s%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(isWav ? "wav" : "mp3");
        if (!QFileInfo::exists(name) && ::link(QFile::encodeName(isWav ? wav : mp3).constData(), QFile::encodeName(name).constData()) != 0
            && !QFile::copy(isWav ? wav : mp3, name))
            return {};
        sources << name;
    }
    return sources;
}

QString outputFor(const QString& outDir, const QString& source)
{
    return outDir + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QStringLiteral(".mp3");
}

void emptyFolder(const QString& dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
}

std::vector<std::string> withCores(const std::string& cores, std::vector<std::string> argv)
{
    if (!cores.empty())
        argv.insert(argv.begin(), {"taskset", "-c", cores});
    return argv;
}

struct Best {
    double seconds = 1e30;
    double cpuSeconds = 1e30;  // user + system of the process and the encoders it waited for
    long rssKb = 0;
    void take(const Measured& m)
    {
        seconds = std::min(seconds, m.seconds);
        cpuSeconds = std::min(cpuSeconds, m.cpuSeconds);
        rssKb = std::max(rssKb, m.maxRssKb);
    }
};

// The peers' tools on every source, cores at a time: ffmpeg decodes, lame encodes at 128 kbps.
std::string referenceCommand(const QStringList& sources, const QString& outDir, int cores)
{
    std::string pairs;
    for (const QString& s : sources)
        pairs += shellQuote(s) + " " + shellQuote(outputFor(outDir, s)) + " ";
    return "exec 2>/dev/null; printf '%s\\n' " + pairs + " | xargs -P " + std::to_string(cores)
           + " -n 2 sh -c 'ffmpeg -v error -i \"$0\" -f wav - | lame --quiet -b 128 - \"$1\"'";
}

}  // namespace

int batchConvertMain(const QStringList& a)
{
    if (a.size() < 5) {
        std::fprintf(stderr, "batch: wrong arguments\n");
        return 2;
    }
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "engine: %s\n", BASS_ErrorGetText(BASS_ErrorGetCode()));
        return 1;
    }
    QList<BatchItem> items;
    for (int i = 4; i < a.size(); ++i)
        items.append({a[i], outputFor(a[3], a[i])});
    BatchOptions options;
    options.settings.format = OutputFormat::Mp3;
    options.settings.bitrate = 128000;
    options.workers = a[2].toInt();
    Unattended side;
    int failed = 0;
    {
        Batch batch(items, options, side, side);
        QObject::connect(&batch, &Batch::finished, qApp, &QCoreApplication::quit);
        batch.start();
        if (!batch.isFinished())
            QCoreApplication::exec();
        for (std::size_t i = 0; i < batch.results().size(); ++i) {
            if (batch.results()[i].state != BatchFileResult::Converted) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(items[int(i)].source), qPrintable(batch.results()[i].reason));
                ++failed;
            }
        }
    }
    BASS_Free();
    return failed ? 1 : 0;
}

int batchCase(const QString& self, const QString& cache, int runs)
{
    const QStringList sources = makeSources(cache);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "batch16_mp3: cannot make the sources (lame is needed)\n");
        return 1;
    }
    const QString outDir = cache + QStringLiteral("/batch16-out");
    const double audioSeconds = kSeconds * kFiles;
    int failures = 0;
    struct Setting {
        const char* name;
        std::string cores;  // taskset's list; empty: every core
    };
    for (const Setting& setting : {Setting{"batch16_mp3", ""}, Setting{"batch16_mp3_1core", "0"}}) {
        std::vector<std::string> base = {self.toStdString(), "batch"};
        // One per core as the batch counts them (taskset included): the peers' N is the same.
        const int cores = setting.cores.empty() ? Batch::defaultWorkers() : 1;
        const std::string reference = referenceCommand(sources, outDir, cores);
        Best all, one, ref;
        for (int r = 0; r < runs; ++r) {
            std::vector<std::string> args = base;
            args.push_back("0");
            args.push_back(outDir.toStdString());
            for (const QString& s : sources)
                args.push_back(s.toStdString());
            emptyFolder(outDir);
            const Measured a = runProcess(withCores(setting.cores, args));
            args[2] = "1";
            emptyFolder(outDir);
            const Measured o = runProcess(withCores(setting.cores, args));
            emptyFolder(outDir);
            const Measured f = runProcess(withCores(setting.cores, {"/bin/sh", "-c", reference}));
            if (!a.ok || !o.ok || !f.ok) {
                std::fprintf(stderr, "%s: %s failed\n", setting.name,
                             !a.ok ? "our batch" : !o.ok ? "our batch one at a time" : "the reference");
                ++failures;
                break;
            }
            std::fprintf(stderr, "  %s run %d: ours %.2f s (%.2f s cpu, %.1f MB), one at a time %.2f s, reference %.2f s"
                         " (%.2f s cpu)\n", setting.name, r + 1, a.seconds, a.cpuSeconds, a.maxRssKb / 1024.0,
                         o.seconds, f.seconds, f.cpuSeconds);
            all.take(a);
            one.take(o);
            ref.take(f);
        }
        if (all.seconds < 1e30)
            std::printf("case=%s workers=%d xrt=%.1f one_at_a_time_xrt=%.1f ref_xrt=%.1f speedup=%.2f ratio=%.3f "
                        "cpu_ratio=%.3f peak_rss_mb=%.1f peak_rss_per_conversion_mb=%.1f\n",
                        setting.name, cores, audioSeconds / all.seconds, audioSeconds / one.seconds,
                        audioSeconds / ref.seconds, one.seconds / all.seconds, all.seconds / ref.seconds,
                        all.cpuSeconds / ref.cpuSeconds, all.rssKb / 1024.0, all.rssKb / 1024.0 / cores);
        std::fflush(stdout);
    }
    QDir(outDir).removeRecursively();
    return failures;
}

int cliBatchCase(const QString& program, const QString& cache, int runs)
{
    const QStringList sources = makeSources(cache);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "cli_batch16_mp3: cannot make the sources (lame is needed)\n");
        return 1;
    }
    const QString outDir = cache + QStringLiteral("/cli16-out");
    const int cores = Batch::defaultWorkers();
    std::string ours = "exec 2>/dev/null; exec " + shellQuote(program)
                     + " --convert --defaults --format mp3 --bitrate 128 --overwrite --to " + shellQuote(outDir);
    for (const QString& s : sources)
        ours += " " + shellQuote(s);
    const std::string reference = referenceCommand(sources, outDir, cores);
    Best cli, ref;
    for (int r = 0; r < runs; ++r) {
        emptyFolder(outDir);
        const Measured o = runShell(ours);
        emptyFolder(outDir);
        const Measured f = runShell(reference);
        if (!o.ok || !f.ok) {
            std::fprintf(stderr, "cli_batch16_mp3: %s failed\n", !o.ok ? "the command line" : "the reference");
            QDir(outDir).removeRecursively();
            return 1;
        }
        std::fprintf(stderr, "  cli_batch16_mp3 run %d: ours %.2f s (%.2f s cpu, %.1f MB), reference %.2f s (%.2f s cpu)\n",
                     r + 1, o.seconds, o.cpuSeconds, o.maxRssKb / 1024.0, f.seconds, f.cpuSeconds);
        cli.take(o);
        ref.take(f);
    }
    const double audioSeconds = kSeconds * kFiles;
    std::printf("case=cli_batch16_mp3 jobs=%d xrt=%.1f ref_xrt=%.1f ratio=%.3f cpu_ratio=%.3f peak_rss_mb=%.1f\n", cores,
                audioSeconds / cli.seconds, audioSeconds / ref.seconds, cli.seconds / ref.seconds,
                cli.cpuSeconds / ref.cpuSeconds, cli.rssKb / 1024.0);
    std::fflush(stdout);
    QDir(outDir).removeRecursively();
    return 0;
}

}  // namespace bench
