// The tag writers of the output formats, each filling a TagLib file of its format
// from Tags: which field of a format holds which text is one table in tagwriters.cpp.
#pragma once

#include "tags/tags.h"

#include <memory>

namespace TagLib {
class File;
class IOStream;
}  // namespace TagLib

namespace tags {

struct Writer {
    const char* format;  // "Mp3", "Wav", "Ogg", "Wma", "Flac", "Opus"
    // Fills the file's tags and saves it; false when TagLib could not save.
    bool (*write)(TagLib::File&, const Tags&);
    // Opens a stream as the format's TagLib file, reading its audio properties.
    std::unique_ptr<TagLib::File> (*open)(TagLib::IOStream*);
};

// The writer of a format as named in the conversion settings; nullptr for none.
const Writer* writerFor(const QString& format);

// Sets the ReplayGain fields that gain holds in a file opened by a writer of the table
// (ID3v2 TXXX frames in MPEG and WAV, Vorbis comments in Ogg and FLAC, ASF attributes),
// leaves every other tag as it is, and saves it; false when the file has no place for them
// or TagLib could not save.
bool writeReplayGainFields(TagLib::File& file, const ReplayGain& gain);

// The Content Description object of ASF keeps title, author and description with 16-bit
// byte lengths, terminator included: the writer expects them cut to this many units.
constexpr qsizetype kAsfDescriptionUnits = 32766;

}  // namespace tags
