// Engine benchmark tool (see bench/engine/run).
//   zephra-engine-bench music <out.wav> <seconds>        music-like test signal
//   zephra-engine-bench pull <file> <blockBytes> <tempo%> decode + tempo stage, timed
//   zephra-engine-bench wma <seconds>                    real bit rate of every listed WMA rate
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double peakRssMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

int pull(const char* file, DWORD blockBytes, float tempo)
{
    BASS_PluginLoad("basswma.dll", 0);
    BASS_PluginLoad("bassaac.dll", 0);
    const auto start = std::chrono::steady_clock::now();
    const HSTREAM dec = BASS_StreamCreateFile(FALSE, file, 0, 0, BASS_STREAM_DECODE);
    if (!dec) {
        std::fprintf(stderr, "cannot open %s: %s\n", file, BASS_ErrorGetText(BASS_ErrorGetCode()));
        return 1;
    }
    const double seconds = BASS_ChannelBytes2Seconds(dec, BASS_ChannelGetLength(dec, BASS_POS_BYTE));
    const HSTREAM t = BASS_FX_TempoCreate(dec, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
    BASS_FX_TempoSet(t, -100, 0, 0);
    BASS_FX_TempoSet(t, tempo, 0, -100);
    std::vector<char> block(blockBytes);
    std::uint64_t total = 0;
    while (BASS_ChannelIsActive(t)) {
        const DWORD n = BASS_ChannelGetData(t, block.data(), blockBytes);
        if (n == 0 || n == DWORD(-1))
            break;
        total += n;
    }
    BASS_StreamFree(t);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wall=%.3f audio=%.3f xrt=%.2f out_bytes=%llu peak_rss_mb=%.1f\n", wall, seconds, seconds / wall,
                static_cast<unsigned long long>(total), peakRssMb());
    return 0;
}

int wma(double seconds)
{
    const QString dir = QString("/tmp/zephra-wma-bench");
    std::system("mkdir -p /tmp/zephra-wma-bench");
    int bad = 0;
    for (DWORD rate : {48000u, 44100u, 32000u, 22050u, 16000u, 11025u, 8000u})
        for (DWORD chans : {2u, 1u}) {
            const QString src = dir + QString("/music_%1_%2.wav").arg(rate).arg(chans);
            if (!fixtures::writeMusicWav(src, seconds, int(rate), int(chans)))
                return 1;
            for (const DWORD* r = BASS_WMA_EncodeGetRates(rate, chans, 0); r && *r; ++r) {
                const QString out = dir + QString("/out_%1_%2_%3.wma").arg(rate).arg(chans).arg(*r);
                const HSTREAM dec = BASS_StreamCreateFile(FALSE, src.toUtf8().constData(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
                const HWMENCODE enc = BASS_WMA_EncodeOpenFile(rate, chans, BASS_SAMPLE_FLOAT, *r, out.toUtf8().constData());
                std::vector<char> block(10000);
                for (DWORD n; enc && (n = BASS_ChannelGetData(dec, block.data(), 10000)) != 0 && n != DWORD(-1);)
                    BASS_WMA_EncodeWrite(enc, block.data(), n);
                const bool ok = enc && BASS_WMA_EncodeClose(enc);
                BASS_StreamFree(dec);
                struct stat st {};
                ::stat(out.toUtf8().constData(), &st);
                const double real = double(st.st_size) * 8 / seconds;
                const fixtures::Decoded d = fixtures::decodeFile(out);
                const bool good = ok && d.rate == int(rate) && d.channels == int(chans) && std::fabs(d.seconds() - seconds) < 0.1
                    && std::fabs(real / *r - 1) <= 0.10;
                bad += !good;
                std::printf("wma rate=%u chans=%u bitrate=%u real=%.0f dev=%+.1f%% decoded=%.3fs %s\n", rate, chans, *r, real,
                            (real / *r - 1) * 100, d.seconds(), good ? "ok" : "BAD");
                std::remove(out.toUtf8().constData());
            }
            std::remove(src.toUtf8().constData());
        }
    std::printf("wma_bad=%d\n", bad);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "music") == 0)
        return fixtures::writeMusicWav(QString::fromUtf8(argv[2]), std::atof(argv[3])) ? 0 : 1;
    if (argc >= 5 && std::strcmp(argv[1], "pull") == 0)
        return pull(argv[2], DWORD(std::atol(argv[3])), float(std::atof(argv[4])));
    if (argc >= 3 && std::strcmp(argv[1], "wma") == 0)
        return wma(std::atof(argv[2]));
    std::fprintf(stderr, "usage: %s music <out.wav> <seconds> | pull <file> <blockBytes> <tempo%%> | wma <seconds>\n", argv[0]);
    return 2;
}
