#include "player/enginepreview.h"

#include "engine/bass.h"
#include "engine/handles.h"
#include "filelist/core/probe.h"
#include "shared/core/enginefailure.h"

#include <QFile>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

// The end notifications of the live streams by token. The engine calls endProc on a thread
// of its own; a stream removes its entry under the same lock before it is freed, so a
// notification either runs its callback while the stream lives or finds nothing.
std::mutex g_endMutex;
std::unordered_map<std::uintptr_t, std::function<void()>> g_onEnd;
std::uintptr_t g_nextToken = 1;

void endProc(HSYNC, DWORD, DWORD, void* user)
{
    std::lock_guard<std::mutex> lock(g_endMutex);
    const auto it = g_onEnd.find(reinterpret_cast<std::uintptr_t>(user));
    if (it != g_onEnd.end() && it->second)
        it->second();
}

class EngineStream : public player::PreviewStream {
public:
    EngineStream(engine::StreamHandle stream, std::function<void()> onEnd) : m_stream(std::move(stream))
    {
        {
            std::lock_guard<std::mutex> lock(g_endMutex);
            m_token = g_nextToken++;
            g_onEnd.emplace(m_token, std::move(onEnd));
        }
        BASS_ChannelSetSync(h(), BASS_SYNC_END, 0, &endProc, reinterpret_cast<void*>(m_token));
    }
    ~EngineStream() override
    {
        {
            std::lock_guard<std::mutex> lock(g_endMutex);
            g_onEnd.erase(m_token);
        }
        m_stream.reset();
    }

    std::optional<quint64> lengthBytes() const override { return known(BASS_ChannelGetLength(h(), BASS_POS_BYTE)); }
    std::optional<quint64> positionBytes() const override { return known(BASS_ChannelGetPosition(h(), BASS_POS_BYTE)); }
    bool setPositionBytes(quint64 bytes) override { return BASS_ChannelSetPosition(h(), bytes, BASS_POS_BYTE); }
    double bytesToSeconds(quint64 bytes) const override { return BASS_ChannelBytes2Seconds(h(), bytes); }
    std::optional<quint64> secondsToBytes(double seconds) const override
    {
        return known(BASS_ChannelSeconds2Bytes(h(), seconds));
    }
    quint32 frameBytes() const override
    {
        BASS_CHANNELINFO info{};
        BASS_ChannelGetInfo(h(), &info);
        return info.chans * ((info.flags & BASS_SAMPLE_FLOAT) ? 4u : 2u);
    }
    std::optional<player::PreviewFault> play(bool restart) override
    {
        if (BASS_ChannelPlay(h(), restart ? TRUE : FALSE))
            return std::nullopt;
        const EngineFailure failure = EngineFailure::last();
        return player::PreviewFault{failure.code == BASS_ERROR_INIT, failure.text()};
    }
    void pause() override { BASS_ChannelPause(h()); }
    void stop() override { BASS_ChannelStop(h()); }
    bool isPlaying() const override { return BASS_ChannelIsActive(h()) == BASS_ACTIVE_PLAYING; }
    bool isAlive() const override
    {
        BASS_CHANNELINFO info{};
        return BASS_ChannelGetInfo(h(), &info) != FALSE;
    }
    // -100 leaves the tempo or the key as it is.
    void setKey(int semitones) override { BASS_FX_TempoSet(h(), -100.0f, 0.0f, float(semitones)); }
    void setTempo(double percent) override { BASS_FX_TempoSet(h(), float(percent - 100), 0.0f, -100.0f); }
    // Frequency -1 and pan -101 leave them as they are.
    void setVolume(int volume) override { BASS_ChannelSetAttributes(h(), -1, volume, -101); }

private:
    HSTREAM h() const { return m_stream.get(); }
    static std::optional<quint64> known(QWORD value)
    {
        return value == QWORD(-1) ? std::nullopt : std::optional<quint64>(value);
    }

    engine::StreamHandle m_stream;
    std::uintptr_t m_token = 0;
};

}  // namespace

player::PreviewEngine::Opened EnginePreview::open(const QString& path, std::function<void()> onEnd)
{
    Opened opened;
    const QByteArray name = QFile::encodeName(path);
    engine::StreamHandle decoder(BASS_StreamCreateFile(
        FALSE, name.constData(), 0, 0,
        BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH | BASS_STREAM_BACKGROUNDSCAN | BASS_SAMPLE_FLOAT));
    if (!decoder) {
        opened.error = EngineFailure::last().text();
        return opened;
    }
    opened.lengthMs = StreamLengthMs(decoder.get());
    // The stage takes the decoder over (it frees it with itself).
    engine::StreamHandle stage(BASS_FX_TempoCreate(decoder.get(), BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT));
    if (!stage) {
        opened.error = EngineFailure::last().text();  // before the decoder's free replaces the error
        return opened;
    }
    (void)decoder.release();
    opened.stream = std::make_unique<EngineStream>(std::move(stage), std::move(onEnd));
    return opened;
}
