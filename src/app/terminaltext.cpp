/*
 * Prepares text for output that scripts split into lines and fields, and writes it with a check
 * that it arrived. escapedName decodes file system bytes and passes them to escapedField, which
 * does the escaping; writeOutput adds none of its own.
 */
#include "app/terminaltext.h"

#include "shared/core/pathbytes.h"

#include <cerrno>
#include <cstring>

QString escapedField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole before the switch sees its second half: U+1F480 is D83D
        // DC80, and DC80 alone would be taken for a stray byte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        default:
            // A byte of a name that is not UTF-8 (see pathbytes.h), shown as "\xE9".
            if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                out += shownPath(QString(c));
            else
                out += c;
        }
    }
    return out;
}

QString escapedName(const QByteArray& bytes) { return escapedField(pathFromBytes(bytes)); }

QString writeOutput(std::FILE* out, const QByteArray& text)
{
    // Cleared so that an older error is not reported; EIO stands in when the failure set no errno.
    errno = 0;
    const std::size_t written = std::fwrite(text.constData(), 1, std::size_t(text.size()), out);
    if (std::fflush(out) != 0 || written != std::size_t(text.size()) || std::ferror(out))
        return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    return {};
}
