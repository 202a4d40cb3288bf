// The program's command line: the files to add (what a file manager's "Open with" passes)
// and the options that print and end the program.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    // Set for --help, --version and a command line that cannot be read: print `message`
    // (to standard error when exitCode is not 0) and end with exitCode.
    bool exitNow = false;
    int exitCode = 0;
    QString message;
    // The named files, made absolute against the working folder the program was started
    // in, in the order given. Not checked here: the source list applies its own rules.
    QStringList files;
    // --analyze: print the tempo, key and loudness of analyzeFiles (as given) and end.
    bool analyze = false;
    QStringList analyzeFiles;
};

// Reads `arguments` (the program name first, as in argv).
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);
