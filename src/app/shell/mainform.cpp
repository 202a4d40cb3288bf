/*
 * Builds a converter window's widget tree in code: four tab pages, a player strip below them and a
 * status bar, with pointers to the widgets stored in a MainFormUi. buildMainForm drives it,
 * calling one builder per page; a builder gives its container an AnchorLayout for a fixed design
 * size and places children in it at fixed rectangles, which the layout then moves or stretches as
 * the container changes size. The order in which controls are created matters as well as their
 * position, since the settings file visits them in that order. setBrowserFolder fills the two
 * lists of a small folder browser, first when its page is shown and later on user input. The
 * signal handlers hold the MainFormUi by reference, so it must live as long as the widgets.
 */
#include "app/shell/mainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

// ---- LinkLabel ------------------------------------------------------------------------

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // The label starts in the same state that leaving it with the pointer restores, so the hover
    // handlers need no remembered colour.
    setCursor(Qt::PointingHandCursor);
    setTextColor(navy());
}

const QColor& LinkLabel::navy()
{
    // A function-local static is built on first use and lives until the program ends, which is
    // what makes returning a reference to it valid.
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
    // The three groups get the same colour, so the link looks the same when its window loses focus
    // or it is disabled, and textColor() gives the same answer whichever group is current.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    setPalette(p);
}

void LinkLabel::Label6MouseEnter()
{
    setTextColor(red());
}

void LinkLabel::Label6MouseLeave()
{
    setTextColor(navy());
}

