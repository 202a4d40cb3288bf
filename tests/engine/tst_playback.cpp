// Live playback on the "no sound" device, which consumes audio in real time: play,
// pause, stop, seek, volume, the end callback, and freeing streams while they play.
// The device's own behaviour is tested in tst_playback_devices.cpp.
#include "playbacktest.h"

using namespace playbacktest;

void TestPlayback::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPlayback::init()
{
    QVERIFY2(BASS_Init(0, 44100, 0, nullptr, nullptr), qPrintable(QString::number(BASS_ErrorGetCode())));
}

void TestPlayback::cleanup()
{
    BASS_Free();
}

QString TestPlayback::tone(const QString& name, double seconds, int rate, int channels, double silenceBefore)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path)) {
        fixtures::Tone t;
        t.frequency = 440;
        t.seconds = seconds;
        t.rate = rate;
        t.channels = channels;
        t.silenceBefore = silenceBefore;
        if (!fixtures::writeToneWav(path, t))
            return {};
    }
    return path;
}

void TestPlayback::playsToTheEndOnce_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<DWORD>("flags");
    QTest::newRow("float stereo 44100") << 44100 << 2 << DWORD(BASS_SAMPLE_FLOAT);
    QTest::newRow("16-bit stereo 44100") << 44100 << 2 << DWORD(0);
    QTest::newRow("float mono 22050") << 22050 << 1 << DWORD(BASS_SAMPLE_FLOAT);
}

void TestPlayback::playsToTheEndOnce()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(DWORD, flags);
    const double seconds = 1.5;
    const qint64 frames = qint64(seconds * rate);
    StreamHandle s(openPlayable(tone(QStringLiteral("end-%1-%2.wav").arg(rate).arg(channels), seconds, rate, channels),
                          flags));
    QVERIFY(s.get());
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));  // never played
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));

    const QWORD before = played();
    const qint64 start = probe.clock.elapsed();
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    // Real time: the end comes after the stream's length, not at decoding speed.
    const qint64 took = probe.lastMs - start;
    QVERIFY2(took >= 1300 && took < 6000, qPrintable(QString::number(took)));
    QVERIFY(!probe.onMainThread);
    QCOMPARE(probe.channel.load(), s.get());
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));
    // Every frame was handed to the output exactly once before the end was announced.
    QCOMPARE(qint64(played() - before), frames);
    sleepMs(200);
    QCOMPARE(probe.count.load(), 1);

    // Restart plays the whole stream again and ends again.
    QVERIFY(BASS_ChannelPlay(s.get(), TRUE));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 2, 10000);
    QCOMPARE(qint64(played() - before), 2 * frames);
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));
}

void TestPlayback::tempoStreamAsThePlayerOpensIt()
{
    // A decoder under a tempo stage at 200%: the stream plays in half the time and
    // hands half the frames to the output.
    const QString path = tone("tempo.wav", 2.0);
    const HSTREAM decoder = BASS_StreamCreateFile(FALSE, QFile::encodeName(path).constData(), 0, 0,
                                                  BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT);
    QVERIFY(decoder);
    StreamHandle s(BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT));
    QVERIFY(s.get());
    QVERIFY(BASS_FX_TempoSet(s.get(), 100, 0, -100));
    QVERIFY(BASS_ChannelSetAttributes(s.get(), -1, 50, -101));
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    const QWORD before = played();
    const qint64 start = probe.clock.elapsed();
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    const qint64 took = probe.lastMs - start;
    QVERIFY2(took >= 800 && took < 5000, qPrintable(QString::number(took)));
    QVERIFY(std::abs(qint64(played() - before) - 44100) <= 2);
    // The stage reports source time: at the end it stands at the source's length.
    QCOMPARE(BASS_ChannelGetPosition(s.get(), BASS_POS_BYTE), BASS_ChannelGetLength(s.get(), BASS_POS_BYTE));
}

void TestPlayback::pauseKeepsThePlace()
{
    const qint64 frames = 2 * 44100;
    StreamHandle s(openPlayable(tone("pause.wav", 2.0)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(!BASS_ChannelPause(s.get()));  // not playing
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_NOTAVAIL));
    const QWORD before = played();
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    sleepMs(500);
    QVERIFY(BASS_ChannelPause(s.get()));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PAUSED));
    QVERIFY(!BASS_ChannelPause(s.get()));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ALREADY));
    sleepMs(50);  // the output may be inside one last block
    const QWORD atPause = played();
    const QWORD position = BASS_ChannelGetPosition(s.get(), BASS_POS_BYTE);
    QVERIFY(atPause - before > 0 && atPause - before < QWORD(frames));
    sleepMs(400);
    QCOMPARE(played(), atPause);  // nothing is heard while paused
    QCOMPARE(BASS_ChannelGetPosition(s.get(), BASS_POS_BYTE), position);
    QCOMPARE(probe.count.load(), 0);
    // What is heard stands at what the output has taken, behind the decoding position.
    const QWORD heard = BASS_ChannelGetPosition(s.get(), BASS_POS_HEARD);
    QVERIFY2(heard < position, qPrintable(QStringLiteral("%1 %2").arg(heard).arg(position)));
    QCOMPARE(BASS_ChannelBytes2Seconds(s.get(), heard), double(atPause - before) / 44100);

    // Resuming plays the rest: nothing lost, nothing repeated.
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    QCOMPARE(qint64(played() - before), frames);
}

