#include "shared/widgets/detailsbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

namespace {

// The text's area asks for the whole text at the label's width; the layout may give it less
// (a box at its screen's edge), and then it scrolls.
class TextArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    int textWidth = 0;

    QSize sizeHint() const override
    {
        const int height = widget() ? widget()->heightForWidth(textWidth) : 0;
        return {textWidth + verticalScrollBar()->sizeHint().width(), height};
    }
    QSize minimumSizeHint() const override
    {
        return {textWidth / 2, std::min(sizeHint().height(), 4 * fontMetrics().lineSpacing())};
    }
};

QStyle::StandardPixmap pixmapOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

DetailsBox::DetailsBox(QMessageBox::Icon icon, const QString& caption, const QString& text, const QString& details,
                       QWidget* owner)
    : QDialog(owner), all_(details.isEmpty() ? text : text + QStringLiteral("\n\n") + details)
{
    setWindowTitle(caption);
    setModal(true);
    setSizeGripEnabled(true);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (icon != QMessageBox::NoIcon) {
        auto* iconLabel = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        // Drawn at the screen's own pixel ratio: sharp on a 2x screen.
        iconLabel->setPixmap(style()->standardIcon(pixmapOf(icon), nullptr, this)
                                 .pixmap(QSize(side, side), devicePixelRatioF()));
        grid->addWidget(iconLabel, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    }

    textLabel_ = new QLabel(text);
    textLabel_->setTextFormat(Qt::PlainText);  // file names may hold '<' and '&'
    textLabel_->setWordWrap(true);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* area = new TextArea(this);
    textArea_ = area;
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName(tr("Message"));
    area->setAccessibleDescription(tr("The message; it scrolls when it is taller than the screen"));
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(textLabel_);
    area->viewport()->setAutoFillBackground(false);
    textLabel_->setAutoFillBackground(false);
    // As wide as the text's longest line, within reason: short texts stay compact, long
    // lines wrap.
    const QFontMetrics metrics(textLabel_->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    area->textWidth = std::clamp(widest + metrics.averageCharWidth(), 25 * metrics.averageCharWidth(),
                                 100 * metrics.averageCharWidth());
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(area, 0, 1);

    auto* buttons = new QDialogButtonBox(this);
    if (!details.isEmpty()) {
        detailsView_ = new QPlainTextEdit(details, this);
        detailsView_->setReadOnly(true);
        // Long paths and reasons wrap, so nothing needs a sideways scroll.
        detailsView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        detailsView_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        detailsView_->setAccessibleName(tr("Details"));
        detailsView_->setAccessibleDescription(tr("Every file with its whole reason"));
        detailsView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        detailsView_->hide();
        grid->addWidget(detailsView_, 1, 0, 1, 2);
        detailsButton_ = buttons->addButton(tr("&Show Details..."), QDialogButtonBox::ActionRole);
        detailsButton_->setAccessibleDescription(tr("Shows or hides every file with its whole reason"));
        // A plain button whose caption tells what it does next, as a screen reader hears it.
        connect(detailsButton_, &QAbstractButton::clicked, this,
                [this] { showDetails(!detailsView_->isVisibleTo(this)); });
        copyButton_ = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
        copyButton_->setAccessibleDescription(tr("Copies the message and every file's reason"));
        connect(copyButton_, &QAbstractButton::clicked, this,
                [this] { QApplication::clipboard()->setText(all_); });
        // Action buttons never take Enter from OK.
        for (QAbstractButton* b : {detailsButton_, copyButton_})
            static_cast<QPushButton*>(b)->setAutoDefault(false);
    }
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    okButton_ = ok;
    ok->setAccessibleDescription(tr("Closes this message"));
    ok->setDefault(true);
    ok->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
}

QSize DetailsBox::room() const
{
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    const QRect available = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
    // The window manager's frame: as measured once shown, else a title bar's worth.
    QSize frame = frameGeometry().size() - size();
    if (!isVisible() || frame.height() <= 0)
        frame = QSize(fontMetrics().height(), 3 * fontMetrics().height());
    return available.size() - frame;
}

void DetailsBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        fitToScreen();
}

void DetailsBox::showDetails(bool shown)
{
    detailsButton_->setText(shown ? tr("Hide &Details...") : tr("&Show Details..."));
    detailsView_->setVisible(shown);
    if (shown) {
        // Room for a dozen files (two lines each) or all of them, within the screen.
        const int lines = std::min<int>(detailsView_->document()->blockCount() + 1, 24);
        const int wanted = height() + lines * detailsView_->fontMetrics().lineSpacing() + 16;
        resize(std::min(std::max(width(), 100 * fontMetrics().averageCharWidth()), room().width()),
               std::min(wanted, room().height()));
    } else {
        resize(width(), sizeHint().height());
    }
    fitToScreen();
}

// Keeps the whole box, frame included, on the available part of its screen.
void DetailsBox::fitToScreen()
{
    const QSize most = room();
    setMaximumSize(most);
    if (width() > most.width() || height() > most.height())
        resize(std::min(width(), most.width()), std::min(height(), most.height()));
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s)
        return;
    const QRect available = s->availableGeometry();
    QRect frame = frameGeometry();
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}
