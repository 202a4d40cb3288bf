// Conversion speed and memory: a 10-minute music-like MP3 converted by the conversion
// core, each case in a process of its own, timed against the tool chain that bounds it.
//
// Usage:
//   bench_convert run [--cache DIR] [--runs N] [--long]
//       Prints, per case:  case=<name> xrt=<ours> ref_xrt=<reference> ratio=<ours/reference wall time>
//                          startup_ms=<our process's start alone: loading its libraries, FFmpeg's
//                          among them, and starting the engine> in_process_ratio=<ours less
//                          that start / reference: the conversion as a running program (the
//                          window, a batch, one --convert of several files) does it>
//       then               peak_rss_mb=<largest conversion process>
//       and with --long    peak_rss_60min_mb=<the mp3_t100 case on a 60-minute source>
//       With mp3_t100, also case=mp3_t100_tags (the same from a source with every tag and a
//       500 KB cover) and tag_step_ms= / tag_step_share_pct= (the tag step alone, and its
//       share of the mp3_t100 conversion's wall time).
//       With batch16_mp3 (bench_batch.h), also case=batch16_mp3 and case=batch16_mp3_1core:
//       16 files of 3 minutes, our batch on every core against one file at a time (speedup=)
//       and against xargs -P over ffmpeg | lame (ratio=; cpu_ratio= the processor time of both),
//       with peak_rss_per_conversion_mb=.
//       With cli_batch16_mp3, the same sources through the program's --convert command line
//       against the same reference (ratio=).
//       With mp3_t100_normalised, mp3_t100 normalised to -16 LUFS against mp3_t100 kept as is,
//       both ours, alternating in one run: case=mp3_t100_normalised xrt= keep_xrt= ratio=<wall
//       time normalised / kept> cpu_ratio=<processor time, encoder included, normalised / kept>;
//       then case=mp3_t100_normalised_known, the same normalisation handed the source's
//       loudness as the source list measured it beforehand (analyzeFile, not timed), as a
//       batch from the window gets it.
//   bench_convert batch <workers> <output folder> <source>...
//       One batch to MP3 128 kbps (what the batch case starts).
//   bench_convert startup
//       Starts and ends as a conversion process does, converting nothing (startup_ms=).
//   bench_convert convert <source> <output> <format> <rate> <channels> <bitrate> <quality> <tempo> <key> <stretcher>
//                 [<LUFS> [<source LUFS> <source dBTP>]]
//       One conversion (what "run" starts for each case); stretcher "hq" (High quality) or
//       "fast"; with LUFS normalised to that loudness, the source's loudness given or measured;
//       exit status 0 on success.
#include "bench_batch.h"
#include "processrun.h"
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "tags/tags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

// The window's sink: lets events run after every block, as the main window does.
class PumpingSink : public ConversionSink {
public:
    void progress(int) override {}
    void pump() override { QCoreApplication::processEvents(); }
    bool cancelRequested() override { return false; }
};

int convertMain(const QStringList& a)
{
    if (a.size() != 12 && a.size() != 13 && a.size() != 15) {
        std::fprintf(stderr, "convert: wrong arguments\n");
        return 2;
    }
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "engine: %s\n", BASS_ErrorGetText(BASS_ErrorGetCode()));
        return 1;
    }
    ConversionSettings s;
    s.format = parseOutputFormat(a[4]).value_or(OutputFormat::Wav);
    s.rate = a[5].toInt();
    s.channels = a[6].toInt();
    s.bitrate = a[7].toInt();
    s.opusBitrate = s.format == OutputFormat::Opus ? s.bitrate : 0;
    s.oggQuality = a[8].toInt();
    s.tempoPosition = a[9].toInt();
    s.keyShift = a[10].toInt();
    s.highQualityStretch = a[11] == QLatin1String("hq");
    if (a.size() >= 13)
        s.loudnessTargetLufs = a[12].toDouble();
    if (a.size() == 15)
        s.sourceLoudness = analysis::Loudness{a[13].toDouble(), 0, a[14].toDouble()};
    PumpingSink sink;
    const ConversionOutcome o = convertFile(a[3], a[2], s, sink);
    BASS_Free();
    if (o.status != ConversionOutcome::Converted) {
        std::fprintf(stderr, "convert failed: %s\n", qPrintable(o.reason));
        return 1;
    }
    return 0;
}