void TestPlayback::stopThenRewind()
{
    StreamHandle s(openPlayable(tone("stop.wav", 2.0)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelStop(s.get()));  // stopping a stream that never played is fine
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    sleepMs(300);
    QVERIFY(BASS_ChannelStop(s.get()));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));
    sleepMs(30);
    const QWORD atStop = played();
    sleepMs(300);
    QCOMPARE(played(), atStop);
    QCOMPARE(probe.count.load(), 0);  // a stop is not an end

    // As the player does after Stop: back to the start, then play the whole stream.
    QVERIFY(BASS_ChannelSetPosition(s.get(), BASS_ChannelSeconds2Bytes(s.get(), 0), BASS_POS_BYTE));
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    QCOMPARE(qint64(played() - atStop), qint64(2 * 44100));
}

void TestPlayback::seekWhilePlayingIsHeardAtOnce()
{
    // Three seconds of silence, then one second of tone. Jumping to 2.5 s while playing
    // must drop what was already buffered from the silent part: from the jump on, the
    // output gets 1.5 s and not a block more than that.
    StreamHandle s(openPlayable(tone("seek.wav", 1.0, 44100, 2, 3.0)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    sleepMs(400);  // the buffer is full by now
    const QWORD beforeSeek = played();
    const qint64 seekAt = probe.clock.elapsed();
    QVERIFY(BASS_ChannelSetPosition(s.get(), BASS_ChannelSeconds2Bytes(s.get(), 2.5), BASS_POS_BYTE));
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    const qint64 afterSeek = qint64(played() - beforeSeek);
    // A block or two of the old place may already have been on its way; without the
    // flush, the whole buffer (over 7000 frames) would still be played.
    QVERIFY2(afterSeek >= 66150 && afterSeek <= 66150 + 4096, qPrintable(QString::number(afterSeek)));
    const qint64 took = probe.lastMs - seekAt;
    QVERIFY2(took >= 1300 && took < 5000, qPrintable(QString::number(took)));

    // A seek while paused is kept for the resume.
    QVERIFY(BASS_ChannelPlay(s.get(), TRUE));
    sleepMs(200);
    QVERIFY(BASS_ChannelPause(s.get()));
    QVERIFY(BASS_ChannelSetPosition(s.get(), BASS_ChannelSeconds2Bytes(s.get(), 3.5), BASS_POS_BYTE));
    sleepMs(50);
    // Heard there at once, while the feeder buffers on from it.
    QCOMPARE(BASS_ChannelGetPosition(s.get(), BASS_POS_HEARD), BASS_ChannelSeconds2Bytes(s.get(), 3.5));
    const QWORD beforeResume = played();
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 2, 10000);
    QCOMPARE(qint64(played() - beforeResume), qint64(22050));
}

void TestPlayback::seeksInQuickSuccession()
{
    // Right after a seek the feeder refills its buffer block after block; a second
    // seek then lands in the middle of that, with a read in flight. From each last
    // seek on, exactly the rest of the stream must be played: no block of the old
    // place, and none of the new place lost.
    StreamHandle s(openPlayable(tone("seek2.wav", 0.1, 44100, 2, 3.0)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    const QWORD target = BASS_ChannelSeconds2Bytes(s.get(), 2.9);  // 0.2 s before the end
    for (int round = 0; round < 6; ++round) {
        QVERIFY(BASS_ChannelPlay(s.get(), TRUE));
        sleepMs(100);
        QVERIFY(BASS_ChannelSetPosition(s.get(), BASS_ChannelSeconds2Bytes(s.get(), 1.0), BASS_POS_BYTE));
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        const QWORD before = played();
        QVERIFY(BASS_ChannelSetPosition(s.get(), target, BASS_POS_BYTE));
        QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), round + 1, 10000);
        const qint64 after = qint64(played() - before);
        QVERIFY2(after >= 8820 && after <= 8820 + 4096,
                 qPrintable(QStringLiteral("round %1: %2 frames").arg(round).arg(after)));
    }
}

void TestPlayback::attributes_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("error");  // BASS_OK: accepted
    QTest::newRow("volume 0") << -1 << 0 << -101 << int(BASS_OK);
    QTest::newRow("volume 100") << -1 << 100 << -101 << int(BASS_OK);
    QTest::newRow("volume 50") << -1 << 50 << -101 << int(BASS_OK);
    QTest::newRow("all unchanged") << -1 << -1 << -101 << int(BASS_OK);
    QTest::newRow("volume 101") << -1 << 101 << -101 << int(BASS_ERROR_ILLPARAM);
    QTest::newRow("volume -2") << -1 << -2 << -101 << int(BASS_ERROR_ILLPARAM);
    QTest::newRow("pan left") << -1 << -1 << -100 << int(BASS_OK);
    QTest::newRow("pan 101") << -1 << 50 << 101 << int(BASS_ERROR_ILLPARAM);
    QTest::newRow("own rate") << 44100 << 50 << -101 << int(BASS_OK);
    QTest::newRow("other rate") << 22050 << 50 << -101 << int(BASS_ERROR_NOTAVAIL);
}

