// The commands without a window as a script uses them: --analyze's table and the --convert
// lines read back by a TSV reader, the formats that need the engine's plug-ins, names that
// are not UTF-8, a German locale, a full output device, stop signals at start-up and the
// reasons of empty figures. The real program, with no display.
#include "support/audiofixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// A TSV reader's view of text: rows on "\n", fields on "\t", and in each field "\t", "\n",
// "\r" and "\\" taken back to the characters they stand for (other escapes as they are).
QList<QStringList> readTsv(const QByteArray& text)
{
    QList<QStringList> rows;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList fields;
        for (const QByteArray& raw : line.split('\t')) {
            QByteArray field;
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] != '\\' || i + 1 == raw.size()) {
                    field += raw[i];
                    continue;
                }
                const char next = raw[++i];
                switch (next) {
                case 't': field += '\t'; break;
                case 'n': field += '\n'; break;
                case 'r': field += '\r'; break;
                case '\\': field += '\\'; break;
                default: field += '\\'; field += next;
                }
            }
            fields << QString::fromUtf8(field);
        }
        rows << fields;
    }
    return rows;
}

// A float WAV (IEEE, 32-bit) of interleaved samples, taken as they are.
bool writeFloatWav(const QString& path, int rate, int channels, const std::vector<float>& samples)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto u32 = [&](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const quint32 data = quint32(samples.size() * sizeof(float));
    f.write("RIFF");
    u32(36 + data);
    f.write("WAVEfmt ");
    u32(16);
    u16(3);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 4));
    u16(quint16(channels * 4));
    u16(32);
    f.write("data");
    u32(data);
    f.write(reinterpret_cast<const char*>(samples.data()), qint64(data));
    return f.error() == QFile::NoError;
}

// Noise with a beat every 0.5 s, long enough that its analysis is still running when a
// signal comes.
std::vector<float> longPiece(double seconds)
{
    std::mt19937 noise(3);
    std::uniform_real_distribution<float> white(-0.2f, 0.2f);
    std::vector<float> s(std::size_t(seconds * 44100) * 2);
    for (std::size_t f = 0; f < s.size() / 2; ++f) {
        const double t = double(f) / 44100;
        const float v = white(noise) * float(std::exp(-std::fmod(t, 0.5) / 0.05));
        s[2 * f] = s[2 * f + 1] = v;
    }
    return s;
}

// True once process pid catches signal (its handler is installed), within the deadline.
bool catches(qint64 pid, int signal, QDeadlineTimer deadline)
{
    while (!deadline.hasExpired()) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                if (ok && (mask >> (signal - 1)) & 1)
                    return true;
            }
        }
        QThread::msleep(1);
    }
    return false;
}

}  // namespace

class TestAnalyzeCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pluginFormats_data();
    void pluginFormats();
    void namesReadBack_data();
    void namesReadBack();
    void undecodableNames_data();
    void undecodableNames();
    void locales_data();
    void locales();
    void languages_data();
    void languages();
    void fullOutput_data();
    void fullOutput();
    void earlySignal_data();
    void earlySignal();
    void emptyFigures_data();
    void emptyFigures();

private:
    QProcessEnvironment environment() const;
    Run run(const QStringList& args, const QProcessEnvironment& env = {}, const QString& outputFile = {});

    QTemporaryDir tmp_;
    QString work_;
    QString out_;
};

void TestAnalyzeCommand::initTestCase()
{
    QVERIFY(tmp_.isValid());
    QVERIFY(QFileInfo(ZEPHRA_EXE).isExecutable());
    work_ = tmp_.filePath("work");
    out_ = tmp_.filePath("out");
    QVERIFY(QDir().mkpath(work_));
    // A 1 kHz sine at -20 dBFS on both channels: -20.0 LUFS.
    fixtures::Tone tone;
    tone.frequency = 1000.0;
    tone.seconds = 2.0;
    tone.amplitude = 0.1;
    QVERIFY(fixtures::writeToneWav(work_ + "/tone.wav", tone));
}

