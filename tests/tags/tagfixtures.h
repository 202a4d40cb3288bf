// Source files for the tag tests: tags written into tone files with TagLib as a tagger
// would (ID3v2.4 for MPEG and WAV, Vorbis comments, ASF attributes, MP4 items, each with its
// own picture), and tag blocks damaged on purpose.
#pragma once

#include "tags/tags.h"

#include <QByteArray>
#include <QString>

namespace tagfixtures {

// An 8 x 8 RGB PNG.
extern const QByteArray kPng;

// Every field, with accents, CJK and emoji, and kPng as the front cover.
tags::Tags fullTags();

// Writes t into an existing audio file, in the way of its extension; false when TagLib
// could not save it.
bool tagFixture(const QString& path, const tags::Tags& t);

// Damages the body of the tag block of a tagged file, leaving the block's own header
// and the audio alone, so that the audio still decodes. False when no block was found.
bool damageTags(const QString& path);

}  // namespace tagfixtures
