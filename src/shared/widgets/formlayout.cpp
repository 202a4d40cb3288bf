/*
 * Builds a form's widgets, passing most of them with their names through named(), and supplies
 * item lists for drop-downs. Widgets are created under the given parent, which then owns them.
 * dropDown() selects by index, so the order of a list's items matters.
 */
#include "shared/widgets/formlayout.h"
#include "shared/core/tempokeylimits.h"

#include <QCoreApplication>

namespace form {

AnchorLayout* anchors(QWidget* parent, QSize layoutSize)
{
    return new AnchorLayout(parent, layoutSize);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    return named(new QPushButton(text, parent), name);
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

QLabel* heading(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = label(parent, name, text);
    // Starts from the label's own font, so only the weight changes.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items, int selected)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(false);  // pick an item only, never type
    c->addItems(items);
    // Must follow addItems(), which by itself selects the first item of an empty list; -1 leaves
    // nothing selected.
    c->setCurrentIndex(selected);
    return c;
}

QFrame* bevel(QWidget* parent, const char* name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* r = named(new QRadioButton(text, parent), name);
    r->setChecked(checked);
    return r;
}

// Links each widget to the one before it: a, b, c gives the pairs (a, b) and (b, c), and a single
// widget sets nothing.
void tabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* before = nullptr;
    for (QWidget* w : widgets) {
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

QStringList bitrateItems()
{
    return {"320 Kbps", "256 Kbps", "192 Kbps", "160 Kbps", "128 Kbps",
            "96 Kbps",  "80 Kbps",  "64 Kbps",  "48 Kbps",  "32 Kbps"};
}

QStringList keyItems()
{
    QStringList items;
    // Ascending without gaps, so that an item's index agrees with keyIndexOfShift(): -12 is at 0,
    // the original key at 12, +12 at 24. Only positive shifts get a "+" added, as a negative
    // number brings its own minus.
    for (int k = tempokey::kMinKeyShift; k <= tempokey::kMaxKeyShift; ++k) {
        // Read back by index only (the settings keep the index).
        if (k == tempokey::kMinKeyShift) items << QCoreApplication::translate("KeyShift", "-12 (Octave down)");
        else if (k == tempokey::kMaxKeyShift) items << QCoreApplication::translate("KeyShift", "+12 (Octave up)");
        else if (k == 0) items << QCoreApplication::translate("KeyShift", "Original Key");
        else if (k == 1 || k == -1) items << QCoreApplication::translate("KeyShift", "%1%2 semitone").arg(k > 0 ? "+" : "").arg(k);
        else items << QCoreApplication::translate("KeyShift", "%1%2 semitones").arg(k > 0 ? "+" : "").arg(k);
    }
    return items;
}
}  // namespace form