void TestAnalyzeCommand::init()
{
    QDir(out_).removeRecursively();
    QVERIFY(QDir().mkpath(out_));
}

QProcessEnvironment TestAnalyzeCommand::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("HOME", tmp_.path());
    env.insert("XDG_CONFIG_HOME", tmp_.filePath("config"));
    env.insert("XDG_CACHE_HOME", tmp_.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", tmp_.path());
    return env;
}

Run TestAnalyzeCommand::run(const QStringList& args, const QProcessEnvironment& env, const QString& outputFile)
{
    QProcess p;
    p.setProcessEnvironment(env.isEmpty() ? environment() : env);
    p.setWorkingDirectory(work_);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(ZEPHRA_EXE, args);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAllStandardOutput();
    r.errors = p.readAllStandardError();
    return r;
}

// Formats the engine decodes through its plug-ins, from the command line as from the window.
void TestAnalyzeCommand::pluginFormats_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("M4A") << "m4a";
    QTest::newRow("WMA") << "wma";
}

void TestAnalyzeCommand::pluginFormats()
{
    QFETCH(QString, extension);
    const QString source = work_ + "/plugin." + extension;
    fixtures::Tone tone;
    tone.frequency = 1000.0;
    tone.seconds = 3.0;
    tone.amplitude = 0.1;
    QVERIFY(fixtures::makeToneFile(source, tone));

    const Run analyzed = run({"--analyze", source});
    QVERIFY2(analyzed.exitCode == 0, analyzed.errors.constData());
    const QList<QStringList> rows = readTsv(analyzed.output);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][0], source);
    // The -20.0 LUFS sine, through a lossy encoder.
    QVERIFY2(std::abs(rows[1][3].toDouble() + 20.0) < 0.5, qPrintable(rows[1].join('|')));

    const Run converted = run({"--convert", "--defaults", "--format", "wav", "--to", out_, source});
    QVERIFY2(converted.exitCode == 0, converted.errors.constData());
    const fixtures::Decoded d = fixtures::decodeFile(out_ + "/plugin.wav");
    QVERIFY(d.ok());
    QCOMPARE(d.rate, 44100);
    QCOMPARE(d.channels, 2);
    QVERIFY2(std::abs(d.seconds() - tone.seconds) < 0.1, qPrintable(QString::number(d.seconds())));
}

// A name with a tab or a newline stays one field of one row, in the table and in the
// conversion's line, and reads back as the name.
void TestAnalyzeCommand::namesReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tab") << "a\tb.wav";
    QTest::newRow("newline") << "a\nb.wav";
    QTest::newRow("backslash and carriage return") << "a\\t\rb.wav";
}

void TestAnalyzeCommand::namesReadBack()
{
    QFETCH(QString, name);
    const QString source = work_ + "/" + name;
    QVERIFY(QFile::copy(work_ + "/tone.wav", source));

    const Run analyzed = run({"--analyze", source, work_ + "/tone.wav"});
    QVERIFY2(analyzed.exitCode == 0, analyzed.errors.constData());
    const QList<QStringList> rows = readTsv(analyzed.output);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringList({"file", "bpm", "key", "loudness_lufs", "range_lu", "true_peak_dbtp", "note", "tuning_hz"}));
    for (const QStringList& row : rows)
        QCOMPARE(row.size(), 8);
    QCOMPARE(rows[1][0], source);
    QCOMPARE(rows[1][3], QStringLiteral("-20.0"));
    QCOMPARE(rows[2][0], work_ + "/tone.wav");

    const Run converted = run({"--convert", "--defaults", "--format", "wav", "--to", out_, source});
    QVERIFY2(converted.exitCode == 0, converted.errors.constData());
    const QList<QStringList> lines = readTsv(converted.errors);
    QCOMPARE(lines.size(), 2);  // the file's line and the summary
    const QString line = lines[0].join('\t');
    const QString separator = QStringLiteral(": converted -> ");
    QVERIFY2(line.contains(separator), qPrintable(line));
    QCOMPARE(line.section(separator, 0, 0), source);
    const QString output = line.section(separator, 1);
    QCOMPARE(output, out_ + "/" + name);
    QVERIFY(fixtures::decodeFile(output).ok());
    QVERIFY(QFile::remove(source));
}