bool makeSource(const QString& dir, int minutes, QString& mp3, QString& wav, bool withWav = true)
{
    const QString music = dir + QStringLiteral("/music%1.wav").arg(minutes);
    mp3 = dir + QStringLiteral("/src%1.mp3").arg(minutes);
    wav = dir + QStringLiteral("/src%1_decoded.wav").arg(minutes);
    if (!QFileInfo::exists(mp3)) {
        std::fprintf(stderr, "generating a %d-minute source...\n", minutes);
        if (!fixtures::writeMusicWav(music, minutes * 60.0))
            return false;
        if (!runShell("lame --quiet -b 192 " + shellQuote(music) + " " + shellQuote(mp3 + ".part")).ok
            || !QFile::rename(mp3 + ".part", mp3))
            return false;
        QFile::remove(music);
    }
    if (withWav && !QFileInfo::exists(wav)) {
        // The same audio as the MP3 decodes to, as a 16-bit WAV: what the encoders alone get.
        if (!runShell("ffmpeg -v error -y -i " + shellQuote(mp3) + " -c:a pcm_s16le " + shellQuote(wav + ".part.wav"))
                 .ok
            || !QFile::rename(wav + ".part.wav", wav))
            return false;
    }
    return true;
}

struct Case {
    const char* name;
    const char* format;
    int rate, channels, bitrate, quality, tempo, key;
    const char* ext;
    // The reference command; %SRC% the MP3, %WAV% its decoded WAV, %OUT% the output, %TMP%
    // a scratch file name.
    const char* reference;
    const char* stretcher = "fast";  // "hq": Rubber Band, the Format page's "High quality"
    bool fromWav = false;  // ours converts %WAV% as well: the encoder's overhead alone
};

const Case kCases[] = {
    {"mp3_t100", "Mp3", 44100, 2, 128000, 3, 100, 0, "mp3", "lame -b 128 %WAV% %OUT%"},
    {"ogg_t100", "Ogg", 44100, 2, 128000, 3, 100, 0, "ogg", "oggenc -q 3 %WAV% -o %OUT%"},
    {"mp3_t125_k3", "Mp3", 44100, 2, 128000, 3, 125, 3, "mp3",
     "ffmpeg -v error -i %SRC% -f wav - | soundstretch stdin stdout -tempo=25 -pitch=3 | lame -b 128 - %OUT%"},
    // The lossless and the Opus encoder on the same decoded input; at 125 % and +3 the
    // peers' chain through soundstretch (whose WAV stream states no real sizes).
    // flac and opusenc are fast next to decoding the MP3: ours converts the same WAV.
    {"flac_t100", "Flac", 44100, 2, 128000, 3, 100, 0, "flac", "flac -5 -s -f %WAV% -o %OUT%", "fast", true},
    {"opus_t100", "Opus", 44100, 2, 128000, 3, 100, 0, "opus", "opusenc --quiet --bitrate 128 %WAV% %OUT%", "fast",
     true},
    {"flac_t125_k3", "Flac", 44100, 2, 128000, 3, 125, 3, "flac",
     "ffmpeg -v error -i %SRC% -f wav - | soundstretch stdin stdout -tempo=25 -pitch=3"
     " | flac -5 -s -f --ignore-chunk-sizes - -o %OUT%"},
    {"opus_t125_k3", "Opus", 44100, 2, 128000, 3, 125, 3, "opus",
     "ffmpeg -v error -i %SRC% -f wav - | soundstretch stdin stdout -tempo=25 -pitch=3"
     " | opusenc --quiet --bitrate 128 - %OUT%"},
    {"wav_t125", "Wav", 44100, 2, 128000, 3, 125, 0, "wav", "ffmpeg -v error -y -i %SRC% -af atempo=1.25 %OUT%"},
    {"wav_22k_mono_t100", "Wav", 22050, 1, 128000, 3, 100, 0, "wav",
     "ffmpeg -v error -y -i %SRC% -ar 22050 -ac 1 %OUT%"},
    {"wma_t100", "Wma", 44100, 2, 128000, 3, 100, 0, "wma",
     "ffmpeg -v error -y -i %SRC% -c:a wmav2 -b:a 128k %OUT%"},
    // High quality: the same job done by the peers' tools one after the other (decode,
    // Rubber Band R3 at tempo 1.25 and +3 semitones, encode).
    {"mp3_t125_k3_hq", "Mp3", 44100, 2, 128000, 3, 125, 3, "mp3",
     "ffmpeg -v error -y -i %SRC% %TMP%.wav && rubberband -q --fine -T1.25 -p3 %TMP%.wav %TMP%.rb.wav"
     " && lame --quiet -b 128 %TMP%.rb.wav %OUT%; status=$?; rm -f %TMP%.wav %TMP%.rb.wav; exit $status",
     "hq"},
};

