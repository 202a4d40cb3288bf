// Converting one file from the main window: reads tempo and key from the player strip and
// the output settings from the Format page, shows the encoder command on the test page,
// runs the conversion core with the progress window's bar and Cancel, and deletes the
// batch's outputs when a file ends by Cancel and "Delete new files on cancel" is checked.
#pragma once

#include "convert/core/conversion.h"

#include <QObject>
#include <QString>

struct MainFormUi;
struct AppState;
class FormatPageController;
class TForm3;

class ConversionController : public QObject {
    Q_OBJECT
public:
    ConversionController(MainFormUi& ui, AppState& state, FormatPageController& formatPage, TForm3& progress,
                         QObject* parent = nullptr);

    // Converts SourcePath into OutputPath in FormatText ("Wav", "Mp3", "Wma", "Ogg"; the
    // caller has set state.TargetFormat). Frees the preview stream first; pumps events after
    // every block. Failed carries a one-line reason for the user; nothing is shown here.
    ConversionOutcome ConvertOneFile(const QString& OutputPath, const QString& SourcePath, const QString& FormatText);

    // The settings a conversion would use now (after ResolveTargetSettings).
    ConversionSettings currentSettings(const QString& FormatText) const;

private:
    MainFormUi& ui;
    AppState& state;
    FormatPageController& formatPage;
    TForm3& progress;
};
