// Output naming and path shortening, on texts and on real folders.
#include "shared/core/pathidentity.h"
#include "convert/core/naming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestNaming : public QObject {
    Q_OBJECT
private slots:
    void outputNames_data();
    void outputNames();
    void identityCases();
    void longNames_data();
    void longNames();
    void shortening_data();
    void shortening();
    void shorteningStopsAtName();
};

void TestNaming::outputNames_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("output");
    QTest::newRow("same, new format") << false << "" << "/Music/song.mp3" << "Wav" << "/Music/song.wav";
    QTest::newRow("same, same format") << false << "" << "/Music/song.mp3" << "Mp3" << "/Music/song-CONVERTED.mp3";
    QTest::newRow("same, upper ext same format") << false << "" << "/Music/Song.MP3" << "Mp3" << "/Music/Song-CONVERTED.mp3";
    QTest::newRow("same, upper ext other format") << false << "" << "/Music/Song.MP3" << "Ogg" << "/Music/Song.ogg";
    QTest::newRow("dot inside name") << false << "" << "/Music/live.set.ogg" << "Wma" << "/Music/live.set.wma";
    QTest::newRow("tag repeated on tagged source")
        << false << "" << "/Music/song-CONVERTED.mp3" << "Mp3" << "/Music/song-CONVERTED-CONVERTED.mp3";
    QTest::newRow("other, new format") << true << "/Out" << "/Music/song.mp3" << "Ogg" << "/Out/song.ogg";
    QTest::newRow("other, same format") << true << "/Out" << "/Music/song.mp3" << "Mp3" << "/Out/song.mp3";
    QTest::newRow("other, root folder") << true << "/" << "/Music/song.wav" << "Mp3" << "/song.mp3";
    QTest::newRow("other, trailing slash") << true << "/Out/" << "/Music/song.wav" << "Mp3" << "/Out/song.mp3";
    QTest::newRow("other, source's own folder") << true << "/Music" << "/Music/song.mp3" << "Mp3" << "/Music/song-CONVERTED.mp3";
    QTest::newRow("name without dot, dotted folder") << false << "" << "/my.dir/song" << "Wav" << "/my.dir/song.wav";
    QTest::newRow("other, name without dot") << true << "/Out" << "/my.dir/song" << "Ogg" << "/Out/song.ogg";
    QTest::newRow("hidden-style name") << false << "" << "/Music/.mp3" << "Mp3" << "/Music/-CONVERTED.mp3";
    QTest::newRow("same, flac from wav") << false << "" << "/Music/song.wav" << "Flac" << "/Music/song.flac";
    QTest::newRow("same, same format flac") << false << "" << "/Music/Song.FLAC" << "Flac" << "/Music/Song-CONVERTED.flac";
    QTest::newRow("same, same format opus") << false << "" << "/Music/song.opus" << "Opus" << "/Music/song-CONVERTED.opus";
    QTest::newRow("other, opus from aiff") << true << "/Out" << "/Music/song.aiff" << "Opus" << "/Out/song.opus";
}

void TestNaming::outputNames()
{
    QFETCH(bool, other);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(QString, format);
    QFETCH(QString, output);
    const DestinationMode mode = other ? DestinationMode::OtherFolder : DestinationMode::SameFolder;
    const PathIdentitySet sources({source});
    QCOMPARE(BuildOutputPath(source, mode, folder, format, [&](const QString& p) { return sources.contains(p); }),
             output);
}

void TestNaming::longNames_data()
{
    QTest::addColumn<QString>("stem");    // the source's name without ".wav"
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("otherSource");  // another source of the batch in the folder
    QTest::addColumn<QString>("expected");     // the output's name
    const QString a250(250, 'a');
    const QString a251(251, 'a');
    const QString note = QString::fromUtf8("\xF0\x9F\x8E\xB5");  // a four-byte character
    QTest::newRow("250 bytes, tagged") << a250 << "Wav" << "" << QString(241, 'a') + "-CONVERTED.wav";
    QTest::newRow("250 bytes, other format fits") << a250 << "Mp3" << "" << a250 + ".mp3";
    QTest::newRow("251 bytes, other format fits") << a251 << "Ogg" << "" << a251 + ".ogg";
    QTest::newRow("shortened name is a source") << a250 << "Wav" << QString(241, 'a') + "-CONVERTED.wav"
                                                << QString(231, 'a') + "-CONVERTED-CONVERTED.wav";
    // Two-byte and four-byte characters are never cut in half.
    QTest::newRow("accents") << QString(125, QChar(0xE9)) << "Wav" << "" << QString(120, QChar(0xE9)) + "-CONVERTED.wav";
    QTest::newRow("emoji") << "a" + note.repeated(62) << "Wav" << "" << "a" + note.repeated(60) + "-CONVERTED.wav";
}

