// Conversions between Qt's and TagLib's texts and byte arrays, for the readers and writers.
#pragma once

#include <QByteArray>
#include <QString>

#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

namespace tags {

inline QString toQ(const TagLib::String& s) { return QString::fromStdString(s.to8Bit(true)); }
inline TagLib::String toT(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }
inline QByteArray toQ(const TagLib::ByteVector& v) { return QByteArray(v.data(), qsizetype(v.size())); }
inline TagLib::ByteVector toT(const QByteArray& b)
{
    return TagLib::ByteVector(b.constData(), static_cast<unsigned int>(b.size()));
}

}  // namespace tags
