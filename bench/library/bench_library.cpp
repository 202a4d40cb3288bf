// A whole library in the source list of the real main window: N files (known already, as
// after a folder search) added, sorted by name and by path, checked all and removed all;
// the user-interface time of each and the memory the list holds, against a plain
// QTreeWidget given the same rows (the reference, measured in the same run).
//
// The files are empty (nothing to decode: the list's own cost is measured, not the
// measuring workers'). Usage: bench_library [--files N]   (default 100000)
// Prints per step: case=<step> n=<N> ms= reference_ms= ratio=, then
// case=memory n= rss_mb= reference_rss_mb= ratio= (resident memory the list added).
#include "batch/windowharness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

template <typename F>
double timedMs(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();  // the view's layout of what changed is the step's cost too
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures {
    double add = 0, sortName = 0, sortPath = 0, checkAll = 0, removeAll = 0, rssMb = 0;
};

Figures reference(const QStringList& paths)
{
    Figures f;
    QTreeWidget lv;
    lv.setColumnCount(7);
    lv.setUniformRowHeights(true);
    lv.resize(600, 500);
    lv.show();
    QCoreApplication::processEvents();
    const double before = residentMb();
    f.add = timedMs([&] {
        QList<QTreeWidgetItem*> rows;
        rows.reserve(paths.size());
        for (const QString& p : paths) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, QFileInfo(p).fileName());
            item->setText(2, p);
            item->setCheckState(0, Qt::Unchecked);
            rows << item;
        }
        lv.addTopLevelItems(rows);
    });
    f.rssMb = residentMb() - before;
    f.sortName = timedMs([&] { lv.sortItems(0, Qt::AscendingOrder); });
    f.sortPath = timedMs([&] { lv.sortItems(2, Qt::AscendingOrder); });
    f.checkAll = timedMs([&] {
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            lv.topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    f.removeAll = timedMs([&] { lv.clear(); });
    return f;
}

Figures window(const QStringList& paths)
{
    Figures f;
    harness::Window w;
    QCoreApplication::processEvents();
    const double before = residentMb();
    f.add = timedMs([&] {
        w->fileList->OpenDialog1Files = paths;
        w->fileList->BitBtn2Click(w->ui.ListView1);
    });
    f.rssMb = residentMb() - before;
    f.sortName = timedMs([&] { w->fileList->ListView1ColumnClick(0); });
    f.sortPath = timedMs([&] { w->fileList->ListView1ColumnClick(2); });
    f.checkAll = timedMs([&] { w->fileList->BitBtn5Click(); });
    f.removeAll = timedMs([&] { w->fileList->BitBtn4Click(); });
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--files"));
    const int n = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 100000;
    harness::PrivateEnvironment env;
    const QString dir = env.dir.path() + "/library";
    QStringList paths;
    paths.reserve(n);
    QString made;
    for (int i = 0; i < n; ++i) {
        // A library's shape: artists, albums, tracks.
        const QString folder = dir + QStringLiteral("/Artist %1/Album %2").arg(i / 1000).arg(i / 12 % 100);
        if (folder != made && QDir().mkpath(folder))
            made = folder;
        const QString p = folder + QStringLiteral("/%1 - Track %2.flac").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(n - i);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        paths << p;
    }
    const Figures ref = reference(paths);
    const Figures win = window(paths);
    const std::pair<const char*, std::pair<double, double>> steps[] = {
        {"add", {win.add, ref.add}},           {"sort_name", {win.sortName, ref.sortName}},
        {"sort_path", {win.sortPath, ref.sortPath}}, {"check_all", {win.checkAll, ref.checkAll}},
        {"remove_all", {win.removeAll, ref.removeAll}}};
    for (const auto& [name, ms] : steps)
        std::printf("case=%s n=%d ms=%.1f reference_ms=%.1f ratio=%.2f\n", name, n, ms.first, ms.second,
                    ms.second > 0 ? ms.first / ms.second : 0.0);
    std::printf("case=memory n=%d rss_mb=%.1f reference_rss_mb=%.1f ratio=%.2f\n", n, win.rssMb, ref.rssMb,
                ref.rssMb > 0 ? win.rssMb / ref.rssMb : 0.0);
    return 0;
}
