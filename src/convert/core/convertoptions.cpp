/*
 * Turns the arguments of a convert command into a conversion request, a help text or a usage
 * error, without printing or exiting itself. One table of option rows feeds the parser's
 * declarations, the option part of the help and the step that applies the values.
 * parseConvertCommandLine fills a ConvertParseState from the saved settings, then lets the rows
 * that were given change it in table order, whatever order they were typed in. Input names are
 * gathered next, and finish and finishDestination make the checks that need several options at
 * once. Throughout, an empty QString means success and other text is the reason for refusal, which
 * ends the parse.
 */
#include "convert/core/convertoptions.h"

#include "shared/core/pathbytes.h"
#include "convert/core/formatcontrols.h"
#include "convert/core/namepattern.h"
#include "convert/core/presets.h"
#include "convert/core/savedsettings.h"
#include "convert/core/targetsettings.h"
#include "shared/core/audioextensions.h"
#include "shared/core/tempokeylimits.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Shared by the help text of --jobs and its range check, so both give the same limit.
constexpr int kMaxJobs = 64;

// A whole decimal number within lo..hi, or the reason it is not.
QString wholeInRange(const QString& value, int lo, int hi, int& out)
{
    // The text is trimmed and read as decimal. Empty text, "12.5" and a number too large for int
    // all leave ok false, so they get the same answer as a number outside the range.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok, 10);
    if (!ok || n < lo || n > hi)
        return QCoreApplication::translate("ConvertOptions", "must be a whole number from %1 to %2").arg(lo).arg(hi);
    // Written only on success: for 1 to 64, "65" returns the reason and leaves the caller's field
    // as it was.
    out = n;
    return {};
}

// Lists numbers for a sentence, with commas between them and the given text before the final one:
// 8, 16 and 32 with " or " give "8, 16 or 32".
QString joined(const QList<int>& numbers, const QString& last)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    // A single number stands alone and an empty list gives empty text; takeLast below must not run
    // on an empty list.
    if (texts.size() < 2)
        return texts.join(QString());
    const QString tail = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + last + tail;
}

// An item without a number becomes 0 instead of being dropped, so the result has the length and
// order of the items.
QList<int> itemNumbers(const QStringList& items)
{
    QList<int> numbers;
    for (const QString& item : items)
        numbers << ItemNumber(item).value_or(0);
    return numbers;
}

// Sorted, so that the help and the refusals list the rates from low to high whatever order the
// items come in.
QList<int> opusKbpsList()
{
    QList<int> kbps = itemNumbers(opusBitrateItems());
    std::sort(kbps.begin(), kbps.end());
    return kbps;
}

QString formatNamesText()
{
    QStringList names;
    for (const QString& f : targetFormats())
        names << f.toLower();
    // takeLast needs at least one entry, so targetFormats must not be empty. The last name is set
    // apart to stand after " or ".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QCoreApplication::translate("ConvertOptions", " or ") + last;
}

