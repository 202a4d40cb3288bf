// The failures of a conversion that must leave no file behind and say why: a missing or
// stuck encoder, bad sources and outputs, a full disk, a source cut short, a destination
// removed while converting.
#include "conversiontest.h"

#include <QtEndian>

void ConversionTest::missingEncoder_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("mp3") << "Mp3" << "The MP3 encoder 'lame' was not found; install the lame package.";
    QTest::newRow("ogg") << "Ogg" << "The OGG encoder 'oggenc' was not found; install the vorbis-tools package.";
    QTest::newRow("flac") << "Flac" << "The FLAC encoder 'flac' was not found; install the flac package.";
    QTest::newRow("opus") << "Opus" << "The Opus encoder 'opusenc' was not found; install the opus-tools package.";
}

void ConversionTest::missingEncoder()
{
    QFETCH(QString, format);
    QFETCH(QString, reason);
    QTemporaryDir emptyBin, outDir;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    NullConversionSink sink;
    const ConversionOutcome outcome =
        convertFile(outDir.filePath("out." + format.toLower()), tone44, settingsFor(format, 44100, 2), sink);
    qputenv("PATH", oldPath);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, reason);
    QVERIFY(entries(outDir.path()).isEmpty());
}

void ConversionTest::badSourceOrOutput()
{
    QTemporaryDir dir;
    NullConversionSink sink;
    auto fails = [&](const QString& out, const QString& src, const ConversionSettings& s) {
        const ConversionOutcome o = convertFile(out, src, s, sink);
        if (o.status != ConversionOutcome::Failed || o.reason.isEmpty() || o.reason.contains('\n'))
            qWarning() << "unexpected outcome" << o.status << o.reason;
        return o.status == ConversionOutcome::Failed && !o.reason.isEmpty() && !o.reason.contains('\n');
    };

    // A source that cannot be decoded: no output, for every format; an existing output stays as it was.
    const QString garbage = dir.filePath("garbage.mp3");
    {
        QFile g(garbage);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4000, 'x'));
    }
    for (const QString format : {"Wav", "Mp3", "Ogg", "Wma"}) {
        const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
        QVERIFY2(fails(dir.filePath("g." + format.toLower()), garbage, settingsFor(format, 44100, 2, bitrate)),
                 qPrintable(format));
        QVERIFY2(fails(dir.filePath("g." + format.toLower()), garbage, settingsFor(format, 22050, 1, firstWmaRate(22050, 1))),
                 qPrintable(format));
        QVERIFY(!QFileInfo::exists(dir.filePath("g." + format.toLower())));
    }
    const QString keep = dir.filePath("keep.wav");
    {
        QFile k(keep);
        QVERIFY(k.open(QIODevice::WriteOnly));
        k.write("precious");
    }
    QVERIFY(fails(keep, garbage, settingsFor("Wav", 44100, 2)));
    QFile k(keep);
    QVERIFY(k.open(QIODevice::ReadOnly));
    QCOMPARE(k.readAll(), QByteArray("precious"));
    k.close();

    // A missing source.
    QVERIFY(fails(dir.filePath("m.wav"), dir.filePath("nothing.wav"), settingsFor("Wav", 44100, 2)));
    // A folder that does not exist, an output that is a folder, the source itself.
    QVERIFY(fails(dir.filePath("no/such/folder/o.mp3"), tone44, settingsFor("Mp3", 44100, 2)));
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
    QVERIFY(fails(dir.filePath("folder.wav"), tone44, settingsFor("Wav", 44100, 2)));
    QVERIFY(QFileInfo(dir.filePath("folder.wav")).isDir());
    const QString self = dir.filePath("self.wav");
    QVERIFY(QFile::copy(tone44, self));
    const QByteArray before = [&] { QFile f(self); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QVERIFY(fails(dir.path() + "/./self.wav", self, settingsFor("Wav", 8000, 1)));
    QCOMPARE([&] { QFile f(self); f.open(QIODevice::ReadOnly); return f.readAll(); }(), before);
    // A WMA bit rate the encoder does not offer.
    QVERIFY(fails(dir.filePath("rate.wma"), tone44, settingsFor("Wma", 44100, 2, 7000)));
    QVERIFY(!QFileInfo::exists(dir.filePath("rate.wma")));

    // A read-only file system (we may run as root, for whom permissions do not count).
    QTemporaryDir ro;
    if (::mount("zephra-test", QFile::encodeName(ro.path()).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
        QVERIFY(fails(ro.filePath("o.mp3"), tone44, settingsFor("Mp3", 44100, 2)));
        QVERIFY(fails(ro.filePath("o.wav"), tone44, settingsFor("Wav", 44100, 2)));
        QVERIFY(entries(ro.path()).isEmpty());
        ::umount(QFile::encodeName(ro.path()).constData());
    } else {
        qInfo("read-only mount not available: skipped that case");
    }
}

void ConversionTest::fullDisk_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("existing");  // the output existed before: it stays as it was
    QTest::newRow("wav") << "Wav" << false;
    QTest::newRow("wav over an existing file") << "Wav" << true;
    QTest::newRow("mp3") << "Mp3" << false;
    QTest::newRow("ogg") << "Ogg" << false;
    QTest::newRow("wma") << "Wma" << false;
}

