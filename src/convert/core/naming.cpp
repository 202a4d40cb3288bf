#include "convert/core/naming.h"

#include "shared/core/strman.h"

namespace {

// The path without the extension of its file-name part (the whole path when the name has no dot).
QString stemOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return path;
    return path.left(dot);
}

// The longest file name (in bytes of its UTF-8 form) that Linux file systems take.
constexpr qsizetype kNameMax = 255;

qsizetype utf8Size(const QString& s)
{
    return s.toUtf8().size();
}

// name shortened at a character boundary so that name + suffix fits kNameMax bytes.
QString fitName(QString name, const QString& suffix)
{
    const qsizetype room = kNameMax - utf8Size(suffix);
    qsizetype size = utf8Size(name);
    while (size > room && !name.isEmpty()) {
        // Drop the last character whole: a surrogate pair is one character.
        const qsizetype cut = name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1;
        size -= utf8Size(name.right(cut));
        name.chop(cut);
    }
    return name;
}

}  // namespace

QString BuildOutputPath(const QString& source, DestinationMode mode, const QString& folder,
                        const QString& targetFormat, const NamesASourceFn& namesASource)
{
    const QString ext = QLatin1Char('.') + AsciiLower(targetFormat);
    QString joined = source;
    if (mode == DestinationMode::OtherFolder) {
        joined = folder;
        if (!joined.endsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        joined += FileNamePart(source);
    }
    const QString stem = stemOf(joined);
    const QString name = FileNamePart(stem);
    const QString folderPart = stem.left(stem.size() - name.size());

    auto takesASourcePlace = [&](const QString& output) {
        return output.compare(source, Qt::CaseInsensitive) == 0 || (namesASource && namesASource(output));
    };

    // The name is shortened where needed so that it stays a valid file name with the tags and
    // the extension; every candidate is checked against the sources as it will be written.
    QString suffix = ext;
    QString output = folderPart + fitName(name, suffix) + suffix;
    // Each round gives a longer suffix, so a finite set of sources lets the loop end; the
    // bound only guards against a predicate that never says no.
    for (int round = 0; round < 10000 && takesASourcePlace(output); ++round) {
        suffix.prepend(QLatin1String(kConvertedTag));
        output = folderPart + fitName(name, suffix) + suffix;
    }
    return output;
}

QString ShortenPath(const QString& path, int maxWidth, const std::function<int(const QString&)>& width)
{
    const QString ellipsis = QStringLiteral(".../");
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    QString text = folder + name;
    while (!folder.isEmpty() && width(text) > maxWidth) {
        if (folder == ellipsis) {
            folder.clear();
        } else {
            QString rest = folder;
            if (rest.startsWith(ellipsis))
                rest.remove(0, ellipsis.size());
            else if (rest.startsWith(QLatin1Char('/')))
                rest.remove(0, 1);
            if (rest.isEmpty()) {
                folder.clear();
            } else {
                rest.remove(0, rest.indexOf(QLatin1Char('/')) + 1);  // the folder part ends with "/"
                folder = ellipsis + rest;
            }
        }
        text = folder + name;
    }
    return text;
}