// Builds the option table. A row holds its names, the name of its value (empty for a plain
// switch), its description, the function that applies it and the options it cannot be given with.
// The order of the rows is the order they are applied in, so a row that replaces the settings, or
// sets what another reads, must stay above those that build on it.
std::vector<ConvertOption> makeOptions()
{
    using S = ConvertParseState;
    std::vector<ConvertOption> rows;
    // No apply function: the row is there so that the parser accepts the option and the help shows
    // it. isConvertCommand looks for it by itself.
    rows.push_back({{QStringLiteral("convert"), QStringLiteral("c")}, {},
                    QCoreApplication::translate("ConvertOptions", "Convert the named files without a window (this command)."), {}});
    // This has no apply function either, because it decides whether the saved lines are loaded at
    // all, and that happens before the first row is applied.
    rows.push_back({{QStringLiteral("defaults")}, {},
                    QCoreApplication::translate("ConvertOptions", "Ignore the settings the window saved: options left out take their defaults."), {}});
    // A preset first: the rows below apply to its values as to the window's.
    rows.push_back({{QStringLiteral("preset")}, QStringLiteral("NAME"),
                    QCoreApplication::translate("convertoptions",
                                                "Start from the preset NAME (one the window saved, or one that "
                                                "comes with the program: %1); the options given change it.")
                        .arg([] {
                            // The description names the shipped presets; the refusal further down
                            // lists what listPresets returns instead.
                            QStringList names;
                            for (const Preset& p : shippedPresets())
                                names << QStringLiteral("\"%1\"").arg(p.name);
                            return names.join(QStringLiteral(", "));
                        }()),
                    [](S& s, const QString& v) {
                        const std::optional<Preset> preset = findPreset(v);
                        if (!preset) {
                            QStringList names;
                            for (const Preset& p : listPresets())
                                names << QStringLiteral("\"%1\"").arg(p.name);
                            return QCoreApplication::translate("convertoptions", "must be one of %1")
                                .arg(names.join(QStringLiteral(", ")));
                        }
                        // The preset goes into the saved lines and not just into the settings,
                        // because --format, --rate and finishDestination read those lines again
                        // later. Merged first, its values are there for them to find; the settings
                        // are then rebuilt from the merged lines.
                        s.savedLines = withPreset(s.savedLines, *preset);
                        s.request.settings = savedTarget(s.savedLines, savedFormat(s.savedLines));
                        return QString();
                    }});
    // First of the rows that change the settings: the others apply to the format's values.
    rows.push_back({{QStringLiteral("format")}, QStringLiteral("FORMAT"),
                    QCoreApplication::translate("ConvertOptions", "Output format: %1 (default: wav).").arg(formatNamesText()),
                    [](S& s, const QString& v) {
                        // The name is compared without regard to case or surrounding spaces, so "
                        // MP3" matches mp3. A match replaces the whole settings object with the
                        // values the saved lines hold for that format, and anything set in it
                        // earlier would be lost.
                        for (OutputFormat f : kOutputFormats) {
                            if (outputFormatText(f).compare(v.trimmed(), Qt::CaseInsensitive) == 0) {
                                s.request.settings = savedTarget(s.savedLines, f);
                                return QString();
                            }
                        }
                        return QCoreApplication::translate("ConvertOptions", "must be %1").arg(formatNamesText());
                    }});
    rows.push_back({{QStringLiteral("rate")}, QStringLiteral("HZ"),
                    QCoreApplication::translate("ConvertOptions", "Sample rate in Hz: %1 (default: %2); for flac also \"source\" (the "
                                   "source's own rate); not for opus (always 48000 inside).")
                        .arg(joined(itemNumbers(sampleRateItems()), QCoreApplication::translate("ConvertOptions", " or ")))
                        .arg(ItemNumber(sampleRateItems().at(formatControl("ComboBox2").initial)).value_or(0)),
                    [](S& s, const QString& v) {
                        // Lets finish tell a rate that was asked for from a saved one. An opus
                        // request with a listed rate passes this row and is refused there, since
                        // the format rule is checked later.
                        s.rateGiven = true;
                        const bool flac = s.request.settings.format == OutputFormat::Flac;
                        if (flac && v.trimmed().compare(QLatin1String("source"), Qt::CaseInsensitive) == 0) {
                            // A rate of 0 stands for the source's own rate. This row gives it for
                            // flac alone; for another format "source" fails as a number below.
                            s.request.settings.rate = 0;
                            return QString();
                        }
                        bool ok = false;
                        const int rate = v.trimmed().toInt(&ok, 10);
                        // Being a number is not enough: the rate must be one of the listed items,
                        // so a value between two of them is refused.
                        if (!ok || !itemNumbers(sampleRateItems()).contains(rate))
                            return QCoreApplication::translate("ConvertOptions", "must be %1%2")
                                .arg(joined(itemNumbers(sampleRateItems()), QCoreApplication::translate("ConvertOptions", " or ")),
                                     flac ? QCoreApplication::translate("ConvertOptions", ", or source") : QString());
                        // Stored before the MP3 bit rate is looked up for it. That lookup answers
                        // in kbps while the settings hold bits per second, hence the factor: 128
                        // becomes 128000.
                        s.request.settings.rate = rate;
                        // The MP3 bit-rate list follows the rate, with its remembered selection.
                        if (s.request.settings.format == OutputFormat::Mp3)
                            s.request.settings.bitrate = savedMp3Kbps(s.savedLines, rate) * 1000;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("mono")}, {}, QCoreApplication::translate("ConvertOptions", "One channel."),
                    [](S& s, const QString&) {
                        s.request.settings.channels = 1;
                        // Marks the count as asked for. With WMA, finish then refuses a count the
                        // rate cannot have instead of changing it quietly, and with Opus it fits
                        // the bit rate to the new count.
                        s.channelsGiven = true;
                        return QString();
                    },
                    {QStringLiteral("stereo")}});
    rows.push_back({{QStringLiteral("stereo")}, {}, QCoreApplication::translate("ConvertOptions", "Two channels (the default)."),
                    [](S& s, const QString&) {
                        s.request.settings.channels = 2;
                        // Stereo is the default, yet naming it still matters: finish must not turn
                        // a count that was asked for into mono for WMA.
                        s.channelsGiven = true;
                        return QString();
                    },
                    {QStringLiteral("mono")}});
    rows.push_back({{QStringLiteral("bitrate")}, QStringLiteral("KBPS"),
                    QCoreApplication::translate("ConvertOptions", "Bit rate in kbps, for mp3, wma and opus. MP3: 32 to 320 from 32000 Hz up, 8 to "
                                   "160 below (default: 128); WMA: one the encoder offers for the rate and channels "
                                   "(default: the highest); Opus: %1 (default: 128 stereo, 64 mono).")
                        .arg(joined(opusKbpsList(), QCoreApplication::translate("ConvertOptions", " or "))),
                    [](S& s, const QString& v) {
                        // Only a rough limit, because the rates really offered depend on the
                        // format, sample rate and channels, which finish knows. The limit also
                        // keeps the later step to bits per second inside an int: 100000 * 1000 is
                        // 100 million.
                        int kbps = 0;
                        const QString why = wholeInRange(v, 1, 100000, kbps);
                        if (!why.isEmpty())
                            return why;
                        // Held apart from the settings until finish has compared it with the
                        // offered rates; an empty optional there means that --bitrate was not
                        // given.
                        s.kbps = kbps;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("quality")}, QStringLiteral("Q"),
                    QCoreApplication::translate("ConvertOptions", "OGG quality, %1 (smallest) to %2 (best) (default: %3).")
                        .arg(kOggQualityMin)
                        .arg(kOggQualityMax)
                        .arg(kOggQualityDefault),
                    [](S& s, const QString& v) {
                        // The value goes straight into the settings whatever the format is; this
                        // flag lets finish refuse it for a format that has no quality setting.
                        s.qualityGiven = true;
                        return wholeInRange(v, kOggQualityMin, kOggQualityMax, s.request.settings.oggQuality);
                    }});
    rows.push_back({{QStringLiteral("level")}, QStringLiteral("N"),
                    QCoreApplication::translate("ConvertOptions", "FLAC compression level, 0 (fastest) to 8 (smallest) (default: %1).")
                        .arg(kDefaultFlacLevel),
                    [](S& s, const QString& v) {
                        s.levelGiven = true;
                        // The upper limit follows the list of levels: nine items allow 0 to 8. The
                        // flag set above serves the format check in finish, as for --quality.
                        return wholeInRange(v, 0, int(flacLevelItems().size()) - 1, s.request.settings.flacLevel);
                    }});
    rows.push_back({{QStringLiteral("tempo")}, QStringLiteral("PERCENT"),
                    QCoreApplication::translate("ConvertOptions", "Tempo in percent of the source's, %1 to %2 (default: 100).")
                        .arg(tempokey::kMinTempoPercent)
                        .arg(tempokey::kMaxTempoPercent),
                    [](S& s, const QString& v) {
                        // No flag is kept for tempo, key or cents, since finish has no format
                        // check for them. wholeInRange writes the field, and its reason is the
                        // result of the row.
                        return wholeInRange(v, tempokey::kMinTempoPercent, tempokey::kMaxTempoPercent,
                                            s.request.settings.tempoPosition);
                    }});
    rows.push_back({{QStringLiteral("key")}, QStringLiteral("SEMITONES"),
                    QCoreApplication::translate("ConvertOptions", "Key shift in semitones, %1 to %2 (default: 0).")
                        .arg(tempokey::kMinKeyShift)
                        .arg(tempokey::kMaxKeyShift),
                    [](S& s, const QString& v) {
                        return wholeInRange(v, tempokey::kMinKeyShift, tempokey::kMaxKeyShift, s.request.settings.keyShift);
                    }});
    rows.push_back({{QStringLiteral("cents")}, QStringLiteral("CENTS"),
                    QCoreApplication::translate("ConvertOptions",
                                                "Fine pitch in cents (hundredths of a semitone), %1 to %2, added to "
                                                "the key shift (default: 0).")
                        .arg(tempokey::kMinCents)
                        .arg(tempokey::kMaxCents),
                    [](S& s, const QString& v) {
                        return wholeInRange(v, tempokey::kMinCents, tempokey::kMaxCents, s.request.settings.cents);
                    }});
    rows.push_back({{QStringLiteral("tune-a440")}, {},
                    QCoreApplication::translate("ConvertOptions",
                                                "Tune every file to A = 440 Hz: each file's tuning is detected first "
                                                "and its own cents bring it there (with --to-key too)."),
                    [](S& s, const QString&) {
                        // Stored on the request and not in the settings, because the cents come
                        // from each file's own tuning. That is also why a fixed --cents conflicts
                        // with it.
                        s.request.tuneA440 = true;
                        return QString();
                    },
                    {QStringLiteral("cents")}});
    rows.push_back({{QStringLiteral("to-bpm")}, QStringLiteral("BPM"),
                    QCoreApplication::translate("ConvertOptions", "Convert every file to this tempo, %1 to %2 BPM (decimals allowed): each file's "
                                   "own tempo is detected first; the change is held to %3 to %4 %.")
                        .arg(tempokey::kMinTargetBpm)
                        .arg(tempokey::kMaxTargetBpm)
                        .arg(tempokey::kMinTempoPercent)
                        .arg(tempokey::kMaxTempoPercent),
                    [](S& s, const QString& v) {
                        bool ok = false;
                        const double bpm = v.trimmed().toDouble(&ok);
                        if (!ok || !(bpm >= tempokey::kMinTargetBpm && bpm <= tempokey::kMaxTargetBpm))
                            return QCoreApplication::translate("ConvertOptions", "must be a number from %1 to %2")
                                .arg(tempokey::kMinTargetBpm)
                                .arg(tempokey::kMaxTargetBpm);
                        // A target and not a tempo change: the change differs from file to file,
                        // so it cannot be put into the shared settings here.
                        s.request.targetBpm = bpm;
                        return QString();
                    },
                    {QStringLiteral("tempo")}});
    rows.push_back({{QStringLiteral("to-key")}, QStringLiteral("KEY"),
                    QCoreApplication::translate("ConvertOptions", "Convert every file to this key, one of the 24 (\"A minor\", \"Am\", \"F#m\", "
                                   "\"Eb\"): each file's own key is detected first and moved by at most 6 semitones."),
                    [](S& s, const QString& v) {
                        const std::optional<analysis::MusicalKey> key = analysis::parseKeyName(v.trimmed());
                        if (!key)
                            return QCoreApplication::translate("ConvertOptions", "must be one of the 24 keys, as \"C major\", \"A minor\", "
                                                  "\"Am\", \"F#m\" or \"Eb\"");
                        // Kept on the request for the same reason as the target tempo: the shift
                        // depends on the key found in each file.
                        s.request.targetKey = *key;
                        return QString();
                    },
                    {QStringLiteral("key")}});
    rows.push_back({{QStringLiteral("loudness")}, QStringLiteral("LUFS"),
                    QCoreApplication::translate("ConvertOptions", "Bring every output to this loudness (EBU R128, true peak at most -1 dBTP): %1, "
                                   "or keep (the default).")
                        .arg(joined(QList<int>(std::begin(kLoudnessTargetsLufs), std::end(kLoudnessTargetsLufs)),
                                    QCoreApplication::translate("ConvertOptions", " or "))),
                    [](S& s, const QString& v) {
                        const QString text = v.trimmed();
                        if (text.compare(QLatin1String("keep"), Qt::CaseInsensitive) == 0) {
                            // Needed as a value of its own, because leaving the option out keeps
                            // any target that came with the saved settings or a preset. Resetting
                            // the optional removes it.
                            s.request.settings.loudnessTargetLufs.reset();
                            return QString();
                        }
                        bool ok = false;
                        const int lufs = text.toInt(&ok, 10);
                        // The number must equal one of the listed targets; one that lies between
                        // two of them is refused.
                        if (ok && std::find(std::begin(kLoudnessTargetsLufs), std::end(kLoudnessTargetsLufs), lufs)
                                      != std::end(kLoudnessTargetsLufs)) {
                            s.request.settings.loudnessTargetLufs = double(lufs);
                            return QString();
                        }
                        // The list ends with a plain comma here, because " or keep" closes it:
                        // three numbers read "A, B, C or keep".
                        return QCoreApplication::translate("ConvertOptions", "must be %1 or keep")
                            .arg(joined(QList<int>(std::begin(kLoudnessTargetsLufs), std::end(kLoudnessTargetsLufs)),
                                        QStringLiteral(", ")));
                    }});
    rows.push_back({{QStringLiteral("replaygain")}, {},
                    QCoreApplication::translate("ConvertOptions", "Write ReplayGain 2.0 track gain and peak tags to every output (and album gain "
                                   "for the files of one run)."),
                    [](S& s, const QString&) {
                        s.request.settings.replayGainTags = true;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("fast")}, {},
                    QCoreApplication::translate("ConvertOptions", "Change tempo and key with the fast stretcher (SoundTouch)."),
                    [](S& s, const QString&) {
                        s.request.settings.highQualityStretch = false;
                        return QString();
                    },
                    {QStringLiteral("high-quality")}});
    rows.push_back({{QStringLiteral("high-quality")}, {},
                    QCoreApplication::translate("ConvertOptions", "Change tempo and key with the high-quality stretcher (Rubber Band; the default)."),
                    [](S& s, const QString&) {
                        // The assignment matters although this is the default: the settings loaded
                        // before the rows may hold false.
                        s.request.settings.highQualityStretch = true;
                        return QString();
                    },
                    {QStringLiteral("fast")}});
    rows.push_back({{QStringLiteral("start")}, QStringLiteral("TIME"),
                    QCoreApplication::translate("ConvertOptions", "Convert each source from this time on: seconds (\"75.5\") or minutes and "
                                   "seconds (\"1:15.500\"), exact to the sample (default: its beginning)."),
                    [](S& s, const QString& v) {
                        const std::optional<double> t = parseSourceTime(v);
                        if (!t)
                            return QCoreApplication::translate("ConvertOptions", "must be seconds (\"75.5\") or minutes and seconds (\"1:15.500\")");
                        // Starts a new range with no end and drops any range already set. The
                        // --end row must therefore come after this one, or its value would be
                        // lost.
                        s.request.settings.range = SourceRange{*t, std::nullopt};
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("end")}, QStringLiteral("TIME"),
                    QCoreApplication::translate("ConvertOptions", "Convert each source up to this time, as --start takes it (default: its end)."),
                    [](S& s, const QString& v) {
                        const std::optional<double> t = parseSourceTime(v);
                        if (!t)
                            return QCoreApplication::translate("ConvertOptions", "must be seconds (\"75.5\") or minutes and seconds (\"1:15.500\")");
                        // Keeps the start that --start has just set; without one, the range begins
                        // at the default of SourceRange.
                        SourceRange r = s.request.settings.range.value_or(SourceRange{});
                        // The end must be strictly later than the start. "--start 1:15 --end 75"
                        // is refused, since both come to 75 seconds.
                        if (!(*t > r.startSeconds))
                            return QCoreApplication::translate("ConvertOptions", "must come after --start");
                        r.endSeconds = *t;
                        s.request.settings.range = r;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("to")}, QStringLiteral("DIR"),
                    QCoreApplication::translate("ConvertOptions", "Write the outputs into DIR, an existing folder (default: beside each source)."),
                    [](S& s, const QString& v) {
                        // A relative folder is resolved against the working folder handed to the
                        // parser, and an absolute one is kept. cleanPath then removes "." and ".."
                        // parts and doubled slashes.
                        const QString folder = QDir::cleanPath(QDir(s.workingFolder).absoluteFilePath(v));
                        // Empty text is tested by itself because it would resolve to the working
                        // folder, which exists and would pass as a folder.
                        if (v.isEmpty() || !isFolder(folder))
                            return QCoreApplication::translate("ConvertOptions", "must be an existing folder");
                        s.request.destination = DestinationMode::OtherFolder;
                        s.request.folder = folder;
                        return QString();
                    },
                    {QStringLiteral("same-folder")}});
    rows.push_back({{QStringLiteral("same-folder")}, {}, QCoreApplication::translate("ConvertOptions", "Write each output beside its source."),
                    [](S& s, const QString&) {
                        s.request.destination = DestinationMode::SameFolder;
                        // Cleared together with the mode, so that no folder is left on a request
                        // that writes beside the sources.
                        s.request.folder.clear();
                        return QString();
                    },
                    {QStringLiteral("to")}});
    rows.push_back({{QStringLiteral("keep-folders")}, {},
                    QCoreApplication::translate("convertoptions",
                                                "With --to: each output keeps its source's folders below the folder "
                                                "named (or, for a file named, below the working folder), the "
                                                "folders made as needed."),
                    [](S& s, const QString&) {
                        // --to is not demanded here, since finishDestination may supply the
                        // window's saved folder instead; only --same-folder is ruled out.
                        s.request.naming.keepFolders = true;
                        return QString();
                    },
                    {QStringLiteral("same-folder")}});
    rows.push_back({{QStringLiteral("name-pattern")}, QStringLiteral("PATTERN"),
                    QCoreApplication::translate("convertoptions",
                                                "Name each output from its tags, as \"{albumartist}/{album}/{track:02} - "
                                                "{title}\" (\"/\" makes folders). Fields: {title} {artist} {album} "
                                                "{albumartist} {genre} {date} {year} {composer} {track} {disc} {name}; "
                                                "an empty {albumartist} is {artist}, an empty {title} the source's name."),
                    [](S& s, const QString& v) {
                        // The pattern is checked and stored as typed, without trimming, because
                        // spaces in it can be part of the names.
                        if (QString why = checkNamePattern(v); !why.isEmpty())
                            return why;
                        s.request.naming.pattern = v;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("overwrite")}, {}, QCoreApplication::translate("ConvertOptions", "Replace outputs that exist already."),
                    [](S& s, const QString&) {
                        s.request.existing = ExistingOutputs::Overwrite;
                        return QString();
                    },
                    {QStringLiteral("skip-existing")}});
    rows.push_back({{QStringLiteral("skip-existing")}, {},
                    QCoreApplication::translate("ConvertOptions", "Leave outputs that exist already, and count them as done."),
                    [](S& s, const QString&) {
                        // Not the same as leaving both options out. By the help text an existing
                        // output stays untouched either way, but only with this option does it
                        // count as done for the exit status.
                        s.request.existing = ExistingOutputs::Skip;
                        return QString();
                    },
                    {QStringLiteral("overwrite")}});
    rows.push_back({{QStringLiteral("recursive"), QStringLiteral("r")}, {},
                    QCoreApplication::translate("ConvertOptions", "A folder stands for the audio files in its subfolders too, in name order "
                                   "(hidden files and folders left out)."),
                    [](S& s, const QString&) {
                        s.request.recursive = true;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("files-from")}, QStringLiteral("FILE"),
                    QCoreApplication::translate("ConvertOptions", "Also convert the files named in FILE, one per line (\"-\": standard input), so "
                                   "that GNU Parallel or xargs can hand each machine its share."),
                    [](S& s, const QString& v) {
                        // An empty filesFrom is how parseConvertCommandLine knows that the option
                        // was not given, so an empty value has to be refused here or it would be
                        // passed over in silence.
                        if (v.isEmpty())
                            return QCoreApplication::translate("ConvertOptions", "must be a file, or - for standard input");
                        // Only the name is kept for now. The list is read after all rows are
                        // applied, because --null, a later row, decides how it is split.
                        s.filesFrom = v;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("null"), QStringLiteral("0")}, {},
                    QCoreApplication::translate("ConvertOptions", "The names of --files-from end with a NUL character instead of a newline "
                                   "(find -print0), so that any name can be given."),
                    [](S& s, const QString&) {
                        s.nullSeparated = true;
                        return QString();
                    }});
    rows.push_back({{QStringLiteral("jobs")}, QStringLiteral("N"),
                    QCoreApplication::translate("ConvertOptions", "Files converted at once, 1 to %1 (default: one per processor core).").arg(kMaxJobs),
                    [](S& s, const QString& v) { return wholeInRange(v, 1, kMaxJobs, s.request.jobs); }});
    return rows;
}

