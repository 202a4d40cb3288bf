#include "app/mainformbuilder.h"

#include "convert/convertpages.h"
#include "filelist/filespage.h"
#include "player/playerstrip.h"
#include "shared/widgets/formlayout.h"
#include "testpage/testpageview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace form;

namespace {

// Layout sizes of the containers (client coordinates).
constexpr int kClientW = 571;
constexpr int kClientH = 509 + kWaveformRoomH + kPracticeRoomH;
constexpr int kStatusH = 22;
constexpr QSize kCentral(kClientW, kClientH - kStatusH);
// The window opens this much taller than the layout's base size: the Format page's Flac
// and Opus groups and its presets sit below its base height. The anchors give the room to every page (the
// source list grows) and move the player strip down.
constexpr int kFormatRoomH = 170;

}  // namespace

QSize mainFormClientSize()
{
    return QSize(kClientW, kClientH + kFormatRoomH);
}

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
    ui.TabSheet2 = named(new QWidget, "TabSheet2");
    ui.TabSheet3 = named(new QWidget, "TabSheet3");
    ui.TabSheet4 = named(new QWidget, "TabSheet4");
    ui.TabSheet1 = named(new QWidget, "TabSheet1");
    buildFilesPage(ui.TabSheet2, ui);
    buildFormatPage(ui.TabSheet3, ui);
    buildDestinationPage(ui.TabSheet4, ui);
    buildTestPage(ui.TabSheet1, ui);
    ui.PageControl1->addTab(ui.TabSheet2, QCoreApplication::translate("MainForm", "&1. Files   "));
    ui.PageControl1->addTab(ui.TabSheet3, QCoreApplication::translate("MainForm", "&2. New Format Settings"));
    ui.PageControl1->addTab(ui.TabSheet4, QCoreApplication::translate("MainForm", "&3. Destination"));
    ui.PageControl1->addTab(ui.TabSheet1, "TabSheet1");
    ui.PageControl1->setCurrentIndex(0);
    ui.PageControl1->tabBar()->setAccessibleName(QCoreApplication::translate("MainForm", "Steps"));
    ui.PageControl1->tabBar()->setAccessibleDescription(
        QCoreApplication::translate("MainForm", "The three steps of a conversion: files, format, destination"));

    // The links sit at the top right, beside the tabs.
    ui.Panel5 = named(new QWidget(central), "Panel5");
    lay->place(ui.Panel5, QRect(461, 2, 106, 20), AnTop | AnRight);
    {
        auto* pl = anchors(ui.Panel5, QSize(106, 20));
        ui.Label6 = named(new LinkLabel(QCoreApplication::translate("MainForm", "&Help"), ui.Panel5), "Label6");
        ui.Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pl->place(ui.Label6, QRect(0, 2, 44, 16), AnTopLeft);
        ui.Label10 = named(new LinkLabel(QCoreApplication::translate("MainForm", "Abo&ut"), ui.Panel5), "Label10");
        ui.Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pl->place(ui.Label10, QRect(48, 2, 56, 16), AnTopLeft);
    }
    ui.Panel5->raise();

    buildPlayerStrip(central, lay, ui);

    ui.StatusBar1 = named(new QStatusBar(window), "StatusBar1");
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

    window->resize(mainFormClientSize());
}