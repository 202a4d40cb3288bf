// The A-B loop's rules without a window: edges, the shortest loop, snapping to beats and
// bar starts, the tempo trainer's steps.
#include "player/core/abloop.h"

#include <QtTest>

using player::AbLoop;
using player::LoopEdit;
using player::LoopRegion;

// QFETCH reads values back out of a QVariant, so each column type that Qt does not know needs a
// declaration at global scope, before the test class uses it.
Q_DECLARE_METATYPE(LoopEdit)
Q_DECLARE_METATYPE(LoopRegion)
Q_DECLARE_METATYPE(player::TempoTrainer)

namespace {
// "a" / "b" / "r" (a region from x to y) edits in order, as a list of (kind, x, y).
struct Edit {
    // Any letter other than 'a' or 'b' is replayed as a region.
    char kind;
    double x;
    // Read for a region only; the 'a' and 'b' rows leave it 0.
    double y;
};
}  // namespace
// Has to follow the definition of Edit, and stand outside the unnamed namespace because the macro
// specializes a Qt template.
Q_DECLARE_METATYPE(std::vector<Edit>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::optional<LoopRegion>)

class TestAbLoop : public QObject {
    Q_OBJECT
private slots:
    // The columns a and b hold the state after the whole list of edits, while "last" is the
    // outcome of the final edit alone.
    void edges_data()
    {
        QTest::addColumn<std::vector<Edit>>("edits");
        QTest::addColumn<LoopEdit>("last");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");  // -1: no B
        QTest::newRow("A then B") << std::vector<Edit>{{'a', 10, 0}, {'b', 14.5, 0}} << LoopEdit::Set << 10.0 << 14.5;
        QTest::newRow("B alone starts at the top") << std::vector<Edit>{{'b', 3, 0}} << LoopEdit::Set << 0.0 << 3.0;
        QTest::newRow("100 ms is taken") << std::vector<Edit>{{'a', 2, 0}, {'b', 2.1, 0}} << LoopEdit::Set << 2.0 << 2.1;
        // A refused B leaves A where it was and sets no B.
        QTest::newRow("99 ms is refused") << std::vector<Edit>{{'a', 2, 0}, {'b', 2.099, 0}} << LoopEdit::TooShort << 2.0 << -1.0;
        QTest::newRow("B before A is refused") << std::vector<Edit>{{'a', 5, 0}, {'b', 4, 0}} << LoopEdit::TooShort << 5.0 << -1.0;
        // 6 - 5.95 is 0.05 s, so the new A is refused and the loop from 1 to 6 survives whole.
        QTest::newRow("A just before B is refused")
            << std::vector<Edit>{{'a', 1, 0}, {'b', 6, 0}, {'a', 5.95, 0}} << LoopEdit::TooShort << 1.0 << 6.0;
        // Unlike an A just short of B, an A beyond it is accepted and drops the old B.
        QTest::newRow("A past B begins a new loop")
            << std::vector<Edit>{{'a', 1, 0}, {'b', 6, 0}, {'a', 8, 0}} << LoopEdit::Set << 8.0 << -1.0;
        QTest::newRow("A before the top is the top") << std::vector<Edit>{{'a', -3, 0}} << LoopEdit::Set << 0.0 << -1.0;
        QTest::newRow("drag backwards") << std::vector<Edit>{{'r', 9, 7}} << LoopEdit::Set << 7.0 << 9.0;
        // The second region is only 0.05 s long, so the first one, 1 to 4, must remain.
        QTest::newRow("a click is no drag")
            << std::vector<Edit>{{'r', 1, 4}, {'r', 7, 7.05}} << LoopEdit::TooShort << 1.0 << 4.0;
    }
    void edges()
    {
        QFETCH(std::vector<Edit>, edits);
        QFETCH(LoopEdit, last);
        QFETCH(double, a);
        QFETCH(double, b);
        AbLoop loop;
        LoopEdit outcome = LoopEdit::Set;
        // Each pass overwrites the outcome, so a refusal in the middle of a list would show only
        // through the final edges.
        for (const Edit& e : edits)
            outcome = e.kind == 'a' ? loop.setA(e.x) : e.kind == 'b' ? loop.setB(e.x) : loop.setRegion(e.x, e.y);
        QCOMPARE(outcome, last);
        // -1 can stand for a missing edge because an A before the top is clamped to 0.
        QCOMPARE(loop.a().value_or(-1), a);
        QCOMPARE(loop.b().value_or(-1), b);
        // A region exists exactly when B does, since B set alone brings an A of 0 with it.
        QCOMPARE(loop.region().has_value(), b >= 0);
        QCOMPARE(player::loopEditText(outcome), outcome == LoopEdit::Set ? QString() : QStringLiteral("Loop too short"));
    }

