/*
 * Drives one stream at a time and keeps its path, sound settings, time factor and total time text
 * outside it, so they survive a close. Opening frees the old stream first, then asks the engine
 * for another under a new id. Played-time calls go through the time factor; source-time calls
 * leave it out. End notifications are queued to this object's thread, where onEnd compares their
 * id with the current one before it emits ended.
 */
#include "player/core/preview.h"

#include "player/core/playertime.h"
#include "shared/core/strman.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

namespace player {

// The engine is held by reference and must outlive this object.
Preview::Preview(PreviewEngine& engine, QObject* parent) : QObject(parent), m_engine(engine) {}

// The stream goes first: after its destructor no end notification can post to this object.
Preview::~Preview() { ActiveChannel.reset(); }

bool Preview::open(const QString& path, const PreviewSound& sound)
{
    m_path = path;
    ActiveChannel.reset();
    m_loop.reset();
    m_sound = sound;
    // Raised before the engine is called, so the callback captures the id of the stream being
    // opened. A notification still queued from an earlier stream carries a smaller id, which onEnd
    // drops.
    const std::uint64_t id = ++m_streamId;
    PreviewEngine::Opened opened = m_engine.open(path, [this, id] {
        // The end may be reported on any thread; the queued call moves the work to the thread this
        // object lives on.
        QMetaObject::invokeMethod(this, [this, id] { onEnd(id); }, Qt::QueuedConnection);
    });
    m_lengthMs = opened.lengthMs > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                   : int(opened.lengthMs);
    // Done before the stream is checked, so after a failed open the total time text belongs to the
    // new path too. m_lengthMs must already be set, because setFactor reads it.
    setFactor(float(100.0 / sound.tempoPercent));
    if (!opened.stream) {
        m_error = opened.error;
        return false;
    }
    m_error.clear();
    ActiveChannel = std::move(opened.stream);
    // A keyShift of 2 with 50 cents gives 2.5; dividing by 100.0 keeps the fraction that integer
    // division would lose.
    ActiveChannel->setKey(m_sound.keyShift + m_sound.cents / 100.0);
    ActiveChannel->setTempo(m_sound.tempoPercent);
    ActiveChannel->setVolume(m_sound.volume);
    return true;
}

void Preview::close() { ActiveChannel.reset(); }

// Stricter than the null checks elsewhere: a stream the engine has lost is still held but does not
// count as open.
bool Preview::isOpen() const { return ActiveChannel && ActiveChannel->isAlive(); }

std::optional<PreviewFault> Preview::play(bool restart)
{
    if (!ActiveChannel)
        return PreviewFault{false, QStringLiteral("No file is loaded.")};
    std::optional<PreviewFault> fault = ActiveChannel->play(restart);
    if (fault)
        m_error = fault->text;
    return fault;
}

void Preview::pause()
{
    if (ActiveChannel)
        ActiveChannel->pause();
}

void Preview::stop()
{
    if (!ActiveChannel)
        return;
    ActiveChannel->stop();
    ActiveChannel->setPositionBytes(0);
}

bool Preview::isPlaying() const { return ActiveChannel && ActiveChannel->isPlaying(); }

void Preview::setKey(int semitones, int cents)
{
    m_sound.keyShift = semitones;
    m_sound.cents = cents;
    if (ActiveChannel)
        ActiveChannel->setKey(semitones + cents / 100.0);
}

void Preview::setTempo(double percent)
{
    // Stored even when no stream is held, so sound() reports the latest choice.
    m_sound.tempoPercent = percent;
    if (ActiveChannel)
        ActiveChannel->setTempo(percent);
    setFactor(float(100.0 / percent));
}

void Preview::setVolume(int volume)
{
    m_sound.volume = volume;
    if (ActiveChannel)
        ActiveChannel->setVolume(volume);
}

void Preview::setTimeFactor(float factor) { setFactor(factor); }

void Preview::setFactor(float factor)
{
    m_timeFactor = factor;
    // The text depends on both length and factor, so each change of factor passes through here.
    // 60000 ms at factor 0.5 is shown as 30000 ms.
    m_totalTimeText = FormatTimeText(PlayedLengthMs(m_lengthMs, m_timeFactor));
}

int Preview::playedLengthSeconds() const
{
    if (!ActiveChannel)
        return -1;
    const std::optional<quint64> bytes = ActiveChannel->lengthBytes();
    if (!bytes)
        return -1;
    // Scales the byte count first and converts it to seconds afterwards; the final cast drops the
    // fraction, so 59.9 gives 59.
    const qint64 scaled = ScaleBytesTruncated(*bytes, m_timeFactor);
    const float seconds = float(ActiveChannel->bytesToSeconds(quint64(scaled)));
    if (!(seconds >= 0.0f))
        return -1;
    // The int maximum becomes 2^31 as a float, which an int cannot hold, so equality is clamped
    // too.
    if (seconds >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(seconds);
}

void Preview::seekPlayed(int seconds)
{
    if (!ActiveChannel)
        return;
    // The played seconds are turned into bytes as if they were source time, then divided by the
    // factor. At tempo 200 the factor is 0.5, so played second 30 lands at source second 60.
    if (const std::optional<quint64> played = ActiveChannel->secondsToBytes(double(seconds)))
        ActiveChannel->setPositionBytes(SourceBytesForPlayed(*played, m_timeFactor, ActiveChannel->frameBytes()));
}

std::optional<int> Preview::playedPositionSeconds() const
{
    if (!ActiveChannel)
        return std::nullopt;
    const std::optional<quint64> bytes = ActiveChannel->positionBytes();
    if (!bytes)
        return std::nullopt;
    return PlayedSecondsRounded(ActiveChannel->bytesToSeconds(*bytes), m_timeFactor);
}

double Preview::sourceSeconds() const
{
    if (!ActiveChannel)
        return -1.0;
    const std::optional<quint64> bytes = ActiveChannel->positionBytes();
    // A held stream that cannot tell its position also gives -1.
    return bytes ? ActiveChannel->bytesToSeconds(*bytes) : -1.0;
}

double Preview::heardSourceSeconds() const
{
    if (!ActiveChannel)
        return -1.0;
    const std::optional<quint64> bytes = ActiveChannel->heardPositionBytes();
    return bytes ? ActiveChannel->bytesToSeconds(*bytes) : -1.0;
}

double Preview::sourceLengthSeconds() const
{
    if (!ActiveChannel)
        return -1.0;
    const std::optional<quint64> bytes = ActiveChannel->lengthBytes();
    return bytes ? ActiveChannel->bytesToSeconds(*bytes) : -1.0;
}

void Preview::seekSource(double seconds)
{
    if (!ActiveChannel)
        return;
    const quint32 frame = ActiveChannel->frameBytes();
    // The frame check guards the division, which rounds the position down to a whole frame.
    if (const std::optional<quint64> bytes = ActiveChannel->secondsToBytes(std::max(0.0, seconds)); bytes && frame > 0)
        ActiveChannel->setPositionBytes(*bytes / frame * frame);
}

bool Preview::setLoop(std::optional<LoopRegion> region)
{
    m_loop = region;
    if (!ActiveChannel)
        return false;
    // Equal bounds are how setLoopBytes is told to play on without a loop.
    if (!region)
        return ActiveChannel->setLoopBytes(0, 0);
    const std::optional<quint64> a = ActiveChannel->secondsToBytes(region->start);
    const std::optional<quint64> b = ActiveChannel->secondsToBytes(region->end);
    if (!a || !b)
        return false;
    const double at = heardSourceSeconds();
    // The end is exclusive, so a position exactly on it goes back to the start. An unknown
    // position reads as -1 and, with a start of 0 or later, goes there as well.
    if (at < region->start || at >= region->end)
        seekSource(region->start);
    return ActiveChannel->setLoopBytes(*a, *b);
}

void Preview::onEnd(std::uint64_t id)
{
    // A late notification for a stream that was freed or replaced since does nothing; nor
    // does one for a stream that has been started again since it ended.
    if (!ActiveChannel || id != m_streamId || ActiveChannel->isPlaying())
        return;
    emit ended();
}

}  // namespace player
