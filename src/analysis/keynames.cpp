#include "analysis/analysis.h"

#include <array>

namespace analysis {

namespace {

// The spellings of keyName: flats where a major key's signature has flats, sharps for
// the minor keys that are usually written with them (C#, F#, G#).
constexpr std::array<const char*, 12> kMajorNames{"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
constexpr std::array<const char*, 12> kMinorNames{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

}  // namespace

QString keyName(MusicalKey key)
{
    const int tonic = ((key.tonic % 12) + 12) % 12;
    return QLatin1String(key.minor ? kMinorNames[std::size_t(tonic)] : kMajorNames[std::size_t(tonic)])
           + QLatin1String(key.minor ? " minor" : " major");
}

std::optional<MusicalKey> parseKeyName(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static constexpr int kLetterTonic[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const QChar letter = t.at(0).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('G'))
        return std::nullopt;
    int tonic = kLetterTonic[letter.unicode() - 'A'];
    qsizetype i = 1;
    if (i < t.size() && (t.at(i) == QLatin1Char('#') || t.at(i) == QChar(0x266F))) {
        ++tonic;
        ++i;
    } else if (i < t.size() && (t.at(i) == QLatin1Char('b') || t.at(i) == QChar(0x266D))) {
        // "b" after the letter is a flat; "Bb" and "bb" both read B flat.
        --tonic;
        ++i;
    }
    const QString rest = t.mid(i).trimmed();
    MusicalKey key{(tonic + 12) % 12, false};
    // The mode: nothing or "maj"/"major" for major; "m", "min", "minor" for minor. A lone
    // "M" is major in the usual shorthand, "m" minor.
    if (rest.isEmpty() || rest == QLatin1String("M") || rest.compare(QLatin1String("maj"), Qt::CaseInsensitive) == 0
        || rest.compare(QLatin1String("major"), Qt::CaseInsensitive) == 0)
        return key;
    if (rest == QLatin1String("m") || rest.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0
        || rest.compare(QLatin1String("minor"), Qt::CaseInsensitive) == 0) {
        key.minor = true;
        return key;
    }
    return std::nullopt;
}

QStringList allKeyNames()
{
    QStringList names;
    names.reserve(24);
    for (int tonic = 0; tonic < 12; ++tonic) {
        names << keyName({tonic, false});
        names << keyName({tonic, true});
    }
    return names;
}

}  // namespace analysis
