#include "convert/core/batchreport.h"

#include "shared/core/pathbytes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A file name of the text, kept to a line: its middle gives way first, the extension stays.
constexpr int kNameLimit = 60;

QString shortName(const QString& source)
{
    const QString name = QFileInfo(source).fileName();
    if (name.size() <= kNameLimit)
        return name;
    const int tail = kNameLimit / 3;
    return name.left(kNameLimit - tail - 1) + QChar(0x2026) + name.right(tail);
}

// The first `limit` files of items, one line each, then how many more the details name.
QString namedLines(const QList<ReportedFile>& items, int limit)
{
    QString text;
    for (qsizetype i = 0; i < items.size() && i < limit; ++i)
        text += QStringLiteral("\n%1: %2").arg(shortName(items.at(i).source),
                                               shortReason(items.at(i).source, items.at(i).reason));
    if (items.size() > limit)
        text += QCoreApplication::translate("BatchReport", "\n... and %1 more, listed under Show Details.").arg(items.size() - limit);
    return text;
}

// Every file with its path and whole reason, one indented line for the reason.
QString everyLine(const QList<ReportedFile>& items)
{
    QString text;
    for (const ReportedFile& item : items)
        text += QStringLiteral("\n%1\n    %2").arg(item.source, item.reason);
    return text;
}

}  // namespace

QString shortReason(const QString& source, const QString& reason, int limit)
{
    QString r = reason.simplified();
    const QString quoted = QLatin1Char('"') + QFileInfo(source).fileName() + QLatin1Char('"');
    for (const QString& named : {QStringLiteral(" of ") + quoted, QStringLiteral(" for ") + quoted,
                                 QLatin1Char(' ') + quoted})
        r.replace(named, QString());
    // The engine's own detail in brackets at the end belongs to the details.
    const bool stop = r.endsWith(QLatin1Char('.'));
    const QString body = stop ? r.chopped(1) : r;
    if (body.endsWith(QLatin1Char(')'))) {
        const qsizetype open = body.lastIndexOf(QStringLiteral(" ("));
        if (open > 0)
            r = body.left(open) + (stop ? QStringLiteral(".") : QString());
    }
    if (r.size() > limit) {
        qsizetype cut = r.lastIndexOf(QLatin1Char(' '), limit);
        if (cut < limit / 2)
            cut = limit;
        r = r.left(cut) + QChar(0x2026);
    }
    return r;
}

BatchReport batchReport(int queued, const QList<ReportedFile>& failures, const QList<ReportedFile>& notes)
{
    BatchReport report;
    report.warning = !failures.isEmpty();
    if (report.warning) {
        report.caption = QCoreApplication::translate("BatchReport", "Warning!");
        report.text = QCoreApplication::translate("BatchReport", "%1 of %2 files could not be converted:").arg(failures.size()).arg(queued)
                    + namedLines(failures, kNamedFailures);
        if (failures.size() < queued)
            report.text += QCoreApplication::translate("BatchReport", "\n\nThe other files were converted or skipped.");
    } else {
        report.caption = QCoreApplication::translate("BatchReport", "Information");
        report.text = QCoreApplication::translate("BatchReport", "Completed Running Audio File Convert");
    }
    if (!notes.isEmpty())
        report.text += QCoreApplication::translate("BatchReport", "\n\nConverted with a note:") + namedLines(notes, kNamedNotes);

    if (!failures.isEmpty())
        report.details += QCoreApplication::translate("BatchReport", "Could not be converted:\n") + everyLine(failures);
    if (!notes.isEmpty())
        report.details += (report.details.isEmpty() ? QString() : QStringLiteral("\n\n"))
                        + QCoreApplication::translate("BatchReport", "Converted with a note:\n") + everyLine(notes);
    // A name's bytes that are not UTF-8 as "\xE9" (pathbytes.h).
    report.text = shownPath(report.text);
    report.details = shownPath(report.details);
    return report;
}
