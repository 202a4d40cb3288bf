// Tags and cover art from every source format to every output format, through the real
// engine and encoders: fixtures are tone files tagged with TagLib here; outputs are read
// back with the tag library and with ffprobe, and decoded back. Sources without tags, with
// damaged tag blocks, with a 20 MB picture and with over-long fields still convert whole.
#include "convert/core/conversion.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "tagfixtures.h"
#include "tags/tags.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/flacfile.h>
#include <taglib/opusfile.h>
#include <taglib/xiphcomment.h>

#include <cmath>

namespace {

using namespace tagfixtures;

const QStringList kSources{"mp3", "wav", "ogg", "wma", "aac", "mp4", "m4a", "mp2", "flac", "opus", "aiff", "wv"};
const QStringList kOutputs{"Mp3", "Ogg", "Wma", "Wav", "Flac", "Opus"};

void compareTags(const tags::Tags& got, const tags::Tags& want)
{
    QCOMPARE(got.title, want.title);
    QCOMPARE(got.artist, want.artist);
    QCOMPARE(got.album, want.album);
    QCOMPARE(got.albumArtist, want.albumArtist);
    QCOMPARE(got.date, want.date);
    QCOMPARE(got.genre, want.genre);
    QCOMPARE(got.comment, want.comment);
    QCOMPARE(got.composer, want.composer);
    QCOMPARE(got.lyrics, want.lyrics);
    QCOMPARE(got.track, want.track);
    QCOMPARE(got.trackTotal, want.trackTotal);
    QCOMPARE(got.disc, want.disc);
    QCOMPARE(got.discTotal, want.discTotal);
    QVERIFY(got.picture.data == want.picture.data);
    if (!want.picture.data.isEmpty())
        QCOMPARE(got.picture.mimeType, want.picture.mimeType);
}

// Each output's own way: ID3v2.3 with UTF-16 text in MP3 and WAV, INFO in WAV, ASF
// attributes in WMA, a METADATA_BLOCK_PICTURE in OGG.
void checkOwnWay(const QString& path, const QString& format, const tags::Tags& want)
{
    const QByteArray name = QFile::encodeName(path);
    auto id3 = [&](TagLib::ID3v2::Tag* tag) {
        QVERIFY(tag);
        QCOMPARE(int(tag->header()->majorVersion()), 3);
        const auto frames = tag->frameList("TIT2");
        QCOMPARE(int(frames.size()), 1);
        const auto* tit2 = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
        QVERIFY(tit2);
        QCOMPARE(int(tit2->textEncoding()), int(TagLib::String::UTF16));
        QCOMPARE(int(tag->frameList("APIC").size()), want.picture.data.isEmpty() ? 0 : 1);
    };
    if (format == "Mp3") {
        TagLib::MPEG::File f(name.constData(), false);
        QVERIFY(f.hasID3v2Tag() && !f.hasID3v1Tag() && !f.hasAPETag());
        id3(f.ID3v2Tag());
    } else if (format == "Wav") {
        TagLib::RIFF::WAV::File f(name.constData(), false);
        QVERIFY(f.hasID3v2Tag() && f.hasInfoTag());
        id3(f.ID3v2Tag());
        QCOMPARE(QString::fromStdString(f.InfoTag()->title().to8Bit(true)), want.title);
        QCOMPARE(QString::fromStdString(f.InfoTag()->artist().to8Bit(true)), want.artist);
    } else if (format == "Wma") {
        TagLib::ASF::File f(name.constData(), false);
        const auto& map = f.tag()->attributeListMap();
        QVERIFY(map.contains("WM/AlbumTitle") && map.contains("WM/TrackNumber") && map.contains("WM/AlbumArtist"));
        QCOMPARE(map.contains("WM/Picture"), !want.picture.data.isEmpty());
    } else if (format == "Ogg") {
        TagLib::Ogg::Vorbis::File f(name.constData(), false);
        QCOMPARE(f.tag()->contains("METADATA_BLOCK_PICTURE") || !f.tag()->pictureList().isEmpty(),
                 !want.picture.data.isEmpty());
        QCOMPARE(QString::fromStdString(f.tag()->fieldListMap()["TRACKTOTAL"].front().to8Bit(true)),
                 QString::number(want.trackTotal));
    } else if (format == "Opus") {
        TagLib::Ogg::Opus::File f(name.constData(), false);
        QCOMPARE(f.tag()->contains("METADATA_BLOCK_PICTURE") || !f.tag()->pictureList().isEmpty(),
                 !want.picture.data.isEmpty());
        QCOMPARE(QString::fromStdString(f.tag()->fieldListMap()["TRACKTOTAL"].front().to8Bit(true)),
                 QString::number(want.trackTotal));
    } else if (format == "Flac") {
        // Vorbis comments, and the cover in a PICTURE block rather than among the comments.
        TagLib::FLAC::File f(name.constData(), TagLib::ID3v2::FrameFactory::instance(), false);
        QVERIFY(f.hasXiphComment() && !f.hasID3v2Tag());
        QVERIFY(!f.xiphComment()->contains("METADATA_BLOCK_PICTURE"));
        QCOMPARE(int(f.pictureList().size()), want.picture.data.isEmpty() ? 0 : 1);
        QCOMPARE(QString::fromStdString(f.xiphComment()->fieldListMap()["TRACKTOTAL"].front().to8Bit(true)),
                 QString::number(want.trackTotal));
    }
}

// ffprobe's view (what many players and tools show): format and stream tags with lower-case
// keys, and whether a picture stream is attached.
struct Probe {
    QMap<QString, QString> tags;
    bool picture = false;
    bool ok = false;
};

Probe ffprobe(const QString& path)
{
    Probe p;
    QProcess proc;
    proc.start("ffprobe", {"-v", "error", "-show_format", "-show_streams", "-of", "json", path});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return p;
    const QJsonObject root = QJsonDocument::fromJson(proc.readAllStandardOutput()).object();
    auto take = [&](const QJsonObject& tagsObject) {
        for (auto it = tagsObject.begin(); it != tagsObject.end(); ++it)
            p.tags.insert(it.key().toLower(), it.value().toString());
    };
    take(root.value("format").toObject().value("tags").toObject());
    for (const QJsonValue& s : root.value("streams").toArray()) {
        take(s.toObject().value("tags").toObject());
        if (s.toObject().value("disposition").toObject().value("attached_pic").toInt() == 1)
            p.picture = true;
    }
    p.ok = true;
    return p;
}

void checkWithFfprobe(const QString& path, const tags::Tags& want)
{
    const Probe p = ffprobe(path);
    QVERIFY2(p.ok, qPrintable(path));
    QCOMPARE(p.tags.value("title"), want.title);
    QCOMPARE(p.tags.value("artist"), want.artist);
    QCOMPARE(p.tags.value("album"), want.album);
    QCOMPARE(p.tags.value("genre"), want.genre);
    QCOMPARE(p.picture, !want.picture.data.isEmpty());
}


QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result();
}

