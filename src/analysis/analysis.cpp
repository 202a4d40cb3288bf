#include "analysis/analysis.h"

#include "engine/handles.h"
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
    const QByteArray name = QFile::encodeName(path);
    const engine::StreamHandle stream(
        BASS_StreamCreateFile(FALSE, name.constData(), 0, 0, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
    BASS_CHANNELINFO info{};
    if (!stream || !BASS_ChannelGetInfo(stream.get(), &info) || info.chans < 1 || info.freq < 1) {
        result.error = QStringLiteral("cannot be opened: %1").arg(EngineFailure::last().text());
        return result;
    }
    const int channels = int(info.chans);
    const int rate = int(info.freq);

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
        const DWORD bytes = BASS_ChannelGetData(stream.get(), block.data(), DWORD(block.size() * sizeof(float)));
        if (bytes == DWORD(-1)) {
            const EngineFailure failure = EngineFailure::last();
            if (failure.code == BASS_ERROR_ENDED) break;
            result.error = failure.text();
            return result;
        }
        if (bytes == 0) {
            if (BASS_ChannelIsActive(stream.get()) == BASS_ACTIVE_STOPPED) break;
            continue;
        }
        const std::size_t frames = bytes / (sizeof(float) * std::size_t(channels));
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
