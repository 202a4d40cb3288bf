// The tuning benchmark's measuring program (bench/tuning runs it and the peer).
//   bench_tuning FILE...   the analysis's tuning of each file: name, A4 in Hz ("-" when none),
//                          audio seconds, processor seconds of the tuning alone
#include "analysis/analysis.h"
#include "engine/bass.h"

#include <QFileInfo>

#include <cstdio>
#include <ctime>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tuning FILE...\n");
        return 2;
    }
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "BASS_Init(0) failed: %d\n", BASS_ErrorGetCode());
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        const double seconds = audioSeconds(file);
        const double t0 = threadCpuSeconds();
        const analysis::FileAnalysis a = analysis::analyzeFile(file, analysis::TuningPart);
        const double cpu = threadCpuSeconds() - t0;
        std::printf("%s\t%s\t%.1f\t%.3f\n", qPrintable(QFileInfo(file).completeBaseName()),
                    a.tuningHz ? qPrintable(QString::number(*a.tuningHz, 'f', 3)) : "-", seconds, cpu);
        if (!a.error.isEmpty()) std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(a.error));
    }
    BASS_Free();
    return 0;
}