    // The switch is remembered apart from its effect: wanted() turns true at once, enabled() only
    // when both edges are there.
    void loopNeedsARegion()
    {
        AbLoop loop;
        loop.setEnabled(true);
        QVERIFY(loop.wanted());
        QVERIFY(!loop.enabled());
        QCOMPARE(loop.setA(2), LoopEdit::Set);
        QVERIFY(!loop.enabled());
        QCOMPARE(loop.setB(3), LoopEdit::Set);
        QVERIFY(loop.enabled());
        QCOMPARE(*loop.region(), (LoopRegion{2, 3}));
        loop.clear();
        QVERIFY(!loop.enabled());
    }

    // Beats of a 120 BPM piece from 0.25 s: 0.25, 0.75, 1.25, ...
    void snap_data()
    {
        // Forty beats, the last at 0.25 + 0.5 * 39 = 19.75 s.
        std::vector<double> beats;
        for (int i = 0; i < 40; ++i)
            beats.push_back(0.25 + 0.5 * i);
        QTest::addColumn<std::vector<double>>("marks");
        QTest::addColumn<LoopRegion>("region");
        QTest::addColumn<std::optional<LoopRegion>>("snapped");
        QTest::newRow("nearest beats") << beats << LoopRegion{1.1, 3.6} << std::optional<LoopRegion>(LoopRegion{1.25, 3.75});
        QTest::newRow("before the first beat") << beats << LoopRegion{0.0, 0.9} << std::optional<LoopRegion>(LoopRegion{0.25, 0.75});
        // 1.0 lies 0.25 from both 0.75 and 1.25; these values are exact in binary, so the tie is
        // real.
        QTest::newRow("tie goes earlier") << beats << LoopRegion{1.0, 2.0} << std::optional<LoopRegion>(LoopRegion{0.75, 1.75});
        QTest::newRow("both on one beat: B one beat on")
            << beats << LoopRegion{1.2, 1.3} << std::optional<LoopRegion>(LoopRegion{1.25, 1.75});
        // Both edges fall on 19.75, the last beat, and with no later beat for B there is no
        // result.
        QTest::newRow("past the last beat") << beats << LoopRegion{19.8, 30} << std::optional<LoopRegion>();
        QTest::newRow("no beats tracked") << std::vector<double>{} << LoopRegion{1, 2} << std::optional<LoopRegion>();
        // Every fourth beat counted from 0.75: 0.75, 2.75, 4.75 and so on.
        const std::vector<double> bars = player::barStarts(beats, 4, 0.75);
        QTest::newRow("bar starts from a downbeat")
            << bars << LoopRegion{1.1, 5.0} << std::optional<LoopRegion>(LoopRegion{0.75, 4.75});
        // Without a downbeat the bars start at 0.25, 2.25, 4.25, so 5.0 goes to 4.25 instead of
        // 4.75.
        QTest::newRow("bar starts from the first beat")
            << player::barStarts(beats, 4, std::nullopt) << LoopRegion{1.1, 5.0} << std::optional<LoopRegion>(LoopRegion{0.25, 4.25});
    }
    void snap()
    {
        QFETCH(std::vector<double>, marks);
        QFETCH(LoopRegion, region);
        QFETCH(std::optional<LoopRegion>, snapped);
        const std::optional<LoopRegion> got = player::snapRegion(region, marks);
        // A mismatch ends the test here, so the expected value is not dereferenced below when it
        // is empty.
        QCOMPARE(got.has_value(), snapped.has_value());
        if (got) {
            QCOMPARE(got->start, snapped->start);
            QCOMPARE(got->end, snapped->end);
        }
    }

