// Converting from a terminal: the real program with --convert, with no display (DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM unset) while another copy holds the single-instance
// lock. Outputs are decoded back and measured; standard output stays empty throughout.
#include "analysis/analysis.h"
#include "filelist/core/filelistlogic.h"
#include "filelist/core/listanalysis.h"
#include "convert/core/convertoptions.h"
#include "convert/core/presets.h"
#include "convert/core/savedsettings.h"
#include "settings/core/settingsfile.h"
#include "tags/tags.h"
#include "support/audiofixtures.h"
#include "support/cachefile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Length of the plain test tones. Some rows of commandLine_data hold numbers worked out for
// exactly one second (0.5 s at 200 %, 0.8 s for the part from 0.6 s at 50 %, the end given as
// 0:01.000), so a change here has to be carried over to them.
constexpr double kToneSeconds = 1.0;
// A piece with a clear beat at kBeatBpm, for the tempo target.
constexpr double kBeatSeconds = 10.0;
// The expected length of the target-tempo row is derived from this: 10 s at 128 BPM taken to 160
// BPM last 10 * 128 / 160 = 8 s.
constexpr double kBeatBpm = 128.0;

// kBeatSeconds of a drum pattern at kBeatBpm over a bass line in A minor: a kick (a falling
// low sine) on beats 1 and 3, a snare (noise) on 2 and 4, hi-hats in eighths, a bass note on
// every beat. Stereo, 44100 Hz.
std::vector<float> beatPiece()
{
    constexpr int rate = 44100;
    std::vector<float> mono(std::size_t(kBeatSeconds * rate));
    // A fixed seed gives the same noise in each run, so the tempo detection is tested on the same
    // samples each time. Snare and hi-hats draw from this one generator, which makes the order of
    // the add calls part of the result.
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> white(-1, 1);
    // Mixes a sound into the piece, with at and length in seconds and wave taking the time since
    // the sound's own start. Samples are added, not stored, so sounds may overlap, and a sound
    // that would run past the end of the piece is cut there.
    const auto add = [&](double at, double length, const auto& wave) {
        const auto from = std::size_t(at * rate);
        for (std::size_t i = 0; i < std::size_t(length * rate) && from + i < mono.size(); ++i)
            mono[from + i] += float(wave(double(i) / rate));
    };
    // 60 / 128 = 0.46875 s per beat, so the loop below places 22 beats, the last at 9.84 s.
    const double beat = 60.0 / kBeatBpm;
    // Note numbers on the MIDI scale, where 69 is the A at 440 Hz and 12 steps are an octave. 45
    // is two octaves lower: 440 * 2^(-24/12) = 110 Hz. The root changes after every four beats.
    const int roots[4] = {45, 50, 52, 45};  // A, D, E, A
    int n = 0;
    for (double t = 0; t < kBeatSeconds; t += beat, ++n) {
        const double hz = 440.0 * std::pow(2.0, (roots[(n / 4) % 4] - 69) / 12.0);
        // The first 10 ms ramp up from zero so that the note starts without a click, and it stops
        // at 90 % of the beat, before the next one begins.
        add(t, beat * 0.9, [&](double x) { return 0.12 * std::min(1.0, x / 0.01) * std::sin(2 * M_PI * hz * x); });
        // n counts from 0, so even values are beats 1 and 3 of a bar of four.
        if (n % 2 == 0)
            add(t, 0.3, [](double x) {
                // The factor on the time falls from 150 towards 50 as x grows, while the outer
                // exponential fades the sound out.
                return 0.8 * std::exp(-x / 0.12) * std::sin(2 * M_PI * (50 + 100 * std::exp(-x / 0.03)) * x);
            });
        else
            add(t, 0.3, [&](double x) { return 0.8 * std::exp(-x / 0.08) * white(noise) * 0.6; });
        // Offsets of 0 and half a beat give two hits per beat, 0.234 s apart.
        for (double h : {0.0, 0.5})
            add(t + h * beat, 0.3, [&](double x) { return 0.8 * std::exp(-x / 0.02) * white(noise) * 0.25; });
    }
    // Both channels get the same sample, interleaved left and right, so 441000 mono samples become
    // 882000 values.
    std::vector<float> stereo;
    for (float v : mono)
        stereo.insert(stereo.end(), {v, v});
    return stereo;
}

// Result of one finished program run. An exit code of -1 stands for a run that crashed or was
// killed for taking too long, and can't be mistaken for the statuses 0, 1 and 2 that the tests
// compare with.
struct Run {
    int exitCode = -1;
    QString errors;
    QByteArray output;
};

}  // namespace

// Runs the built program as a child process and judges it by its exit status, its messages and the
// files it leaves. initTestCase makes the shared sources once, and init empties the output and
// configuration folders before each test function and data row. Most tests go through run, then
// decode the outputs with checkAudio. Tests that must act while the program is still working start
// their own QProcess with the same environment and working folder. Exit status 0 means a complete
// run, 1 that something was not converted or finished, 2 a usage error.
class TestConvertCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void commandLine_data();
    void commandLine();
    void help();
    void terminalProgress();
    void existingOutputs();
    void savedSettings();
    void stopSignal_data();
    void stopSignal();
    void cachedLoudness_data();
    void cachedLoudness();
    void cueImage_data();
    void cueImage();
    void killedRunResumes();
    void filesFromWithParallel_data();
    void filesFromWithParallel();
    void recursiveFolders();
    void libraryTree();
    void presets();
    void cachedTempo();
    void sameNameSources();
    void threadBudget();
    void albumTagFailure();

private:
    QProcessEnvironment environment() const;
    QStringList expanded(const QStringList& args) const;
    Run run(const QStringList& args);
    // Decodes path and checks its rate, channels and length (seconds, within 0.1 s), and
    // when given its integrated loudness (within 0.5 LU).
    void checkAudio(const QString& path, int rate, int channels, double seconds,
                    std::optional<double> lufs = std::nullopt);
    void writeSettings(const QList<QPair<QString, QString>>& lines);

    // Holds everything the tests write, and removes it when the test object is destroyed. It also
    // serves as the home folder of the program under test.
    QTemporaryDir tmp_;
    QString work_;  // sources; the working folder
    // Descriptor of the lock file. It has to stay open for the whole test run, since closing it
    // would release the lock.
    int lock_ = -1;
};