void TestPlayback::attributes()
{
    QFETCH(int, freq);
    QFETCH(int, volume);
    QFETCH(int, pan);
    QFETCH(int, error);
    StreamHandle s(openPlayable(tone("attr.wav", 1.0)));
    QVERIFY(s.get());
    // Before and while playing.
    QCOMPARE(BASS_ChannelSetAttributes(s.get(), freq, volume, pan), BOOL(error == BASS_OK));
    QCOMPARE(BASS_ErrorGetCode(), error);
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QCOMPARE(BASS_ChannelSetAttributes(s.get(), freq, volume, pan), BOOL(error == BASS_OK));
    QCOMPARE(BASS_ErrorGetCode(), error);
    QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
}

void TestPlayback::volumeAndPanScaleWhatIsHeard_data()
{
    // The tone has amplitude 0.5: -9.03 dBFS at full volume.
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("pan");
    QTest::addColumn<double>("leftDb");
    QTest::addColumn<double>("rightDb");
    const double full = 20 * std::log10(0.5 / std::sqrt(2.0));
    QTest::newRow("volume 100") << 100 << -101 << full << full;
    QTest::newRow("volume 50") << 50 << -101 << full - 6.02 << full - 6.02;
    QTest::newRow("volume 0") << 0 << -101 << -200.0 << -200.0;
    QTest::newRow("pan right") << 100 << 100 << -200.0 << full;
    QTest::newRow("pan half left") << 100 << -50 << full << full - 6.02;
}

void TestPlayback::volumeAndPanScaleWhatIsHeard()
{
    QFETCH(int, volume);
    QFETCH(int, pan);
    QFETCH(double, leftDb);
    QFETCH(double, rightDb);
    Tap tap;
    StreamHandle s(openPlayable(tone("level.wav", 0.5)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelSetAttributes(s.get(), -1, volume, pan));
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    QCOMPARE(tap.channels, 2u);
    const double left = tap.levelDb(0, 22050);
    const double right = tap.levelDb(1, 22050);
    QVERIFY2(std::fabs(left - leftDb) < 0.1, qPrintable(QString::number(left)));
    QVERIFY2(std::fabs(right - rightDb) < 0.1, qPrintable(QString::number(right)));
}

void TestPlayback::callsOnStreamsThatCannotPlay()
{
    const QString path = tone("decode.wav", 0.5);
    StreamHandle decoder(BASS_StreamCreateFile(FALSE, QFile::encodeName(path).constData(), 0, 0, BASS_STREAM_DECODE));
    QVERIFY(decoder.get());
    EndProbe probe;
    struct Case {
        DWORD handle;
        int error;
    };
    for (const Case c : {Case{decoder.get(), BASS_ERROR_DECODE}, Case{0xdeadbeef, BASS_ERROR_HANDLE}}) {
        QVERIFY(!BASS_ChannelPlay(c.handle, FALSE));
        QCOMPARE(BASS_ErrorGetCode(), c.error);
        QVERIFY(!BASS_ChannelPause(c.handle));
        QCOMPARE(BASS_ErrorGetCode(), c.error);
        QVERIFY(!BASS_ChannelStop(c.handle));
        QCOMPARE(BASS_ErrorGetCode(), c.error);
        QVERIFY(!BASS_ChannelSetAttributes(c.handle, -1, 50, -101));
        QCOMPARE(BASS_ErrorGetCode(), c.error);
        QVERIFY(!BASS_ChannelSetSync(c.handle, BASS_SYNC_END, 0, &EndProbe::proc, &probe));
        QCOMPARE(BASS_ErrorGetCode(), c.error);
    }
    StreamHandle s(openPlayable(path));
    QVERIFY(!BASS_ChannelSetSync(s.get(), 1, 0, &EndProbe::proc, &probe));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ILLPARAM));
    QVERIFY(!BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ILLPARAM));
}