// caf\xe9.wav, a Latin-1 name, in a folder and on the command line (named through the shell,
// which passes bytes as they are), and café.wav, valid UTF-8: converted or analysed under
// the name's own bytes, the output named with them, the name shown with "\xE9".
void TestAnalyzeCommand::undecodableNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("base");   // the source's name without ".wav", as bytes
    QTest::addColumn<QString>("shown");     // that name as the lines show it
    QTest::newRow("--convert wav, in a folder") << "--convert" << "wav" << true << QByteArray("caf\xe9") << "caf\\xE9";
    QTest::newRow("--convert mp3, named") << "--convert" << "mp3" << false << QByteArray("caf\xe9") << "caf\\xE9";
    QTest::newRow("--convert wav, named") << "--convert" << "wav" << false << QByteArray("\xff\xfe-\xc3") << "\\xFF\\xFE-\\xC3";
    QTest::newRow("--analyze, named") << "--analyze" << "" << false << QByteArray("caf\xe9") << "caf\\xE9";
    QTest::newRow("--convert mp3, UTF-8") << "--convert" << "mp3" << false << QByteArray("caf\xc3\xa9") << "caf\u00e9";
    QTest::newRow("--analyze, UTF-8") << "--analyze" << "" << false << QByteArray("caf\xc3\xa9") << "caf\u00e9";
}

void TestAnalyzeCommand::undecodableNames()
{
    QFETCH(QString, command);
    QFETCH(QString, format);
    QFETCH(bool, folder);
    QFETCH(QByteArray, base);
    QFETCH(QString, shown);
    const QString dir = tmp_.filePath(QStringLiteral("names-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(dir));
    const QByteArray name = QFile::encodeName(dir) + "/" + base + ".wav";
    const QByteArray output = QFile::encodeName(out_) + "/" + base + "." + format.toLatin1();
    // Qt lists no such names, so neither would QTemporaryDir remove them.
    const auto removeNames = qScopeGuard([&] {
        ::unlink(name.constData());
        ::unlink(output.constData());
    });
    {
        QFile tone(work_ + "/tone.wav");
        QVERIFY(tone.open(QIODevice::ReadOnly));
        const QByteArray bytes = tone.readAll();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), std::size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    QStringList args{"-c", "exec \"$0\" \"$@\" \"$(printf \"$NAME\")\"", ZEPHRA_EXE, command};
    if (command == "--convert")
        args << "--defaults" << "--format" << format << "--to" << out_;
    QByteArray printed;  // the name as printf's format: each byte octal
    for (const char c : base)
        printed += "\\" + QByteArray::number(uchar(c), 8);
    QProcessEnvironment env = environment();
    env.insert("NAME", folder ? dir : dir + "/" + QString::fromLatin1(printed) + ".wav");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("/bin/sh", args);
    QVERIFY(p.waitForFinished(120000));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    const QByteArray table = p.readAllStandardOutput();
    QVERIFY2(p.exitCode() == 0, qPrintable(errors));
    const QString source = dir + "/" + shown + ".wav";
    if (command == "--analyze") {
        const QList<QStringList> rows = readTsv(table);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][0], source);  // the reader leaves "\x" as it is
        QCOMPARE(rows[1][3], QStringLiteral("-20.0"));  // the tone's loudness: the file itself was read
    } else {
        const QString line = source + ": converted -> " + out_ + "/" + shown + "." + format;
        QVERIFY2(errors.contains(line), qPrintable(errors));
        // The output under the source's own bytes, decoded back through a plain name.
        struct stat st {};
        QVERIFY(::lstat(output.constData(), &st) == 0 && S_ISREG(st.st_mode));
        const QString plain = out_ + "/plain." + format;
        QVERIFY(::symlink(output.constData(), QFile::encodeName(plain).constData()) == 0);
        const fixtures::Decoded d = fixtures::decodeFile(plain);
        QVERIFY(::unlink(QFile::encodeName(plain).constData()) == 0);
        QVERIFY(d.ok());
        QCOMPARE(d.rate, 44100);
        QCOMPARE(d.channels, 2);
        QVERIFY2(std::abs(d.seconds() - 2.0) < 0.05, qPrintable(QString::number(d.seconds())));
        QVERIFY2(std::abs(fixtures::dominantFrequency(d, 0.5, 1.5) - 1000.0) < 2.0,
                 qPrintable(QString::number(fixtures::dominantFrequency(d, 0.5, 1.5))));
        // No other output: the name reached the file system as itself, not as another.
        QList<QByteArray> written;
        if (DIR* d = ::opendir(QFile::encodeName(out_).constData())) {
            while (const dirent* e = ::readdir(d))
                if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                    written << QByteArray(e->d_name);
            ::closedir(d);
        }
        QCOMPARE(written, QList<QByteArray>{output.mid(output.lastIndexOf('/') + 1)});
    }
    // The source is still there.
    QVERIFY(::access(name.constData(), R_OK) == 0);
}

