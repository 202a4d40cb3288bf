// The sound device under playback: which devices there are, a device that takes another
// format or none, the audio libraries kept quiet while the device opens, and a device that
// hangs.
#include "playbacktest.h"

using namespace playbacktest;

void TestPlayback::devices()
{
    // init() opened "no sound": a second start is refused, and so is any other device
    // while it is open.
    QVERIFY(!BASS_Init(0, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ALREADY));
    QVERIFY(BASS_Free());
    QVERIFY(!BASS_Free());
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_INIT));

    // Nothing plays before the engine is started.
    const QString path = tone("short.wav", 0.5);
    StreamHandle s(openPlayable(path));
    QVERIFY(s.get());
    QVERIFY(!BASS_ChannelPlay(s.get(), FALSE));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_INIT));

    QVERIFY(!BASS_Init(-2, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_DEVICE));
    QVERIFY(!BASS_Init(0, 1000000, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ILLPARAM));

    // The default device is really opened: a machine without sound hardware fails with
    // a device error (PortAudio may still list a device that cannot be opened).
    if (BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
        QVERIFY(BASS_Free());
    } else {
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_DEVICE));
        QVERIFY(!BASS_Free());
    }
    // A device number beyond the outputs there are.
    QVERIFY(!BASS_Init(1000, 44100, 0, nullptr, nullptr));
    QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_DEVICE));

    QVERIFY(BASS_Init(0, 0, 0, nullptr, nullptr));  // 0 Hz: the engine's default
}

// A device that refuses the stream's rate or layout still plays it, converted: the tone
// keeps its pitch at the device's rate, and a 5.1 source is heard on a stereo device.
void TestPlayback::playsOnADeviceOfAnotherFormat_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<unsigned>("deviceRate");
    QTest::addColumn<unsigned>("deviceChannels");  // most the device takes
    QTest::newRow("8000 Hz mono on 48000 Hz") << 8000 << 1 << 48000u << 1u;
    QTest::newRow("11025 Hz stereo on 44100 Hz") << 11025 << 2 << 44100u << 2u;
    QTest::newRow("22050 Hz stereo on 48000 Hz") << 22050 << 2 << 48000u << 2u;
    QTest::newRow("5.1 at 48000 Hz on stereo") << 48000 << 6 << 48000u << 2u;
}

void TestPlayback::playsOnADeviceOfAnotherFormat()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(unsigned, deviceRate);
    QFETCH(unsigned, deviceChannels);
    engine::output::setNoSoundFormats({deviceRate}, deviceChannels);
    struct Reset {
        ~Reset() { engine::output::setNoSoundFormats({}, 0); }
    } reset;
    Tap tap;
    StreamHandle s(openPlayable(tone(QStringLiteral("device-%1-%2.wav").arg(rate).arg(channels), 0.5, rate, channels)));
    QVERIFY(s.get());
    EndProbe probe;
    QVERIFY(BASS_ChannelSetSync(s.get(), BASS_SYNC_END, 0, &EndProbe::proc, &probe));
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    QTRY_COMPARE_WITH_TIMEOUT(probe.count.load(), 1, 10000);
    QCOMPARE(tap.channels, deviceChannels);
    fixtures::Decoded heard;
    {
        std::lock_guard lock(tap.mutex);
        heard.rate = int(deviceRate);
        heard.channels = int(tap.channels);
        heard.samples = tap.samples;
    }
    const double start = fixtures::onsetSeconds(heard, 0.05);
    QVERIFY(start >= 0);
    const double pitch = fixtures::dominantFrequency(heard, start + 0.05, start + 0.45);
    QVERIFY2(std::fabs(pitch - 440.0) < 2.0, qPrintable(QString::number(pitch)));
    // Heard for as long as the stream lasts, at its level (a tone of amplitude 0.5 is
    // about -9 dB; a downmix may add the centre and surround channels).
    const double level = fixtures::rmsDb(heard, start + 0.05, start + 0.45);
    QVERIFY2(level > -12.0 && level < 0.0, qPrintable(QString::number(level)));
    QVERIFY(fixtures::rmsDb(heard, start + 0.55, start + 0.6) < -60.0);
    // Heard to its last frame before the end was announced: the converter's last block
    // (up to 32 ms of an 8000 Hz stream) is played out too.
    qint64 last = -1;
    for (qint64 i = heard.frames(); i-- > 0;) {
        if (std::fabs(heard.samples[std::size_t(i) * heard.channels]) > 0.05f) {
            last = i;
            break;
        }
    }
    const double length = double(last) / heard.rate - start;
    QVERIFY2(std::fabs(length - 0.5) < 0.002, qPrintable(QString("heard %1 s").arg(length)));
}

