#include "tags/tagwriters.h"

#include "tags/taglibtext.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace tags {

namespace {

using TagLib::String;

QString numberText(int number, int total)
{
    if (number <= 0)
        return {};
    return total > 0 ? QStringLiteral("%1/%2").arg(number).arg(total) : QString::number(number);
}

QString count(int n) { return n > 0 ? QString::number(n) : QString(); }

// Where each format keeps each text of Tags; nullptr where it has no field for it. Not in
// the table: ID3v2's comment and lyrics (frames with a language), ASF's title, artist and
// comment (its Content Description object) and its track number (a number attribute).
struct TextField {
    QString (*value)(const Tags&);
    const char* id3;
    const char* info;  // the RIFF INFO chunk of a WAV file
    const char* xiph;
    const char* asf;
};

const TextField kTextFields[] = {
    {[](const Tags& t) { return t.title; }, "TIT2", "INAM", "TITLE", nullptr},
    {[](const Tags& t) { return t.artist; }, "TPE1", "IART", "ARTIST", nullptr},
    {[](const Tags& t) { return t.album; }, "TALB", "IPRD", "ALBUM", "WM/AlbumTitle"},
    {[](const Tags& t) { return t.albumArtist; }, "TPE2", nullptr, "ALBUMARTIST", "WM/AlbumArtist"},
    // Saved as ID3v2.3, TagLib splits TDRC into TYER and TDAT.
    {[](const Tags& t) { return t.date; }, "TDRC", "ICRD", "DATE", "WM/Year"},
    {[](const Tags& t) { return t.genre; }, "TCON", "IGNR", "GENRE", "WM/Genre"},
    {[](const Tags& t) { return t.comment; }, nullptr, "ICMT", "COMMENT", nullptr},
    {[](const Tags& t) { return t.composer; }, "TCOM", "IMUS", "COMPOSER", "WM/Composer"},
    {[](const Tags& t) { return t.lyrics; }, nullptr, nullptr, "LYRICS", "WM/Lyrics"},
    {[](const Tags& t) { return numberText(t.track, t.trackTotal); }, "TRCK", "IPRT", nullptr, nullptr},
    {[](const Tags& t) { return numberText(t.disc, t.discTotal); }, "TPOS", nullptr, nullptr, "WM/PartOfSet"},
    {[](const Tags& t) { return count(t.track); }, nullptr, nullptr, "TRACKNUMBER", nullptr},
    // ASF has no standard attribute for the totals; "TotalTracks" and "TotalDiscs" are the
    // names other taggers use.
    {[](const Tags& t) { return count(t.trackTotal); }, nullptr, nullptr, "TRACKTOTAL", "TotalTracks"},
    {[](const Tags& t) { return count(t.disc); }, nullptr, nullptr, "DISCNUMBER", nullptr},
    {[](const Tags& t) { return count(t.discTotal); }, nullptr, nullptr, "DISCTOTAL", "TotalDiscs"},
    {[](const Tags& t) { return t.bpm; }, "TBPM", nullptr, "BPM", "WM/BeatsPerMinute"},
    {[](const Tags& t) { return t.initialKey; }, "TKEY", nullptr, "INITIALKEY", "WM/InitialKey"},
};

// Calls set(key, text) for every text the format (the table's column) keeps.
template <typename Set>
void eachField(const char* TextField::*column, const Tags& t, Set set)
{
    for (const TextField& f : kTextFields)
        if (f.*column)
            set(f.*column, f.value(t));
}

// Type, MIME type and description of a picture, the same in APIC, FLAC and ASF pictures.
template <typename P>
void describe(P& p, const Picture& from)
{
    p.setType(typename P::Type(from.type));
    p.setMimeType(toT(from.mimeType));
    p.setDescription(toT(from.description));
}

// A comment or lyrics frame: UTF-16 text with a language and no description.
template <typename Frame>
void languageText(TagLib::ID3v2::Tag& tag, const char* id, const QString& value)
{
    tag.removeFrames(id);
    if (value.isEmpty())
        return;
    auto* f = new Frame(String::UTF16);
    f->setLanguage("eng");
    f->setText(toT(value));
    tag.addFrame(f);
}

// ID3v2 frames, written as ID3v2.3 by the caller: UTF-16 text, APIC for the picture.
void fillId3(TagLib::ID3v2::Tag& tag, const Tags& t)
{
    eachField(&TextField::id3, t, [&](const char* id, const QString& value) {
        tag.removeFrames(id);
        if (value.isEmpty())
            return;
        auto* f = new TagLib::ID3v2::TextIdentificationFrame(id, String::UTF16);
        f->setText(toT(value));
        tag.addFrame(f);
    });
    languageText<TagLib::ID3v2::CommentsFrame>(tag, "COMM", t.comment);
    languageText<TagLib::ID3v2::UnsynchronizedLyricsFrame>(tag, "USLT", t.lyrics);
    tag.removeFrames("APIC");
    if (!t.picture.data.isEmpty()) {
        auto* f = new TagLib::ID3v2::AttachedPictureFrame;
        f->setTextEncoding(String::UTF16);
        describe(*f, t.picture);
        f->setPicture(toT(t.picture.data));
        tag.addFrame(f);
    }
}

bool writeMp3(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::MPEG::File&>(file);
    fillId3(*f.ID3v2Tag(true), t);
    return f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                  TagLib::File::DoNotDuplicate);
}

