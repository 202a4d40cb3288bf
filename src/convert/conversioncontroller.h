// A conversion's settings from the window (the Format page's group for the format and its
// other choices, the player strip's tempo and key), and converting one file from the main
// window: shows the encoder command on the test page, runs the conversion core with the
// progress window's bar and Cancel, and deletes what it wrote when the file ends by Cancel
// and "Delete new files on cancel" is checked.
#pragma once

#include "convert/core/conversion.h"
#include "convert/core/tempokeyplan.h"

#include <QObject>
#include <QString>

#include <optional>

struct PlayerStripUi;
struct FormatPageUi;
struct TestPageUi;
class FormatPageController;
class TForm3;
namespace player {
class Preview;
}

class ConversionController : public QObject {
    Q_OBJECT
public:
    // ui: the tempo and key the conversion takes; format: the OGG quality; testPage: where
    // the encoder's command line is shown; preview: freed before a single file converts.
    ConversionController(PlayerStripUi& ui, FormatPageUi& format, TestPageUi& testPage,
                         FormatPageController& formatPage, TForm3& progress, player::Preview& preview,
                         QObject* parent = nullptr);

    // Converts SourcePath into OutputPath in format on this thread. Frees the preview stream
    // first; pumps events after every block. Failed carries a one-line reason for the user;
    // nothing is shown here. (A batch converts on workers instead: convert/core/batch.h.)
    ConversionOutcome ConvertOneFile(const QString& OutputPath, const QString& SourcePath, OutputFormat format);

    // The settings a conversion in format takes now: the rate, channels and bit rate of the
    // format's group on the Format page, the page's OGG quality, FLAC, Opus, loudness,
    // ReplayGain and stretcher choices, and the player strip's tempo slider and key list.
    // Empty, with a reason for the user, when the group shows no bit rate.
    std::optional<ConversionSettings> SettingsFor(OutputFormat format, QString& reason) const;
    // The player strip's tempo and key: the slider's and the list's, and the target tempo and
    // key when "to BPM" or "to key" is checked.
    tempokey::Target TempoKeyTarget() const;
    // Shows the encoder program's command line for output on the test page (Mp3, Ogg, Flac, Opus).
    void ShowEncoderCommand(const ConversionSettings& settings, const QString& OutputPath);

private:
    PlayerStripUi& ui;
    FormatPageUi& format;
    TestPageUi& testPage;
    FormatPageController& formatPage;
    TForm3& progress;
    player::Preview& preview;
};
