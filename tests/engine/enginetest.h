// Small helpers shared by the engine tests.
#pragma once

#include "engine/bass.h"
#include "engine/handles.h"

#include <QString>

namespace enginetest {

using engine::StreamHandle;

inline QByteArray name(const QString& path)
{
    return path.toUtf8();
}

inline HSTREAM open(const QString& path, DWORD flags)
{
    return BASS_StreamCreateFile(FALSE, name(path).constData(), 0, 0, flags);
}

inline void loadPlugins()
{
    BASS_PluginLoad("basswma.dll", 0);
    BASS_PluginLoad("bassaac.dll", 0);
}

}  // namespace enginetest
