// Tagged and damaged source files for the tag tests, written with TagLib as a tagger would.
#include "tagfixtures.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>

namespace tagfixtures {

// An 8 x 8 RGB PNG.
const QByteArray kPng = QByteArray::fromRawData(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x02\x00\x00"
    "\x00\x4b\x6d\x29\xdc\x00\x00\x00\x6c\x49\x44\x41\x54\x78\xda\x15\xcd\x41\x15\x00\x51\x08\x42\x51\xa3\x18\x85\x28"
    "\x46\x79\x51\x88\x42\x14\xa2\xcc\x1f\x97\x5c\x0e\xce\x0c\x3b\x68\xb8\x81\xc1\x43\x86\x0e\x33\xcb\x2e\x5a\x6e\x61"
    "\xf1\x92\xa5\xfb\x40\xac\x90\x38\x81\xb0\x88\xa8\x1e\x1c\x7b\xe8\xb8\x83\xc3\x47\x8e\xde\x83\x7f\xe0\x55\x5f\xf8"
    "\x9f\x21\xd0\xf7\x6e\xcc\x1a\x99\xf3\x1f\xdb\xc4\xd4\x0f\xc2\x06\x85\xcb\x5f\x76\x48\x68\x1e\x94\x2d\x2a\xd7\x7f"
    "\xc2\x25\xa5\xe5\x03\xc6\x7b\x58\x01\x57\x39\x36\xf2\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    165);

// Every field, with accents, CJK and emoji.
tags::Tags fullTags()
{
    tags::Tags t;
    t.title = QString::fromUtf8("Café Noir – 東京の夜 🎷");
    t.artist = QString::fromUtf8("Zoë Ångström & 王菲");
    t.album = QString::fromUtf8("Ünïcödé Album 音楽 🎵");
    t.albumArtist = QString::fromUtf8("Various Ärtists");
    t.date = QStringLiteral("2024-05-06");
    t.genre = QString::fromUtf8("Jazz ♫");
    t.comment = QString::fromUtf8("Ein Kommentar — 코멘트 😀");
    t.composer = QString::fromUtf8("Antonín Dvořák");
    t.lyrics = QString::fromUtf8("La la la\nあいうえお 🎶");
    t.track = 3;
    t.trackTotal = 12;
    t.disc = 1;
    t.discTotal = 2;
    t.picture.data = kPng;
    t.picture.mimeType = QStringLiteral("image/png");
    return t;
}

namespace {

TagLib::String ts(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }
TagLib::ByteVector tb(const QByteArray& b) { return TagLib::ByteVector(b.constData(), unsigned(b.size())); }

// Deterministic damage: about one byte in eight of [from, to) changed.
void damage(QByteArray& bytes, qsizetype from, qsizetype to, quint32 seed)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, bytes.size()); ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        if ((seed & 7) == 0)
            bytes[i] = char(bytes[i] ^ char(seed >> 8 | 1));
    }
}

quint32 be32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
         | quint32(quint8(b[at + 3]));
}
quint32 le32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
         | quint32(quint8(b[at + 3])) << 24;
}

quint32 oggCrc(const char* data, qsizetype n)
{
    quint32 crc = 0;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= quint32(quint8(data[i])) << 24;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

}  // namespace

