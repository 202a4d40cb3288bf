#include "convert/overwriteprompt.h"

#include "convert/batchwindowframe.h"
#include "shared/core/pathbytes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TForm2::TForm2(QWidget* mainWindow_)
    : QDialog(nullptr, Qt::Tool | kBatchWindowHints), mainWindow(mainWindow_)
{
    frameBatchWindow(this, QStringLiteral("Form2"), QSize(192, 160));
    setModal(true);

    auto label = [this](const char* name, const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(8, y, 176, 16);
        return l;
    };
    Label1 = label("Label1", tr("Destination file already exists:"), 8);
    Label2 = label("Label2", QString(), 28);
    Label3 = label("Label3", tr("Do you want to overwrite it?"), 52);

    auto button = [this](const char* name, const QString& text, int x, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 80, 25);  // room for the longer captions
        b->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", tr("&Overwrite"), 12, 84);
    BitBtn2 = button("BitBtn2", tr("Overwrite &all"), 100, 84);
    BitBtn3 = button("BitBtn3", tr("&Skip"), 12, 120);
    BitBtn4 = button("BitBtn4", tr("S&kip all"), 100, 120);

    BitBtn1->setAccessibleDescription(tr("Replaces the existing file"));
    BitBtn2->setAccessibleDescription(tr("Replaces every existing file of this conversion"));
    BitBtn3->setAccessibleDescription(tr("Keeps the existing file and leaves its source out"));
    BitBtn4->setAccessibleDescription(tr("Keeps every existing file of this conversion"));

    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm2::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm2::BitBtn4Click);
}

int TForm2::ask(const QString& fileName)
{
    Label2->setText(shownPath(fileName));
    answeredThisPrompt = false;
    exec();
    return Tag;
}

void TForm2::BitBtn1Click() { answer(0); }
void TForm2::BitBtn2Click() { answer(1); }
void TForm2::BitBtn3Click() { answer(2); }
void TForm2::BitBtn4Click() { answer(3); }

void TForm2::answer(int tag)
{
    Tag = tag;
    answeredThisPrompt = true;
    accept();
}

bool TForm2::FormCloseQuery() const
{
    return answeredThisPrompt;
}

void TForm2::reject()
{
    // The close box and Escape end the prompt only once this prompt has its answer.
    if (FormCloseQuery())
        QDialog::reject();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm2::FormShow()
{
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    const QRect own = frameGeometry();
    move(main.left() + main.width() / 2 - own.width() / 2, main.top() + main.height() / 2 - own.height() / 2);
}
