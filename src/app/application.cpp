#include "app/application.h"

#include "app/analyzecommand.h"
#include "shared/widgets/palettecolors.h"
#include "app/commandline.h"
#include "app/convertcommand.h"
#include "app/stopsignals.h"
#include "convert/core/convertoptions.h"
#include "app/instancechannel.h"
#include "app/singleinstance.h"
#include "app/terminaltext.h"
#include "app/mainwindow.h"
#include "shared/core/dialogs.h"
#include "shared/core/pathbytes.h"
#include "shared/core/strman.h"
#include "shared/core/translations.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMetaEnum>

#include <clocale>
#include <cstdio>
#include <exception>

ZephraApplication::ZephraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    makeSelectionReadable();
}

void ZephraApplication::makeSelectionReadable()
{
    const QPalette current = palette();
    const QPalette readable = withReadableSelection(current);
    // Only a change sets it: setting it again would come back here.
    if (readable != current)
        setPalette(readable);
}

bool ZephraApplication::event(QEvent* e)
{
    if (e->type() == QEvent::ApplicationPaletteChange)
        makeSelectionReadable();
    return QApplication::event(e);
}

namespace {

void swallowed(const QString& handler, const QString& what)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TForm1*>(w)) {
            form->ApplicationEvents1Exception(handler, what);
            return;
        }
    }
    logSwallowedException(handler, what);
}

}  // namespace

bool ZephraApplication::notify(QObject* receiver, QEvent* event)
{
    // The event's type is read before the call: a handler may delete its event (never its
    // receiver, which Qt's handlers leave to deleteLater).
    const int type = event ? int(event->type()) : 0;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        swallowed(handlerName(receiver, type), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        swallowed(handlerName(receiver, type), QStringLiteral("an exception of an unknown type"));
    }
    return false;
}

QString handlerName(const QObject* receiver, int eventType)
{
    const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(eventType);
    const QString event = key ? QString::fromLatin1(key) : QStringLiteral("event %1").arg(eventType);
    if (!receiver)
        return event;
    const QString name = receiver->objectName();
    return QStringLiteral("%1 on %2%3").arg(event, QLatin1String(receiver->metaObject()->className()),
                                          name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}


void keepCNumbers()
{
    // The application object takes the environment's locale for the C library too; what the
    // program writes and passes to other programs keeps "." as the decimal point. The window's
    // numbers follow the user's locale through QLocale, which reads the environment itself.
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

// Shows the main window above the others, also when it was minimised.
void bringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

int runApplication(int argc, char* argv[])
{
    // --help and --version print and end before anything starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << pathFromBytes(QByteArray(argv[i]));
    // The commands without a window end on Ctrl-C, SIGTERM and SIGHUP as an interruption
    // (status 130) from their first moment (main() also asks before the libraries start).
    StopSignals::catchEarlyForCommands(argc, argv);
    // A conversion from a terminal: no window, no display, no single-instance lock.
    if (isConvertCommand(arguments)) return runConvertCommand(argc, argv);
    CommandLine commandLine = parseCommandLine(arguments, workingFolder());
    if (commandLine.exitNow) {
        // Its text again in the user's language: Qt's parser translates through an
        // application object and its translators.
        int count = argc;
        QCoreApplication app(count, argv);
        keepCNumbers();
        translations::install(app);
        commandLine = parseCommandLine(arguments, workingFolder());
        std::FILE* out = commandLine.exitCode == 0 ? stdout : stderr;
        if (const QString failed = writeOutput(out, commandLine.message.toUtf8()); !failed.isEmpty()) {
            std::fprintf(stderr, "zephra-audio-converter: standard output could not be written: %s\n",
                         failed.toUtf8().constData());
            return commandLine.exitCode == 0 ? 1 : commandLine.exitCode;
        }
        return commandLine.exitCode;
    }
    // --analyze prints its table and ends: no window, no display, no other copy asked. Its
    // files go on as the bytes they were given as (a name need not be UTF-8).
    if (commandLine.analyze) {
        QList<QByteArray> files;
        for (const QString& file : commandLine.analyzeFiles)
            files << pathToBytes(file);
        return runAnalyzeCommand(files);
    }

    // The text helpers' shared object lives for the whole process.
    StartHelpModule();

    // A second copy ends silently, before any window; files it was given go to the running
    // copy first.
    const InstanceGuard guard = acquireSingleInstance();
    if (guard == InstanceGuard::AlreadyRunning) {
        if (commandLine.files.isEmpty()) return 0;
        QString error;
        if (sendFilesToRunningCopy(commandLine.files, &error)) return 0;
        std::fprintf(stderr, "zephra-audio-converter: the files were not added: %s\n",
                     error.toLocal8Bit().constData());
        return 1;
    }

    int result = 0;
    {
        ZephraApplication app(argc, argv);
        keepCNumbers();
        translations::install(app);
        // Wayland compositors find the icon through the desktop entry; X11 window managers
        // take the window's own, every size of it, so that a 2x title bar is sharp.
        QGuiApplication::setDesktopFileName(QStringLiteral("com.example.zephra.audioconverter"));
        {
            QIcon own;
            for (const int size : {16, 24, 32, 48, 64, 128, 256})
                own.addFile(QStringLiteral(":/appicon/%1.png").arg(size), QSize(size, size));
            QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.example.zephra.audioconverter"), own));
        }
        setApplicationTitle(QStringLiteral("Norvale Audio Converter"));

        // Files handed over by later copies; they wait while the window is being made.
        InstanceServer server;
        QStringList handedOver;
        TForm1* window = nullptr;
        QObject::connect(&server, &InstanceServer::filesReceived, &app, [&](const QStringList& files) {
            if (!window) {
                handedOver += files;
                return;
            }
            window->OpenFiles(files);
            bringToFront(*window);
        });
        if (guard == InstanceGuard::First && !server.listen())
            std::fprintf(stderr, "zephra-audio-converter: files from other copies cannot be taken: %s\n",
                         instanceSocketPath().toLocal8Bit().constData());

        // The main window runs its creation step in its constructor; the hidden windows
        // follow, and the files wait until all of them exist.
        TForm1 form;
        form.CreateSecondaryWindows();
        form.show();
        window = &form;
        form.OpenFiles(commandLine.files + handedOver);

        result = app.exec();
        window = nullptr;
    }

    ShutdownHelpModule();
    return result;
}
