/*
 * Turns the argument list into a CommandLine value without needing an application object.
 * parseCommandLine registers the program's own options and Qt's, parses once, and settles the
 * outcome in a fixed order: unreadable line, help, version, --analyze, then plain files. Each of
 * the first four returns at once, so "--version --analyze" yields only the version. Nothing is
 * printed and the process is not ended here; the outcome is only recorded in the result.
 */
#include "app/commandline.h"

#include "shared/core/audioextensions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// An argument that is already absolute ignores workingFolder. cleanPath works on the text alone
// and follows no links: in /home/u/music, "../a.wav" becomes /home/u/a.wav.
QString absolutePath(const QString& argument, const QDir& workingFolder)
{
    // Some file managers pass file:// addresses even for %F.
    QString path = argument;
    if (argument.startsWith(QLatin1String("file://"))) path = QUrl(argument).toLocalFile();
    return QDir::cleanPath(workingFolder.absoluteFilePath(path));
}

// Qt's own options (-platform xcb, -style fusion, ...) are for the application object,
// which takes them out of argv later; accepted by parser without a word in the help.
void acceptQtOptions(QCommandLineParser& parser)
{
    // Otherwise "-platform" would be read as a bundle of one-letter options: p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // These consume the word after them: in "-style fusion a.wav" only a.wav is left as a file.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "style", "stylesheet", "session", "display", "geometry",
                             "title", "name", "visual", "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Plain switches: declared with a value, they would swallow the file name that follows.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "ZEPHRA! Audio Converter: converts audio files in a batch, with tempo and key changes.\n"
                       "Named files are added to the source list; when the program is running already,\n"
                       "they are handed to the running copy."));
    // This call also registers --help-all, which has no option object here and is therefore looked
    // up by name below.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption analyze(
        QStringLiteral("analyze"),
        QCoreApplication::translate("CommandLine",
                       "Print each named file's tempo (BPM), key, loudness and tuning as a tab-separated table, "
                       "without opening a window: file, bpm, key, loudness_lufs, range_lu, true_peak_dbtp, "
                       "note (why a figure is empty), tuning_hz (the frequency of A4 the recording is played "
                       "at). Names and notes are escaped as a TSV reader takes them: "
                       "tab, newline, carriage return and backslash as \\t, \\n, \\r and \\\\, a byte "
                       "that is not UTF-8 as \\xE9. Exit status 1 when a file or the table failed, 130 when "
                       "interrupted (Ctrl-C, SIGTERM, SIGHUP)."));
    parser.addOption(analyze);
    // Read before this parser (isConvertCommand); listed here so that --help names it.
    parser.addOption(QCommandLineOption({QStringLiteral("c"), QStringLiteral("convert")},
                                        QCoreApplication::translate("CommandLine", "Convert the named files without a window; "
                                                       "\"--convert --help\" lists its options.")));
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QCoreApplication::translate("CommandLine", "Audio files (%1) to add.")
                                     .arg(SupportedExtensions().join(QLatin1Char(' '))),
                                 QStringLiteral("[files...]"));

    acceptQtOptions(parser);

    CommandLine result;
    const QString program = arguments.isEmpty() ? QStringLiteral("zephra-audio-converter")
                                                : QFileInfo(arguments.first()).fileName();
    // The parser takes the program's name from the application object, which does not
    // exist yet: the usage line gets the name from `arguments`.
    auto helpText = [&] {
        QString text = parser.helpText();
        // The parser's words come from Qt's own catalogue, in the user's language.
        static const char qtParser[] = "QCommandLineParser";
        const QString usageLine = QCoreApplication::translate(qtParser, "Usage: %1");
        // In English this is "Usage: ", 7 characters. A translation without %1 gives index -1, and
        // left(-1) would return the whole string, so qMax makes it 0.
        const QString usage = usageLine.left(qMax<qsizetype>(0, usageLine.indexOf(QLatin1String("%1"))));
        const qsizetype end = text.indexOf(QLatin1Char(' ') + QCoreApplication::translate(qtParser, "[options]"));
        // For "Usage: NAME [options]" end is 11, so the 4 characters from 7 on are replaced. If
        // either marker is not found, Qt's text stays as it is.
        if (text.startsWith(usage) && end > usage.size()) text.replace(usage.size(), end - usage.size(), program);
        return text;
    };
    // parse() reports a failure, where process() would print it and end the program. An unknown
    // option fails here even beside --help.
    if (!parser.parse(arguments)) {
        result.exitNow = true;
        result.exitCode = 2;
        result.message = program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + helpText();
        return result;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.exitNow = true;
        result.message = helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitNow = true;
        result.message = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(ZEPHRA_VERSION));
        return result;
    }
    if (parser.isSet(analyze)) {
        // Kept as typed: absolutePath is not applied to these names.
        for (const QString& argument : parser.positionalArguments())
            if (!argument.isEmpty()) result.analyzeFiles << argument;
        result.analyze = true;
        // analyze stays true in this case too, so exitNow has to be tested before it.
        if (result.analyzeFiles.isEmpty()) {
            result.exitNow = true;
            result.exitCode = 2;
            result.message = program + QStringLiteral(": ") + QCoreApplication::translate("CommandLine", "--analyze needs at least one file") + QLatin1Char('\n') + helpText();
        }
        return result;
    }
    const QDir folder(workingFolder);
    // A file named twice is listed twice. With no names the result keeps its defaults.
    for (const QString& argument : parser.positionalArguments()) {
        if (!argument.isEmpty()) result.files << absolutePath(argument, folder);
    }
    return result;
}
