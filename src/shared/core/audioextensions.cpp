#include "shared/core/audioextensions.h"

const QStringList& SupportedExtensions()
{
    static const QStringList list{"mp3", "wav", "ogg", "wma", "aac", "mp4", "m4a", "mp2", "flac", "opus", "aif", "aiff", "wv"};
    return list;
}
