// The closing report of a batch: a short text that fits any screen (the counts, the first
// few files, one short reason each) and details that name every file with its whole reason.
#pragma once

#include <QList>
#include <QString>

struct ReportedFile {
    QString source;
    QString reason;  // why it failed, or the note it converted with
};

struct BatchReport {
    QString caption;  // "Information", or "Warning!" when a file failed
    QString text;
    QString details;  // empty when every file converted without a note
    bool warning = false;
};

// The report of a batch of `queued` files, of which `failures` failed and `notes` converted
// with a note, each in queue order.
BatchReport batchReport(int queued, const QList<ReportedFile>& failures, const QList<ReportedFile>& notes);

// The reason of one line of the report: without the file's own quoted name before it (the
// line names the file already) and without the engine's bracketed detail, at most about
// `limit` characters.
QString shortReason(const QString& source, const QString& reason, int limit = 100);

// How many failed files and how many notes the report's text names.
inline constexpr int kNamedFailures = 5;
inline constexpr int kNamedNotes = 3;
