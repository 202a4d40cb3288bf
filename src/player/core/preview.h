// The preview: the one object that owns the stream the player strip plays, and does open,
// play, pause, stop, seek, tempo, key and volume on it, with positions and lengths in
// played time (source time scaled by the tempo, playertime.h). Everything else that needs
// the preview (the player strip, the test page, a conversion that frees it first, the main
// window at its close) goes through this object; nobody else holds the stream.
//
// The engine is reached through PreviewEngine, a small interface: the production adapter
// sits over the audio engine (player/enginepreview.h), tests put a double in its place.
//
// Everything here runs on the thread the Preview lives on (the user-interface thread),
// except PreviewEngine's end notification, which may come from any thread: it is posted
// to this object and checked there against the stream it was registered for.
#pragma once

#include "player/core/abloop.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace player {

// Why Play did not start.
struct PreviewFault {
    bool noDevice = false;  // there is no sound device at all (said once at start-up)
    QString text;           // the engine's sentence
};

// One stream opened for preview: a decoder under a tempo and key stage. Destroying it frees
// the stream and its decoder; no end notification runs after the destructor returns.
// Positions and lengths are in bytes of the source at 100 % tempo.
class PreviewStream {
public:
    virtual ~PreviewStream() = default;
    virtual std::optional<quint64> lengthBytes() const = 0;
    virtual std::optional<quint64> positionBytes() const = 0;
    // The position of what is heard now (behind positionBytes by the audio buffered for the
    // output while playing or paused).
    virtual std::optional<quint64> heardPositionBytes() const { return positionBytes(); }
    virtual bool setPositionBytes(quint64 bytes) = 0;
    virtual double bytesToSeconds(quint64 bytes) const = 0;
    virtual std::optional<quint64> secondsToBytes(double seconds) const = 0;
    // The bytes of one frame (all channels of one sample): positions are set on whole frames.
    virtual quint32 frameBytes() const = 0;
    // restart: from the start; otherwise from the position.
    virtual std::optional<PreviewFault> play(bool restart) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // False once the engine no longer knows the stream (its device was closed under it).
    virtual bool isAlive() const = 0;
    // Semitones -12.5..12.5 (a key shift with its cents); the tempo is left as it is.
    virtual void setKey(double semitones) = 0;
    // Percent of the source's speed, 50..200; the key is left as it is.
    virtual void setTempo(double percent) = 0;
    // 0 (silent) .. 100 (loudest).
    virtual void setVolume(int volume) = 0;
    // Plays [start, end) (bytes) over and over, the return sample-continuous through the
    // tempo and key stage; start >= end plays on. False when the stream cannot loop.
    virtual bool setLoopBytes(quint64 start, quint64 end)
    {
        (void)start;
        (void)end;
        return false;
    }
};

class PreviewEngine {
public:
    virtual ~PreviewEngine() = default;
    struct Opened {
        std::unique_ptr<PreviewStream> stream;  // empty when the file cannot be played
        qint64 lengthMs = -1;                   // at 100 % tempo as stated or counted quickly; -1 unknown
        QString error;                          // the engine's sentence when stream is empty
    };
    // Opens path for preview. onEnd is called, on any thread, each time the stream's
    // playback reaches its end, until the stream is destroyed.
    virtual Opened open(const QString& path, std::function<void()> onEnd) = 0;
};

// What a newly opened stream is set to, in this order: key, tempo, volume.
struct PreviewSound {
    int keyShift = 0;            // semitones
    double tempoPercent = 100;   // percent of the source's speed
    int volume = 50;             // 0..100
    int cents = 0;               // fine pitch added to keyShift
};

class Preview : public QObject {
    Q_OBJECT
public:
    explicit Preview(PreviewEngine& engine, QObject* parent = nullptr);
    ~Preview() override;
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Frees the stream held now, then opens path with sound. False when the engine cannot
    // play it: nothing is held then and error() says why. path() is path either way.
    bool open(const QString& path, const PreviewSound& sound);
    // Frees the stream (a conversion, the window's close); path() stays.
    void close();
    // A stream is held and the engine still knows it.
    bool isOpen() const;
    // Changes with every stream opened; 0 while none is held.
    std::uint64_t streamId() const { return ActiveChannel ? m_streamId : 0; }
    const QString& path() const { return m_path; }
    // The engine's sentence for the last open or play that failed; empty after a success.
    const QString& error() const { return m_error; }
    // The loaded file's length at 100 % tempo in ms (-1 unknown, 0 before any open).
    int lengthMs() const { return m_lengthMs; }

    std::optional<PreviewFault> play(bool restart = false);
    void pause();
    // Stops and goes back to the start.
    void stop();
    bool isPlaying() const;

    void setKey(int semitones, int cents = 0);
    // The sound's tempo and the factor of played time (100 / percent) together.
    void setTempo(double percent);
    void setVolume(int volume);
    const PreviewSound& sound() const { return m_sound; }

    // Played time = source time x this factor (100 / tempo percent, as a 32-bit float).
    float timeFactor() const { return m_timeFactor; }
    // Changes the factor of the time display alone; the sound keeps its tempo.
    void setTimeFactor(float factor);
    // The played length as the time display shows it ("01:00").
    const QString& totalTimeText() const { return m_totalTimeText; }
    // The played length in whole seconds (truncated); -1 without a stream or a known length.
    int playedLengthSeconds() const;
    // Moves to a place in whole played seconds (on a whole frame of the source).
    void seekPlayed(int seconds);
    // The position in whole played seconds (rounded, halves to even); empty without a stream.
    std::optional<int> playedPositionSeconds() const;
    // The engine's position in source seconds; -1 without a stream.
    double sourceSeconds() const;
    // The position heard now in source seconds (where A and B are set, and where the
    // waveform's cursor stands); -1 without a stream.
    double heardSourceSeconds() const;
    // The loaded file's length in source seconds; -1 without a stream or a known length.
    double sourceLengthSeconds() const;
    // Moves to a place in source seconds (on a whole frame).
    void seekSource(double seconds);

    // Repeats region while playing (empty: plays on). A position outside the region moves
    // to its start. Kept for the stream held now; a new stream plays on until set again.
    bool setLoop(std::optional<LoopRegion> region);
    const std::optional<LoopRegion>& loop() const { return m_loop; }

signals:
    // The held stream's playback reached its end (and it was not started again since).
    void ended();

private:
    void setFactor(float factor);
    void onEnd(std::uint64_t id);

    PreviewEngine& m_engine;
    // The preview's stream: its one owner.
    std::unique_ptr<PreviewStream> ActiveChannel;
    std::uint64_t m_streamId = 0;
    QString m_path;
    QString m_error;
    int m_lengthMs = 0;
    PreviewSound m_sound;
    float m_timeFactor = 1.0f;
    QString m_totalTimeText;
    std::optional<LoopRegion> m_loop;
};

}  // namespace player
