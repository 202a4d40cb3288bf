// A file's tempo, key and loudness, measured on the audio the engine decodes, so that every
// format the engine opens can be analysed. No window is needed and nothing here touches Qt
// Widgets; every function may run on any thread (each call opens its own decoding stream).
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

namespace analysis {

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

// EBU R128 measurements.
struct Loudness {
    double integratedLufs = 0;  // integrated loudness, LUFS
    double rangeLu = 0;         // loudness range, LU
    double truePeakDbtp = 0;    // true peak, dBTP
};

struct FileAnalysis {
    // Empty when the file is too short or has no steady beat: never a guess.
    std::optional<double> bpm;
    // Empty when the file has no tonal content to decide on.
    std::optional<MusicalKey> key;
    // Empty for a file without audible content (digital silence).
    std::optional<Loudness> loudness;
    // Not empty when the file could not be decoded to its end: one line the user can act on;
    // the other fields are then empty.
    QString error;
};

enum Part : unsigned { Tempo = 1, Key = 2, LoudnessPart = 4, AllParts = 7 };

// Decodes path once and measures the parts asked for. The engine must be initialised.
// cancel, when given and set meanwhile, ends the call early with an error "cancelled".
FileAnalysis analyzeFile(const QString& path, unsigned parts = AllParts,
                         const std::atomic<bool>* cancel = nullptr);

}  // namespace analysis