// Sources made here are shared by the later tests and are not restored between them, so a test
// that alters a source makes one of its own under another name.
void TestConvertCommand::initTestCase()
{
    QVERIFY(tmp_.isValid());
    QVERIFY(QFileInfo(ZEPHRA_EXE).isExecutable());
    work_ = tmp_.filePath("work");
    QVERIFY(QDir().mkpath(work_ + "/album/sub"));
    QVERIFY(QDir().mkpath(tmp_.filePath("run")));
    fixtures::Tone tone;
    tone.seconds = kToneSeconds;
    QVERIFY(fixtures::writeToneWav(work_ + "/tone.wav", tone));
    QVERIFY(fixtures::writeToneWav(work_ + "/album/a.wav", tone));
    QVERIFY(fixtures::makeToneFile(work_ + "/album/b.mp3", tone));
    QVERIFY(fixtures::writeToneWav(work_ + "/album/sub/c.wav", tone));
    QVERIFY(fixtures::writeSamplesWav(work_ + "/beat.wav", 44100, 2, beatPiece()));
    QVERIFY(QDir().mkpath(work_ + "/linked"));
    QVERIFY(fixtures::writeToneWav(work_ + "/linked/x.wav", tone));
    // A hard link gives the same file a second name in the folder, so the two can't be told to be
    // one by comparing paths, only by the identity of the file.
    QCOMPARE(::link(QFile::encodeName(work_ + "/linked/x.wav").constData(),
                    QFile::encodeName(work_ + "/linked/y.wav").constData()),
             0);
    // Lies among the audio files of "album" so that the folder row can show that it yields no
    // output.
    QFile text(work_ + "/album/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not audio\n");
    text.close();
    QFile fake(work_ + "/notaudio.wav");
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The name ends in .wav but the content has no RIFF header, so the failure has to come from
    // opening the content, not from the file name.
    fake.write(QByteArray(4096, 'x'));
    fake.close();
    // A window's copy is running: it holds the single-instance lock.
    lock_ = ::open(QFile::encodeName(tmp_.filePath("run/12ghsuuipahshshs")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                   0600);
    QVERIFY(lock_ >= 0);
    // LOCK_NB makes a lock held elsewhere fail the test at once where it would otherwise wait. The
    // lock belongs to the open file, and O_CLOEXEC above keeps the started programs from
    // inheriting it.
    QCOMPARE(::flock(lock_, LOCK_EX | LOCK_NB), 0);
}

// Without this, outputs of one row would make the next one report "skipped: exists" and exit with
// 1, and settings saved by one test would change the format and folder of the others. The analysis
// cache and the "converted" folder are not touched here: the tests that use them clear them
// themselves.
void TestConvertCommand::init()
{
    QDir(tmp_.filePath("out")).removeRecursively();
    QVERIFY(QDir().mkpath(tmp_.filePath("out")));
    QDir(tmp_.filePath("config")).removeRecursively();
    // This output lands beside its source in the working folder, so emptying "out" doesn't reach
    // it.
    QFile::remove(work_ + "/tone-CONVERTED.wav");
}

QProcessEnvironment TestConvertCommand::environment() const
{
    // Starts from the tester's own environment so that PATH still finds taskset and parallel, then
    // replaces what would lead the program to the tester's display, settings or lock.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // The program's analysis cache is expected below this folder, in .cache/ZephraAudioConverter,
    // which is where the cache tests prepare it.
    env.insert("HOME", tmp_.path());
    env.insert("XDG_CONFIG_HOME", tmp_.filePath("config"));
    // The folder in which initTestCase holds the lock. Elsewhere the program would find no other
    // copy running.
    env.insert("XDG_RUNTIME_DIR", tmp_.filePath("run"));
    return env;
}

// "@name" stands for a path in the temporary folder.
QStringList TestConvertCommand::expanded(const QStringList& args) const
{
    QStringList out;
    // Only a leading '@' counts: "@out/a.wav" becomes the path of out/a.wav in the temporary
    // folder, and arguments without it pass unchanged, so absolute paths can be mixed in.
    for (const QString& a : args)
        out << (a.startsWith('@') ? tmp_.filePath(a.mid(1)) : a);
    return out;
}

// Starts the program, waits for its end and collects both streams. Since the working folder is the
// source folder, the tests can name sources as "tone.wav".
Run TestConvertCommand::run(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    p.start(ZEPHRA_EXE, expanded(args));
    Run r;
    // After two minutes the program is killed and the default result returned, so a hanging
    // program shows up as exit code -1 with no messages, not as a hanging test.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Waits for the killed process to be gone before p is destroyed at the return.
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() has no meaning, so the exit status decides first.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    r.output = p.readAllStandardOutput();
    return r;
}

// A failing QVERIFY or QCOMPARE returns from this helper alone. The test is marked as failed, but
// the caller goes on, for example to the next output in its loop.
void TestConvertCommand::checkAudio(const QString& path, int rate, int channels, double seconds,
                                    std::optional<double> lufs)
{
    const fixtures::Decoded d = fixtures::decodeFile(path);
    QVERIFY2(d.ok(), qPrintable(path));
    QCOMPARE(d.rate, rate);
    QCOMPARE(d.channels, channels);
    QVERIFY2(qAbs(d.seconds() - seconds) < 0.1, qPrintable(QStringLiteral("%1: %2 s").arg(path).arg(d.seconds())));
    if (lufs) {
        analysis::LoudnessMeter meter(d.channels, d.rate);
        QVERIFY(meter.valid());
        // The meter is given the number of frames, not of values: a stereo second at 44100 Hz is
        // 44100 frames but 88200 values.
        meter.add(d.samples.data(), std::size_t(d.frames()));
        const std::optional<analysis::Loudness> measured = meter.result();
        // The result is empty when nothing could be measured. That is tested before the value is
        // read, and the message then shows 0.
        QVERIFY2(measured && qAbs(measured->integratedLufs - *lufs) <= 0.5,
                 qPrintable(QStringLiteral("%1: %2 LUFS").arg(path).arg(measured ? measured->integratedLufs : 0)));
    }
}

// Replaces the settings file of the program under test, encoded with the program's own functions
// so that the format is the one it reads. init removes the folder again, so a test that needs
// settings has to call this itself.
void TestConvertCommand::writeSettings(const QList<QPair<QString, QString>>& lines)
{
    const QString folder = tmp_.filePath("config/ZephraAudioConverter");
    QVERIFY(QDir().mkpath(folder));
    QList<QByteArray> encoded;
    for (const auto& [name, value] : lines)
        encoded << settingsfile::EncodeLine(name, value);
    QFile file(folder + "/settings.dat");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settingsfile::BuildFile(encoded));
}

