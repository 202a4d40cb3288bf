// The control classes of the main window that Qt does not have as they are.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStyledItemDelegate>

// A label drawn as a link: navy text and a hand cursor, pure red while the pointer is over it;
// on a dark palette the palette's link colour and a light red, each kept readable on it.
// A mnemonic in its text ("&Help") clicks it from the keyboard.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    // The hover handlers every link shares: red under the pointer, navy again after.
    void Label6MouseEnter();
    void Label6MouseLeave();
    static const QColor& navy();
    static const QColor& red();
    QColor textColor() const;
    void setTextColor(const QColor& c);
signals:
    void clicked();
protected:
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
private:
    void recolour();
    bool hovered_ = false;
};

// A track bar without a selection band: a plain slider with a thin groove. In all else
// (range, position, orientation, tick marks, change signal) it is a standard slider.
class TThinTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TThinTrackBar(Qt::Orientation o, QWidget* parent = nullptr);
protected:
    void paintEvent(QPaintEvent* e) override;
};

// A drop-down list of drives ("a special drop-down list"): on this platform it lists the
// file-system root. A separate class so that it is not taken for a settings control.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);
};

// Report-style list: thin grid lines between the cells; a name's bytes that are not UTF-8
// shown as "\xE9" (the cell keeps the name itself, see pathbytes.h).
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

class QTabWidget;

// The page that is showing, or -1 when no page is active (see ShowNoPage).
int ActivePageIndex(const QTabWidget* pages);
// Leaves no page active: the page area stays empty until the user picks a tab (a tab
// widget always has a current tab, so its tab stays marked meanwhile).
void ShowNoPage(QTabWidget* pages);
