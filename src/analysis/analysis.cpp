/*
 * Turns a file's decoded float samples into loudness, tempo, key and tuning figures. One path cuts
 * the file into stretches, measures them on several threads with a meter each, and joins the
 * meters' loudness blocks and peaks once the threads have ended. Its threads share a stop flag,
 * which the first failure or a cancel sets, and frame counters that feed the progress callback.
 * The other path decodes once on the calling thread and hands each block to whichever detectors
 * were asked for, reading their figures after the last block.
 */
#include "analysis/analysis.h"
#include "shared/core/pathbytes.h"
#include "analysis/tuning.h"

#include "engine/engine.h"
#include "shared/core/enginefailure.h"

#include <QFile>

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace analysis {

namespace {

// Frames pulled from the engine at a time (float samples, every channel).
constexpr std::size_t kPullFrames = 8192;

// One stretch of a file measured by measureLoudness: frames [from, to) of the whole.
struct Stretch {
    std::uint64_t from = 0;
    std::uint64_t to = std::numeric_limits<std::uint64_t>::max();  // the last: to the file's end
    std::unique_ptr<LoudnessMeter> meter;
    // Atomic because the calling thread sums these counters while the stretch's own thread is
    // still adding to them.
    std::atomic<std::uint64_t> read{0};  // frames read so far, for the progress
    // Set by the measuring thread and read after the threads have been joined, so it needs no
    // atomic.
    bool measured = false;
};

// Reads stretch st through stream (opened on file when empty, at the first stretch's
// format) into its meter, from three block steps before it (its lead-in) on. afterRead is
// called after every read. False when stop was set or the stretch could not be read whole.
bool measureStretch(engine::Stream stream, const std::string& file, const engine::StreamInfo& format, Stretch& st,
                    const std::atomic<bool>& stop, const std::function<void()>& afterRead)
{
    if (!stream) {
        engine::FileOptions options;
        options.samples = engine::Samples::Float;
        engine::Result<engine::Stream> opened = engine::openFile(file, options);
        const engine::Result<engine::StreamInfo> info =
            opened ? opened->info() : engine::Result<engine::StreamInfo>(opened.error());
        // Positions and buffer sizes below are computed from the first stream's format, so a
        // stream that reports another rate or channel count would be cut at the wrong frames.
        if (!info || info->rate != format.rate || info->channels != format.channels)
            return false;
        stream = std::move(*opened);
    }
    const auto frameBytes = std::size_t(format.frameBytes());
    // A 400 ms loudness block spans four 100 ms steps, so the block that ends with the stretch's
    // first step begins three steps earlier. The first stretch starts at 0 and gets no lead-in.
    const std::uint64_t lead = std::min<std::uint64_t>(st.from, 3 * LoudnessMeter::blockStepFrames(format.rate));
    std::uint64_t at = st.from - lead;
    if (at > 0 && !stream.setPositionBytes(at * frameBytes))
        return false;
    std::vector<float> block(kPullFrames * std::size_t(format.channels));
    while (at < st.to) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        // Never asks for frames beyond the stretch, which belong to the next meter.
        const std::size_t want = std::size_t(std::min<std::uint64_t>(kPullFrames, st.to - at));
        const engine::Result<std::size_t> bytes = stream.read(block.data(), want * frameBytes);
        if (!bytes && bytes.error().code != engine::ErrorCode::Ended)
            return false;
        // Ended finishes the stretch normally. A read of zero bytes does so only if the stream
        // says it has ended; otherwise the read is tried again.
        if (!bytes || *bytes == 0) {
            if (!bytes || stream.ended())
                break;
            continue;
        }
        const std::size_t frames = *bytes / frameBytes;
        // A read may straddle the stretch's start. With from = 498330 and reading begun at 485100,
        // a first full read of 8192 frames is all lead-in; the second splits into 5038 lead-in
        // frames and 3154 measured ones.
        const std::size_t leadIn = std::size_t(std::min<std::uint64_t>(frames, at < st.from ? st.from - at : 0));
        if (leadIn > 0)
            st.meter->addLeadIn(block.data(), leadIn);
        st.meter->add(block.data() + leadIn * std::size_t(format.channels), frames - leadIn);
        at += frames;
        st.read.fetch_add(frames, std::memory_order_relaxed);
        afterRead();
    }
    // Not reached after a stop or a read error, which is how measureLoudness tells an incomplete
    // stretch.
    st.measured = true;
    return true;
}

}  // namespace