std::string referenceCommand(const Case& c, const QString& src, const QString& wav, const QString& out)
{
    const QString tmp = out + QStringLiteral(".tmp");
    std::string cmd = c.reference;
    auto replace = [&](const std::string& key, const std::string& value) {
        for (size_t at; (at = cmd.find(key)) != std::string::npos;)
            cmd.replace(at, key.size(), value);
    };
    replace("%SRC%", shellQuote(src));
    replace("%WAV%", shellQuote(wav));
    replace("%OUT%", shellQuote(out));
    replace("%TMP%", shellQuote(tmp));
    return "exec 2>/dev/null; " + cmd;
}

Measured ours(const QString& self, const Case& c, const QString& src, const QString& out,
              const std::vector<std::string>& loudness = {})
{
    std::vector<std::string> args{self.toStdString(), "convert", src.toStdString(), out.toStdString(), c.format,
                                  std::to_string(c.rate), std::to_string(c.channels), std::to_string(c.bitrate),
                                  std::to_string(c.quality), std::to_string(c.tempo), std::to_string(c.key),
                                  c.stretcher};
    args.insert(args.end(), loudness.begin(), loudness.end());
    return runProcess(args);
}

// mp3_t100 normalised to -16 LUFS (loudness: the arguments after the target) against
// mp3_t100 kept as is: both ours, one after the other in every run, so that both meet the
// same load; best of the runs each.
int normalisedCase(const char* name, const std::vector<std::string>& loudness, const QString& self,
                   const QString& cache, const QString& src, double audioSeconds, int runs)
{
    const Case& c = kCases[0];
    const QString out = cache + QStringLiteral("/out/ours_normalised.mp3");
    double keep = 1e30, normalised = 1e30, keepCpu = 1e30, normalisedCpu = 1e30;
    for (int r = 0; r < std::max(runs, 3); ++r) {
        const Measured k = ours(self, c, src, out);
        const Measured n = ours(self, c, src, out, loudness);
        if (!k.ok || !n.ok) {
            std::fprintf(stderr, "%s: the %s conversion failed\n", name, !k.ok ? "kept" : "normalised");
            return 1;
        }
        std::fprintf(stderr, "  %s run %d: kept %.2f s wall, %.2f s cpu; normalised %.2f s wall, %.2f s cpu\n", name,
                     r + 1, k.seconds, k.cpuSeconds, n.seconds, n.cpuSeconds);
        keep = std::min(keep, k.seconds);
        normalised = std::min(normalised, n.seconds);
        keepCpu = std::min(keepCpu, k.cpuSeconds);
        normalisedCpu = std::min(normalisedCpu, n.cpuSeconds);
    }
    QFile::remove(out);
    std::printf("case=%s xrt=%.1f keep_xrt=%.1f ratio=%.3f cpu_ratio=%.3f\n", name, audioSeconds / normalised,
                audioSeconds / keep, normalised / keep, normalisedCpu / keepCpu);
    std::fflush(stdout);
    return 0;
}

// Both normalised cases: measured by the conversion, and handed the source list's figures.
int normalisedCases(const QString& self, const QString& cache, const QString& src, double audioSeconds, int runs)
{
    int failures = normalisedCase("mp3_t100_normalised", {"-16"}, self, cache, src, audioSeconds, runs);
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr))
        return failures + 1;
    const analysis::FileAnalysis listed = analysis::analyzeFile(src, analysis::LoudnessPart);
    BASS_Free();
    if (!listed.loudness) {
        std::fprintf(stderr, "mp3_t100_normalised_known: the source could not be measured\n");
        return failures + 1;
    }
    const std::vector<std::string> known{"-16", std::to_string(listed.loudness->integratedLufs),
                                         std::to_string(listed.loudness->truePeakDbtp)};
    return failures + normalisedCase("mp3_t100_normalised_known", known, self, cache, src, audioSeconds, runs);
}

