// Output names from tags: the pattern expanded as a table of cases (empty fields and their
// fallbacks, separators and refused characters in tags, long names cut at a character
// boundary, non-Latin text, patterns that are refused).
#include "convert/core/namepattern.h"

#include <QTest>

// Runs expandNamePattern and checkNamePattern against tables of patterns. Qt Test calls each _data
// slot first, then the slot of the same name once per row, where QFETCH reads the columns by name
// and type, so both sides must agree. Accepted patterns are compared with an exact result and held
// to the byte limits; refused ones are matched on a fragment of the message. NameFields is
// registered as a metatype because it travels through a table column.
Q_DECLARE_METATYPE(NameFields)

class NamePatternTest : public QObject {
    Q_OBJECT

private slots:
    void expand_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<NameFields>("fields");
        QTest::addColumn<QString>("expected");

        // The baseline the later cases copy, so that a row differs from it only in the fields it
        // sets.
        NameFields full;
        full.title = "Song";
        full.artist = "Singer";
        full.album = "Album";
        full.albumArtist = "Band";
        full.track = 3;
        full.disc = 1;
        full.date = "2019-05-04";
        full.name = "source file";
        const QString common = "{albumartist}/{album}/{track:02} - {title}";
        QTest::newRow("all fields") << common << full << "Band/Album/03 - Song";
        QTest::newRow("year, disc and name") << "{year}/{disc}-{track:03} {name}" << full << "2019/1-003 source file";

        NameFields noAlbumArtist = full;
        noAlbumArtist.albumArtist.clear();
        QTest::newRow("album artist falls back to artist") << common << noAlbumArtist << "Singer/Album/03 - Song";
        NameFields noTitle = full;
        // Blanks alone count as an empty title, so the source's name takes its place.
        noTitle.title = "  ";
        QTest::newRow("title falls back to the source's name") << common << noTitle << "Band/Album/03 - source file";
        // With no track or title, the number and the " - " after it go too: the result is "take 1"
        // alone.
        NameFields nothing;
        nothing.name = "take 1";
        QTest::newRow("empty fields: folders dropped, the name kept")
            << common << nothing << "take 1";
        QTest::newRow("only empty fields in the name") << "{artist}/{album}" << nothing << "take 1";

        // A slash inside a tag must not create a folder; only the pattern's own slashes do. Each
        // refused character becomes one underscore and neighbours are not merged: the asterisk and
        // tab after "now" give two.
        NameFields slashes = full;
        slashes.albumArtist = "AC/DC";
        slashes.album = "Back\\in: Black?";
        slashes.title = "What <is> \"this\" | *now*\ttab";
        QTest::newRow("separators and refused characters in tags")
            << common << slashes << "AC_DC/Back_in_ Black_/03 - What _is_ _this_ _ _now__tab";
        NameFields dots = full;
        // An album of ".." would climb out of the folder, so the whole component disappears; the
        // artist loses its leading dot and space, the title its trailing dots.
        dots.album = "..";
        dots.albumArtist = ". hidden";
        dots.title = "ends with dots...";
        QTest::newRow("no hidden or dot components") << common << dots << "hidden/03 - ends with dots";

        NameFields cjk = full;
        cjk.albumArtist = QString::fromUtf8("坂本龍一");
        cjk.album = QString::fromUtf8("Отражение");
        cjk.title = QString::fromUtf8("Café 🎹");
        QTest::newRow("non-Latin text") << common << cjk
                                        << QString::fromUtf8("坂本龍一/Отражение/03 - Café 🎹");

        // 100 three-byte characters are 300 bytes: the folder keeps 85 (255 bytes), the name
        // 81 after "03 - " (5 bytes), with room for ".flac".
        NameFields longNames = full;
        longNames.album = QString(100, QChar(0x4E2D));
        longNames.title = QString(100, QChar(0x4E2D));
        QTest::newRow("long names within 255 bytes")
            << common << longNames << "Band/" + QString(85, QChar(0x4E2D)) + "/03 - " + QString(81, QChar(0x4E2D));
        // A 4-byte character is never cut in half.
        NameFields emoji = full;
        // 1 + 62 * 4 = 249 bytes, or 254 with ".flac"; a 63rd emoji would make 258.
        emoji.title = QString::fromUtf8("a") + QString::fromUtf8("😀").repeated(100);
        QTest::newRow("a character of two UTF-16 units kept whole")
            << "{title}" << emoji << QString::fromUtf8("a") + QString::fromUtf8("😀").repeated(62);
    }
    void expand()
    {
        QFETCH(QString, pattern);
        QFETCH(NameFields, fields);
        QFETCH(QString, expected);
        QString error;
        const std::optional<QString> got = expandNamePattern(pattern, fields, "flac", &error);
        // Stops the row with the reason before the empty optional could be dereferenced below.
        QVERIFY2(got, qPrintable(error));
        QCOMPARE(*got, expected);
        for (const QString& component : got->split('/'))
            QVERIFY(component.toUtf8().size() <= 255);
        // The expanded name carries no extension, so the 5 bytes of ".flac" are added to the last
        // component here.
        QVERIFY(got->split('/').last().toUtf8().size() + 5 <= 255);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown field") << "{artist}/{albun}" << "{albun} is not a field";
        QTest::newRow("no closing brace") << "{artist/{title}" << "without its";
        QTest::newRow("width on a text") << "{title:02}" << "only {track} and {disc} take a width";
        QTest::newRow("absolute") << "/{artist}" << "cannot start with";
        QTest::newRow("empty") << " " << "empty";
    }
    void refused()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, error);
        const QString why = checkNamePattern(pattern);
        // An accepted pattern fails here too if it yields an empty message, since that contains
        // none of the fragments.
        QVERIFY2(why.contains(error), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(NamePatternTest)
#include "tst_namepattern.moc"
