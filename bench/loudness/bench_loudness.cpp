// The loudness benchmark's own side (bench/loudness/run drives it and the reference tools):
//   bench_loudness measure [--series] <file>...
//       One line per file: file=<name> i=<LUFS> lra=<LU> tp=<dBTP> max_m=<LUFS> max_s=<LUFS>,
//       decoded through our engine (float) into our meter; i=none for a file without audible
//       content. With --series, before it: t=<seconds> m=<momentary> every 10 ms, with
//       s=<short-term> every 50 ms.
//   bench_loudness normalise <source> <output> <format> <target LUFS> <tempo> <key>
//       One conversion normalised to the target (Fast stretcher); prints note=<the outcome's
//       notes>; exit status 0 when converted.
//   bench_loudness music <output.wav> <seconds> <gain dB> <seed>
//       The tests' music-like signal (a different piece per seed), scaled by the gain.
//   bench_loudness speed <source mp3> <scratch folder> <runs>
//       mp3_t100 (MP3 128 kbps, tempo 100 %) kept as is and normalised to -16 LUFS, runs
//       times each, alternating; prints case=mp3_t100_normalised keep_s= normalised_s=
//       (best of the runs) ratio=<normalised / kept>, and the same for the processor time
//       of the conversion and its encoder program (keep_cpu_s= normalised_cpu_s= cpu_ratio=).
#include "analysis/analysis.h"
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "engine/handles.h"
#include "support/audiofixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The meter is fed 10 ms at a time: the momentary loudness is read after every 10 ms and the
// short-term loudness after every 50 ms, so that a burst that starts anywhere is met within
// 5 (25) ms of its alignment, as a file-based meter should.
int measureMain(const QStringList& args)
{
    const bool series = args.value(0) == QLatin1String("--series");
    const QStringList files = series ? args.mid(1) : args;
    int status = 0;
    for (const QString& path : files) {
        const QByteArray name = QFile::encodeName(path);
        engine::StreamHandle h(BASS_StreamCreateFile(FALSE, name.constData(), 0, 0,
                                                     BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        BASS_CHANNELINFO info{};
        if (!h || !BASS_ChannelGetInfo(h.get(), &info)) {
            std::printf("file=%s error=%s\n", qPrintable(QFileInfo(path).fileName()),
                        BASS_ErrorGetText(BASS_ErrorGetCode()));
            status = 1;
            continue;
        }
        analysis::LoudnessMeter meter(int(info.chans), int(info.freq));
        const std::size_t step = std::max<std::size_t>(1, info.freq / 100);
        std::vector<float> block(step * info.chans);
        std::optional<double> maxM, maxS;
        auto higher = [](std::optional<double>& top, std::optional<double> v) {
            if (v && (!top || *v > *top))
                top = v;
        };
        auto text = [](std::optional<double> v) {
            return v ? QByteArray::number(*v, 'f', 2) : QByteArray("none");
        };
        for (std::size_t steps = 1;; ++steps) {
            // Exactly one step at a time, however the engine cuts its blocks.
            std::size_t have = 0;
            const std::size_t want = block.size() * sizeof(float);
            while (have < want) {
                const DWORD n = BASS_ChannelGetData(h.get(), reinterpret_cast<char*>(block.data()) + have,
                                                    DWORD(want - have));
                if (n == DWORD(-1) || n == 0)
                    break;
                have += n;
            }
            const std::size_t frames = have / (sizeof(float) * info.chans);
            if (frames == 0)
                break;
            meter.add(block.data(), frames);
            const std::optional<double> m = meter.momentaryLufs();
            higher(maxM, m);
            const bool shortTerm = steps % 5 == 0;
            const std::optional<double> st = shortTerm ? meter.shortTermLufs() : std::nullopt;
            if (shortTerm)
                higher(maxS, st);
            if (series)
                std::printf("t=%.2f m=%s%s\n", double(steps) / 100.0, text(m).constData(),
                            shortTerm ? (" s=" + text(st)).constData() : "");
            if (frames < step)
                break;
        }
        if (const std::optional<analysis::Loudness> l = meter.result())
            std::printf("file=%s i=%.2f lra=%.2f tp=%.2f max_m=%s max_s=%s\n", qPrintable(QFileInfo(path).fileName()),
                        l->integratedLufs, l->rangeLu, l->truePeakDbtp, text(maxM).constData(), text(maxS).constData());
        else
            std::printf("file=%s i=none\n", qPrintable(QFileInfo(path).fileName()));
    }
    return status;
}

ConversionSettings mp3Settings()
{
    ConversionSettings s;
    s.format = OutputFormat::Mp3;
    s.bitrate = 128000;
    s.highQualityStretch = false;
    return s;
}

int normaliseMain(const QStringList& a)
{
    ConversionSettings s = mp3Settings();
    s.format = parseOutputFormat(a[4]).value_or(OutputFormat::Wav);
    s.bitrate = 192000;
    s.loudnessTargetLufs = a[5].toDouble();
    s.tempoPosition = a[6].toInt();
    s.keyShift = a[7].toInt();
    NullConversionSink sink;
    const ConversionOutcome o = convertFile(a[3], a[2], s, sink);
    if (o.status != ConversionOutcome::Converted) {
        std::fprintf(stderr, "%s\n", qPrintable(o.reason));
        return 1;
    }
    std::printf("note=%s\n", o.notes.toUtf8().constData());
    return 0;
}

int musicMain(const QStringList& a)
{
    const QString scratch = a[2] + QStringLiteral(".music.wav");
    // The seed picks which stretch of a longer piece is kept, so that pieces differ.
    const double seconds = a[3].toDouble(), skip = 7.0 * a[5].toInt();
    if (!fixtures::writeMusicWav(scratch, seconds + skip))
        return 1;
    fixtures::Decoded d = fixtures::decodeFile(scratch);
    QFile::remove(scratch);
    const float g = float(std::pow(10.0, a[4].toDouble() / 20.0));
    const auto from = std::size_t(skip * d.rate) * std::size_t(d.channels);
    std::vector<float> kept(d.samples.begin() + std::ptrdiff_t(std::min(from, d.samples.size())), d.samples.end());
    for (float& v : kept)
        v *= g;
    return fixtures::writeSamplesWav(a[2], d.rate, d.channels, kept) ? 0 : 1;
}

int speedMain(const QStringList& a)
{
    const QString src = a[2], out = a[3] + QStringLiteral("/speed-out.mp3");
    const int runs = std::max(1, a[4].toInt());
    QString failure;
    // Processor time of this process and of the encoder programs it has reaped.
    auto cpuSeconds = [] {
        double total = 0;
        for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage u{};
            getrusage(who, &u);
            total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        }
        return total;
    };
    double cpuKeep = 1e9, cpuNormalised = 1e9;
    auto seconds = [&](std::optional<double> target) {
        ConversionSettings s = mp3Settings();
        s.loudnessTargetLufs = target;
        NullConversionSink sink;
        const double cpu = cpuSeconds();
        const auto t = std::chrono::steady_clock::now();
        const ConversionOutcome o = convertFile(out, src, s, sink);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        double& best = target ? cpuNormalised : cpuKeep;
        best = std::min(best, cpuSeconds() - cpu);
        if (o.status != ConversionOutcome::Converted)
            failure = o.reason;
        return o.status == ConversionOutcome::Converted ? took : -1.0;
    };
    double keep = 1e9, normalised = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double k = seconds(std::nullopt), n = seconds(-16.0);
        if (k < 0 || n < 0) {
            std::fprintf(stderr, "speed: %s\n", qPrintable(failure));
            return 1;
        }
        keep = std::min(keep, k);
        normalised = std::min(normalised, n);
    }
    std::printf("case=mp3_t100_normalised keep_s=%.3f normalised_s=%.3f ratio=%.3f keep_cpu_s=%.3f "
                "normalised_cpu_s=%.3f cpu_ratio=%.3f\n",
                keep, normalised, normalised / keep, cpuKeep, cpuNormalised, cpuNormalised / cpuKeep);
    QFile::remove(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "engine: %s\n", BASS_ErrorGetText(BASS_ErrorGetCode()));
        return 1;
    }
    int status = 2;
    if (args.size() >= 3 && args[1] == "measure")
        status = measureMain(args.mid(2));
    else if (args.size() == 8 && args[1] == "normalise")
        status = normaliseMain(args);
    else if (args.size() == 6 && args[1] == "music")
        status = musicMain(args);
    else if (args.size() == 5 && args[1] == "speed")
        status = speedMain(args);
    else
        std::fprintf(stderr, "usage: bench_loudness measure FILE... | normalise SRC OUT FORMAT LUFS TEMPO KEY | "
                             "speed SRC DIR RUNS\n");
    BASS_Free();
    return status;
}
