#include "tags/tags.h"

#include "shared/core/pathbytes.h"
#include "tags/taglibtext.h"
#include "tags/tagwriters.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/aifffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace tags {

bool Tags::isEmpty() const
{
    return title.isEmpty() && artist.isEmpty() && album.isEmpty() && albumArtist.isEmpty() && date.isEmpty()
        && genre.isEmpty() && comment.isEmpty() && composer.isEmpty() && lyrics.isEmpty() && track <= 0
        && trackTotal <= 0 && disc <= 0 && discTotal <= 0 && bpm.isEmpty() && initialKey.isEmpty()
        && picture.data.isEmpty() && replayGain.isEmpty();
}

QString bpmTagText(double bpm) { return QString::number(qRound64(bpm)); }

QString keyTagText(tonality::MusicalKey key)
{
    const QString name = tonality::keyName(key);  // "F# minor"
    const QString tonic = name.section(QLatin1Char(' '), 0, 0);
    return key.minor ? tonic + QLatin1Char('m') : tonic;
}

namespace {

using TagLib::ByteVector;
using TagLib::String;

QString quoted(const QString& path) { return QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"'); }

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + " MB"; }

// The picture type a source marks as the front cover in ID3v2, FLAC and ASF alike.
constexpr int kFrontCover = 3;

// "image/png" and the like from the first bytes, for sources that do not name it.
QString sniffMime(const QByteArray& d)
{
    if (d.startsWith("\x89PNG"))
        return QStringLiteral("image/png");
    if (d.startsWith("\xFF\xD8"))
        return QStringLiteral("image/jpeg");
    if (d.startsWith("GIF8"))
        return QStringLiteral("image/gif");
    if (d.startsWith("BM"))
        return QStringLiteral("image/bmp");
    return {};
}

// Keeps the front cover, or the first picture when no front cover comes.
void offer(Picture& kept, Picture candidate)
{
    if (candidate.data.isEmpty())
        return;
    if (candidate.mimeType.isEmpty() || candidate.mimeType == QLatin1String("-->"))
        candidate.mimeType = sniffMime(candidate.data);
    if (kept.data.isEmpty() || (kept.type != kFrontCover && candidate.type == kFrontCover))
        kept = std::move(candidate);
}

// ---- reading ----

QString joined(const TagLib::StringList& values)
{
    QStringList out;
    for (const String& v : values)
        if (!v.isEmpty())
            out << toQ(v);
    return out.join(QStringLiteral("; "));
}

// The first key of keys that has a value; then, with described, the first "KEY:description"
// (ID3v2 lyrics with a description). Comments with a description are left alone: players
// keep their own data there ("COMMENT:ITUNNORM").
QString property(const TagLib::PropertyMap& map, std::initializer_list<const char*> keys, bool described = true)
{
    for (const char* key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !joined(it->second).isEmpty())
            return joined(it->second);
    }
    if (!described)
        return {};
    for (const char* key : keys) {
        const String prefix = String(key) + ":";
        for (const auto& [k, values] : map)
            if (k.startsWith(prefix) && !joined(values).isEmpty())
                return joined(values);
    }
    return {};
}

// "3/12" -> 3 and 12; "3" -> 3 and total unchanged.
void numberPair(const QString& text, int& number, int& total)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    bool ok = false;
    const int n = parts.value(0).trimmed().toInt(&ok);
    if (ok && n > 0)
        number = n;
    if (parts.size() > 1) {
        const int t = parts.value(1).trimmed().toInt(&ok);
        if (ok && t > 0)
            total = t;
    }
}

void readText(const TagLib::PropertyMap& map, Tags& t)
{
    t.title = property(map, {"TITLE"});
    t.artist = property(map, {"ARTIST"});
    t.album = property(map, {"ALBUM"});
    t.albumArtist = property(map, {"ALBUMARTIST", "ALBUM ARTIST"});
    t.date = property(map, {"DATE", "YEAR", "ORIGINALDATE"});
    t.genre = property(map, {"GENRE"});
    t.comment = property(map, {"COMMENT", "DESCRIPTION"}, false);
    t.composer = property(map, {"COMPOSER"});
    t.lyrics = property(map, {"LYRICS", "UNSYNCEDLYRICS"});
    t.bpm = property(map, {"BPM"});
    t.initialKey = property(map, {"INITIALKEY"});
    numberPair(property(map, {"TRACKNUMBER"}), t.track, t.trackTotal);
    numberPair(QStringLiteral("0/") + property(map, {"TRACKTOTAL", "TOTALTRACKS"}), t.track, t.trackTotal);
    numberPair(property(map, {"DISCNUMBER"}), t.disc, t.discTotal);
    numberPair(QStringLiteral("0/") + property(map, {"DISCTOTAL", "TOTALDISCS"}), t.disc, t.discTotal);
}