int firstWmaRate()
{
    const DWORD* rates = BASS_WMA_EncodeGetRates(44100, 2, 0);
    return rates && rates[0] ? int(rates[0]) : 0;
}

ConversionSettings settingsFor(const QString& format)
{
    ConversionSettings s;
    s.format = *parseOutputFormat(format);
    s.bitrate = format == "Wma" ? firstWmaRate() : 128000;
    return s;
}

QString extOf(const QString& format) { return format.toLower(); }

}  // namespace

class TagsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everySourceToEveryOutput_data();
    void everySourceToEveryOutput();
    void conversionCopiesTags_data();
    void conversionCopiesTags();
    void hardSourcesStillConvert_data();
    void hardSourcesStillConvert();
    void sourcesAreNeverWritten();

private:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Converts source to name with format; checks it converted and decodes back whole.
    ConversionOutcome convertWhole(const QString& source, const QString& name, const QString& format);

    QTemporaryDir dir;
    QMap<QString, QByteArray> sourceDigests;
    QMap<QString, fixtures::Decoded> plainDecoded;  // output format -> the untagged output decoded
};

void TagsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
    // The decoders of WMA, AAC, MP4 and M4A sources, as the program loads them.
    QVERIFY(BASS_PluginLoad("basswma.dll", 0));
    QVERIFY(BASS_PluginLoad("bassaac.dll", 0));
    fixtures::Tone tone;
    tone.seconds = 0.5;
    const tags::Tags full = fullTags();
    for (const QString& ext : kSources) {
        QVERIFY2(fixtures::makeToneFile(path("plain." + ext), tone), qPrintable(ext));
        QVERIFY(QFile::copy(path("plain." + ext), path("tagged." + ext)));
        QVERIFY2(tagFixture(path("tagged." + ext), full), qPrintable(ext));
    }
    // The untagged output of every format, once: the tables below tag copies of these.
    for (const QString& format : kOutputs) {
        const QString out = path("plain-out." + extOf(format));
        NullConversionSink sink;
        const ConversionOutcome o = convertFile(out, path("plain.wav"), settingsFor(format), sink);
        QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));
        QVERIFY2(o.notes.isEmpty(), qPrintable(o.notes));
        tags::Tags none;
        QCOMPARE(tags::readTags(out, none), QString());
        QVERIFY(none.isEmpty());
        const fixtures::Decoded d = fixtures::decodeFile(out);
        QVERIFY(d.ok());
        plainDecoded[format] = d;
    }

    // Hard sources: damaged tag blocks, a 20 MB picture, over-long fields.
    for (const QString ext : {"mp3", "wav", "m4a", "wma", "ogg"}) {
        QVERIFY(QFile::copy(path("tagged." + ext), path("damaged." + ext)));
        QVERIFY2(damageTags(path("damaged." + ext)), qPrintable(ext));
    }
    tags::Tags big = full;
    big.picture.data = kPng + QByteArray(20 * 1024 * 1024, '\x5a');
    QVERIFY(QFile::copy(path("plain.mp3"), path("bigpicture.mp3")));
    QVERIFY(tagFixture(path("bigpicture.mp3"), big));
    tags::Tags longer = full;
    longer.title = QString::fromUtf8("Très long 🎼 ").repeated(3000);   // 39000 UTF-16 units
    longer.lyrics = QString::fromUtf8("Ligne de paroles — 歌詞 🎤\n").repeated(8000);
    QVERIFY(QFile::copy(path("plain.mp3"), path("long.mp3")));
    QVERIFY(tagFixture(path("long.mp3"), longer));

    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files))
        sourceDigests[f.filePath()] = digest(f.filePath());
}

