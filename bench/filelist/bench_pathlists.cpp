// The cost of file identity in the path lists and in output naming: adding N listed files
// to KnownPaths (every add asks every entry whether it is the same file), naming the
// outputs of an N-file batch (every name is tested against every source of the batch), and
// the progress window's bookkeeping of the outputs a batch writes (TForm3::addWrittenOutput:
// the identity list and a stamp of each output), per file.
//
// Usage: bench_pathlists [N...]   (default 500 2000)
// Prints per N: case=<name> n=<N> ms=<wall time>
#include "shared/core/appstate.h"
#include "shared/core/pathidentity.h"
#include "convert/core/naming.h"
#include "convert/core/outputfile.h"

#include <QHash>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {500, 2000};

    for (const int n : sizes) {
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            const QString p = dir.path() + QStringLiteral("/track %1.wav").arg(i, 5, 10, QLatin1Char('0'));
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            paths << p;
        }

        SortedStringList known;
        InstallPathIdentity(known);
        QElapsedTimer t;
        t.start();
        {
            const PathIdentityScope identity;  // as the Files page adds one drop
            for (const QString& p : paths)
                known.add(p);
            for (const QString& p : paths)  // every file dropped a second time: all refused
                known.add(p);
        }
        std::printf("case=knownpaths_add_twice n=%d ms=%lld\n", n, static_cast<long long>(t.elapsed()));

        t.restart();
        int tagged = 0;
        const PathIdentitySet sources(known.items());  // as the batch knows its sources
        for (const QString& p : paths)
            tagged += BuildOutputPath(p, DestinationMode::SameFolder, QString(), QStringLiteral("Mp3"),
                                      [&](const QString& out) { return sources.contains(out); })
                          .contains(QLatin1String(kConvertedTag));
        std::printf("case=name_batch n=%d ms=%lld tagged=%d\n", n, static_cast<long long>(t.elapsed()), tagged);
        if (known.count() != n)
            return 1;

        // Between two conversions the batch records the next output, as addWrittenOutput
        // does: into an identity list, and with a stamp of the file as it stands.
        SortedStringList written;
        InstallPathIdentity(written);
        QHash<QString, OutputStamp> stamps;
        t.restart();
        for (const QString& p : paths) {
            const QString out = p + QStringLiteral(".mp3");
            if (written.add(out))
                stamps.insert(out, OutputStamp::of(QFile::encodeName(out)));
        }
        const double perFile = double(t.nsecsElapsed()) / 1e6 / n;
        std::printf("case=written_outputs n=%d ms=%lld ms_per_file=%.4f target_ms_per_file=1\n", n,
                    static_cast<long long>(t.elapsed()), perFile);
        if (written.count() != n)
            return 1;
    }
    return 0;
}
