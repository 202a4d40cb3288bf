// A file's tempo, key and loudness, measured on the audio the engine decodes, so that every
// format the engine opens can be analysed. No window is needed and nothing here touches Qt
// Widgets; every function may run on any thread (each call opens its own decoding stream).
#pragma once

#include "shared/core/musicalkey.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace analysis {

using tonality::allKeyNames;
using tonality::keyName;
using tonality::MusicalKey;
using tonality::parseKeyName;

// EBU R128 measurements.
struct Loudness {
    double integratedLufs = 0;  // integrated loudness, LUFS
    double rangeLu = 0;         // loudness range, LU
    double truePeakDbtp = 0;    // true peak, dBTP
};

// Measures EBU R128 loudness of interleaved float audio fed in blocks: the source list's
// analysis and the conversion's normalisation, which measures the audio after its tempo and
// key stage. The integrated loudness and the true peak are measured here, as libebur128
// measures them but several times faster; the range and the momentary and short-term
// loudness by libebur128. Not thread-safe; one meter per stream.
class LoudnessMeter {
public:
    // channels 1..8 (a mono stream counts as one channel heard from both sides, as EBU R128
    // asks for a mono programme); rate in Hz. valid() is false when the meter cannot run.
    // range false: the loudness range, momentary and short-term loudness are not measured
    // (result's rangeLu is 0, momentaryLufs and shortTermLufs empty), which spares most of
    // the measuring's time: normalising needs only the loudness and the peak.
    LoudnessMeter(int channels, int rate, bool range = true);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    bool valid() const;
    // frames of `channels` interleaved samples each (full scale = 1.0).
    void add(const float* interleaved, std::size_t frames);
    // The audio just before a stretch of a programme measured by this meter, whose true peak
    // another meter measures (the stretch before, measured side by side): it counts for the
    // loudness blocks only. Begun blockStepFrames() * 3 frames before the stretch, on a
    // multiple of blockStepFrames() from the programme's start, the blocks of all the
    // stretches' meters are those of one meter over the whole (combinedIntegrated).
    void addLeadIn(const float* interleaved, std::size_t frames);
    // The loudness blocks' step (100 ms) in frames at rate, rounded as libebur128 rounds it.
    static std::size_t blockStepFrames(int rate);
    // The figures so far; empty while no gating block is above the absolute gate (silence).
    std::optional<Loudness> result() const;
    // The highest true peak of any channel so far, as a linear factor (1.0 = 0 dBTP).
    double truePeakLinear() const;
    // The momentary (last 400 ms) and short-term (last 3 s) loudness at this point of the
    // stream, LUFS; empty while that stretch is silent, and from a meter without range.
    std::optional<double> momentaryLufs() const;
    std::optional<double> shortTermLufs() const;

    // The integrated loudness of several meters' audio taken together (an album), LUFS;
    // empty when none has audible content.
    static std::optional<double> combinedIntegrated(const std::vector<const LoudnessMeter*>& meters);

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct FileAnalysis {
    // Empty when the file is too short or has no steady beat: never a guess.
    std::optional<double> bpm;
    // How steady the beat is, 0..1 (TempoKeyDetector::beatConfidence).
    double beatConfidence = 0;
    // The tracked beats in seconds, where bpm is known (TempoKeyDetector::beatSeconds).
    std::vector<double> beats;
    // Empty when the file has no tonal content to decide on.
    std::optional<MusicalKey> key;
    // Empty for a file without audible content (digital silence).
    std::optional<Loudness> loudness;
    // The frequency of A4 the recording is played at (tuning.h), empty when too few steady
    // pitches were heard to tell.
    std::optional<double> tuningHz;
    // Samples of a float source that were not finite or far beyond full scale: the decoder
    // delivers them as silence, so the figures are those of the audio without them.
    std::uint64_t damagedSamples = 0;
    // Not empty when the file could not be decoded to its end: one line the user can act on;
    // the other fields are then empty.
    QString error;
};

// The tempo and key detectors over mono audio fed in blocks: what analyzeFile runs on the
// decoded file, open to tests and benchmarks that have samples already. Not thread-safe.
class TempoKeyDetector {
public:
    // rate of the mono audio in Hz (8000..384000); parts: Tempo and/or Key.
    TempoKeyDetector(int rate, unsigned parts);
    ~TempoKeyDetector();
    TempoKeyDetector(const TempoKeyDetector&) = delete;
    TempoKeyDetector& operator=(const TempoKeyDetector&) = delete;

    // frames of mono audio (full scale = 1.0).
    void add(const float* mono, std::size_t frames);
    // After the last add: the tempo in BPM (58..200 where the beat allows), empty when the
    // audio is shorter than kMinTempoSeconds, has no steady beat or changes tempo.
    std::optional<double> bpm();
    // After the last add: the key, empty when nothing tonal was heard.
    std::optional<MusicalKey> key();
    // The share of tracked beats that keep the beat period (0..1), known after bpm(); bpm() is
    // empty below kMinBeatConfidence.
    double beatConfidence() const;
    // The tracked beats in seconds, known after bpm() and only when it found a tempo.
    const std::vector<double>& beatSeconds() const;

    static constexpr double kMinTempoSeconds = 8.0;
    static constexpr double kMinBeatConfidence = 0.5;

private:
    struct State;
    std::unique_ptr<State> state_;
};

enum Part : unsigned { Tempo = 1, Key = 2, LoudnessPart = 4, TuningPart = 8, AllParts = 15 };

// The version of the figures analyzeFile reports (tempo, key, loudness, true peak, tuning).
// Bump it whenever the detectors or the loudness meter change what they find in a file:
// figures kept from another version are measured again, never used.
inline constexpr int kFiguresVersion = 6;

// The loudness of a whole file as a normalisation needs it: integrated loudness and true
// peak (no range), decoded in up to `stretches` stretches side by side (none shorter than
// 10 s), each by a decoder and a meter of its own on a thread of its own, the first on the
// calling thread; the blocks and peaks are those of one pass over the whole. step, called on
// the calling thread after each of its reads and every 20 ms while it waits for the others,
// is given the share read so far (0..100) and ends the measuring when it returns false.
struct LoudnessPass {
    enum Outcome { Measured, Cancelled, Failed } outcome = Failed;  // Failed: the file could
                                                                    // not be read to its end
    std::optional<Loudness> loudness;  // Measured: empty for audio without audible content
};
LoudnessPass measureLoudness(const QString& path, int stretches, const std::function<bool(int percent)>& step);

// Decodes path once and measures the parts asked for. The engine must be initialised.
// cancel, when given and set meanwhile, ends the call early with an error "cancelled".
FileAnalysis analyzeFile(const QString& path, unsigned parts = AllParts,
                         const std::atomic<bool>* cancel = nullptr);

}  // namespace analysis
