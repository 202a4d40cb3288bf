#include "shared/widgets/controls.h"

#include "shared/widgets/palettecolors.h"
#include "shared/core/pathbytes.h"

#include <QDir>
#include <QStackedWidget>
#include <QTabWidget>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

// ---- LinkLabel ------------------------------------------------------------------------

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // A label shows and grabs its mnemonic only for a buddy: the link is its own.
    if (!QKeySequence::mnemonic(text).isEmpty())
        setBuddy(this);
    recolour();
}

bool LinkLabel::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut && buddy() == this) {
        emit clicked();
        return true;
    }
    return QLabel::event(e);
}

void LinkLabel::recolour()
{
    const QColor wanted = hovered_ ? linkHoverColor(palette()) : linkColor(palette());
    if (textColor() != wanted)
        setTextColor(wanted);
}

void LinkLabel::changeEvent(QEvent* e)
{
    // A new palette (the desktop switched to a dark theme, or the label moved under a
    // window with its own) may need other colours; recolour() only sets a changed one.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        recolour();
    QLabel::changeEvent(e);
}

const QColor& LinkLabel::navy()
{
    static const QColor c(0, 0, 128);
    return c;
}

const QColor& LinkLabel::red()
{
    static const QColor c(255, 0, 0);
    return c;
}

QColor LinkLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setTextColor(const QColor& c)
{
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    setPalette(p);
}

void LinkLabel::Label6MouseEnter()
{
    hovered_ = true;
    recolour();
}

void LinkLabel::Label6MouseLeave()
{
    hovered_ = false;
    recolour();
}

void LinkLabel::enterEvent(QEnterEvent* e)
{
    Label6MouseEnter();
    QLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent* e)
{
    Label6MouseLeave();
    QLabel::leaveEvent(e);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

// ---- TThinTrackBar, DriveComboBox --------------------------------------------------------

TThinTrackBar::TThinTrackBar(Qt::Orientation o, QWidget* parent) : QSlider(o, parent)
{
    // A track bar's defaults: no tick marks, arrow keys move by 1, page keys by 2.
    setTickPosition(QSlider::NoTicks);
    setSingleStep(1);
    setPageStep(2);
}

void TThinTrackBar::paintEvent(QPaintEvent*)
{
    // The style's groove may fill the part before the handle (a selection-like band):
    // draw a thin, unfilled channel instead, then the handle and tick marks as usual.
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    QRect channel;
    if (orientation() == Qt::Horizontal) {
        const int cy = handle.center().y();
        channel = QRect(groove.left() + 2, cy - 2, groove.width() - 4, 4);
    } else {
        const int cx = handle.center().x();
        channel = QRect(cx - 2, groove.top() + 2, 4, groove.height() - 4);
    }
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
    p.drawRect(channel.adjusted(0, 0, -1, -1));
    opt.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != QSlider::NoTicks) opt.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    // One file-system root here: there are no drive letters.
    addItem(QDir::rootPath());
    setCurrentIndex(0);
}

QString GridDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.typeId() == QMetaType::QString)
        return shownPath(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

// Report-style list: thin grid lines between the cells.
void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyledItemDelegate::paint(p, option, index);
        p->save();
        p->setPen(option.palette.color(QPalette::Midlight));
        const QRect r = option.rect;
        p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p->restore();
}

// ---- pages -----------------------------------------------------------------------------

namespace {
const char* const kNoPage = "zephraNoPageActive";
const char* const kNoPageHooked = "zephraNoPageHooked";
}  // namespace

int ActivePageIndex(const QTabWidget* pages)
{
    if (pages->property(kNoPage).toBool()) return -1;
    return pages->currentIndex();
}

void ShowNoPage(QTabWidget* pages)
{
    auto* stack = pages->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!stack) return;
    pages->setProperty(kNoPage, true);
    stack->hide();
    if (pages->property(kNoPageHooked).toBool()) return;
    pages->setProperty(kNoPageHooked, true);
    // Picking any tab, the marked one too, shows its page again.
    auto restore = [pages, stack] {
        if (!pages->property(kNoPage).toBool()) return;
        pages->setProperty(kNoPage, false);
        stack->show();
    };
    QObject::connect(pages, &QTabWidget::tabBarClicked, pages, restore);
    QObject::connect(pages, &QTabWidget::currentChanged, pages, restore);
}

