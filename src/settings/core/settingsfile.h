// The settings file "settings.dat": name=value lines, scrambled by a one-byte shift.
//
// Layout on disk: the plain text T (every line followed by CR LF), each byte of T shifted
// by +SettingsShift (line breaks included), then one CR LF that is not shifted. No header,
// count or checksum. Texts are UTF-8.
//
// An edit's text is stored byte for byte, except when it holds a byte that the layout
// cannot carry (CR, LF, NUL, or a byte the shift turns into one of them): then the value
// is written as the byte 0xFF (never part of UTF-8) followed by the text's bytes with those
// bytes and '%' percent-encoded. Readers of the plain layout are unaffected: only such
// values take the escaped form.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace settingsfile {

// Fixed for writing and reading. Printable ASCII, CR and LF shifted by it never become CR,
// LF or NUL; the bytes that do (251, 5, 8) are not printable and 251 never occurs in UTF-8.
inline constexpr int SettingsShift = 5;

// Files larger than this are not read at all (nothing is restored).
inline constexpr qint64 MaxFileSize = 1024 * 1024;

inline constexpr char EscapeMarker = char(0xFF);

// Every byte b becomes (b + offset) modulo 256; the length stays.
QByteArray ShiftText(QByteArrayView text, int offset);

// Splits text the way the settings list takes text in: the text ends at its first NUL
// byte; strings end at CR, LF or a CR LF pair; a trailing break adds no empty string.
QList<QByteArray> SplitText(QByteArrayView text);

// "name=value" as the file stores it (UTF-8; the value escaped when it has to be).
QByteArray EncodeLine(const QString& name, const QString& value);
// The line as text: the name part as UTF-8, the value unescaped. A byte string that is
// not valid UTF-8 is read as Latin-1, so no byte is lost to a replacement character.
QString DecodeLine(QByteArrayView line);

// The whole file for these plain lines (already in the order they are to be written).
QByteArray BuildFile(const QList<QByteArray>& encodedLines);

// The lines a file's bytes yield, in file order, decoded with DecodeLine. The final,
// unshifted CR LF comes back as one string without "=" (as the plain layout does).
QStringList ReadFile(QByteArrayView fileBytes);

// The value for name: the first line, in list order, whose part before its first "="
// equals name ignoring letter case; the text after that "=". nullopt when none matches.
std::optional<QString> FindValue(const QStringList& lines, const QString& name);

// Check boxes and radio buttons: -1 / 0 written.
QString TruthText(bool checked);
// A number (checked when not zero) or "True" / "False" in any letter case; nullopt otherwise.
std::optional<bool> ParseTruth(const QString& value);
// A whole decimal number that fits 32 bits; nullopt otherwise.
std::optional<int> ParseIndex(const QString& value);

}  // namespace settingsfile

namespace settingsfile {

// The user's configuration folder with a trailing "/": $XDG_CONFIG_HOME when it is an
// absolute path (a relative one is invalid and ignored, as the XDG rules say), else
// ~/.config.
QString ConfigFolder();
// The program's settings folder in it ("ZephraAudioConverter/") and the file there.
QString SettingsFolder();
QString SettingsFilePath();

// The lines of the settings file at path (ReadFile), or none when it does not exist, is no
// regular file, cannot be read or is larger than MaxFileSize.
QStringList ReadSettingsLines(const QString& path);

// Makes the settings folder with every missing parent, each new one private to the user
// (mode 0700, as the XDG rules ask); folders that already exist keep their mode. True when
// the folder exists afterwards.
bool MakeSettingsFolder(const QString& folder);

}  // namespace settingsfile
