// A musical key, and its names as users read and type them. Below every subsystem: the
// analysis detects keys, the tags write them, the conversion plans shifts between them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tonality {

// One of the 24 major and minor keys.
struct MusicalKey {
    int tonic = 0;       // pitch class: 0 = C, 1 = C#/Db, ..., 11 = B
    bool minor = false;  // false: major
    friend bool operator==(const MusicalKey&, const MusicalKey&) = default;
};

// "C major", "Eb major", "F# minor", "A minor": the spelling users read in key lists
// (major: C Db D Eb E F F# G Ab A Bb B; minor: C C# D Eb E F F# G G# A Bb B).
QString keyName(MusicalKey key);
// Reads keyName's texts back, and the common short forms ("Am", "F#m", "Gb", "Dbmaj",
// sharps or flats, any case). Nothing for anything else.
std::optional<MusicalKey> parseKeyName(const QString& text);
// The 24 keys in a fixed order (C major, C minor, Db major, C# minor, ...).
QStringList allKeyNames();

}  // namespace tonality
