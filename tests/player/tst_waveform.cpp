// The waveform overview: bins made in stretches in any order are those of one pass; the
// builder's overview of a generated file (silence, then a tone) measured bin by bin; the
// view's click, drag and edge drag.
#include "engine/bass.h"
#include "player/core/waveform.h"
#include "player/waveformbuilder.h"
#include "player/waveformview.h"
#include "support/audiofixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using player::WaveformBin;
using player::WaveformStretch;

// Checks waveform bins at three levels: the stretch accumulator fed directly with samples, the
// builder run on a generated WAV file, and the view driven by simulated mouse events. Bin vectors
// travel as signal arguments, so their type is declared to Qt's meta-type system here and
// registered before the first test. The BASS engine is opened once for the whole class and freed
// at the end. The temporary folder is shared in the same way and holds the generated file.
Q_DECLARE_METATYPE(std::vector<WaveformBin>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Feeds frames [from, to) of interleaved stereo x to the stretch in blocks of `block`.
std::vector<WaveformBin> feed(WaveformStretch& s, const std::vector<float>& x, std::size_t block, int& first)
{
    // The stretch names the frame it wants first, so a stretch that begins at bin 60 is not fed
    // from frame 0.
    std::int64_t at = s.firstFrame();
    const std::int64_t total = std::int64_t(x.size() / 2);
    while (at < total) {
        const std::size_t n = std::size_t(std::min<std::int64_t>(std::int64_t(block), total - at));
        // Samples are interleaved in pairs, so frame at begins at index 2 * at. A false return
        // ends the feeding before x runs out.
        if (!s.add(x.data() + at * 2, n))
            break;
        at += std::int64_t(n);
    }
    // Reached on both ways out of the loop, and it must come before the bins are taken.
    s.finish();
    return s.take(first);
}

}  // namespace

