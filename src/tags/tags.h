// Tags and cover art of audio files, read from any source the converter accepts and
// written to any output it makes, each format in its own way:
//   MP3  ID3v2.3 with UTF-16 text frames and an APIC picture;
//   OGG  Vorbis comments with a METADATA_BLOCK_PICTURE;
//   WMA  ASF attributes (WM/AlbumTitle, WM/TrackNumber, ...) and WM/Picture;
//   WAV  a RIFF INFO chunk and an ID3v2.3 chunk.
// Built on TagLib. A source is only ever opened read-only; an output is tagged in a copy
// beside it that replaces it only once the copy is written and reads back with the same
// audio, so a failed tag step never costs the output its audio.
#pragma once

#include "shared/core/musicalkey.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tags {

struct Picture {
    QByteArray data;   // the image file's bytes; empty = no picture
    QString mimeType;  // "image/png", "image/jpeg"; may be empty when the source does not say
    QString description;
    int type = 3;      // ID3v2 / FLAC picture type; 3 = front cover
};

// ReplayGain 2.0 figures (reference -18 LUFS); an empty one is not written. Stored as
// REPLAYGAIN_TRACK_GAIN "-3.21 dB", REPLAYGAIN_TRACK_PEAK "0.912345" (linear true peak),
// and the same for the album: TXXX frames in ID3v2, Vorbis comments, ASF attributes.
// The loudness a ReplayGain 2.0 gain brings a track to.
inline constexpr double kReplayGainReferenceLufs = -18.0;

struct ReplayGain {
    std::optional<double> trackGainDb;
    std::optional<double> trackPeak;
    std::optional<double> albumGainDb;
    std::optional<double> albumPeak;

    bool isEmpty() const { return !trackGainDb && !trackPeak && !albumGainDb && !albumPeak; }
};

struct Tags {
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString date;      // as the source holds it: "2024" or "2024-05-06"
    QString genre;
    QString comment;
    QString composer;
    QString lyrics;
    int track = 0;     // 0 = not set
    int trackTotal = 0;
    int disc = 0;
    int discTotal = 0;
    QString bpm;         // tempo in beats per minute, as the file holds it ("128")
    QString initialKey;  // key, as the file holds it ("Am", "F#m", "Eb")
    Picture picture;   // the front cover, or the first picture when none is marked front
    ReplayGain replayGain;  // measured on the output's own audio; never read from a source

    bool isEmpty() const;
};

// Reads the tags of source into out. An empty text on success (also when the source has
// no tags at all); otherwise one line saying why none could be read. Never writes source.
QString readTags(const QString& source, Tags& out);

// Writes tags to output, a finished file of format "Wav", "Mp3", "Wma", "Ogg", "Flac" or "Opus" (as in
// the conversion settings). Tags already in the file are replaced. An empty text when
// everything was written; otherwise one line naming what was left out or why nothing was
// written. Whatever happens, output keeps its audio.
QString writeTags(const QString& output, const QString& format, const Tags& tags);

// readTags then writeTags; an empty text when there was nothing to copy or all of it was
// copied, otherwise "tags not copied: <reason>". adjust, when given, changes what was read
// before it is written (the tempo and key after a change).
QString copyTags(const QString& source, const QString& output, const QString& format,
                 const std::function<void(Tags&)>& adjust = {});

// The BPM tag's text: a whole number, as ID3's TBPM requires and other formats' readers expect.
QString bpmTagText(double bpm);
// The key tag's text in the short form ID3's TKEY defines: "A", "Am", "F#m", "Eb".
QString keyTagText(tonality::MusicalKey key);

// copyTags, with the ReplayGain figures of the output's audio written as well (also when
// the source's tags could not be read).
QString copyTags(const QString& source, const QString& output, const QString& format, const ReplayGain& gain,
                 const std::function<void(Tags&)>& adjust = {});

// Sets the ReplayGain fields that gain holds in the finished output, leaving every other
// tag as it is (the album's figures, once the album's files are done). An empty text when
// they were written; otherwise one line saying why not. output keeps its audio.
QString writeReplayGain(const QString& output, const QString& format, const ReplayGain& gain);

// The largest picture each output takes; a larger one is left out.
qint64 maxPictureBytes(const QString& format);

}  // namespace tags
