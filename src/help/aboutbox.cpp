#include "help/aboutbox.h"

#include "help/branding.h"
#include "shared/core/translations.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

// The pictures live in a resource of this static library; register it before first use.
static void initAboutResources()
{
    Q_INIT_RESOURCE(about);
}

namespace {

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, QPoint at, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->move(at);
    label->adjustSize();
    return label;
}

// A picture at the screen's scale: its name@2x.png, of twice the pixels, above 1x.
QPixmap picture(const QString& file, qreal ratio)
{
    if (ratio > 1.0) {
        QString larger = file;
        larger.insert(larger.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        QPixmap sharp(larger);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(file);
}

}  // namespace

TForm4::TForm4(int EditionFlag, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), editionFlag_(EditionFlag),
      urlOpener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    initAboutResources();
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(tr("About"));
    setModal(true);
    setFixedSize(333, 333);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The layout is in pixels: the texts get the main window's fixed 11-pixel font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    setFont(font);

    // Built with the primary branding; FormCreate switches to the alternate one when it is in force.
    const Branding& primary = BrandingFor(0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(0, 0, 333, 333);
    Panel1->setPalette(black);
    Panel1->setAutoFillBackground(true);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture(primary.pictureFile, devicePixelRatioF()));
    Image1->setGeometry(0, 0, 333, 333);

    const QColor text(Qt::white);
    Label1 = textLabel(Panel1, "Label1", primary.productName, {171, 14}, text);
    Label3 = textLabel(Panel1, "Label3", QStringLiteral("(Version 1.5        June,2008)"), {171, 29}, text);
    Label2 = textLabel(Panel1, "Label2", primary.webAddress, {171, 44}, QColor(80, 150, 255));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    Label4 = textLabel(Panel1, "Label4", tr("Mp3 encoding by LAME"), {215, 269}, text);
    Label5 = textLabel(Panel1, "Label5", tr("Ogg encoding by Vorbis"), {215, 285}, text);
    LicenseLabel = textLabel(Panel1, "LicenseLabel", tr("Licence: GPL-3.0-or-later"), {215, 253}, text);
    const QString language = tr("Language: %1").arg(translations::languageName());
    LanguageLabel = textLabel(Panel1, "LanguageLabel",
                              translations::language().isEmpty()
                                  ? language
                                  : language + QLatin1Char('\n') + tr("Help pages: English for now"),
                              {215, 0}, text);
    // The credits start near the right edge: a pixel smaller than the other texts, and
    // moved left where they would still run past the edge.
    for (QLabel* credit : {LanguageLabel, LicenseLabel, Label4, Label5}) {
        QFont small = credit->font();
        small.setPixelSize(10);
        credit->setFont(small);
        credit->adjustSize();
        const int overflow = credit->geometry().right() - (width() - 4);
        if (overflow > 0) credit->move(credit->x() - overflow, credit->y());
    }
    // One or two lines, ending just above the licence.
    LanguageLabel->move(LanguageLabel->x(), LicenseLabel->y() - 2 - LanguageLabel->height());

    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(picture(BrandingFor(1).pictureFile, devicePixelRatioF()));
    Image2->setGeometry(192, 96, 41, 49);
    Image2->hide();

    BitBtn1 = new QPushButton(tr("&Close"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(254, 302, 75, 25);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setAccessibleDescription(tr("Closes this box"));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);

    FormCreate();
}

void TForm4::FormCreate()
{
    if (editionFlag_ != 1) return;
    const Branding& alternate = BrandingFor(1);
    Label1->setText(alternate.productName);
    Label1->adjustSize();
    Label2->setText(alternate.webAddress);
    Label2->adjustSize();
    Image1->setPixmap(Image2->pixmap());
}

int TForm4::ShowModal()
{
    if (QWidget* owner = parentWidget()) move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    return exec();
}

void TForm4::BitBtn1Click()
{
    accept();
}

void TForm4::Label2Click()
{
    // A failure to open the page is not reported; the box closes either way.
    urlOpener_(ProductPageUrl(editionFlag_));
    accept();
}

bool TForm4::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Label2 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