// Each early return before the outcome is set leaves it at its default, Failed.
LoudnessPass measureLoudness(const QString& path, int stretches, const std::function<bool(int percent)>& step)
{
    LoudnessPass pass;
    const std::string file = pathToBytes(path).toStdString();
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> first = engine::openFile(file, options);
    const engine::Result<engine::StreamInfo> info =
        first ? first->info() : engine::Result<engine::StreamInfo>(first.error());
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1)
        return pass;
    // An unknown length becomes 0, which gives a single stretch read to the file's end and a
    // progress that stays at 0.
    const engine::Result<std::uint64_t> bytes = first->lengthBytes();
    const std::uint64_t length = bytes ? *bytes / std::uint64_t(info->frameBytes()) : 0;

    // Stretches of whole block steps, none shorter than 10 s.
    const std::uint64_t stepFrames = LoudnessMeter::blockStepFrames(info->rate);
    // 1,000,000 frames at 44100 Hz hold two whole 10 s spans, so at most two stretches. The inner
    // max keeps the upper bound at 1 or more when stretches is zero or negative, as clamp
    // requires.
    const auto count = std::size_t(std::clamp<std::uint64_t>(length / (10 * std::uint64_t(info->rate)), 1,
                                                             std::uint64_t(std::max(1, stretches))));
    // Held by pointer because the atomic counter makes a Stretch impossible to move.
    std::vector<std::unique_ptr<Stretch>> parts;
    for (std::size_t k = 0; k < count; ++k) {
        auto st = std::make_unique<Stretch>();
        // Rounded down to a whole step so that all meters share one block grid: 500000 frames at a
        // step of 4410 become 113 steps, 498330.
        st->from = length * k / count / stepFrames * stepFrames;
        st->meter = std::make_unique<LoudnessMeter>(info->channels, info->rate, false);
        if (k > 0)
            parts.back()->to = st->from;
        parts.push_back(std::move(st));
    }

    std::atomic<bool> stop{false};
    bool cancelled = false;
    // Runs on the calling thread alone, so cancelled can be a plain bool. Lead-in frames are
    // counted too, hence the cap at 100. Once step has returned false it is not called again.
    auto progress = [&] {
        std::uint64_t read = 0;
        for (const auto& st : parts)
            read += st->read.load(std::memory_order_relaxed);
        const int percent = length > 0 ? int(std::min<std::uint64_t>(100, read * 100 / length)) : 0;
        if (!cancelled && !step(percent)) {
            cancelled = true;
            stop.store(true);
        }
    };
    std::atomic<std::size_t> running{0};
    {
        // Leaving this block joins the threads, so the parts and flags they refer to outlive them
        // and the meters are complete when read below.
        std::vector<std::jthread> others;
        try {
            for (std::size_t k = 1; k < count; ++k) {
                // Counted before the thread starts; counted inside it, the wait loop could see 0
                // while a thread had yet to begin.
                running.fetch_add(1);
                others.emplace_back([&, k] {
                    if (!measureStretch({}, file, *info, *parts[k], stop, [] {}))
                        stop.store(true);
                    running.fetch_sub(1);
                });
            }
        } catch (const std::system_error&) {
            // Without this the wait loop below would never reach 0.
            running.fetch_sub(1);  // the thread that could not start
            stop.store(true);
        }
        if (!measureStretch(std::move(*first), file, *info, *parts[0], stop, progress))
            stop.store(true);
        while (running.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            progress();
        }
    }
    // Checked before the stretches, since a cancel also leaves stretches unmeasured and would
    // otherwise be reported as Failed.
    if (cancelled) {
        pass.outcome = LoudnessPass::Cancelled;
        return pass;
    }
    std::vector<const LoudnessMeter*> meters;
    double peak = 0;
    for (const auto& st : parts) {
        if (!st->measured)
            return pass;
        meters.push_back(st->meter.get());
        peak = std::max(peak, st->meter->truePeakLinear());
    }
    pass.outcome = LoudnessPass::Measured;
    // A linear peak of 0.5 gives about -6.02 dBTP; a peak of 0 has no logarithm and is given as
    // minus infinity.
    if (const std::optional<double> lufs = LoudnessMeter::combinedIntegrated(meters))
        pass.loudness = Loudness{*lufs, 0, peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL};
    return pass;
}

