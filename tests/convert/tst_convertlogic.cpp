// Encoder command lines and argument vectors, and the resolution of the Format page's
// item texts into rate, bit rate and channels.
#include "convert/core/encoders.h"
#include "convert/core/targetsettings.h"

#include <QDir>
#include <QFile>
#include <QTest>

class ConvertLogicTest : public QObject {
    Q_OBJECT
private slots:
    void lameCommand_data();
    void lameCommand();
    void oggencCommand_data();
    void oggencCommand();
    void argumentVectors();
    void flacAndOpusCommands();
    void opusBitrateFollowsChannels_data();
    void opusBitrateFollowsChannels();
    void outputPathEncoding_data();
    void outputPathEncoding();
    void itemNumber_data();
    void itemNumber();
    void outputFormatTexts_data();
    void outputFormatTexts();
    void resolve_data();
    void resolve();
    void wmaItems();
};

void ConvertLogicTest::lameCommand_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << 44100 << 128000 << 2 << "D:\\Music\\Out\\song.mp3"
                             << "lame -b 128 - \"D:\\Music\\Out\\song.mp3\"";
    QTest::newRow("320, rate and mono ignored") << 8000 << 320000 << 1 << "/a/b.mp3" << "lame -b 320 - \"/a/b.mp3\"";
    QTest::newRow("8") << 22050 << 8000 << 2 << "/x.mp3" << "lame -b 8 - \"/x.mp3\"";
    QTest::newRow("remainder dropped") << 44100 << 48999 << 2 << "/x.mp3" << "lame -b 48 - \"/x.mp3\"";
    QTest::newRow("blanks and quote unchanged") << 44100 << 128000 << 2 << "/m y/a \"b\" $x.mp3"
                                                << "lame -b 128 - \"/m y/a \"b\" $x.mp3\"";
}

void ConvertLogicTest::lameCommand()
{
    QFETCH(int, rate);
    QFETCH(int, bitrate);
    QFETCH(int, channels);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(BuildLameCommand(rate, bitrate, channels, path), expected);
}

void ConvertLogicTest::oggencCommand_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << 3 << "D:\\Music\\Out\\song.ogg" << "oggenc -q 3 - -o \"D:\\Music\\Out\\song.ogg\"";
    QTest::newRow("-1") << -1 << "/o.ogg" << "oggenc -q -1 - -o \"/o.ogg\"";
    QTest::newRow("10") << 10 << "/o.ogg" << "oggenc -q 10 - -o \"/o.ogg\"";
}

void ConvertLogicTest::oggencCommand()
{
    QFETCH(int, quality);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Rate, bit rate and channels never appear.
    QCOMPARE(BuildOggencCommand(48000, 320000, 1, path, quality), expected);
    QCOMPARE(BuildOggencCommand(8000, 0, 2, path, quality), expected);
}

void ConvertLogicTest::argumentVectors()
{
    const QByteArray out = "/tmp/-odd \"name\" `x` $HOME.mp3";
    QCOMPARE(LameArguments(44100, 128000, out),
             (std::vector<QByteArray>{"lame", "-b", "128", "--resample", "44.1", "-", out}));
    QCOMPARE(LameArguments(11025, 8000, out),
             (std::vector<QByteArray>{"lame", "-b", "8", "--resample", "11.025", "-", out}));
    QCOMPARE(LameArguments(8000, 64000, out)[4], QByteArray("8"));
    QCOMPARE(LameArguments(22050, 64000, out)[4], QByteArray("22.05"));
    const std::vector<QByteArray> ogg = OggencArguments(-1, out);
    QCOMPARE(ogg, (std::vector<QByteArray>{"oggenc", "-q", "-1", "-", "-o", out}));
}

void ConvertLogicTest::flacAndOpusCommands()
{
    // What the test page shows is what runs: the same words, the output quoted.
    const QString shown = "/m y/a \"b\".flac";
    QCOMPARE(BuildFlacCommand(5, shown), "flac -5 --ignore-chunk-sizes -s -f - -o \"/m y/a \"b\".flac\"");
    QCOMPARE(BuildFlacCommand(0, "/o.flac"), "flac -0 --ignore-chunk-sizes -s -f - -o \"/o.flac\"");
    QCOMPARE(BuildOpusencCommand(128000, "/o.opus"), "opusenc --bitrate 128 --quiet - \"/o.opus\"");
    QCOMPARE(BuildOpusencCommand(32999, "/o.opus"), "opusenc --bitrate 32 --quiet - \"/o.opus\"");
    const QByteArray out = "/tmp/-odd `x` $HOME.flac";
    QCOMPARE(FlacArguments(8, out),
             (std::vector<QByteArray>{"flac", "-8", "--ignore-chunk-sizes", "-s", "-f", "-", "-o", out}));
    QCOMPARE(OpusencArguments(256000, out), (std::vector<QByteArray>{"opusenc", "--bitrate", "256", "--quiet", "-", out}));
}

void ConvertLogicTest::opusBitrateFollowsChannels_data()
{
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("expected");
    QTest::newRow("stereo default to mono") << 128 << 1 << 64;
    QTest::newRow("mono default to stereo") << 64 << 2 << 128;
    QTest::newRow("chosen rate stays") << 96 << 1 << 96;
    QTest::newRow("already the default") << 128 << 2 << 128;
}

