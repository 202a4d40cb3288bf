// Building blocks of the main window's pages: the anchored layout every page uses, the
// small constructors that create a named control, and the item lists the pages share.
// Every control gets its object name here: the names are the keys of the settings file.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace form {

// The size every page is laid out at (client coordinates of a tab page).
constexpr QSize kPageSize(555, 368);

// Controls sit at fixed rectangles inside a parent of a fixed layout size. Anchors say which
// edges keep their distance to the parent's edges when the parent changes size:
// left+right stretches horizontally, right alone moves with the right edge, and so on.
enum Anchor { AnLeft = 1, AnTop = 2, AnRight = 4, AnBottom = 8, AnTopLeft = AnLeft | AnTop,
              AnAll = AnLeft | AnTop | AnRight | AnBottom };

class AnchorLayout : public QLayout {
public:
    AnchorLayout(QWidget* parent, QSize layoutSize) : QLayout(parent), layoutSize_(layoutSize)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~AnchorLayout() override
    {
        for (auto& e : entries_) delete e.item;
    }

    void place(QWidget* w, QRect r, int anchors)
    {
        addChildWidget(w);
        entries_.push_back({new QWidgetItem(w), r, anchors});
        w->setGeometry(r);
        invalidate();
    }

    void addItem(QLayoutItem* item) override
    {
        QRect r = item->widget() ? item->widget()->geometry() : QRect();
        entries_.push_back({item, r, AnTopLeft});
    }
    int count() const override { return int(entries_.size()); }
    QLayoutItem* itemAt(int i) const override
    {
        return i >= 0 && i < count() ? entries_[size_t(i)].item : nullptr;
    }
    QLayoutItem* takeAt(int i) override
    {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* item = entries_[size_t(i)].item;
        entries_.erase(entries_.begin() + i);
        return item;
    }
    QSize sizeHint() const override { return layoutSize_; }
    QSize minimumSize() const override { return QSize(0, 0); }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        // Layout rectangles are relative to the whole parent (a group box's caption
        // included), so lay out in the parent's own rectangle.
        const QSize actual = parentWidget() ? parentWidget()->size() : rect.size();
        const int dw = actual.width() - layoutSize_.width();
        const int dh = actual.height() - layoutSize_.height();
        for (auto& e : entries_) {
            QRect r = e.rect;
            if ((e.anchors & AnLeft) && (e.anchors & AnRight)) r.setWidth(std::max(0, r.width() + dw));
            else if (e.anchors & AnRight) r.moveLeft(r.left() + dw);
            if ((e.anchors & AnTop) && (e.anchors & AnBottom)) r.setHeight(std::max(0, r.height() + dh));
            else if (e.anchors & AnBottom) r.moveTop(r.top() + dh);
            e.item->setGeometry(r);
        }
    }

private:
    struct Entry {
        QLayoutItem* item;
        QRect rect;  // at the layout size
        int anchors;
    };
    QSize layoutSize_;
    std::vector<Entry> entries_;
};

// A new AnchorLayout on parent, laid out at layoutSize.
AnchorLayout* anchors(QWidget* parent, QSize layoutSize);

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A push button, a label, a bold heading, a pick-only drop-down list with `selected`
// current, a sunken horizontal line, a radio button.
QPushButton* button(QWidget* parent, const char* name, const QString& text);
QLabel* label(QWidget* parent, const char* name, const QString& text);
QLabel* heading(QWidget* parent, const char* name, const QString& text);
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items, int selected);
QFrame* bevel(QWidget* parent, const char* name);
QRadioButton* radio(QWidget* parent, const char* name, const QString& text, bool checked);
// "48000 Hz" ... "8000 Hz"; "320 Kbps" ... "32 Kbps"; the 25 key changes, one octave down
// to one octave up.
QStringList bitrateItems();
// Tab moves through widgets in this order (the creation order is the settings file's).
void tabOrder(std::initializer_list<QWidget*> widgets);
QStringList keyItems();

}  // namespace form
