#include "convert/formatpage.h"

#include "convert/core/formatcontrols.h"
#include "shared/widgets/mainform.h"
#include "engine/engine.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Replaces the items of to with those of from and selects index (none when out of range).
void copyList(QComboBox* to, const QComboBox* from, int index)
{
    to->clear();
    for (int i = 0; i < from->count(); ++i)
        to->addItem(from->itemText(i));
    to->setCurrentIndex(index >= 0 && index < to->count() ? index : -1);
}

void selectIndex(QComboBox* box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

FormatPageController::FormatPageController(FormatPageUi& ui_, TestPageUi& stored_, QObject* parent)
    : QObject(parent), ui(ui_), stored(stored_)
{
    // Only the user's choices run the list handlers ("activated" covers a change and a
    // close-up); selections made by the program run none.
    connect(ui.ComboBox5, &QComboBox::activated, this, &FormatPageController::ComboBox5Change);
    connect(ui.ComboBox6, &QComboBox::activated, this, &FormatPageController::ComboBox6Change);
    connect(ui.ComboBox7, &QComboBox::activated, this, &FormatPageController::ComboBox7Change);
    // The radios' handlers run whenever the radio becomes checked, by the user or the program.
    connect(ui.RadioButton5, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton5Click();
    });
    connect(ui.RadioButton6, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton6Click();
    });
    connect(ui.ThinTrackBar3, &QSlider::valueChanged, this, &FormatPageController::ThinTrackBar3Change);
    connect(stored.Edit4, &QLineEdit::textChanged, this, &FormatPageController::Edit4Change);
    connect(ui.Label19, &LinkLabel::clicked, this, &FormatPageController::Label19Click);
    connect(ui.RadioButtonOpusMono, &QRadioButton::toggled, this, &FormatPageController::OpusChannelsChange);
}

bool FormatPageController::ResolveTargetSettings(OutputFormat format, TargetValues& values) const
{
    FormatGroupTexts group;
    switch (format) {
    case OutputFormat::Wav:
        group = {ui.ComboBox2->currentText(), {}, ui.RadioButton9->isChecked()};
        break;
    case OutputFormat::Mp3:
        group = {ui.ComboBox5->currentText(), ui.ComboBox6->currentText(), ui.RadioButton3->isChecked()};
        break;
    case OutputFormat::Wma:
        group = {ui.ComboBox7->currentText(), ui.ComboBox3->currentText(), ui.RadioButton5->isChecked()};
        break;
    case OutputFormat::Ogg:
        group = {ui.ComboBox10->currentText(), {}, ui.RadioButton11->isChecked()};
        break;
    case OutputFormat::Flac:
        group = {ui.ComboBoxFlacRate->currentText(), {}, ui.RadioButtonFlacStereo->isChecked()};
        break;
    case OutputFormat::Opus:
        group = {{}, ui.ComboBoxOpusBitrate->currentText(), ui.RadioButtonOpusStereo->isChecked()};
        break;
    }
    return resolveTargetValues(format, group, values) == TargetResolution::Resolved;
}

int FormatPageController::FlacLevel() const
{
    return ItemNumber(ui.ComboBoxFlacLevel->currentText()).value_or(kDefaultFlacLevel);
}

bool FormatPageController::Flac24BitWhenDeeper() const { return ui.ComboBoxFlacBits->currentIndex() != 1; }

void FormatPageController::OpusChannelsChange()
{
    const int channels = ui.RadioButtonOpusMono->isChecked() ? 1 : 2;
    const std::optional<int> kbps = ItemNumber(ui.ComboBoxOpusBitrate->currentText());
    if (!kbps)
        return;
    const int wanted = opusKbpsForChannels(*kbps, channels);
    selectIndex(ui.ComboBoxOpusBitrate, int(opusBitrateItems().indexOf(QString::number(wanted) + QStringLiteral(" Kbps"))));
}