// Writes t into an existing audio file with TagLib's generic property interface and each
// format's picture, as a tagger would: ID3v2.4 for MPEG and WAV sources.
bool tagFixture(const QString& path, const tags::Tags& t)
{
    const QByteArray name = QFile::encodeName(path);
    const QString ext = QFileInfo(path).suffix().toLower();
    TagLib::PropertyMap m;
    auto put = [&](const char* key, const QString& v) {
        if (!v.isEmpty())
            m.insert(key, TagLib::StringList(ts(v)));
    };
    put("TITLE", t.title);
    put("ARTIST", t.artist);
    put("ALBUM", t.album);
    put("ALBUMARTIST", t.albumArtist);
    put("DATE", t.date);
    put("GENRE", t.genre);
    put("COMMENT", t.comment);
    put("COMPOSER", t.composer);
    put("LYRICS", t.lyrics);
    if (ext == "ogg" || ext == "opus" || ext == "flac") {
        put("TRACKNUMBER", QString::number(t.track));
        put("TRACKTOTAL", QString::number(t.trackTotal));
        put("DISCNUMBER", QString::number(t.disc));
        put("DISCTOTAL", QString::number(t.discTotal));
    } else {
        put("TRACKNUMBER", ext == "wma" ? QString::number(t.track) : QStringLiteral("%1/%2").arg(t.track).arg(t.trackTotal));
        put("DISCNUMBER", QStringLiteral("%1/%2").arg(t.disc).arg(t.discTotal));
    }
    auto apic = [&](TagLib::ID3v2::Tag* tag) {
        tag->setProperties(m);
        if (t.picture.data.isEmpty())
            return;
        auto* f = new TagLib::ID3v2::AttachedPictureFrame;
        f->setMimeType(ts(t.picture.mimeType));
        f->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        f->setPicture(tb(t.picture.data));
        tag->addFrame(f);
    };
    if (ext == "mp3" || ext == "mp2" || ext == "aac") {
        TagLib::MPEG::File f(name.constData(), false);
        apic(f.ID3v2Tag(true));
        return f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
    }
    if (ext == "wav") {
        TagLib::RIFF::WAV::File f(name.constData(), false);
        apic(f.ID3v2Tag());
        return f.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
    }
    if (ext == "ogg") {
        TagLib::Ogg::Vorbis::File f(name.constData(), false);
        f.tag()->setProperties(m);
        if (!t.picture.data.isEmpty()) {
            auto* p = new TagLib::FLAC::Picture;
            p->setType(TagLib::FLAC::Picture::FrontCover);
            p->setMimeType(ts(t.picture.mimeType));
            p->setData(tb(t.picture.data));
            f.tag()->addPicture(p);
        }
        return f.save();
    }
    auto flacPicture = [&] {
        auto* p = new TagLib::FLAC::Picture;
        p->setType(TagLib::FLAC::Picture::FrontCover);
        p->setMimeType(ts(t.picture.mimeType));
        p->setData(tb(t.picture.data));
        return p;
    };
    if (ext == "opus") {
        TagLib::Ogg::Opus::File f(name.constData(), false);
        f.tag()->setProperties(m);
        if (!t.picture.data.isEmpty())
            f.tag()->addPicture(flacPicture());
        return f.save();
    }
    if (ext == "flac") {
        TagLib::FLAC::File f(name.constData(), TagLib::ID3v2::FrameFactory::instance(), false);
        f.xiphComment(true)->setProperties(m);
        if (!t.picture.data.isEmpty())
            f.addPicture(flacPicture());
        return f.save();
    }
    if (ext == "aiff") {
        TagLib::RIFF::AIFF::File f(name.constData(), false);
        apic(f.tag());
        return f.save(TagLib::ID3v2::v4);
    }
    if (ext == "wv") {
        // APE, as WavPack taggers write it; the cover as "Cover Art (Front)".
        TagLib::WavPack::File f(name.constData(), false);
        f.APETag(true)->setProperties(m);
        if (!t.picture.data.isEmpty()) {
            TagLib::ByteVector value("cover.png");
            value.append('\0');
            value.append(tb(t.picture.data));
            TagLib::APE::Item item("Cover Art (Front)", value, true);
            f.APETag()->setItem("Cover Art (Front)", item);
        }
        return f.save();
    }
    if (ext == "wma") {
        TagLib::ASF::File f(name.constData(), false);
        f.tag()->setProperties(m);
        f.tag()->setAttribute("TotalTracks", ts(QString::number(t.trackTotal)));
        if (!t.picture.data.isEmpty()) {
            TagLib::ASF::Picture p;
            p.setType(TagLib::ASF::Picture::FrontCover);
            p.setMimeType(ts(t.picture.mimeType));
            p.setPicture(tb(t.picture.data));
            f.tag()->setAttribute("WM/Picture", TagLib::ASF::Attribute(p));
        }
        return f.save();
    }
    if (ext == "mp4" || ext == "m4a") {
        TagLib::MP4::File f(name.constData(), false);
        f.tag()->setProperties(m);
        if (!t.picture.data.isEmpty()) {
            TagLib::MP4::CoverArtList covers;
            covers.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::PNG, tb(t.picture.data)));
            f.tag()->setItem("covr", covers);
        }
        return f.save();
    }
    return false;
}

// Damages the body of the tag block of a tagged file, leaving the block's own header
// and the audio alone, so that the audio still decodes. False when no block was found.
bool damageTags(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = f.readAll();
    f.close();
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "mp3" || ext == "mp2" || ext == "aac") {
        if (!b.startsWith("ID3"))
            return false;
        const qsizetype size = (b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f);
        damage(b, 10, 10 + size, 0x1234567);
    } else if (ext == "wav") {
        const qsizetype at = b.indexOf("ID3 ") >= 0 ? b.indexOf("ID3 ") : b.indexOf("id3 ");
        if (at < 0)
            return false;
        damage(b, at + 8 + 10, at + 8 + le32(b, at + 4), 0x2345678);
    } else if (ext == "m4a" || ext == "mp4") {
        const qsizetype at = b.indexOf("ilst");
        if (at < 4)
            return false;
        damage(b, at + 4, at - 4 + be32(b, at - 4), 0x3456789);
    } else if (ext == "wma") {
        // The attribute names and values of the Extended Content Description object.
        const QByteArray name("W\0M\0/\0A\0l\0b\0u\0m\0", 16);
        const qsizetype at = b.indexOf(name);
        if (at < 0)
            return false;
        damage(b, at, at + 400, 0x456789a);
    } else if (ext == "ogg") {
        // The comment packet on the second page; the page's checksum is made right again
        // so that the decoder still takes the page.
        const qsizetype page = b.indexOf("OggS", 4);
        if (page < 0)
            return false;
        const int segments = quint8(b[page + 26]);
        qsizetype body = page + 27 + segments, comment = 0, total = 0;
        bool ended = false;
        for (int i = 0; i < segments; ++i) {
            const int lace = quint8(b[page + 27 + i]);
            total += lace;
            if (!ended)
                comment += lace;
            if (lace < 255)
                ended = true;
        }
        damage(b, body + 7, body + comment - 1, 0x56789ab);
        for (int i = 22; i < 26; ++i)
            b[page + i] = 0;
        const quint32 crc = oggCrc(b.constData() + page, 27 + segments + total);
        for (int i = 0; i < 4; ++i)
            b[page + 22 + i] = char(crc >> (8 * i));
    } else {
        return false;
    }
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

}  // namespace tagfixtures
