#include "filelist/core/probe.h"

#include "engine/bass.h"

#include <QFile>

#include <cmath>

qint64 ProbeLengthMs(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const HSTREAM probe = BASS_StreamCreateFile(FALSE, name.constData(), 0, 0, BASS_STREAM_DECODE);
    if (!probe)
        return -1;
    qint64 result = -1;
    const QWORD bytes = BASS_ChannelGetLength(probe, BASS_POS_BYTE);
    if (bytes != QWORD(-1)) {
        const double seconds = BASS_ChannelBytes2Seconds(probe, bytes);
        if (seconds >= 0)
            result = qint64(std::nearbyint(seconds)) * 1000;  // default rounding: ties to even
    }
    BASS_StreamFree(probe);
    return result;
}
