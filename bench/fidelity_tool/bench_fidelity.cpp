// Tempo and key fidelity: our conversion (both stretchers, through the conversion core with
// no window) and the peers' tools on the same inputs, in one run, as one table.
//
// Usage: bench_fidelity [--cache DIR] [--case NAME]... [--tool NAME]...
//
// Inputs (44100 Hz stereo, 16-bit, made in DIR): a 440 Hz tone after 1 s of silence; a
// chord with vibrato; a click train of 22 hits with a hit on the first sample and one
// ending on the last; speech from espeak-ng.
// Per case (tempo 50/80/125/200 %, key -12/-3/+3/+12, tempo 125 % with key +3) and tool:
//   len_ms     output length minus source length / tempo (tone)
//   onset_ms   onset of the tone minus 1 s / tempo
//   level_dB   steady level of the tone, output minus input
//   pitch_%    frequency of the tone against 440 Hz x 2^(key/12)
//   noise_dB   chord: energy outside the bands of its (shifted) partials, against all of it
//   hits       click train: extra / missing hits against the 22 expected
//   jitter_ms  click train: standard deviation of the matched hits' timing errors
//   rt_lsd_dB  speech stretched and stretched back by the same tool: log-spectral distance
//              to the original; the mean over the speech placed at twelve offsets, since
//              where it falls in a tool's processing grid moves one figure by up to 2.5 dB
//              (most for the overlap-add tools); the mean of four still moved a tool's
//              figure by 0.2 dB, close to the margin of the round-trip target. Tools that
//              change the key by resampling and the tempo by overlap-add (soundstretch)
//              overlap-add only by tempo / key ratio when both change (1.05 at tempo 125 %
//              with key +3), and so hand most of the speech back as it was
// Then the High quality targets, each with its figures (the round trip also with
// rubberband --fine's own), and how many were met.
//
// Every tool writes 16-bit WAV rounded without dither (sox is told so: its default random
// dither makes its round trip differ from run to run, by up to 0.25 dB in the mean).
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kToneStart = 1.0;  // s of silence before the tone
constexpr double kHitSpacing = 0.25;
constexpr int kHits = 22;
constexpr int kHitFrames = kRate / 200;  // 5 ms
const double kChordNotes[] = {220.0, 277.18, 329.63};

struct Case {
    const char* name;
    int tempo;  // percent of the source's speed
    int key;    // semitones
    double factor() const { return tempo / 100.0; }
    double pitchRatio() const { return std::pow(2.0, key / 12.0); }
};

const Case kCases[] = {{"t50", 50, 0},   {"t80", 80, 0},   {"t125", 125, 0},  {"t200", 200, 0},     {"k-12", 100, -12},
                       {"k-3", 100, -3}, {"k+3", 100, 3},  {"k+12", 100, 12}, {"t125k+3", 125, 3}};

const char* const kTools[] = {"ours_hq", "ours_fast", "rubberband", "soundstretch", "ffmpeg_atempo", "ffmpeg_rubberband", "sox"};

// ---- inputs -------------------------------------------------------------------------------

std::vector<float> stereo(const std::vector<float>& mono)
{
    std::vector<float> s(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
        s[2 * i] = s[2 * i + 1] = mono[i];
    return s;
}

std::vector<float> chord()
{
    const int n = 4 * kRate;
    std::vector<float> x(size_t(n), 0.0f);
    double phase[3][3] = {};
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double vibrato = 1.0 + 0.005 * std::sin(2 * kPi * 5.5 * t);
        double v = 0;
        for (int k = 0; k < 3; ++k)
            for (int h = 0; h < 3; ++h) {
                phase[k][h] += 2 * kPi * kChordNotes[k] * (h + 1) * vibrato / kRate;
                v += std::sin(phase[k][h]) / double(1 << h);
            }
        const double fade = std::min({1.0, t / 0.05, (4.0 - t) / 0.05});
        x[size_t(i)] = float(0.1 * v * fade);
    }
    return x;
}