    void passesCounted()
    {
        // A loop from 10 s to 12 s heard every 0.3 s for three passes and a bit, with a short
        // seek back inside it that is not a return; then another loop starts a fresh count.
        const player::LoopRegion loop{10, 12};
        player::LoopPassCounter counter;
        QList<double> heard;
        // Each pass gives seven positions, 10.0 to 11.8, so the second pass starts at index 7 and
        // the third at 14.
        for (int pass = 0; pass < 3; ++pass)
            for (double t = 10.0; t < 12.0; t += 0.3)
                heard << t;
        // Index 21 drops from 11.8 to 10.1 and counts as a return; the drop from 10.9 to 10.4 does
        // not.
        heard << 10.1 << 10.9 << 10.4 << 11.2;
        QList<int> returns;
        for (int i = 0; i < heard.size(); ++i)
            if (counter.observe(heard[i], loop))
                returns << i;
        QCOMPARE(returns, (QList<int>{7, 14, 21}));
        QCOMPARE(counter.passes(), 3);
        // A different region is enough to zero the count, without a call to reset().
        counter.observe(20.0, player::LoopRegion{20, 21});
        QCOMPARE(counter.passes(), 0);
        counter.observe(20.9, player::LoopRegion{20, 21});
        QVERIFY(counter.observe(20.05, player::LoopRegion{20, 21}));
        counter.reset();
        QCOMPARE(counter.passes(), 0);

        // With the trainer of 70 % by 5 % every 2 passes: the tempo it sets after each pass.
        const player::TempoTrainer trainer{70, 5, 2, 100};
        // Three passes hold one full pair, so one step: 70 + 5. The list's size is used because
        // the counter is already reset.
        QCOMPARE(trainer.tempoAfter(returns.size()), 75.0);
    }

    void trainer_data()
    {
        QTest::addColumn<player::TempoTrainer>("trainer");
        QTest::addColumn<QList<double>>("tempos");  // after 0, 1, 2, ... passes
        QTest::newRow("70 by 5 every 2 to 100")
            << player::TempoTrainer{70, 5, 2, 100}
            << QList<double>{70, 70, 75, 75, 80, 80, 85, 85, 90, 90, 95, 95, 100, 100, 100, 100};
        // After three passes 90 + 3 * 4 would be 102, so the target of 100 is given instead.
        QTest::newRow("every pass, stops short of a step past") << player::TempoTrainer{90, 4, 1, 100}
                                                                 << QList<double>{90, 94, 98, 100, 100};
        // With a negative step the target is the lower bound.
        QTest::newRow("down") << player::TempoTrainer{120, -10, 1, 100} << QList<double>{120, 110, 100, 100};
    }
    void trainer()
    {
        QFETCH(player::TempoTrainer, trainer);
        QFETCH(QList<double>, tempos);
        for (int passes = 0; passes < tempos.size(); ++passes)
            QCOMPARE(trainer.tempoAfter(passes), tempos[passes]);
        // The text names the pass now playing, one more than those finished, so each row needs at
        // least three tempos.
        QCOMPARE(trainer.statusText(2), QStringLiteral("Trainer: %1% (pass 3)").arg(tempos[2]));
    }
};
QTEST_GUILESS_MAIN(TestAbLoop)
#include "tst_abloop.moc"
