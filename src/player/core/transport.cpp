#include "player/core/transport.h"

namespace player {

QString Transport::caption() const
{
    return m_state == State::Playing ? QStringLiteral("Pause") : QStringLiteral("Play");
}

void Transport::pause()
{
    if (m_state == State::Playing)
        set(State::Paused);
}

void Transport::set(State state)
{
    m_state = state;
    // Emitted on every call, also without a change, so that the button always shows it.
    emit captionChanged(caption());
}

}  // namespace player
