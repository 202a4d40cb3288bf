#pragma once

#include <QString>

class QCoreApplication;

// The program's texts in the user's language: the language follows the system's locale
// (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as Qt reads them), and Qt's own texts
// (its dialogs' buttons, the command-line parser) come in the same language.
namespace translations {

// The catalogues' base name: <base>_de.qm, <base>_fr.qm, ...
inline constexpr char kCatalogue[] = "zephra-audio-converter";

// The folder the program's catalogues are looked for in: "translations" beside the program
// (the build tree), else the installed share/zephra-audio-converter/translations.
QString catalogueFolder(const QString& programFolder);

// Loads the program's catalogue for the system's language and, in that same language, Qt's
// own; an application object must exist. Returns the language in force ("de", "pt_BR"), or
// an empty text when the program runs in English.
QString install(QCoreApplication& app);

// The language in force by install() ("de", "pt_BR"), empty for English.
QString language();

// The language in force by install(), in its own name ("Deutsch"), or "English".
QString languageName();

}  // namespace translations
