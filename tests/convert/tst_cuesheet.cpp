// CD images with cue sheets: the sheet read with libcue (tracks, pre-gaps, CD-TEXT, REM DATE,
// Windows-1252 text, an image found under another extension), its split points checked
// against cuebreakpoints, and each track converted through the real engine and compared
// sample for sample with what shnsplit cuts from the same image; the sheet's tags read back.
#include "convert/core/cuesheet.h"

#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "tags/tags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr int kSamplesPerCdFrame = kRate / kCueFramesPerSecond;  // 588

// Interleaved stereo whose samples tell their frame (a ramp that wraps every 32768 frames).
std::vector<float> ramp(qint64 frames)
{
    std::vector<float> s(std::size_t(frames) * 2);
    for (qint64 i = 0; i < frames; ++i) {
        s[std::size_t(2 * i)] = float(int(i % 32768) - 16384) / 32768.0f;
        s[std::size_t(2 * i + 1)] = float(int((i * 7) % 32768) - 16384) / 32768.0f;
    }
    return s;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// "mm:ss:ff" of CD frames.
QByteArray msf(long frames)
{
    return QStringLiteral("%1:%2:%3")
        .arg(frames / (60 * 75), 2, 10, QLatin1Char('0'))
        .arg(frames / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 75, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

struct SheetTrack {
    long index0;  // < 0: none
    long index1;
    QByteArray title;
    QByteArray performer;
};

}  // namespace

Q_DECLARE_METATYPE(QList<SheetTrack>)

namespace {

QByteArray sheetText(const QByteArray& image, const QList<SheetTrack>& tracks)
{
    QByteArray t = "REM GENRE \"Test Genre\"\nREM DATE 1999\nPERFORMER \"The Band\"\nTITLE \"The Album\"\n";
    t += "FILE \"" + image + "\" WAVE\n";
    for (int i = 0; i < tracks.size(); ++i) {
        const SheetTrack& s = tracks.at(i);
        t += QStringLiteral("  TRACK %1 AUDIO\n").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        if (!s.title.isEmpty())
            t += "    TITLE \"" + s.title + "\"\n";
        if (!s.performer.isEmpty())
            t += "    PERFORMER \"" + s.performer + "\"\n";
        if (s.index0 >= 0)
            t += "    INDEX 00 " + msf(s.index0) + "\n";
        t += "    INDEX 01 " + msf(s.index1) + "\n";
    }
    return t;
}

// cuebreakpoints' split points of a sheet, in CD frames ("m:ss.ff" lines).
QList<long> cuebreakpoints(const QString& sheet)
{
    QProcess p;
    p.start("cuebreakpoints", {sheet});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {-1};
    QList<long> points;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> mAndRest = line.trimmed().split(':');
        const QList<QByteArray> sAndF = mAndRest.value(1).split('.');
        points << (mAndRest.value(0).toLong() * 60 + sAndF.value(0).toLong()) * 75 + sAndF.value(1).toLong();
    }
    return points;
}

}  // namespace

class CueSheetTest : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    qint64 imageFrames = 0;
    std::vector<float> imageData;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QVERIFY(BASS_Init(0, kRate, 0, nullptr, nullptr));
        // 20 s and a part of a CD frame: the last track ends where the file does.
        imageFrames = qint64(20) * kRate + 300;
        imageData = ramp(imageFrames);
        QVERIFY(fixtures::writeSamplesWav(tmp.filePath("disc.wav"), kRate, 2, imageData));
    }
    void cleanupTestCase() { BASS_Free(); }

    // Every track split where cuebreakpoints splits it, and converted to exactly the samples
    // shnsplit cuts for it.
    void tracks_data()
    {
        QTest::addColumn<QList<SheetTrack>>("sheet");
        QTest::newRow("no gaps") << QList<SheetTrack>{{-1, 0, "One", ""}, {-1, 5 * 75 + 17, "Two", "Guest"},
                                                      {-1, 11 * 75 + 74, "Three", ""}};
        QTest::newRow("pre-gaps") << QList<SheetTrack>{{-1, 0, "One", ""},
                                                       {4 * 75 + 10, 6 * 75, "Two", ""},
                                                       {9 * 75 + 1, 9 * 75 + 60, "Three", ""},
                                                       {15 * 75, 17 * 75 + 3, "Four", ""}};
        QTest::newRow("first track after a gap, no titles")
            << QList<SheetTrack>{{0, 2 * 75, "", ""}, {7 * 75 + 30, 8 * 75, "", ""}};
    }
    void tracks()
    {
        QFETCH(QList<SheetTrack>, sheet);
        const QString dir = tmp.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(QFile::copy(tmp.filePath("disc.wav"), dir + "/disc.wav"));
        const QString cue = dir + "/disc.cue";
        QVERIFY(writeText(cue, sheetText("disc.wav", sheet)));

        QString error;
        const std::optional<CueSheet> read = readCueSheet(cue, error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->tracks.size(), sheet.size());
        QCOMPARE(read->title, QString("The Album"));
        QCOMPARE(read->performer, QString("The Band"));
        QCOMPARE(read->date, QString("1999"));
        QCOMPARE(read->genre, QString("Test Genre"));
        QCOMPARE(cueSheetBeside(dir + "/disc.wav"), cue);

        // The split points: where each track but the first starts.
        QList<long> points;
        for (int i = 1; i < read->tracks.size(); ++i) {
            QCOMPARE(read->tracks.at(i - 1).endFrames.value_or(-1), read->tracks.at(i).startFrames);
            points << read->tracks.at(i).startFrames;
        }
        QCOMPARE(points, cuebreakpoints(cue));
        QVERIFY(!read->tracks.last().endFrames);

        // shnsplit's pieces of the same image: what comes before the first track's INDEX 01
        // belongs to no track (shnsplit's piece 00).
        const QString cut = dir + "/shn";
        QVERIFY(QDir().mkpath(cut));
        QProcess shn;
        shn.setWorkingDirectory(cut);
        shn.start("shnsplit", {"-q", "-O", "always", "-f", cue, "-o", "wav", "-a", "piece", dir + "/disc.wav"});
        QVERIFY(shn.waitForFinished(60000));
        QCOMPARE(shn.exitCode(), 0);
        QCOMPARE(QFileInfo::exists(cut + "/piece00.wav"), sheet.first().index1 > 0);

        for (int i = 0; i < read->tracks.size(); ++i) {
            const CueTrack& track = read->tracks.at(i);
            QCOMPARE(track.file, dir + "/disc.wav");
            QCOMPARE(track.number, i + 1);
            const QString out = dir + "/" + cueTrackName(track) + ".wav";
            ConversionSettings s;
            s.format = OutputFormat::Wav;
            s.range = track.range();
            s.tagOverride = cueTrackTags(*read, track);
            NullConversionSink sink;
            const ConversionOutcome o = convertFile(out, track.file, s, sink);
            QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));

            const fixtures::Decoded d = fixtures::decodeFile(out);
            const qint64 first = qint64(track.startFrames) * kSamplesPerCdFrame;
            const qint64 end = track.endFrames ? qint64(*track.endFrames) * kSamplesPerCdFrame : imageFrames;
            QCOMPARE(d.frames(), end - first);
            const fixtures::Decoded piece =
                fixtures::decodeFile(cut + QStringLiteral("/piece%1.wav").arg(i + 1, 2, 10, QLatin1Char('0')));
            QCOMPARE(piece.frames(), d.frames());
            QVERIFY(piece.samples == d.samples);
            QCOMPARE(d.samples.front(), imageData[std::size_t(2 * first)]);

            tags::Tags t;
            QCOMPARE(tags::readTags(out, t), QString());
            QCOMPARE(t.title, sheet.at(i).title.isEmpty() ? QString() : QString(sheet.at(i).title));
            QCOMPARE(t.artist, sheet.at(i).performer.isEmpty() ? QString("The Band") : QString(sheet.at(i).performer));
            QCOMPARE(t.album, QString("The Album"));
            QCOMPARE(t.track, i + 1);
        }
    }

    // A sheet in Windows-1252 with a byte order mark of none, naming a WAV image that was
    // converted to FLAC since: read, the image found, the titles right.
    void otherEncodingAndExtension()
    {
        const QString dir = tmp.filePath("cp1252");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(fixtures::encodeWav(tmp.filePath("disc.wav"), dir + "/Disc One.flac"));
        QByteArray text = sheetText("Disc One.wav", {{-1, 0, "Caf\xe9 \x93Noir\x94", ""}, {-1, 10 * 75, "Na\xefve", ""}});
        QVERIFY(writeText(dir + "/Disc One.cue", text));
        QString error;
        const std::optional<CueSheet> read = readCueSheet(dir + "/Disc One.cue", error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->tracks.at(0).title, QString::fromUtf8("Café “Noir”"));
        QCOMPARE(read->tracks.at(1).title, QString::fromUtf8("Naïve"));
        QCOMPARE(read->tracks.at(0).file, dir + "/Disc One.flac");
        QCOMPARE(cueTrackName(read->tracks.at(0)), QString::fromUtf8("01 - Café “Noir”"));
        QCOMPARE(cueSheetBeside(dir + "/Disc One.flac"), dir + "/Disc One.cue");
    }

    // Sheets that cannot be used say why.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no image") << sheetText("missing.wav", {{-1, 0, "A", ""}}) << "\"missing.wav\" named by";
        QTest::newRow("not a sheet") << QByteArray("hello\n") << "not a cue sheet";
        QTest::newRow("tracks out of order")
            << sheetText("disc.wav", {{-1, 300, "A", ""}, {-1, 100, "B", ""}}) << "track 2 of \"bad.cue\" starts before track 1";
    }
    void refused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const QString cue = tmp.filePath("bad.cue");
        QVERIFY(writeText(cue, text));
        QString why;
        QVERIFY(!readCueSheet(cue, why));
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    // A track name keeps what a file name can hold.
    void trackNames()
    {
        CueTrack t;
        t.number = 3;
        t.title = "AC/DC \\ live";
        QCOMPARE(cueTrackName(t), QString("03 - AC_DC _ live"));
        t.title.clear();
        QCOMPARE(cueTrackName(t), QString("03 - Track 03"));
        t.title = "..";
        QCOMPARE(cueTrackName(t), QString("03 - _"));
    }
};


QTEST_GUILESS_MAIN(CueSheetTest)
#include "tst_cuesheet.moc"
