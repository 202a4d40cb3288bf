// Encoders on a channel: the engine's WAV writer, lame and oggenc fed through their
// standard input, awkward output names, programs that are missing, fail or quit early,
// and a full disk.
#include "engine/bass.h"
#include "engine/encoder.h"
#include "engine/sampleconv.h"
#include "enginetest.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

using namespace enginetest;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Pulls the chain to its end as the conversion does; false if a pull failed.
bool pullAll(HSTREAM h, int* failCode = nullptr)
{
    std::vector<char> block(10000);
    for (;;) {
        const DWORD n = BASS_ChannelGetData(h, block.data(), 10000);
        if (n == DWORD(-1)) {
            if (failCode)
                *failCode = BASS_ErrorGetCode();
            return false;
        }
        if (n == 0)
            return true;
    }
}

}  // namespace

class TestEngineEncode : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

    // decoder -> tempo stage (float), the conversion's chain without the mixer.
    HSTREAM chain(const QString& file = "tone.wav")
    {
        const HSTREAM dec = open(path(file), BASS_STREAM_DECODE);
        return dec ? BASS_FX_TempoCreate(dec, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT) : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::Tone tone;
        tone.frequency = 440;
        tone.seconds = 2.0;
        QVERIFY(fixtures::makeToneFile(path("tone.wav"), tone));
        tone.amplitude = 0.8;
        tone.frequency = 300;
        QVERIFY(fixtures::makeToneFile(path("loud.wav"), tone));
    }

    void splitsCommandLines_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<std::vector<std::string>>("args");
        QTest::newRow("spaces") << "lame  -b 128\t-" << std::vector<std::string>{"lame", "-b", "128", "-"};
        QTest::newRow("quotes group") << "oggenc -o \"/tmp/a b.ogg\" -" << std::vector<std::string>{"oggenc", "-o", "/tmp/a b.ogg", "-"};
        QTest::newRow("quotes inside a word") << "x\"y z\"w" << std::vector<std::string>{"xy zw"};
        QTest::newRow("empty quotes") << "a \"\" b" << std::vector<std::string>{"a", "", "b"};
        QTest::newRow("shell characters are plain") << "echo $HOME `id` ; | & > x"
                                                    << std::vector<std::string>{"echo", "$HOME", "`id`", ";", "|", "&", ">", "x"};
    }
    void splitsCommandLines()
    {
        QFETCH(QString, command);
        QFETCH(std::vector<std::string>, args);
        QCOMPARE(engine::splitCommandLine(command.toStdString()), args);
    }

    // 16-bit input reaches the WAV file bit for bit; the header states the real sizes.
    void wavWriterIsBitExact()
    {
        StreamHandle dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        const QString out = path("exact out.wav");
        QVERIFY(BASS_Encode_Start(dec.get(), name(out).constData(), BASS_ENCODE_PCM, nullptr, nullptr));
        QVERIFY(pullAll(dec.get()));
        QVERIFY(BASS_Encode_Stop(dec.get()));
        const fixtures::Decoded a = fixtures::decodeFile(path("tone.wav"));
        const fixtures::Decoded b = fixtures::decodeFile(out);
        QVERIFY(b.ok());
        QCOMPARE(b.rate, 44100);
        QCOMPARE(b.channels, 2);
        QVERIFY(a.samples == b.samples);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        auto le32 = [&](int at) { return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24; };
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(le32(4), quint32(bytes.size() - 8));
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        QCOMPARE(le32(40), quint32(bytes.size() - 44));
        QCOMPARE(le32(40), quint32(88200 * 4));
    }

    // A gain on the last stage scales the block before the encoder takes it: the pulled
    // float samples and the WAV the writer makes both carry it; a gain of 1 changes nothing.
    void gainScalesWhatTheEncoderTakes_data()
    {
        QTest::addColumn<float>("gain");
        QTest::newRow("half") << 0.5f;
        QTest::newRow("unchanged") << 1.0f;
        QTest::newRow("louder") << 1.5f;
    }
    void gainScalesWhatTheEncoderTakes()
    {
        QFETCH(float, gain);
        StreamHandle plain(chain());
        const fixtures::Decoded reference = fixtures::pullStream(plain.get());
        QVERIFY(reference.ok());
        StreamHandle scaled(chain());
        const QString out = path("gain.wav");
        QVERIFY(BASS_ChannelSetGain(scaled.get(), gain));
        QVERIFY(BASS_Encode_Start(scaled.get(), name(out).constData(), BASS_ENCODE_PCM, nullptr, nullptr));
        const fixtures::Decoded pulled = fixtures::pullStream(scaled.get());
        QVERIFY(BASS_Encode_Stop(scaled.get()));
        QCOMPARE(pulled.samples.size(), reference.samples.size());
        for (std::size_t i = 0; i < pulled.samples.size(); ++i)
            QCOMPARE(pulled.samples[i], reference.samples[i] * gain);
        const fixtures::Decoded written = fixtures::decodeFile(out);
        QCOMPARE(written.samples.size(), reference.samples.size());
        QVERIFY(std::abs(fixtures::rmsDb(written, 0.5, 1.5) - fixtures::rmsDb(reference, 0.5, 1.5)
                         - 20 * std::log10(gain)) < 0.01);
        QVERIFY(!BASS_ChannelSetGain(scaled.get(), 0.0f));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ILLPARAM));
    }

    // A WAV file cannot state more than 4 GiB of audio: the block that would go past it
    // fails with the reason, and so does the end; it is never reported as written. (The
    // limit is lowered here to 1 s of audio, so that nothing large is written.)
    void wavWriterStopsAtTheRiffLimit()
    {
        const QString out = path("limit.wav");
        const engine::SampleFormat format{44100, 2, false};
        auto writer = engine::createWavWriter(name(out).toStdString(), format, 44100 * 4 + 3);
        QVERIFY(writer);
        std::vector<char> block(44100);  // a quarter of a second
        int written = 0;
        while (writer->write(block.data(), block.size()) && written < 10)
            ++written;
        QCOMPARE(written, 4);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_WRITE));
        QCOMPARE(QString(BASS_ErrorGetDetail()),
                 QString("The WAV file could not be written: a WAV file holds at most 176400 bytes of audio (0 h 00 min 01 s"
                         " in this format); choose MP3, OGG or WMA, a lower sample rate or mono."));
        QVERIFY(!writer->finish());
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_WRITE));
    }

    // Float above full scale (two loud sources mixed) is clipped, never wrapped around.
    void wavWriterClipsFloat()
    {
        StreamHandle a(open(path("loud.wav"), BASS_STREAM_DECODE));
        StreamHandle b(open(path("loud.wav"), BASS_STREAM_DECODE));
        StreamHandle mixer(BASS_Mixer_StreamCreate(44100, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
        QVERIFY(BASS_Mixer_StreamAddChannel(mixer.get(), a.get(), 0));
        QVERIFY(BASS_Mixer_StreamAddChannel(mixer.get(), b.get(), 0));
        const QString out = path("clipped.wav");
        QVERIFY(BASS_Encode_Start(mixer.get(), name(out).constData(), BASS_ENCODE_PCM, nullptr, nullptr));
        QVERIFY(pullAll(mixer.get()));
        QVERIFY(BASS_Encode_Stop(mixer.get()));
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QCOMPARE(d.seconds(), 2.0);
        int atTop = 0;
        for (size_t i = 1; i < d.samples.size(); ++i) {
            QVERIFY(std::fabs(d.samples[i] - d.samples[i - 1]) < 0.2f);  // no jump from +1 to -1
            atTop += d.samples[i] >= 32767.0f / 32768.0f;
        }
        QVERIFY(atTop > 1000);
    }

    void blockConversionRoundsAndClips_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("expected");
        const float q = 1.0f / 32768.0f;
        QTest::newRow("silence") << 0.0f << 0;
        QTest::newRow("negative zero") << -0.0f << 0;
        QTest::newRow("half a step: to even 0") << 0.5f * q << 0;
        QTest::newRow("one and a half steps: to even 2") << 1.5f * q << 2;
        QTest::newRow("two and a half steps: to even 2") << 2.5f * q << 2;
        QTest::newRow("minus half a step") << -0.5f * q << 0;
        QTest::newRow("minus one and a half steps") << -1.5f * q << -2;
        QTest::newRow("full scale") << 1.0f << 32767;
        QTest::newRow("just under full scale") << 32766.5f * q << 32766;
        QTest::newRow("most negative") << -1.0f << -32768;
        QTest::newRow("below most negative") << -32768.5f * q << -32768;
        QTest::newRow("twice full scale") << 2.0f << 32767;
        QTest::newRow("far above") << 1e30f << 32767;
        QTest::newRow("far below") << -1e30f << -32768;
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 32767;
        QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << -32768;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("denormal") << std::numeric_limits<float>::denorm_min() << 0;
    }
    // A block of float converts to 16-bit PCM exactly as sample by sample: rounded to the
    // nearest step (ties to even), clipped, NaN as silence; at every place in the block.
    void blockConversionRoundsAndClips()
    {
        QFETCH(float, value);
        QFETCH(int, expected);
        QCOMPARE(int(engine::toInt16(value)), expected);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> around(-1.2f, 1.2f);
        for (std::size_t n = 1; n <= 19; ++n) {
            for (std::size_t at = 0; at < n; ++at) {
                std::vector<float> in(n);
                for (float& v : in)
                    v = around(random);
                in[at] = value;
                std::vector<std::int16_t> out(n + 1, 0x5555);
                engine::floatToInt16(in.data(), out.data(), n);
                QCOMPARE(int(out[at]), expected);
                for (std::size_t i = 0; i < n; ++i)
                    QCOMPARE(out[i], engine::toInt16(in[i]));
                QCOMPARE(out[n], std::int16_t(0x5555));  // nothing written past the block
            }
        }
    }

    void externalEncoderRoundTrips_data()
    {
        QTest::addColumn<QString>("command");  // %1 = output path
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("lame") << "lame --silent -b 128 - \"%1\"" << "mp3" << 44100 << 2;
        QTest::newRow("lame mono 22050") << "lame --silent -m m -b 64 --resample 22.05 - \"%1\"" << "mp3" << 22050 << 1;
        QTest::newRow("oggenc") << "oggenc -Q -q 3 -o \"%1\" -" << "ogg" << 44100 << 2;
        QTest::newRow("oggenc mono 22050") << "oggenc -Q -q 3 -o \"%1\" -" << "ogg" << 22050 << 1;
    }
    // The chain's WAV stream on standard input gives a file of the right duration.
    void externalEncoderRoundTrips()
    {
        QFETCH(QString, command);
        QFETCH(QString, ext);
        QFETCH(int, rate);
        QFETCH(int, channels);
        HSTREAM end = 0;
        StreamHandle dec(open(path("tone.wav"), BASS_STREAM_DECODE));
        if (rate == 44100) {
            end = BASS_FX_TempoCreate(dec.release(), BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
        } else {
            const HSTREAM mixer = BASS_Mixer_StreamCreate(DWORD(rate), DWORD(channels), BASS_STREAM_DECODE);
            QVERIFY(BASS_Mixer_StreamAddChannel(mixer, dec.get(), BASS_MIXER_DOWNMIX));
            end = BASS_FX_TempoCreate(mixer, BASS_STREAM_DECODE | BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
        }
        StreamHandle t(end);
        QVERIFY(t.get());
        const QString out = path(QString("round trip %1.%2").arg(QTest::currentDataTag(), ext));
        QVERIFY2(BASS_Encode_Start(t.get(), name(command.arg(out)).constData(), 0, nullptr, nullptr), BASS_ErrorGetDetail());
        QVERIFY(pullAll(t.get()));
        QVERIFY2(BASS_Encode_Stop(t.get()), BASS_ErrorGetDetail());
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        QCOMPARE(d.rate, rate);
        QCOMPARE(d.channels, channels);
        QVERIFY2(std::fabs(d.seconds() - 2.0) < 0.06, qPrintable(QString::number(d.seconds())));
        const double f = fixtures::dominantFrequency(d, 0.5, 1.5);
        QVERIFY2(std::fabs(f - 440) < 3, qPrintable(QString::number(f)));
    }

    void awkwardOutputNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("spaces") << "with  two  spaces.mp3";
        QTest::newRow("double quote") << "say \"cheese\".mp3";
        QTest::newRow("dollar") << "cost $HOME $(id).mp3";
        QTest::newRow("backticks") << "run `touch pwned`.mp3";
        QTest::newRow("unicode") << "Ünïcødé ♫ 音楽.mp3";
        QTest::newRow("leading dash") << "-b 8 -leading.mp3";
        QTest::newRow("semicolon and pipe") << "a; rm -rf x | y & z.mp3";
    }
    // Given one by one, names reach the program exactly as they are.
    void awkwardOutputNames()
    {
        QFETCH(QString, file);
        QDir().mkpath(path("names"));
        const QString out = path("names/" + file);
        StreamHandle t(chain());
        const QByteArray outName = name(out);
        const char* argv[] = {"lame", "--silent", "-b", "96", "-", outName.constData(), nullptr};
        QVERIFY2(BASS_Encode_StartArgv(t.get(), argv, 0), BASS_ErrorGetDetail());
        QVERIFY(pullAll(t.get()));
        QVERIFY2(BASS_Encode_Stop(t.get()), BASS_ErrorGetDetail());
        QVERIFY(QFile::exists(out));
        QCOMPARE(QDir(path("names")).entryList(QDir::Files), QStringList{file});
        QVERIFY(std::fabs(fixtures::decodeFile(out).seconds() - 2.0) < 0.06);
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
        QDir(path("names")).removeRecursively();
    }

    // In a command line, quotes group and shell characters stay plain text.
    void commandLineNamesAreNotShellText()
    {
        const QString out = path("cmd $HOME `touch pwned2` ; x.ogg");
        StreamHandle t(chain());
        const QString command = QString("oggenc -Q -o \"%1\" -").arg(out);
        QVERIFY2(BASS_Encode_Start(t.get(), name(command).constData(), 0, nullptr, nullptr), BASS_ErrorGetDetail());
        QVERIFY(pullAll(t.get()));
        QVERIFY2(BASS_Encode_Stop(t.get()), BASS_ErrorGetDetail());
        QVERIFY(QFile::exists(out));
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned2")));
    }

    void missingProgramFails()
    {
        StreamHandle t(chain());
        QCOMPARE(BASS_Encode_Start(t.get(), "zephra-no-such-encoder -o x -", 0, nullptr, nullptr), 0u);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_NOPROGRAM));
        const char* argv[] = {"/nonexistent/dir/encoder", "-", nullptr};
        QCOMPARE(BASS_Encode_StartArgv(t.get(), argv, 0), 0u);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_NOPROGRAM));
        QCOMPARE(BASS_Encode_Start(t.get(), "", 0, nullptr, nullptr), 0u);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_NOPROGRAM));
        QCOMPARE(BASS_Encode_Start(t.get(), name(path("no/such/folder/x.wav")).constData(), BASS_ENCODE_PCM, nullptr, nullptr), 0u);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_CREATE));
        QVERIFY(pullAll(t.get()));  // the chain itself is unharmed
    }

    void failingProgramIsReported_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("detail");  // "": any non-empty reason
        QTest::newRow("exit status") << "cat >/dev/null; echo 'first line' >&2; echo 'it went wrong' >&2; exit 3"
                                     << "The encoder 'sh' exited with status 3: it went wrong";
        QTest::newRow("quits at once") << "echo 'cannot go on' >&2; exit 1" << "The encoder 'sh' exited with status 1: cannot go on";
        QTest::newRow("quits without error") << "head -c 100 >/dev/null" << "";
        // lame and oggenc print progress and statistics on standard error as well.
        QTest::newRow("progress after the reason")
            << "cat >/dev/null; echo 'Encoding <stdin> to x.mp3' >&2; echo 'Error writing to output file: No space left on device' >&2;"
               " printf '    12/34   (35%%)|    0:00/    0:00|\\r' >&2; echo '(Average bitrate: 73.0 kb/s)' >&2; exit 1"
            << "The encoder 'sh' exited with status 1: Error writing to output file: No space left on device";
        QTest::newRow("killed during progress")
            << "head -c 50000 >/dev/null; printf '\\t[ 12.3%%] [ 0m01s remaining] |\\r' >&2; kill -KILL $$"
            << "The encoder 'sh' was ended by signal 9 (Killed).";
        QTest::newRow("statistics only") << "cat >/dev/null; echo 'Done encoding file x.ogg' >&2; echo '\\tAverage bitrate: 73.0 kb/s' >&2; exit 2"
                                         << "The encoder 'sh' exited with status 2.";
    }
    // A program that fails or stops reading neither kills nor hangs us: the pull or the
    // stop reports BASS_ERROR_ENCODER with its exit status or signal and its own error line.
    void failingProgramIsReported()
    {
        QFETCH(QString, script);
        QFETCH(QString, detail);
        StreamHandle t(chain());
        const QByteArray s = script.toUtf8();
        const char* argv[] = {"sh", "-c", s.constData(), nullptr};
        QVERIFY(BASS_Encode_StartArgv(t.get(), argv, 0));
        int pullError = BASS_OK;
        const bool pulled = pullAll(t.get(), &pullError);
        if (!pulled)
            QCOMPARE(pullError, int(BASS_ERROR_ENCODER));
        QVERIFY(!BASS_Encode_Stop(t.get()));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ENCODER));
        if (!detail.isEmpty())
            QCOMPARE(QString(BASS_ErrorGetDetail()), detail);
        QVERIFY(QByteArray(BASS_ErrorGetDetail()).size() > 0);
    }

    // A program that prints its reason and exits at once: the same reason every time (its
    // error output is read to the end before the outcome is judged).
    void failureReasonIsDeterministic()
    {
        QStringList details;
        for (int i = 0; i < 20; ++i) {
            StreamHandle t(chain());
            const char* argv[] = {"sh", "-c", "echo 'lame: cannot open output file: Permission denied' >&2; exit 1", nullptr};
            QVERIFY(BASS_Encode_StartArgv(t.get(), argv, 0));
            pullAll(t.get());
            QVERIFY(!BASS_Encode_Stop(t.get()));
            details << BASS_ErrorGetDetail();
        }
        details.removeDuplicates();
        QCOMPARE(details, QStringList{"The encoder 'sh' exited with status 1: lame: cannot open output file: Permission denied"});
    }

    void stuckProgramIsEnded_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("exitMs");
        QTest::addColumn<QString>("detail");
        QTest::newRow("reads nothing") << "exec sleep 60" << 1000 << 0
                                       << "The encoder 'sh' stopped responding: it accepted no input for 1 s.";
        QTest::newRow("never exits") << "cat >/dev/null; exec sleep 60" << 0 << 1000
                                     << "The encoder 'sh' stopped responding: it had not exited 1 s after its input ended.";
        QTest::newRow("ignores SIGTERM") << "trap '' TERM; cat >/dev/null; while :; do sleep 0.1; done" << 0 << 500
                                         << "The encoder 'sh' stopped responding: it had not exited 0.5 s after its input ended.";
    }
    // A program that stops reading or never exits is ended after the time limit (here
    // shortened), and the pull or the stop fails with the reason; nothing waits forever.
    void stuckProgramIsEnded()
    {
        QFETCH(QString, script);
        QFETCH(int, stallMs);
        QFETCH(int, exitMs);
        QFETCH(QString, detail);
        StreamHandle t(chain());
        const QByteArray s = script.toUtf8();
        const char* argv[] = {"sh", "-c", s.constData(), nullptr};
        QVERIFY(BASS_Encode_StartArgv(t.get(), argv, 0));
        QVERIFY(BASS_Encode_SetTimeouts(t.get(), DWORD(stallMs), DWORD(exitMs)));
        QElapsedTimer clock;
        clock.start();
        pullAll(t.get());
        QVERIFY(!BASS_Encode_Stop(t.get()));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_ENCODER));
        QCOMPARE(QString(BASS_ErrorGetDetail()), detail);
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));  // not the 60 s default
    }

    // While a pull waits on a stuck program, the wait procedure keeps running; when it
    // cancels (or another thread calls BASS_Encode_Cancel) the program is ended at once.
    void cancelEndsAStuckProgram_data()
    {
        QTest::addColumn<bool>("otherThread");
        QTest::newRow("wait procedure") << false;
        QTest::newRow("another thread") << true;
    }
    void cancelEndsAStuckProgram()
    {
        QFETCH(bool, otherThread);
        StreamHandle t(chain());
        const char* argv[] = {"sh", "-c", "exec sleep 60", nullptr};
        const HENCODE enc = BASS_Encode_StartArgv(t.get(), argv, 0);
        QVERIFY(enc);
        struct Waits {
            int calls = 0;
            bool cancel = false;
        } waits;
        waits.cancel = !otherThread;
        QVERIFY(BASS_Encode_SetWaitProc(t.get(), [](HENCODE, void* user) -> BOOL {
            auto* w = static_cast<Waits*>(user);
            return ++w->calls < 10 || !w->cancel;
        }, &waits));
        std::thread canceller;
        if (otherThread)
            canceller = std::thread([enc] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                BASS_Encode_Cancel(enc);
            });
        QElapsedTimer clock;
        clock.start();
        int pullError = BASS_OK;
        QVERIFY(!pullAll(t.get(), &pullError));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(pullError, int(BASS_ERROR_ENCODER));
        QCOMPARE(QString(BASS_ErrorGetDetail()), QString("The encoder 'sh' was ended on request."));
        if (canceller.joinable())
            canceller.join();
        QVERIFY(waits.calls >= 5);  // the waiting thread kept running its procedure
        QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
        QVERIFY(!BASS_Encode_Stop(t.get()));
    }

    // Freeing the channel ends its encoder and completes the file; an encoder handle
    // stops just that encoder.
    void encodersEndWithTheirChannel()
    {
        const QString a = path("freed.wav"), b = path("by handle.wav");
        HSTREAM dec = open(path("tone.wav"), BASS_STREAM_DECODE);
        QVERIFY(BASS_Encode_Start(dec, name(a).constData(), BASS_ENCODE_PCM, nullptr, nullptr));
        const HENCODE second = BASS_Encode_Start(dec, name(b).constData(), BASS_ENCODE_PCM, nullptr, nullptr);
        QVERIFY(second);
        std::vector<char> block(44100 * 4);
        QCOMPARE(BASS_ChannelGetData(dec, block.data(), DWORD(block.size())), DWORD(block.size()));
        QVERIFY(BASS_Encode_Stop(second));
        QCOMPARE(BASS_ChannelGetData(dec, block.data(), DWORD(block.size())), DWORD(block.size()));
        QVERIFY(BASS_StreamFree(dec));
        QCOMPARE(fixtures::decodeFile(a).seconds(), 2.0);
        QCOMPARE(fixtures::decodeFile(b).seconds(), 1.0);
    }

    // A full disk makes the pull or the stop fail with BASS_ERROR_WRITE.
    void fullDiskIsReported()
    {
        const QString dir = path("tiny");
        QVERIFY(QDir().mkpath(dir));
        if (::mount("tmpfs", name(dir).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here (needs root)");
        StreamHandle t(chain());
        const QString out = dir + "/full.wav";
        QVERIFY(BASS_Encode_Start(t.get(), name(out).constData(), BASS_ENCODE_PCM, nullptr, nullptr));
        int pullError = BASS_OK;
        const bool pulled = pullAll(t.get(), &pullError);
        const bool stopped = BASS_Encode_Stop(t.get());
        const int stopError = BASS_ErrorGetCode();
        ::umount2(name(dir).constData(), MNT_DETACH);
        QVERIFY(!pulled || !stopped);
        if (!pulled)
            QCOMPARE(pullError, int(BASS_ERROR_WRITE));
        if (!stopped)
            QCOMPARE(stopError, int(BASS_ERROR_WRITE));
    }
};

QTEST_GUILESS_MAIN(TestEngineEncode)
#include "tst_engineencode.moc"