FileAnalysis analyzeFile(const QString& path, unsigned parts, const std::atomic<bool>* cancel)
{
    FileAnalysis result;
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> stream = engine::openFile(pathToBytes(path).toStdString(), options);
    const engine::Result<engine::StreamInfo> info =
        stream ? stream->info() : engine::Result<engine::StreamInfo>(stream.error());
    // A stream that opens but reports no channels or no rate is given a Format error, as info
    // holds none of its own.
    if (!info || info->channels < 1 || info->rate < 1) {
        const engine::Error why = info ? engine::Error{engine::ErrorCode::Format, {}} : info.error();
        result.error = QStringLiteral("cannot be opened: %1").arg(EngineFailure(why).text());
        return result;
    }
    const int channels = info->channels;
    const int rate = info->rate;

    std::unique_ptr<TempoKeyDetector> detector;
    if (parts & (Tempo | Key)) detector = std::make_unique<TempoKeyDetector>(rate, parts);
    std::unique_ptr<LoudnessMeter> meter;
    if (parts & LoudnessPart) meter = std::make_unique<LoudnessMeter>(channels, rate);
    std::unique_ptr<TuningEstimator> tuning;
    if (parts & TuningPart) tuning = std::make_unique<TuningEstimator>(rate);

    std::vector<float> block(kPullFrames * std::size_t(channels));
    std::vector<float> mono(kPullFrames);
    // Averaging rather than summing keeps the mono signal within full scale: 0.8 and 0.4 give 0.6.
    const float scale = 1.0f / float(channels);
    for (;;) {
        if (cancelled()) {
            result.error = QStringLiteral("cancelled");
            return result;
        }
        const engine::Result<std::size_t> bytes = stream->read(block.data(), block.size() * sizeof(float));
        if (!bytes) {
            if (bytes.error().code == engine::ErrorCode::Ended) break;
            // Returns before any figure is stored, so a result with an error carries no partial
            // measurements.
            result.error = EngineFailure(bytes.error()).text();
            return result;
        }
        if (*bytes == 0) {
            if (stream->ended()) break;
            continue;
        }
        const std::size_t frames = *bytes / (sizeof(float) * std::size_t(channels));
        if (meter) meter->add(block.data(), frames);
        if (detector || tuning) {
            // Tempo, key and tuning listen to the channels' sum.
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) sum += block[f * std::size_t(channels) + std::size_t(c)];
                mono[f] = sum * scale;
            }
            if (detector) detector->add(mono.data(), frames);
            if (tuning) tuning->add(mono.data(), frames);
        }
    }
    // bpm() must come first, because it computes the confidence that beatConfidence() returns.
    if (detector && (parts & Tempo)) {
        result.bpm = detector->bpm();
        result.beatConfidence = detector->beatConfidence();
    }
    if (detector && (parts & Key)) result.key = detector->key();
    if (meter) result.loudness = meter->result();
    if (tuning) result.tuningHz = tuning->referenceHz();
    if (const std::optional<engine::DamagedSamples> damaged = stream->damagedSamples())
        result.damagedSamples = damaged->count;
    return result;
}

}  // namespace analysis
