#include "shared/core/musicalkey.h"

#include <QRegularExpression>

namespace tonality {

namespace {

const char* const kMajorNames[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
const char* const kMinorNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

}  // namespace

QString keyName(MusicalKey key)
{
    const int tonic = ((key.tonic % 12) + 12) % 12;
    return QString::fromLatin1(key.minor ? kMinorNames[tonic] : kMajorNames[tonic]) +
           (key.minor ? QStringLiteral(" minor") : QStringLiteral(" major"));
}

std::optional<MusicalKey> parseKeyName(const QString& text)
{
    // A letter, any number of sharps or flats (also the Unicode signs), then the mode:
    // "major"/"maj"/"M"/nothing or "minor"/"min"/"m"; spaces between are allowed.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Ga-g])\\s*([#b\\x{266F}\\x{266D}]*)\\s*(major|maj|minor|min|m)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    static const int natural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int tonic = natural[match.captured(1).toUpper().at(0).unicode() - 'A'];
    for (const QChar c : match.captured(2)) tonic += (c == QLatin1Char('#') || c.unicode() == 0x266F) ? 1 : -1;
    const QString mode = match.captured(3);
    MusicalKey key;
    key.tonic = ((tonic % 12) + 12) % 12;
    // "m" alone is minor and "M" alone major; the long forms in any case.
    key.minor = mode == QLatin1String("m") || mode.compare(QLatin1String("min"), Qt::CaseInsensitive) == 0 ||
                mode.compare(QLatin1String("minor"), Qt::CaseInsensitive) == 0;
    return key;
}

QStringList allKeyNames()
{
    QStringList names;
    for (int tonic = 0; tonic < 12; ++tonic) {
        names << keyName({tonic, false}) << keyName({tonic, true});
    }
    return names;
}

}  // namespace tonality
