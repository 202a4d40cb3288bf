/*
 * Searches and cuts text at 1-based positions, and holds small helpers for time text, file names
 * and ASCII case. The cutting methods build on the two searches: they take a position from PosFrom
 * or LastPos, treat 0 as not found, and subtract 1 to reach Qt's 0-based index. FormatTimeText
 * asks localeTimeSeparator on each call, so it follows a changed default locale.
 */
#include "shared/core/strman.h"

#include <QLocale>

#include <cstdlib>

namespace {
// The helpers keep no state, so the shared object can exist for the whole process: no
// caller ever finds it missing, whatever the order of start-up and shutdown.
TStringManager theStringManager;
}  // namespace

TStringManager* StringManager = &theStringManager;

// An empty Sub matches at Start as long as Start lies within S, whereas LastPos reports 0 for it.
int TStringManager::PosFrom(const QString& Sub, const QString& S, int Start) const
{
    if (Start < 1) Start = 1;
    if (S.size() < Start) return 0;
    if (S.size() - (Start - 1) < Sub.size()) return 0;
    // The last position where Sub still fits: 4 for a Sub of 2 characters in an S of 5.
    const qsizetype last = S.size() - Sub.size() + 1;
    for (qsizetype p = Start; p <= last; ++p) {
        if (QStringView(S).mid(p - 1, Sub.size()) == Sub) return int(p);
    }
    return 0;
}

int TStringManager::LastPos(const QString& Sub, const QString& S) const
{
    if (Sub.isEmpty() || S.size() < Sub.size()) return 0;
    for (qsizetype p = S.size() - Sub.size() + 1; p >= 1; --p) {
        if (QStringView(S).mid(p - 1, Sub.size()) == Sub) return int(p);
    }
    return 0;
}

// The result runs from the beginning of S; Start only sets where the search begins.
QString TStringManager::TextBefore(const QString& Sep, const QString& S, int Start) const
{
    const int p = PosFrom(Sep, S, Start);
    return p > 0 ? S.left(p - 1) : S;
}

QString TStringManager::TextBeforeLast(const QString& Sep, const QString& S) const
{
    const int p = LastPos(Sep, S);
    return p != 0 ? S.left(p - 1) : S;
}

QString TStringManager::TextAfterLast(const QString& Sep, const QString& S) const
{
    const int p = LastPos(Sep, S);
    // For "." in "a.b.c" p is 4, so the copy starts at index 4 and gives "c".
    return p > 0 ? S.mid(p - 1 + Sep.size()) : QString();
}

QString localeTimeSeparator()
{
    // The separator is what the locale's time format puts right after the hours.
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    qsizetype i = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (i < 0) return QStringLiteral(":");
    while (i < format.size() && (format[i] == QLatin1Char('h') || format[i] == QLatin1Char('H'))) ++i;
    for (; i < format.size(); ++i) {
        const QChar c = format[i];
        // Stops at the minutes, so no later sign is taken: "HH'h'mm" falls back to ":".
        if (c == QLatin1Char('m')) break;
        if (!c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'')) return QString(c);
    }
    return QStringLiteral(":");
}

QString FormatTimeText(int Ms)
{
    // Widened first, because the absolute value of the smallest int does not fit in an int.
    const qint64 ms = std::llabs(qint64(Ms));
    const qint64 hours = (ms / 3600000) % 24;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    const QString sep = localeTimeSeparator();
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // The pattern follows the signed value: a negative length always reads "nn:ss".
    if (Ms >= 3600000) return two(hours) + sep + two(minutes) + sep + two(seconds);
    return two(minutes) + sep + two(seconds);
}

QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

QString AsciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

bool EqualIgnoringAsciiCase(const QString& a, const QString& b)
{
    // Equal lengths also keep b.at(i) in range below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiUpper(a.at(i).unicode()) != AsciiUpper(b.at(i).unicode()))
            return false;
    return true;
}