void TagsTest::cleanupTestCase() { BASS_Free(); }

ConversionOutcome TagsTest::convertWhole(const QString& source, const QString& name, const QString& format)
{
    NullConversionSink sink;
    const ConversionOutcome o = convertFile(path(name), source, settingsFor(format), sink);
    [&] {
        QVERIFY2(o.status == ConversionOutcome::Converted, qPrintable(o.reason));
        const fixtures::Decoded d = fixtures::decodeFile(path(name));
        QVERIFY(d.ok());
        QCOMPARE(d.rate, format == "Opus" ? 48000 : 44100);  // Opus always decodes at 48 kHz
        QCOMPARE(d.channels, 2);
        // The same length as the untagged source's output, give or take the source
        // format's own encoder padding.
        QVERIFY2(std::abs(d.seconds() - plainDecoded.value(format).seconds()) < 0.06,
                 qPrintable(QString::number(d.seconds())));
    }();
    return o;
}

// The tag step alone, for every pair: the source's tags read, written into a copy of the
// untagged output, and read back by the tag library, by TagLib per format and by ffprobe.
void TagsTest::everySourceToEveryOutput_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("format");
    for (const QString& ext : kSources)
        for (const QString& format : kOutputs)
            QTest::newRow(qPrintable(ext + " -> " + format)) << ext << format;
}

void TagsTest::everySourceToEveryOutput()
{
    QFETCH(QString, source);
    QFETCH(QString, format);
    const tags::Tags want = fullTags();
    tags::Tags read;
    QCOMPARE(tags::readTags(path("tagged." + source), read), QString());
    compareTags(read, want);
    if (QTest::currentTestFailed())
        return;

    const QString out = path("pair-" + source + "." + extOf(format));
    QFile::remove(out);
    QVERIFY(QFile::copy(path("plain-out." + extOf(format)), out));
    QCOMPARE(tags::copyTags(path("tagged." + source), out, format), QString());

    tags::Tags got;
    QCOMPARE(tags::readTags(out, got), QString());
    compareTags(got, want);
    checkOwnWay(out, format, want);
    checkWithFfprobe(out, want);
    // The audio is untouched: it decodes to the same samples as the untagged output.
    const fixtures::Decoded& before = plainDecoded[format];
    const fixtures::Decoded after = fixtures::decodeFile(out);
    QVERIFY(after.ok());
    QCOMPARE(after.frames(), before.frames());
    QVERIFY(after.samples == before.samples);
}

// The whole conversion: every source once, every output twice.
void TagsTest::conversionCopiesTags_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("format");
    for (int i = 0; i < kSources.size(); ++i)
        QTest::newRow(qPrintable(kSources[i] + " -> " + kOutputs[i % kOutputs.size()]))
            << kSources[i] << kOutputs[i % kOutputs.size()];
}

void TagsTest::conversionCopiesTags()
{
    QFETCH(QString, source);
    QFETCH(QString, format);
    const QString name = "converted-" + source + "." + extOf(format);
    const ConversionOutcome o = convertWhole(path("tagged." + source), name, format);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(o.notes.isEmpty(), qPrintable(o.notes));
    tags::Tags got;
    QCOMPARE(tags::readTags(path(name), got), QString());
    compareTags(got, fullTags());
}

