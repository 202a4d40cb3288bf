#include "tags/tagwriters.h"

#include "tags/taglibtext.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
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

// ReplayGain texts: "-3.21 dB" and "0.912345".
QString decibels(const std::optional<double>& db) { return db ? QString::number(*db, 'f', 2) + " dB" : QString(); }
QString factor(const std::optional<double>& f) { return f ? QString::number(*f, 'f', 6) : QString(); }

// Where each format keeps each text of Tags; nullptr where it has no field for it. Not in
// the table: ID3v2's comment and lyrics (frames with a language), ASF's title, artist and
// comment (its Content Description object) and its track number (a number attribute).
struct TextField {
    QString (*value)(const Tags&);
    const char* id3;
    const char* info;  // the RIFF INFO chunk of a WAV file
    const char* xiph;
    const char* asf;
    const char* id3User = nullptr;  // the description of an ID3v2 TXXX frame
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
    // ReplayGain 2.0: the names players read (upper case in every format, as the tools write them).
    {[](const Tags& t) { return decibels(t.replayGain.trackGainDb); }, nullptr, nullptr, "REPLAYGAIN_TRACK_GAIN",
     "REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_GAIN"},
    {[](const Tags& t) { return factor(t.replayGain.trackPeak); }, nullptr, nullptr, "REPLAYGAIN_TRACK_PEAK",
     "REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_TRACK_PEAK"},
    {[](const Tags& t) { return decibels(t.replayGain.albumGainDb); }, nullptr, nullptr, "REPLAYGAIN_ALBUM_GAIN",
     "REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_GAIN"},
    {[](const Tags& t) { return factor(t.replayGain.albumPeak); }, nullptr, nullptr, "REPLAYGAIN_ALBUM_PEAK",
     "REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_ALBUM_PEAK"},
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

// A FLAC picture block (owned by whoever it is added to).
TagLib::FLAC::Picture* flacPicture(const Picture& from)
{
    auto* p = new TagLib::FLAC::Picture;
    describe(*p, from);
    p->setData(toT(from.data));
    return p;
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

// A TXXX frame with that description holds value alone; an empty value removes it.
void setUserText(TagLib::ID3v2::Tag& tag, const char* description, const QString& value)
{
    while (auto* old = TagLib::ID3v2::UserTextIdentificationFrame::find(&tag, description))
        tag.removeFrame(old);
    if (!value.isEmpty())
        tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(description, toT(value), String::UTF16));
}

// ID3v2 frames, written as ID3v2.3 by the caller: UTF-16 text, APIC for the picture.
void fillId3(TagLib::ID3v2::Tag& tag, const Tags& t)
{
    eachField(&TextField::id3User, t, [&](const char* description, const QString& value) {
        setUserText(tag, description, value);
    });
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

// Vorbis comments; with pictures as METADATA_BLOCK_PICTURE fields (Ogg Vorbis, Opus).
void fillXiph(TagLib::Ogg::XiphComment& x, const Tags& t, bool withPicture)
{
    eachField(&TextField::xiph, t, [&](const char* key, const QString& value) {
        x.removeFields(key);
        if (!value.isEmpty())
            x.addField(key, toT(value));
    });
    x.removeAllPictures();
    if (withPicture && !t.picture.data.isEmpty())
        x.addPicture(flacPicture(t.picture));
}

bool writeOgg(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::Ogg::Vorbis::File&>(file);
    fillXiph(*f.tag(), t, true);
    return f.save();
}

bool writeOpus(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::Ogg::Opus::File&>(file);
    fillXiph(*f.tag(), t, true);
    return f.save();
}

// Vorbis comments in their metadata block; the picture in a PICTURE block of its own.
bool writeFlac(TagLib::File& file, const Tags& t)
{
    auto& f = static_cast<TagLib::FLAC::File&>(file);
    fillXiph(*f.xiphComment(true), t, false);
    f.removePictures();
    if (!t.picture.data.isEmpty())
        f.addPicture(flacPicture(t.picture));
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
template <>
std::unique_ptr<TagLib::File> openAs<TagLib::FLAC::File>(TagLib::IOStream* s)
{
    return std::make_unique<TagLib::FLAC::File>(s, TagLib::ID3v2::FrameFactory::instance(), true);
}

const Writer kWriters[] = {
    {"Mp3", writeMp3, openAs<TagLib::MPEG::File>},
    {"Wav", writeWav, openAs<TagLib::RIFF::WAV::File>},
    {"Ogg", writeOgg, openAs<TagLib::Ogg::Vorbis::File>},
    {"Wma", writeWma, openAs<TagLib::ASF::File>},
    {"Flac", writeFlac, openAs<TagLib::FLAC::File>},
    {"Opus", writeOpus, openAs<TagLib::Ogg::Opus::File>},
};

}  // namespace

bool writeReplayGainFields(TagLib::File& file, const ReplayGain& gain)
{
    Tags t;
    t.replayGain = gain;
    // Only the rows that have a value here: every other field of the file stays.
    auto set = [&](const char* TextField::*column, auto assign) {
        eachField(column, t, [&](const char* key, const QString& value) {
            if (!value.isEmpty())
                assign(key, value);
        });
    };
    auto setXiph = [&](TagLib::Ogg::XiphComment& x) {
        set(&TextField::xiph, [&](const char* key, const QString& value) { x.addField(key, toT(value), true); });
    };
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
        TagLib::ID3v2::Tag& tag = *mpeg->ID3v2Tag(true);
        set(&TextField::id3User, [&](const char* d, const QString& v) { setUserText(tag, d, v); });
        return mpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                          TagLib::File::DoNotDuplicate);
    }
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
        TagLib::ID3v2::Tag& tag = *wav->ID3v2Tag();
        set(&TextField::id3User, [&](const char* d, const QString& v) { setUserText(tag, d, v); });
        return wav->save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v3);
    }
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(&file)) {
        TagLib::ASF::Tag& tag = *asf->tag();
        set(&TextField::asf, [&](const char* name, const QString& value) { tag.setAttribute(name, toT(value)); });
        return asf->save();
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        setXiph(*flac->xiphComment(true));
        return flac->save();
    }
    if (auto* x = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {  // Vorbis, Opus
        setXiph(*x);
        return file.save();
    }
    return false;
}

const Writer* writerFor(const QString& format)
{
    for (const Writer& w : kWriters)
        if (format == QLatin1String(w.format))
            return &w;
    return nullptr;
}

}  // namespace tags
