// CD images described by a cue sheet: one file (or several) holding a whole disc, and the
// sheet that says where each track starts and what it is called. Read with libcue; no
// widgets.
//
// A track runs from its INDEX 01 to the next track's INDEX 01 in the same file (the gap
// before a track, between its INDEX 00 and 01, ends the track before it, as cuebreakpoints
// and shnsplit split by default), or to the end of its file. Audio before the first
// track's INDEX 01 belongs to no track.
#pragma once

#include "convert/core/batchsetup.h"
#include "convert/core/conversion.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct CueTrack {
    QString file;  // the audio file, absolute (resolved beside the sheet)
    int number = 0;
    // INDEX 01 of this track and of the next in the same file, in CD frames (1/75 s);
    // no end: to the end of the file.
    long startFrames = 0;
    std::optional<long> endFrames;
    QString title;      // empty when the sheet gives none
    QString performer;  // the track's own, or else the sheet's
    QString songwriter;

    // The part of file this track is.
    SourceRange range() const;
};

struct CueSheet {
    QString path;  // the sheet, absolute
    QString title;
    QString performer;
    QString date;   // REM DATE
    QString genre;  // REM GENRE or the sheet's GENRE text
    QList<CueTrack> tracks;  // in the sheet's order
};

inline constexpr int kCueFramesPerSecond = 75;

// Reads the sheet at path (UTF-8, with or without its byte order mark; a sheet that is not
// valid UTF-8 is read as Windows-1252, as rippers on Windows write it). The audio files it
// names are looked for beside it (by name, also when the sheet names a path or the file has
// another extension than the one named, as after a conversion of the image: "disc.wav" found
// as "disc.flac"). Returns the sheet, or why it cannot be used in `error`.
std::optional<CueSheet> readCueSheet(const QString& path, QString& error);

// The sheet lying beside an image: the image's name with ".cue" instead of its extension, or
// its whole name followed by ".cue" ("disc.flac.cue"); only when that sheet names this image.
// Empty when there is none.
QString cueSheetBeside(const QString& image);

// "03 - Title": the name a track's output takes (the title's characters a file name cannot
// hold replaced); "03 - Track 03" without a title.
QString cueTrackName(const CueTrack& track);

// The tags a track's output takes over the image's own: the sheet's title, performer, album,
// date and genre and the track's number out of the sheet's count.
TagOverride cueTrackTags(const CueSheet& sheet, const CueTrack& track);

// A track as one source: the image's range, its label ("disc.cue, track 03"), the name its
// output takes and the sheet's tags; root as for any source. The window and --convert both
// take a track through it.
BatchSource cueTrackSource(const CueSheet& sheet, const CueTrack& track, const QString& root = {});

// The text the window's source list keeps for a track: the sheet's path, "#" and the track's
// number ("/music/disc.cue#03"), and back: the sheet and the number, or nothing when path
// is no such text.
QString cueTrackPath(const QString& sheet, int number);
std::optional<std::pair<QString, int>> splitCueTrackPath(const QString& path);

// The source a path of the window's list stands for: a track (cueTrackPath) read from its
// sheet, else the whole file. sheets keeps the sheets read by one caller; a sheet that cannot
// be read gives the path as a whole file (which then fails with a reason of its own).
BatchSource listedSource(const QString& path, QHash<QString, std::optional<CueSheet>>& sheets);
