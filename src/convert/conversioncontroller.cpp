#include "convert/conversioncontroller.h"
#include "shared/core/tempokeylimits.h"

#include "shared/widgets/mainform.h"
#include "convert/core/encoders.h"
#include "convert/core/outputfile.h"
#include "convert/formatpage.h"
#include "convert/progresswindow.h"
#include "player/core/preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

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

ConversionController::ConversionController(PlayerStripUi& ui_, FormatPageUi& format_, TestPageUi& testPage_,
                                           FormatPageController& formatPage_, TForm3& progress_,
                                           player::Preview& preview_, QObject* parent)
    : QObject(parent), ui(ui_), format(format_), testPage(testPage_), formatPage(formatPage_), progress(progress_),
      preview(preview_)
{
}

std::optional<ConversionSettings> ConversionController::SettingsFor(OutputFormat outputFormat, QString& reason) const
{
    ConversionSettings s;
    s.format = outputFormat;
    TargetValues values{s.rate, s.bitrate, s.channels};
    if (!formatPage.ResolveTargetSettings(outputFormat, values)) {
        reason = tr("No bit rate is selected for %1 on the Format page; choose one and convert again.")
                     .arg(outputFormatText(outputFormat));
        return std::nullopt;
    }
    s.rate = values.rate;
    s.bitrate = values.bitrate;
    s.channels = values.channels;
    if (outputFormat == OutputFormat::Opus)
        s.opusBitrate = values.bitrate;
    s.oggQuality = format.ThinTrackBar3->value();
    s.tempoPosition = ui.ThinTrackBar2->value();
    s.keyShift = tempokey::keyShiftOfIndex(ui.ComboBox4->currentIndex());
    if (ui.SpinEditCents)
        s.cents = ui.SpinEditCents->value();
    s.highQualityStretch = formatPage.HighQualityStretch();
    s.flacLevel = formatPage.FlacLevel();
    s.flac24BitWhenDeeper = formatPage.Flac24BitWhenDeeper();
    s.loudnessTargetLufs = formatPage.LoudnessTarget();
    s.replayGainTags = formatPage.ReplayGainTags();
    return s;
}

tempokey::Target ConversionController::TempoKeyTarget() const
{
    tempokey::Target target;
    target.fixedTempoPercent = ui.ThinTrackBar2->value();
    target.fixedKeyShift = tempokey::keyShiftOfIndex(ui.ComboBox4->currentIndex());
    if (ui.SpinEditCents)
        target.fixedCents = ui.SpinEditCents->value();
    target.tuneA440 = ui.CheckBoxToA440 && ui.CheckBoxToA440->isChecked();
    if (ui.CheckBoxToBpm && ui.CheckBoxToBpm->isChecked())
        target.bpm = ui.SpinEditBpm->value();
    if (ui.CheckBoxToKey && ui.CheckBoxToKey->isChecked())
        target.key = analysis::parseKeyName(ui.ComboBoxToKey->currentText());
    return target;
}

void ConversionController::ShowEncoderCommand(const ConversionSettings& settings, const QString& OutputPath)
{
    // WAV and WMA have no command: the line keeps what it showed.
    if (const QString command = encoderCommandText(settings, OutputPath); !command.isEmpty())
        testPage.Edit3->setText(command);
}

ConversionOutcome ConversionController::ConvertOneFile(const QString& OutputPath, const QString& SourcePath,
                                                       OutputFormat outputFormat)
{
    preview.close();
    QString reason;
    const std::optional<ConversionSettings> prepared = SettingsFor(outputFormat, reason);
    if (!prepared)
        return {ConversionOutcome::Failed, reason};
    const ConversionSettings& settings = *prepared;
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