void TagsTest::hardSourcesStillConvert_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("note");  // a part of the expected note; "" = no note; "*" = either
    QTest::addColumn<QString>("title"); // the title expected in the output; "*" = not checked
    QTest::addColumn<int>("pictureBytes");  // expected picture size in the output; -1 = not checked

    const tags::Tags full = fullTags();
    const int bigPicture = int(kPng.size()) + 20 * 1024 * 1024;
    QTest::newRow("no tags mp3 -> Wav") << "plain.mp3" << "Wav" << "" << "" << 0;
    QTest::newRow("no tags m4a -> Ogg") << "plain.m4a" << "Ogg" << "" << "" << 0;
    QTest::newRow("no tags aac -> Mp3") << "plain.aac" << "Mp3" << "" << "" << 0;
    QTest::newRow("damaged ID3v2 mp3 -> Mp3") << "damaged.mp3" << "Mp3" << "*" << "*" << -1;
    QTest::newRow("damaged ID3 chunk wav -> Ogg") << "damaged.wav" << "Ogg" << "*" << "*" << -1;
    QTest::newRow("damaged ilst m4a -> Wma") << "damaged.m4a" << "Wma" << "*" << "*" << -1;
    QTest::newRow("damaged attributes wma -> Wav") << "damaged.wma" << "Wav" << "*" << "*" << -1;
    QTest::newRow("damaged comments ogg -> Mp3") << "damaged.ogg" << "Mp3" << "*" << "*" << -1;
    for (const QString& format : kOutputs) {
        // A FLAC picture block (Ogg's and Opus's METADATA_BLOCK_PICTURE too) holds less than 16 MB.
        const bool fits = format != "Ogg" && format != "Flac" && format != "Opus";
        QTest::newRow(qPrintable("20 MB picture -> " + format))
            << "bigpicture.mp3" << format
            << (fits ? QString() : "picture (20.0 MB) is larger than " + format.toUpper() + " holds") << full.title
            << (fits ? bigPicture : 0);
    }
    QTest::newRow("long fields -> Wma") << "long.mp3" << "Wma" << "the title was cut to 32766 characters" << "*"
                                        << int(kPng.size());
    QTest::newRow("long fields -> Mp3") << "long.mp3" << "Mp3" << "" << "*" << int(kPng.size());
}

void TagsTest::hardSourcesStillConvert()
{
    QFETCH(QString, source);
    QFETCH(QString, format);
    QFETCH(QString, note);
    QFETCH(QString, title);
    QFETCH(int, pictureBytes);
    const QString name = "hard-" + QString(QTest::currentDataTag()).replace(' ', '_') + "." + extOf(format);
    const ConversionOutcome o = convertWhole(path(source), name, format);
    if (QTest::currentTestFailed())
        return;
    if (note.isEmpty())
        QVERIFY2(o.notes.isEmpty(), qPrintable(o.notes));
    else if (note != "*")
        QVERIFY2(o.notes.startsWith("tags not copied: ") && o.notes.contains(note), qPrintable(o.notes));
    else if (!o.notes.isEmpty())
        QVERIFY2(o.notes.startsWith("tags not copied: "), qPrintable(o.notes));
    if (!o.notes.isEmpty())
        qInfo("%s", qPrintable(o.notes));

    tags::Tags got;
    QCOMPARE(tags::readTags(path(name), got), QString());
    tags::Tags want;
    if (pictureBytes > 0 || source == "long.mp3")
        QCOMPARE(tags::readTags(path(source), want), QString());
    if (title == "")
        QVERIFY(got.isEmpty());
    else if (title != "*")
        QCOMPARE(got.title, title);
    if (source == "long.mp3") {
        QCOMPARE(got.lyrics, want.lyrics);  // well over 64 KB
        QCOMPARE(got.title, format == "Wma" ? want.title.left(32766) : want.title);
    }
    if (pictureBytes >= 0)
        QCOMPARE(int(got.picture.data.size()), pictureBytes);
    if (pictureBytes > 0)
        QVERIFY(got.picture.data == want.picture.data);
    // A second reader opens the output, tags and all.
    QVERIFY(ffprobe(path(name)).ok);
}

void TagsTest::sourcesAreNeverWritten()
{
    QVERIFY(!sourceDigests.isEmpty());
    for (auto it = sourceDigests.begin(); it != sourceDigests.end(); ++it)
        QVERIFY2(digest(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(TagsTest)
#include "tst_tags.moc"