bool writeWav(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::RIFF::WAV::File&>(file);
    fillId3(*f.ID3v2Tag(), t);
    // INFO holds plain text fields only; TagLib writes them as UTF-8.
    TagLib::RIFF::Info::Tag& info = *f.InfoTag();
    eachField(&TextField::info, t, [&](const char* id, const QString& value) { info.setFieldText(id, toT(value)); });
    return f.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3);
}

bool writeOgg(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::Ogg::Vorbis::File&>(file);
    TagLib::Ogg::XiphComment& x = *f.tag();
    eachField(&TextField::xiph, t, [&](const char* key, const QString& value) {
        x.removeFields(key);
        if (!value.isEmpty())
            x.addField(key, toT(value));
    });
    x.removeAllPictures();
    if (!t.picture.data.isEmpty()) {
        auto* p = new TagLib::FLAC::Picture;
        describe(*p, t.picture);
        p->setData(toT(t.picture.data));
        x.addPicture(p);
    }
    return f.save();
}

bool writeWma(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::ASF::File&>(file);
    TagLib::ASF::Tag& tag = *f.tag();
    // Title, artist and comment arrive cut to kAsfDescriptionUnits.
    tag.setTitle(toT(t.title));
    tag.setArtist(toT(t.artist));
    tag.setComment(toT(t.comment));
    eachField(&TextField::asf, t, [&](const char* name, const QString& value) {
        tag.removeItem(name);
        if (!value.isEmpty())
            tag.setAttribute(name, toT(value));
    });
    tag.removeItem("WM/TrackNumber");
    if (t.track > 0)
        tag.setAttribute("WM/TrackNumber", TagLib::ASF::Attribute(static_cast<unsigned int>(t.track)));
    tag.removeItem("WM/Picture");
    if (!t.picture.data.isEmpty()) {
        TagLib::ASF::Picture p;
        describe(p, t.picture);
        p.setPicture(toT(t.picture.data));
        tag.setAttribute("WM/Picture", TagLib::ASF::Attribute(p));
    }
    return f.save();
}

template <typename F>
std::unique_ptr<TagLib::File> openAs(TagLib::IOStream* s)
{
    return std::make_unique<F>(s, true);
}
template <>
std::unique_ptr<TagLib::File> openAs<TagLib::MPEG::File>(TagLib::IOStream* s)
{
    return std::make_unique<TagLib::MPEG::File>(s, TagLib::ID3v2::FrameFactory::instance(), true);
}

const Writer kWriters[] = {
    {"Mp3", writeMp3, openAs<TagLib::MPEG::File>},
    {"Wav", writeWav, openAs<TagLib::RIFF::WAV::File>},
    {"Ogg", writeOgg, openAs<TagLib::Ogg::Vorbis::File>},
    {"Wma", writeWma, openAs<TagLib::ASF::File>},
};

}  // namespace

const Writer* writerFor(const QString& format)
{
    for (const Writer& w : kWriters)
        if (format == QLatin1String(w.format))
            return &w;
    return nullptr;
}

}  // namespace tags