void TestPlayback::freeingAPlayingStreamIsSafe()
{
    // Playing, paused and just started (the feeder still pulling its first blocks).
    for (int variant = 0; variant < 3; ++variant) {
        EndProbe probe;
        const HSTREAM h = openPlayable(tone("free.wav", 2.0));
        QVERIFY(h);
        QVERIFY(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, &EndProbe::proc, &probe));
        QVERIFY(BASS_ChannelPlay(h, FALSE));
        if (variant < 2)
            sleepMs(200);
        if (variant == 1)
            QVERIFY(BASS_ChannelPause(h));
        QVERIFY(BASS_StreamFree(h));
        QVERIFY(!BASS_ChannelPlay(h, FALSE));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_HANDLE));
        QCOMPARE(BASS_ChannelIsActive(h), DWORD(BASS_ACTIVE_STOPPED));
        const QWORD atFree = played();
        sleepMs(100);
        QCOMPARE(played(), atFree);
        QCOMPARE(probe.count.load(), 0);
    }
}

void TestPlayback::controlAnswersWhileTheFileStalls()
{
    // The stream as the player opens it, playing; then every read of the file hangs. Once
    // the decoded audio is used up, the engine waits for the file, and seeking, stopping
    // and freeing still answer at once (the reads stay blocked for seconds more).
    StallingStorage storage;
    const HSTREAM decoder = BASS_StreamCreateFile(
        FALSE, QFile::encodeName(tone("stall.wav", 20.0)).constData(), 0, 0,
        BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH | BASS_STREAM_BACKGROUNDSCAN | BASS_SAMPLE_FLOAT);
    QVERIFY(decoder);
    const HSTREAM h = BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
    QVERIFY(h);
    QVERIFY(BASS_ChannelPlay(h, FALSE));
    sleepMs(300);
    storage.stall();
    // Longer than the read-ahead and the output's buffer last (under a second).
    const QWORD stalledAt = played();
    sleepMs(2000);
    QVERIFY2(played() - stalledAt < 2 * 44100, "the stall was not noticed");

    QElapsedTimer clock;
    const auto answersAtOnce = [&](const char* what, auto call) {
        clock.start();
        const BOOL ok = call();
        const qint64 took = clock.elapsed();
        QVERIFY2(ok, what);
        QVERIFY2(took < 250, qPrintable(QStringLiteral("%1 took %2 ms").arg(what).arg(took)));
    };
    answersAtOnce("seek", [&] { return BASS_ChannelSetPosition(h, BASS_ChannelSeconds2Bytes(h, 5.0), BASS_POS_BYTE); });
    QCOMPARE(BASS_ChannelGetPosition(h, BASS_POS_BYTE), BASS_ChannelSeconds2Bytes(h, 5.0));
    answersAtOnce("stop", [&] { return BASS_ChannelStop(h); });
    answersAtOnce("play", [&] { return BASS_ChannelPlay(h, FALSE); });
    answersAtOnce("free", [&] { return BASS_StreamFree(h); });
    storage.lift();
    QCOMPARE(BASS_ChannelIsActive(h), DWORD(BASS_ACTIVE_STOPPED));
}

void TestPlayback::freeFromTheEndCallback()
{
    // The end callback frees its own stream: it runs on the thread that feeds the
    // stream, which must then wind itself down.
    EndProbe probe;
    probe.freeInCallback = true;
    const HSTREAM h = openPlayable(tone("selffree.wav", 0.3));
    QVERIFY(h);
    QVERIFY(BASS_ChannelSetSync(h, BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelPlay(h, FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    QVERIFY(!BASS_ChannelPlay(h, FALSE));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_HANDLE));
    sleepMs(100);  // let the detached feeder finish before the leak check
}

void TestPlayback::engineFreeWhilePlaying()
{
    EndProbe probe;
    const HSTREAM a = openPlayable(tone("a.wav", 2.0));
    const HSTREAM b = openPlayable(tone("b.wav", 2.0, 22050, 1));
    QVERIFY(a && b);
    QVERIFY(BASS_ChannelSetSync(a, BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelPlay(a, FALSE));
    QVERIFY(BASS_ChannelPlay(b, FALSE));
    QVERIFY(BASS_ChannelPause(b));
    sleepMs(200);
    QVERIFY(BASS_Free());
    // Every stream went with the engine, and nothing plays on.
    QVERIFY(!BASS_ChannelPlay(a, FALSE));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_INIT));
    QVERIFY(!BASS_ChannelStop(b));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_HANDLE));
    const QWORD atFree = played();
    sleepMs(100);
    QCOMPARE(played(), atFree);
    QCOMPARE(probe.count.load(), 0);
}

QTEST_GUILESS_MAIN(TestPlayback)