// Puts a name back into the form it is typed in, for messages: "r" becomes "-r" and "jobs" becomes
// "--jobs".
QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// What --bitrate and --quality mean for each format; a format without a row takes neither.
struct FormatRule {
    OutputFormat format;
    // The bit rates (kbps) offered at a rate and channel count; null: no bit rate.
    QList<int> (*offeredKbps)(int rate, int channels);
    // Without --bitrate: the first offered (as the WMA list is refilled), rather than the
    // saved one (the MP3 lists remember a selection per rate range).
    bool firstByDefault;
    // When false, finish refuses a given --quality; a quality that merely sits in the settings
    // raises no complaint.
    bool takesQuality;
    bool takesLevel;  // --level
    // Where the bit rate goes (bits/s).
    int ConversionSettings::*bitrateField = &ConversionSettings::bitrate;
    // --rate: false when the format keeps the source's rate whatever is asked.
    bool takesRate = true;
};
// The rows are filled by position. The first four leave out the last two fields and so get their
// defaults, the common bitrate field and a free choice of rate; Opus sets both. A new field
// belongs at the end with a default, or each row must change.
const FormatRule kFormatRules[] = {
    {OutputFormat::Mp3, [](int rate, int) { return itemNumbers(mp3BitrateItems(rate)); }, false, false, false},
    {OutputFormat::Wma, [](int rate, int channels) { return wmaKbpsFor(rate, channels); }, true, false, false},
    {OutputFormat::Ogg, nullptr, false, true, false},
    {OutputFormat::Flac, nullptr, false, false, true},
    {OutputFormat::Opus, [](int, int) { return opusKbpsList(); }, false, false, false, &ConversionSettings::opusBitrate, false},
};

