// The WMA encoder: its bit-rate table (without BASS_Init) and a round trip of every
// listed rate through the engine's decoder.
#include "engine/bass.h"
#include "enginetest.h"
#include "support/audiofixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace enginetest;

namespace {
constexpr DWORD kRates[] = {48000, 44100, 32000, 22050, 16000, 11025, 8000};
}

class TestEngineWma : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& file) const { return m_dir.filePath(file); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        loadPlugins();
    }

    // Every rate of the Format page offers bit rates, mono and stereo, highest first.
    void ratesAreListed()
    {
        for (DWORD rate : kRates)
            for (DWORD chans : {1u, 2u}) {
                const DWORD* list = BASS_WMA_EncodeGetRates(rate, chans, 0);
                QVERIFY(list);
                QVERIFY(list[0] != 0);
                for (const DWORD* r = list; r[1]; ++r)
                    QVERIFY(r[0] > r[1]);
            }
        QVERIFY(!BASS_WMA_EncodeGetRates(96000, 2, 0));
        QVERIFY(!BASS_WMA_EncodeGetRates(44100, 6, 0));
    }

    void everyListedRateRoundTrips_data()
    {
        QTest::addColumn<uint>("rate");
        QTest::addColumn<uint>("chans");
        for (DWORD rate : kRates)
            for (DWORD chans : {1u, 2u})
                QTest::addRow("%u Hz %u ch", rate, chans) << uint(rate) << uint(chans);
    }
    // Each listed bit rate writes a file that decodes back at the right rate, channel
    // count and duration, with the audio where it was; float and 16-bit input both work.
    void everyListedRateRoundTrips()
    {
        QFETCH(uint, rate);
        QFETCH(uint, chans);
        fixtures::Tone tone;
        tone.frequency = 440;
        tone.silenceBefore = 0.5;
        tone.seconds = 1.5;
        tone.rate = int(rate);
        tone.channels = int(chans);
        const QString src = path(QString("src %1 %2.wav").arg(rate).arg(chans));
        QVERIFY(fixtures::writeToneWav(src, tone));
        bool useFloat = true;
        for (const DWORD* r = BASS_WMA_EncodeGetRates(rate, chans, 0); *r; ++r, useFloat = !useFloat) {
            StreamHandle dec(open(src, BASS_STREAM_DECODE | (useFloat ? DWORD(BASS_SAMPLE_FLOAT) : 0u)));
            QVERIFY(dec.get());
            const QString out = path(QString("out %1 %2 %3.wma").arg(rate).arg(chans).arg(*r));
            const HWMENCODE enc = BASS_WMA_EncodeOpenFile(rate, chans, useFloat ? DWORD(BASS_SAMPLE_FLOAT) : 0u, *r, name(out).constData());
            QVERIFY2(enc, qPrintable(QString("%1 bps: %2").arg(*r).arg(BASS_ErrorGetDetail())));
            std::vector<char> block(10000);
            for (DWORD n; (n = BASS_ChannelGetData(dec.get(), block.data(), 10000)) != 0 && n != DWORD(-1);)
                QVERIFY(BASS_WMA_EncodeWrite(enc, block.data(), n));
            QVERIFY(BASS_WMA_EncodeClose(enc));
            StreamHandle back(open(out, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT));
            QVERIFY2(back.get(), qPrintable(QString("%1 bps").arg(*r)));
            BASS_CHANNELINFO info{};
            QVERIFY(BASS_ChannelGetInfo(back.get(), &info));
            QCOMPARE(info.freq, DWORD(rate));
            QCOMPARE(info.chans, DWORD(chans));
            const fixtures::Decoded d = fixtures::pullStream(back.get());
            // wmav2 works in whole frames of up to 2048 samples: the last one is filled up.
            QVERIFY2(d.seconds() >= 2.0 && d.seconds() <= 2.0 + 2048.0 / rate,
                     qPrintable(QString("%1 bps: %2 s").arg(*r).arg(d.seconds())));
            const double onset = fixtures::onsetSeconds(d);
            QVERIFY2(std::fabs(onset - 0.5) < 0.005, qPrintable(QString("%1 bps: onset %2 s").arg(*r).arg(onset)));
            const double f = fixtures::dominantFrequency(d, 0.7, 1.7);
            QVERIFY2(std::fabs(f - 440) < 5, qPrintable(QString("%1 bps: %2 Hz").arg(*r).arg(f)));
        }
    }

    void unsupportedSettingsFail()
    {
        const QString out = path("never.wma");
        QCOMPARE(BASS_WMA_EncodeOpenFile(44100, 2, 0, 12345, name(out).constData()), 0u);
        QVERIFY(BASS_ErrorGetCode() != BASS_OK);
        QCOMPARE(BASS_WMA_EncodeOpenFile(96000, 2, 0, 128000, name(out).constData()), 0u);
        QCOMPARE(BASS_WMA_EncodeOpenFile(44100, 2, 0, 128000, name(path("no/such/dir/x.wma")).constData()), 0u);
        QCOMPARE(BASS_ErrorGetCode(), int(BASS_ERROR_CREATE));
        QVERIFY(!QFile::exists(out));
        QVERIFY(!BASS_WMA_EncodeWrite(0xdead, "x", 1));
        QVERIFY(!BASS_WMA_EncodeClose(0xdead));
        // Opened and closed without data: a valid, empty file and no crash.
        const HWMENCODE enc = BASS_WMA_EncodeOpenFile(44100, 2, 0, 128000, name(path("empty.wma")).constData());
        QVERIFY(enc);
        QVERIFY(BASS_WMA_EncodeClose(enc));
    }
};

QTEST_GUILESS_MAIN(TestEngineWma)
#include "tst_enginewma.moc"
