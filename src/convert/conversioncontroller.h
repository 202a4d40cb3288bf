// Converting one file from the main window: reads tempo and key from the player strip and
// the output settings from the Format page, shows the encoder command on the test page,
// runs the conversion core with the progress window's bar and Cancel, and deletes what it
// wrote when the file ends by Cancel and "Delete new files on cancel" is checked.
#pragma once

#include "convert/core/conversion.h"
#include "convert/core/tempokeyplan.h"

#include <QObject>
#include <QString>

struct PlayerStripUi;
struct FormatPageUi;
struct TestPageUi;
struct AppState;
class FormatPageController;
class TForm3;

class ConversionController : public QObject {
    Q_OBJECT
public:
    // ui: the tempo and key the conversion takes; format: the OGG quality; testPage: where
    // the encoder's command line is shown.
    ConversionController(PlayerStripUi& ui, FormatPageUi& format, TestPageUi& testPage, AppState& state,
                         FormatPageController& formatPage, TForm3& progress, QObject* parent = nullptr);

    // Converts SourcePath into OutputPath in FormatText ("Wav", "Mp3", "Wma", "Ogg", "Flac", "Opus"; the
    // caller has set state.TargetFormat) on this thread. Frees the preview stream first;
    // pumps events after every block. Failed carries a one-line reason for the user; nothing
    // is shown here. (A batch converts on workers instead: convert/core/batch.h.)
    ConversionOutcome ConvertOneFile(const QString& OutputPath, const QString& SourcePath, const QString& FormatText);

    // The settings a conversion would use now (after ResolveTargetSettings).
    ConversionSettings currentSettings(const QString& FormatText) const;

    // Reads tempo and key into the state, resolves the Format page's values for FormatText
    // and fills settings; false with a reason for the user when no bit rate is selected.
    bool PrepareSettings(const QString& FormatText, ConversionSettings& settings, QString& reason);
    // The player strip's tempo and key: the slider's and the list's, and the target tempo and
    // key when "to BPM" or "to key" is checked.
    tempokey::Target TempoKeyTarget() const;
    // Shows the encoder program's command line for output on the test page (Mp3, Ogg, Flac, Opus).
    void ShowEncoderCommand(const ConversionSettings& settings, const QString& OutputPath);

private:
    PlayerStripUi& ui;
    FormatPageUi& format;
    TestPageUi& testPage;
    AppState& state;
    FormatPageController& formatPage;
    TForm3& progress;
};
