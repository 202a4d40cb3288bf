// Small helpers shared by the engine tests.
#pragma once

#include "engine/bass.h"

#include <QString>

namespace enginetest {

// Frees the stream when the test leaves, whatever happened.
struct Stream {
    HSTREAM h = 0;
    explicit Stream(HSTREAM handle = 0) : h(handle) {}
    ~Stream()
    {
        if (h)
            BASS_StreamFree(h);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    HSTREAM release()
    {
        const HSTREAM r = h;
        h = 0;
        return r;
    }
    explicit operator bool() const { return h != 0; }
};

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