// The source of mp3_t100_tags: the MP3 source with every field and a 500 KB cover.
bool makeTaggedSource(const QString& src, const QString& tagged)
{
    if (QFileInfo::exists(tagged))
        return true;
    tags::Tags t;
    t.title = QString::fromUtf8("Benchmark – 東京の夜 🎷");
    t.artist = QString::fromUtf8("Zoë Ångström");
    t.album = QStringLiteral("Bench Album");
    t.albumArtist = QStringLiteral("Various Artists");
    t.date = QStringLiteral("2024-05-06");
    t.genre = QStringLiteral("Jazz");
    t.comment = QStringLiteral("A comment");
    t.composer = QStringLiteral("A Composer");
    t.lyrics = QStringLiteral("La la la\n").repeated(200);
    t.track = 3;
    t.trackTotal = 12;
    t.disc = 1;
    t.discTotal = 2;
    t.picture.data = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(500 * 1024, '\x42');
    t.picture.mimeType = QStringLiteral("image/jpeg");
    const QString part = tagged + ".part.mp3";
    QFile::remove(part);
    return QFile::copy(src, part) && tags::writeTags(part, QStringLiteral("Mp3"), t).isEmpty()
        && QFile::rename(part, tagged);
}

// mp3_t100 from the tagged source, and the tag step timed alone on its output (best of 5).
int tagStep(const QString& self, const QString& cache, const QString& src, const QString& wav, double audioSeconds,
            int runs, double mp3Seconds)
{
    const Case& c = kCases[0];
    const QString tagged = cache + QStringLiteral("/src10_tagged.mp3");
    if (!makeTaggedSource(src, tagged)) {
        std::fprintf(stderr, "cannot make the tagged source\n");
        return 1;
    }
    const QString outDir = cache + QStringLiteral("/out");
    const QString out = outDir + "/ours_tags.mp3", ref = outDir + "/ref_tags.mp3", step = outDir + "/step.mp3";
    double best = 1e30, bestRef = 1e30;
    for (int r = 0; r < runs; ++r) {
        const Measured o = ours(self, c, tagged, out);
        const Measured rf = runShell(referenceCommand(c, tagged, wav, ref));
        if (!o.ok || !rf.ok) {
            std::fprintf(stderr, "mp3_t100_tags: %s failed\n", !o.ok ? "our conversion" : "the reference");
            return 1;
        }
        best = std::min(best, o.seconds);
        bestRef = std::min(bestRef, rf.seconds);
    }
    std::printf("case=mp3_t100_tags xrt=%.1f ref_xrt=%.1f ratio=%.3f\n", audioSeconds / best, audioSeconds / bestRef,
                best / bestRef);
    double stepBest = 1e30;
    for (int r = 0; r < 5; ++r) {
        QFile::remove(step);
        if (!QFile::copy(out, step))
            return 1;
        const auto start = std::chrono::steady_clock::now();
        const QString note = tags::copyTags(tagged, step, QStringLiteral("Mp3"));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!note.isEmpty()) {
            std::fprintf(stderr, "tag step: %s\n", qPrintable(note));
            return 1;
        }
        stepBest = std::min(stepBest, s);
    }
    const double whole = mp3Seconds < 1e30 ? mp3Seconds : best;
    std::printf("tag_step_ms=%.1f tag_step_share_pct=%.2f\n", stepBest * 1000.0, stepBest / whole * 100.0);
    QFile::remove(out);
    QFile::remove(ref);
    QFile::remove(step);
    std::fflush(stdout);
    return 0;
}