// Figures and notes with "." and times with ":" whatever the locale's separators: German
// writes "2,5", Finnish "2,5" and "0.05" for five seconds past midnight.
void TestAnalyzeCommand::locales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sourceEnds");  // the note in the locale's language, if translated
    QTest::newRow("German") << "de_DE" << "die Quelle endet bei 00:05 der angegebenen 01:00";
    QTest::newRow("Finnish") << "fi_FI" << "the source ends at 00:05 of the 01:00 it states";
}

void TestAnalyzeCommand::locales()
{
    QFETCH(QString, locale);
    QFETCH(QString, sourceEnds);
    const QString locales = tmp_.filePath("locales");
    QVERIFY(QDir().mkpath(locales));
    // Compiled here from the system's locale sources (package locales), into a folder of the test's own.
    QVERIFY(fixtures::runProgram("localedef", {"-i", locale, "-f", "UTF-8", locales + "/" + locale + ".UTF-8"}));
    QProcessEnvironment env = environment();
    env.insert("LOCPATH", locales);
    env.insert("LC_ALL", locale + ".UTF-8");
    {
        QProcess printf;
        printf.setProcessEnvironment(env);
        printf.start("/usr/bin/printf", {"%.1f", "2.5"});
        QVERIFY(printf.waitForFinished(10000));
        QCOMPARE(printf.readAllStandardOutput(), QByteArray("2,5"));  // the locale is in force
    }
    const QString beat = work_ + "/beat.wav";
    if (!QFileInfo::exists(beat))
        QVERIFY(fixtures::writeSamplesWav(beat, 44100, 2, longPiece(12)));
    // A 5 s WAV whose header states 60 s: its note gives times.
    const QString cut = work_ + "/cut.wav";
    if (!QFileInfo::exists(cut)) {
        fixtures::Tone tone;
        tone.seconds = 5.0;
        QVERIFY(fixtures::writeToneWav(cut, tone));
        QFile f(cut);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const quint32 data = qToLittleEndian(quint32(60 * 44100 * 4)), riff = qToLittleEndian(quint32(36 + 60 * 44100 * 4));
        QVERIFY(f.seek(4) && f.write(reinterpret_cast<const char*>(&riff), 4) == 4);
        QVERIFY(f.seek(40) && f.write(reinterpret_cast<const char*>(&data), 4) == 4);
    }

    const Run analyzed = run({"--analyze", beat, work_ + "/tone.wav"}, env);
    QVERIFY2(analyzed.exitCode == 0, analyzed.errors.constData());
    const QList<QStringList> rows = readTsv(analyzed.output);
    QCOMPARE(rows.size(), 3);
    const QRegularExpression figure("^-?\\d+\\.\\d$");
    QVERIFY2(figure.match(rows[1][1]).hasMatch(), qPrintable(rows[1].join('|')));  // the beat's tempo
    for (const QStringList& row : rows.mid(1))
        for (int column : {3, 4, 5})
            QVERIFY2(figure.match(row[column]).hasMatch(), qPrintable(row.join('|')));

    // 300 BPM is beyond the tempo range for the beat's 120: the note gives the tempo reached.
    const Run converted = run({"--convert", "--defaults", "--format", "wav", "--to-bpm", "300", "--loudness", "-23",
                               "--overwrite", "--to", out_, beat, cut},
                              env);
    QVERIFY2(converted.exitCode == 0, converted.errors.constData());
    const QString errors = QString::fromUtf8(converted.errors);
    QVERIFY2(errors.contains(QRegularExpression("\\d\\.\\d")), qPrintable(errors));
    QVERIFY2(!errors.contains(QRegularExpression("\\d,\\d")), qPrintable(errors));
    QVERIFY2(errors.contains(sourceEnds), qPrintable(errors));
}