// The checks that need every option: the WMA channel rule, the bit rate and quality against
// the format.
QString finish(ConvertParseState& s)
{
    // A reference into the request, so the corrections below take effect there. The order of the
    // steps counts: the channels are settled first, as the bit rates offered can depend on them.
    ConversionSettings& t = s.request.settings;
    const QString format = outputFormatText(t.format).toLower();
    // Reads the count at the moment of the call: in the WMA refusal it names the count that was
    // asked for, in later messages the one finally used.
    const auto channelsText = [&t] { return t.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"); };
    if (t.format == OutputFormat::Wma) {
        const int channels = wmaChannelsFor(t.rate, t.channels);
        // A mismatch is an error only if the user named the count. A saved or default 2 where the
        // rate allows 1 simply becomes 1 below.
        if (channels != t.channels && s.channelsGiven)
            return QCoreApplication::translate("ConvertOptions", "--%1: WMA at %2 Hz is %3 only")
                .arg(channelsText())
                .arg(t.rate)
                .arg(channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
        t.channels = channels;
    }
    // Stays null for a format without a row. The checks that follow must allow for that before
    // they read a field.
    const FormatRule* rule = nullptr;
    for (const FormatRule& r : kFormatRules)
        if (t.format == r.format)
            rule = &r;
    if (s.qualityGiven && !(rule && rule->takesQuality))
        return QCoreApplication::translate("ConvertOptions", "--quality: does not apply to %1").arg(format);
    if (s.levelGiven && !(rule && rule->takesLevel))
        return QCoreApplication::translate("ConvertOptions", "--level: does not apply to %1").arg(format);
    // Unlike the two checks above, a format without a row passes here: such a format takes --rate.
    if (s.rateGiven && rule && !rule->takesRate)
        return QCoreApplication::translate("ConvertOptions", "--rate: does not apply to %1 (it encodes at 48000 Hz)").arg(format);
    // Covers both a format without a row and a row without a list, as for Ogg and Flac. There is
    // then no bit rate to choose, and only an explicit --bitrate is an error.
    if (!rule || !rule->offeredKbps) {
        if (s.kbps)
            return QCoreApplication::translate("ConvertOptions", "--bitrate: does not apply to %1").arg(format);
        return {};
    }
    // The rate 0 that "--rate source" stores does not reach this call, because flac has returned
    // above.
    const QList<int> offered = rule->offeredKbps(t.rate, t.channels);
    // An empty list is an error even without --bitrate, and catching it here keeps offered.first()
    // below from running on nothing.
    if (offered.isEmpty())
        return QCoreApplication::translate("ConvertOptions", "--rate %1: %2 takes no %3 bit rate at this rate").arg(t.rate).arg(format, channelsText());
    // Comes before the general check to give a shorter message: a format that fixes its own rate
    // should not have the settings' rate quoted as a condition.
    if (s.kbps && !offered.contains(*s.kbps) && !rule->takesRate)
        return QCoreApplication::translate("ConvertOptions", "--bitrate %1: %2 takes %3").arg(*s.kbps).arg(format, joined(offered, QCoreApplication::translate("ConvertOptions", " or ")));
    if (s.kbps && !offered.contains(*s.kbps))
        return QCoreApplication::translate("ConvertOptions", "--bitrate %1: %2 at %3 Hz %4 takes %5")
            .arg(*s.kbps)
            .arg(outputFormatText(t.format).toUpper())
            .arg(t.rate)
            .arg(channelsText(), joined(offered, QCoreApplication::translate("ConvertOptions", " or ")));
    // The row's member pointer picks the field, opusBitrate or bitrate, and the reference writes
    // into the request. An explicit --bitrate wins, with 192 stored as 192000. Otherwise Opus
    // follows its channel rule, WMA takes the first rate offered, and MP3 keeps its value as long
    // as the list for the rate still holds it.
    int& bitrate = t.*(rule->bitrateField);
    if (s.kbps)
        bitrate = *s.kbps * 1000;
    else if (rule->bitrateField == &ConversionSettings::opusBitrate) {
        // As the window's list follows a change of channels: one channel count's default
        // becomes the other's.
        if (bitrate <= 0)
            bitrate = defaultOpusKbps(t.channels) * 1000;
        else if (s.channelsGiven)
            bitrate = opusKbpsForChannels(bitrate / 1000, t.channels) * 1000;
    } else if (rule->firstByDefault || !offered.contains(bitrate / 1000))
        bitrate = offered.first() * 1000;
    return {};
}

// Without --to or --same-folder, the window's destination (an existing folder).
QString finishDestination(ConvertParseState& s, const QCommandLineParser& parser)
{
    // An explicit choice wins, and the saved destination is then not even looked at, so a saved
    // folder that has gone does no harm.
    if (!parser.isSet(QStringLiteral("to")) && !parser.isSet(QStringLiteral("same-folder"))) {
        const SavedDestination saved = savedDestination(s.savedLines);
        if (saved.mode == DestinationMode::OtherFolder) {
            // Tested before anything is converted, so that a missing folder ends as a usage error
            // and not as a failure for each file.
            if (!QFileInfo(saved.folder).isDir())
                return QCoreApplication::translate("ConvertOptions", "the window's destination folder \"%1\" does not exist: give --to DIR or "
                                      "--same-folder")
                    .arg(saved.folder);
            s.request.destination = DestinationMode::OtherFolder;
            s.request.folder = QDir::cleanPath(QFileInfo(saved.folder).absoluteFilePath());
        }
    }
    // Comes last, when the named files and those of --files-from are both in the list. A list file
    // holding nothing but blank lines ends here too.
    if (s.request.inputs.isEmpty())
        return QCoreApplication::translate("ConvertOptions", "no files named");
    return {};
}

// Takes the parser's own help, cuts it down to the option list and sets it between a fixed
// introduction and closing text. The file names and usage line of the parser are dropped because
// the introduction covers them.
QString helpText(const QString& program, const QCommandLineParser& parser)
{
    QString options = parser.helpText();
    // The parser's headings come in the user's language, from Qt's own catalogue.
    static const char qtParser[] = "QCommandLineParser";
    // Looked up in Qt's own translation context so that the search text matches the heading as
    // printed. If it is not found, indexOf gives -1 and the text stays whole.
    const qsizetype at = options.indexOf(QCoreApplication::translate(qtParser, "Options:"));
    if (at > 0)
        options = options.mid(at);
    // The newline in front makes only a heading at the start of a line match, not the same word
    // inside a description.
    const qsizetype args = options.indexOf(QLatin1Char('\n') + QCoreApplication::translate(qtParser, "Arguments:"));
    if (args >= 0)
        options.truncate(args);
    // The closing text brings its own blank line, so the trailing newlines are removed first.
    while (options.endsWith(QLatin1Char('\n')))
        options.chop(1);
    // The arguments are filled into the introduction alone, before the other parts are added. A
    // percent sign in the option list or the closing text is therefore never taken for a
    // placeholder.
    return QCoreApplication::translate("ConvertOptions", 
               "Usage: %1 --convert [options] FILE...\n"
               "Converts audio files from a terminal or a script, without a window: the same conversion,\n"
               "naming and tags as the window's Convert. A named folder stands for the supported audio\n"
               "files directly in it (with --recursive, below it):\n  %2\n"
               "A cue sheet (or a CD image with its sheet beside it) stands for the sheet's tracks, each\n"
               "named and tagged from the sheet.\n"
               "A file named twice (under any spelling, also through links) is converted once. A source\n"
               "is never overwritten: an output that would take its place gets \"-CONVERTED\" in its name.\n"
               "Each output is written under a hidden name (\".NAME.zephra-part\") and takes its own name\n"
               "only when complete, so an interrupted run leaves no cut file that looks finished.\n\n")
               .arg(program, SupportedExtensions().join(QLatin1Char(' ')))
        + options
        + QCoreApplication::translate("ConvertOptions", 
              "\n\nOptions left out take the values the window saved last (the output format, the Format and\n"
              "Destination pages); --defaults ignores them. Tempo and key start at 100 % and 0.\n"
              "With --to-bpm or --to-key each file is analysed before it converts; a file whose tempo or key\n"
              "is not detected, or that would need more than the tempo range, is converted as near as it\n"
              "goes, and its line says so (\"converted -> OUTPUT (note)\").\n"
              "An output that exists already is skipped and reported unless --overwrite or --skip-existing\n"
              "is given; the program never asks.\n\n"
              "Standard error shows one line per file as it ends (\"converted\", \"skipped: exists\",\n"
              "\"failed: reason\"), and a progress line when it is a terminal. Standard output stays empty.\n"
              "Names in these lines are escaped as a TSV reader takes them: tab, newline, carriage return\n"
              "and backslash as \\t, \\n, \\r and \\\\, a byte that is not UTF-8 as \\xE9.\n\n"
              "Exit status: 0 every file converted or skipped by --skip-existing; 1 a file failed, or an\n"
              "existing output was skipped without --skip-existing; 2 a usage error; 130 interrupted\n"
              "(Ctrl-C, SIGTERM or SIGHUP): running conversions stop, their partial outputs are removed,\n"
              "finished outputs stay.\n");
}

}  // namespace

// Splits at each separator and drops empty pieces, so blank lines and the separator at the end
// give no name: "a", an empty line and "b" give two names. Nothing is trimmed, because spaces can
// belong to a file name.
QStringList splitFileList(const QByteArray& list, bool nullSeparated)
{
    QStringList names;
    for (const QByteArray& name : list.split(nullSeparated ? '\0' : '\n'))
        if (!name.isEmpty())
            names << pathFromBytes(name);
    return names;
}

// Reads seconds, minutes:seconds or hours:minutes:seconds and returns the time in seconds, or
// nullopt for any other form. The fields are taken from left to right in one loop.
std::optional<double> parseSourceTime(const QString& text)
{
    // Empty text still gives one part, an empty one, which the loop refuses.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    double seconds = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Only the last field may hold a decimal point: "1:15.5" is accepted and "1.5:30" is not.
        const bool last = i == parts.size() - 1;
        // Digits only (a decimal point in the seconds): no sign, exponent or spaces.
        if (part.isEmpty() || part.count(QLatin1Char('.')) > (last ? 1 : 0) || part == QLatin1String("."))
            return std::nullopt;
        for (const QChar c : part)
            if (!c.isDigit() && c != QLatin1Char('.'))
                return std::nullopt;
        // The first field has no upper limit of 60: "90:00" gives 5400 seconds, while "1:75" is
        // refused.
        bool ok = false;
        const double value = part.toDouble(&ok);
        // Minutes and seconds after the first field stay below 60.
        if (!ok || (i > 0 && value >= 60))
            return std::nullopt;
        // Each further field moves the sum up by a factor of 60. "1:02:03" goes 1, then 62, then
        // 3723; "1:15.500" goes 1, then 75.5.
        seconds = seconds * 60 + value;
    }
    return seconds;
}