void TestPlayback::deviceThatAcceptsNoFormat()
{
    engine::output::setNoSoundFormats({96000}, 1);
    struct Reset {
        ~Reset() { engine::output::setNoSoundFormats({}, 0); }
    } reset;
    StreamHandle s(openPlayable(tone("refused.wav", 0.5)));
    QVERIFY(s.get());
    // The device's own rate in mono is among the formats tried, so this device still plays.
    QVERIFY(BASS_ChannelPlay(s.get(), FALSE));
    BASS_ChannelStop(s.get());
    engine::output::setNoSoundFormats({0}, 0);  // a device that accepts nothing
    StreamHandle t(openPlayable(tone("refused2.wav", 0.5)));
    QVERIFY(t.get());
    QVERIFY(!BASS_ChannelPlay(t.get(), FALSE));
    QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
}

// Opening the sound device keeps the audio libraries quiet through their own hooks:
// whatever another thread writes to stderr meanwhile still arrives, and the libraries'
// complaints do not.
void TestPlayback::otherThreadsKeepStderrDuringDeviceCalls()
{
    BASS_Free();  // this test opens the real default device
    QTemporaryDir dir;
    const QString logPath = dir.filePath("stderr.txt");
    const QByteArray name = QFile::encodeName(logPath);
    std::fflush(stderr);
    const int saved = ::dup(2);
    QVERIFY(saved >= 0);
    FILE* log = std::fopen(name.constData(), "w");
    QVERIFY(log);
    ::dup2(::fileno(log), 2);

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (!stop) {
            const std::string line = "marker " + std::to_string(written.load()) + "\n";
            if (::write(2, line.data(), line.size()) == ssize_t(line.size()))
                ++written;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 3; ++i) {
        if (BASS_Init(-1, 44100, 0, nullptr, nullptr))
            BASS_Free();
    }
    stop = true;
    writer.join();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(log);

    QFile f(logPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    int markers = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        markers += line.startsWith(QLatin1String("marker ")) ? 1 : 0;
    QCOMPARE(markers, written.load());
    QVERIFY2(!text.contains(QLatin1String("ALSA lib")), qPrintable(text.left(2000)));
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));  // for cleanup()
}

void TestPlayback::deviceThatHangsCountsAsAbsent()
{
    // The sound system's start-up hangs (JACK's client does not answer, as when a killed
    // process left JACK's database locked): opening the device gives up in bounded time
    // and reports no device, in a copy of this test run with the hanging JACK preloaded.
    if (qEnvironmentVariableIsSet("ZEPHRA_JACK_HANGS")) {
        BASS_Free();
        QElapsedTimer clock;
        clock.start();
        const BOOL opened = BASS_Init(-1, 44100, 0, nullptr, nullptr);
        const int error = BASS_ErrorGetCode();
        const qint64 took = clock.elapsed();
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));  // for cleanup()
        QVERIFY(!opened);
        QCOMPARE(error, int(BASS_ERROR_DEVICE));
        QVERIFY2(took < 20000, qPrintable(QString::number(took)));
        return;
    }
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    // clang 14's ThreadSanitizer fails a check of its own in a fork while threads run.
    QSKIP("starts a copy of itself, which ThreadSanitizer cannot fork");
#endif
#endif
    const QString failure = failureWithHangingJack(QStringLiteral("deviceThatHangsCountsAsAbsent"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}
