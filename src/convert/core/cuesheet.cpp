/*
 * Reads cue sheets with libcue and turns their audio tracks into conversion sources, each a time
 * range of an audio file with its own tags. Sheet bytes are made UTF-8 and parsed, then each audio
 * track is tied to an existing file and gets its start; a second pass over the finished list sets
 * the ends. A track can also be written as one path string, the sheet's path with "#" and a
 * number, which is split and looked up again through a cache the caller holds. The parser lock is
 * the only state shared between calls.
 */
#include "convert/core/cuesheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include <libcue.h>

#include <memory>
#include <mutex>

namespace {

// libcue's parser keeps its state in globals: one sheet at a time.
std::mutex g_parserMutex;

// Frees the parsed sheet on every return path. The Cdtext, Rem and Track pointers read from it
// belong to it, so their strings are copied into QStrings while it is alive.
struct CdDeleter {
    void operator()(Cd* cd) const { cd_delete(cd); }
};
using CdPtr = std::unique_ptr<Cd, CdDeleter>;

// A field the sheet leaves out arrives as null and becomes an empty string, so callers test
// isEmpty() only.
QString text(const char* s) { return s ? QString::fromUtf8(s).trimmed() : QString(); }

QString cdText(Pti field, const Cdtext* cdtext) { return cdtext ? text(cdtext_get(field, cdtext)) : QString(); }

// The sheet's bytes as UTF-8 for libcue: without a byte order mark, and converted from
// Windows-1252 when they are not UTF-8.
QByteArray asUtf8(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data count as an error, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder; hasError() would have nothing to report
    // without it, though the text itself is not used.
    const QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return bytes;
    // Qt has no Windows-1252 codec of its own without ICU; Latin-1 differs only in 0x80-0x9F,
    // where Windows-1252 has its quotes and dashes.
    static const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                             0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range test
        // below.
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 takes entry 0 of the table and 0x9F entry 31; any other byte is its own code
        // point.
        s += b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return s.toUtf8();
}

// The audio file a sheet names, looked for beside the sheet: as named, by its name alone,
// then by its base name with any extension the program reads. Empty when none is there.
QString findImage(const QDir& folder, const QString& named)
{
    QString name = named;
    // Sheets often hold Windows paths. Without this, "D:\rips\album.wav" would have no folder part
    // to cut off on other systems, and the search by name alone would fail.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString asNamed = QDir::cleanPath(folder.absoluteFilePath(name));
    if (QFileInfo(asNamed).isFile())
        return asNamed;
    const QString fileName = QFileInfo(name).fileName();
    if (QFileInfo(folder.absoluteFilePath(fileName)).isFile())
        return QDir::cleanPath(folder.absoluteFilePath(fileName));
    const QString base = QFileInfo(fileName).completeBaseName();
    // Sorting by name makes the choice repeatable: with album.flac and album.wav both there,
    // album.flac is taken.
    const QFileInfoList candidates =
        folder.entryInfoList({base + QStringLiteral(".*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& c : candidates) {
        const QString ext = c.suffix().toLower();
        // The pattern also matches longer names: "album.*" finds "album.live.flac", whose complete
        // base name is "album.live". The sheet itself usually shares the base name too, hence the
        // excluded extensions.
        if (c.completeBaseName() == base && ext != QLatin1String("cue") && ext != QLatin1String("log")
            && ext != QLatin1String("txt") && ext != QLatin1String("jpg") && ext != QLatin1String("png"))
            return QDir::cleanPath(c.absoluteFilePath());
    }
    return {};
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

SourceRange CueTrack::range() const
{
    SourceRange r;
    // The cast comes before the division so that a part of a second is kept. A track without
    // endFrames leaves endSeconds as SourceRange sets it.
    r.startSeconds = double(startFrames) / kCueFramesPerSecond;
    if (endFrames)
        r.endSeconds = double(*endFrames) / kCueFramesPerSecond;
    return r;
}

// Returns a sheet with at least one audio track, or nothing with the reason in error. One track
// that fails, by a missing file or start, fails the whole sheet. On success error is left as it
// was.
std::optional<CueSheet> readCueSheet(const QString& path, QString& error)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("CueSheet", "the cue sheet %1 cannot be read: %2").arg(quoted(info.fileName()), file.errorString());
        return std::nullopt;
    }
    // A sheet is a few kilobytes; anything much larger is not one.
    constexpr qint64 kMaxSheetBytes = 1 << 20;
    // Checked before readAll(), so an oversized file is never loaded. Exactly 1,048,576 bytes
    // still passes.
    if (file.size() > kMaxSheetBytes) {
        error = QCoreApplication::translate("CueSheet", "%1 is too large for a cue sheet").arg(quoted(info.fileName()));
        return std::nullopt;
    }
    const QByteArray utf8 = asUtf8(file.readAll());
    CdPtr cd;
    {
        // Held for the parse alone; the Cd it returns belongs to this call and is read without the
        // lock.
        std::lock_guard lock(g_parserMutex);
        cd.reset(cue_parse_string(utf8.constData()));
    }
    if (!cd || cd_get_ntrack(cd.get()) < 1) {
        error = QCoreApplication::translate("CueSheet", "%1 is not a cue sheet libcue can read (no tracks found)").arg(quoted(info.fileName()));
        return std::nullopt;
    }

    CueSheet sheet;
    sheet.path = info.absoluteFilePath();
    const Cdtext* discText = cd_get_cdtext(cd.get());
    sheet.title = cdText(PTI_TITLE, discText);
    sheet.performer = cdText(PTI_PERFORMER, discText);
    sheet.genre = cdText(PTI_GENRE, discText);
    if (Rem* rem = cd_get_rem(cd.get()))
        sheet.date = text(rem_get(REM_DATE, rem));
    // libcue keeps no REM GENRE: read it from the text.
    if (sheet.genre.isEmpty()) {
        for (const QByteArray& line : utf8.split('\n')) {
            const QByteArray t = line.trimmed();
            // The prefix is 10 characters long, which is what mid(10) cuts off. Only the first
            // such line counts.
            if (t.startsWith("REM GENRE ")) {
                sheet.genre = QString::fromUtf8(t.mid(10)).trimmed();
                // A lone quote both starts and ends with a quote; the size test keeps it from
                // being taken for a pair.
                if (sheet.genre.size() >= 2 && sheet.genre.startsWith(QLatin1Char('"')) && sheet.genre.endsWith(QLatin1Char('"')))
                    sheet.genre = sheet.genre.mid(1, sheet.genre.size() - 2);
                break;
            }
        }
    }

    const QDir folder = info.absoluteDir();
    const int count = cd_get_ntrack(cd.get());
    // libcue counts tracks from 1. The number kept is the position in the sheet, skipped data
    // tracks included: after a leading data track, the first audio track is number 2.
    for (int i = 1; i <= count; ++i) {
        const Track* t = cd_get_track(cd.get(), i);
        if (!t)
            continue;
        if (track_get_mode(t) != MODE_AUDIO)
            continue;  // a data track of an enhanced CD
        CueTrack track;
        track.number = i;
        const QString named = text(track_get_filename(t));
        track.file = findImage(folder, named);
        if (track.file.isEmpty()) {
            error = QCoreApplication::translate("CueSheet", "the audio file %1 named by %2 is not beside it")
                        .arg(quoted(named), quoted(info.fileName()));
            return std::nullopt;
        }
        track.startFrames = track_get_index(t, 1);
        if (track.startFrames < 0) {
            error = QCoreApplication::translate("CueSheet", "track %1 of %2 has no INDEX 01").arg(i).arg(quoted(info.fileName()));
            return std::nullopt;
        }
        const Cdtext* trackText = track_get_cdtext(t);
        track.title = cdText(PTI_TITLE, trackText);
        track.performer = cdText(PTI_PERFORMER, trackText);
        if (track.performer.isEmpty())
            track.performer = sheet.performer;
        track.songwriter = cdText(PTI_SONGWRITER, trackText);
        sheet.tracks << track;
    }
    if (sheet.tracks.isEmpty()) {
        error = QCoreApplication::translate("CueSheet", "%1 has no audio tracks").arg(quoted(info.fileName()));
        return std::nullopt;
    }
    // A track ends where the next one in its file starts (at its INDEX 01: the gap between
    // them ends this track).
    for (qsizetype i = 0; i + 1 < sheet.tracks.size(); ++i) {
        CueTrack& track = sheet.tracks[i];
        const CueTrack& next = sheet.tracks.at(i + 1);
        if (next.file != track.file)
            continue;
        if (next.startFrames <= track.startFrames) {
            error = QCoreApplication::translate("CueSheet", "track %1 of %2 starts before track %3 does")
                        .arg(next.number)
                        .arg(quoted(info.fileName()))
                        .arg(track.number);
            return std::nullopt;
        }
        track.endFrames = next.startFrames;
    }
    return sheet;
}

// For album.flac this tries album.cue, then album.flac.cue. A sheet counts only if it can be read
// and one of its tracks resolves to this very file, so a sheet for another file of the same base
// name is passed over. Read errors are dropped.
QString cueSheetBeside(const QString& image)
{
    const QFileInfo info(image);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    for (const QString& candidate : {folder + info.completeBaseName() + QStringLiteral(".cue"),
                                     folder + info.fileName() + QStringLiteral(".cue")}) {
        if (!QFileInfo(candidate).isFile())
            continue;
        QString error;
        const std::optional<CueSheet> sheet = readCueSheet(candidate, error);
        if (!sheet)
            continue;
        const QString target = info.absoluteFilePath();
        for (const CueTrack& t : sheet->tracks)
            if (t.file == target)
                return candidate;
    }
    return {};
}

// Track 3 titled "AC/DC" gives "03 - AC_DC"; without a title it gives "03 - Track 03".
QString cueTrackName(const CueTrack& track)
{
    QString title = track.title.isEmpty() ? QStringLiteral("Track %1").arg(track.number, 2, 10, QLatin1Char('0'))
                                          : track.title;
    // What a file system refuses, or what would make a folder of the name.
    for (QChar& c : title)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    if (title == QLatin1String(".") || title == QLatin1String(".."))
        title = QStringLiteral("_");
    // The title goes in last, so a "%1" inside it is not taken for a place to fill.
    return QStringLiteral("%1 - %2").arg(track.number, 2, 10, QLatin1Char('0')).arg(title);
}

TagOverride cueTrackTags(const CueSheet& sheet, const CueTrack& track)
{
    TagOverride o;
    o.title = track.title;
    o.artist = track.performer;
    o.album = sheet.title;
    o.albumArtist = sheet.performer;
    o.date = sheet.date;
    o.genre = sheet.genre;
    o.composer = track.songwriter;
    o.track = track.number;
    o.trackTotal = int(sheet.tracks.size());
    return o;
}

BatchSource cueTrackSource(const CueSheet& sheet, const CueTrack& track, const QString& root)
{
    BatchSource in;
    in.path = track.file;
    in.label = QStringLiteral("%1, track %2").arg(sheet.path).arg(track.number, 2, 10, QLatin1Char('0'));
    // A made-up path in the sheet's folder; no such file need exist. With the ".cue" at its end,
    // removing the extension leaves a title with a dot whole: "04 - Mr. X.cue" gives "04 - Mr. X".
    in.nameFrom = QFileInfo(sheet.path).absolutePath() + QLatin1Char('/') + cueTrackName(track) + QStringLiteral(".cue");
    in.range = track.range();
    in.tags = cueTrackTags(sheet, track);
    in.root = root;
    return in;
}

QString cueTrackPath(const QString& sheet, int number)
{
    return sheet + QStringLiteral("#%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Reverses cueTrackPath(): "/m/a.cue#07" gives "/m/a.cue" and 7. The last "#" is used because
// folders and sheets may have one in their names, and the ".cue" before it keeps "song #2.flac" an
// ordinary path.
std::optional<std::pair<QString, int>> splitCueTrackPath(const QString& path)
{
    const qsizetype hash = path.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || !path.left(hash).endsWith(QLatin1String(".cue"), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const int number = path.mid(hash + 1).toInt(&ok, 10);
    if (!ok || number < 1 || number > 99)
        return std::nullopt;
    return std::pair{path.left(hash), number};
}

BatchSource listedSource(const QString& path, QHash<QString, std::optional<CueSheet>>& sheets)
{
    const std::optional<std::pair<QString, int>> track = splitCueTrackPath(path);
    if (!track)
        return BatchSource(path);
    auto it = sheets.find(track->first);
    if (it == sheets.end()) {
        QString error;
        // A failed read is stored too, as an empty value, so a bad sheet named by many entries is
        // read once. A sheet changed later is not read again while the caller keeps the same map.
        it = sheets.insert(track->first, readCueSheet(track->first, error));
    }
    if (*it)
        for (const CueTrack& t : (*it)->tracks)
            if (t.number == track->second)
                return cueTrackSource(**it, t);
    // Reached when the sheet cannot be read or has no audio track of that number; the text is then
    // passed on as an ordinary path.
    return BatchSource(path);
}