// The language follows LANGUAGE, then LC_ALL, LC_MESSAGES and LANG: --help and the usage
// errors come translated, with Qt's own words (the parser's) in the same language, while
// --analyze's table stays byte for byte what the C locale gives.
void TestAnalyzeCommand::languages_data()
{
    QTest::addColumn<QStringList>("variables");  // NAME=value
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");  // on standard output, or standard error for exit status 2
    QTest::newRow("English") << QStringList{"LANG=C.UTF-8"} << QStringList{"--help"}
                             << QStringList{"Usage: zephra-audio-converter [options]", "converts audio files in a batch",
                                            "Displays help on commandline options."};
    QTest::newRow("LANGUAGE=de") << QStringList{"LANG=C.UTF-8", "LANGUAGE=de"} << QStringList{"--help"}
                                 << QStringList{"Aufruf: zephra-audio-converter [Optionen]",
                                                "konvertiert Audiodateien stapelweise",
                                                "Zeigt Hilfe zu den Kommandozeilenoptionen an."};
    QTest::newRow("LC_MESSAGES=fr_FR") << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"}
                                       << QStringList{"--convert", "--help"}
                                       << QStringList{"Convertit des fichiers audio depuis un terminal",
                                                      "Tempo en pourcentage de celui de la source"};
    QTest::newRow("LANG=es_ES") << QStringList{"LANG=es_ES.UTF-8"} << QStringList{"--convert", "--tempo", "20", "x.wav"}
                                << QStringList{"--tempo 20: debe ser un número entero de 50 a 200"};
    QTest::newRow("LANG=pt_BR") << QStringList{"LANG=pt_BR.UTF-8"} << QStringList{"--analyze"}
                                << QStringList{"--analyze precisa de pelo menos um arquivo", "Uso: zephra-audio-converter"};
}

void TestAnalyzeCommand::languages()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    QProcessEnvironment env = environment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(name);
    for (const QString& variable : variables)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    const Run r = run(args, env);
    QVERIFY(r.exitCode == 0 || r.exitCode == 2);
    const QString text = QString::fromUtf8(r.exitCode == 0 ? r.output : r.errors);
    for (const QString& e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + "\n--- not in ---\n" + text));

    // The table is the same in every language and locale.
    if (QTest::currentDataTag() != QLatin1String("LANGUAGE=de"))
        return;
    QProcessEnvironment c = environment();
    c.insert("LC_ALL", "C");
    const QString locales = tmp_.filePath("locales");
    QVERIFY(QDir().mkpath(locales));
    if (!QFileInfo::exists(locales + "/de_DE.UTF-8"))
        QVERIFY(fixtures::runProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"}));
    env.insert("LOCPATH", locales);
    env.insert("LC_ALL", "de_DE.UTF-8");
    const Run german = run({"--analyze", work_ + "/tone.wav"}, env);
    const Run plain = run({"--analyze", work_ + "/tone.wav"}, c);
    QCOMPARE(german.exitCode, 0);
    QVERIFY(plain.output.contains("\t-20.0\t"));
    QCOMPARE(german.output, plain.output);
}

