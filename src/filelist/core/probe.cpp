#include "filelist/core/probe.h"

#include "shared/core/pathbytes.h"

#include <QFile>

#include <cmath>

namespace {

qint64 roundedMs(double seconds)
{
    if (!(seconds >= 0))
        return -1;
    return qint64(std::nearbyint(seconds)) * 1000;  // default rounding: ties to even
}

}  // namespace

qint64 StreamLengthMs(const engine::StreamRef& stream)
{
    const engine::Result<double> seconds = stream.lengthSeconds();
    return seconds ? roundedMs(*seconds) : -1;
}

qint64 ProbeLengthMs(const QString& path)
{
    engine::FileOptions options;
    options.wmaHeaderLength = true;
    const engine::Result<engine::Stream> probe = engine::openFile(pathToBytes(path).toStdString(), options);
    return probe ? StreamLengthMs(*probe) : -1;
}
