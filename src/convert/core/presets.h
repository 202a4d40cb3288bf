// Presets: named sets of the output format and the Format page's settings ("Phone: Opus 96
// kbps"), one file each in the settings folder's "presets" folder, plus a few that ship with
// the program. A preset holds the same "objectName=value" lines the settings file keeps for
// those controls, so that it resolves exactly as the window's own settings do
// (savedsettings.h). No widgets.
//
// A preset file is plain UTF-8 text, one "name=value" line each; its file name is the
// preset's name (with "%", "/" and a leading "." percent-encoded) and ".preset". A user's
// preset of a shipped preset's name takes its place; deleting it brings the shipped one back.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Preset {
    QString name;
    QStringList lines;  // "objectName=value" for the format and every Format page control
    bool shipped = false;  // one of the program's own, not (or no longer) a file of the user's
};

// The settings folder's presets folder ("…/ZephraAudioConverter/presets/").
QString presetsFolder();

// The names of the lines a preset keeps: the output format's and the Format page's controls.
QStringList presetControlNames();

// The preset lines of settings lines (the window's or the settings file's): for each control
// its line, or its initial value when the lines hold none.
QStringList presetLinesOf(const QStringList& settingsLines);

// settingsLines with the preset's values in place of theirs.
QStringList withPreset(const QStringList& settingsLines, const Preset& preset);

// The program's own presets.
QList<Preset> shippedPresets();

// Every preset, the user's and the shipped ones, by name (ignoring letter case).
QList<Preset> listPresets(const QString& folder = presetsFolder());

// The preset of that name (letter case ignored), or nothing.
std::optional<Preset> findPreset(const QString& name, const QString& folder = presetsFolder());

// Why name cannot name a preset (empty, too long, a control character), or an empty text.
QString checkPresetName(const QString& name);

// Writes the preset's file (replacing one of that name). Returns why not, or an empty text.
QString savePreset(const Preset& preset, const QString& folder = presetsFolder());

// Renames the user's preset from to to (another existing preset of that name is refused).
// Returns why not, or an empty text.
QString renamePreset(const QString& from, const QString& to, const QString& folder = presetsFolder());

// Removes the user's preset file. Returns why not, or an empty text.
QString deletePreset(const QString& name, const QString& folder = presetsFolder());