// Output that cannot be written is a failure with its reason, not a silent success.
void TestAnalyzeCommand::fullOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--analyze") << QStringList{"--analyze", "tone.wav"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--convert --help") << QStringList{"--convert", "--help"};
}

void TestAnalyzeCommand::fullOutput()
{
    QFETCH(QStringList, args);
    const Run r = run(args, {}, "/dev/full");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.contains("could not be written: No space left on device"), r.errors.constData());
}

// A stop signal as soon as the command can take it, before the engine or any file: the
// command ends as interrupted, not by the signal's default action.
void TestAnalyzeCommand::earlySignal_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::newRow("--analyze, SIGTERM") << "--analyze" << int(SIGTERM);
    QTest::newRow("--analyze, SIGINT") << "--analyze" << int(SIGINT);
    QTest::newRow("--analyze, SIGHUP") << "--analyze" << int(SIGHUP);
    QTest::newRow("--convert, SIGTERM") << "--convert" << int(SIGTERM);
    QTest::newRow("--convert, SIGHUP") << "--convert" << int(SIGHUP);
}

void TestAnalyzeCommand::earlySignal()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
    const QString source = work_ + "/long.wav";
    if (!QFileInfo::exists(source))
        QVERIFY(fixtures::writeSamplesWav(source, 44100, 2, longPiece(120)));
    QStringList args{command};
    if (command == "--convert")
        args << "--defaults" << "--format" << "flac" << "--to" << out_;
    args << source;
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(ZEPHRA_EXE, args);
    QVERIFY(p.waitForStarted());
    QVERIFY(catches(p.processId(), signal, QDeadlineTimer(30000)));
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray errors = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 130, errors.constData());
    QVERIFY2(errors.contains("interrupted"), errors.constData());
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QCOMPARE(QDir(out_).entryList(QDir::Files), QStringList());
}

// An empty figure says why.
void TestAnalyzeCommand::emptyFigures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    QTest::addColumn<float>("special");  // one sample of this value in a -20 dBFS sine; 0: none
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("note");
    QTest::newRow("digital silence") << "silence" << 44100 * 5 << 0.0f << true << "digital silence";
    QTest::newRow("one sample") << "one" << 1 << 0.0f << false << "shorter than 400 ms";
    QTest::newRow("10 ms") << "ten" << 441 << 0.0f << false << "shorter than 400 ms";
    QTest::newRow("Inf") << "inf" << 44100 * 3 << std::numeric_limits<float>::infinity() << false << "not finite";
    QTest::newRow("steady tone, 3 s") << "short-tone" << 44100 * 3 << 0.0f << false << "shorter than 8 s: no tempo";
    QTest::newRow("steady tone, 10 s") << "tone" << 44100 * 10 << 0.0f << false << "no steady beat: no tempo";
}

void TestAnalyzeCommand::emptyFigures()
{
    QFETCH(QString, name);
    QFETCH(int, frames);
    QFETCH(float, special);
    QFETCH(bool, silent);
    QFETCH(QString, note);
    std::vector<float> samples(std::size_t(frames) * 2);
    if (!silent)
        for (int f = 0; f < frames; ++f)
            samples[2 * std::size_t(f)] = samples[2 * std::size_t(f) + 1] =
                0.1f * float(std::cos(2 * M_PI * 1000.0 * f / 44100));
    if (special != 0.0f)
        samples[samples.size() / 2] = special;
    const QString source = work_ + "/empty-" + name + ".wav";
    QVERIFY(writeFloatWav(source, 44100, 2, samples));
    const Run r = run({"--analyze", source});
    QVERIFY2(r.exitCode == 0, r.errors.constData());
    const QList<QStringList> rows = readTsv(r.output);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].size(), 8);
    QVERIFY2(rows[1][6].contains(note), qPrintable(rows[1].join('|')));
}

QTEST_GUILESS_MAIN(TestAnalyzeCommand)
#include "tst_analyzecommand.moc"
