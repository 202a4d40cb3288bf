#include "shared/core/enginefailure.h"

#include "engine/bass.h"

EngineFailure EngineFailure::last()
{
    EngineFailure f;
    f.code = BASS_ErrorGetCode();
    const char* d = BASS_ErrorGetDetail();
    f.detail = d ? QString::fromUtf8(d).simplified() : QString();
    return f;
}

QString EngineFailure::text() const
{
    const char* t = BASS_ErrorGetText(code);
    QString s = t ? QString::fromUtf8(t).simplified() : QString();
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (!detail.isEmpty())
        s = s.isEmpty() ? detail : s + QStringLiteral(" (") + detail + QLatin1Char(')');
    if (s.isEmpty())
        s = QStringLiteral("engine error %1").arg(code);
    return s;
}
