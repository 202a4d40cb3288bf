#include "settings/core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace settingsfile {
namespace {

bool needsEscape(unsigned char b)
{
    if (b == 0 || b == '\n' || b == '\r') return true;
    const unsigned char shifted = static_cast<unsigned char>(b + SettingsShift);
    return shifted == 0 || shifted == '\n' || shifted == '\r';
}

QString decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

QByteArray escapeValue(const QByteArray& value)
{
    bool escape = false;
    for (const char c : value) escape = escape || needsEscape(static_cast<unsigned char>(c));
    if (!escape) return value;
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(value.size() * 3 + 1);
    out += EscapeMarker;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (needsEscape(b) || b == '%') {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray unescapeValue(QByteArrayView value)
{
    if (value.isEmpty() || value.front() != EscapeMarker) return value.toByteArray();
    return QByteArray::fromPercentEncoding(value.sliced(1).toByteArray());
}

}  // namespace

QByteArray ShiftText(QByteArrayView text, int offset)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto delta = static_cast<unsigned char>(offset & 0xFF);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + delta);
    return out;
}

QList<QByteArray> SplitText(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text = text.first(nul);
    QList<QByteArray> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        out.append(text.sliced(start, i - start).toByteArray());
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return out;
}

QByteArray EncodeLine(const QString& name, const QString& value)
{
    return name.toUtf8() + '=' + escapeValue(value.toUtf8());
}

QString DecodeLine(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return decodeText(line);
    return decodeText(line.first(eq)) + QLatin1Char('=') + decodeText(unescapeValue(line.sliced(eq + 1)));
}

QByteArray BuildFile(const QList<QByteArray>& encodedLines)
{
    QByteArray plain;
    for (const QByteArray& line : encodedLines) plain += line + "\r\n";
    return ShiftText(plain, SettingsShift) + "\r\n";
}

QStringList ReadFile(QByteArrayView fileBytes)
{
    // The file's strings rejoined with CR LF are the shifted text plus its final CR LF;
    // shifting back yields the plain lines and one string from that final CR LF.
    QByteArray joined;
    for (const QByteArray& s : SplitText(fileBytes)) joined += s + "\r\n";
    QStringList lines;
    for (const QByteArray& s : SplitText(ShiftText(joined, -SettingsShift))) lines.append(DecodeLine(s));
    return lines;
}

std::optional<QString> FindValue(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (QStringView(line).first(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return std::nullopt;
}

QString TruthText(bool checked)
{
    return checked ? QStringLiteral("-1") : QStringLiteral("0");
}

std::optional<bool> ParseTruth(const QString& value)
{
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    if (const auto n = ParseIndex(value)) return *n != 0;
    // A decimal number with a point or an exponent, such as "0.0" or "1.5".
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d != 0.0;
}

std::optional<int> ParseIndex(const QString& value)
{
    const QString t = value.trimmed();
    // Digits with an optional sign only: no hex, no blanks inside, no "+-".
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    if (i == t.size()) return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace settingsfile

namespace settingsfile {

QString ConfigFolder()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString SettingsFolder()
{
    return ConfigFolder() + QStringLiteral("ZephraAudioConverter/");
}

QString SettingsFilePath()
{
    return SettingsFolder() + QStringLiteral("settings.dat");
}

QStringList ReadSettingsLines(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the cap, so that a file whose size is not known beforehand is caught too.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return {};
    return ReadFile(bytes);
}

bool MakeSettingsFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (path.isEmpty())
        return false;
    // Each prefix up to a "/" in turn, then the whole path.
    for (qsizetype end = path.indexOf('/', 1); ; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (end < 0)
            break;
    }
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace settingsfile