void ConversionTest::fullDisk()
{
    QFETCH(QString, format);
    QFETCH(bool, existing);
    QTemporaryDir small;
    const QByteArray where = QFile::encodeName(small.path());
    if (::mount("zephra-test", where.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("cannot mount a small tmpfs here");
    const QString output = small.filePath("full." + format.toLower());
    if (existing) {
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    NullConversionSink sink;
    const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, music, settingsFor(format, 44100, 2, bitrate, 10), sink);
    const QStringList left = entries(small.path());
    QByteArray kept;
    if (QFile f(output); existing && f.open(QIODevice::ReadOnly))
        kept = f.readAll();
    ::umount(where.constData());
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QVERIFY(!outcome.reason.isEmpty());
    qInfo() << format << "reason:" << outcome.reason;
    // Nothing of the new output (its part file) is left; an output that was there is untouched.
    QCOMPARE(left, existing ? QStringList{"full." + format.toLower()} : QStringList{});
    if (existing)
        QCOMPARE(kept, QByteArray("old"));
}


// Truncates a file at the first pump, as a source cut short (or a share that went away)
// while it is being converted.
class TruncatingSink : public NullConversionSink {
public:
    TruncatingSink(QString file, qint64 size) : file(std::move(file)), size(size) {}
    void pump() override
    {
        if (!done)
            done = QFile::resize(file, size);
    }
    QString file;
    qint64 size;
    bool done = false;
};

void ConversionTest::sourceCutShortFails_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("rate");
    QTest::newRow("wav") << "Wav" << 44100;
    QTest::newRow("wav through the mixer") << "Wav" << 22050;
    QTest::newRow("mp3") << "Mp3" << 44100;
    QTest::newRow("ogg") << "Ogg" << 44100;
    QTest::newRow("wma") << "Wma" << 44100;
}

// A 60 s source that becomes unreadable after 5 s fails with the time where reading
// stopped, and leaves no output; it is never reported as converted.
void ConversionTest::sourceCutShortFails()
{
    QFETCH(QString, format);
    QFETCH(int, rate);
    const QString long60 = tmp.filePath("long60.wav");
    if (!QFileInfo::exists(long60))
        QVERIFY(fixtures::writeToneWav(long60, Tone{440, 60, 44100, 2, 0.5, 0}));
    const QString source = tmp.filePath("cut-short.wav");
    QFile::remove(source);
    QVERIFY(QFile::copy(long60, source));
    const QString output = tmp.filePath("cut-short-out." + format.toLower());
    TruncatingSink sink(source, 44 + 5 * 44100 * 4);
    const int bitrate = format == "Wma" ? firstWmaRate(rate, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, source, settingsFor(format, rate, 2, bitrate), sink);
    QVERIFY(sink.done);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QVERIFY2(outcome.reason.startsWith("\"cut-short.wav\" could not be read after 00:05: "), qPrintable(outcome.reason));
    QVERIFY(!QFileInfo::exists(output));
}

void ConversionTest::sourceEndingEarlyIsNoted_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("cut");
    QTest::newRow("wav stating 60 s holding 5 s") << "wav" << true;
    QTest::newRow("m4a cut in its audio") << "m4a" << true;
    QTest::newRow("mp3 with a Xing header cut in its audio") << "mp3" << true;
    QTest::newRow("whole wav") << "wav" << false;
    QTest::newRow("whole m4a") << "m4a" << false;
    QTest::newRow("whole mp3") << "mp3" << false;
}

