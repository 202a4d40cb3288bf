// Damaging an analysis cache file the way a hand edit, a cut file or an older program
// would: its lines as the file holds them (fields separated by tabs, a CRC-32 last).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

#include <zlib.h>

namespace cachefile {

// The fields of a figures line.
enum Field { Kind, Path, Version, Device, Inode, Size, Modified, Changed, Bpm, Key, Lufs, TagBpm, TagKey, Peak, Tuning };

inline QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray checksum(const QByteArray& body)
{
    const uLong crc = ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return QByteArray::number(quint32(crc), 16).rightJustified(8, '0');
}

// Sets one field of the figures lines (those whose path field holds `only`, all when empty)
// to value; the checksum is made to match again when rechecksum (a careful editor, or a
// program that wrote wrong figures), left as it was else.
inline bool editField(const QString& path, int field, const QByteArray& value, bool rechecksum,
                      const QByteArray& only = {})
{
    QList<QByteArray> lines = read(path).split('\n');
    bool edited = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<QByteArray> f = lines[i].split('\t');
        if (f.size() <= field + 1 || f[0] != "F" || !f[1].contains(only))
            continue;
        f[field] = value;
        if (rechecksum) {
            f.removeLast();
            f.append(checksum(f.join('\t')));
        }
        lines[i] = f.join('\t');
        edited = true;
    }
    return edited && write(path, lines.join('\n'));
}

// Cuts the file right after the first `keep` bytes of `text` (the file ends there).
inline bool cutInside(const QString& path, const QByteArray& text, int keep)
{
    const QByteArray data = read(path);
    const qsizetype at = data.indexOf(text);
    return at >= 0 && write(path, data.left(at + keep));
}

}  // namespace cachefile
