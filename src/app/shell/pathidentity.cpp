/*
 * Decides whether two path texts name one file and gives a path a canonical spelling. SameFile
 * goes from cheap to costly: equal text, then device and inode, and only when stat fails for both,
 * the spellings CanonicalPathForm builds. InstallPathIdentity hands that test to a list.
 */
#include "app/shell/pathidentity.h"

#include "app/shell/appstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool statFile(const QString& path, struct stat& st)
{
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0;
}

}  // namespace

QString CanonicalPathForm(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // canonicalFilePath() is empty for a missing file, so only its folder is resolved: a missing
    // "/tmp/x/../new.wav" is first cleaned to "/tmp/new.wav".
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo cleaned(absolute);
    const QString folder = QFileInfo(cleaned.absolutePath()).canonicalFilePath();
    // The root already ends in a slash; adding another would give "//name".
    if (!folder.isEmpty())
        return folder == QLatin1String("/") ? folder + cleaned.fileName() : folder + QLatin1Char('/') + cleaned.fileName();
    return absolute;
}

bool SameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {}, sb {};
    const bool ea = statFile(a, sa);
    const bool eb = statFile(b, sb);
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;  // one exists, the other does not: two different names
    return CanonicalPathForm(a) == CanonicalPathForm(b);
}

void InstallPathIdentity(SortedStringList& list)
{
    list.setSameTest(&SameFile);
}