void readId3Pictures(const TagLib::ID3v2::Tag* tag, Picture& kept)
{
    if (!tag)
        return;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC"))
        if (const auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame))
            offer(kept, {toQ(apic->picture()), toQ(apic->mimeType()), toQ(apic->description()), int(apic->type())});
}

// APE items "Cover Art (Front)" and the like: a file name, a zero byte, the image.
void readApePictures(const TagLib::APE::Tag* tag, Picture& kept)
{
    if (!tag)
        return;
    for (const auto& [key, item] : tag->itemListMap()) {
        if (item.type() != TagLib::APE::Item::Binary || !key.upper().startsWith("COVER ART"))
            continue;
        const ByteVector value = item.binaryData();
        const int nul = value.find('\0');
        const QByteArray image = toQ(nul >= 0 ? value.mid(unsigned(nul) + 1) : value);
        offer(kept, {image, {}, {}, key.upper() == "COVER ART (FRONT)" ? kFrontCover : 0});
    }
}

void readXiphPictures(TagLib::Ogg::XiphComment* tag, Picture& kept)
{
    if (!tag)
        return;
    for (const TagLib::FLAC::Picture* p : tag->pictureList())
        offer(kept, {toQ(p->data()), toQ(p->mimeType()), toQ(p->description()), int(p->type())});
}

void readAsf(const TagLib::ASF::Tag* tag, Tags& t)
{
    if (!tag)
        return;
    const TagLib::ASF::AttributeListMap& map = tag->attributeListMap();
    auto text = [&](const char* name) -> QString {
        const auto it = map.find(name);
        return it != map.end() && !it->second.isEmpty() ? toQ(it->second.front().toString()) : QString();
    };
    if (t.trackTotal <= 0)
        numberPair(QStringLiteral("0/") + text("TotalTracks"), t.track, t.trackTotal);
    if (t.discTotal <= 0)
        numberPair(QStringLiteral("0/") + text("TotalDiscs"), t.disc, t.discTotal);
    const auto pictures = map.find("WM/Picture");
    if (pictures == map.end())
        return;
    for (const TagLib::ASF::Attribute& a : pictures->second) {
        const TagLib::ASF::Picture p = a.toPicture();
        if (p.isValid())
            offer(t.picture, {toQ(p.picture()), toQ(p.mimeType()), toQ(p.description()), int(p.type())});
    }
}

void readMp4Pictures(const TagLib::MP4::Tag* tag, Picture& kept)
{
    if (!tag || !tag->contains("covr"))
        return;
    for (const TagLib::MP4::CoverArt& c : tag->item("covr").toCoverArtList()) {
        QString mime;
        switch (c.format()) {
        case TagLib::MP4::CoverArt::JPEG: mime = QStringLiteral("image/jpeg"); break;
        case TagLib::MP4::CoverArt::PNG: mime = QStringLiteral("image/png"); break;
        case TagLib::MP4::CoverArt::BMP: mime = QStringLiteral("image/bmp"); break;
        case TagLib::MP4::CoverArt::GIF: mime = QStringLiteral("image/gif"); break;
        default: break;
        }
        // MP4 marks no picture type: the first counts as the front cover.
        offer(kept, {toQ(c.data()), mime, {}, kFrontCover});
    }
}

// A source opened for reading: by its extension (the converter's source formats)
// or, when that fails, by TagLib's detection from the content.
struct Opened {
    std::unique_ptr<TagLib::File> own;
    TagLib::FileRef ref;
    TagLib::File* file() const { return own ? own.get() : ref.file(); }
};

