/*
 * Decodes a file into waveform bins on background threads and queues the results to the thread the
 * builder lives on. start() tells earlier work to stop and launches run(), which opens the file,
 * announces its size, decodes several stretches at once and then tracks the beats. A run emits
 * either failed() alone, or sized() followed by filled() in no fixed order between stretches;
 * completed() and beatsFound() follow only if it was not stopped. Each run shares a stop and a
 * done flag with its entry in m_work.
 */
#include "player/waveformbuilder.h"

#include "analysis/analysis.h"
#include "engine/engine.h"
#include "shared/core/cores.h"
#include "shared/core/enginefailure.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace {

// Also the grain of stopping, as the flag is looked at between blocks: at 44100 Hz a block is
// about 0.19 seconds of sound.
constexpr std::size_t kPullFrames = 8192;
// Bins are handed over at least this often while a stretch decodes, and at once for the
// first block, so that the first paint comes as soon as anything is decoded.
constexpr auto kHandOver = std::chrono::milliseconds(40);

}  // namespace

WaveformBuilder::WaveformBuilder(QObject* parent) : QObject(parent) {}

WaveformBuilder::~WaveformBuilder()
{
    stop();
}

void WaveformBuilder::cancel()
{
    for (Work& w : m_work)
        w.stop->store(true);
    // Work that has ended is joined at once; the rest ends by itself after its current block.
    std::erase_if(m_work, [](Work& w) {
        if (!w.done->load())
            return false;
        // Returns almost at once, since done is the last thing the thread sets. It cannot be left
        // out: destroying a std::thread that was not joined ends the program.
        w.thread.join();
        return true;
    });
}

// Sets every stop flag through cancel() before the first join, so the threads wind down together
// and not one after another.
void WaveformBuilder::stop()
{
    cancel();
    for (Work& w : m_work)
        w.thread.join();
    m_work.clear();
}

quint64 WaveformBuilder::start(const QString& path)
{
    cancel();
    m_path = path;
    // The first run gets 1, so 0 can stand for no run at all.
    const quint64 generation = ++m_generation;
    Work w{{}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    // The thread gets copies of the path and settings, so a later setStretches() or start() cannot
    // change a run under way.
    w.thread = std::thread([this, generation, path, stop = w.stop, done = w.done, stretches = m_stretches,
                            beats = m_trackBeats] {
        lowerThreadPriority();
        run(generation, path, *stop, stretches, beats);
        done->store(true);
    });
    m_work.push_back(std::move(w));
    return generation;
}

void WaveformBuilder::run(quint64 generation, const QString& path, const std::atomic<bool>& stop, int stretches,
                          bool trackBeats)
{
    // Relaxed order is enough because no other data is passed along with the flag.
    const auto stopped = [&] { return stop.load(std::memory_order_relaxed); };
    // Results go to this object's thread; the queue drops them once it is gone, and stop()
    // (which the destructor calls) waits for this thread first.
    const auto post = [this](auto fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); };

    const std::string file = QFile::encodeName(path).toStdString();
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> first = engine::openFile(file, options);
    const engine::Result<engine::StreamInfo> info =
        first ? first->info() : engine::Result<engine::StreamInfo>(first.error());
    if (!info || info->channels < 1 || info->rate < 1) {
        const QString why = info ? tr("no audio") : EngineFailure(info.error()).text();
        post([this, generation, why] { emit failed(generation, why); });
        return;
    }
    const engine::Result<std::uint64_t> lengthBytes = first->lengthBytes();
    const std::int64_t frames = lengthBytes ? std::int64_t(*lengthBytes / std::uint64_t(info->frameBytes())) : 0;
    const int bins = player::waveformBinCount(frames, info->rate);
    if (bins <= 0) {
        post([this, generation] { emit failed(generation, tr("no audio")); });
        return;
    }
    const double framesPerBin = double(frames) / double(bins);
    const double seconds = double(frames) / double(info->rate);
    post([this, generation, bins, seconds] { emit sized(generation, bins, seconds); });

    // Stretches of whole bins, none shorter than a second.
    const int wanted = stretches > 0 ? stretches : std::min(4, idleCores());
    // 2.7 seconds with four wanted gives two stretches, and half a second still gives one. The
    // inner max keeps the upper limit from falling below the lower one.
    const int count = std::clamp(int(seconds), 1, std::max(1, wanted));
    std::vector<int> bounds;
    // 1000 bins in three stretches give 0, 333, 666 and 1000: neighbours share a bound, so no bin
    // is missed or done twice. The product is taken in 64 bits so that it cannot overflow.
    for (int k = 0; k <= count; ++k)
        bounds.push_back(int(std::int64_t(bins) * k / count));

    const auto decode = [&](engine::Stream stream, int k) {
        if (!stream) {
            engine::Result<engine::Stream> opened = engine::openFile(file, options);
            if (!opened)
                return;
            stream = std::move(*opened);
        }
        player::WaveformStretch stretch(info->channels, framesPerBin, bounds[std::size_t(k)], bounds[std::size_t(k) + 1]);
        const auto frameBytes = std::size_t(info->frameBytes());
        if (stretch.firstFrame() > 0 && !stream.setPositionBytes(std::uint64_t(stretch.firstFrame()) * frameBytes))
            return;
        std::vector<float> block(kPullFrames * std::size_t(info->channels));
        // Dated one interval back, so the first block is already due.
        auto last = std::chrono::steady_clock::now() - kHandOver;
        const auto handOver = [&] {
            int from = 0;
            std::vector<player::WaveformBin> done = stretch.take(from);
            if (!done.empty())
                post([this, generation, from, done = std::move(done)] { emit filled(generation, from, done); });
            last = std::chrono::steady_clock::now();
        };
        while (!stopped()) {
            const engine::Result<std::size_t> got = stream.read(block.data(), block.size() * sizeof(float));
            if (!got || *got == 0) {
                // Zero bytes before the end only means nothing is ready yet, so it reads again.
                if (got && !stream.ended())
                    continue;
                stretch.finish();  // the file ends here, or cannot be read further
                break;
            }
            if (!stretch.add(block.data(), *got / frameBytes))
                break;
            if (std::chrono::steady_clock::now() - last >= kHandOver)
                handOver();
        }
        handOver();
    };
    {
        // The jthreads are joined at the closing brace, so completed() is posted after every
        // stretch, and the locals they refer to outlive them.
        std::vector<std::jthread> others;
        for (int k = 1; k < count; ++k)
            others.emplace_back([&, k] {
                lowerThreadPriority();
                decode({}, k);
            });
        decode(std::move(*first), 0);
    }
    if (stopped())
        return;
    post([this, generation] { emit completed(generation); });

    if (!trackBeats)
        return;
    const analysis::FileAnalysis beats = analysis::analyzeFile(path, analysis::Tempo, &stop);
    if (stopped() || !beats.error.isEmpty())
        return;
    // Without a tempo an empty list is still sent; only an error or a stop sends nothing.
    std::vector<double> times = beats.bpm ? beats.beats : std::vector<double>{};
    post([this, generation, times = std::move(times)] { emit beatsFound(generation, times); });
}
