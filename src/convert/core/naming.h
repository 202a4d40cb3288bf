// Naming the output of a conversion, and shortening a path for a label of limited width.
// Pure logic on texts; the file-identity test is passed in so that this needs no window.
#pragma once

#include "shared/core/strman.h"  // FileNamePart, for the names built here

#include <QString>
#include <QStringList>

#include <functional>

enum class DestinationMode { SameFolder, OtherFolder };

// True when a path names one of the batch's sources (the file itself, under any spelling).
using NamesASourceFn = std::function<bool(const QString&)>;

// The literal inserted between an output's name and its extension when the plain name
// would take the place of a source.
inline constexpr char kConvertedTag[] = "-CONVERTED";

// The output path for source:
// - same folder: the source without its extension, then "." + the format in lower case;
// - other folder: folder + "/" + the source's file name, its extension replaced the same way
//   (no separator is doubled when the folder already ends with "/").
// The extension is cut at the last "." of the file-name part; a name without a dot keeps
// its whole text. When the output would take the place of its source (the same text ignoring
// letter case) or names a source of the batch (namesASource, which should know the source
// itself too), the tag "-CONVERTED" goes in front of the extension, again until no source is
// named. A name whose file-name part would exceed 255 bytes in UTF-8 is shortened at a
// character boundary before its tags and extension, so that the output can be created.
QString BuildOutputPath(const QString& source, DestinationMode mode, const QString& folder,
                        const QString& targetFormat, const NamesASourceFn& namesASource);


// Shortens path to fit maxWidth as measured by width(), by replacing leading folders with
// ".../" one at a time:
//   /Music/Albums/Rock/song.mp3 -> .../Albums/Rock/song.mp3 -> .../Rock/song.mp3
//   -> .../song.mp3 -> song.mp3
// The path splits into a folder part (up to and including its last "/") and the name. Each
// step, while the text is too wide and a folder part is left: a folder part of exactly
// ".../" is dropped; otherwise a leading ".../" or "/" is set aside, the first folder with
// its "/" is removed and ".../" put in front of the rest (a folder part that had nothing
// after the set-aside prefix is dropped). The first text that fits is returned; when only
// the name is left it is returned even when it is still too wide.
QString ShortenPath(const QString& path, int maxWidth, const std::function<int(const QString&)>& width);
