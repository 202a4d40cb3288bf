#include "convert/presetcontroller.h"

#include "convert/formatpage.h"
#include "settings/core/settingsfile.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

QString valueOf(const QWidget* w)
{
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return QString::number(list->currentIndex());
    if (const auto* toggle = qobject_cast<const QAbstractButton*>(w))
        return settingsfile::TruthText(toggle->isChecked());
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(w))
        return QString::number(slider->value());
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    return {};
}

void apply(QWidget* w, const QString& value)
{
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        if (const std::optional<int> n = settingsfile::ParseIndex(value))
            list->setCurrentIndex(*n >= 0 && *n < list->count() ? *n : -1);
    } else if (auto* toggle = qobject_cast<QAbstractButton*>(w)) {
        // The unchecked radio of a pair changes nothing; its partner's line checks it.
        if (const std::optional<bool> on = settingsfile::ParseTruth(value); on && (*on || !toggle->autoExclusive()))
            toggle->setChecked(*on);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        if (const std::optional<int> n = settingsfile::ParseIndex(value))
            slider->setValue(*n);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value);
    }
}

}  // namespace

PresetController::PresetController(FormatPageUi& ui_, TestPageUi& stored_, QComboBox* outputFormat,
                                   FormatPageController& page, QString folder, QObject* parent)
    : QObject(parent), ui(ui_), stored(stored_), outputFormat_(outputFormat), page_(page), folder_(std::move(folder))
{
    connect(ui.ComboBoxPreset, &QComboBox::activated, this, &PresetController::PresetChosen);
    connect(ui.ButtonSavePreset, &QPushButton::clicked, this, &PresetController::SavePresetClick);
    connect(ui.ButtonRenamePreset, &QPushButton::clicked, this, &PresetController::RenamePresetClick);
    connect(ui.ButtonDeletePreset, &QPushButton::clicked, this, &PresetController::DeletePresetClick);
    // Whatever changes a preset's control (the user, "Reset all", the saved settings) may
    // make the page match another preset or none.
    for (const QString& name : presetControlNames()) {
        QWidget* w = control(name);
        Q_ASSERT(w);
        if (auto* list = qobject_cast<QComboBox*>(w))
            connect(list, &QComboBox::currentIndexChanged, this, &PresetController::ShowMatchingPreset);
        else if (auto* toggle = qobject_cast<QAbstractButton*>(w))
            connect(toggle, &QAbstractButton::toggled, this, &PresetController::ShowMatchingPreset);
        else if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            connect(slider, &QAbstractSlider::valueChanged, this, &PresetController::ShowMatchingPreset);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            connect(edit, &QLineEdit::textChanged, this, &PresetController::ShowMatchingPreset);
    }
    Reload();
}

QWidget* PresetController::control(const QString& name) const
{
    if (name == outputFormat_->objectName())
        return outputFormat_;
    for (QWidget* page : {ui.Label19->parentWidget(), stored.Edit4->parentWidget()})
        if (auto* w = page->findChild<QWidget*>(name))
            return w;
    return nullptr;
}

QStringList PresetController::CurrentLines() const
{
    QStringList lines;
    for (const QString& name : presetControlNames())
        if (const QWidget* w = control(name))
            lines << name + QLatin1Char('=') + valueOf(w);
    return lines;
}

void PresetController::Reload()
{
    presets_ = listPresets(folder_);
    const QSignalBlocker quiet(ui.ComboBoxPreset);
    ui.ComboBoxPreset->clear();
    for (const Preset& p : std::as_const(presets_)) {
        ui.ComboBoxPreset->addItem(p.name);
        if (p.shipped)
            ui.ComboBoxPreset->setItemData(ui.ComboBoxPreset->count() - 1, tr("Comes with the program"),
                                           Qt::ToolTipRole);
    }
    ShowMatchingPreset();
}

const Preset* PresetController::chosen() const
{
    const int i = ui.ComboBoxPreset->currentIndex();
    return i >= 0 && i < presets_.size() ? &presets_.at(i) : nullptr;
}

void PresetController::ShowMatchingPreset()
{
    if (applying_)
        return;
    const QStringList current = CurrentLines();
    // The chosen one while it still matches (a copy saved under another name matches too).
    int match = chosen() && presetLinesOf(chosen()->lines) == current ? ui.ComboBoxPreset->currentIndex() : -1;
    for (qsizetype i = 0; i < presets_.size() && match < 0; ++i)
        if (presetLinesOf(presets_.at(i).lines) == current)
            match = int(i);
    if (ui.ComboBoxPreset->currentIndex() != match) {
        const QSignalBlocker quiet(ui.ComboBoxPreset);
        ui.ComboBoxPreset->setCurrentIndex(match);
    }
    showButtons();
}

