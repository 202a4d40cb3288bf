// Saving and restoring the settings controls of the main window in "settings.dat".
//
// The settings controls are found by walking the pages of PageControl1 and the group boxes
// placed directly on them, children in creation order; a control counts when its
// class is exactly QCheckBox, QRadioButton, QComboBox or QLineEdit. Their object names are
// the keys of the file.
//
// Restoring goes through the controls' own setters, so their signals fire as a user's change
// would: toggled on a check box, toggled(true) on a radio that becomes checked, textChanged on
// an edit. The handlers connected to those signals do the rest; a combo box's selection made
// here fires only currentIndexChanged, to which no handler is connected.
#pragma once

#include "shared/core/appstate.h"
#include "shared/widgets/mainform.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTabWidget;
class QWidget;

class SettingsStore : public QObject {
    Q_OBJECT
public:
    SettingsStore(MainWindowUi& ui, AppState& state, QObject* parent = nullptr);

    // SettingsFolder + "settings.dat".
    QString SettingsFilePath() const;

    // Writes every settings control's line. The new file replaces the old one only once it
    // is complete; false when it could not be written (the old file then stays as it was).
    bool SaveSettings();
    // Restores the controls from the file, when there is one that can be read and is not
    // larger than settingsfile::MaxFileSize. A control without a readable value keeps its value.
    void LoadSettings();

    // A line kept besides the controls' (the window's placement, the list's column widths):
    // written after theirs, in the order added; when the file has it, its value is handed
    // to restore after the controls are restored. A file without it loads as before.
    void addLine(const QString& name, std::function<QString()> value, std::function<void(const QString&)> restore);

    // The settings controls of pages, in visiting order.
    static QList<QWidget*> SettingsControls(const QTabWidget* pages);
    // The value a control is stored with ("-1"/"0", the selected index, the text).
    static QString ValueOf(const QWidget* control);
    // Applies a stored value; false when the value cannot be read for the control's kind.
    static bool Restore(QWidget* control, const QString& value);

private:
    struct Line {
        QString name;
        std::function<QString()> value;
        std::function<void(const QString&)> restore;
    };
    MainWindowUi& ui_;
    AppState& state_;
    QList<Line> lines_;
};
