// The player's transport state: stopped, playing or paused. The Play/Pause button shows
// it (captionChanged); the controller asks it what a press of the button means.
#pragma once

#include <QObject>
#include <QString>

namespace player {

class Transport : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };

    explicit Transport(QObject* parent = nullptr) : QObject(parent) {}

    State state() const { return m_state; }
    bool isPlaying() const { return m_state == State::Playing; }
    // The Play/Pause button's text for the state: "Pause" while playing, else "Play".
    QString caption() const;

    // Playing has started (or resumed).
    void play() { set(State::Playing); }
    // Playing was paused where it stands; only a playing player pauses.
    void pause();
    // Back to the start, or nothing could be played.
    void stop() { set(State::Stopped); }

signals:
    void captionChanged(const QString& caption);

private:
    void set(State state);
    State m_state = State::Stopped;
};

}  // namespace player