class TestWaveform : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Qt runs this before the first test, and a failure here skips them all. The spies need the
    // registered types to record the vectors as signal arguments.
    void initTestCase()
    {
        qRegisterMetaType<std::vector<WaveformBin>>();
        qRegisterMetaType<std::vector<double>>();
        QVERIFY(dir.isValid());
        QVERIFY2(BASS_Init(0, 44100, 0, nullptr, nullptr), "engine on the no-sound device");
    }
    void cleanupTestCase() { BASS_Free(); }

    // At 44100 Hz a 10 ms bin holds 441 frames, so 44100 frames give 100 bins. 1324 frames fill
    // three bins and leave one frame, which still gets a fourth. Ten minutes would need 60000
    // bins, so the cap is expected instead.
    void binCount_data()
    {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bins");
        QTest::newRow("10 ms bins") << qint64(44100) << 44100 << 100;
        QTest::newRow("a part of a bin") << qint64(441 * 3 + 1) << 44100 << 4;
        QTest::newRow("ten minutes: the cap") << qint64(600) * 44100 << 44100 << player::kMaxWaveformBins;
        QTest::newRow("nothing") << qint64(0) << 44100 << 0;
    }
    void binCount()
    {
        QFETCH(qint64, frames);
        QFETCH(int, rate);
        QFETCH(int, bins);
        QCOMPARE(player::waveformBinCount(frames, rate), bins);
    }

    void stretchesMatchOnePass()
    {
        // 1000 stereo frames, 7.3 frames per bin: a tone on the left, its opposite on the
        // right in the first half (peak, no mono RMS), both alike in the second.
        std::vector<float> x(2000);
        for (int f = 0; f < 1000; ++f) {
            const float s = 0.8f * float(std::sin(f * 0.3));
            x[std::size_t(2 * f)] = s;
            x[std::size_t(2 * f + 1)] = f < 500 ? -s : s;
        }
        // About 7.299 frames, so bin edges fall between frames. Bin 60 starts near frame 437.96,
        // and the two stretches must agree on which of them owns the frames around that edge.
        const double perBin = 1000.0 / 137;
        WaveformStretch whole(2, perBin, 0, 137);
        int first = -1;
        const std::vector<WaveformBin> one = feed(whole, x, 64, first);
        QCOMPARE(first, 0);
        QCOMPARE(int(one.size()), 137);
        // The second stretch first, in blocks of another size.
        WaveformStretch late(2, perBin, 60, 137);
        WaveformStretch early(2, perBin, 0, 60);
        int lateFirst = -1, earlyFirst = -1;
        // Blocks of 13 and of 1000 frames, against 64 in the single pass, cut the samples at
        // different places inside the bins. The result must not depend on where a block ends.
        const std::vector<WaveformBin> b = feed(late, x, 13, lateFirst);
        const std::vector<WaveformBin> a = feed(early, x, 1000, earlyFirst);
        QCOMPARE(earlyFirst, 0);
        QCOMPARE(lateFirst, 60);
        std::vector<WaveformBin> joined = a;
        joined.insert(joined.end(), b.begin(), b.end());
        QCOMPARE(int(joined.size()), 137);
        for (int i = 0; i < 137; ++i) {
            QCOMPARE(joined[std::size_t(i)].peak, one[std::size_t(i)].peak);
            // RMS gets an absolute bound, because a relative comparison is useless for values near
            // zero, as in the first half.
            QVERIFY(std::abs(joined[std::size_t(i)].rms - one[std::size_t(i)].rms) < 1e-6f);
        }
        // Bin 10 covers frames 73 to 79, where left and right are opposite: each channel is loud,
        // but their mean is zero. Bin 120 lies in the second half, where the channels agree.
        QVERIFY(one[10].peak > 0.5f);
        QCOMPARE(one[10].rms, 0.0f);  // the channels cancel in the fold-down
        QVERIFY(one[120].rms > 0.3f);

        player::WaveformOverview overview;
        overview.reset(137, 1.0);
        overview.fill(60, b);
        // Starts as true so that the check below proves span() cleared it: bins 0 to 59 are still
        // missing.
        bool known = true;
        overview.span(0, 60, known);
        QVERIFY(!known);
        // The late stretch alone supplies 137 - 60 = 77 bins.
        QCOMPARE(overview.known(), 77);
        overview.fill(0, a);
        QCOMPARE(overview.known(), 137);
        const WaveformBin span = overview.span(100, 110, known);
        QVERIFY(known);
        float loudest = 0;
        // The end of a span is exclusive, so bins 100 to 109 are compared.
        for (int i = 100; i < 110; ++i)
            loudest = std::max(loudest, one[std::size_t(i)].peak);
        QCOMPARE(span.peak, loudest);
    }

    void builderMeasuresTheFile()
    {
        // 1 s of silence, then 3 s of a 440 Hz tone at half scale: 400 bins of 10 ms.
        const QString path = dir.filePath("overview.wav");
        fixtures::Tone t;
        t.seconds = 3.0;
        t.silenceBefore = 1.0;
        t.amplitude = 0.5;
        QVERIFY(fixtures::writeToneWav(path, t));
        WaveformBuilder builder;
        builder.setStretches(3);
        builder.setTrackBeats(false);
        QSignalSpy sized(&builder, &WaveformBuilder::sized);
        QSignalSpy filled(&builder, &WaveformBuilder::filled);
        QSignalSpy completed(&builder, &WaveformBuilder::completed);
        const quint64 generation = builder.start(path);
        // The wait runs the event loop, for at most 10 s, so that the builder's signals can be
        // delivered.
        QVERIFY(completed.wait(10000));
        QCOMPARE(sized.count(), 1);
        QCOMPARE(sized[0][1].toInt(), 400);
        QCOMPARE(sized[0][2].toDouble(), 4.0);
        player::WaveformOverview overview;
        overview.reset(400, 4.0);
        for (const QList<QVariant>& f : filled) {
            // Results carry the number start() returned, which ties them to this run. Each one
            // also brings its own first bin, so the order of arrival does not matter.
            QCOMPARE(f[0].value<quint64>(), generation);
            overview.fill(f[1].toInt(), f[2].value<std::vector<WaveformBin>>());
        }
        QCOMPARE(overview.known(), 400);
        for (int i = 0; i < 400; ++i) {
            const WaveformBin& b = overview.bin(i);
            // Bin 100, where the tone begins, is left out of both branches.
            if (i < 100) {
                QCOMPARE(b.peak, 0.0f);
            } else if (i > 100) {
                QVERIFY2(std::abs(b.peak - 0.5f) < 0.01f, qPrintable(QString::number(b.peak)));
                // 0.5 / sqrt(2) is 0.3536. A 10 ms bin holds 4.4 cycles of 440 Hz, not a whole
                // number, so the RMS wavers slightly from bin to bin and needs the tolerance.
                QVERIFY2(std::abs(b.rms - 0.3536f) < 0.01f, qPrintable(QString::number(b.rms)));
            }
        }
    }

    void viewClickAndDrags()
    {
        WaveformView view;
        // 400 pixels for 4 s make 100 pixels a second, so a click at x = 50 asks for 0.5 s.
        view.resize(400, 40);
        view.reset(400, 4.0);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy seek(&view, &WaveformView::seekRequested);
        QSignalSpy loop(&view, &WaveformView::loopSelected);

        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(seek.count(), 1);
        QCOMPARE(seek[0][0].toDouble(), 0.5);

        // A drag from 1 s to 2 s selects them.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseMove(&view, QPoint(150, 20));
        QTest::mouseMove(&view, QPoint(200, 20));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(loop.count(), 1);
        QCOMPARE(loop[0][0].toDouble(), 1.0);
        QCOMPARE(loop[0][1].toDouble(), 2.0);
        // The count is still the one from the click: a drag must not seek as well.
        QCOMPARE(seek.count(), 1);

        // B dragged from 2 s to 3 s; A stays.
        view.setLoop(1.0, 2.0, true);
        // One pixel to the right of B at x = 200, so the press has to take hold of the edge rather
        // than start a new selection. The result is exactly 3.0, without the one-pixel offset of
        // the grab.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(201, 20));
        QTest::mouseMove(&view, QPoint(260, 20));
        QTest::mouseMove(&view, QPoint(300, 20));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(loop.count(), 2);
        QCOMPARE(loop[1][0].toDouble(), 1.0);
        QCOMPARE(loop[1][1].toDouble(), 3.0);

        // A dragged past B: the edges swap places.
        view.setLoop(1.0, 3.0, true);
        // One pixel to the left of A at x = 100. Dropped at x = 350 it means 3.5 s, so the old B
        // at 3.0 becomes the start and the pair stays in rising order.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(99, 20));
        QTest::mouseMove(&view, QPoint(330, 20));
        QTest::mouseMove(&view, QPoint(350, 20));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(350, 20));
        QCOMPARE(loop.count(), 3);
        QCOMPARE(loop[2][0].toDouble(), 3.0);
        QCOMPARE(loop[2][1].toDouble(), 3.5);
    }
};

// The view is a widget and needs the QApplication this macro creates.
QTEST_MAIN(TestWaveform)
#include "tst_waveform.moc"