// A source that holds less than its header states (an interrupted download or copy)
// converts what is there, with a note of where it ends and how much is missing; a whole
// file has no note.
void ConversionTest::sourceEndingEarlyIsNoted()
{
    QFETCH(QString, ext);
    QFETCH(bool, cut);
    QVERIFY(BASS_PluginLoad("bassaac.dll", 0));
    const QString source = tmp.filePath(QStringLiteral("early-%1-%2.%3").arg(ext).arg(cut).arg(ext));
    double statedSeconds = 8, heldSeconds = 8;
    if (ext == "wav") {
        // A 5 s WAV whose header states 60 s.
        statedSeconds = cut ? 60 : 5;
        heldSeconds = 5;
        QVERIFY(fixtures::writeToneWav(source, Tone{440, 5, 44100, 2, 0.5, 0}));
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const quint32 data = quint32(statedSeconds * 44100 * 4);
        const auto le32 = [](quint32 v) {
            const quint32 le = qToLittleEndian(v);
            return QByteArray(reinterpret_cast<const char*>(&le), 4);
        };
        QVERIFY(f.seek(4) && f.write(le32(36 + data)) == 4);
        QVERIFY(f.seek(40) && f.write(le32(data)) == 4);
    } else {
        const QString wav = tmp.filePath("early8.wav");
        if (!QFileInfo::exists(wav))
            QVERIFY(fixtures::writeToneWav(wav, Tone{440, 8, 44100, 2, 0.5, 0}));
        // The M4A's sample table before its audio, as a download that can play while it
        // arrives has it: cutting the end leaves the table whole.
        const QStringList codec = ext == "m4a" ? QStringList{"-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart"}
                                               : QStringList{"-c:a", "libmp3lame", "-b:a", "128k"};
        QVERIFY(fixtures::runProgram("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y", "-i", wav} + codec
                                                   + QStringList{source}));
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(4096);
        if (ext == "mp3")
            QVERIFY(head.contains("Xing") || head.contains("Info"));  // the frame count the header states
        else
            QVERIFY(head.indexOf("moov") < head.indexOf("mdat") || !head.contains("mdat"));
        if (cut) {
            QVERIFY(f.resize(f.size() / 2));  // about 4 s of the 8
            heldSeconds = 4;
        }
    }
    const QString output = tmp.filePath(QStringLiteral("early-%1-%2-out.wav").arg(ext).arg(cut));
    NullConversionSink sink;
    const ConversionOutcome outcome = convertFile(output, source, settingsFor("Wav", 44100, 2), sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    const Decoded out = fixtures::decodeFile(output);
    QVERIFY(out.ok());
    QVERIFY2(std::abs(out.seconds() - heldSeconds) < 0.6, qPrintable(QString::number(out.seconds())));
    if (!cut) {
        QVERIFY2(outcome.notes.isEmpty(), qPrintable(outcome.notes));
        return;
    }
    const QRegularExpressionMatch m =
        QRegularExpression("^the source ends at (\\d\\d):(\\d\\d) of the (\\d\\d):(\\d\\d) it states: "
                           "(\\d\\d):(\\d\\d) is missing \\(the file is incomplete\\)$")
            .match(outcome.notes);
    QVERIFY2(m.hasMatch(), qPrintable(outcome.notes));
    const auto seconds = [&](int at) { return m.captured(at).toInt() * 60 + m.captured(at + 1).toInt(); };
    // The time it ends is where the output ends; what is missing makes up the stated length.
    QVERIFY2(std::abs(seconds(1) - out.seconds()) <= 1.0, qPrintable(outcome.notes));
    QCOMPARE(seconds(3), int(statedSeconds));
    QVERIFY2(std::abs(seconds(5) - (statedSeconds - out.seconds())) <= 1.0, qPrintable(outcome.notes));
    if (ext == "wav")
        QCOMPARE(outcome.notes, QStringLiteral("the source ends at 00:05 of the 01:00 it states: 00:55 is missing "
                                               "(the file is incomplete)"));
}

// A file under a second that holds less than it states: the note gives seconds, where
// minutes and seconds would read "00:00" throughout.
void ConversionTest::subSecondShortfallIsNoted()
{
    const QString source = tmp.filePath(QStringLiteral("sub-second.wav"));
    QVERIFY(fixtures::writeToneWav(source, Tone{440, 0.2, 44100, 2, 0.5, 0}));
    QFile f(source);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const quint32 data = quint32(0.9 * 44100 * 4);
    const auto le32 = [](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        return QByteArray(reinterpret_cast<const char*>(&le), 4);
    };
    QVERIFY(f.seek(4) && f.write(le32(36 + data)) == 4);
    QVERIFY(f.seek(40) && f.write(le32(data)) == 4);
    f.close();
    NullConversionSink sink;
    const ConversionOutcome outcome =
        convertFile(tmp.filePath(QStringLiteral("sub-second-out.wav")), source, settingsFor("Wav", 44100, 2), sink);
    QVERIFY2(outcome.status == ConversionOutcome::Converted, qPrintable(outcome.reason));
    QCOMPARE(outcome.notes, QStringLiteral("the source ends at 0.20 s of the 0.90 s it states: 0.70 s is missing "
                                           "(the file is incomplete)"));
}