Opened openSource(TagLib::IOStream* stream, const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    Opened o;
    // ADTS AAC has no tag format of its own; files carry ID3v2, APE or ID3v1 blocks
    // around the frames, which TagLib's MPEG reader finds without parsing the audio.
    if (ext == "mp3" || ext == "mp2" || ext == "aac")
        o.own = std::make_unique<TagLib::MPEG::File>(stream, TagLib::ID3v2::FrameFactory::instance(), false);
    else if (ext == "wav")
        o.own = std::make_unique<TagLib::RIFF::WAV::File>(stream, false);
    else if (ext == "ogg" || ext == "oga")
        o.own = std::make_unique<TagLib::Ogg::Vorbis::File>(stream, false);
    else if (ext == "wma" || ext == "asf")
        o.own = std::make_unique<TagLib::ASF::File>(stream, false);
    else if (ext == "mp4" || ext == "m4a")
        o.own = std::make_unique<TagLib::MP4::File>(stream, false);
    else if (ext == "flac")
        o.own = std::make_unique<TagLib::FLAC::File>(stream, TagLib::ID3v2::FrameFactory::instance(), false);
    else if (ext == "opus")
        o.own = std::make_unique<TagLib::Ogg::Opus::File>(stream, false);
    else if (ext == "aif" || ext == "aiff")
        o.own = std::make_unique<TagLib::RIFF::AIFF::File>(stream, false);
    else if (ext == "wv")
        o.own = std::make_unique<TagLib::WavPack::File>(stream, false);
    if (o.own && o.own->isValid())
        return o;
    o.own.reset();
    stream->clear();
    stream->seek(0);
    o.ref = TagLib::FileRef(stream, false);
    return o;
}

QString readTagsOf(const QString& source, Tags& out)
{
    const QByteArray name = pathToBytes(source);
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen())
        return QStringLiteral("%1 could not be opened for reading its tags").arg(quoted(source));
    const Opened opened = openSource(&stream, source);
    TagLib::File* file = opened.file();
    if (!file || !file->isValid())
        return QStringLiteral("the tags of %1 could not be read").arg(quoted(source));
    readText(file->properties(), out);
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        readId3Pictures(mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag() : nullptr, out.picture);
        readApePictures(mpeg->hasAPETag() ? mpeg->APETag() : nullptr, out.picture);
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        readId3Pictures(wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr, out.picture);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        readAsf(asf->tag(), out);
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        readMp4Pictures(mp4->tag(), out.picture);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        for (const TagLib::FLAC::Picture* p : flac->pictureList())
            offer(out.picture, {toQ(p->data()), toQ(p->mimeType()), toQ(p->description()), int(p->type())});
        readXiphPictures(flac->hasXiphComment() ? flac->xiphComment() : nullptr, out.picture);
        readId3Pictures(flac->hasID3v2Tag() ? flac->ID3v2Tag() : nullptr, out.picture);
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        readId3Pictures(aiff->hasID3v2Tag() ? aiff->tag() : nullptr, out.picture);
    } else if (auto* wv = dynamic_cast<TagLib::WavPack::File*>(file)) {
        readApePictures(wv->hasAPETag() ? wv->APETag() : nullptr, out.picture);
    } else {
        readXiphPictures(dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag()), out.picture);
    }
    return {};
}

// ---- writing ----

