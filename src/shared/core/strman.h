// Text helpers: positions are 1-based, 0 means not found; every comparison is exact.
#pragma once

#include <QString>

class TStringManager {
public:
    int PosFrom(const QString& Sub, const QString& S, int Start) const;
    int LastPos(const QString& Sub, const QString& S) const;
    QString TextBefore(const QString& Sep, const QString& S, int Start) const;
    QString TextBeforeLast(const QString& Sep, const QString& S) const;
    QString TextAfterLast(const QString& Sep, const QString& S) const;
};

// The shared helper object. It holds no state and exists for the whole process.
extern TStringManager* StringManager;

// "nn:ss" below one hour, "hh:nn:ss" from one hour, with the locale's time separator;
// hours wrap at 24, seconds are cut (not rounded); a negative value shows the "nn:ss" of its
// absolute value.
QString FormatTimeText(int Ms);

// The file-name part of a path: the text after its last "/" (the whole text without one).
QString FileNamePart(const QString& path);

// ASCII letters only change case; every other character stays as it is (file names and
// format names compared the way the file system and the settings file spell them).
char16_t AsciiUpper(char16_t c);
QString AsciiLower(const QString& s);
bool EqualIgnoringAsciiCase(const QString& a, const QString& b);

// The user's locale time separator (":" in most locales), read from QLocale's time format.
QString localeTimeSeparator();
