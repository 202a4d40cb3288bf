#include "player/enginepreview.h"

#include "shared/core/pathbytes.h"
#include "engine/engine.h"
#include "filelist/core/probe.h"
#include "shared/core/enginefailure.h"

#include <QFile>

namespace {

std::optional<quint64> known(const engine::Result<std::uint64_t>& r)
{
    return r ? std::optional<quint64>(*r) : std::nullopt;
}

class EngineStream : public player::PreviewStream {
public:
    explicit EngineStream(engine::Stream stream) : m_stream(std::move(stream)) {}

    std::optional<quint64> lengthBytes() const override { return known(m_stream.lengthBytes()); }
    std::optional<quint64> positionBytes() const override { return known(m_stream.positionBytes()); }
    std::optional<quint64> heardPositionBytes() const override { return known(m_stream.heardPositionBytes()); }
    bool setPositionBytes(quint64 bytes) override { return m_stream.setPositionBytes(bytes).ok(); }
    double bytesToSeconds(quint64 bytes) const override { return m_stream.seconds(bytes).value_or(-1.0); }
    std::optional<quint64> secondsToBytes(double seconds) const override { return known(m_stream.bytes(seconds)); }
    quint32 frameBytes() const override
    {
        const engine::Result<engine::StreamInfo> info = m_stream.info();
        return info ? quint32(info->frameBytes()) : 0;
    }
    std::optional<player::PreviewFault> play(bool restart) override
    {
        const engine::Status played = m_stream.play(restart);
        if (played)
            return std::nullopt;
        return player::PreviewFault{played.error().code == engine::ErrorCode::Init,
                                    EngineFailure(played.error()).text()};
    }
    void pause() override { (void)m_stream.pause(); }
    void stop() override { (void)m_stream.stop(); }
    bool isPlaying() const override { return m_stream.activity() == engine::Activity::Playing; }
    bool isAlive() const override { return m_stream.info().ok(); }
    void setKey(double semitones) override { (void)m_stream.setPitch(float(semitones)); }
    void setTempo(double percent) override { (void)m_stream.setTempoChange(float(percent - 100)); }
    void setVolume(int volume) override { (void)m_stream.setVolume(volume); }
    bool setLoopBytes(quint64 start, quint64 end) override { return m_stream.setLoop(start, end).ok(); }

private:
    engine::Stream m_stream;
};

}  // namespace

player::PreviewEngine::Opened EnginePreview::open(const QString& path, std::function<void()> onEnd)
{
    Opened opened;
    engine::FileOptions file;
    file.samples = engine::Samples::Float;
    // The length the file states (or counts quickly) at once; the exact length and the index
    // for sample-exact seeking come from a scan in the background, so the first sound does
    // not wait for them.
    file.scan = engine::LengthScan::Background;
    file.wmaHeaderLength = true;
    engine::Result<engine::Stream> decoder = engine::openFile(pathToBytes(path).toStdString(), file);
    if (!decoder) {
        opened.error = EngineFailure(decoder.error()).text();
        return opened;
    }
    opened.lengthMs = StreamLengthMs(decoder->ref());
    engine::TempoOptions stage;
    stage.samples = engine::Samples::Float;
    stage.playable = true;
    engine::Result<engine::Stream> stream = engine::openTempo(std::move(*decoder), stage);
    if (!stream) {
        opened.error = EngineFailure(stream.error()).text();
        return opened;
    }
    // The layer waits for a notification still running when the stream is freed, so none
    // runs after the stream is gone.
    if (const engine::Status watched = stream->onEnd(std::move(onEnd)); !watched) {
        opened.error = EngineFailure(watched.error()).text();
        return opened;
    }
    opened.stream = std::make_unique<EngineStream>(std::move(*stream));
    return opened;
}
