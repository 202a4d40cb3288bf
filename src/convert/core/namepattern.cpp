/*
 * Turns a naming pattern into a relative output path for one source. expandNamePattern walks the
 * pattern once, collecting one text per folder level and letting fieldValue supply what stands for
 * each pair of braces. Only afterwards are the levels trimmed, cut to the file-name limit and
 * joined, because their length is not known before the fields are filled in. checkNamePattern runs
 * the same expansion on blank fields, so a pattern is judged by the code that later uses it.
 */
#include "convert/core/namepattern.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr qsizetype kNameMax = 255;

// A field's text as part of a file name: separators and refused characters replaced.
QString fieldText(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u':' || u == u'*' || u == u'?' || u == u'"'
            || u == u'<' || u == u'>' || u == u'|')
            c = QLatin1Char('_');
    }
    return text;
}

// text cut to at most maxBytes of UTF-8, at a character boundary (never inside a surrogate
// pair).
QString withinBytes(const QString& text, qsizetype maxBytes)
{
    // bytes counts UTF-8 while i counts UTF-16 units, so the two advance differently. With
    // maxBytes 5, "aé€" takes 1 + 2 bytes, the 3 of "€" would make 6, and "aé" is returned. A
    // limit of zero or less gives an empty text.
    qsizetype bytes = 0, i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t u = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const qsizetype n = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        if (bytes + n > maxBytes)
            break;
        bytes += n;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

// Leading and trailing spaces, dots and dashes off: no hidden names, no "." or "..", and
// no " - " left over from an empty field.
QString trimmedComponent(const QString& text)
{
    // With no track number, "{track:02} - {title}" expands to " - Song" and leaves here as "Song".
    // A text made up only of such characters becomes empty.
    qsizetype from = 0, to = text.size();
    const auto trim = [](QChar c) { return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('-'); };
    while (from < to && trim(text.at(from)))
        ++from;
    while (to > from && trim(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

struct Field {
    const char* name;
    QString (*text)(const NameFields&);
};

// Zero or less means the number is unknown and gives an empty text, not "00". The width is a
// minimum: 3 at width 2 is "03", 123 stays "123".
QString number(int n, int width) { return n > 0 ? QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) : QString(); }

// An empty text is a valid answer, for a tag the source lacks; nullopt means the pattern itself is
// wrong. Whether it fails depends on spec alone, never on the fields, and checkNamePattern relies
// on that.
std::optional<QString> fieldValue(const QString& spec, const NameFields& f, QString* error)
{
    const QString name = spec.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    // Everything after the first colon: "track:02" gives "02", read as 2, while "track:0:2" gives
    // "0:2", which is no number and is refused. "{track:}" passes as if it had no width.
    const QString format = spec.section(QLatin1Char(':'), 1);
    int width = 0;
    if (!format.isEmpty()) {
        bool ok = false;
        width = format.toInt(&ok);
        if (!ok || width < 0 || width > 9 || (name != QLatin1String("track") && name != QLatin1String("disc"))) {
            if (error)
                *error = QStringLiteral("{%1}: only {track} and {disc} take a width, as {track:02}").arg(spec);
            return std::nullopt;
        }
    }
    // A title of nothing but spaces counts as missing.
    if (name == QLatin1String("title"))
        return f.title.trimmed().isEmpty() ? f.name : f.title;
    if (name == QLatin1String("artist"))
        return f.artist;
    if (name == QLatin1String("album"))
        return f.album;
    if (name == QLatin1String("albumartist"))
        return f.albumArtist.trimmed().isEmpty() ? f.artist : f.albumArtist;
    if (name == QLatin1String("genre"))
        return f.genre;
    if (name == QLatin1String("date"))
        return f.date;
    // Takes the date to begin with its year: "2019-05-01" gives "2019".
    if (name == QLatin1String("year"))
        return f.date.left(4);
    if (name == QLatin1String("composer"))
        return f.composer;
    if (name == QLatin1String("track"))
        return number(f.track, width);
    if (name == QLatin1String("disc"))
        return number(f.disc, width);
    if (name == QLatin1String("name"))
        return f.name;
    if (error)
        *error = QCoreApplication::translate("NamePattern", "{%1} is not a field; use title, artist, album, albumartist, genre, date, year, "
                                "composer, track, disc or name")
                     .arg(spec);
    return std::nullopt;
}

}  // namespace

std::optional<QString> expandNamePattern(const QString& pattern, const NameFields& fields, const QString& extension,
                                         QString* error)
{
    // The pattern's own "/" separates folders; a field's never does.
    QStringList components{QString()};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('/')) {
            components << QString();
        } else if (c == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i + 1);
            const qsizetype nextOpen = pattern.indexOf(QLatin1Char('{'), i + 1);
            // A second "{" before the "}" means the first was never closed, as in "{title
            // {album}". A "}" on its own is ordinary text.
            if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
                if (error)
                    *error = QStringLiteral("a \"{\" without its \"}\"");
                return std::nullopt;
            }
            const std::optional<QString> value = fieldValue(pattern.mid(i + 1, close - i - 1), fields, error);
            if (!value)
                return std::nullopt;
            // Replacing characters before appending keeps "AC/DC" one level, as "AC_DC".
            components.last() += fieldText(*value);
            i = close;
        } else {
            // The pattern's literal text goes in as typed; only field texts have characters
            // replaced.
            components.last() += c;
        }
    }
    QStringList kept;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const bool last = i == components.size() - 1;
        // The name keeps room for its extension.
        const qsizetype room = last ? kNameMax - 1 - extension.toUtf8().size() : kNameMax;
        // Trimmed first so that dropped characters use up none of the room, and again because the
        // cut may leave a space or dot at the end. For "flac" the last component has 255 - 1 - 4 =
        // 250 bytes.
        QString component = trimmedComponent(withinBytes(trimmedComponent(components.at(i)), room));
        // An empty folder can be left out, but the file needs a name, so the source's own steps
        // in, cleaned like any field.
        if (component.isEmpty() && last)
            component = trimmedComponent(withinBytes(fieldText(fields.name), room));
        if (!component.isEmpty())
            kept << component;
    }
    if (kept.isEmpty())
        kept << QStringLiteral("_");
    return kept.join(QLatin1Char('/'));
}

QString checkNamePattern(const QString& pattern)
{
    QString error;
    if (pattern.trimmed().isEmpty())
        return QCoreApplication::translate("NamePattern", "the pattern is empty");
    if (pattern.startsWith(QLatin1Char('/')))
        return QCoreApplication::translate("NamePattern", "the pattern names a path below the destination; it cannot start with \"/\"");
    // Blank fields are enough, since only the pattern's syntax can make the expansion fail; "wav"
    // merely affects the room for the name.
    if (!expandNamePattern(pattern, NameFields{}, QStringLiteral("wav"), &error))
        return error;
    return {};
}
