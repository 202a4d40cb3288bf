#include "shared/core/pathbytes.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte b (0x80..0xFF) stands as U+DC00 + b

// The length of the valid UTF-8 sequence at bytes[i], or 0 when it is none (stray
// continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut short).
qsizetype sequenceLength(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? std::uint8_t(bytes[k]) : 0u; };
    const unsigned b0 = at(i);
    const auto continuation = [&](qsizetype k) { return (at(k) & 0xC0u) == 0x80u; };
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned b1 = at(i + 1);
        if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 >= 0xA0))
            return 0;
        return continuation(i + 1) && continuation(i + 2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned b1 = at(i + 1);
        if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 >= 0x90))
            return 0;
        return continuation(i + 1) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

bool isEscape(char16_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// Calls text(from, to) for each run of ordinary text and byte(b) for each escaped byte.
template <typename Text, typename Byte>
void splitEscapes(const QString& path, Text text, Byte byte)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            ++i;  // a pair: one character of text
            continue;
        }
        if (!isEscape(c))
            continue;
        if (i > start)
            text(start, i);
        byte(char(c - kEscapeBase));
        start = i + 1;
    }
    if (path.size() > start)
        text(start, path.size());
}

}  // namespace

QByteArray pathToBytes(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    splitEscapes(
        path, [&](qsizetype from, qsizetype to) { out += QStringView(path).mid(from, to - from).toUtf8(); },
        [&](char b) { out += b; });
    return out;
}

QString pathFromBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype valid = sequenceLength(bytes, i);
        if (valid == 0) {
            out += QChar(char16_t(kEscapeBase + std::uint8_t(bytes[i])));
            ++i;
            continue;
        }
        qsizetype end = i + valid;
        while (end < bytes.size()) {
            const qsizetype next = sequenceLength(bytes, end);
            if (next == 0)
                break;
            end += next;
        }
        out += QString::fromUtf8(bytes.constData() + i, end - i);
        i = end;
    }
    return out;
}

bool isValidUtf8(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype valid = sequenceLength(bytes, i);
        if (valid == 0)
            return false;
        i += valid;
    }
    return true;
}

bool hasUndecodableBytes(const QString& path)
{
    bool found = false;
    splitEscapes(path, [](qsizetype, qsizetype) {}, [&](char) { found = true; });
    return found;
}

QString shownPath(const QString& path)
{
    if (!hasUndecodableBytes(path))
        return path;
    QString out;
    splitEscapes(
        path, [&](qsizetype from, qsizetype to) { out += QStringView(path).mid(from, to - from); },
        [&](char b) {
            out += QLatin1String("\\x")
                + QString::number(std::uint8_t(b), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        });
    return out;
}

QString canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    char resolved[PATH_MAX];
    if (!::realpath(pathToBytes(path).constData(), resolved))
        return {};
    return pathFromBytes(QByteArray(resolved));
}

bool isFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(pathToBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makePath(const QString& folder)
{
    QByteArray bytes = pathToBytes(folder);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    struct stat st {};
    if (bytes.isEmpty())
        return false;
    if (::stat(bytes.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash > 0 && !makePath(pathFromBytes(bytes.left(slash))))
        return false;
    if (::mkdir(bytes.constData(), 0777) == 0)
        return true;
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);  // made meanwhile by another
}

QList<FolderEntry> folderEntries(const QString& folder, bool hidden)
{
    QList<FolderEntry> entries;
    const QByteArray base = pathToBytes(folder);
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return entries;
    const QString absolute =
        QDir::cleanPath(folder.startsWith(QLatin1Char('/')) ? folder : workingFolder() + QLatin1Char('/') + folder);
    const QString prefix = absolute.endsWith(QLatin1Char('/')) ? absolute : absolute + QLatin1Char('/');
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || (!hidden && name.startsWith('.')))
            continue;
        FolderEntry e;
        e.name = pathFromBytes(name);
        e.path = prefix + e.name;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0) {
            e.isDir = S_ISDIR(st.st_mode);
            e.isFile = S_ISREG(st.st_mode);
        }
        entries << e;
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

QString workingFolder()
{
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) ? pathFromBytes(QByteArray(here)) : QString();
}
