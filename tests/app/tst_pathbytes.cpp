// Names as bytes: any name the file system holds lives in a QString and comes back as the
// same bytes; one that is valid UTF-8 is the text it reads as; a folder lists such names.
#include "shared/core/pathbytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestPathBytes : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void listedByBytes();
};

void TestPathBytes::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("text");  // valid UTF-8: the QString is the text itself
    QTest::newRow("ASCII") << QByteArray("/music/song.wav") << "/music/song.wav" << true;
    QTest::newRow("UTF-8") << QByteArray("/music/caf\xc3\xa9 \xf0\x9f\x8e\xb5.wav") << "/music/caf\u00e9 \U0001F3B5.wav" << true;
    QTest::newRow("Latin-1") << QByteArray("/music/caf\xe9.wav") << "/music/caf\\xE9.wav" << false;
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << "a\\xE2\\x82" << false;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << "\\xC0\\xAF" << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9") << "\\xED\\xB3\\xA9" << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "\\xF4\\x90\\x80\\x80" << false;
    QTest::newRow("next to a pair") << QByteArray("\xf0\x9f\x8e\xb5\xff") << "\U0001F3B5\\xFF" << false;
}

void TestPathBytes::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, text);
    const QString path = pathFromBytes(bytes);
    QCOMPARE(pathToBytes(path), bytes);
    QCOMPARE(shownPath(path), shown);
    QCOMPARE(hasUndecodableBytes(path), !text);
    QCOMPARE(isValidUtf8(bytes), text);
    if (text)
        QCOMPARE(path, QString::fromUtf8(bytes));
}

void TestPathBytes::listedByBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xe9";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    const QByteArray file = folder + "/B\xe9.wav";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    const QByteArray other = folder + "/a.wav";
    QVERIFY(::close(::open(other.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644)) == 0);
    const auto cleanUp = qScopeGuard([&] {
        ::unlink(file.constData());
        ::unlink(other.constData());
        ::rmdir(folder.constData());
    });
    QVERIFY(isFolder(pathFromBytes(folder)));
    const QList<FolderEntry> entries = folderEntries(pathFromBytes(folder), false);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].name, QStringLiteral("a.wav"));  // by name, ignoring case
    QCOMPARE(pathToBytes(entries[1].path), file);
    QVERIFY(entries[1].isFile && !entries[1].isDir);
    QCOMPARE(pathToBytes(canonicalPath(entries[1].path)), QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/d\xe9/B\xe9.wav");
    // A folder made below a name that is not UTF-8.
    const QString below = pathFromBytes(folder + "/n\xe9/w");
    QVERIFY(makePath(below));
    QVERIFY(isFolder(below));
    QVERIFY(::rmdir((folder + "/n\xe9/w").constData()) == 0);
    QVERIFY(::rmdir((folder + "/n\xe9").constData()) == 0);
}

QTEST_GUILESS_MAIN(TestPathBytes)
#include "tst_pathbytes.moc"