namespace {
// A folder with a fake encoder program `name` (a shell script) first in PATH while alive.
class FakeEncoder {
public:
    FakeEncoder(const QString& name, const QByteArray& script) : m_oldPath(qgetenv("PATH"))
    {
        QFile f(m_bin.filePath(name));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\n" + script + "\n");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_oldPath);
    }
    ~FakeEncoder() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

// Counts pumps; cancels after `after` of them (never when negative).
class PumpingSink : public NullConversionSink {
public:
    explicit PumpingSink(int after = -1) : after(after) {}
    void pump() override { ++pumps; }
    bool cancelRequested() override { return after >= 0 && pumps >= after; }
    int after;
    int pumps = 0;
};
}  // namespace

void ConversionTest::stuckEncoderFails_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lame reads nothing") << "Mp3" << QByteArray("exec sleep 60")
                                        << "The encoder 'lame' stopped responding: it accepted no input for 1 s.";
    QTest::newRow("oggenc never exits") << "Ogg" << QByteArray("cat >/dev/null; exec sleep 60")
                                        << "The encoder 'oggenc' stopped responding: it had not exited 1 s after its input ended.";
}

// An encoder program that stops reading, or never exits, is ended after the time limit
// (1 s here) and the file fails with that reason; meanwhile the sink keeps being pumped.
void ConversionTest::stuckEncoderFails()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    FakeEncoder fake(format == "Mp3" ? "lame" : "oggenc", script);
    QTemporaryDir out;
    const QString output = out.filePath("stuck." + format.toLower());
    ConversionSettings s = settingsFor(format, 44100, 2);
    s.encoderStallSeconds = 1;
    s.encoderExitSeconds = 1;
    PumpingSink sink;
    const ConversionOutcome outcome = convertFile(output, music, s, sink);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, reason);
    QVERIFY(sink.pumps >= 10);  // about every 50 ms of the wait as well
    QVERIFY(entries(out.path()).isEmpty());
}

// Cancel while an encoder program holds the conversion up ends it at once (no waiting for
// the time limit) and removes its output.
void ConversionTest::cancelEndsAStuckEncoder()
{
    FakeEncoder fake("lame", "exec sleep 60");
    QTemporaryDir out;
    const QString output = out.filePath("cancelled.mp3");
    PumpingSink sink(20);
    QElapsedTimer clock;
    clock.start();
    const ConversionOutcome outcome = convertFile(output, music, settingsFor("Mp3", 44100, 2), sink);
    QCOMPARE(outcome.status, ConversionOutcome::Cancelled);
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));  // not the 60 s limit
    QVERIFY(entries(out.path()).isEmpty());
}

// Removes the output's folder once the encoder has written to the output (so that it has
// the file open: oggenc would otherwise make the folder again when it opens it).
class FolderRemovingSink : public NullConversionSink {
public:
    FolderRemovingSink(QString dir, QString output, bool programWrites)
        : dir(std::move(dir)), output(std::move(output)), programWrites(programWrites) {}
    void pump() override
    {
        ++pumps;
        if (!removed && pumps >= 3 && (!programWrites || QFileInfo(output).size() > 0)) {
            removed = QDir(dir).removeRecursively();
            removedAt = pumps;
        }
    }
    QString dir, output;
    bool programWrites;
    int pumps = 0, removedAt = 0;
    bool removed = false;
};

void ConversionTest::destinationRemoved_data()
{
    QTest::addColumn<QString>("format");
    for (const char* f : {"Wav", "Mp3", "Ogg", "Wma"})
        QTest::newRow(f) << QString(f);
}

// The destination folder removed during a conversion ends it at the next block with the
// system's reason, not "Nothing was written" at the end.
void ConversionTest::destinationRemoved()
{
    QFETCH(QString, format);
    QTemporaryDir parent;
    const QString dir = parent.filePath("dest");
    QVERIFY(QDir().mkpath(dir));
    const QString output = dir + "/gone." + format.toLower();
    // An encoder program writes the output's part file.
    FolderRemovingSink sink(dir, dir + "/.gone." + format.toLower() + ".zephra-part", format == "Mp3" || format == "Ogg");
    const int bitrate = format == "Wma" ? firstWmaRate(44100, 2) : 128000;
    const ConversionOutcome outcome = convertFile(output, music, settingsFor(format, 44100, 2, bitrate), sink);
    QVERIFY(sink.removed);
    QCOMPARE(outcome.status, ConversionOutcome::Failed);
    QCOMPARE(outcome.reason, QString("Writing \"gone.%1\" failed: No such file or directory (the output or its folder was removed).")
                                 .arg(format.toLower()));
    QVERIFY(!QFileInfo::exists(dir));
}
