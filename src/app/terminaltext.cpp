#include "app/terminaltext.h"

#include <cerrno>
#include <cstring>

namespace {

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

}  // namespace

QString escapedField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        default: out += c;
        }
    }
    return out;
}

QString escapedName(const QByteArray& bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype valid = sequenceLength(bytes, i);
        if (valid == 0) {
            out += QLatin1String("\\x")
                + QString::number(std::uint8_t(bytes[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
            continue;
        }
        qsizetype end = i + valid;
        while (end < bytes.size() && sequenceLength(bytes, end) > 0)
            end += sequenceLength(bytes, end);
        out += escapedField(QString::fromUtf8(bytes.constData() + i, end - i));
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

QString writeOutput(std::FILE* out, const QByteArray& text)
{
    errno = 0;
    const std::size_t written = std::fwrite(text.constData(), 1, std::size_t(text.size()), out);
    if (std::fflush(out) != 0 || written != std::size_t(text.size()) || std::ferror(out))
        return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    return {};
}