void LinkLabel::enterEvent(QEnterEvent* e)
{
    // The colour changes before the base class handles the event; leaveEvent mirrors this order.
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
    // The label that took the press also gets the release, even when the pointer has moved away.
    // Testing the position lets the user cancel a click by dragging off the label before letting
    // go.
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

// Replaces the slider's whole painting: the style supplies the geometry and draws the handle and
// ticks, while the channel between them is drawn by hand.
void TThinTrackBar::paintEvent(QPaintEvent*)
{
    // The style's groove may fill the part before the handle (a selection-like band):
    // draw a thin, unfilled channel instead, then the handle and tick marks as usual.
    QPainter p(this);
    // The option carries the current range, value and tick position, so the rectangles asked for
    // below match the slider as it stands now.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    QRect channel;
    if (orientation() == Qt::Horizontal) {
        // The channel is centred on the handle, not on the groove, so the two line up even when
        // tick marks push the handle to one side.
        const int cy = handle.center().y();
        // Four pixels thick and two pixels short of the groove at both ends: a groove from x 0
        // with width 300 gives a channel from x 2 with width 296.
        channel = QRect(groove.left() + 2, cy - 2, groove.width() - 4, 4);
    } else {
        const int cx = handle.center().x();
        channel = QRect(cx - 2, groove.top() + 2, 4, groove.height() - 4);
    }
    p.setPen(palette().color(QPalette::Dark));
    // A disabled slider takes the window colour, so its channel blends into the background and
    // leaves just the outline.
    p.setBrush(palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
    // A one-pixel outline covers one pixel more than the rectangle's width and height. Taking 1
    // off both keeps the channel at 4 pixels: a height of 3 paints 4 rows.
    p.drawRect(channel.adjusted(0, 0, -1, -1));
    // Leaving the groove out of the requested parts keeps the style from painting its own over the
    // channel just drawn.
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

namespace {

// ---- anchored placement ---------------------------------------------------------------
//
// Controls sit at fixed rectangles inside a parent of a fixed layout size. Anchors say which
// edges keep their distance to the parent's edges when the parent changes size:
// left+right stretches horizontally, right alone moves with the right edge, and so on.
enum Anchor { AnLeft = 1, AnTop = 2, AnRight = 4, AnBottom = 8, AnTopLeft = AnLeft | AnTop,
              AnAll = AnLeft | AnTop | AnRight | AnBottom };

// Lays out children from their design rectangles and anchor flags. It owns the layout items but
// not the widgets in them, which belong to their parent widget. Positions are worked out afresh
// from the design values on every pass, so repeated resizing leaves no drift.
class AnchorLayout : public QLayout {
public:
    AnchorLayout(QWidget* parent, QSize designed) : QLayout(parent), designed_(designed)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~AnchorLayout() override
    {
        // Deleting an item leaves its widget alive; the parent widget destroys that.
        for (auto& e : entries_) delete e.item;
    }

    // Adds a widget with its rectangle in the parent's design coordinates and a combination of
    // Anchor flags. The layout takes no part in creation order: that is set by when the widget was
    // constructed, not by when it is placed.
    void place(QWidget* w, QRect r, int anchors)
    {
        // Makes the widget a child of the layout's parent if it is not one already, since the
        // rectangle has meaning just in that parent's coordinates.
        addChildWidget(w);
        entries_.push_back({new QWidgetItem(w), r, anchors});
        // Gives the widget its design position at once, before the first layout pass has run.
        w->setGeometry(r);
        invalidate();
    }

    // Required by QLayout and used for items that come without a rectangle. The widget's present
    // geometry becomes its design rectangle, pinned to the top left; an item without a widget gets
    // an empty one. The layout takes ownership of the item.
    void addItem(QLayoutItem* item) override
    {
        QRect r = item->widget() ? item->widget()->geometry() : QRect();
        entries_.push_back({item, r, AnTopLeft});
    }
    int count() const override { return int(entries_.size()); }
    QLayoutItem* itemAt(int i) const override
    {
        // QLayout's own code walks the items by index until it gets null, so an index past the end
        // must give null and not fail.
        return i >= 0 && i < count() ? entries_[size_t(i)].item : nullptr;
    }
    // Hands the item over to the caller, who must delete it; once erased here, the destructor no
    // longer reaches it. Items after it move down by one index.
    QLayoutItem* takeAt(int i) override
    {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* item = entries_[size_t(i)].item;
        entries_.erase(entries_.begin() + i);
        return item;
    }
    QSize sizeHint() const override { return designed_; }
    // Zero lets the parent shrink below its design size; the controls then overlap or collapse
    // instead of holding the window open.
    QSize minimumSize() const override { return QSize(0, 0); }

    // Applies the difference between the parent's actual and design size to the items. With a
    // design of 539x336 and an actual size of 639x386, dw is 100 and dh is 50: a rectangle (8, 20,
    // 420, 308) anchored on all sides becomes 520x358 at the same corner, and one at x 436
    // anchored top and right moves to x 536.
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        // Layout rectangles are relative to the whole parent (a group box's caption
        // included), so lay out in the parent's own rectangle.
        const QSize actual = parentWidget() ? parentWidget()->size() : rect.size();
        const int dw = actual.width() - designed_.width();
        const int dh = actual.height() - designed_.height();
        for (auto& e : entries_) {
            // Starts from the design rectangle, not the widget's current one; otherwise the full
            // difference would be added again on each pass.
            QRect r = e.designed;
            // Shrinking can take more than the control has: a width of 420 with dw at -500 would
            // be -80, so it stops at 0. An item anchored on neither side horizontally is treated
            // like one anchored left.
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
        QRect designed;
        int anchors;
    };
    QSize designed_;
    std::vector<Entry> entries_;
};

// Constructing the layout with a parent installs it on that widget, which then owns it. A widget
// can have one top-level layout, so call this once per container, with the size its children's
// rectangles were written for.
AnchorLayout* anchors(QWidget* parent, QSize designed)
{
    return new AnchorLayout(parent, designed);
}

// Report-style list: thin grid lines between the cells.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell is painted first so that the lines lie on top of its background and selection
        // colour.
        QStyledItemDelegate::paint(p, option, index);
        // The view passes the same painter from cell to cell, so the pen has to be put back
        // afterwards.
        p->save();
        p->setPen(option.palette.color(QPalette::Midlight));
        const QRect r = option.rect;
        // Drawing just the right and bottom edges gives single lines between neighbouring cells;
        // drawing all four would double them.
        p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p->restore();
    }
};

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    return named(new QPushButton(text, parent), name);
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

// Takes the label's own font and changes nothing but the weight, so family and size stay as they
// were.
QLabel* heading(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = label(parent, name, text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The selected value is an index into items, so it has to be changed together with the list: 1 in
// sampleRates() is "44100 Hz", 4 in designedBitrates() is "128 Kbps".
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items, int selected)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(false);  // pick an item only, never type
    c->addItems(items);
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

// Radio buttons with the same parent exclude each other, so the parent given here decides the
// group. That is why the format boxes can each hold their own Stereo/Mono pair without further
// wiring.
QRadioButton* radio(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* r = named(new QRadioButton(text, parent), name);
    r->setChecked(checked);
    return r;
}

QStringList sampleRates()
{
    return {"48000 Hz", "44100 Hz", "32000 Hz", "22050 Hz", "16000 Hz", "11025 Hz", "8000 Hz"};
}

QStringList designedBitrates()
{
    return {"320 Kbps", "256 Kbps", "192 Kbps", "160 Kbps", "128 Kbps",
            "96 Kbps",  "80 Kbps",  "64 Kbps",  "48 Kbps",  "32 Kbps"};
}

// Makes 25 entries for shifts from -12 to +12, where the list index is the shift plus 12. Index 12
// is therefore "Original Key", which the player strip selects at start, and a reader of the list
// gets the shift back by taking 12 off.
QStringList keyItems()
{
    QStringList items;
    for (int i = 0; i <= 24; ++i) {
        const int k = i - 12;
        // The ends, zero and the singular have their own texts. A negative number brings its own
        // minus sign, so just the plus is added: index 13 gives "+1 semitone", index 5 gives "-7
        // semitones".
        if (k == -12) items << "-12 (Octave down)";
        else if (k == 12) items << "+12 (Octave up)";
        else if (k == 0) items << "Original Key";
        else if (k == 1 || k == -1) items << QString("%1%2 semitone").arg(k > 0 ? "+" : "").arg(k);
        else items << QString("%1%2 semitones").arg(k > 0 ? "+" : "").arg(k);
    }
    return items;
}

// Layout sizes of the containers (client coordinates).
constexpr int kClientW = 571;
constexpr int kClientH = 509;
constexpr int kStatusH = 22;
// The client area less the status bar, 571x487. If the bar's height changes, the central widget's
// design size follows.
constexpr QSize kCentral(kClientW, kClientH - kStatusH);
// The tab control is 563x398, and what is left for a page depends on the style's frame and tab
// bar. Where a page differs from this size, the anchors absorb the difference.
constexpr QSize kPage(555, 368);

// The group box and the list stretch with the page, while the button column keeps its distance to
// the right edge. CheckBox3 follows the bottom edge too, so the gap above it grows.
void buildFilesPage(QWidget* page, MainFormUi& ui)
{
    auto* lay = anchors(page, kPage);
    ui.Label3 = heading(page, "Label3", "Step 1: Choose source files");
    lay->place(ui.Label3, QRect(8, 6, 400, 16), AnTopLeft);

    ui.GroupBox2 = named(new QGroupBox("Source files", page), "GroupBox2");
    lay->place(ui.GroupBox2, QRect(8, 26, 539, 336), AnAll);
    QGroupBox* g = ui.GroupBox2;
    auto* gl = anchors(g, QSize(539, 336));

    ui.ListView1 = named(new QTreeWidget(g), "ListView1");
    QTreeWidget* lv = ui.ListView1;
    lv->setColumnCount(3);
    lv->setHeaderLabels({"File", "Length", "Path"});
    lv->setColumnWidth(0, 200);
    lv->setColumnWidth(1, 50);
    lv->setColumnWidth(2, 300);
    // The columns keep the widths set above. Together they take 550 pixels in a list 420 wide, so
    // the path column is reached by scrolling sideways.
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionsClickable(true);
    lv->header()->setSectionsMovable(false);
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    // Lets the view measure one row and use its height for the rest, which matters with many
    // files; it holds as long as the rows are all equally tall.
    lv->setUniformRowHeights(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted along with the list.
    lv->setItemDelegate(new GridDelegate(lv));
    {
        // The selection stays highlighted when the list loses the focus.
        QPalette p = lv->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
        lv->setPalette(p);
    }
    gl->place(lv, QRect(8, 20, 420, 308), AnAll);

    // The column ends at 436 + 95 = 531, 8 pixels inside the 539 wide box, and starts 8 pixels
    // after the list, which ends at 428.
    const int bx = 436, bw = 95, bh = 25;
    ui.BitBtn2 = button(g, "BitBtn2", "Add files...");
    gl->place(ui.BitBtn2, QRect(bx, 20, bw, bh), AnTop | AnRight);
    ui.Bevel1 = bevel(g, "Bevel1");
    gl->place(ui.Bevel1, QRect(bx, 50, bw, 2), AnTop | AnRight);
    ui.BitBtn3 = button(g, "BitBtn3", "Remove");
    gl->place(ui.BitBtn3, QRect(bx, 56, bw, bh), AnTop | AnRight);
    ui.BitBtn4 = button(g, "BitBtn4", "Remove all");
    gl->place(ui.BitBtn4, QRect(bx, 84, bw, bh), AnTop | AnRight);
    ui.Bevel2 = bevel(g, "Bevel2");
    gl->place(ui.Bevel2, QRect(bx, 114, bw, 2), AnTop | AnRight);
    ui.BitBtn5 = button(g, "BitBtn5", "Check all");
    gl->place(ui.BitBtn5, QRect(bx, 120, bw, bh), AnTop | AnRight);
    ui.BitBtn6 = button(g, "BitBtn6", "Uncheck all");
    gl->place(ui.BitBtn6, QRect(bx, 148, bw, bh), AnTop | AnRight);
    ui.BitBtn7 = button(g, "BitBtn7", "Invert");
    gl->place(ui.BitBtn7, QRect(bx, 176, bw, bh), AnTop | AnRight);
    ui.Bevel3 = bevel(g, "Bevel3");
    gl->place(ui.Bevel3, QRect(bx, 206, bw, 2), AnTop | AnRight);
    // CheckBox3 precedes ComboBox1: the settings file visits them in this order.
    ui.CheckBox3 = named(new QCheckBox("Show path", g), "CheckBox3");
    gl->place(ui.CheckBox3, QRect(bx, 306, bw, 20), AnRight | AnBottom);
    ui.Label8 = label(g, "Label8", "New format:");
    gl->place(ui.Label8, QRect(bx, 214, bw, 16), AnTop | AnRight);
    ui.ComboBox1 = dropDown(g, "ComboBox1", {"Wav", "Mp3", "Wma", "Ogg"}, 0);
    gl->place(ui.ComboBox1, QRect(bx, 232, bw, 24), AnTop | AnRight);
    ui.BitBtn9 = button(g, "BitBtn9", "Convert");
    ui.BitBtn9->setEnabled(false);
    gl->place(ui.BitBtn9, QRect(bx, 264, bw, 30), AnTop | AnRight);
}

// A format box and the layout inside it, passed around together: new controls need the box as
// parent and the layout for their position. Neither pointer owns its target.
struct FormatRow {
    QGroupBox* box;
    AnchorLayout* lay;
};

// The box's outer size is also the design size of its inner layout. Because the box is pinned to
// the top left and does not stretch, its controls stay where they are placed.
FormatRow formatBox(QWidget* page, AnchorLayout* pageLay, const char* name, const QString& title, QRect r)
{
    auto* box = named(new QGroupBox(title, page), name);
    pageLay->place(box, r, AnTopLeft);
    return {box, anchors(box, r.size())};
}

// Column positions inside a format group box.
constexpr int kRateX = 12, kChanX = 150, kRateW = 110, kBitX = 320, kBitW = 110;
constexpr int kLabelY = 17, kCtlY = 34;

// Fills four boxes that share the same columns, using small helpers that create a control in a box
// and place it in one step. The helpers create the widget when called, so the order of the calls
// is the order of creation.
void buildFormatPage(QWidget* page, MainFormUi& ui)
{
    auto* lay = anchors(page, kPage);
    ui.Label5 = heading(page, "Label5", "Step 2: Set new format parameters");
    lay->place(ui.Label5, QRect(8, 6, 400, 16), AnTopLeft);
    ui.Label19 = named(new LinkLabel("Reset all", page), "Label19");
    ui.Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->place(ui.Label19, QRect(467, 6, 80, 16), AnTopLeft);

    auto colLabel = [](FormatRow& row, const char* name, const QString& text, int x) {
        QLabel* l = label(row.box, name, text);
        row.lay->place(l, QRect(x, kLabelY, 120, 16), AnTopLeft);
        return l;
    };
    auto rateList = [](FormatRow& row, const char* name) {
        QComboBox* c = dropDown(row.box, name, sampleRates(), 1);
        row.lay->place(c, QRect(kRateX, kCtlY, kRateW, 24), AnTopLeft);
        return c;
    };
    auto channel = [](FormatRow& row, const char* name, const QString& text, bool checked, int dx) {
        QRadioButton* r = radio(row.box, name, text, checked);
        // An offset of 0 means the first button of the pair. It runs from x 150 to 222, and the
        // second, with offset 76, starts at x 226.
        row.lay->place(r, QRect(kChanX + dx, kCtlY + 2, dx ? 70 : 72, 20), AnTopLeft);
        return r;
    };
    auto bitList = [](FormatRow& row, const char* name) {
        QComboBox* c = dropDown(row.box, name, designedBitrates(), 4);
        row.lay->place(c, QRect(kBitX, kCtlY, kBitW, 24), AnTopLeft);
        return c;
    };

    // Creation order inside each box is the settings file's visiting order.
    FormatRow wav = formatBox(page, lay, "GroupBox4", "Wav settings", QRect(8, 26, 539, 66));
    ui.GroupBox4 = wav.box;
    ui.Label11 = colLabel(wav, "Label11", "Sample rate:", kRateX);
    ui.Label12 = colLabel(wav, "Label12", "Channels:", kChanX);
    ui.ComboBox2 = rateList(wav, "ComboBox2");
    ui.RadioButton9 = channel(wav, "RadioButton9", "Stereo", true, 0);
    ui.RadioButton10 = channel(wav, "RadioButton10", "Mono", false, 76);

    FormatRow mp3 = formatBox(page, lay, "GroupBox5", "Mp3 settings", QRect(8, 96, 539, 66));
    ui.GroupBox5 = mp3.box;
    ui.Label13 = colLabel(mp3, "Label13", "Sample rate:", kRateX);
    ui.Label14 = colLabel(mp3, "Label14", "Channels:", kChanX);
    ui.Label15 = colLabel(mp3, "Label15", "Bitrate:", kBitX);
    // The radio buttons come before the lists here, unlike in the Wav box, and the Wma box starts
    // with its bitrate list. Making the boxes alike would change the visiting order.
    ui.RadioButton3 = channel(mp3, "RadioButton3", "Stereo", true, 0);
    ui.RadioButton4 = channel(mp3, "RadioButton4", "Mono", false, 76);
    ui.ComboBox5 = rateList(mp3, "ComboBox5");
    ui.ComboBox6 = bitList(mp3, "ComboBox6");

    FormatRow wma = formatBox(page, lay, "GroupBox6", "Wma settings", QRect(8, 166, 539, 66));
    ui.GroupBox6 = wma.box;
    ui.Label16 = colLabel(wma, "Label16", "Sample rate:", kRateX);
    ui.Label17 = colLabel(wma, "Label17", "Channels:", kChanX);
    ui.Label18 = colLabel(wma, "Label18", "Bitrate:", kBitX);
    ui.ComboBox3 = bitList(wma, "ComboBox3");
    ui.ComboBox7 = rateList(wma, "ComboBox7");
    ui.RadioButton5 = channel(wma, "RadioButton5", "Stereo", true, 0);
    ui.RadioButton6 = channel(wma, "RadioButton6", "Mono", false, 76);

    FormatRow ogg = formatBox(page, lay, "GroupBox8", "Ogg settings", QRect(8, 236, 539, 94));
    ui.GroupBox8 = ogg.box;
    ui.Label20 = colLabel(ogg, "Label20", "Sample rate:", kRateX);
    ui.Label21 = colLabel(ogg, "Label21", "Channels:", kChanX);
    ui.ComboBox10 = rateList(ogg, "ComboBox10");
    ui.RadioButton11 = channel(ogg, "RadioButton11", "Stereo", true, 0);
    ui.RadioButton12 = channel(ogg, "RadioButton12", "Mono", false, 76);
    ui.ThinTrackBar3 = named(new TThinTrackBar(Qt::Horizontal, ogg.box), "ThinTrackBar3");
    // Both ends count, so there are 12 positions and, with a tick interval of 1, 12 ticks.
    ui.ThinTrackBar3->setRange(-1, 10);
    ui.ThinTrackBar3->setValue(3);
    ui.ThinTrackBar3->setTickPosition(QSlider::TicksBelow);
    ui.ThinTrackBar3->setTickInterval(1);
    ogg.lay->place(ui.ThinTrackBar3, QRect(kBitX - 4, 26, 180, 32), AnTopLeft);
    // The text repeats the start value set on the track bar above; change both together.
    ui.Label23 = label(ogg.box, "Label23", "3");
    ogg.lay->place(ui.Label23, QRect(kBitX + 182, 34, 30, 16), AnTopLeft);
    ui.Label22 = label(ogg.box, "Label22",
                       "Specify quality, between -1 (very low) and 10 (very high) instead of specifying "
                       "a particular bitrate. The default quality level is 3.");
    ui.Label22->setWordWrap(true);
    ui.Label22->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ogg.lay->place(ui.Label22, QRect(kRateX, 62, 515, 28), AnTopLeft);

    // The stretcher for tempo and key; on the page itself, so stored after the format boxes.
    ui.Label26 = label(page, "Label26", "Tempo and key:");
    // The extra 8 is the left edge of the format boxes: 8 + 12 = 20 puts this label in line with
    // the first column inside them, although it sits on the page itself.
    lay->place(ui.Label26, QRect(8 + kRateX, 340, 100, 16), AnTopLeft);
    ui.ComboBox11 = dropDown(page, "ComboBox11", {"High quality", "Fast"}, 0);
    lay->place(ui.ComboBox11, QRect(8 + kRateX + 100, 336, kRateW + 20, 24), AnTopLeft);
    ui.Label28 = label(page, "Label28", "High quality sounds cleaner; Fast converts sooner.");
    lay->place(ui.Label28, QRect(8 + kRateX + 240, 340, 290, 16), AnTopLeft);
}

void buildDestinationPage(QWidget* page, MainFormUi& ui)
{
    auto* lay = anchors(page, kPage);
    ui.Label4 = heading(page, "Label4", "Step 3: Choose destination folder");
    lay->place(ui.Label4, QRect(8, 6, 400, 16), AnTopLeft);

    ui.GroupBox1 = named(new QGroupBox("Destination folder", page), "GroupBox1");
    lay->place(ui.GroupBox1, QRect(8, 26, 539, 212), AnTopLeft);
    QGroupBox* g = ui.GroupBox1;
    auto* gl = anchors(g, QSize(539, 212));

    ui.RadioButton1 = radio(g, "RadioButton1", "Same as file's source folder", true);
    gl->place(ui.RadioButton1, QRect(12, 22, 400, 20), AnTopLeft);
    ui.RadioButton2 = radio(g, "RadioButton2", "Other folder", false);
    gl->place(ui.RadioButton2, QRect(12, 46, 400, 20), AnTopLeft);
    ui.Edit1 = named(new QLineEdit(g), "Edit1");
    // Read-only keeps the user from typing a path; the text can still be set from code.
    ui.Edit1->setReadOnly(true);
    // The edit and the browse button start disabled to match the radio buttons, where "Other
    // folder" is not selected.
    ui.Edit1->setEnabled(false);
    gl->place(ui.Edit1, QRect(30, 71, 398, 24), AnTopLeft);
    ui.BitBtn1 = button(g, "BitBtn1", "Browse");
    ui.BitBtn1->setEnabled(false);
    gl->place(ui.BitBtn1, QRect(436, 70, 91, 26), AnTopLeft);
    ui.CheckBox1 = named(new QCheckBox("Overwrite existing files", g), "CheckBox1");
    ui.CheckBox1->setChecked(true);
    gl->place(ui.CheckBox1, QRect(12, 106, 400, 20), AnTopLeft);
    ui.Label7 = label(g, "Label7", "This program will NEVER delete/overwrite original files!");
    {
        QFont f = ui.Label7->font();
        f.setBold(true);
        ui.Label7->setFont(f);
    }
    gl->place(ui.Label7, QRect(12, 136, 515, 16), AnTopLeft);
    ui.Label25 = label(g, "Label25",
                       "For conversion to same file format (mp3->mp3 with different tempo for example) "
                       "please choose \"other folder\" option for destination,otherwise an \"converted\" tag "
                       "will be added to the end of converted filename.");
    ui.Label25->setWordWrap(true);
    ui.Label25->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gl->place(ui.Label25, QRect(12, 158, 515, 48), AnTopLeft);
}

void buildTestPage(QWidget* page, MainFormUi& ui)
{
    auto* lay = anchors(page, kPage);
    ui.lbTitle = label(page, "lbTitle", QString());
    lay->place(ui.lbTitle, QRect(8, 6, 539, 16), AnTopLeft);
    ui.btnOpen = button(page, "btnOpen", "click here to open a file...");
    lay->place(ui.btnOpen, QRect(8, 24, 250, 25), AnTopLeft);
    ui.Button1 = button(page, "Button1", "export wav");
    lay->place(ui.Button1, QRect(264, 24, 90, 25), AnTopLeft);
    ui.Button4 = button(page, "Button4", "play");
    lay->place(ui.Button4, QRect(360, 24, 60, 25), AnTopLeft);
    ui.Button5 = button(page, "Button5", "stop");
    lay->place(ui.Button5, QRect(426, 24, 60, 25), AnTopLeft);

    ui.ScrollBar1 = named(new QScrollBar(Qt::Horizontal, page), "ScrollBar1");
    ui.ScrollBar1->setRange(-12, 12);
    ui.ScrollBar1->setValue(0);
    lay->place(ui.ScrollBar1, QRect(8, 58, 200, 17), AnTopLeft);
    ui.Label2 = label(page, "Label2", "Label2");
    lay->place(ui.Label2, QRect(216, 58, 80, 16), AnTopLeft);
    ui.ScrollBar2 = named(new QScrollBar(Qt::Horizontal, page), "ScrollBar2");
    ui.ScrollBar2->setRange(25, 200);
    ui.ScrollBar2->setValue(100);
    lay->place(ui.ScrollBar2, QRect(8, 82, 200, 17), AnTopLeft);
    ui.Button6 = button(page, "Button6", "get tempo");
    lay->place(ui.Button6, QRect(216, 78, 90, 25), AnTopLeft);
    ui.Button8 = button(page, "Button8", "Button8");
    lay->place(ui.Button8, QRect(312, 78, 90, 25), AnTopLeft);

    // ComboBox8, ComboBox9, Edit4, Edit3: this order is the settings file's visiting order.
    ui.ComboBox8 = dropDown(page, "ComboBox8",
                            {"320 Kbps", "256 Kbps", "192 Kbps", "160 Kbps", "128 Kbps", "112 Kbps",
                             "96 Kbps", "80 Kbps", "64 Kbps", "48 Kbps", "32 Kbps"},
                            4);
    lay->place(ui.ComboBox8, QRect(8, 110, 100, 24), AnTopLeft);
    // This list starts at 160 Kbps, so index 1 is "128 Kbps", the same rate that index 4 selects
    // in ComboBox8. The two lists' indices are not interchangeable.
    ui.ComboBox9 = dropDown(page, "ComboBox9",
                            {"160 Kbps", "128 Kbps", "112 Kbps", "96 Kbps", "80 Kbps", "64 Kbps",
                             "48 Kbps", "32 Kbps", "24 Kbps", "16 Kbps", "8 Kbps"},
                            1);
    lay->place(ui.ComboBox9, QRect(114, 110, 100, 24), AnTopLeft);
    ui.Label24 = label(page, "Label24", "za ogg quality");
    lay->place(ui.Label24, QRect(222, 114, 96, 16), AnTopLeft);
    ui.Edit4 = named(new QLineEdit("3", page), "Edit4");
    lay->place(ui.Edit4, QRect(320, 110, 40, 24), AnTopLeft);
    ui.Edit3 = named(new QLineEdit("Edit3", page), "Edit3");
    lay->place(ui.Edit3, QRect(8, 140, 539, 24), AnTopLeft);

    ui.GroupBoxSoundfont = named(new QGroupBox("Soundfonf", page), "GroupBoxSoundfont");
    lay->place(ui.GroupBoxSoundfont, QRect(8, 170, 180, 44), AnTopLeft);
    {
        auto* gl = anchors(ui.GroupBoxSoundfont, QSize(180, 44));
        ui.LabelSoundfont = label(ui.GroupBoxSoundfont, "LabelSoundfont", "no soundfont");
        gl->place(ui.LabelSoundfont, QRect(10, 20, 160, 16), AnTopLeft);
    }
    ui.GroupBoxReverb = named(new QGroupBox("Reverb", page), "GroupBoxReverb");
    lay->place(ui.GroupBoxReverb, QRect(8, 218, 64, 144), AnTopLeft);
    {
        auto* gl = anchors(ui.GroupBoxReverb, QSize(64, 144));
        ui.tbrReverb = named(new QSlider(Qt::Vertical, ui.GroupBoxReverb), "tbrReverb");
        ui.tbrReverb->setRange(0, 20);
        gl->place(ui.tbrReverb, QRect(20, 20, 24, 118), AnTopLeft);
    }
    ui.Memo1 = named(new QPlainTextEdit(page), "Memo1");
    ui.Memo1->setPlainText("320 Kbps\n256 Kbps\n192 Kbps\n160 Kbps\n128 Kbps\n112 Kbps\n96 Kbps\n"
                           "80 Kbps\n64 Kbps\n48 Kbps\n32 Kbps\n24 Kbps\n16 Kbps\n8 Kbps");
    ui.Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->place(ui.Memo1, QRect(78, 222, 110, 140), AnTopLeft);

    auto* drive = named(new DriveComboBox(page), "DriveComboBox1");
    ui.DriveComboBox1 = drive;
    lay->place(drive, QRect(196, 170, 160, 24), AnTopLeft);
    ui.DirectoryListBox1 = named(new QListWidget(page), "DirectoryListBox1");
    lay->place(ui.DirectoryListBox1, QRect(196, 198, 160, 164), AnTopLeft);
    ui.FileListBox1 = named(new QListWidget(page), "FileListBox1");
    ui.FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->place(ui.FileListBox1, QRect(362, 170, 185, 192), AnTopLeft);
}

// Adds the player controls straight to the central widget, below the tab control, which ends at 4
// + 398 = 402. All of them follow the bottom edge; the play controls stay at the left, and volume,
// key and tempo move with the right edge. None of them stretches.
void buildPlayerStrip(QWidget* central, AnchorLayout* lay, MainFormUi& ui)
{
    const int top = 408;
    ui.BitBtn10 = button(central, "BitBtn10", "Play");
    lay->place(ui.BitBtn10, QRect(8, top, 80, 26), AnLeft | AnBottom);
    ui.BitBtn11 = button(central, "BitBtn11", "Stop");
    lay->place(ui.BitBtn11, QRect(94, top, 80, 26), AnLeft | AnBottom);
    ui.ThinTrackBar1 = named(new TThinTrackBar(Qt::Horizontal, central), "ThinTrackBar1");
    ui.ThinTrackBar1->setRange(0, 100);
    ui.ThinTrackBar1->setValue(0);
    lay->place(ui.ThinTrackBar1, QRect(8, top + 36, 300, 24), AnLeft | AnBottom);

    ui.Label27 = named(new LinkLabel("Vol", central), "Label27");
    ui.Label27->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    lay->place(ui.Label27, QRect(326, top, 30, 16), AnRight | AnBottom);
    ui.ThinTrackBar4 = named(new TThinTrackBar(Qt::Vertical, central), "ThinTrackBar4");
    ui.ThinTrackBar4->setRange(0, 100);
    ui.ThinTrackBar4->setValue(50);
    lay->place(ui.ThinTrackBar4, QRect(330, top + 18, 22, 58), AnRight | AnBottom);

    ui.Label9 = named(new LinkLabel("Key", central), "Label9");
    lay->place(ui.Label9, QRect(366, top, 60, 16), AnRight | AnBottom);
    // Index 12 is a shift of zero in keyItems().
    ui.ComboBox4 = dropDown(central, "ComboBox4", keyItems(), 12);
    lay->place(ui.ComboBox4, QRect(366, top + 17, 197, 24), AnRight | AnBottom);
    ui.Label1 = named(new LinkLabel("Tempo 100%", central), "Label1");
    lay->place(ui.Label1, QRect(366, top + 52, 82, 16), AnRight | AnBottom);
    ui.ThinTrackBar2 = named(new TThinTrackBar(Qt::Horizontal, central), "ThinTrackBar2");
    // The start value set next has to agree with the "Tempo 100%" caption above.
    ui.ThinTrackBar2->setRange(50, 200);
    ui.ThinTrackBar2->setValue(100);
    lay->place(ui.ThinTrackBar2, QRect(448, top + 48, 115, 24), AnRight | AnBottom);
}

}  // namespace

// The whole client area, 571x509, with the status bar included.
QSize designedClientSize()
{
    return QSize(kClientW, kClientH);
}

namespace {

// Runs an action once, the first time the watched widget is shown.
class FirstShowAction : public QObject {
public:
    // Being a child of the watched widget, the object is deleted with it. Construction does not
    // start the watching: the caller still has to install it as an event filter on the same
    // widget.
    FirstShowAction(QWidget* watched, std::function<void()> action) : QObject(watched), action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && action) {
            watched->removeEventFilter(this);
            // The member is emptied before the action runs, so a further show event raised from
            // inside the action finds nothing to run. The action's captures are released as soon
            // as it returns.
            std::exchange(action, nullptr)();
        }
        // The base class returns false, so the show event still reaches the widget, after the
        // action has finished.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action;
};

}  // namespace

// Lists a folder in the two browser lists. A folder that does not exist, or lists not yet built,
// ends the call before anything is cleared, so the previous contents stay. Items show a short name
// and keep the full path under Qt::UserRole, which is what the activation handler reads.
void setBrowserFolder(MainFormUi& ui, const QString& folder)
{
    if (!ui.DirectoryListBox1 || !ui.FileListBox1) return;
    QDir dir(folder);
    if (!dir.exists()) return;
    const QString current = dir.absolutePath();

    QListWidget* dirs = ui.DirectoryListBox1;
    // This deletes the items, so no pointer to one of them may be used after a call to this
    // function.
    dirs->clear();
    // The chain from the root down to the current folder, then the sub-folders.
    QStringList chain;
    // Climbs from the current folder and puts each parent in front: for /home/music the chain
    // becomes "/", "/home", "/home/music". The climb also ends when cdUp() fails, which leaves a
    // shorter chain instead of an endless loop.
    for (QDir d(current);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // dirName() is empty for the root, so its path serves as the name.
        const QString name = QDir(path).isRoot() ? path : QDir(path).dirName();
        // Two spaces per level show the depth: for /home/music, "home" gets two and "music" four,
        // and the sub-folders listed after it get six. Passing the list as parent appends the
        // item.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirs);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Must run before the sub-folders are added, while the last row is still the current folder.
    dirs->setCurrentRow(dirs->count() - 1);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, dirs);
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    }
    // Records which folder is shown. The first-show action in buildMainForm also takes its
    // presence as the sign that a folder has already been listed.
    dirs->setProperty("directory", current);

    QListWidget* files = ui.FileListBox1;
    files->clear();
    // QDir matches name filters without regard to case unless told otherwise, so "SONG.MID" is
    // listed too.
    const QStringList names =
        dir.entryList({"*.mid", "*.kar"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, files);
        item->setData(Qt::UserRole, dir.absoluteFilePath(n));
    }
    files->setProperty("directory", current);
}

// Builds everything into the given window and stores the pointers in ui. Both later handlers and
// the first-show action keep a reference to ui, so it must not be a temporary or be destroyed
// before the window's widgets. The timer is created but not started here.
void buildMainForm(QMainWindow* window, MainFormUi& ui)
{
    ui.TForm1 = window;
    window->setObjectName("TForm1");
    window->setWindowTitle("Norvale Audio Converter");
    {
        // The platform's UI font at a fixed pixel size that fits the fixed layout (the
        // layout does not scale with the font).
        QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        f.setPixelSize(11);
        window->setFont(f);
    }

    auto* central = named(new QWidget(window), "CentralWidget");
    window->setCentralWidget(central);
    auto* lay = anchors(central, kCentral);

    ui.PageControl1 = named(new QTabWidget(central), "PageControl1");
    lay->place(ui.PageControl1, QRect(4, 4, 563, 398), AnAll);
    // The pages are created without a parent and filled first; addTab() below hands them to the
    // tab widget, which from then on is responsible for deleting them.
    ui.TabSheet2 = named(new QWidget, "TabSheet2");
    ui.TabSheet3 = named(new QWidget, "TabSheet3");
    ui.TabSheet4 = named(new QWidget, "TabSheet4");
    ui.TabSheet1 = named(new QWidget, "TabSheet1");
    buildFilesPage(ui.TabSheet2, ui);
    buildFormatPage(ui.TabSheet3, ui);
    buildDestinationPage(ui.TabSheet4, ui);
    buildTestPage(ui.TabSheet1, ui);
    ui.PageControl1->addTab(ui.TabSheet2, "1. Files   ");
    ui.PageControl1->addTab(ui.TabSheet3, "2. New Format Settings");
    ui.PageControl1->addTab(ui.TabSheet4, "3. Destination");
    ui.PageControl1->addTab(ui.TabSheet1, "TabSheet1");
    ui.PageControl1->setCurrentIndex(0);

    // The links sit at the top right, beside the tabs.
    ui.Panel5 = named(new QWidget(central), "Panel5");
    lay->place(ui.Panel5, QRect(461, 2, 106, 20), AnTop | AnRight);
    {
        auto* pl = anchors(ui.Panel5, QSize(106, 20));
        ui.Label6 = named(new LinkLabel("Help", ui.Panel5), "Label6");
        ui.Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pl->place(ui.Label6, QRect(0, 2, 50, 16), AnTopLeft);
        ui.Label10 = named(new LinkLabel("About", ui.Panel5), "Label10");
        ui.Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pl->place(ui.Label10, QRect(56, 2, 46, 16), AnTopLeft);
    }
    // The panel covers y 2 to 22 and the tab control begins at y 4, so the two overlap. The panel
    // has to be on top for its links to be seen and clicked.
    ui.Panel5->raise();

    buildPlayerStrip(central, lay, ui);

    ui.StatusBar1 = named(new QStatusBar(window), "StatusBar1");
    // The fixed height is the one subtracted for the central widget's design size, so at the
    // design window size the controls land exactly on their rectangles.
    ui.StatusBar1->setFixedHeight(kStatusH);
    window->setStatusBar(ui.StatusBar1);
    const int widths[3] = {80, 80, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(ui.StatusBar1);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        ui.StatusBar1->addWidget(panel);
        ui.StatusPanel[i] = panel;
    }

    ui.Timer1 = named(new QTimer(window), "Timer1");
    ui.Timer1->setInterval(1000);

    // Drops land on the main window wherever the pointer is: the edits must not take
    // dropped file URLs as text.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) e->setAcceptDrops(false);
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>()) e->setAcceptDrops(false);

    // The test page's small file browser.
    QObject::connect(ui.DriveComboBox1, &QComboBox::currentTextChanged, ui.DirectoryListBox1,
                     [&ui](const QString& root) { setBrowserFolder(ui, root); });
    QObject::connect(ui.DirectoryListBox1, &QListWidget::itemActivated, ui.DirectoryListBox1,
                     [&ui](QListWidgetItem* item) {
                         // The path is copied out now because the item will be gone once the list
                         // is refilled.
                         const QString path = item->data(Qt::UserRole).toString();
                         // Refilling deletes the very item whose activation is being handled, so
                         // it waits until control is back in the event loop. With the list as
                         // context object, the call is dropped if the list is destroyed first.
                         QTimer::singleShot(0, ui.DirectoryListBox1, [&ui, path] { setBrowserFolder(ui, path); });
                     });
    // The working folder is listed when the page is first shown, not while the window is
    // created (it may be large, or on slow storage).
    auto* lister = new FirstShowAction(ui.TabSheet1, [&ui] {
        // An unset property reads as invalid. If a folder has been listed before the page is first
        // shown, it is kept and not replaced by the working folder.
        if (!ui.DirectoryListBox1->property("directory").isValid())
            setBrowserFolder(ui, QDir::currentPath());
    });
    // The first page is the current one at start, so this page gets its first show event when the
    // user switches to it.
    ui.TabSheet1->installEventFilter(lister);

    window->resize(designedClientSize());
}
