#include "convert/core/presets.h"

#include "convert/core/formatcontrols.h"
#include "convert/core/outputformat.h"
#include "convert/core/targetsettings.h"
#include "settings/core/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

namespace {

constexpr char kFormatControl[] = "ComboBox1";  // the Files page's output format
constexpr char kSuffix[] = ".preset";
constexpr qsizetype kMaxNameLength = 100;

QString tr(const char* text) { return QCoreApplication::translate("Presets", text); }

QString initialValue(const FormatControl& c)
{
    return c.kind == FormatControlKind::Toggle ? settingsfile::TruthText(c.initial != 0) : QString::number(c.initial);
}

QString fileNameOf(const QString& name)
{
    QString encoded = name;
    encoded.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('/'), QLatin1String("%2F"));
    if (encoded.startsWith(QLatin1Char('.')))
        encoded.replace(0, 1, QLatin1String("%2E"));
    return encoded + QLatin1String(kSuffix);
}

QString nameOfFile(const QString& fileName)
{
    QString name = fileName.chopped(qsizetype(sizeof kSuffix) - 1);
    name.replace(QLatin1String("%2F"), QLatin1String("/")).replace(QLatin1String("%2E"), QLatin1String("."));
    return name.replace(QLatin1String("%25"), QLatin1String("%"));
}

// The index of the item whose number is n in a control's list.
int itemWithNumber(const char* control, int n)
{
    const QStringList items = formatControl(control).items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (ItemNumber(items.at(i)) == n)
            return int(i);
    std::fprintf(stderr, "presets: %s has no item %d\n", control, n);
    std::abort();
}

int loudnessIndex(int lufs)
{
    const auto at = std::find(std::begin(kLoudnessTargetsLufs), std::end(kLoudnessTargetsLufs), lufs);
    return int(at - std::begin(kLoudnessTargetsLufs)) + 1;  // after "Keep as is"
}

Preset shipped(const char* name, OutputFormat format, const QList<std::pair<const char*, QString>>& values)
{
    Preset p;
    p.name = QString::fromUtf8(name);
    p.shipped = true;
    QStringList lines{QStringLiteral("%1=%2").arg(QLatin1String(kFormatControl)).arg(
        int(std::find(kOutputFormats.begin(), kOutputFormats.end(), format) - kOutputFormats.begin()))};
    for (const FormatControl& c : formatControls()) {
        QString value = initialValue(c);
        for (const auto& [control, v] : values)
            if (qstrcmp(control, c.name) == 0)
                value = v;
        lines << QStringLiteral("%1=%2").arg(QLatin1String(c.name), value);
    }
    p.lines = lines;
    return p;
}

QString number(int n) { return QString::number(n); }

