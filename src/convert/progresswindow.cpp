/*
 * Builds the progress window and turns its showing and closing into the signals a batch is driven
 * by. Each show from the program centres it over the main window, clears the last file's texts and
 * starts a timer, whose single tick emits Timer1Timer once the event loop is running again.
 * Cancel, Escape and the window's own close button all end in FormClose, which stops the timer and
 * enables the main window. CancelRequested and BatchRunning are the state shared with the batch,
 * and showFile feeds the labels.
 */
#include "convert/progresswindow.h"

#include "convert/batchwindowframe.h"
#include "shared/core/pathbytes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

TForm3::TForm3(QWidget* mainWindow_)
    : QWidget(nullptr, Qt::Dialog | kBatchWindowHints), mainWindow(mainWindow_)
{
    frameBatchWindow(this, QStringLiteral("Form3"), QSize(329, 225));

    GroupBox1 = new QGroupBox(tr("Progress"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 313, 209);

    auto label = [this](const char* name, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, GroupBox1);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 16);
        return l;
    };
    Label1 = label("Label1", tr("Converting 1/12"), 16, 22, 280);
    Label4 = label("Label4", tr("Source:"), 16, 44, 280);
    Label2 = label("Label2", QStringLiteral("Label2"), 16, 60, 280);
    Label5 = label("Label5", tr("Destination:"), 16, 82, 280);
    Label3 = label("Label3", QStringLiteral("Label2"), 16, 98, 280);

    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 124, 281, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    BitBtn1 = new QPushButton(tr("&Cancel"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(16, 160, 89, 25);
    BitBtn1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop

    CheckBox1 = new QCheckBox(tr("&Delete new files on cancel"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(120, 164, 185, 17);
    CheckBox1->setChecked(true);
    CheckBox1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop

    BitBtn1->setAccessibleDescription(tr("Stops the conversion  Esc"));
    CheckBox1->setAccessibleDescription(tr("On Cancel, removes the files this conversion wrote"));
    ProgressBar1->setAccessibleName(tr("Progress of the file"));
    // Escape cancels, as in a dialog (the buttons are no tab stops, their mnemonics reach them).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Clicking the button, instead of calling the slot, sends Escape down the same path as the
    // mouse and shows the button going down.
    connect(escape, &QShortcut::activated, BitBtn1, [this] { BitBtn1->animateClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Stopped before the signal: if a slot runs event processing for longer than 100 ms, a
        // live timer would tick again inside it.
        Timer1->stop();
        emit Timer1Timer();
    });
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised.
    // Treating them as a new start would clear the labels and emit Timer1Timer again.
    if (!event->spontaneous())
        FormShow();
}

void TForm3::FormShow()
{
    if (mainWindow) {
        const QRect main = mainWindow->frameGeometry();
        const QRect own = frameGeometry();
        // Puts centre over centre: a main window at left 100 and 800 wide, with a frame here 330
        // wide, gives 100 + 400 - 165 = 335.
        move(main.left() + main.width() / 2 - own.width() / 2, main.top() + main.height() / 2 - own.height() / 2);
    }
    ProgressBar1->setValue(0);
    Label1->clear();
    Label2->clear();
    Label3->clear();
    Timer1->start();
}

void TForm3::BitBtn1Click()
{
    // Set before the signal, so that listeners already read it as true, and before close(), so
    // that FormClose does not emit cancelPressed a second time.
    CancelRequested = true;
    emit cancelPressed();
    if (mainWindow)
        mainWindow->setEnabled(true);
    close();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm3::FormClose()
{
    // Closing the window while a batch runs stops the batch like Cancel: the main window
    // comes back, and it must not be usable while the loop goes on.
    if (BatchRunning && !CancelRequested) {
        CancelRequested = true;
        emit cancelPressed();
    }
    Timer1->stop();
    if (mainWindow)
        mainWindow->setEnabled(true);
}

void TForm3::showFile(const QString& count, const QString& source, const QString& output)
{
    Label1->setText(count);
    // The labels take the shortened paths, while fileShown passes the paths as they came in.
    Label2->setText(shownPath(source));
    Label3->setText(shownPath(output));
    emit fileShown(count, source, output);
}
