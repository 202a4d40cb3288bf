// How long the user waits for the preview: opening a long MP3 the way the player does
// (pre-scanned float decoder under a tempo stage), and the time from BASS_ChannelPlay
// to the first audio handed to the output ("no sound" device, which runs in real time).
//
// Usage: bench_player [--minutes N] [--runs N] [--cache DIR] [--stretcher hq]
// Prints one line per case: case=<name> key=value ...
// --stretcher hq opens the preview with the High quality stretcher (Rubber Band) instead,
// to see whether it could serve the preview, and adds how fast it runs (times real time,
// stereo at tempo 125% and key +3, pulled as fast as it goes).
#include "engine/bass.h"
#include "common/benchcommon.h"
#include "support/audiofixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

struct Opened {
    HSTREAM tempo = 0;
    double openMs = 0;
};

DWORD g_stretcher = 0;  // BASS_FX_TEMPO_HQ with --stretcher hq

Opened openAsPlayer(const QByteArray& path)
{
    Opened o;
    const auto t = Clock::now();
    const HSTREAM decoder = BASS_StreamCreateFile(FALSE, path.constData(), 0, 0,
                                                  BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT);
    if (decoder)
        o.tempo = BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT | g_stretcher);
    o.openMs = msSince(t);
    return o;
}

// Plays from `seconds` and returns the ms until the output got its first frame (-1: never).
double playLatency(HSTREAM h, double seconds)
{
    BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, seconds), BASS_POS_BYTE);
    const QWORD before = BASS_GetOutputFramesPlayed();
    const auto t = Clock::now();
    if (!BASS_ChannelPlay(h, FALSE))
        return -1;
    while (BASS_GetOutputFramesPlayed() == before) {
        if (msSince(t) > 5000)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double ms = msSince(t);
    BASS_ChannelStop(h);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), 5);
    const QStringList args = app.arguments();
    const qsizetype st = args.indexOf("--stretcher");
    if (st > 0 && st + 1 < args.size() && args[st + 1] == "hq")
        g_stretcher = BASS_FX_TEMPO_HQ;
    const double minutes = options.minutes;
    const int runs = options.runs;
    QTemporaryDir tmp;
    const QString mp3 = bench::musicOnNoSoundDevice(options, tmp.path());
    if (mp3.isEmpty())
        return 1;
    const QByteArray path = QFile::encodeName(mp3);

    std::vector<double> open, start, startTempo, startMiddle;
    for (int r = 0; r < runs; ++r) {
        Opened o = openAsPlayer(path);
        if (!o.tempo) {
            std::fprintf(stderr, "open failed: %d\n", BASS_ErrorGetCode());
            return 1;
        }
        open.push_back(o.openMs);
        // The player applies key, tempo and volume to each new stream, then plays from 0.
        BASS_FX_TempoSet(o.tempo, -100, 0, 0);
        BASS_FX_TempoSet(o.tempo, 0, 0, -100);
        BASS_ChannelSetAttributes(o.tempo, -1, 50, -101);
        start.push_back(playLatency(o.tempo, 0));
        // The same with the tempo stage at work (125%) and from the middle of the file.
        BASS_FX_TempoSet(o.tempo, 25, 0, -100);
        startTempo.push_back(playLatency(o.tempo, 0));
        startMiddle.push_back(playLatency(o.tempo, minutes * 30));
        BASS_StreamFree(o.tempo);
    }
    double xrt = 0;
    if (g_stretcher) {
        // 60 s of the file through a decode-only stage of the same kind, as fast as it goes.
        const HSTREAM dec = BASS_StreamCreateFile(FALSE, path.constData(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
        const HSTREAM t = BASS_FX_TempoCreate(dec, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT | g_stretcher);
        BASS_FX_TempoSet(t, -100, 0, 3);
        BASS_FX_TempoSet(t, 25, 0, -100);
        std::vector<float> block(2500);
        double played = 0;
        const auto t0 = Clock::now();
        while (played < 60.0) {
            const DWORD n = BASS_ChannelGetData(t, block.data(), 10000);
            if (n == 0 || n == DWORD(-1))
                break;
            played += double(n) / (44100.0 * 2 * 4);
        }
        xrt = played / (msSince(t0) / 1000.0);
        BASS_StreamFree(t);
    }
    BASS_Free();

    const double worst = *std::max_element(start.begin(), start.end());
    std::printf("case=open_prescan ms=%.1f minutes=%g runs=%d\n", median(open), minutes, runs);
    std::printf("case=play_start latency_ms=%.1f max_ms=%.1f runs=%d\n", median(start), worst, runs);
    std::printf("case=play_start_tempo125 latency_ms=%.1f\n", median(startTempo));
    std::printf("case=play_start_tempo125_middle latency_ms=%.1f\n", median(startMiddle));
    if (g_stretcher)
        std::printf("case=hq_stretch_speed xrt=%.1f\n", xrt);
    return 0;
}
