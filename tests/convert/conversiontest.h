// What the conversion tests share: sinks, settings and checks of outputs, and the test
// class, whose tests are in tst_conversion.cpp and tst_conversion_failures.cpp.
#pragma once

#include "convert/core/conversion.h"

#include "engine/bass.h"
#include "support/audiofixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/mount.h>

using fixtures::Decoded;
using fixtures::Tone;

namespace conversiontest {

// Cancels once `after` blocks have been pulled; counts blocks and progress reports.
class CountingSink : public ConversionSink {
public:
    explicit CountingSink(int after = -1) : after(after) {}
    void progress(int percent) override
    {
        lastPercent = percent;
        if (percent < previous)
            backwards = true;
        previous = percent;
    }
    void pump() override { ++blocks; }
    bool cancelRequested() override { return after >= 0 && blocks >= after; }
    int after;
    int blocks = 0;
    int lastPercent = -1;
    int previous = -1;
    bool backwards = false;
};

inline ConversionSettings settingsFor(const QString& format, int rate, int channels, int bitrate = 128000, int quality = 3)
{
    ConversionSettings s;
    s.format = parseOutputFormat(format).value();
    s.rate = rate;
    s.channels = channels;
    s.bitrate = bitrate;
    s.oggQuality = quality;
    return s;
}

// The first bit rate the WMA encoder offers for rate / channels; 0 when none.
inline int firstWmaRate(int rate, int channels)
{
    const DWORD* rates = BASS_WMA_EncodeGetRates(DWORD(rate), DWORD(channels), 0);
    return rates && rates[0] ? int(rates[0]) : 0;
}

// 16-bit PCM with header sizes that match the file.
inline void verifyWavHeader(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray h = f.read(44);
    QCOMPARE(h.size(), 44);
    auto u32 = [&](int at) { return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8
                                    | quint32(quint8(h[at + 2])) << 16 | quint32(quint8(h[at + 3])) << 24; };
    auto u16 = [&](int at) { return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8; };
    QCOMPARE(h.left(4), QByteArray("RIFF"));
    QCOMPARE(qint64(u32(4)), f.size() - 8);
    QCOMPARE(u16(20), 1u);   // PCM
    QCOMPARE(u16(34), 16u);  // bits per sample
    QCOMPARE(h.mid(36, 4), QByteArray("data"));
    QCOMPARE(qint64(u32(40)), f.size() - 44);
}

inline QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace conversiontest

using namespace conversiontest;

class ConversionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formats_data();
    void formats();
    void tempoScalesLength_data();
    void tempoScalesLength();
    void keyMovesPitch_data();
    void keyMovesPitch();
    void loudSourceClipsNotWraps_data();
    void loudSourceClipsNotWraps();
    void cancelStopsAfterBlock();
    void oddOutputNames_data();
    void oddOutputNames();
    void flacBitExact_data();
    void flacBitExact();
    void opusLength_data();
    void opusLength();
    void missingEncoder_data();
    void missingEncoder();
    void badSourceOrOutput();
    void fullDisk_data();
    void fullDisk();
    void sourceCutShortFails_data();
    void sourceCutShortFails();
    void sourceEndingEarlyIsNoted_data();
    void sourceEndingEarlyIsNoted();
    void subSecondShortfallIsNoted();
    void stuckEncoderFails_data();
    void stuckEncoderFails();
    void cancelEndsAStuckEncoder();
    void destinationRemoved_data();
    void destinationRemoved();

private:
    QTemporaryDir tmp;
    QString tone44;     // 44100 Hz stereo, 1.5 s, 440 Hz
    QString music;      // 44100 Hz stereo, 3 s, music-like
};
