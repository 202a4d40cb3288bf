// How soon the waveform overview of a long MP3 is there: the time from start() to the first
// bins (the first paint) and to the whole overview, against decoding the same file from end
// to end on one thread, measured in the same run (the reference a one-pass overview could
// not beat). Beats are left out: they come after the overview.
//
// Usage: bench_waveform [--minutes N] [--runs N] [--cache DIR]
// Prints: case=overview minutes=<N> cores=<usable cores> first_ms=<first bins> full_ms=<whole>
//         decode_ms=<plain decode> ratio=<full / decode> x_realtime=<file seconds / full>
#include "common/benchcommon.h"
#include "engine/engine.h"
#include "player/waveformbuilder.h"
#include "shared/core/cores.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

// Plain decode of the whole file, float, as the overview's decoders read it.
double decodeMs(const QString& path, double& seconds)
{
    const auto start = Clock::now();
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> s = engine::openFile(QFile::encodeName(path).toStdString(), options);
    if (!s)
        return -1;
    const engine::Result<engine::StreamInfo> info = s->info();
    std::vector<float> block(8192 * std::size_t(info->channels));
    std::uint64_t frames = 0;
    for (;;) {
        const engine::Result<std::size_t> got = s->read(block.data(), block.size() * sizeof(float));
        if (!got || *got == 0) {
            if (got && !s->ended())
                continue;
            break;
        }
        frames += *got / std::size_t(info->frameBytes());
    }
    seconds = double(frames) / info->rate;
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), 3);
    QTemporaryDir tmp;
    const QString mp3 = bench::musicOnNoSoundDevice(options, tmp.path());
    if (mp3.isEmpty())
        return 1;

    std::vector<double> first, full, decode;
    double seconds = 0;
    for (int run = 0; run < options.runs; ++run) {
        decode.push_back(decodeMs(mp3, seconds));

        WaveformBuilder builder;
        builder.setTrackBeats(false);
        QEventLoop loop;
        Clock::time_point start;
        double firstMs = -1, fullMs = -1;
        QObject::connect(&builder, &WaveformBuilder::filled, [&](quint64, int, const std::vector<player::WaveformBin>&) {
            if (firstMs < 0)
                firstMs = msSince(start);
        });
        QObject::connect(&builder, &WaveformBuilder::completed, [&](quint64) {
            fullMs = msSince(start);
            loop.quit();
        });
        QObject::connect(&builder, &WaveformBuilder::failed, [&](quint64, const QString& why) {
            std::fprintf(stderr, "overview failed: %s\n", qPrintable(why));
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        start = Clock::now();
        builder.start(mp3);
        loop.exec();
        if (fullMs < 0)
            return 1;
        first.push_back(firstMs);
        full.push_back(fullMs);
    }
    BASS_Free();
    const double f = median(full), d = median(decode);
    std::printf("case=overview minutes=%.1f cores=%d first_ms=%.1f full_ms=%.1f decode_ms=%.1f ratio=%.3f "
                "x_realtime=%.1f\n",
                options.minutes, usableCores(), median(first), f, d, f / d, seconds * 1000.0 / f);
    return 0;
}
