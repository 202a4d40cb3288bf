// Output names from tags: a pattern such as "{albumartist}/{album}/{track:02} - {title}"
// expanded for one source into a relative path (folders and a name, without the extension).
// Pure logic on texts; no files.
//
// Fields: {title} {artist} {album} {albumartist} {genre} {date} {year} {composer} {track}
// {disc} and {name} (the source's name without its extension); {track:02} pads a number to
// two digits. Empty fields fall back: {albumartist} to {artist}, {title} to {name}; a
// component left empty is dropped ("Artist//x" becomes "Artist/x"). Inside a field's text,
// "/" and "\" and what file systems refuse (control characters, : * ? " < > |) become "_";
// each component loses leading and trailing spaces, dots and dashes (no hidden names,
// none that Windows shares refuse, no " - " left by an empty field), and keeps within 255 bytes of UTF-8 at a character boundary
// (the name with room for "." + extension).
#pragma once

#include <QString>

#include <optional>

struct NameFields {
    QString title, artist, album, albumArtist, genre, date, composer;
    int track = 0, disc = 0;
    QString name;  // the source's name without its extension
};

// The relative path for fields, or empty with `error` set when the pattern is not valid (an
// unknown field, a "{" without its "}").
std::optional<QString> expandNamePattern(const QString& pattern, const NameFields& fields, const QString& extension,
                                         QString* error = nullptr);

// Why the pattern cannot be used, or an empty text.
QString checkNamePattern(const QString& pattern);
