// The analysis cache at library scale: loading N entries, updating some of them (each update
// saved on its own, as the list saves after each burst of analyses), looking all of them up,
// and the rewrite of the whole journal. Each is printed against a reference measured in the
// same run on the same file: reading its lines with a plain QFile/QTextStream loop (load,
// lookups), and writing the whole file anew (an update, which a cache without a journal pays
// for every save).
//
// Usage: bench_cache [N] [updates]   (default 100000 1000)
// Prints: case=<name> n=<entries> ms=<ours> ref_ms=<reference> ratio=<ours / reference>
//         file_mb=<cache file size>
#include "filelist/core/listanalysis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

FileIdentity made(int i)
{
    FileIdentity id;
    id.path = QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - A title of a usual length.flac")
                  .arg(i / 120)
                  .arg(i / 12)
                  .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
    id.size = 30'000'000 + i;
    id.modifiedNs = 1'700'000'000'000'000'000 + qint64(i) * 1'000'003;
    id.changedNs = id.modifiedNs;
    id.device = 2049;
    id.inode = 1'000'000 + quint64(i);
    return id;
}

FileFigures figures(int i)
{
    FileFigures f;
    f.bpm = 90 + (i % 80) * 0.5;
    f.key = analysis::MusicalKey{i % 12, i % 2 == 1};
    f.loudnessLufs = -8.0 - (i % 150) * 0.1;
    f.truePeakDbtp = -0.1 - (i % 50) * 0.1;
    if (i % 3 == 0)
        f.tagBpm = QString::number(90 + i % 80);
    return f;
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void print(const char* name, int n, double ms, double refMs, qint64 bytes)
{
    std::printf("case=%s n=%d ms=%.1f ref_ms=%.1f ratio=%.3f file_mb=%.1f\n", name, n, ms, refMs, ms / refMs,
                double(bytes) / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int updates = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath("analysis.tsv");
    {
        AnalysisCache cache(path);
        for (int i = 0; i < n; ++i)
            cache.store(made(i), figures(i));
        if (!cache.save())
            return 1;
    }
    const qint64 bytes = QFileInfo(path).size();

    // The reference: the same file's lines through a plain read loop.
    QElapsedTimer t;
    t.start();
    qint64 lines = 0, chars = 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QTextStream in(&file);
        QString line;
        while (in.readLineInto(&line)) {
            ++lines;
            chars += line.size();
        }
    }
    const double readMs = msSince(t);
    if (lines != n + 1)
        return 1;

    t.restart();
    AnalysisCache cache(path);
    if (cache.size() != n)
        return 1;
    print("load", n, msSince(t), readMs, bytes);

    // Lookups, against the same lookups in a plain QHash of the figures by path.
    std::vector<FileIdentity> ids;
    ids.reserve(std::size_t(n));
    QHash<QString, FileFigures> plain;
    for (int i = 0; i < n; ++i) {
        ids.push_back(made(i));
        plain.insert(ids.back().path, figures(i));
    }
    t.restart();
    int found = 0;
    for (const FileIdentity& id : ids)
        found += plain.contains(id.path) ? 1 : 0;
    const double hashMs = msSince(t);
    t.restart();
    for (const FileIdentity& id : ids)
        found += cache.find(id) ? 1 : 0;
    print("find_all", n, msSince(t), hashMs, bytes);
    if (found != 2 * n)
        return 1;

    // The reference of an update: the whole file written anew.
    const QByteArray whole = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    t.restart();
    {
        QSaveFile file(dir.filePath("rewritten.tsv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(whole) != whole.size() || !file.commit())
            return 1;
    }
    const double rewriteMs = msSince(t);

    t.restart();
    for (int u = 0; u < updates; ++u) {
        const int i = (u * 7919) % n;
        FileIdentity id = made(i);
        ++id.modifiedNs;  // the file was edited: measured again
        cache.store(id, figures(i + 1));
        if (!cache.save())
            return 1;
    }
    const double updateMs = msSince(t) / std::max(1, updates);
    print("update_one_saved", n, updateMs, rewriteMs, QFileInfo(path).size());

    // A second copy of the program then reads what the first appended.
    t.restart();
    AnalysisCache other(path);
    if (other.size() != n)
        return 1;
    print("load_with_journal", n, msSince(t), readMs, QFileInfo(path).size());
    return 0;
}