std::vector<double> hitTimes(double lengthSeconds)
{
    std::vector<double> t;
    for (int k = 0; k < kHits - 1; ++k)
        t.push_back(k * kHitSpacing);
    t.push_back(lengthSeconds - double(kHitFrames) / kRate);  // ends on the last sample
    return t;
}

std::vector<float> clicks()
{
    const int n = int(std::lround((kHits - 0.5) * kHitSpacing * kRate));
    std::vector<float> x(size_t(n), 0.0f);
    unsigned noise = 12345u;
    for (double t : hitTimes(double(n) / kRate)) {
        const long at = std::lround(t * kRate);
        for (long i = 0; i < kHitFrames && at + i < n; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double r = double(noise >> 8) / double(1u << 24) * 2.0 - 1.0;
            x[size_t(at + i)] = float(0.8 * r * std::exp(-double(i) / (kHitFrames / 4.0)));
        }
    }
    return x;
}

// Leading silence (frames) of the speech's placements: unrelated to any tool's hop size.
constexpr int kSpeechOffsets = 12;
constexpr int kSpeechOffset[kSpeechOffsets] = {0, 113, 211, 331, 487, 619, 797, 1009, 1201, 1361, 1543, 1777};

QString speechFile(const QString& dir, int k) { return dir + QStringLiteral("/speech_at%1.wav").arg(kSpeechOffset[k]); }

