#include "convert/conversioncontroller.h"

#include "shared/core/appstate.h"
#include "shared/widgets/mainform.h"
#include "convert/core/commands.h"
#include "convert/core/outputfile.h"
#include "convert/formatpage.h"
#include "convert/progresswindow.h"
#include "engine/bass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// Moves the progress window's bar, lets events run after every block, and reads Cancel.
class ProgressWindowSink : public ConversionSink {
public:
    explicit ProgressWindowSink(TForm3& form) : form(form) {}
    void progress(int percent) override { form.ProgressBar1->setValue(percent); }
    void pump() override { QCoreApplication::processEvents(); }
    bool cancelRequested() override { return form.CancelRequested; }

private:
    TForm3& form;
};

}  // namespace

ConversionController::ConversionController(PlayerStripUi& ui_, FormatPageUi& format_, TestPageUi& testPage_, AppState& state_,
                                           FormatPageController& formatPage_, TForm3& progress_, QObject* parent)
    : QObject(parent), ui(ui_), format(format_), testPage(testPage_), state(state_), formatPage(formatPage_), progress(progress_)
{
}

ConversionSettings ConversionController::currentSettings(const QString& FormatText) const
{
    ConversionSettings s;
    s.format = parseOutputFormat(FormatText).value_or(OutputFormat::Wav);
    s.rate = state.TargetRate;
    s.bitrate = state.TargetBitrate;
    s.channels = state.TargetChannels;
    s.oggQuality = format.ThinTrackBar3->value();
    s.tempoPosition = ui.ThinTrackBar2->value();
    s.keyShift = ui.ComboBox4->currentIndex() - 12;
    s.highQualityStretch = formatPage.HighQualityStretch();
    s.flacLevel = formatPage.FlacLevel();
    s.flac24BitWhenDeeper = formatPage.Flac24BitWhenDeeper();
    if (s.format == OutputFormat::Opus)
        s.opusBitrate = state.TargetBitrate;
    s.loudnessTargetLufs = formatPage.LoudnessTarget();
    s.replayGainTags = formatPage.ReplayGainTags();
    return s;
}

bool ConversionController::PrepareSettings(const QString& FormatText, ConversionSettings& settings, QString& reason)
{
    const int tempoPosition = ui.ThinTrackBar2->value();
    state.TempoFactor = 100.0f / float(tempoPosition);
    if (!formatPage.ResolveTargetSettings()) {
        reason = QStringLiteral("No bit rate is selected for %1 on the Format page; choose one and convert again.")
                     .arg(state.TargetFormat);
        return false;
    }
    state.KeyShift = ui.ComboBox4->currentIndex() - 12;
    state.TempoPercent = tempoPosition - 100;
    settings = currentSettings(FormatText);
    return true;
}

tempokey::Target ConversionController::TempoKeyTarget() const
{
    tempokey::Target target;
    target.fixedTempoPercent = ui.ThinTrackBar2->value();
    target.fixedKeyShift = ui.ComboBox4->currentIndex() - 12;
    if (ui.CheckBoxToBpm && ui.CheckBoxToBpm->isChecked())
        target.bpm = ui.SpinEditBpm->value();
    if (ui.CheckBoxToKey && ui.CheckBoxToKey->isChecked())
        target.key = analysis::parseKeyName(ui.ComboBoxToKey->currentText());
    return target;
}

void ConversionController::ShowEncoderCommand(const ConversionSettings& settings, const QString& OutputPath)
{
    switch (settings.format) {
    case OutputFormat::Ogg:
        testPage.Edit3->setText(BuildOggencCommand(settings.rate, settings.bitrate, settings.channels, OutputPath,
                                                   settings.oggQuality));
        break;
    case OutputFormat::Mp3:
        testPage.Edit3->setText(BuildLameCommand(settings.rate, settings.bitrate, settings.channels, OutputPath));
        break;
    case OutputFormat::Flac:
        testPage.Edit3->setText(BuildFlacCommand(settings.flacLevel, OutputPath));
        break;
    case OutputFormat::Opus:
        testPage.Edit3->setText(BuildOpusencCommand(settings.opusBitrate, OutputPath));
        break;
    case OutputFormat::Wav:
    case OutputFormat::Wma:
        break;
    }
}

ConversionOutcome ConversionController::ConvertOneFile(const QString& OutputPath, const QString& SourcePath,
                                                       const QString& FormatText)
{
    state.freeActiveChannel();
    ConversionSettings settings;
    QString reason;
    if (!PrepareSettings(FormatText, settings, reason))
        return {ConversionOutcome::Failed, reason};
    ShowEncoderCommand(settings, OutputPath);

    progress.CancelRequested = false;
    ProgressWindowSink sink(progress);
    // What the output path holds now: a Cancel removes only what this conversion wrote
    // there (a file it created or changed), never a file it did not touch.
    const QByteArray outFile = encodeOutputPath(OutputPath);
    const OutputStamp before = OutputStamp::of(outFile);
    const ConversionOutcome outcome = convertFile(OutputPath, SourcePath, settings, sink);
    if (outcome.status == ConversionOutcome::Cancelled && progress.CheckBox1->isChecked() && !outFile.isEmpty())
        removeIfTouched(outFile, before);
    return outcome;
}
