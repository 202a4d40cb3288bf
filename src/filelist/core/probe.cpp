#include "filelist/core/probe.h"

#include <QFile>

#include <cmath>

qint64 StreamLengthMs(DWORD handle)
{
    const QWORD bytes = BASS_ChannelGetLength(handle, BASS_POS_BYTE);
    if (bytes == QWORD(-1))
        return -1;
    const double seconds = BASS_ChannelBytes2Seconds(handle, bytes);
    if (!(seconds >= 0))
        return -1;
    return qint64(std::nearbyint(seconds)) * 1000;  // default rounding: ties to even
}

qint64 ProbeLengthMs(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const HSTREAM probe = BASS_StreamCreateFile(FALSE, name.constData(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH);
    if (!probe)
        return -1;
    const qint64 result = StreamLengthMs(probe);
    BASS_StreamFree(probe);
    return result;
}