bool runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());  // banners and progress
    p.start(program, args);
    if (!p.waitForFinished(600000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool makeInputs(const QString& dir)
{
    fixtures::Tone tone;
    tone.silenceBefore = kToneStart;
    tone.seconds = 2.0;
    tone.amplitude = 0.5;
    if (!fixtures::writeToneWav(dir + "/tone.wav", tone))
        return false;
    if (!fixtures::writeSamplesWav(dir + "/chord.wav", kRate, 2, stereo(chord())))
        return false;
    if (!fixtures::writeSamplesWav(dir + "/clicks.wav", kRate, 2, stereo(clicks())))
        return false;
    if (!QFileInfo::exists(dir + "/speech.wav")) {
        const QString raw = dir + "/speech_raw.wav";
        if (!runTool("espeak-ng", {"-w", raw, "The quick brown fox jumps over the lazy dog. She sells sea shells by the sea shore."})
            || !runTool("ffmpeg", {"-v", "error", "-y", "-i", raw, "-ar", "44100", "-ac", "2", "-c:a", "pcm_s16le", dir + "/speech.wav"}))
            return false;
    }
    const fixtures::Decoded speech = fixtures::decodeFile(dir + "/speech.wav");
    if (!speech.ok())
        return false;
    for (int k = 0; k < kSpeechOffsets; ++k) {
        std::vector<float> s(size_t(kSpeechOffset[k]) * size_t(speech.channels), 0.0f);
        s.insert(s.end(), speech.samples.begin(), speech.samples.end());
        if (!fixtures::writeSamplesWav(speechFile(dir, k), kRate, speech.channels, s))
            return false;
    }
    return true;
}

// ---- the tools ------------------------------------------------------------------------------

QString num(double v) { return QString::number(v, 'g', 10); }

bool ours(bool hq, const QString& in, const QString& out, int tempo, int key)
{
    ConversionSettings s;
    s.format = OutputFormat::Wav;
    s.rate = kRate;
    s.channels = 2;
    s.tempoPosition = tempo;
    s.keyShift = key;
    s.highQualityStretch = hq;
    NullConversionSink sink;
    const ConversionOutcome o = convertFile(out, in, s, sink);
    if (o.status != ConversionOutcome::Converted)
        std::fprintf(stderr, "our conversion failed: %s\n", qPrintable(o.reason));
    return o.status == ConversionOutcome::Converted;
}

// Runs tool on in at tempo (percent) and key (semitones) into out (WAV).
bool stretch(const QString& tool, const QString& in, const QString& out, int tempo, int key)
{
    const double f = tempo / 100.0;
    const double r = std::pow(2.0, key / 12.0);
    QFile::remove(out);
    if (tool == "ours_hq" || tool == "ours_fast")
        return ours(tool == "ours_hq", in, out, tempo, key);
    if (tool == "rubberband")
        return runTool("rubberband", {"-q", "--fine", "-T" + num(f), "-p" + num(key), in, out});
    if (tool == "soundstretch")
        return runTool("soundstretch", {in, out, "-tempo=" + num((f - 1) * 100), "-pitch=" + num(key)});
    if (tool == "ffmpeg_atempo") {
        // atempo changes only the tempo: the key goes through a rate change first.
        const QString af = key == 0 ? "atempo=" + num(f)
                                    : QString("asetrate=%1,aresample=%2,atempo=%3").arg(num(kRate * r)).arg(kRate).arg(num(f / r));
        return runTool("ffmpeg", {"-v", "error", "-y", "-i", in, "-af", af, "-c:a", "pcm_s16le", out});
    }
    if (tool == "ffmpeg_rubberband")
        return runTool("ffmpeg", {"-v", "error", "-y", "-i", in, "-af", "rubberband=tempo=" + num(f) + ":pitch=" + num(r),
                                  "-c:a", "pcm_s16le", out});
    if (tool == "sox") {
        QStringList args = {"-D", in, out};
        if (tempo != 100)
            args << "tempo" << num(f);
        if (key != 0)
            args << "pitch" << num(key * 100);
        return runTool("sox", args);
    }
    return false;
}

bool available(const QString& tool)
{
    if (tool.startsWith("ours"))
        return true;
    if (tool == "ffmpeg_rubberband") {
        QProcess p;
        p.start("ffmpeg", {"-hide_banner", "-filters"});
        p.waitForFinished(30000);
        return p.readAllStandardOutput().contains(" rubberband ");
    }
    const QString program = tool.startsWith("ffmpeg") ? "ffmpeg" : tool;
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// ---- measurements ---------------------------------------------------------------------------

std::vector<float> channel0(const fixtures::Decoded& d)
{
    std::vector<float> x(size_t(d.frames()));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = d.samples[i * size_t(d.channels)];
    return x;
}

// Power spectra (Hann window, size n, hop) of x between from and to (frames).
std::vector<std::vector<double>> spectra(const std::vector<float>& x, long from, long to, int n, int hop)
{
    std::vector<std::vector<double>> out;
    std::vector<std::complex<double>> buf(static_cast<size_t>(n));
    for (long at = std::max(0L, from); at + n <= std::min(to, long(x.size())); at += hop) {
        for (int i = 0; i < n; ++i)
            buf[size_t(i)] = double(x[size_t(at + i)]) * (0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1)));
        fixtures::fft(buf);
        std::vector<double> p(static_cast<size_t>(n / 2));
        for (int k = 0; k < n / 2; ++k)
            p[size_t(k)] = std::norm(buf[size_t(k)]);
        out.push_back(std::move(p));
    }
    return out;
}

// Chord: energy outside the bands of the partials (vibrato width and window included).
double chordNoiseDb(const std::vector<float>& x, double factor, double ratio)
{
    constexpr int n = 8192;
    const auto frames = spectra(x, long(0.5 / factor * kRate), long(3.5 / factor * kRate), n, 2048);
    double in = 0, out = 0;
    for (const auto& p : frames) {
        for (int k = 1; k < n / 2; ++k) {
            const double hz = double(k) * kRate / n;
            bool inBand = false;
            for (double note : kChordNotes)
                for (int h = 1; h <= 3; ++h) {
                    const double f = note * h * ratio;
                    inBand = inBand || std::fabs(hz - f) <= 0.012 * f + 12.0;
                }
            (inBand ? in : out) += p[size_t(k)];
        }
    }
    return in + out > 0 ? 10 * std::log10(std::max(out, 1e-30) / (in + out)) : 0;
}

struct Hits {
    int extra = 0, missing = 0;
    double jitterMs = 0;
};

// Onsets: the level reaches a third of the hits' strength after 30 ms below it; each
// matched one to one to the nearest expected hit within 25 ms.
Hits hits(const std::vector<float>& x, double factor, double sourceSeconds)
{
    std::vector<double> found;
    long lastLoud = -1000000;
    for (long i = 0; i < long(x.size()); ++i) {
        if (std::fabs(x[size_t(i)]) < 0.25f)
            continue;
        if (i - lastLoud > long(0.030 * kRate))
            found.push_back(double(i) / kRate);
        lastLoud = i;
    }
    std::vector<double> expected;
    for (double t : hitTimes(sourceSeconds))
        expected.push_back(t / factor);
    std::vector<bool> used(found.size(), false);
    std::vector<double> errors;
    Hits h;
    for (double e : expected) {
        int best = -1;
        for (size_t j = 0; j < found.size(); ++j)
            if (!used[j] && std::fabs(found[j] - e) <= 0.025 && (best < 0 || std::fabs(found[j] - e) < std::fabs(found[size_t(best)] - e)))
                best = int(j);
        if (best < 0) {
            ++h.missing;
            continue;
        }
        used[size_t(best)] = true;
        errors.push_back(found[size_t(best)] - e);
    }
    h.extra = int(std::count(used.begin(), used.end(), false));
    if (!errors.empty()) {
        double mean = 0, var = 0;
        for (double e : errors)
            mean += e;
        mean /= double(errors.size());
        for (double e : errors)
            var += (e - mean) * (e - mean);
        h.jitterMs = std::sqrt(var / double(errors.size())) * 1000;
    }
    return h;
}

// Log-spectral distance (dB) of y to x, 50 Hz to 8 kHz, over x's frames within 40 dB of its
// loudest, with both spectra floored at 50 dB below x's loudest bin (what lies further down
// is inaudible next to it); y first aligned to x (the lag within 50 ms that best matches
// their envelopes).
double logSpectralDistance(const std::vector<float>& x, const std::vector<float>& y)
{
    constexpr int step = 32;
    auto envelope = [](const std::vector<float>& v) {
        std::vector<double> e(v.size() / step);
        for (size_t i = 0; i < e.size(); ++i)
            for (int k = 0; k < step; ++k)
                e[i] += std::fabs(v[i * step + size_t(k)]);
        return e;
    };
    const auto ex = envelope(x), ey = envelope(y);
    long bestLag = 0;
    double best = -1;
    const long range = long(0.05 * kRate) / step;
    for (long lag = -range; lag <= range; ++lag) {
        double c = 0;
        for (long i = 0; i < long(ex.size()); ++i)
            if (i + lag >= 0 && i + lag < long(ey.size()))
                c += ex[size_t(i)] * ey[size_t(i + lag)];
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    std::vector<float> aligned(x.size(), 0.0f);
    for (long i = 0; i < long(x.size()); ++i) {
        const long j = i + bestLag * step;
        if (j >= 0 && j < long(y.size()))
            aligned[size_t(i)] = y[size_t(j)];
    }
    constexpr int n = 2048;
    const auto px = spectra(x, 0, long(x.size()), n, 512), py = spectra(aligned, 0, long(x.size()), n, 512);
    double loudest = 0;
    std::vector<double> energy;
    for (const auto& p : px) {
        double e = 0;
        for (double v : p)
            e += v;
        energy.push_back(e);
        loudest = std::max(loudest, e);
    }
    double maxBin = 0;
    for (const auto& p : px)
        for (double v : p)
            maxBin = std::max(maxBin, v);
    const double floor = maxBin * 1e-5;
    const int lo = int(50.0 * n / kRate), hi = int(8000.0 * n / kRate);
    double sum = 0;
    int count = 0;
    for (size_t f = 0; f < px.size() && f < py.size(); ++f) {
        if (energy[f] < loudest * 1e-4)
            continue;
        double d = 0;
        for (int k = lo; k < hi; ++k) {
            const double r = 10 * std::log10((px[f][size_t(k)] + floor) / (py[f][size_t(k)] + floor));
            d += r * r;
        }
        sum += std::sqrt(d / (hi - lo));
        ++count;
    }
    return count ? sum / count : 0;
}

struct Row {
    bool ok = false;
    double lenMs = 0, onsetMs = 0, levelDb = 0, pitchPct = 0, noiseDb = 0, lsdDb = 0;
    Hits hits;
};

// The inverse setting: tempo positions 50/80/125/200 map onto 200/125/80/50.
int inverseTempo(int tempo) { return int(std::lround(10000.0 / tempo)); }

Row measure(const QString& tool, const Case& c, const QString& in, const QString& out)
{
    Row r;
    const double f = c.factor();
    // Tone: length, onset, level, pitch.
    const fixtures::Decoded toneIn = fixtures::decodeFile(in + "/tone.wav");
    if (!stretch(tool, in + "/tone.wav", out + "/tone.wav", c.tempo, c.key))
        return r;
    const fixtures::Decoded tone = fixtures::decodeFile(out + "/tone.wav");
    if (!tone.ok() || !toneIn.ok())
        return r;
    r.lenMs = (double(tone.frames()) - double(toneIn.frames()) / f) / kRate * 1000;
    r.onsetMs = (fixtures::onsetSeconds(tone, 0.05) - kToneStart / f) * 1000;
    r.levelDb = fixtures::rmsDb(tone, 1.5 / f, 2.5 / f) - fixtures::rmsDb(toneIn, 1.5, 2.5);
    r.pitchPct = (fixtures::dominantFrequency(tone, 1.5 / f, 2.5 / f) / (440.0 * c.pitchRatio()) - 1) * 100;
    // Chord.
    if (!stretch(tool, in + "/chord.wav", out + "/chord.wav", c.tempo, c.key))
        return r;
    r.noiseDb = chordNoiseDb(channel0(fixtures::decodeFile(out + "/chord.wav")), f, c.pitchRatio());
    // Clicks.
    if (!stretch(tool, in + "/clicks.wav", out + "/clicks.wav", c.tempo, c.key))
        return r;
    const fixtures::Decoded clicksIn = fixtures::decodeFile(in + "/clicks.wav");
    r.hits = hits(channel0(fixtures::decodeFile(out + "/clicks.wav")), f, clicksIn.seconds());
    // Speech there and back.
    r.lsdDb = 0;
    for (int k = 0; k < kSpeechOffsets; ++k) {
        if (!stretch(tool, speechFile(in, k), out + "/speech.wav", c.tempo, c.key)
            || !stretch(tool, out + "/speech.wav", out + "/speech_back.wav", inverseTempo(c.tempo), -c.key))
            return r;
        r.lsdDb += logSpectralDistance(channel0(fixtures::decodeFile(speechFile(in, k))),
                                       channel0(fixtures::decodeFile(out + "/speech_back.wav")))
                 / kSpeechOffsets;
    }
    r.ok = true;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString cache = QDir::tempPath() + "/zephra-bench-fidelity";
    QStringList onlyCases, onlyTools;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--cache" && i + 1 < args.size())
            cache = args[++i];
        else if (args[i] == "--case" && i + 1 < args.size())
            onlyCases << args[++i];
        else if (args[i] == "--tool" && i + 1 < args.size())
            onlyTools << args[++i];
        else {
            std::fprintf(stderr, "usage: bench_fidelity [--cache DIR] [--case NAME]... [--tool NAME]...\n");
            return 2;
        }
    }
    const QString in = cache + "/in", out = cache + "/out";
    QDir().mkpath(in);
    QDir().mkpath(out);
    if (!makeInputs(in)) {
        std::fprintf(stderr, "cannot make the inputs (espeak-ng and ffmpeg are needed)\n");
        return 1;
    }
    if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "engine: %s\n", BASS_ErrorGetText(BASS_ErrorGetCode()));
        return 1;
    }
    std::vector<QString> tools;
    for (const char* t : kTools) {
        if (!onlyTools.isEmpty() && !onlyTools.contains(t))
            continue;
        if (available(t))
            tools.push_back(t);
        else
            std::fprintf(stderr, "%s is not installed: left out\n", t);
    }

    std::printf("%-9s %-18s %8s %9s %9s %8s %9s %7s %10s %10s\n", "case", "tool", "len_ms", "onset_ms", "level_dB",
                "pitch_%", "noise_dB", "hits", "jitter_ms", "rt_lsd_dB");
    std::map<std::string, std::map<std::string, Row>> rows;
    for (const Case& c : kCases) {
        if (!onlyCases.isEmpty() && !onlyCases.contains(c.name))
            continue;
        for (const QString& tool : tools) {
            const Row r = measure(tool, c, in, out);
            rows[c.name][tool.toStdString()] = r;
            if (!r.ok) {
                std::printf("%-9s %-18s failed\n", c.name, qPrintable(tool));
                continue;
            }
            std::printf("%-9s %-18s %8.2f %9.2f %9.2f %8.3f %9.1f %+3d/-%-3d %10.2f %10.2f\n", c.name, qPrintable(tool),
                        r.lenMs, r.onsetMs, r.levelDb, r.pitchPct, r.noiseDb, r.hits.extra, r.hits.missing,
                        r.hits.jitterMs, r.lsdDb);
            std::fflush(stdout);
        }
    }
    BASS_Free();

    // The High quality targets.
    int met = 0, total = 0;
    auto target = [&](bool ok, const std::string& what) {
        ++total;
        met += ok;
        if (!ok)
            std::printf("target missed: %s\n", what.c_str());
    };
    for (const auto& [name, byTool] : rows) {
        const auto hq = byTool.find("ours_hq");
        if (hq == byTool.end() || !hq->second.ok)
            continue;
        const Row& r = hq->second;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s exactness (len %.2f ms, onset %.2f ms, level %.2f dB, pitch %.3f %%)",
                      name.c_str(), r.lenMs, r.onsetMs, r.levelDb, r.pitchPct);
        target(std::fabs(r.lenMs) <= 1 && std::fabs(r.onsetMs) <= 10 && std::fabs(r.levelDb) <= 0.5 && std::fabs(r.pitchPct) <= 0.5, buf);
        if (const auto rb = byTool.find("rubberband"); rb != byTool.end() && rb->second.ok) {
            std::snprintf(buf, sizeof buf, "%s chord noise %.1f dB within 3 dB of rubberband's %.1f dB", name.c_str(),
                          r.noiseDb, rb->second.noiseDb);
            target(r.noiseDb <= rb->second.noiseDb + 3, buf);
        }
        std::snprintf(buf, sizeof buf, "%s no extra hits (%d), jitter %.2f ms under 2 ms", name.c_str(), r.hits.extra, r.hits.jitterMs);
        target(r.hits.extra == 0 && r.hits.jitterMs < 2, buf);
        double bestPeer = 1e9;
        std::string bestTool;
        for (const auto& [tool, pr] : byTool)
            if (pr.ok && tool.rfind("ours", 0) != 0 && pr.lsdDb < bestPeer) {
                bestPeer = pr.lsdDb;
                bestTool = tool;
            }
        if (bestPeer < 1e9) {
            const auto rb = byTool.find("rubberband");
            const double rbLsd = rb != byTool.end() && rb->second.ok ? rb->second.lsdDb : std::nan("");
            std::snprintf(buf, sizeof buf, "%s round trip %.2f dB within 0.3 dB of the best peer's %.2f dB (%s; rubberband --fine %.2f dB)",
                          name.c_str(), r.lsdDb, bestPeer, bestTool.c_str(), rbLsd);
            target(r.lsdDb <= bestPeer + 0.3, buf);
        }
    }
    std::printf("high_quality_targets_met=%d/%d\n", met, total);
    return 0;
}