int runMain(const QStringList& args)
{
    QString cache = QDir::tempPath() + QStringLiteral("/zephra-bench-convert");
    int runs = 1;
    bool longCase = false;
    QStringList only;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == "--cache" && i + 1 < args.size())
            cache = args[++i];
        else if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == "--long")
            longCase = true;
        else if (args[i] == "--case" && i + 1 < args.size())
            only << args[++i];
        else {
            std::fprintf(stderr, "usage: bench_convert run [--cache DIR] [--runs N] [--case NAME]... [--long]\n");
            return 2;
        }
    }
    QDir().mkpath(cache);
    const QString self = QCoreApplication::applicationFilePath();
    QString src, wav;
    if (!makeSource(cache, 10, src, wav)) {
        std::fprintf(stderr, "cannot make the source (lame and ffmpeg are needed)\n");
        return 1;
    }
    const double audioSeconds = fixtures::decodeFile(src).seconds();
    const QString outDir = cache + QStringLiteral("/out");
    QDir().mkpath(outDir);

    long peakKb = 0;
    long peakMp3Kb = 0;
    double mp3Seconds = 1e30;
    int failures = 0;
    for (const Case& c : kCases) {
        if (!only.isEmpty() && !only.contains(QLatin1String(c.name)))
            continue;
        const QString outOurs = outDir + "/ours." + c.ext;
        const QString outRef = outDir + "/ref." + c.ext;
        double bestOurs = 1e30, bestRef = 1e30, bestStartup = 1e30;
        for (int r = 0; r < runs; ++r) {
            const Measured startup = runProcess({self.toStdString(), "startup"});
            bestStartup = std::min(bestStartup, startup.ok ? startup.seconds : 1e30);
            const Measured o = ours(self, c, c.fromWav ? wav : src, outOurs);
            const Measured ref = runShell(referenceCommand(c, src, wav, outRef));
            if (!o.ok || !ref.ok) {
                std::fprintf(stderr, "%s: %s failed\n", c.name, !o.ok ? "our conversion" : "the reference");
                ++failures;
                break;
            }
            std::fprintf(stderr, "  %s run %d: ours %.2f s wall, %.2f s cpu, %.1f MB; reference %.2f s wall, %.2f s cpu\n",
                         c.name, r + 1, o.seconds, o.cpuSeconds, o.maxRssKb / 1024.0, ref.seconds, ref.cpuSeconds);
            bestOurs = std::min(bestOurs, o.seconds);
            bestRef = std::min(bestRef, ref.seconds);
            peakKb = std::max(peakKb, o.maxRssKb);
            if (std::strcmp(c.name, "mp3_t100") == 0) {
                peakMp3Kb = std::max(peakMp3Kb, o.maxRssKb);
                mp3Seconds = std::min(mp3Seconds, o.seconds);
            }
        }
        QFile::remove(outOurs);
        QFile::remove(outRef);
        if (bestOurs < 1e30)
            std::printf("case=%s xrt=%.1f ref_xrt=%.1f ratio=%.3f startup_ms=%.0f in_process_ratio=%.3f\n", c.name,
                        audioSeconds / bestOurs, audioSeconds / bestRef, bestOurs / bestRef, bestStartup * 1000.0,
                        (bestOurs - bestStartup) / bestRef);
        std::fflush(stdout);
    }
    if (only.isEmpty() || only.contains(QStringLiteral("mp3_t100")) || only.contains(QStringLiteral("mp3_t100_tags")))
        failures += tagStep(self, cache, src, wav, audioSeconds, runs, mp3Seconds);
    if (only.isEmpty() || only.contains(QStringLiteral("mp3_t100_normalised")))
        failures += normalisedCases(self, cache, src, audioSeconds, runs);
    if (only.isEmpty() || only.contains(QStringLiteral("batch16_mp3")))
        failures += batchCase(self, cache, runs);
    if (only.isEmpty() || only.contains(QStringLiteral("cli_batch16_mp3")))
        failures += bench::cliBatchCase(QStringLiteral(ZEPHRA_EXE), cache, runs);
    if (peakKb > 0)
        std::printf("peak_rss_mb=%.1f\n", peakKb / 1024.0);
    if (longCase) {
        QString src60, wav60;
        if (!makeSource(cache, 60, src60, wav60, false)) {
            std::fprintf(stderr, "cannot make the 60-minute source\n");
            return 1;
        }
        const QString out60 = outDir + "/ours60.mp3";
        const Measured o = ours(self, kCases[0], src60, out60);
        QFile::remove(out60);
        if (!o.ok) {
            std::fprintf(stderr, "the 60-minute conversion failed\n");
            return 1;
        }
        if (peakMp3Kb == 0) {
            const Measured ten = ours(self, kCases[0], src, outDir + "/ours10.mp3");
            QFile::remove(outDir + "/ours10.mp3");
            peakMp3Kb = ten.maxRssKb;
        }
        std::printf("peak_rss_10min_mp3_t100_mb=%.1f\n", peakMp3Kb / 1024.0);
        std::printf("peak_rss_60min_mb=%.1f\n", o.maxRssKb / 1024.0);
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == "convert")
        return convertMain(args);
    if (args.size() >= 2 && args[1] == "run")
        return runMain(args);
    if (args.size() == 2 && args[1] == "startup") {
        // What a conversion process does before it converts: load, start the engine, stop it.
        if (!BASS_Init(0, 44100, 0, nullptr, nullptr))
            return 1;
        BASS_Free();
        return 0;
    }
    if (args.size() >= 2 && args[1] == "batch")
        return bench::batchConvertMain(args);
    std::fprintf(stderr, "usage: bench_convert run [--cache DIR] [--runs N] [--long] | convert ...\n");
    return 2;
}
