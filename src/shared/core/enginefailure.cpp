#include "shared/core/enginefailure.h"

EngineFailure::EngineFailure(const engine::Error& error)
    : code(error.number()), detail(QString::fromStdString(error.detail).simplified())
{
}

EngineFailure EngineFailure::last()
{
    return EngineFailure(engine::Error::last());
}

QString EngineFailure::text() const
{
    QString s = QString::fromStdString(engine::Error{engine::ErrorCode(code), {}}.sentence()).simplified();
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (!detail.isEmpty())
        s = s.isEmpty() ? detail : s + QStringLiteral(" (") + detail + QLatin1Char(')');
    if (s.isEmpty())
        s = QStringLiteral("engine error %1").arg(code);
    return s;
}
