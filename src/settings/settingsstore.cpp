#include "settings/settingsstore.h"

#include "settings/core/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>

namespace {

enum class Kind { None, CheckBox, RadioButton, ComboBox, Edit, SpinBox };

// Exact class only: a drive list (a QComboBox subclass), sliders and memos do not count.
Kind kindOf(const QObject* o)
{
    const QMetaObject* m = o->metaObject();
    if (m == &QCheckBox::staticMetaObject) return Kind::CheckBox;
    if (m == &QRadioButton::staticMetaObject) return Kind::RadioButton;
    if (m == &QComboBox::staticMetaObject) return Kind::ComboBox;
    if (m == &QLineEdit::staticMetaObject) return Kind::Edit;
    if (m == &QDoubleSpinBox::staticMetaObject) return Kind::SpinBox;
    return Kind::None;
}

}  // namespace

SettingsStore::SettingsStore(MainWindowUi& ui, AppState& state, QObject* parent)
    : QObject(parent), ui_(ui), state_(state)
{
}

void SettingsStore::addLine(const QString& name, std::function<QString()> value,
                            std::function<void(const QString&)> restore)
{
    lines_.append({name, std::move(value), std::move(restore)});
}

QString SettingsStore::SettingsFilePath() const
{
    return state_.SettingsFolder + QStringLiteral("settings.dat");
}

QList<QWidget*> SettingsStore::SettingsControls(const QTabWidget* pages)
{
    QList<QWidget*> out;
    auto take = [&out](QObject* o) {
        if (kindOf(o) != Kind::None) out.append(static_cast<QWidget*>(o));
    };
    for (int i = 0; i < pages->count(); ++i) {
        for (QObject* child : pages->widget(i)->children()) {
            if (qobject_cast<QGroupBox*>(child)) {
                for (QObject* inner : child->children()) take(inner);
            } else {
                take(child);
            }
        }
    }
    // Then the controls outside the pages that are stored too (the player strip's target
    // mode), marked with the property storedSetting, in the order they were created.
    if (const QWidget* window = pages->window())
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->property("storedSetting").toBool() && !pages->isAncestorOf(w) && !out.contains(w))
                take(w);
    return out;
}

QString SettingsStore::ValueOf(const QWidget* control)
{
    switch (kindOf(control)) {
    case Kind::CheckBox:
    case Kind::RadioButton:
        return settingsfile::TruthText(static_cast<const QAbstractButton*>(control)->isChecked());
    case Kind::ComboBox:
        return QString::number(static_cast<const QComboBox*>(control)->currentIndex());
    case Kind::Edit:
        return static_cast<const QLineEdit*>(control)->text();
    case Kind::SpinBox:
        return QString::number(static_cast<const QDoubleSpinBox*>(control)->value(), 'f', 1);
    case Kind::None:
        break;
    }
    return {};
}

bool SettingsStore::Restore(QWidget* control, const QString& value)
{
    switch (kindOf(control)) {
    case Kind::CheckBox:
    case Kind::RadioButton: {
        const auto checked = settingsfile::ParseTruth(value);
        if (!checked) return false;
        // A radio that is the checked one of its group cannot be unchecked on its own: the
        // group keeps one checked radio until another one is checked.
        static_cast<QAbstractButton*>(control)->setChecked(*checked);
        return true;
    }
    case Kind::ComboBox: {
        const auto n = settingsfile::ParseIndex(value);
        if (!n) return false;
        auto* combo = static_cast<QComboBox*>(control);
        combo->setCurrentIndex(*n >= 0 && *n < combo->count() ? *n : -1);
        return true;
    }
    case Kind::Edit:
        static_cast<QLineEdit*>(control)->setText(value);
        return true;
    case Kind::SpinBox: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok) return false;
        static_cast<QDoubleSpinBox*>(control)->setValue(v);  // held within its range
        return true;
    }
    case Kind::None:
        break;
    }
    return false;
}

bool SettingsStore::SaveSettings()
{
    const QList<QWidget*> controls = SettingsControls(ui_.PageControl1);
    state_.SettingsLines.clear();
    for (const QWidget* c : controls) state_.SettingsLines.add(c->objectName() + QLatin1Char('=') + ValueOf(c));

    QList<QByteArray> encoded;
    for (const QString& line : state_.SettingsLines.items()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        encoded.append(settingsfile::EncodeLine(line.left(eq), line.mid(eq + 1)));
    }
    for (const Line& line : lines_)
        encoded.append(settingsfile::EncodeLine(line.name, line.value()));
    QSaveFile file(SettingsFilePath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = settingsfile::BuildFile(encoded);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SettingsStore::LoadSettings()
{
    const QString path = SettingsFilePath();
    if (!QFileInfo(path).isFile()) return;
    const QStringList lines = settingsfile::ReadSettingsLines(path);
    if (lines.isEmpty()) return;

    state_.SettingsLines.clear();
    for (const QString& line : lines) state_.SettingsLines.add(line);

    for (QWidget* c : SettingsControls(ui_.PageControl1)) {
        if (const auto value = settingsfile::FindValue(state_.SettingsLines.items(), c->objectName()))
            Restore(c, *value);
    }
    for (const Line& line : lines_)
        if (const auto value = settingsfile::FindValue(lines, line.name))
            line.restore(*value);
}