// A source name near the file system's limit still gets an output that can be created, and
// the shortened name never takes a source's place.
void TestNaming::longNames()
{
    QFETCH(QString, stem);
    QFETCH(QString, format);
    QFETCH(QString, otherSource);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath(stem + ".wav");
    QFile src(source);
    QVERIFY2(src.open(QIODevice::WriteOnly), qPrintable(src.errorString()));
    src.close();
    QStringList batch{source};
    if (!otherSource.isEmpty())
        batch << dir.filePath(otherSource);
    const PathIdentitySet sources(batch);
    const QString output = BuildOutputPath(source, DestinationMode::SameFolder, "", format,
                                           [&](const QString& p) { return sources.contains(p); });
    QCOMPARE(FileNamePart(output), expected);
    QVERIFY(QFile::encodeName(FileNamePart(output)).size() <= 255);
    QFile out(output);
    QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(out.errorString()));
    QVERIFY(QFile::exists(source));
}

// A destination reached through a symbolic link or another spelling of the source's folder,
// and an output that names another source of the batch, all get the tag.
void TestNaming::identityCases()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString d = tmp.path();
    QVERIFY(QDir(d).mkpath("music"));
    for (const char* n : {"/music/a.mp3", "/music/a.wav", "/music/b.wav", "/music/B.mp3", "/music/c.mp3"}) {
        QFile f(d + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(d + "/music", d + "/link"));
    const QString m = d + "/music";

    auto build = [](DestinationMode mode, const QString& folder, const QString& src, const QString& fmt,
                    const QStringList& batch) {
        const PathIdentitySet sources(batch);
        return BuildOutputPath(src, mode, folder, fmt, [&](const QString& p) { return sources.contains(p); });
    };
    auto other = [&](const QString& folder, const QString& src, const QString& fmt, const QStringList& batch) {
        return build(DestinationMode::OtherFolder, folder, src, fmt, batch);
    };
    auto same = [&](const QString& src, const QString& fmt, const QStringList& batch) {
        return build(DestinationMode::SameFolder, QString(), src, fmt, batch);
    };

    // The destination is the source's folder through a link, or spelled another way.
    QCOMPARE(other(d + "/link", m + "/b.wav", "Wav", {m + "/b.wav"}), d + "/link/b-CONVERTED.wav");
    QCOMPARE(other(d + "/music/../music/", m + "/b.wav", "Wav", {m + "/b.wav"}),
             d + "/music/../music/b-CONVERTED.wav");
    // Untagged when the folder really is another one.
    QVERIFY(QDir(d).mkpath("out"));
    QCOMPARE(other(d + "/out", m + "/b.wav", "Wav", {m + "/b.wav"}), d + "/out/b.wav");

    // a.mp3 and a.wav in one folder, converted to Wav: neither output takes a source's place,
    // and both share the one tagged name.
    const QStringList batch{m + "/a.mp3", m + "/a.wav"};
    QCOMPARE(same(m + "/a.mp3", "Wav", batch), m + "/a-CONVERTED.wav");
    QCOMPARE(same(m + "/a.wav", "Wav", batch), m + "/a-CONVERTED.wav");
    // The other source is not in this batch: the plain name (an existing file is the
    // overwrite rule's concern).
    QCOMPARE(same(m + "/a.mp3", "Wav", {m + "/a.mp3"}), m + "/a.wav");
    // A tagged name that is itself a source of the batch gets the tag again.
    {
        QFile f(m + "/a-CONVERTED.wav");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(same(m + "/a.mp3", "Wav", {m + "/a.mp3", m + "/a.wav", m + "/a-CONVERTED.wav"}),
             m + "/a-CONVERTED-CONVERTED.wav");
    // Case differs: B.mp3 -> B.wav is not b.wav, another file of the batch.
    QCOMPARE(same(m + "/B.mp3", "Wav", {m + "/B.mp3", m + "/b.wav"}), m + "/B.wav");
    // The other folder holds a batch source under the output's name.
    QCOMPARE(other(d + "/link", m + "/c.mp3", "Mp3", {m + "/c.mp3"}), d + "/link/c-CONVERTED.mp3");
}

void TestNaming::shortening_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    // One pixel per character.
    const QString p = "/Music/Albums/Rock/song.mp3";
    QTest::newRow("fits") << p << 100 << p;
    QTest::newRow("first folder cut") << p << 26 << ".../Albums/Rock/song.mp3";
    QTest::newRow("second folder cut") << p << 20 << ".../Rock/song.mp3";
    QTest::newRow("last folder cut") << p << 15 << ".../song.mp3";
    QTest::newRow("name only") << p << 11 << "song.mp3";
    QTest::newRow("name too wide") << p << 3 << "song.mp3";
    QTest::newRow("file in root") << "/song.mp3" << 8 << "song.mp3";
    QTest::newRow("relative") << "Rock/song.mp3" << 12 << ".../song.mp3";
    QTest::newRow("no folder") << "song.mp3" << 2 << "song.mp3";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestNaming::shortening()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, shown);
    QCOMPARE(ShortenPath(path, width, [](const QString& s) { return int(s.size()); }), shown);
}

// The successive texts, with a width that never fits.
void TestNaming::shorteningStopsAtName()
{
    QStringList seen;
    const QString last = ShortenPath("/Music/Albums/Rock/song.mp3", 0, [&](const QString& s) {
        seen << s;
        return 1;
    });
    QCOMPARE(seen, QStringList({"/Music/Albums/Rock/song.mp3", ".../Albums/Rock/song.mp3", ".../Rock/song.mp3",
                                ".../song.mp3"}));
    QCOMPARE(last, QStringLiteral("song.mp3"));
}

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
