#include "player/core/preview.h"

#include "player/core/playertime.h"
#include "shared/core/strman.h"

#include <QMetaObject>

#include <limits>

namespace player {

Preview::Preview(PreviewEngine& engine, QObject* parent) : QObject(parent), m_engine(engine) {}

// The stream goes first: after its destructor no end notification can post to this object.
Preview::~Preview() { m_stream.reset(); }

bool Preview::open(const QString& path, const PreviewSound& sound)
{
    m_path = path;
    m_stream.reset();
    m_sound = sound;
    const std::uint64_t id = ++m_streamId;
    PreviewEngine::Opened opened = m_engine.open(path, [this, id] {
        QMetaObject::invokeMethod(this, [this, id] { onEnd(id); }, Qt::QueuedConnection);
    });
    m_lengthMs = opened.lengthMs > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                   : int(opened.lengthMs);
    setFactor(float(100.0 / sound.tempoPercent));
    if (!opened.stream) {
        m_error = opened.error;
        return false;
    }
    m_error.clear();
    m_stream = std::move(opened.stream);
    m_stream->setKey(m_sound.keyShift);
    m_stream->setTempo(m_sound.tempoPercent);
    m_stream->setVolume(m_sound.volume);
    return true;
}

void Preview::close() { m_stream.reset(); }

bool Preview::isOpen() const { return m_stream && m_stream->isAlive(); }

std::optional<PreviewFault> Preview::play(bool restart)
{
    if (!m_stream)
        return PreviewFault{false, QStringLiteral("No file is loaded.")};
    std::optional<PreviewFault> fault = m_stream->play(restart);
    if (fault)
        m_error = fault->text;
    return fault;
}

void Preview::pause()
{
    if (m_stream)
        m_stream->pause();
}

void Preview::stop()
{
    if (!m_stream)
        return;
    m_stream->stop();
    m_stream->setPositionBytes(0);
}

bool Preview::isPlaying() const { return m_stream && m_stream->isPlaying(); }

void Preview::setKey(int semitones)
{
    m_sound.keyShift = semitones;
    if (m_stream)
        m_stream->setKey(semitones);
}

void Preview::setTempo(double percent)
{
    m_sound.tempoPercent = percent;
    if (m_stream)
        m_stream->setTempo(percent);
    setFactor(float(100.0 / percent));
}

void Preview::setVolume(int volume)
{
    m_sound.volume = volume;
    if (m_stream)
        m_stream->setVolume(volume);
}

void Preview::setTimeFactor(float factor) { setFactor(factor); }

void Preview::setFactor(float factor)
{
    m_timeFactor = factor;
    m_totalTimeText = FormatTimeText(PlayedLengthMs(m_lengthMs, m_timeFactor));
}

int Preview::playedLengthSeconds() const
{
    if (!m_stream)
        return -1;
    const std::optional<quint64> bytes = m_stream->lengthBytes();
    if (!bytes)
        return -1;
    const qint64 scaled = ScaleBytesTruncated(*bytes, m_timeFactor);
    const float seconds = float(m_stream->bytesToSeconds(quint64(scaled)));
    if (!(seconds >= 0.0f))
        return -1;
    if (seconds >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(seconds);
}

void Preview::seekPlayed(int seconds)
{
    if (!m_stream)
        return;
    if (const std::optional<quint64> played = m_stream->secondsToBytes(double(seconds)))
        m_stream->setPositionBytes(SourceBytesForPlayed(*played, m_timeFactor, m_stream->frameBytes()));
}

std::optional<int> Preview::playedPositionSeconds() const
{
    if (!m_stream)
        return std::nullopt;
    const std::optional<quint64> bytes = m_stream->positionBytes();
    if (!bytes)
        return std::nullopt;
    return PlayedSecondsRounded(m_stream->bytesToSeconds(*bytes), m_timeFactor);
}

double Preview::sourceSeconds() const
{
    if (!m_stream)
        return -1.0;
    const std::optional<quint64> bytes = m_stream->positionBytes();
    return bytes ? m_stream->bytesToSeconds(*bytes) : -1.0;
}

void Preview::onEnd(std::uint64_t id)
{
    // A late notification for a stream that was freed or replaced since does nothing; nor
    // does one for a stream that has been started again since it ended.
    if (!m_stream || id != m_streamId || m_stream->isPlaying())
        return;
    emit ended();
}

}  // namespace player
