#include "shared/core/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

QString& languageInForce()
{
    static QString language;
    return language;
}

}  // namespace

QString catalogueFolder(const QString& programFolder)
{
    const QDir program(programFolder);
    const QString beside = program.filePath(QStringLiteral("translations"));
    if (QFileInfo(beside).isDir()) return beside;
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/zephra-audio-converter/translations")));
}

QString install(QCoreApplication& app)
{
    // QLocale::system(), not the default locale: the command lines set the default to C for
    // their numbers, and the language still is the user's.
    auto* own = new QTranslator(&app);
    if (!own->load(QLocale::system(), QString::fromLatin1(kCatalogue), QStringLiteral("_"),
                   catalogueFolder(QCoreApplication::applicationDirPath())) ||
        own->isEmpty()) {
        delete own;
        languageInForce().clear();
        return {};
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts in the language found for ours, never in a third one.
    const QLocale language(own->language());
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qt_help"}) {
        auto* qt = new QTranslator(&app);
        if (qt->load(language, QString::fromLatin1(catalogue), QStringLiteral("_"), qtFolder))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    languageInForce() = own->language();
    return languageInForce();
}

QString language()
{
    return languageInForce();
}

QString languageName()
{
    const QString& language = languageInForce();
    if (language.isEmpty()) return QStringLiteral("English");
    const QLocale locale(language);
    QString name = locale.nativeLanguageName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    // "Português (Brasil)": the country only where the catalogue is for one.
    if (language.contains(QLatin1Char('_'))) name += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return name;
}

}  // namespace translations