// Fills one table for three kinds of run: conversions that succeed, runs that end with 1 because a
// source failed, and usage errors that end with 2. An output with a leading '-' must not exist.
// The output texts are split at blanks, so a path in them can't contain one.
void TestConvertCommand::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // "path rate channels seconds [LUFS]" per output ("@" as above); for a usage error, what
    // the message must say.
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("message");

    const QString tone = QString::number(kToneSeconds);
    QTest::newRow("beside the source, never over it")
        << QStringList{"--convert", "tone.wav"} << 0 << QStringList{"@work/tone-CONVERTED.wav 44100 2 " + tone}
        << "tone.wav: converted";
    QTest::newRow("mp3 rate mono bitrate")
        << QStringList{"-c", "--format", "mp3", "--rate", "22050", "--mono", "--bitrate", "64", "--to", "@out", "tone.wav"}
        << 0 << QStringList{"@out/tone.mp3 22050 1 " + tone} << "";
    // "OGG" here and "Flac" further down also show that the letter case of a format name does not
    // matter.
    QTest::newRow("ogg quality")
        << QStringList{"-c", "--format", "OGG", "--quality", "6", "--rate", "48000", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.ogg 48000 2 " + tone} << "";
    QTest::newRow("wma bitrate")
        << QStringList{"-c", "--format", "wma", "--rate", "32000", "--bitrate", "48", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wma 32000 2 " + tone} << "";
    QTest::newRow("flac at the source's rate, mono, level 8")
        << QStringList{"-c", "--format", "flac", "--rate", "source", "--mono", "--level", "8", "--to", "@out", "tone.wav"}
        << 0 << QStringList{"@out/tone.flac 44100 1 " + tone} << "";
    QTest::newRow("flac resampled")
        << QStringList{"-c", "--format", "Flac", "--rate", "22050", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.flac 22050 2 " + tone} << "";
    // The source has 44100 Hz and no rate is given, yet the decoded file has 48000 Hz, the rate
    // Opus decodes at.
    QTest::newRow("opus mono bitrate, 48000 Hz inside")
        << QStringList{"-c", "--format", "opus", "--mono", "--bitrate", "48", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.opus 48000 1 " + tone} << "";
    // The fifth field asks checkAudio to measure the loudness too, with the sign as part of the
    // number.
    QTest::newRow("loudness -16, replaygain")
        << QStringList{"-c", "--loudness", "-16", "--replaygain", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 " + tone + " -16"} << "";
    // 10 s at 128 BPM taken to 160 BPM give 8 s. A wrongly detected tempo would show as another
    // length. The key is accepted and applied on the way but not measured here.
    QTest::newRow("to a tempo: the detected beat taken to it")
        << QStringList{"-c", "--to-bpm", "160", "--to-key", "Cm", "--to", "@out", "beat.wav"} << 0
        << QStringList{"@out/beat.wav 44100 2 " + QString::number(kBeatSeconds * kBeatBpm / 160)}
        << "beat.wav: converted -> ";
    // A steady tone has no beat. The run still counts as complete, with exit status 0, and the
    // length stays that of the source.
    QTest::newRow("to a tempo: none detected, converted unchanged with a note")
        << QStringList{"-c", "--to-bpm", "99.5", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 " + tone} << "tone.wav: converted -> " + tmp_.filePath("out/tone.wav")
        + " (no tempo detected";
    QTest::newRow("tempo, fast, one job")
        << QStringList{"-c", "--tempo", "200", "--fast", "--jobs", "1", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 0.5"} << "";
    QTest::newRow("key, stereo")
        << QStringList{"-c", "--key", "-12", "--stereo", "--high-quality", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 " + tone} << "";
    // The start is given in seconds and the end in minutes and seconds, and both forms must land
    // on the same time line: 0.75 - 0.25 = 0.5 s.
    QTest::newRow("a part: --start and --end")
        << QStringList{"-c", "--start", "0.25", "--end", "0:00.750", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 0.5"} << "";
    // The part is cut from the source's time before the tempo applies: 1 - 0.6 = 0.4 s, played at
    // half speed 0.8 s.
    QTest::newRow("a part: from --start to the end, at 50 %")
        << QStringList{"-c", "--start", "0:00.6", "--tempo", "50", "--to", "@out", "tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 0.8"} << "";
    QTest::newRow("a part after the end fails")
        << QStringList{"-c", "--start", "5", "--to", "@out", "tone.wav"} << 1 << QStringList{"-@out/tone.wav"}
        << "lies after the end of \"tone.wav\" (0:01.000)";
    QTest::newRow("folder: its audio files, not its subfolders")
        << QStringList{"-c", "--format", "mp3", "--to", "@out", "album"} << 0
        << QStringList{"@out/a.mp3 44100 2 " + tone, "@out/b.mp3 44100 2 " + tone, "-@out/c.mp3", "-@out/notes.mp3"}
        << "";
    // The second name reaches the same file by another path, so comparing the arguments as text
    // would not find the repetition.
    QTest::newRow("a file named twice, converted once")
        << QStringList{"-c", "--to", "@out", "tone.wav", "album/../tone.wav"} << 0
        << QStringList{"@out/tone.wav 44100 2 " + tone} << "1 converted\n";
    // The first name given decides the output's name, so x.wav appears and y.wav does not.
    QTest::newRow("hard links to one file, converted once")
        << QStringList{"-c", "--to", "@out", "linked/x.wav", "linked/y.wav"} << 0
        << QStringList{"@out/x.wav 44100 2 " + tone, "-@out/y.wav"} << "1 converted\n";
    // /proc is a folder that exists, so it passes the check of --to, but no files can be created
    // in it, not even by root. The failure therefore comes with the file and ends in 1, not as a
    // usage error in 2.
    QTest::newRow("a folder that takes no files: the true reason")
        << QStringList{"-c", "--to", "/proc", "tone.wav"} << 1 << QStringList{}
        << "tone.wav: failed: Cannot write \"tone.wav\" in \"/proc\": the folder takes no new files";
    QTest::newRow("missing file, the others converted")
        << QStringList{"-c", "--to", "@out", "missing.wav", "tone.wav"} << 1
        << QStringList{"@out/tone.wav 44100 2 " + tone} << "missing.wav: failed: no such file";
    QTest::newRow("not audio: nothing left behind")
        << QStringList{"-c", "--format", "mp3", "--to", "@out", "notaudio.wav"} << 1 << QStringList{"-@out/notaudio.mp3"}
        << "notaudio.wav: failed: ";
    // The output folder also serves as the empty source folder, since init has just emptied it.
    QTest::newRow("empty folder") << QStringList{"-c", "--to", "@out", "@out"} << 1 << QStringList{}
                                  << "failed: a folder with no audio files";

    // Usage errors, with just the options that differ; the loop below adds the rest. A message
    // needs to be only part of what the program prints. The one for "rate source of wav" ends in a
    // newline to prove that nothing follows the list there, whereas FLAC's list goes on with ", or
    // source".
    const struct {
        const char* name;
        QStringList args;
        const char* message;
    } usage[] = {
        {"tempo above", {"--tempo", "201"}, "--tempo 201: must be a whole number from 50 to 200"},
        {"tempo below", {"--tempo", "49"}, "--tempo 49: must be a whole number from 50 to 200"},
        {"key", {"--key", "13"}, "--key 13: must be a whole number from -12 to 12"},
        {"key not a number", {"--key", "up"}, "--key up: must be a whole number from -12 to 12"},
        {"cents", {"--cents", "51"}, "--cents 51: must be a whole number from -50 to 50"},
        {"tune-a440 and cents", {"--tune-a440", "--cents", "5"}, "--tune-a440 and --cents cannot be given together"},
        {"quality", {"--format", "ogg", "--quality", "11"}, "--quality 11: must be a whole number from -1 to 10"},
        {"quality of mp3", {"--format", "mp3", "--quality", "5"}, "--quality: does not apply to mp3"},
        {"rate", {"--rate", "44000"}, "--rate 44000: must be 48000, 44100, 32000, 22050, 16000, 11025 or 8000"},
        {"format", {"--format", "aiff"}, "--format aiff: must be wav, mp3, wma, ogg, flac or opus"},
        {"rate source of wav", {"--format", "wav", "--rate", "source"}, "--rate source: must be 48000, 44100, 32000, 22050, 16000, 11025 or 8000\n"},
        {"flac rate", {"--format", "flac", "--rate", "1"}, "--rate 1: must be 48000, 44100, 32000, 22050, 16000, 11025 or 8000, or source"},
        {"opus rate", {"--format", "opus", "--rate", "48000"}, "--rate: does not apply to opus"},
        {"opus bitrate", {"--format", "opus", "--bitrate", "320"}, "--bitrate 320: opus takes 32, 48, 64, 80, 96, 112, 128, 160, 192, 224 or 256"},
        {"level above", {"--format", "flac", "--level", "9"}, "--level 9: must be a whole number from 0 to 8"},
        {"level of mp3", {"--format", "mp3", "--level", "5"}, "--level: does not apply to mp3"},
        {"to-bpm below", {"--to-bpm", "39.9"}, "--to-bpm 39.9: must be a number from 40 to 300"},
        {"to-bpm above", {"--to-bpm", "300.5"}, "--to-bpm 300.5: must be a number from 40 to 300"},
        {"to-bpm and tempo", {"--to-bpm", "120", "--tempo", "110"}, "--to-bpm and --tempo cannot be given together"},
        {"to-key", {"--to-key", "H minor"}, "--to-key H minor: must be one of the 24 keys"},
        {"to-key and key", {"--to-key", "Am", "--key", "2"}, "--to-key and --key cannot be given together"},
        {"loudness", {"--loudness", "-20"}, "--loudness -20: must be -14, -16, -18, -23 or keep"},
        {"loudness not a number", {"--loudness", "loud"}, "--loudness loud: must be -14, -16, -18, -23 or keep"},
        {"mp3 bitrate", {"--format", "mp3", "--rate", "16000", "--bitrate", "192"}, "--bitrate 192: MP3 at 16000 Hz stereo takes 160"},
        {"wav bitrate", {"--format", "wav", "--bitrate", "128"}, "--bitrate: does not apply to wav"},
        {"wma stereo at 11025", {"--format", "wma", "--rate", "11025", "--stereo"}, "--stereo: WMA at 11025 Hz is mono only"},
        {"jobs", {"--jobs", "0"}, "--jobs 0: must be a whole number from 1 to 64"},
        {"to", {"--to", "nowhere"}, "--to nowhere: must be an existing folder"},
        {"mono and stereo", {"--mono", "--stereo"}, "--mono and --stereo cannot be given together"},
        {"overwrite and skip", {"--overwrite", "--skip-existing"}, "--overwrite and --skip-existing cannot be given together"},
        {"unknown option", {"--speed", "2"}, "Unknown option 'speed'"},
        {"start", {"--start", "1:75"}, "--start 1:75: must be seconds (\"75.5\") or minutes and seconds"},
        {"start negative", {"--start", "-2"}, "--start -2: must be seconds"},
        {"end before start", {"--start", "0.5", "--end", "0:00.4"}, "--end 0:00.4: must come after --start"},
    };
    // tone.wav exists and would convert, so the refusal can only come from the options placed
    // before it.
    for (const auto& u : usage)
        QTest::newRow(u.name) << (QStringList{"-c"} + u.args + QStringList{"tone.wav"}) << 2 << QStringList{}
                              << QString::fromLatin1(u.message);
    // The option has to stand last: in front of "tone.wav" it would take that name as its value.
    QTest::newRow("value missing") << QStringList{"-c", "tone.wav", "--tempo"} << 2 << QStringList{}
                                   << "Missing value after '--tempo'";
    QTest::newRow("no files") << QStringList{"-c", "--format", "mp3"} << 2 << QStringList{} << "no files named";
}

// Runs one row and checks the exit status first, with the program's messages as the failure text,
// since a wrong status makes the later checks hard to read.
void TestConvertCommand::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outputs);
    QFETCH(QString, message);

    const Run r = run(args);
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1:\n%2").arg(r.exitCode).arg(r.errors)));
    QVERIFY2(r.output.isEmpty(), r.output.constData());
    QVERIFY2(r.errors.contains(message), qPrintable(r.errors));
    QVERIFY2(!r.errors.contains('\r'), "a progress line on standard error that is no terminal");
    // A usage error has to be found before work begins, so the output folder must still be empty,
    // even when the file named could have been converted.
    if (exitCode == 2) {
        QVERIFY(r.errors.contains("--help"));
        QCOMPARE(QDir(tmp_.filePath("out")).entryList(QDir::Files), QStringList{});
    }
    for (const QString& expected : outputs) {
        if (expected.startsWith('-')) {
            QVERIFY2(!QFileInfo::exists(expanded({expected.mid(1)}).first()), qPrintable(expected));
            continue;
        }
        // Fields in the order path, rate, channels, seconds and optionally loudness. Without the
        // fifth one checkAudio leaves the loudness alone.
        const QStringList f = expected.split(' ');
        checkAudio(expanded({f[0]}).first(), f[1].toInt(), f[2].toInt(), f[3].toDouble(),
                   f.size() > 4 ? std::optional<double>(f[4].toDouble()) : std::nullopt);
    }
}

void TestConvertCommand::help()
{
    // Help that was asked for goes to standard output, unlike the reports and errors of a
    // conversion.
    const Run r = run({"--convert", "--help"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromLocal8Bit(r.output);
    // Goes through the program's own option table, so an option added there without appearing in
    // the help fails here. The first of an option's names is the one looked for.
    for (const ConvertOption& option : convertOptions())
        QVERIFY2(text.contains("--" + option.names.first()), qPrintable(option.names.first()));
    QVERIFY(text.contains("Exit status"));
    // Every extension a folder's files are taken by, from the one list.
    QVERIFY2(text.contains(SupportedExtensions().join(' ')), qPrintable(text));
    // The window's help names the command.
    const Run window = run({"--help"});
    QCOMPARE(window.exitCode, 0);
    QVERIFY(QString::fromLocal8Bit(window.output).contains("--convert"));
}

// Needs a real terminal device, because the program writes its progress line just when standard
// error is one. A pseudo-terminal stands in for it: the program writes to the slave end and the
// test reads from the master end.
void TestConvertCommand::terminalProgress()
{
    // Standard error on a terminal: the progress line, rewritten in place, then the file's line.
    int master = -1, slave = -1;
    QCOMPARE(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    // Runs in the child between fork and exec, where little more than plain system calls is
    // allowed. Standard output stays on QProcess's pipe, so the last check can still see that it
    // is empty.
    p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    p.start(ZEPHRA_EXE, expanded({"-c", "--to", "@out", "tone.wav"}));
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray terminal;
    char buffer[4096];
    // The master end doesn't block, so the loop ends as soon as nothing more is waiting, or once
    // the other end is closed.
    auto drain = [&] {
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            terminal.append(buffer, n);
    };
    // Reading goes on while the program runs. A terminal's buffer is small, and a program that
    // fills it would wait for a reader and not finish.
    while (!p.waitForFinished(20))
        drain();
    // Collects what was written between the last round and the program's end, which includes the
    // final lines.
    drain();
    ::close(master);
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, terminal.constData());
    // The return goes to the start of the line and the escape sequence erases from there to its
    // end, so a shorter text leaves no rest of a longer one. The file's own line below starts the
    // same way, over the progress.
    QVERIFY2(terminal.contains("\r\033[K0% of 1 files, 1 converting"), terminal.constData());
    QVERIFY2(terminal.contains("\r\033[K" + QFile::encodeName(work_) + "/tone.wav: converted"), terminal.constData());
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

// The later runs ask for mono while the first output is stereo, so the number of channels tells
// which run wrote the file: 2 means left alone, 1 replaced.
void TestConvertCommand::existingOutputs()
{
    const QString out = tmp_.filePath("out/tone.wav");
    QCOMPARE(run({"-c", "--to", "@out", "tone.wav"}).exitCode, 0);
    const QDateTime written = QFileInfo(out).lastModified();

    // Without a choice: left alone, reported, not a complete run.
    Run r = run({"-c", "--mono", "--to", "@out", "tone.wav"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.contains("tone.wav: skipped: exists"), qPrintable(r.errors));
    QCOMPARE(QFileInfo(out).lastModified(), written);
    // Skipped by choice.
    r = run({"-c", "--mono", "--skip-existing", "--to", "@out", "tone.wav"});
    // The same skip as before, but now asked for, so the run counts as complete.
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.errors.contains("skipped: exists"));
    checkAudio(out, 44100, 2, kToneSeconds);
    // Replaced.
    r = run({"-c", "--mono", "--overwrite", "--to", "@out", "tone.wav"});
    QCOMPARE(r.exitCode, 0);
    checkAudio(out, 44100, 1, kToneSeconds);
}

void TestConvertCommand::savedSettings()
{
    // The window saved: MP3 at 22050 Hz mono, 32 kbps from the low list, into another folder.
    const QString saved = tmp_.filePath("out/saved");
    QVERIFY(QDir().mkpath(saved));
    // The first two numbers are positions in the program's lists counted from 0: 1 is MP3 after
    // WAV, and 3 is 22050 after 48000, 44100 and 32000. Of the two radio buttons of a pair, the
    // chosen one is stored as -1 and the other as 0.
    writeSettings({{"ComboBox1", "1"},
                   {"ComboBox5", "3"},
                   {"RadioButton3", "0"},
                   {"RadioButton4", "-1"},
                   {"ComboBox9", "7"},
                   {"RadioButton1", "0"},
                   {"RadioButton2", "-1"},
                   {"Edit1", saved}});
    Run r = run({"-c", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    checkAudio(saved + "/tone.mp3", 22050, 1, kToneSeconds);
    // Kept for comparison with the next run, since the bit rate isn't read from the file itself.
    const qint64 size32 = QFileInfo(saved + "/tone.mp3").size();
    // An option given changes only itself: the rate's own list and remembered selection.
    r = run({"-c", "--rate", "44100", "--overwrite", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    checkAudio(saved + "/tone.mp3", 44100, 1, kToneSeconds);
    // One second takes about 4000 bytes at 32 kbps and 16000 at 128, a factor of four. Asking for
    // more than three leaves room for headers and padding, which don't grow with the bit rate.
    QVERIFY(QFileInfo(saved + "/tone.mp3").size() > 3 * size32);  // 128 kbps now
    // --defaults: WAV, 44100 Hz, stereo, beside the source.
    r = run({"-c", "--defaults", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // The output lies beside the source, so --defaults has put aside the saved folder along with
    // the saved format.
    checkAudio(work_ + "/tone-CONVERTED.wav", 44100, 2, kToneSeconds);

    // A saved folder that is gone is a usage error, not a guess.
    QVERIFY(QDir(saved).removeRecursively());
    r = run({"-c", "tone.wav"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.errors.contains("--to DIR or --same-folder"), qPrintable(r.errors));
}

// A file the source list has measured is not measured again for a loudness target: its
// figures come from the analysis cache (here 6 LU quieter than the file, so that the output
// comes out 6 LU above the target). Figures the cache cannot vouch for are never used, the
// file is measured instead: the file changed since (even in place, its size and time kept),
// figures of an older analysis, a cache cut inside its last field (a true peak of -38.4
// read as -3), hand-edited loudness figures, and a FIFO at the cache's path (which must not
// block the run).
void TestConvertCommand::cachedLoudness_data()
{
    // The damage text chooses what cachedLoudness does to the source or the cache. A text that is
    // none of its keywords is written into the cache as the loudness, and a second word asks for
    // the checksum to be brought in line.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<double>("lufs");
    // The cache claims 6 LU less than the file has, so the gain is 6 LU too high and the output
    // lands at -16 + 6 = -10. In the other rows -16 proves that the file was measured afresh.
    QTest::newRow("as the list measured it") << "" << -10.0;
    QTest::newRow("changed since") << "older time" << -16.0;
    QTest::newRow("edited in place, size and time kept") << "edited" << -16.0;
    QTest::newRow("an older analysis") << "version" << -16.0;
    QTest::newRow("cut inside its last field") << "cut" << -16.0;
    for (const char* v : {"-1e-300", "1e308", "-1e308"})
        QTest::addRow("loudness hand-edited to %s", v) << QString::fromLatin1(v) << -16.0;
    QTest::newRow("loudness 1e308 with its checksum") << "1e308 checksum" << -16.0;
    QTest::newRow("a FIFO at the cache's path") << "fifo" << -16.0;
}

void TestConvertCommand::cachedLoudness()
{
    QFETCH(QString, damage);
    QFETCH(double, lufs);
    const QString source = work_ + "/cached.wav";
    fixtures::Tone tone;
    tone.seconds = kToneSeconds;
    // The rows share this name, and an earlier one may have changed the file's content or time, so
    // each starts with a new file.
    QFile::remove(source);
    QVERIFY(fixtures::writeToneWav(source, tone));
    const fixtures::Decoded d = fixtures::decodeFile(source);
    analysis::LoudnessMeter meter(d.channels, d.rate);
    meter.add(d.samples.data(), std::size_t(d.frames()));
    const std::optional<analysis::Loudness> measured = meter.result();
    QVERIFY(measured);

    const QString cachePath = tmp_.filePath(".cache/ZephraAudioConverter/analysis.tsv");
    QFile::remove(cachePath);
    {
        AnalysisCache cache(cachePath);
        FileFigures figures;
        // The shift is far more than the 0.5 LU checkAudio allows, so an output made from the
        // cached figure can't pass for one made from a measured figure.
        figures.loudnessLufs = measured->integratedLufs - 6;
        // For the cut the figure has to be a known text, since cutInside looks for "-38.4" in the
        // file. What is left then still reads as a number, just a wrong one.
        figures.truePeakDbtp = damage == "cut" ? -38.4 : measured->truePeakDbtp - 6;
        // The identity is taken from the file as it is now, so the changes made below come after
        // it and no longer match.
        cache.store(FileIdentity::of(source), figures);
        QVERIFY(cache.save());
    }
    if (damage == "older time") {
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    } else if (damage == "edited") {
        // The size and both times are noted before the edit and the times put back after it. The
        // file's change time can't be set this way and moves on with the edit, so it still tells
        // the two states apart.
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(source).constData(), &before), 0);
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(before.st_size - 2));
        QCOMPARE(file.write(QByteArray(2, '\0')), 2);
        // Closed before the times are set, since data written out later would move the
        // modification time again.
        file.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0), 0);
    } else if (damage == "version") {
        // The last argument has the checksum brought in line, so the version alone is the reason
        // to refuse the entry.
        QVERIFY(cachefile::editField(cachePath, cachefile::Version, QByteArray::number(analysis::kFiguresVersion - 1), true));
    } else if (damage == "cut") {
        QVERIFY(cachefile::cutInside(cachePath, "-38.4", 2));
    } else if (damage == "fifo") {
        // mkfifo fails on a name that exists, so the real cache has to go first. Opening a FIFO
        // for reading normally waits for a writer, and here none will come.
        QVERIFY(QFile::remove(cachePath));
        QCOMPARE(::mkfifo(QFile::encodeName(cachePath).constData(), 0600), 0);
    } else if (!damage.isEmpty()) {
        const QStringList edit = damage.split(' ');
        QVERIFY(cachefile::editField(cachePath, cachefile::Lufs, edit[0].toLatin1(), edit.size() > 1));
    }
    const Run r = run({"-c", "--loudness", "-16", "--to", "@out", "cached.wav"});
    // Removed ahead of the checks, so a row that fails doesn't leave a damaged cache or a FIFO to
    // the tests after it.
    QFile::remove(cachePath);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // A value such as 1e308 printed without an exponent would show as a long row of digits, which
    // this search would find.
    QVERIFY2(!r.errors.contains("000000"), qPrintable(r.errors));  // no figure of 300 digits
    checkAudio(tmp_.filePath("out/cached.wav"), 44100, 2, kToneSeconds, lufs);
}

// A CD image with its sheet, named as the sheet or as the image: one output per track,
// named and tagged from the sheet, each exactly its part of the image (the gap before a
// track ends the track before it).
void TestConvertCommand::cueImage_data()
{
    QTest::addColumn<QString>("named");
    QTest::newRow("the sheet") << "disc/Live.cue";
    QTest::newRow("the image, its sheet beside it") << "disc/Live.flac";
}

void TestConvertCommand::cueImage()
{
    QFETCH(QString, named);
    const QString disc = work_ + "/disc";
    // Made by whichever row runs first and used by both, as init doesn't clear the source folder.
    if (!QFileInfo::exists(disc + "/Live.flac")) {
        QVERIFY(QDir().mkpath(disc));
        fixtures::Tone tone;
        tone.seconds = 6.0;
        QVERIFY(fixtures::makeToneFile(disc + "/Live.flac", tone));
        QFile sheet(disc + "/Live.cue");
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        // The sheet names "Live.wav" although the image beside it is Live.flac, so the image has
        // to be found in spite of its other extension. Times are minutes, seconds and frames, with
        // 75 frames to the second. Only track 2 has an INDEX 00, the start of the gap before it.
        sheet.write("PERFORMER \"Band\"\nTITLE \"Live\"\nFILE \"Live.wav\" WAVE\n"
                    "  TRACK 01 AUDIO\n    TITLE \"Intro\"\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    TITLE \"Song / Part 2\"\n    PERFORMER \"Guest\"\n"
                    "    INDEX 00 00:01:50\n    INDEX 01 00:02:10\n"
                    "  TRACK 03 AUDIO\n    TITLE \"Encore\"\n    INDEX 01 00:04:00\n");
    }
    const Run r = run({"-c", "--format", "flac", "--to", "@out", named});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY2(r.errors.contains("3 converted"), qPrintable(r.errors));
    // A sheet frame is 44100 / 75 = 588 samples. Track 2 starts at 2 * 75 + 10 = 160 frames, so
    // track 1 has 160 * 588 = 94080 samples. Track 2 runs to frame 300 and has 82320, and track 3
    // has the remaining 88200, together the 264600 of six seconds.
    const struct {
        const char* name;
        qint64 frames;
        const char* title;
        const char* artist;
    } expected[] = {{"01 - Intro.flac", (2 * 75 + 10) * 588, "Intro", "Band"},
                    {"02 - Song _ Part 2.flac", (4 * 75 - (2 * 75 + 10)) * 588, "Song / Part 2", "Guest"},
                    {"03 - Encore.flac", 6 * 44100 - 4 * 75 * 588, "Encore", "Band"}};
    // Hidden files count too, so a part file left behind would be noticed.
    QCOMPARE(QDir(tmp_.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString out = tmp_.filePath("out/") + QString::fromUtf8(expected[i].name);
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY2(d.ok(), qPrintable(out));
        // Compared exactly, without the tolerance of checkAudio: FLAC is lossless, so a cut that
        // is off by one sample shows.
        QCOMPARE(d.frames(), expected[i].frames);
        tags::Tags t;
        QCOMPARE(tags::readTags(out, t), QString());
        // The tag keeps the title as the sheet has it, while the file name has '_' in place of the
        // slash.
        QCOMPARE(t.title, QString::fromUtf8(expected[i].title));
        // Track 2 has a PERFORMER of its own. The others take the one given for the whole disc.
        QCOMPARE(t.artist, QString::fromUtf8(expected[i].artist));
        QCOMPARE(t.album, QString("Live"));
        QCOMPARE(t.track, i + 1);
        QCOMPARE(t.trackTotal, 3);
    }
}

// In target mode a file the analysis cache knows is not analysed again: its tempo comes from
// the cache (here 100 BPM for a steady tone, in which no beat can be detected).
void TestConvertCommand::cachedTempo()
{
    const QString source = work_ + "/cachedtempo.wav";
    fixtures::Tone tone;
    tone.seconds = kToneSeconds;
    QFile::remove(source);
    QVERIFY(fixtures::writeToneWav(source, tone));
    const QString cachePath = tmp_.filePath(".cache/ZephraAudioConverter/analysis.tsv");
    QFile::remove(cachePath);
    {
        AnalysisCache cache(cachePath);
        FileFigures figures;
        // The tempo is the one figure set, so this also shows that an entry without a loudness
        // serves for the tempo.
        figures.bpm = 100.0;
        cache.store(FileIdentity::of(source), figures);
        QVERIFY(cache.save());
    }
    const Run r = run({"-c", "--to-bpm", "120", "--to", "@out", "cachedtempo.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // 100 BPM taken to 120 shorten the second to 0.833 s. Had the file been analysed, no tempo
    // would be found and it would stay at 1 s, outside the 0.1 s allowed.
    checkAudio(tmp_.filePath("out/cachedtempo.wav"), 44100, 2, kToneSeconds * 100 / 120);
}

// Two sources that differ only in their extension get two outputs: the second is told apart
// as an output that would take a source's place is.
void TestConvertCommand::sameNameSources()
{
    fixtures::Tone tone;
    tone.seconds = kToneSeconds;
    QVERIFY(fixtures::writeToneWav(work_ + "/song.wav", tone));
    // An octave above the first tone, so that the pitch of an output tells which source it came
    // from.
    tone.frequency = 880;
    QVERIFY(fixtures::makeToneFile(work_ + "/song.mp3", tone));
    // In the second round both outputs exist and --overwrite is given. Neither may take the
    // other's place then, and the names must come out as in the first round.
    for (int round = 0; round < 2; ++round) {  // the second over the first's outputs
        const Run r = run({"-c", "--format", "ogg", "--overwrite", "--jobs", "2", "--to", "@out", "song.wav", "song.mp3"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        QVERIFY2(r.errors.contains("2 converted"), qPrintable(r.errors));
        QCOMPARE(QDir(tmp_.filePath("out")).entryList(QDir::Files),
                 (QStringList{"song-CONVERTED.ogg", "song.ogg"}));
        // The source named first gets the plain name, even though two jobs work at the same time.
        const QString first = tmp_.filePath("out/song.ogg"), second = tmp_.filePath("out/song-CONVERTED.ogg");
        QVERIFY2(r.errors.contains(first) && r.errors.contains(second), qPrintable(r.errors));
        checkAudio(first, 44100, 2, kToneSeconds);
        checkAudio(second, 44100, 2, kToneSeconds);
        // Each from its own source: the tones' pitches differ.
        QVERIFY(qAbs(fixtures::dominantFrequency(fixtures::decodeFile(first), 0.2, 0.8) - 440) < 5);
        QVERIFY(qAbs(fixtures::dominantFrequency(fixtures::decodeFile(second), 0.2, 0.8) - 880) < 5);
    }
}

// The most threads the process had at once while converting folder with args, sampled from
// /proc under `taskset -c 0` (one usable core).
static int peakThreads(const QProcessEnvironment& env, const QString& work, const QStringList& args)
{
    // Returns -1 when the program doesn't start, fails or takes too long, a value that the checks
    // on both results in threadBudget refuse.
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(work);
    // taskset sets the allowed core and then turns into the program by exec, so the process keeps
    // its number and the folder below shows the converter's threads.
    p.start("taskset", QStringList{"-c", "0", ZEPHRA_EXE} + args);
    if (!p.waitForStarted(10000))
        return -1;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(p.processId());
    int peak = 0;
    QElapsedTimer deadline;
    deadline.start();
    while (p.state() == QProcess::Running && deadline.elapsed() < 120000) {
        // The folder has one entry per living thread. This is a sample, so a thread that comes and
        // goes between two looks can be missed.
        peak = std::max(peak, int(QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()));
        // Besides pausing for a millisecond, this lets QProcess notice the end of the program. No
        // event loop runs here, so without it state() would stay at Running.
        p.waitForFinished(1);
    }
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(10000))
        return -1;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return peak;
}

// On one usable core, four workers normalising at once measure on their own threads only:
// the process has no more threads than its main thread and four conversions' own, give or
// take the process-wide helpers. The
// files are long enough to be measured in two stretches where more threads were allowed.
void TestConvertCommand::threadBudget()
{
    const QString folder = work_ + "/budget";
    QVERIFY(QDir().mkpath(folder));
    fixtures::Tone tone;
    tone.seconds = 25;
    for (int i = 0; i < 4; ++i)
        QVERIFY(fixtures::writeToneWav(folder + QStringLiteral("/b%1.wav").arg(i), tone));
    // One conversion at a time, without measuring: the main thread and one conversion's.
    const int one = peakThreads(environment(), work_, {"-c", "--jobs", "1", "--to", tmp_.filePath("out"), "budget"});
    // Also refuses the -1 of a failed run, with which the limit below would make no sense.
    QVERIFY(one > 1);
    // Overwrites the outputs of the run above, which have the same names. The limit checked next
    // is the main thread, four times one conversion's own threads and two helpers: with one at 4
    // that is 1 + 4 * 3 + 2 = 15.
    const int four = peakThreads(environment(), work_,
                                 {"-c", "--jobs", "4", "--loudness", "-16", "--overwrite", "--to", tmp_.filePath("out"), "budget"});
    // Two more for the process-wide helpers either run may or may not have been sampled with
    // (Qt's process manager, the thread pool's): one core per worker would give 17.
    QVERIFY2(four > 0 && four <= 1 + 4 * (one - 1) + 2,
             qPrintable(QStringLiteral("%1 threads; one conversion at a time: %2").arg(four).arg(one)));
    QDir(folder).removeRecursively();
}

void TestConvertCommand::stopSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestConvertCommand::stopSignal()
{
    QFETCH(int, signal);
    // Inside "out", so that init removes the sources with the outputs. Being a subfolder, it isn't
    // seen by the checks that list just the files of "out".
    const QString sources = tmp_.filePath("out/sources");
    QVERIFY(QDir().mkpath(sources));
    fixtures::Tone tone;
    tone.seconds = 4.0;
    // With one job the files are converted in turn, so s3.wav can't have been begun when the
    // signal arrives during s1.wav.
    QStringList args{"-c", "--format", "wav", "--tempo", "150", "--jobs", "1", "--to", "@out"};
    for (const char* name : {"s1.wav", "s2.wav", "s3.wav"}) {
        QVERIFY(fixtures::writeToneWav(sources + "/" + name, tone));
        args << sources + "/" + name;
    }
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    p.start(ZEPHRA_EXE, expanded(args));
    QVERIFY(p.waitForStarted());
    // Stopped while the first file is being written (under its part file's name).
    QDeadlineTimer deadline(60000);
    // Ends when the part file appears, the program stops or a minute has passed. The state is
    // checked right after, since a signal to a finished program would prove nothing.
    while (!QFileInfo::exists(tmp_.filePath("out/.s1.wav.zephra-part")) && p.state() == QProcess::Running
           && !deadline.hasExpired())
        QThread::msleep(5);
    QCOMPARE(p.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(60000));
    // A normal exit shows that the program caught the signal and ended by itself. Left to its
    // default action, each of these signals would end it as a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    // 130 is what shells report for a program ended by SIGINT, 128 + 2. Here it is expected for
    // all three signals.
    QVERIFY2(p.exitCode() == 130, qPrintable(errors));
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY2(errors.contains("cancelled") && errors.contains("interrupted"), qPrintable(errors));
    // No partial output, not even a part file: what is left is complete.
    QCOMPARE(QDir(tmp_.filePath("out")).entryList({"*.zephra-part"}, QDir::Files | QDir::Hidden), QStringList{});
    // How many files are left depends on the moment of the signal, so those found are checked for
    // their full length, 4 * 100 / 150 = 2.67 s, and their number isn't fixed.
    const QStringList left = QDir(tmp_.filePath("out")).entryList({"*.wav"}, QDir::Files);
    QVERIFY(!left.contains("s3.wav"));
    for (const QString& name : left)
        checkAudio(tmp_.filePath("out/" + name), 44100, 2, tone.seconds * 100 / 150);
}

// A run killed outright (SIGKILL: nothing is cleaned up) leaves no file under an output's
// name that is not complete; a rerun with --skip-existing converts exactly what is missing,
// and nothing of the part files is left then.
void TestConvertCommand::killedRunResumes()
{
    const QString sources = tmp_.filePath("out/sources");
    QVERIFY(QDir().mkpath(sources));
    fixtures::Tone tone;
    tone.seconds = 3.0;
    QStringList args{"-c", "--defaults", "--format", "mp3", "--tempo", "150", "--jobs", "2", "--to", "@out"};
    const QStringList names{"k1", "k2", "k3", "k4", "k5", "k6"};
    for (const QString& name : names) {
        QVERIFY(fixtures::writeToneWav(sources + "/" + name + ".wav", tone));
        args << sources + "/" + name + ".wav";
    }
    const QDir out(tmp_.filePath("out"));
    const auto finished = [&] { return out.entryList({"*.mp3"}, QDir::Files); };
    // Part files start with a dot, so they are listed only with QDir::Hidden.
    const auto parts = [&] { return out.entryList({"*.zephra-part"}, QDir::Files | QDir::Hidden); };

    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    p.start(ZEPHRA_EXE, expanded(args));
    QVERIFY(p.waitForStarted());
    // Killed while files are being written, once one is finished if that comes in time.
    QDeadlineTimer deadline(60000);
    // Waits for a moment with at least one file finished and another still being written, so that
    // the rerun has both something to skip and something to convert.
    while (p.state() == QProcess::Running && !deadline.hasExpired() && (parts().isEmpty() || finished().isEmpty()))
        QThread::msleep(2);
    QCOMPARE(p.state(), QProcess::Running);
    QVERIFY(!parts().isEmpty());
    QCOMPARE(::kill(pid_t(p.processId()), SIGKILL), 0);
    QVERIFY(p.waitForFinished(60000));
    // Qt reports a process ended by an uncaught signal as a crash, unlike the orderly end in
    // stopSignal.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);

    const QStringList done = finished();
    QVERIFY2(done.size() < names.size(), "killed too late: every file was finished");
    for (const QString& name : done)
        checkAudio(out.filePath(name), 44100, 2, tone.seconds * 100 / 150);

    // The same arguments again, so the outputs get the same names and the finished ones are
    // recognised by them.
    const Run r = run(QStringList{"--skip-existing"} + args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // The two counts have to add up to the six sources: with two files finished before the kill,
    // two are skipped and four converted.
    QCOMPARE(r.errors.count(": skipped: exists"), done.size());
    QCOMPARE(r.errors.count(": converted -> "), names.size() - done.size());
    QCOMPARE(finished().size(), names.size());
    for (const QString& name : finished())
        checkAudio(out.filePath(name), 44100, 2, tone.seconds * 100 / 150);
    QCOMPARE(parts(), QStringList{});
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden).size(), names.size());
}

// The README's recipe with GNU Parallel's local workers: the list handed out in chunks to
// several copies at once, each file converted exactly once, awkward names included (spaces,
// a newline with --null, non-Latin letters, a leading dash).
void TestConvertCommand::filesFromWithParallel_data()
{
    QTest::addColumn<bool>("nul");
    QTest::newRow("newlines") << false;
    QTest::newRow("NULs, a newline in a name") << true;
}

void TestConvertCommand::filesFromWithParallel()
{
    QFETCH(bool, nul);
    const QString sources = tmp_.filePath("out/list sources");
    QVERIFY(QDir().mkpath(sources));
    fixtures::Tone tone;
    tone.seconds = 0.5;
    // Three plain names fill the list up to nine, so that with two names per job five jobs are
    // needed and several run at the same time.
    QStringList names{"plain", "with space", "-dash", "Ünïcødé ñame", "日本語", "tab\there", "x7", "x8", "x9"};
    if (nul)
        names << "new\nline";
    QByteArray list;
    for (const QString& name : names) {
        QVERIFY(fixtures::writeToneWav(sources + "/" + name + ".wav", tone));
        // The terminator follows the last name too. The names are written as the bytes the file
        // system uses, not as a fixed encoding.
        list += QFile::encodeName(sources + "/" + name + ".wav") + (nul ? '\0' : '\n');
    }
    const QString listFile = tmp_.filePath("out/list");
    {
        // The block closes the file and so writes it out before parallel reads it.
        QFile f(listFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(list);
    }
    QDir(tmp_.filePath("converted")).removeRecursively();
    QVERIFY(QDir().mkpath(tmp_.filePath("converted")));
    // Two names per job, three jobs at once.
    const QString command = QStringLiteral("'%1' -c --defaults --format wav --to '%2' --files-from -%3")
                                .arg(ZEPHRA_EXE, tmp_.filePath("converted"), nul ? " --null" : "");
    // --pipe deals the list out on the jobs' standard input, which the command reads through
    // "--files-from -". The citation notice is turned off, as it would mix with the messages
    // counted below.
    QStringList parallel{"--will-cite", "--pipe", "-N", "2", "-j", "3"};
    if (nul)
        parallel << "--recend" << "\\0";  // parallel reads the escape itself
    parallel << command;
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    p.setStandardInputFile(listFile);
    // No shell is involved in starting parallel, but parallel hands the command to one, which is
    // why the paths in it stand in quotes.
    p.start("parallel", parallel);
    QVERIFY(p.waitForFinished(240000));
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    // parallel's own status counts the jobs that failed, so 0 covers every copy of the program.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(errors));
    // The messages of all jobs arrive in this one text. The exact count shows that no name was
    // handed out twice or lost where the list was cut.
    QCOMPARE(errors.count(": converted -> "), names.size());
    QVERIFY2(!errors.contains("skipped") && !errors.contains("failed"), qPrintable(errors));
    QCOMPARE(QDir(tmp_.filePath("converted")).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    for (const QString& name : names) {
        const QString converted = tmp_.filePath("converted/" + name + ".wav");
        QVERIFY2(QFileInfo::exists(converted), qPrintable(name));
        checkAudio(converted, 44100, 2, tone.seconds);
    }
    // The same list read from a file, newline-separated, converts the same files.
    if (!nul) {
        const Run r = run({"-c", "--defaults", "--format", "wav", "--skip-existing", "--to", "@converted",
                           "--files-from", listFile});
        QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
        // Each output exists already, so a skip for every name proves that the list was read
        // completely and led to the same output names.
        QCOMPARE(r.errors.count(": skipped: exists"), names.size());
    }
}

// --recursive: a tree of three levels in name order, a hidden folder and a hidden file left
// out, a link back up followed once.
void TestConvertCommand::recursiveFolders()
{
    const QString tree = tmp_.filePath("out/tree");
    fixtures::Tone tone;
    tone.seconds = 0.3;
    for (const char* file : {"b.wav", "A/a1.wav", "A/deeper/a2.wav", "C/c.wav", ".hidden/h.wav", "A/.h.wav"}) {
        QVERIFY(QDir().mkpath(QFileInfo(tree + "/" + file).absolutePath()));
        QVERIFY(fixtures::writeToneWav(tree + "/" + file, tone));
    }
    // Points from the third level back to the top. Followed without limit, it would yield the same
    // files again and again under longer paths.
    QVERIFY(QFile::link(tree, tree + "/A/deeper/loop"));
    QDir(tmp_.filePath("converted")).removeRecursively();
    QVERIFY(QDir().mkpath(tmp_.filePath("converted")));
    // With a single job the lines of the report come in the order in which the files are taken,
    // which the check below relies on.
    const Run r = run({"-c", "--defaults", "--recursive", "--jobs", "1", "--to", "@converted", tree});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QStringList order;
    for (const QString& line : r.errors.split('\n'))
        if (line.contains(": converted -> "))
            order << QFileInfo(line.section(": converted -> ", 0, 0)).fileName();
    // Files and folders are sorted together, ignoring case: A, b.wav, C. Sorting by character code
    // would put C ahead of b.wav.
    QCOMPARE(order, (QStringList{"a1.wav", "a2.wav", "b.wav", "c.wav"}));
    // Without --keep-folders the outputs of all levels land side by side in the target folder.
    QCOMPARE(QDir(tmp_.filePath("converted")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a1.wav", "a2.wav", "b.wav", "c.wav"}));
}

// An output replaced after its own line and before the album step (the second, longer file
// still converting): the album figures cannot be written to it; the run names the file and
// exits 1.
void TestConvertCommand::albumTagFailure()
{
    const QString sources = tmp_.filePath("out/album sources");
    QVERIFY(QDir().mkpath(sources));
    fixtures::Tone tone;
    tone.seconds = 1.0;
    QVERIFY(fixtures::writeToneWav(sources + "/first.wav", tone));
    // Long enough for the test to replace the first output while the second file is still
    // converting.
    tone.seconds = 90.0;
    QVERIFY(fixtures::writeToneWav(sources + "/second.wav", tone));
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(work_);
    p.start(ZEPHRA_EXE, expanded({"-c", "--format", "mp3", "--replaygain", "--jobs", "1", "--to", "@out",
                                  sources + "/first.wav", sources + "/second.wav"}));
    QVERIFY(p.waitForStarted());
    QString errors;
    QDeadlineTimer deadline(60000);
    // Collects the messages piece by piece until the first file is reported. They are appended,
    // since a line may arrive in parts and the later checks need the whole text.
    while (!errors.contains("first.wav: converted") && p.state() == QProcess::Running && !deadline.hasExpired()) {
        p.waitForReadyRead(1000);
        errors += QString::fromLocal8Bit(p.readAllStandardError());
    }
    // Confirms that the album step is still ahead. If the second file were already reported,
    // replacing the first output would come too late.
    QVERIFY2(errors.contains("first.wav: converted") && !errors.contains("second.wav:"), qPrintable(errors));
    // Replaced by a folder of that name: no tag can be written to it.
    QVERIFY(QFile::remove(tmp_.filePath("out/first.mp3")) && QDir().mkdir(tmp_.filePath("out/first.mp3")));
    QVERIFY(p.waitForFinished(120000));
    errors += QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(errors));
    // The first file has two lines by now: converted when it was done, and failed when its album
    // figures could not be added.
    QVERIFY2(QRegularExpression("first\\.wav: failed: album ReplayGain not written: .*first\\.mp3").match(errors).hasMatch(),
             qPrintable(errors));
    QVERIFY2(errors.contains("second.wav: converted") && !errors.contains("second.wav: failed"), qPrintable(errors));
    // The file still counts as converted, since its audio was finished, and the missing album
    // figures are counted apart.
    QVERIFY2(errors.trimmed().endsWith("2 converted, 1 without album ReplayGain"), qPrintable(errors));
}

// A library tree of three levels (a hidden folder and a link loop in it) named from its tags
// below the source's own folders: fields that are empty fall back, separators and refused
// characters inside a field are replaced, two sources that give one name get two outputs.
void TestConvertCommand::libraryTree()
{
    const QString lib = tmp_.filePath("out/lib");
    fixtures::Tone tone;
    tone.seconds = 0.4;
    // A track of 0 stands for no track number. The two files in Mixes have the same fields on
    // purpose, so the pattern gives them the same name.
    const struct {
        const char* file;
        const char* artist;
        const char* albumArtist;
        const char* title;
        int track;
    } files[] = {{"Band A/Album 1/t1.wav", "Band A", "", "Intro: Part/1", 1},
                 {"Band A/Album 1/t2.wav", "Band A", "", "", 2},
                 {"Mixes/x.wav", "Solo", "Various", "日本語", 0},
                 {"Mixes/y.wav", "Solo", "Various", "日本語", 0},
                 {".hidden/h.wav", "Hidden", "", "h", 1}};
    for (const auto& f : files) {
        const QString path = lib + "/" + QString::fromUtf8(f.file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(fixtures::writeToneWav(path, tone));
        tags::Tags t;
        t.artist = QString::fromUtf8(f.artist);
        t.albumArtist = QString::fromUtf8(f.albumArtist);
        t.title = QString::fromUtf8(f.title);
        t.track = f.track;
        QCOMPARE(tags::writeTags(path, "Wav", t), QString());
    }
    QVERIFY(QFile::link(lib, lib + "/Mixes/loop"));
    QDir(tmp_.filePath("converted")).removeRecursively();
    QVERIFY(QDir().mkpath(tmp_.filePath("converted")));
    // --keep-folders and the pattern work together: the source's folder below lib comes first, and
    // the folder and name made from the tags follow inside it.
    const Run r = run({"-c", "--defaults", "--recursive", "--keep-folders", "--name-pattern",
                       "{albumartist}/{track:02} - {title}", "--jobs", "1", "--to", "@converted", lib});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // With no album artist the artist is used, track 1 becomes "01", and ':' and '/' turn into
    // '_'. The second file has no title and takes its file name, t2. In Mixes the empty track
    // number takes the " - " after it along, so just the title is left.
    const QStringList expected{"Band A/Album 1/Band A/01 - Intro_ Part_1.wav", "Band A/Album 1/Band A/02 - t2.wav",
                               "Mixes/Various/日本語-CONVERTED.wav", "Mixes/Various/日本語.wav"};
    QStringList found;
    QDirIterator it(tmp_.filePath("converted"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(tmp_.filePath("converted")).relativeFilePath(it.next());
    // The directory iterator promises no order, so the list is sorted before it is compared.
    found.sort();
    QCOMPARE(found, expected);
    const QString first = tmp_.filePath("converted/") + expected.first();
    checkAudio(first, 44100, 2, tone.seconds);
    tags::Tags t;
    QCOMPARE(tags::readTags(first, t), QString());
    // The replacement concerns the file name alone, and the tag is carried over unchanged.
    QCOMPARE(t.title, QString("Intro: Part/1"));
    // The sources' own names stay as they were.
    QVERIFY(QFileInfo::exists(lib + "/Band A/Album 1/t1.wav"));
}

// Presets: saved, found whatever the letter case, renamed and deleted; the program's own
// ones can be neither; --preset starts from one (a shipped one, a user's), and a name that
// is none is a usage error that names them.
void TestConvertCommand::presets()
{
    // The folder where the program itself looks for presets under the test's environment, so those
    // saved here through the functions are found by the runs further down.
    const QString folder = tmp_.filePath("config/ZephraAudioConverter/presets/");
    QStringList car{"ComboBox1=1"};  // MP3
    car << QStringLiteral("ComboBox8=2");  // 192 Kbps
    Preset mine{"Mine/Car", presetLinesOf(car), false};
    QCOMPARE(savePreset(mine, folder), QString());
    // A slash can't be part of a file name, so it is stored as its percent code, %2F, and the
    // preset keeps the name the user gave.
    QVERIFY(QFileInfo::exists(folder + "Mine%2FCar.preset"));
    QCOMPARE(renamePreset("mine/car", "Car 2", folder), QString());
    const std::optional<Preset> found = findPreset("car 2", folder);
    QVERIFY(found && !found->shipped);
    QCOMPARE(found->name, QString("Car 2"));
    // The preset's lines go over the given ones: its ComboBox1=1 replaces the 0, while Edit1,
    // which it doesn't contain, stays. A preset thus leaves the chosen folder alone.
    const QStringList lines = withPreset({"ComboBox1=0", "Edit1=/elsewhere"}, *found);
    QCOMPARE(savedFormat(lines), OutputFormat::Mp3);
    QCOMPARE(savedTarget(lines, OutputFormat::Mp3).bitrate, 192000);
    QCOMPARE(settingsfile::FindValue(lines, "Edit1"), std::optional<QString>("/elsewhere"));
    QStringList names;
    for (const Preset& p : listPresets(folder))
        names << p.name;
    QVERIFY2(names.contains("Car 2") && names.contains("Phone: Opus 96 kbps") && !names.contains("Mine/Car"),
             qPrintable(names.join(", ")));
    // These functions return a message when they refuse, so a text that isn't empty is the
    // expected outcome here.
    QVERIFY(!deletePreset("Archive: FLAC 8", folder).isEmpty());
    QVERIFY(!renamePreset("Archive: FLAC 8", "x", folder).isEmpty());
    // A user's preset can't take a shipped name either, even in other letter case. As lookups
    // ignore the case, the two could not be told apart.
    QVERIFY(!renamePreset("Car 2", "archive: flac 8", folder).isEmpty());

    Run r = run({"-c", "--preset", "Phone: Opus 96 kbps", "--to", "@out", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    checkAudio(tmp_.filePath("out/tone.opus"), 48000, 2, kToneSeconds);
    r = run({"-c", "--preset", "CAR 2", "--to", "@out", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    const qint64 bytes = QFileInfo(tmp_.filePath("out/tone.mp3")).size();
    // 192000 bits are 24000 bytes for the one second, and 15 % either way leaves room for tags and
    // padding.
    QVERIFY2(qAbs(bytes * 8 / kToneSeconds - 192000) < 192000 * 0.15, qPrintable(QString::number(bytes)));
    // An option given changes the preset.
    r = run({"-c", "--preset", "Car 2", "--bitrate", "96", "--to", "@out", "--overwrite", "tone.wav"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    // 96 kbps is half the preset's rate, so the file should shrink to about half. Three quarters
    // as the limit allows for the parts that don't shrink.
    QVERIFY(QFileInfo(tmp_.filePath("out/tone.mp3")).size() < bytes * 3 / 4);

    QCOMPARE(deletePreset("Car 2", folder), QString());
    r = run({"-c", "--preset", "Car 2", "--to", "@out", "tone.wav"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.errors.contains("--preset Car 2: must be one of") && r.errors.contains("\"Archive: FLAC 8\""),
             qPrintable(r.errors));
}

// Builds the main function around a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