void ConvertLogicTest::opusBitrateFollowsChannels()
{
    QFETCH(int, kbps);
    QFETCH(int, channels);
    QFETCH(int, expected);
    QCOMPARE(opusKbpsForChannels(kbps, channels), expected);
    QVERIFY(opusBitrateItems().contains(QString::number(expected) + " Kbps"));
}

void ConvertLogicTest::outputPathEncoding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");  // empty: refused
    const QByteArray cwd = QFile::encodeName(QDir::currentPath());
    QTest::newRow("absolute") << "/a/b c.mp3" << QByteArray("/a/b c.mp3");
    QTest::newRow("leading dash becomes absolute") << "-b.mp3" << QByteArray(cwd + "/-b.mp3");
    QTest::newRow("unicode") << QString::fromUtf8("/m/\xc3\xa9t\xc3\xa9 \xe2\x99\xab.ogg")
                             << QByteArray("/m/\xc3\xa9t\xc3\xa9 \xe2\x99\xab.ogg");
    QTest::newRow("shell characters") << "/m/$(x) `y` \"z\" 'w'.wav" << QByteArray("/m/$(x) `y` \"z\" 'w'.wav");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("nul") << QString("/m/a") + QChar(0) + "b.wav" << QByteArray();
    QTest::newRow("lone surrogate") << QString("/m/a") + QChar(0xD800) + ".wav" << QByteArray();
}

void ConvertLogicTest::outputPathEncoding()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    QCOMPARE(encodeOutputPath(path), expected);
}

void ConvertLogicTest::itemNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // -999: none
    QTest::newRow("rate") << "44100 Hz" << 44100;
    QTest::newRow("bit rate") << "128 Kbps" << 128;
    QTest::newRow("no blank") << "8000" << 8000;
    QTest::newRow("empty") << "" << -999;
    QTest::newRow("word") << "Original Key" << -999;
}

void ConvertLogicTest::itemNumber()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ItemNumber(text).value_or(-999), expected);
}

void ConvertLogicTest::outputFormatTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");  // the Files page's item and the settings file's value; -1: no format
    QTest::newRow("Wav") << "Wav" << 0;
    QTest::newRow("Mp3") << "Mp3" << 1;
    QTest::newRow("Wma") << "Wma" << 2;
    QTest::newRow("Ogg") << "Ogg" << 3;
    QTest::newRow("Flac") << "Flac" << 4;
    QTest::newRow("Opus") << "Opus" << 5;
    QTest::newRow("lower case") << "wav" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("extension") << ".mp3" << -1;
}

void ConvertLogicTest::outputFormatTexts()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    const std::optional<OutputFormat> parsed = parseOutputFormat(text);
    QCOMPARE(parsed.has_value(), index >= 0);
    if (!parsed)
        return;
    QCOMPARE(outputFormatIndex(*parsed), index);
    QCOMPARE(outputFormatAt(index), parsed);
    QCOMPARE(outputFormatText(*parsed), text);
    QCOMPARE(targetFormats().at(index), text);
}

void ConvertLogicTest::resolve_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("rateItem");
    QTest::addColumn<QString>("bitrateItem");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("result");  // TargetResolution
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("channels");
    const int R = int(TargetResolution::Resolved), U = int(TargetResolution::Unresolvable);
    // Previous values: 1, 77000, 9.
    QTest::newRow("mp3 192 stereo") << "Mp3" << "44100 Hz" << "192 Kbps" << true << R << 44100 << 192000 << 2;
    QTest::newRow("wav keeps bit rate") << "Wav" << "22050 Hz" << "" << false << R << 22050 << 77000 << 1;
    QTest::newRow("ogg keeps bit rate") << "Ogg" << "8000 Hz" << "" << true << R << 8000 << 77000 << 2;
    QTest::newRow("wma 48024") << "Wma" << "48000 Hz" << "48 Kbps" << true << R << 48000 << 48000 << 2;
    QTest::newRow("wma empty list") << "Wma" << "11025 Hz" << "" << false << U << 1 << 77000 << 9;
    QTest::newRow("flac 32000 keeps bit rate") << "Flac" << "32000 Hz" << "" << false << R << 32000 << 77000 << 1;
    QTest::newRow("flac as source") << "Flac" << "As source" << "" << true << R << 0 << 77000 << 2;
    QTest::newRow("opus 96 mono, rate of the source") << "Opus" << "" << "96 Kbps" << false << R << 0 << 96000 << 1;
    QTest::newRow("opus empty bit rate") << "Opus" << "" << "" << true << U << 1 << 77000 << 9;
}

void ConvertLogicTest::resolve()
{
    QFETCH(QString, format);
    QFETCH(QString, rateItem);
    QFETCH(QString, bitrateItem);
    QFETCH(bool, stereo);
    QFETCH(int, result);
    TargetValues v{1, 77000, 9};
    QCOMPARE(int(resolveTargetValues(*parseOutputFormat(format), {rateItem, bitrateItem, stereo}, v)), result);
    QTEST(v.rate, "rate");
    QTEST(v.bitrate, "bitrate");
    QTEST(v.channels, "channels");
}

void ConvertLogicTest::wmaItems()
{
    QCOMPARE(wmaBitrateItems({128000, 96000, 48024, 1000, 64000}), (QStringList{"128 Kbps", "96 Kbps", "48 Kbps"}));
    QVERIFY(wmaBitrateItems({}).isEmpty());
}

QTEST_GUILESS_MAIN(ConvertLogicTest)
#include "tst_convertlogic.moc"
