// Adding many files by one drop on the real main window: the longest stall of the event
// loop while they are added and measured, and the time until every Length is filled,
// against the same measurements done one after another in one thread without a window.
//
// The files: copies of short files of every input format, and ten long ones (WMA and OGG,
// cached in --cache). Usage: bench_drop [--files N] [--minutes M] [--cache DIR]
// Prints: case=drop_<N> stall_max_ms= drop_ms= fill_ms= reference_ms= ratio= and the processor time
// of both (fill_cpu_ms= reference_cpu_ms= cpu_ratio=: the window's own cost, whatever else runs)
#include "batch/windowharness.h"
#include "engine/engine.h"
#include "filelist/core/probe.h"
#include "support/audiofixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Processor time of the whole process (every thread), in ms: with other programs on the
// machine, the part of the wall-clock ratio that is ours.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, const QString& fallback) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const int files = option("--files", "1000").toInt();
    const double minutes = option("--minutes", "60").toDouble();
    harness::PrivateEnvironment env;
    const QString cache = option("--cache", env.dir.path() + "/cache");
    const QString dir = env.dir.path() + "/files";
    QDir().mkpath(dir);

    // Ten long files, then copies of 20-second files of every format up to `files`.
    QStringList paths;
    for (const char* ext : {"wma", "ogg"}) {
        const QString longFile = fixtures::cachedMusic(cache, minutes, QString::fromLatin1(ext));
        if (longFile.isEmpty())
            return 1;
        for (int i = 0; i < 5; ++i) {
            const QString p = dir + QStringLiteral("/long %1 %2.%3").arg(ext).arg(i).arg(ext);
            if (!QFile::copy(longFile, p))  // a link would be the same file, listed once
                return 1;
            paths << p;
        }
    }
    const QStringList exts{"mp3", "wav", "ogg", "wma", "m4a", "aac", "mp2", "mp4"};
    for (const QString& ext : exts) {
        fixtures::Tone tone;
        tone.seconds = 20;
        if (!fixtures::makeToneFile(dir + "/base." + ext, tone))
            return 1;
    }
    for (int i = 0; paths.size() < files; ++i) {
        const QString& ext = exts[i % exts.size()];
        const QString p = dir + QStringLiteral("/track %1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(ext);
        if (!QFile::copy(dir + "/base." + ext, p))
            return 1;
        paths << p;
    }

    // The reference: every file measured in turn, in one thread, without a window.
    engine::Plugin::load("basswma.dll").keep();
    engine::Plugin::load("bassaac.dll").keep();
    QElapsedTimer clock;
    double cpuAtStart = processCpuMs();
    clock.start();
    for (const QString& p : paths)
        if (ProbeLengthMs(p) < 0)
            return 1;
    const double referenceMs = double(clock.nsecsElapsed()) / 1e6;
    const double referenceCpuMs = processCpuMs() - cpuAtStart;

    double dropMs = 0, fillMs = 0, stallMs = 0, fillCpuMs = 0;
    {
        harness::Window w;
        QTreeWidget* list = w.form->ui.ListView1;
        // A 1 ms tick: the longest gap between two ticks is the longest stall.
        QElapsedTimer ticks;
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            stallMs = std::max(stallMs, double(ticks.nsecsElapsed()) / 1e6);
            ticks.restart();
        });
        // Length cells filled so far, counted as they change; the list itself is read
        // through once the count says all are there (a scan after every event would
        // cost the user-interface thread more than the work it measures).
        int lengths = 0;
        QObject::connect(list, &QTreeWidget::itemChanged, [&](QTreeWidgetItem* item, int column) {
            if (column == 1 && !item->text(1).isEmpty())
                ++lengths;
        });
        app.processEvents();
        timer.start();
        ticks.start();
        cpuAtStart = processCpuMs();
        clock.restart();
        if (!harness::drop(w.form.get(), paths))
            return 1;
        dropMs = double(clock.nsecsElapsed()) / 1e6;
        auto filled = [&] {
            if (lengths < files)
                return false;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1).isEmpty())
                    return false;
            return list->topLevelItemCount() == files;
        };
        while (!filled()) {
            if (clock.elapsed() > 600000)
                return 1;
            // Blocks until the next event (a tick at the latest); processEvents with a time
            // limit would not wait, and its spinning would compete with the workers.
            app.processEvents(QEventLoop::WaitForMoreEvents);
        }
        fillMs = double(clock.nsecsElapsed()) / 1e6;
        fillCpuMs = processCpuMs() - cpuAtStart;
        timer.stop();
    }
    std::printf("case=drop_%d stall_max_ms=%.1f drop_ms=%.1f fill_ms=%.0f reference_ms=%.0f ratio=%.2f "
                "fill_cpu_ms=%.0f reference_cpu_ms=%.0f cpu_ratio=%.2f target_stall_ms=50 target_ratio=0.6 "
                "long_minutes=%g\n",
                files, std::max(stallMs, dropMs), dropMs, fillMs, referenceMs, fillMs / referenceMs, fillCpuMs,
                referenceCpuMs, fillCpuMs / referenceCpuMs, minutes);
    return 0;
}
