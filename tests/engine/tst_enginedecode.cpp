// Decoding every input format through the engine, without BASS_Init: lengths, formats,
// plug-in gating, sample-exact seeking with pre-scan, and bad input.
#include "engine/bass.h"
#include "engine/decoder.h"
#include "enginetest.h"
#include "support/audiofixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace enginetest;

class TestEngineDecode : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        fixtures::Tone tone;
        tone.frequency = 440;
        tone.seconds = 2.0;
        for (const char* ext : {"wav", "mp3", "ogg", "wma", "aac", "mp4", "m4a", "mp2", "flac", "opus", "aiff", "wv"})
            QVERIFY2(fixtures::makeToneFile(path(QString("tone.") + ext), tone), ext);
        // A variable bit rate MP3 as well (Xing table of contents, no fixed bytes per second).
        QVERIFY(fixtures::runProgram("lame", {"--quiet", "-V", "2", path("tone.wav"), path("tone.vbr.mp3")}));
        loadPlugins();
    }

    void formatOpens_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<uint>("flags");
        for (const char* ext : {"wav", "mp3", "ogg", "wma", "aac", "mp4", "m4a", "mp2", "flac", "opus", "aiff", "wv"}) {
            QTest::addRow("%s 16-bit", ext) << QString(ext) << uint(BASS_STREAM_DECODE);
            QTest::addRow("%s float prescan", ext) << QString(ext) << uint(BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT);
        }
    }
    // Every format opens at its rate and channel count, reports the length it then
    // delivers to the frame, turns inactive at its end, and sounds right.
    void formatOpens()
    {
        QFETCH(QString, ext);
        QFETCH(uint, flags);
        StreamHandle s(open(path("tone." + ext), flags));
        QVERIFY2(s.get(), BASS_ErrorGetDetail());
        BASS_CHANNELINFO info{};
        QVERIFY(BASS_ChannelGetInfo(s.get(), &info));
        // Opus always decodes at 48000 Hz.
        QCOMPARE(info.freq, ext == "opus" ? 48000u : 44100u);
        QCOMPARE(info.chans, 2u);
        QCOMPARE(info.flags & BASS_SAMPLE_FLOAT, flags & BASS_SAMPLE_FLOAT);
        // The source's own resolution: 16 bits for the lossless formats, none for lossy ones.
        const bool lossless = QStringList{"wav", "flac", "aiff", "wv"}.contains(ext);
        QCOMPARE(info.origres, lossless ? 16u : 0u);
        const QWORD length = BASS_ChannelGetLength(s.get(), BASS_POS_BYTE);
        QVERIFY(length != QWORD(-1));
        const double seconds = BASS_ChannelBytes2Seconds(s.get(), length);
        QCOMPARE(BASS_ChannelSeconds2Bytes(s.get(), seconds), length);
        if (lossless || ext == "opus")  // exact (Opus: its pre-skip and end trimming honoured)
            QVERIFY2(std::fabs(seconds - 2.0) < 0.0005, qPrintable(QString::number(seconds)));
        // Lossy formats may keep a frame of encoder delay or padding (ADTS, MP2 state none).
        QVERIFY2(std::fabs(seconds - 2.0) < 0.06, qPrintable(QString::number(seconds)));
        QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));

        const fixtures::Decoded pulled = fixtures::pullStream(s.get(), 10000);
        QVERIFY(pulled.ok());
        const int frameBytes = (flags & BASS_SAMPLE_FLOAT ? 4 : 2) * 2;
        QCOMPARE(QWORD(pulled.frames()) * frameBytes, length);
        QCOMPARE(BASS_ChannelGetPosition(s.get(), BASS_POS_BYTE), length);
        QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ChannelGetData(s.get(), nullptr, 0), 0u);
        const double f = fixtures::dominantFrequency(pulled, 0.5, 1.5);
        QVERIFY2(std::fabs(f - 440) < 2, qPrintable(QString::number(f)));
    }

    void pluginsGateFormats()
    {
        QCOMPARE(BASS_PluginLoad("other.dll", 0), 0u);
        QVERIFY(BASS_ErrorGetCode() != BASS_OK);
        const HPLUGIN wma = BASS_PluginLoad("basswma.dll", 0);
        const HPLUGIN aac = BASS_PluginLoad("bassaac.dll", 0);
        QVERIFY(wma && aac && wma != aac);
        QVERIFY(BASS_PluginFree(wma));
        QVERIFY(BASS_PluginFree(aac));
        for (const char* ext : {"wma", "aac", "mp4", "m4a"}) {
            QCOMPARE(open(path(QString("tone.") + ext), BASS_STREAM_DECODE), 0u);
            QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_NOPLUGIN));
        }
        for (const char* ext : {"wav", "mp3", "ogg", "mp2"}) {
            StreamHandle s(open(path(QString("tone.") + ext), BASS_STREAM_DECODE));
            QVERIFY2(s.get(), ext);
        }
        loadPlugins();
        StreamHandle s(open(path("tone.wma"), BASS_STREAM_DECODE));
        QVERIFY(s.get());
    }

    void prescanSeeksToTheSample_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<uint>("flags");
        for (const char* ext : {"wav", "mp3", "vbr.mp3", "ogg", "m4a", "mp2", "aac"}) {
            QTest::addRow("%s", ext) << QString(ext) << uint(BASS_STREAM_PRESCAN);
            QTest::addRow("%s background", ext) << QString(ext) << uint(BASS_STREAM_BACKGROUNDSCAN | BASS_STREAM_STATEDLENGTH);
        }
    }
    // After a seek the stream delivers exactly the samples a straight decode has there;
    // with the counting done in the background, once it is done.
    void prescanSeeksToTheSample()
    {
        QFETCH(QString, ext);
        QFETCH(uint, flags);
        const DWORD openFlags = BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | flags;
        StreamHandle s(open(path("tone." + ext), openFlags));
        QVERIFY(s.get());
        const fixtures::Decoded all = fixtures::pullStream(s.get(), 8192);
        QVERIFY(all.frames() > 80000);
        if (flags & BASS_STREAM_BACKGROUNDSCAN) {
            const auto decoder = std::dynamic_pointer_cast<engine::FileDecoder>(engine::findChannel(s.get()));
            QVERIFY(decoder);
            QTRY_VERIFY(decoder->backgroundScanDone());
        }
        QCOMPARE(BASS_ChannelGetLength(s.get(), BASS_POS_BYTE), QWORD(all.frames()) * 8);
        for (qint64 target : {qint64(70001), qint64(12345), qint64(44100), qint64(0)}) {
            QVERIFY(BASS_ChannelSetPosition(s.get(), QWORD(target) * 8, BASS_POS_BYTE));
            QCOMPARE(BASS_ChannelGetPosition(s.get(), BASS_POS_BYTE), QWORD(target) * 8);
            QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_PLAYING));
            std::vector<float> got(2048);
            QCOMPARE(BASS_ChannelGetData(s.get(), got.data(), 8192), 8192u);
            float worst = 0;
            for (size_t i = 0; i < got.size(); ++i)
                worst = std::max(worst, std::fabs(got[i] - all.samples[size_t(target) * 2 + i]));
            QVERIFY2(worst < 2e-3f, qPrintable(QString("at %1: %2").arg(target).arg(worst)));
        }
        QVERIFY(!BASS_ChannelSetPosition(s.get(), QWORD(all.frames() + 100) * 8, BASS_POS_BYTE));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_POSITION));
    }

    // A WMA file's length: counted by decoding it by default, the one its header states
    // with BASS_STREAM_STATEDLENGTH (close to it), and the counted one once a background
    // count is done.
    void wmaStatedLength()
    {
        StreamHandle exact(open(path("tone.wma"), BASS_STREAM_DECODE));
        QVERIFY(exact.get());
        const QWORD counted = BASS_ChannelGetLength(exact.get(), BASS_POS_BYTE);
        QCOMPARE(QWORD(fixtures::pullStream(exact.get()).frames()) * 4, counted);
        StreamHandle stated(open(path("tone.wma"), BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH));
        QVERIFY(stated.get());
        const double statedSeconds = BASS_ChannelBytes2Seconds(stated.get(), BASS_ChannelGetLength(stated.get(), BASS_POS_BYTE));
        QVERIFY2(std::fabs(statedSeconds - 2.0) < 0.1, qPrintable(QString::number(statedSeconds)));
        StreamHandle background(open(path("tone.wma"), BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH | BASS_STREAM_BACKGROUNDSCAN));
        QVERIFY(background.get());
        QTRY_COMPARE(BASS_ChannelGetLength(background.get(), BASS_POS_BYTE), counted);
    }

    void badInputFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");  // "<dir>" makes a folder, "<none>" nothing
        QFile mp3(path("tone.mp3"));
        QVERIFY(mp3.open(QIODevice::ReadOnly));
        const QByteArray mp3Bytes = mp3.readAll();
        QFile m4a(path("tone.m4a"));
        QVERIFY(m4a.open(QIODevice::ReadOnly));
        const QByteArray m4aBytes = m4a.readAll();
        QFile ogg(path("tone.ogg"));
        QVERIFY(ogg.open(QIODevice::ReadOnly));
        const QByteArray oggBytes = ogg.readAll();
        QByteArray random(65536, '\0');
        quint32 x = 12345;
        for (char& c : random) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        QTest::newRow("missing") << "missing.mp3" << QByteArray("<none>");
        QTest::newRow("empty") << "empty.mp3" << QByteArray();
        QTest::newRow("folder") << "folder.mp3" << QByteArray("<dir>");
        QTest::newRow("text as mp3") << "text.mp3" << QByteArray("This is a text file, not audio at all.\n").repeated(50);
        QTest::newRow("random mp3") << "random.mp3" << random;
        QTest::newRow("random wma") << "random.wma" << random;
        QTest::newRow("random ogg") << "random.ogg" << random;
        QTest::newRow("random m4a") << "random.m4a" << random;
        QTest::newRow("random wav") << "random.wav" << random;
        QTest::newRow("mp3 cut in header") << "cut.mp3" << mp3Bytes.left(100);
        QTest::newRow("m4a cut in header") << "cut.m4a" << m4aBytes.left(400);
        QTest::newRow("ogg cut in header") << "cut.ogg" << oggBytes.left(200);
        QTest::newRow("wav header only") << "cut.wav" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16);
    }
    void badInputFails()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const QString p = path("bad/" + file);
        QDir().mkpath(path("bad"));
        if (content == "<dir>") {
            QVERIFY(QDir().mkpath(p));
        } else if (content != "<none>") {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        for (DWORD flags : {DWORD(BASS_STREAM_DECODE), DWORD(BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_SAMPLE_FLOAT)}) {
            QCOMPARE(open(p, flags), 0u);
            const int code = BASS_ErrorGetCode();
            QVERIFY(code == BASS_ERROR_FILEOPEN || code == BASS_ERROR_FILEFORM || code == BASS_ERROR_CODEC);
            QVERIFY(QByteArray(BASS_ErrorGetText(code)).size() > 10);
        }
    }

    // A file cut in the middle of its audio opens and delivers what is there.
    void fileCutInAudioPlaysWhatIsThere()
    {
        QFile src(path("tone.mp3"));
        QVERIFY(src.open(QIODevice::ReadOnly));
        QFile cut(path("half.mp3"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(src.readAll().left(int(src.size() / 2)));
        cut.close();
        StreamHandle s(open(cut.fileName(), BASS_STREAM_DECODE));
        QVERIFY(s.get());
        const fixtures::Decoded d = fixtures::pullStream(s.get());
        QVERIFY(d.seconds() > 0.8 && d.seconds() < 1.2);
    }

    void fileCutWhileReadingFails_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<uint>("flags");
        QTest::newRow("wav") << "wav" << uint(BASS_STREAM_DECODE);
        QTest::newRow("wav float prescan") << "wav" << uint(BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_STREAM_PRESCAN);
        QTest::newRow("mp3") << "mp3" << uint(BASS_STREAM_DECODE);
        QTest::newRow("ogg") << "ogg" << uint(BASS_STREAM_DECODE);
        QTest::newRow("m4a prescan") << "m4a" << uint(BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    }
    // A 20 s file cut to a quarter after it was opened (a file truncated during a
    // conversion, a share that went away) is not taken as ended: after what could be
    // read, every pull fails with BASS_ERROR_READ and the time where reading stopped.
    void fileCutWhileReadingFails()
    {
        QFETCH(QString, ext);
        QFETCH(uint, flags);
        const QString file = path("long20." + ext);
        if (!QFile::exists(file)) {
            fixtures::Tone tone;
            tone.seconds = 20;
            QVERIFY(fixtures::makeToneFile(file, tone));
        }
        const QString victim = path("cut-while-reading." + ext);
        QFile::remove(victim);
        QVERIFY(QFile::copy(file, victim));
        StreamHandle s(open(victim, flags));
        QVERIFY2(s.get(), BASS_ErrorGetDetail());
        const QWORD length = BASS_ChannelGetLength(s.get(), BASS_POS_BYTE);
        QVERIFY(BASS_ChannelBytes2Seconds(s.get(), length) > 19.9);
        std::vector<char> block(10000);
        QVERIFY(BASS_ChannelGetData(s.get(), block.data(), DWORD(block.size())) == DWORD(block.size()));
        QVERIFY(QFile::resize(victim, QFileInfo(victim).size() / 4));

        QWORD delivered = block.size();
        DWORD n = 0;
        while ((n = BASS_ChannelGetData(s.get(), block.data(), DWORD(block.size()))) != DWORD(-1) && n > 0)
            delivered += n;
        QCOMPARE(n, DWORD(-1));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_READ));
        const QString detail = BASS_ErrorGetDetail();
        const QRegularExpressionMatch m = QRegularExpression("^could not be read after (\\d\\d):(\\d\\d): .+").match(detail);
        QVERIFY2(m.hasMatch(), qPrintable(detail));
        // The time stated is where the delivered audio ends (a quarter of the bytes: 4 to 13 s).
        const double seconds = BASS_ChannelBytes2Seconds(s.get(), delivered);
        QVERIFY2(seconds > 4 && seconds < 14, qPrintable(QString::number(seconds)));
        QCOMPARE(m.captured(1).toInt() * 60 + m.captured(2).toInt(), int(seconds));
        // It stays failed: a pull loop cannot mistake it for the end.
        QCOMPARE(BASS_ChannelIsActive(s.get()), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ChannelGetData(s.get(), block.data(), DWORD(block.size())), DWORD(-1));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_READ));
    }

    void zerosAfterTheAudio_data()
    {
        QTest::addColumn<QString>("ext");
        for (const char* ext : {"wav", "mp3", "ogg", "wma", "aac", "mp4", "m4a", "mp2"})
            QTest::newRow(ext) << QString(ext);
    }
    // A short file followed by a gigabyte of zero bytes (a sparse file, so that the test
    // is cheap) opens with the length of its audio, and decodes to its end without error:
    // what opening reads is bounded, and a long run without audio is the end of it.
    void zerosAfterTheAudio()
    {
        QFETCH(QString, ext);
        const QString file = path("padded." + ext);
        QFile::remove(file);
        QVERIFY(QFile::copy(path("tone." + ext), file));
        QVERIFY(QFile::resize(file, qint64(1) << 30));
        for (DWORD flags : {DWORD(BASS_STREAM_DECODE), DWORD(BASS_STREAM_DECODE | BASS_STREAM_PRESCAN)}) {
            StreamHandle s(open(file, flags));
            QVERIFY2(s.get(), BASS_ErrorGetDetail());
            const double seconds = BASS_ChannelBytes2Seconds(s.get(), BASS_ChannelGetLength(s.get(), BASS_POS_BYTE));
            QVERIFY2(std::fabs(seconds - 2.0) < 0.1, qPrintable(QString::number(seconds)));
            const fixtures::Decoded d = fixtures::pullStream(s.get());
            QVERIFY2(d.ok(), BASS_ErrorGetDetail());
            QVERIFY2(std::fabs(d.seconds() - 2.0) < 0.1, qPrintable(QString::number(d.seconds())));
        }
        QFile::remove(file);
    }

    void invalidHandlesFailCleanly()
    {
        QCOMPARE(BASS_ChannelGetLength(0xdead, BASS_POS_BYTE), QWORD(-1));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_HANDLE));
        QVERIFY(!BASS_StreamFree(0xdead));
        QCOMPARE(BASS_ChannelGetData(0xdead, nullptr, 0), DWORD(-1));
        QCOMPARE(BASS_ChannelIsActive(0xdead), DWORD(BASS_ACTIVE_STOPPED));
        StreamHandle s(open(path("tone.wav"), BASS_STREAM_DECODE));
        const HSTREAM h = s.release();
        QVERIFY(BASS_StreamFree(h));
        QVERIFY(!BASS_StreamFree(h));
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_HANDLE));
    }
};

QTEST_GUILESS_MAIN(TestEngineDecode)
#include "tst_enginedecode.moc"
