#include "shared/core/enginefailure.h"
#include <QCoreApplication>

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
    QString d = detail;
    // A detail that opens with the sentence's own words ("The file's format is not
    // recognised: Invalid argument.") adds only what follows them.
    if (const qsizetype colon = d.indexOf(QStringLiteral(": ")); colon > 0 && !s.isEmpty()
        && s.startsWith(d.left(colon), Qt::CaseInsensitive))
        d = d.mid(colon + 2);
    if (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    if (!s.isEmpty() && s.contains(d, Qt::CaseInsensitive))
        d.clear();
    if (!d.isEmpty())
        s = s.isEmpty() ? d : s + QStringLiteral(" (") + d + QLatin1Char(')');
    if (s.isEmpty())
        s = QCoreApplication::translate("EngineFailure", "engine error %1").arg(code);
    return s;
}