std::optional<Preset> readPresetFile(const QString& path)
{
    QFile f(path);
    if (f.size() > settingsfile::MaxFileSize || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Preset p;
    p.name = nameOfFile(QFileInfo(path).fileName());
    const QStringList wanted = presetControlNames();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (wanted.contains(trimmed.section(QLatin1Char('='), 0, 0), Qt::CaseInsensitive))
            p.lines << trimmed;
    }
    return p;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString presetsFolder()
{
    return settingsfile::SettingsFolder() + QStringLiteral("presets/");
}

QStringList presetControlNames()
{
    QStringList names{QLatin1String(kFormatControl)};
    for (const FormatControl& c : formatControls())
        names << QLatin1String(c.name);
    return names;
}

QStringList presetLinesOf(const QStringList& settingsLines)
{
    QStringList lines;
    const auto value = [&](const QString& name, const QString& initial) {
        return settingsfile::FindValue(settingsLines, name).value_or(initial);
    };
    lines << QStringLiteral("%1=%2").arg(QLatin1String(kFormatControl), value(QLatin1String(kFormatControl), QStringLiteral("0")));
    for (const FormatControl& c : formatControls())
        lines << QStringLiteral("%1=%2").arg(QLatin1String(c.name), value(QLatin1String(c.name), initialValue(c)));
    return lines;
}

QStringList withPreset(const QStringList& settingsLines, const Preset& preset)
{
    const QStringList names = presetControlNames();
    QStringList lines = presetLinesOf(preset.lines);
    for (const QString& line : settingsLines)
        if (!names.contains(line.section(QLatin1Char('='), 0, 0), Qt::CaseInsensitive))
            lines << line;
    return lines;
}

QList<Preset> shippedPresets()
{
    static const QList<Preset> presets{
        shipped("Archive: FLAC 8", OutputFormat::Flac, {{"ComboBoxFlacLevel", number(8)}}),
        shipped("Car: MP3 192 kbps", OutputFormat::Mp3,
                {{"ComboBox8", number(itemWithNumber("ComboBox8", 192))},
                 {"ComboBox9", number(itemWithNumber("ComboBox9", 160))}}),
        shipped("Phone: Opus 96 kbps", OutputFormat::Opus,
                {{"ComboBoxOpusBitrate", number(itemWithNumber("ComboBoxOpusBitrate", 96))}}),
        shipped("Podcast: Opus 48 kbps mono, \u221216 LUFS", OutputFormat::Opus,
                {{"RadioButtonOpusStereo", settingsfile::TruthText(false)},
                 {"RadioButtonOpusMono", settingsfile::TruthText(true)},
                 {"ComboBoxOpusBitrate", number(itemWithNumber("ComboBoxOpusBitrate", 48))},
                 {"ComboBoxLoudness", number(loudnessIndex(-16))}}),
        shipped("Streaming: OGG quality 6, \u221214 LUFS", OutputFormat::Ogg,
                {{"ThinTrackBar3", number(6)}, {"Edit4", number(6)}, {"ComboBoxLoudness", number(loudnessIndex(-14))}}),
    };
    return presets;
}

QList<Preset> listPresets(const QString& folder)
{
    QList<Preset> presets;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        if (std::optional<Preset> p = readPresetFile(file.filePath()); p && checkPresetName(p->name).isEmpty())
            presets << *p;
    for (const Preset& s : shippedPresets())
        if (std::none_of(presets.begin(), presets.end(), [&](const Preset& p) { return sameName(p.name, s.name); }))
            presets << s;
    std::sort(presets.begin(), presets.end(), [](const Preset& a, const Preset& b) {
        return QString::localeAwareCompare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
    });
    return presets;
}

std::optional<Preset> findPreset(const QString& name, const QString& folder)
{
    for (const Preset& p : listPresets(folder))
        if (sameName(p.name, name.trimmed()))
            return p;
    return std::nullopt;
}

QString checkPresetName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return tr("A preset needs a name.");
    if (name != name.trimmed())
        return tr("A preset's name cannot begin or end with a space.");
    if (name.size() > kMaxNameLength)
        return tr("A preset's name can have at most %1 characters.").arg(kMaxNameLength);
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return tr("A preset's name cannot hold a control character.");
    return {};
}

QString savePreset(const Preset& preset, const QString& folder)
{
    if (QString why = checkPresetName(preset.name); !why.isEmpty())
        return why;
    if (!settingsfile::MakeSettingsFolder(folder))
        return tr("The folder %1 could not be made.").arg(folder);
    // Another spelling of the same name is replaced, not kept beside it.
    for (const Preset& p : listPresets(folder))
        if (!p.shipped && sameName(p.name, preset.name) && p.name != preset.name)
            QFile::remove(QDir(folder).filePath(fileNameOf(p.name)));
    QSaveFile f(QDir(folder).filePath(fileNameOf(preset.name)));
    if (!f.open(QIODevice::WriteOnly))
        return tr("The preset could not be saved: %1").arg(f.errorString());
    f.write((presetLinesOf(preset.lines).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        return tr("The preset could not be saved: %1").arg(f.errorString());
    return {};
}

QString renamePreset(const QString& from, const QString& to, const QString& folder)
{
    const std::optional<Preset> old = findPreset(from, folder);
    if (!old)
        return tr("There is no preset \"%1\".").arg(from);
    if (old->shipped)
        return tr("\"%1\" comes with the program and cannot be renamed; save it under another name.").arg(old->name);
    if (QString why = checkPresetName(to); !why.isEmpty())
        return why;
    if (!sameName(from, to) && findPreset(to, folder))
        return tr("A preset named \"%1\" exists already.").arg(to);
    Preset renamed = *old;
    renamed.name = to;
    if (QString why = savePreset(renamed, folder); !why.isEmpty())
        return why;
    if (old->name != to)
        QFile::remove(QDir(folder).filePath(fileNameOf(old->name)));
    return {};
}

QString deletePreset(const QString& name, const QString& folder)
{
    const std::optional<Preset> p = findPreset(name, folder);
    if (!p)
        return tr("There is no preset \"%1\".").arg(name);
    if (p->shipped)
        return tr("\"%1\" comes with the program and cannot be deleted.").arg(p->name);
    if (!QFile::remove(QDir(folder).filePath(fileNameOf(p->name))))
        return tr("The preset \"%1\" could not be deleted.").arg(p->name);
    return {};
}
