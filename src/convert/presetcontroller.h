// The Format page's presets: the list that applies one to the output format and the page's
// controls, and "Save preset...", "Rename..." and "Delete" over the preset files
// (convert/core/presets.h). The list shows the preset the controls match, or none.
#pragma once

#include "convert/core/presets.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct FormatPageUi;
struct TestPageUi;
class FormatPageController;
class QComboBox;
class QWidget;

class PresetController : public QObject {
    Q_OBJECT
public:
    // stored: the hidden page's MP3 bit-rate lists and OGG quality text; outputFormat: the
    // Files page's format list; page: the Format page's behaviour, for the lists that follow
    // a choice. folder: where the user's presets are kept.
    PresetController(FormatPageUi& ui, TestPageUi& stored, QComboBox* outputFormat, FormatPageController& page,
                     QString folder = presetsFolder(), QObject* parent = nullptr);

    // The output format's and the page's settings as a preset's lines.
    QStringList CurrentLines() const;
    // Reads the presets again and shows the one the controls match.
    void Reload();
    // Sets the output format and the page's controls to the preset's values.
    void ApplyPreset(const Preset& preset);
    // The list's choice (by the user).
    void PresetChosen(int index);
    // "Save preset...": the controls' values under a name asked for.
    void SavePresetClick();
    // "Rename...": the chosen preset (a user's) under a name asked for.
    void RenamePresetClick();
    // "Delete": the chosen preset (a user's), once confirmed.
    void DeletePresetClick();
    // Selects the preset the controls match (none when none does) and enables the buttons.
    void ShowMatchingPreset();

    const QList<Preset>& Presets() const { return presets_; }

private:
    FormatPageUi& ui;
    TestPageUi& stored;
    QComboBox* outputFormat_;
    FormatPageController& page_;
    QString folder_;
    QList<Preset> presets_;
    bool applying_ = false;

    QWidget* control(const QString& name) const;
    const Preset* chosen() const;
    void showButtons();
    void selectByName(const QString& name);
};