// A text that fits in maxUnits UTF-16 code units, not cut inside a surrogate pair.
QString cut(const QString& s, qsizetype maxUnits)
{
    if (s.size() <= maxUnits)
        return s;
    qsizetype n = maxUnits;
    if (n > 0 && s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

// What the audio of a file looks like to TagLib: compared before and after tagging.
struct AudioShape {
    bool ok = false;
    int lengthMs = 0, rate = 0, channels = 0;
    bool operator==(const AudioShape&) const = default;
};

// A finished output opened with its format's TagLib class, read-only unless writable.
struct OpenedOutput {
    std::unique_ptr<TagLib::FileStream> stream;
    std::unique_ptr<TagLib::File> file;  // declared after the stream: closed before it
    AudioShape shape;                    // shape.ok is false when it did not open as that format
};

OpenedOutput openOutput(const QByteArray& name, const Writer& w, bool writable)
{
    OpenedOutput o;
    o.stream = std::make_unique<TagLib::FileStream>(name.constData(), !writable);
    if (!o.stream->isOpen() || (writable && o.stream->readOnly()))
        return o;
    o.file = w.open(o.stream.get());
    const TagLib::AudioProperties* p = o.file->isValid() ? o.file->audioProperties() : nullptr;
    if (p)
        o.shape = {true, p->lengthInMilliseconds(), p->sampleRate(), p->channels()};
    return o;
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(pathToBytes(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The output's real path: its folder resolved, its own name kept, so that a symbolic link at
// the name is seen as one rather than followed to where it points. Empty when nothing is there.
QString targetOf(const QString& output)
{
    const QFileInfo info(output);
    const QString folder = canonicalPath(info.absolutePath());
    if (folder.isEmpty())
        return {};
    const QString target = folder + QLatin1Char('/') + info.fileName();
    struct stat st {};
    return ::lstat(pathToBytes(target).constData(), &st) == 0 ? target : QString();
}

// The RIFF size fields are 32-bit: audio and tags together stay below this.
constexpr qint64 kRiffLimit = 0xFFFFFFF0LL;

// Tags a copy of target (the output's real path) beside it with apply; the copy replaces
// target only once it reads back with the same audio. An empty text when it did.
template <typename Apply>
QString tagCopyOf(const QString& output, const QString& target, const QString& format, const Writer& w, Apply apply)
{
    const QByteArray targetName = pathToBytes(target);
    const AudioShape before = openOutput(targetName, w, false).shape;
    if (!before.ok)
        return QStringLiteral("%1 could not be read as %2").arg(quoted(output), format.toUpper());

    // Tag a copy beside the output; it replaces the output only when it is whole. Made on
    // the name's bytes: the output's name need not be UTF-8.
    const qsizetype slash = targetName.lastIndexOf('/');
    QByteArray copyName = targetName.left(slash + 1) + '.' + targetName.mid(slash + 1) + ".tags-XXXXXX";
    const int fd = ::mkstemp(copyName.data());
    if (fd < 0)
        return QStringLiteral("no temporary file could be made in %1: %2")
            .arg(QFileInfo(target).absolutePath(), QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    struct CopyRemover {
        const QByteArray& name;
        bool keep = false;
        ~CopyRemover()
        {
            if (!keep)
                ::unlink(name.constData());
        }
    } copy{copyName};
    std::error_code ec;
    std::filesystem::copy_file(targetName.constData(), copyName.constData(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return QStringLiteral("%1 could not be copied for tagging: %2")
            .arg(quoted(output), QString::fromLocal8Bit(ec.message().c_str()));
    if (struct stat st {}; ::stat(targetName.constData(), &st) == 0)
        ::chmod(copyName.constData(), st.st_mode & 07777);

    {
        const OpenedOutput o = openOutput(copyName, w, true);
        if (!o.shape.ok)
            return QStringLiteral("%1 could not be opened for writing tags").arg(quoted(output));
        if (!apply(*o.file))
            return QStringLiteral("TagLib could not write the tags of %1").arg(quoted(output));
    }
    if (openOutput(copyName, w, false).shape != before)
        return QStringLiteral("the tagged %1 did not read back with the same audio; it was left untagged")
            .arg(quoted(output));
    if (std::rename(copyName.constData(), targetName.constData()) != 0)
        return QStringLiteral("the tagged %1 could not replace the output").arg(quoted(output));
    copy.keep = true;
    return {};
}

QString writeTagsTo(const QString& output, const QString& format, Tags t)
{
    const Writer* w = writerFor(format);
    if (!w)
        return QStringLiteral("%1 output cannot hold tags").arg(format);
    const QString target = targetOf(output);
    if (target.isEmpty())
        return QStringLiteral("%1 was not found").arg(quoted(output));
    if (isLink(target))
        return QStringLiteral("%1 is a symbolic link; tags are never written through one").arg(quoted(output));

    QStringList left;
    if (!t.picture.data.isEmpty() && t.picture.data.size() > maxPictureBytes(format)) {
        left << QStringLiteral("the picture (%1) is larger than %2 holds and was left out")
                    .arg(megabytes(t.picture.data.size()), format.toUpper());
        t.picture = {};
    }
    if (format == QLatin1String("Wma")) {
        const std::pair<QString*, const char*> limited[] = {{&t.title, "title"}, {&t.artist, "artist"},
                                                             {&t.comment, "comment"}};
        for (const auto& [s, label] : limited)
            if (s->size() > kAsfDescriptionUnits) {
                *s = cut(*s, kAsfDescriptionUnits);
                left << QStringLiteral("the %1 was cut to %2 characters, the most WMA holds")
                            .arg(QLatin1String(label))
                            .arg(kAsfDescriptionUnits);
            }
    }
    if (format == QLatin1String("Wav")) {
        // INFO and ID3 copies of the text, the picture once, and room for headers.
        const qint64 text = 6 * (t.title.size() + t.artist.size() + t.album.size() + t.albumArtist.size()
                                 + t.date.size() + t.genre.size() + t.comment.size() + t.composer.size()
                                 + t.lyrics.size());
        struct stat st {};
        const qint64 size = ::stat(pathToBytes(target).constData(), &st) == 0 ? qint64(st.st_size) : 0;
        if (!t.picture.data.isEmpty() && size + text + t.picture.data.size() + 65536 > kRiffLimit) {
            left << QStringLiteral("the picture would make the WAV file larger than 4 GB and was left out");
            t.picture = {};
        }
        if (size + text + 65536 > kRiffLimit)
            return QStringLiteral("the WAV file is too close to 4 GB to hold tags");
    }

    if (const QString why = tagCopyOf(output, target, format, *w, [&](TagLib::File& f) { return w->write(f, t); });
        !why.isEmpty())
        return why;
    left.removeDuplicates();
    return left.join(QStringLiteral("; "));
}

}  // namespace

qint64 maxPictureBytes(const QString& format)
{
    // A Vorbis METADATA_BLOCK_PICTURE is a FLAC picture block (FLAC's own PICTURE too), whose length field has 24
    // bits; 64 KB is left for its MIME type, description and header.
    if (format == QLatin1String("Ogg") || format == QLatin1String("Opus") || format == QLatin1String("Flac"))
        return (qint64(1) << 24) - 65536;
    // ID3v2 (MP3, WAV) counts the whole tag in 28 bits; ASF and RIFF sizes have 32 bits
    // or more, but 256 MB is beyond any cover a player shows.
    return (qint64(1) << 28) - (qint64(1) << 20);
}

QString readTags(const QString& source, Tags& out)
{
    out = Tags{};
    try {
        return readTagsOf(source, out);
    } catch (const std::exception& e) {
        out = Tags{};
        return QStringLiteral("reading the tags of %1 failed: %2").arg(quoted(source), QString::fromLocal8Bit(e.what()));
    }
}

QString writeTags(const QString& output, const QString& format, const Tags& t)
{
    if (t.isEmpty())
        return {};
    try {
        return writeTagsTo(output, format, t);
    } catch (const std::exception& e) {
        return QStringLiteral("writing the tags of %1 failed: %2").arg(quoted(output), QString::fromLocal8Bit(e.what()));
    }
}

QString copyTags(const QString& source, const QString& output, const QString& format, const ReplayGain& gain,
                 const std::function<void(Tags&)>& adjust)
{
    Tags t;
    const QString unread = readTags(source, t);
    if (unread.isEmpty() && adjust)
        adjust(t);
    t.replayGain = gain;
    const QString unwritten = writeTags(output, format, t);
    const QString reason = unwritten.isEmpty() ? unread : unwritten;
    return reason.isEmpty() ? QString() : QStringLiteral("tags not copied: ") + reason;
}

QString writeReplayGain(const QString& output, const QString& format, const ReplayGain& gain)
{
    if (gain.isEmpty())
        return {};
    const Writer* w = writerFor(format);
    if (!w)
        return QStringLiteral("%1 output cannot hold tags").arg(format);
    const QString target = targetOf(output);
    if (target.isEmpty())
        return QStringLiteral("%1 was not found").arg(quoted(output));
    if (isLink(target))
        return QStringLiteral("%1 is a symbolic link; tags are never written through one").arg(quoted(output));
    try {
        return tagCopyOf(output, target, format, *w,
                         [&](TagLib::File& f) { return writeReplayGainFields(f, gain); });
    } catch (const std::exception& e) {
        return QStringLiteral("writing the ReplayGain tags of %1 failed: %2")
            .arg(quoted(output), QString::fromLocal8Bit(e.what()));
    }
}

QString copyTags(const QString& source, const QString& output, const QString& format,
                 const std::function<void(Tags&)>& adjust)
{
    Tags t;
    QString reason = readTags(source, t);
    if (reason.isEmpty() && adjust)
        adjust(t);
    if (reason.isEmpty())
        reason = writeTags(output, format, t);
    return reason.isEmpty() ? QString() : QStringLiteral("tags not copied: ") + reason;
}

}  // namespace tags
