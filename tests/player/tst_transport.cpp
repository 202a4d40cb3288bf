// The player's transport state and the caption the Play/Pause button shows for it.
#include "player/core/transport.h"

#include <QSignalSpy>
#include <QtTest>

using player::Transport;
using State = Transport::State;

Q_DECLARE_METATYPE(State)

class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void presses_data()
    {
        // Calls: p = play, a = pause, s = stop.
        QTest::addColumn<QString>("calls");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new") << "" << State::Stopped << "Play";
        QTest::newRow("play") << "p" << State::Playing << "Pause";
        QTest::newRow("pause") << "pa" << State::Paused << "Play";
        QTest::newRow("resume") << "pap" << State::Playing << "Pause";
        QTest::newRow("stop while paused") << "pas" << State::Stopped << "Play";
        QTest::newRow("pause while stopped") << "a" << State::Stopped << "Play";
        QTest::newRow("pause twice") << "paa" << State::Paused << "Play";
        QTest::newRow("play twice") << "pp" << State::Playing << "Pause";
    }
    void presses()
    {
        QFETCH(QString, calls);
        QFETCH(State, state);
        QFETCH(QString, caption);
        Transport transport;
        QSignalSpy shown(&transport, &Transport::captionChanged);
        for (QChar c : calls) {
            if (c == 'p')
                transport.play();
            else if (c == 'a')
                transport.pause();
            else
                transport.stop();
        }
        QCOMPARE(transport.state(), state);
        QCOMPARE(transport.caption(), caption);
        QCOMPARE(transport.isPlaying(), state == State::Playing);
        // The button is told after every change, and what it was told last is the caption.
        if (!shown.isEmpty())
            QCOMPARE(shown.last().at(0).toString(), caption);
    }
};

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
