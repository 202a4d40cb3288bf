#include "analysis/analysis.h"

#include "engine/engine.h"
#include "shared/core/enginefailure.h"

#include <QFile>

#include <vector>

namespace analysis {

namespace {

// Frames pulled from the engine at a time (float samples, every channel).
constexpr std::size_t kPullFrames = 8192;

}  // namespace

FileAnalysis analyzeFile(const QString& path, unsigned parts, const std::atomic<bool>* cancel)
{
    FileAnalysis result;
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    engine::FileOptions options;
    options.samples = engine::Samples::Float;
    engine::Result<engine::Stream> stream = engine::openFile(QFile::encodeName(path).toStdString(), options);
    const engine::Result<engine::StreamInfo> info =
        stream ? stream->info() : engine::Result<engine::StreamInfo>(stream.error());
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

    std::vector<float> block(kPullFrames * std::size_t(channels));
    std::vector<float> mono(kPullFrames);
    const float scale = 1.0f / float(channels);
    for (;;) {
        if (cancelled()) {
            result.error = QStringLiteral("cancelled");
            return result;
        }
        const engine::Result<std::size_t> bytes = stream->read(block.data(), block.size() * sizeof(float));
        if (!bytes) {
            if (bytes.error().code == engine::ErrorCode::Ended) break;
            result.error = EngineFailure(bytes.error()).text();
            return result;
        }
        if (*bytes == 0) {
            if (stream->ended()) break;
            continue;
        }
        const std::size_t frames = *bytes / (sizeof(float) * std::size_t(channels));
        if (meter) meter->add(block.data(), frames);
        if (detector) {
            // Tempo and key listen to the channels' sum.
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) sum += block[f * std::size_t(channels) + std::size_t(c)];
                mono[f] = sum * scale;
            }
            detector->add(mono.data(), frames);
        }
    }
    if (detector && (parts & Tempo)) {
        result.bpm = detector->bpm();
        result.beatConfidence = detector->beatConfidence();
    }
    if (detector && (parts & Key)) result.key = detector->key();
    if (meter) result.loudness = meter->result();
    return result;
}

}  // namespace analysis