bool FormatPageController::HighQualityStretch() const
{
    return ui.ComboBox11->currentIndex() != 1;
}

std::optional<double> FormatPageController::LoudnessTarget() const
{
    return loudnessTargetOfItem(ui.ComboBoxLoudness->currentIndex());
}

bool FormatPageController::ReplayGainTags() const
{
    return ui.CheckBoxReplayGain->isChecked();
}

QComboBox* FormatPageController::currentMp3Store() const
{
    const std::optional<int> rate = ItemNumber(ui.ComboBox5->currentText());
    if (!rate)
        return nullptr;
    return usesHighMp3BitrateList(*rate) ? stored.ComboBox8 : stored.ComboBox9;
}

void FormatPageController::ComboBox5Change()
{
    if (QComboBox* store = currentMp3Store())
        copyList(ui.ComboBox6, store, store->currentIndex());
}

void FormatPageController::ComboBox6Change()
{
    if (QComboBox* store = currentMp3Store())
        selectIndex(store, ui.ComboBox6->currentIndex());
}

void FormatPageController::ComboBox7Change()
{
    ui.RadioButton5->setEnabled(true);
    ui.RadioButton6->setEnabled(true);
    if (ui.ComboBox7->currentText() == QLatin1String("11025 Hz")) {
        ui.RadioButton5->setEnabled(false);
        ui.RadioButton6->setChecked(true);
    }
    if (ui.ComboBox7->currentText() == QLatin1String("48000 Hz")) {
        ui.RadioButton6->setEnabled(false);
        ui.RadioButton5->setChecked(true);
    }
    FillWmaBitrates();
}

void FormatPageController::RadioButton5Click() { FillWmaBitrates(); }

void FormatPageController::RadioButton6Click() { FillWmaBitrates(); }

void FormatPageController::FillWmaBitrates()
{
    ui.ComboBox3->clear();
    const int channels = ui.RadioButton6->isChecked() ? 1 : 2;
    const std::optional<int> rate = ItemNumber(ui.ComboBox7->currentText());
    ui.ComboBox3->addItems(wmaBitrateItems(engine::wmaBitrates(rate.value_or(0), channels)));
    ui.ComboBox3->setCurrentIndex(ui.ComboBox3->count() > 0 ? 0 : -1);
}

void FormatPageController::ThinTrackBar3Change()
{
    const QString text = QString::number(ui.ThinTrackBar3->value());
    ui.Label23->setText(text);
    if (stored.Edit4->text() != text)
        stored.Edit4->setText(text);
}

void FormatPageController::Edit4Change()
{
    bool ok = false;
    const int value = stored.Edit4->text().trimmed().toInt(&ok, 10);
    if (ok)
        ui.ThinTrackBar3->setValue(value);  // the slider clamps to its range
}

void FormatPageController::Label19Click()
{
    // Item 4 of whatever WMA list is shown; checking Stereo below rebuilds the list (and
    // selects its first entry) only when Mono was checked.
    selectIndex(ui.ComboBox3, 4);
    const QWidget* pages[] = {ui.Label19->parentWidget(), stored.Edit4->parentWidget()};
    for (const FormatControl& control : formatControls()) {
        if (!control.reset)
            continue;
        QWidget* widget = nullptr;
        for (const QWidget* page : pages)
            if (!widget)
                widget = page->findChild<QWidget*>(QLatin1String(control.name));
        Q_ASSERT(widget);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            selectIndex(list, control.initial);
        else if (auto* toggle = qobject_cast<QAbstractButton*>(widget))
            toggle->setChecked(control.initial != 0);
        else if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
            slider->setValue(control.initial);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(QString::number(control.initial));
    }
    copyList(ui.ComboBox6, stored.ComboBox8, stored.ComboBox8->currentIndex());
    ui.RadioButton5->setEnabled(true);
    ThinTrackBar3Change();  // the mirror shows the quality even when the slider was already there
}
