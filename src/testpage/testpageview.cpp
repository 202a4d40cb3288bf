#include "testpage/testpageview.h"
#include "shared/core/tempokeylimits.h"
#include "convert/core/formatcontrols.h"

#include "shared/widgets/formlayout.h"
#include "convert/core/targetsettings.h"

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

using namespace form;

namespace {

// Runs an action once, the first time the watched widget is shown.
class FirstShowAction : public QObject {
public:
    FirstShowAction(QWidget* watched, std::function<void()> action) : QObject(watched), action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && action) {
            watched->removeEventFilter(this);
            std::exchange(action, nullptr)();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action;
};

}  // namespace


void setBrowserFolder(TestPageUi& ui, const QString& folder)
{
    if (!ui.DirectoryListBox1 || !ui.FileListBox1) return;
    QDir dir(folder);
    if (!dir.exists()) return;
    const QString current = dir.absolutePath();

    QListWidget* dirs = ui.DirectoryListBox1;
    dirs->clear();
    // The chain from the root down to the current folder, then the sub-folders.
    QStringList chain;
    for (QDir d(current);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = QDir(path).isRoot() ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dirs);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    dirs->setCurrentRow(dirs->count() - 1);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, dirs);
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    }
    dirs->setProperty("directory", current);

    QListWidget* files = ui.FileListBox1;
    files->clear();
    const QStringList names =
        dir.entryList({"*.mid", "*.kar"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, files);
        item->setData(Qt::UserRole, dir.absoluteFilePath(n));
    }
    files->setProperty("directory", current);
}

void buildTestPage(QWidget* page, TestPageUi& ui)
{
    auto* lay = anchors(page, form::kPageSize);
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
    ui.ScrollBar1->setRange(tempokey::kMinKeyShift, tempokey::kMaxKeyShift);
    ui.ScrollBar1->setValue(0);
    lay->place(ui.ScrollBar1, QRect(8, 58, 200, 17), AnTopLeft);
    ui.Label2 = label(page, "Label2", "Label2");
    lay->place(ui.Label2, QRect(216, 58, 80, 16), AnTopLeft);
    ui.ScrollBar2 = named(new QScrollBar(Qt::Horizontal, page), "ScrollBar2");
    ui.ScrollBar2->setRange(25, tempokey::kMaxTempoPercent);  // a display factor: down to a quarter
    ui.ScrollBar2->setValue(100);
    lay->place(ui.ScrollBar2, QRect(8, 82, 200, 17), AnTopLeft);
    ui.Button6 = button(page, "Button6", "get tempo");
    lay->place(ui.Button6, QRect(216, 78, 90, 25), AnTopLeft);
    ui.Button8 = button(page, "Button8", "Button8");
    lay->place(ui.Button8, QRect(312, 78, 90, 25), AnTopLeft);

    // ComboBox8, ComboBox9, Edit4, Edit3: this order is the settings file's visiting order.
    ui.ComboBox8 = dropDown(page, "ComboBox8", formatControl("ComboBox8").items(), formatControl("ComboBox8").initial);
    lay->place(ui.ComboBox8, QRect(8, 110, 100, 24), AnTopLeft);
    ui.ComboBox9 = dropDown(page, "ComboBox9", formatControl("ComboBox9").items(), formatControl("ComboBox9").initial);
    lay->place(ui.ComboBox9, QRect(114, 110, 100, 24), AnTopLeft);
    ui.Label24 = label(page, "Label24", "za ogg quality");
    lay->place(ui.Label24, QRect(222, 114, 96, 16), AnTopLeft);
    ui.Edit4 = named(new QLineEdit(QString::number(formatControl("Edit4").initial), page), "Edit4");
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

    // The small file browser: the drive list lists the root, a folder activated in the
    // folder list becomes the current folder.
    QObject::connect(ui.DriveComboBox1, &QComboBox::currentTextChanged, ui.DirectoryListBox1,
                     [&ui](const QString& root) { setBrowserFolder(ui, root); });
    QObject::connect(ui.DirectoryListBox1, &QListWidget::itemActivated, ui.DirectoryListBox1,
                     [&ui](QListWidgetItem* item) {
                         const QString path = item->data(Qt::UserRole).toString();
                         QTimer::singleShot(0, ui.DirectoryListBox1, [&ui, path] { setBrowserFolder(ui, path); });
                     });
    // The working folder is listed when the page is first shown, not while the window is
    // created (it may be large, or on slow storage).
    auto* lister = new FirstShowAction(page, [&ui] {
        if (!ui.DirectoryListBox1->property("directory").isValid())
            setBrowserFolder(ui, QDir::currentPath());
    });
    page->installEventFilter(lister);
}