const std::vector<ConvertOption>& convertOptions()
{
    // Built on the first call and kept for the life of the program, so the descriptions stay in
    // the language in force at that moment. A translator has to be installed before then.
    static const std::vector<ConvertOption> rows = makeOptions();
    return rows;
}

// A plain scan of the arguments that needs no option parser, looking for the exact spellings
// "--convert" and "-c". It starts at 1 because the first argument is the program's name.
bool isConvertCommand(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // After "--" the arguments are file names, so a file called "-c" does not turn the call
        // into a convert command.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--convert") || a == QLatin1String("-c"))
            return true;
    }
    return false;
}

// Works through parsing, help, saved settings, rows, input names and the final checks, and returns
// at the first problem. The savedLines function is called at most once, and not at all after a
// parse error, for help or with --defaults; it may also be empty.
ConvertCommandLine parseConvertCommandLine(const QStringList& arguments, const QString& workingFolder,
                                           const std::function<QStringList()>& savedLines)
{
    ConvertCommandLine result;
    const QString program = arguments.isEmpty() ? QStringLiteral("zephra-audio-converter")
                                                : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("ConvertOptions", "Show this help, with every option's range, and end."));
    parser.addOption(help);
    // Declares the whole table to the parser. Help is declared apart from it because it ends the
    // parse before any state exists for a row to change.
    for (const ConvertOption& row : convertOptions())
        parser.addOption(QCommandLineOption(row.names, row.description, row.valueName));
    parser.addPositionalArgument(QStringLiteral("FILE"), QCoreApplication::translate("ConvertOptions", "Audio files or folders."),
                                 QStringLiteral("FILE..."));

    // Fills the shared result and returns it, so a caller can pass it straight on. Both texts go
    // in with one arg call, so a "%1" inside what the user typed is not replaced.
    auto usageError = [&](const QString& what) {
        result.outcome = ConvertCommandLine::UsageError;
        result.message = QCoreApplication::translate("ConvertOptions", "%1: %2\nTry \"%1 --convert --help\" for the options and their ranges.\n")
                             .arg(program, what);
        return result;
    };
    // parse only reports a problem, whereas the parser's process would print the message and end
    // the program itself.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Answered before any value is checked, so "--jobs 0 --help" shows the help and not the range
    // error.
    if (parser.isSet(help)) {
        result.outcome = ConvertCommandLine::Help;
        result.message = helpText(program, parser);
        return result;
    }

    ConvertParseState state;
    state.workingFolder = workingFolder;
    if (!parser.isSet(QStringLiteral("defaults")) && savedLines)
        state.savedLines = savedLines();
    // The starting point for the rows. With --defaults or without a savedLines function the lines
    // are empty, and this call still supplies the settings.
    state.request.settings = savedTarget(state.savedLines, savedFormat(state.savedLines));
    // Table order makes the typed order irrelevant: with "--rate 22050 --format mp3" the format is
    // set first, and the rate then applies to it.
    for (const ConvertOption& row : convertOptions()) {
        // The first name stands for the whole row: the parser resolves aliases, so "-r" counts as
        // "recursive" here.
        const QString& name = row.names.first();
        if (!parser.isSet(name))
            continue;
        // It is enough for one of the two rows to name the conflict, as --tune-a440 does for
        // --cents. The pair is then found when that row's turn comes, and before its value is
        // applied.
        for (const QString& other : row.conflicts)
            if (parser.isSet(other))
                return usageError(QCoreApplication::translate("ConvertOptions", "%1 and %2 cannot be given together").arg(dashed(name), dashed(other)));
        if (!row.apply)
            continue;
        // A value given twice: the last counts.
        const QString value = row.valueName.isEmpty() ? QString() : parser.values(name).constLast();
        // A refusal is shown with the option and its value, as in "--jobs 65: must be a whole
        // number from 1 to 64"; a switch has no value to show.
        const QString why = row.apply(state, value);
        if (!why.isEmpty()) {
            return usageError(row.valueName.isEmpty() ? QStringLiteral("%1: %2").arg(dashed(name), why)
                                                      : QStringLiteral("%1 %2: %3").arg(dashed(name), value, why));
        }
    }
    const QDir folder(workingFolder);
    for (const QString& argument : parser.positionalArguments()) {
        // An empty name would resolve to the working folder itself and so stand for the files in
        // it.
        if (argument.isEmpty())
            return usageError(QCoreApplication::translate("ConvertOptions", "an empty file name was given"));
        // cleanPath works on the text alone: "a/../b.wav" becomes "b.wav" below the working
        // folder, and links are not followed.
        state.request.inputs << QDir::cleanPath(folder.absoluteFilePath(argument));
    }
    // The conflicts of a row can only rule options out, so an option that requires another one is
    // checked here, after the rows.
    if (state.nullSeparated && state.filesFrom.isEmpty())
        return usageError(QCoreApplication::translate("ConvertOptions", "--null: only with --files-from"));
    if (!state.filesFrom.isEmpty()) {
        QFile list;
        // Only the bare "-" means standard input; a file of that name can be given as "./-".
        const bool standardInput = state.filesFrom == QLatin1String("-");
        // The file name is set only in the second branch, since standard input is opened from its
        // existing handle.
        const bool opened = standardInput ? list.open(stdin, QIODevice::ReadOnly)
                                          : (list.setFileName(folder.absoluteFilePath(state.filesFrom)),
                                             list.open(QIODevice::ReadOnly));
        if (!opened)
            return usageError(QCoreApplication::translate("ConvertOptions", "--files-from %1: cannot be read: %2").arg(state.filesFrom, list.errorString()));
        // Everything is read before splitting, so standard input must reach its end first.
        // Relative names count from the working folder, not from the folder the list is in, and
        // follow the files named on the command line.
        for (const QString& name : splitFileList(list.readAll(), state.nullSeparated))
            state.request.inputs << QDir::cleanPath(folder.absoluteFilePath(name));
    }
    // Both checks run, in this order, before the loop starts; if both object, the reason from
    // finish is the one reported. They need the complete input list, so they stay below the
    // reading of --files-from.
    for (const QString& why : {finish(state), finishDestination(state, parser)})
        if (!why.isEmpty())
            return usageError(why);
    // Set only after the last check has passed, so a request is handed over only together with
    // Run.
    result.outcome = ConvertCommandLine::Run;
    result.request = std::move(state.request);
    return result;
}