void PresetController::showButtons()
{
    const Preset* p = chosen();
    const bool own = p && !p->shipped;
    ui.ButtonRenamePreset->setEnabled(own);
    ui.ButtonDeletePreset->setEnabled(own);
    if (p && p->shipped) {
        ui.ButtonRenamePreset->setToolTip(
            tr("\"%1\" comes with the program and cannot be renamed; save it under another name.").arg(p->name));
        ui.ButtonDeletePreset->setToolTip(tr("\"%1\" comes with the program and cannot be deleted.").arg(p->name));
    } else {
        ui.ButtonRenamePreset->setToolTip(tr("Gives the chosen preset another name."));
        ui.ButtonDeletePreset->setToolTip(tr("Deletes the chosen preset."));
    }
}

void PresetController::selectByName(const QString& name)
{
    for (qsizetype i = 0; i < presets_.size(); ++i)
        if (presets_.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker quiet(ui.ComboBoxPreset);
            ui.ComboBoxPreset->setCurrentIndex(int(i));
        }
    showButtons();
}

void PresetController::ApplyPreset(const Preset& preset)
{
    const int wmaRate = ui.ComboBox7->currentIndex();
    const bool wmaMono = ui.RadioButton6->isChecked();
    applying_ = true;
    // In the table's order: a later control (the Opus bit rate after its channels) is set
    // after whatever an earlier one's handler changed.
    for (const QString& line : presetLinesOf(preset.lines)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (QWidget* w = control(line.left(eq)))
            apply(w, line.mid(eq + 1));
    }
    applying_ = false;
    // The lists that follow a choice, as after the saved settings; the WMA bit rate is
    // chosen anew only when its list changes.
    page_.ComboBox5Change();
    if (ui.ComboBox7->currentIndex() != wmaRate || ui.RadioButton6->isChecked() != wmaMono)
        page_.ComboBox7Change();
    page_.ThinTrackBar3Change();
    ShowMatchingPreset();
}

void PresetController::PresetChosen(int index)
{
    if (index < 0 || index >= presets_.size())
        return;
    const Preset preset = presets_.at(index);
    ApplyPreset(preset);
    // Shown as chosen even when a rule of the page (WMA's channels) keeps a value from it.
    if (ui.ComboBoxPreset->currentIndex() < 0)
        selectByName(preset.name);
}

void PresetController::SavePresetClick()
{
    QWidget* owner = ui.ComboBoxPreset->window();
    const Preset* current = chosen();
    const std::optional<QString> answer =
        dialogs().askText(owner, tr("Save preset"), tr("Name of the preset:"),
                          current && !current->shipped ? current->name : QString());
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (QString why = checkPresetName(name); !why.isEmpty()) {
        dialogs().message(owner, tr("Save preset"), why, Dialogs::Icon::Warning);
        return;
    }
    if (const std::optional<Preset> existing = findPreset(name, folder_)) {
        const QString question =
            existing->shipped
                ? tr("\"%1\" comes with the program. Save your settings in its place? Deleting your preset "
                     "later brings the program's back.").arg(existing->name)
                : tr("A preset named \"%1\" exists already. Replace it?").arg(existing->name);
        if (!dialogs().confirm(owner, tr("Save preset"), question, tr("Replace")))
            return;
    }
    if (QString why = savePreset(Preset{name, CurrentLines()}, folder_); !why.isEmpty()) {
        dialogs().message(owner, tr("Save preset"), why, Dialogs::Icon::Warning);
        return;
    }
    Reload();
    selectByName(name);
}

void PresetController::RenamePresetClick()
{
    const Preset* current = chosen();
    if (!current || current->shipped)
        return;
    QWidget* owner = ui.ComboBoxPreset->window();
    const QString from = current->name;
    const std::optional<QString> answer = dialogs().askText(owner, tr("Rename preset"), tr("New name of the preset:"), from);
    if (!answer || answer->trimmed() == from)
        return;
    const QString to = answer->trimmed();
    if (QString why = renamePreset(from, to, folder_); !why.isEmpty()) {
        dialogs().message(owner, tr("Rename preset"), why, Dialogs::Icon::Warning);
        return;
    }
    Reload();
    selectByName(to);
}

void PresetController::DeletePresetClick()
{
    const Preset* current = chosen();
    if (!current || current->shipped)
        return;
    QWidget* owner = ui.ComboBoxPreset->window();
    const QString name = current->name;
    if (!dialogs().confirm(owner, tr("Delete preset"), tr("Delete the preset \"%1\"?").arg(name), tr("Delete")))
        return;
    if (QString why = deletePreset(name, folder_); !why.isEmpty()) {
        dialogs().message(owner, tr("Delete preset"), why, Dialogs::Icon::Warning);
        return;
    }
    Reload();
}
