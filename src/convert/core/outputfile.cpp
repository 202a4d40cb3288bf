#include "convert/core/outputfile.h"

#include "shared/core/pathbytes.h"

#include <QCryptographicHash>

#include <QFile>

#include <unistd.h>

OutputStamp OutputStamp::of(const QByteArray& path)
{
    OutputStamp s;
    s.exists_ = ::lstat(path.constData(), &s.st_) == 0;
    return s;
}

OutputStamp OutputStamp::following(const QByteArray& path)
{
    OutputStamp s;
    s.exists_ = ::stat(path.constData(), &s.st_) == 0;
    return s;
}

bool nameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(pathToBytes(path).constData(), &st) == 0;
}

bool OutputStamp::sameFileAs(const OutputStamp& o) const
{
    return exists_ && o.exists_ && st_.st_dev == o.st_.st_dev && st_.st_ino == o.st_.st_ino;
}

bool OutputStamp::unchangedSince(const OutputStamp& before) const
{
    return sameFileAs(before) && st_.st_size == before.st_.st_size
        && st_.st_mtim.tv_sec == before.st_.st_mtim.tv_sec && st_.st_mtim.tv_nsec == before.st_.st_mtim.tv_nsec
        && st_.st_ctim.tv_sec == before.st_.st_ctim.tv_sec && st_.st_ctim.tv_nsec == before.st_.st_ctim.tv_nsec;
}

bool touchedSince(const QByteArray& path, const OutputStamp& before)
{
    const OutputStamp now = OutputStamp::of(path);
    return now.exists() && !now.unchangedSince(before);
}

bool removeIfTouched(const QByteArray& path, const OutputStamp& before)
{
    if (!touchedSince(path, before))
        return false;
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISREG(link.st_mode))
        return false;
    return ::unlink(path.constData()) == 0;
}

bool OutputLedger::add(const QString& path)
{
    if (stamps_.contains(path))
        return false;
    stamps_.insert(path, OutputStamp::of(pathToBytes(path)));
    paths_.append(path);
    return true;
}

void OutputLedger::clear()
{
    paths_.clear();
    stamps_.clear();
}

int OutputLedger::removeTouched() const
{
    int removed = 0;
    for (const QString& path : paths_)
        removed += removeIfTouched(pathToBytes(path), stamps_.value(path)) ? 1 : 0;
    return removed;
}

bool OutputLedger::removeTouched(const QString& path) const
{
    const auto stamp = stamps_.constFind(path);
    return stamp != stamps_.constEnd() && removeIfTouched(pathToBytes(path), *stamp);
}

QByteArray partFileName(const QByteArray& output)
{
    const qsizetype slash = output.lastIndexOf('/');
    const QByteArray folder = output.left(slash + 1);
    const QByteArray name = output.mid(slash + 1);
    constexpr qsizetype kNameMax = 255;
    const qsizetype suffix = qsizetype(sizeof kPartFileSuffix) - 1;
    if (1 + name.size() + suffix <= kNameMax)
        return folder + '.' + name + kPartFileSuffix;
    return folder + '.' + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex() + kPartFileSuffix;
}

bool isPartFileName(const QString& fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(kPartFileSuffix));
}
