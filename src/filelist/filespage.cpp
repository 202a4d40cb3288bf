/*
 * Builds the Files page: a heading and a group box with the file list on the left and a column of
 * buttons on the right, handed back through ui for other code to fill and connect. Rectangles are
 * positions in a fixed design size, paired with the edges a control is anchored to. Creation order
 * and tab order are separate: the settings file relies on the first, the call at the end sets the
 * second, so a new control needs a place in both.
 */
#include "filelist/filespage.h"

#include "shared/widgets/formlayout.h"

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
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

using namespace form;

// ui receives plain pointers: the controls are children of page or of the group box on it, so they
// must not be used once page is deleted.
void buildFilesPage(QWidget* page, FilesPageUi& ui)
{
    auto* lay = anchors(page, form::kPageSize);
    ui.Label3 = heading(page, "Label3", QCoreApplication::translate("FilesPage", "Step 1: Choose source files"));
    lay->place(ui.Label3, QRect(8, 6, 400, 16), AnTopLeft);

    ui.GroupBox2 = named(new QGroupBox(QCoreApplication::translate("FilesPage", "Source files"), page), "GroupBox2");
    lay->place(ui.GroupBox2, QRect(8, 26, 539, 336), AnAll);
    QGroupBox* g = ui.GroupBox2;
    // Coordinates inside the box count from its own corner. This size must match the rectangle
    // GroupBox2 was just placed with, 539 x 336, because the anchors are worked out from it.
    auto* gl = anchors(g, QSize(539, 336));

    ui.ListView1 = named(new QTreeWidget(g), "ListView1");
    QTreeWidget* lv = ui.ListView1;
    lv->setColumnCount(7);
    lv->setHeaderLabels({QCoreApplication::translate("FilesPage", "File"), QCoreApplication::translate("FilesPage", "Length"), QCoreApplication::translate("FilesPage", "Path"), QCoreApplication::translate("FilesPage", "BPM"), QCoreApplication::translate("FilesPage", "Key"), QCoreApplication::translate("FilesPage", "Loudness"), QCoreApplication::translate("FilesPage", "Tuning")});
    // The index is the logical column, which the move below does not change. File's 200 is just a
    // start, because Stretch mode takes over its width.
    lv->setColumnWidth(0, 200);
    lv->setColumnWidth(1, 50);
    lv->setColumnWidth(2, 300);
    lv->setColumnWidth(3, 45);
    lv->setColumnWidth(4, 62);
    lv->setColumnWidth(5, 84);
    lv->setColumnWidth(6, 90);
    // The analysis columns are added after Path (its index stays 2) and shown after Length.
    lv->header()->moveSection(2, 6);
    // After the move the screen order is File, Length, BPM, Key, Loudness, Tuning, Path. A tree
    // view stretches its last section by default, so Path would compete with File for the spare
    // width.
    lv->header()->setStretchLastSection(false);
    // File takes whatever room the window gives the list; the others keep the width their
    // content needs (FileListController::FitColumnsToContent) or the user's.
    lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lv->header()->setMinimumSectionSize(24);
    lv->header()->setSectionsClickable(true);
    lv->header()->setSectionsMovable(false);
    lv->setRootIsDecorated(false);
    lv->setItemsExpandable(false);
    // Every row is one line of text: the view lays out thousands without asking each row.
    lv->setUniformRowHeights(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    // setItemDelegate does not take ownership, so the delegate's lifetime depends on its
    // constructor's use of lv.
    lv->setItemDelegate(new GridDelegate(lv));
    {
        // The selection stays highlighted when the list loses the focus.
        QPalette p = lv->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        // The text colour has to go with the background: the inactive group's own text colour may
        // not be readable on the active highlight.
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
        lv->setPalette(p);
    }
    gl->place(lv, QRect(8, 20, 420, 308), AnAll);

    // The list ends at 8 + 420 = 428, so the buttons start after a gap of 8 and end at 436 + 95 =
    // 531, again 8 short of the box's 539. A change to bw needs a matching change to bx or the
    // list's width.
    const int bx = 436, bw = 95, bh = 25;
    ui.BitBtn2 = button(g, "BitBtn2", QCoreApplication::translate("FilesPage", "&Add files..."));
    gl->place(ui.BitBtn2, QRect(bx, 20, bw, bh), AnTop | AnRight);
    ui.BitBtnAddFolder = button(g, "BitBtnAddFolder", QCoreApplication::translate("FilesPage", "Add &folder..."));
    // This button gets no accessible description below: Qt falls back to the tooltip when there is
    // none.
    ui.BitBtnAddFolder->setToolTip(QCoreApplication::translate(
        "FilesPage", "Adds every audio file in a folder and its subfolders, hidden ones left out."));
    gl->place(ui.BitBtnAddFolder, QRect(bx, 48, bw, bh), AnTop | AnRight);
    // Below the two add buttons everything sits one button lower than before.
    constexpr int dy = 28;
    ui.Bevel1 = bevel(g, "Bevel1");
    gl->place(ui.Bevel1, QRect(bx, 50 + dy, bw, 2), AnTop | AnRight);
    ui.BitBtn3 = button(g, "BitBtn3", QCoreApplication::translate("FilesPage", "&Remove"));
    gl->place(ui.BitBtn3, QRect(bx, 56 + dy, bw, bh), AnTop | AnRight);
    // The page's English shortcut letters are all different (A, F, R, V, C, N, I, W, M, O). With a
    // shared letter, Alt would step between the controls instead of pressing one.
    ui.BitBtn4 = button(g, "BitBtn4", QCoreApplication::translate("FilesPage", "Remo&ve all"));
    gl->place(ui.BitBtn4, QRect(bx, 84 + dy, bw, bh), AnTop | AnRight);
    ui.Bevel2 = bevel(g, "Bevel2");
    gl->place(ui.Bevel2, QRect(bx, 114 + dy, bw, 2), AnTop | AnRight);
    ui.BitBtn5 = button(g, "BitBtn5", QCoreApplication::translate("FilesPage", "&Check all"));
    gl->place(ui.BitBtn5, QRect(bx, 120 + dy, bw, bh), AnTop | AnRight);
    ui.BitBtn6 = button(g, "BitBtn6", QCoreApplication::translate("FilesPage", "U&ncheck all"));
    gl->place(ui.BitBtn6, QRect(bx, 148 + dy, bw, bh), AnTop | AnRight);
    ui.BitBtn7 = button(g, "BitBtn7", QCoreApplication::translate("FilesPage", "&Invert"));
    gl->place(ui.BitBtn7, QRect(bx, 176 + dy, bw, bh), AnTop | AnRight);
    ui.Bevel3 = bevel(g, "Bevel3");
    gl->place(ui.Bevel3, QRect(bx, 206 + dy, bw, 2), AnTop | AnRight);
    // CheckBox3 precedes ComboBox1: the settings file visits them in this order.
    ui.CheckBox3 = named(new QCheckBox(QCoreApplication::translate("FilesPage", "Sho&w path"), g), "CheckBox3");
    gl->place(ui.CheckBox3, QRect(bx, 306, bw, 20), AnRight | AnBottom);
    ui.Label8 = label(g, "Label8", QCoreApplication::translate("FilesPage", "New for&mat:"));
    gl->place(ui.Label8, QRect(bx, 214 + dy, bw, 16), AnTop | AnRight);
    // The order of targetFormats() (convert/core/targetsettings.h): the command line reads
    // the stored index with it.
    ui.ComboBox1 = dropDown(g, "ComboBox1", {"Wav", "Mp3", "Wma", "Ogg", "Flac", "Opus"}, 0);
    gl->place(ui.ComboBox1, QRect(bx, 232 + dy, bw, 24), AnTop | AnRight);
    ui.BitBtn9 = button(g, "BitBtn9", QCoreApplication::translate("FilesPage", "C&onvert"));
    ui.BitBtn9->setEnabled(false);
    gl->place(ui.BitBtn9, QRect(bx, 264 + dy, bw, 30), AnTop | AnRight);

    // A label cannot take the focus itself: the buddy makes Alt+M go to the format box. Without
    // one, QLabel would show the & as plain text.
    ui.Label8->setBuddy(ui.ComboBox1);
    lv->setAccessibleName(QCoreApplication::translate("FilesPage", "Source files"));
    lv->setAccessibleDescription(QCoreApplication::translate(
        "FilesPage", "The files to convert with their length, tempo, key, loudness and tuning; the checked ones are converted"));
    // The text arrives as a variable, which Qt's string extraction cannot follow.
    // QT_TRANSLATE_NOOP marks each literal at the call instead, and its context must stay the same
    // as the one used here.
    const auto describe = [](QWidget* w, const char* text) {
        w->setAccessibleDescription(QCoreApplication::translate("FilesPage", text));
    };
    describe(ui.BitBtn2, QT_TRANSLATE_NOOP("FilesPage", "Chooses audio files to add to the list"));
    describe(ui.BitBtn3, QT_TRANSLATE_NOOP("FilesPage", "Takes the selected file off the list"));
    describe(ui.BitBtn4, QT_TRANSLATE_NOOP("FilesPage", "Empties the list"));
    describe(ui.BitBtn5, QT_TRANSLATE_NOOP("FilesPage", "Checks every file in the list"));
    describe(ui.BitBtn6, QT_TRANSLATE_NOOP("FilesPage", "Unchecks every file in the list"));
    describe(ui.BitBtn7, QT_TRANSLATE_NOOP("FilesPage", "Checks the unchecked files and unchecks the others"));
    describe(ui.CheckBox3, QT_TRANSLATE_NOOP("FilesPage", "Shows each file's folder in the list"));
    describe(ui.ComboBox1, QT_TRANSLATE_NOOP("FilesPage", "The format the checked files are converted to"));
    describe(ui.BitBtn9, QT_TRANSLATE_NOOP("FilesPage", "Converts every checked file"));
    // Tabbing follows the page from top to bottom (the creation order is the settings file's).
    tabOrder({lv, ui.BitBtn2, ui.BitBtnAddFolder, ui.BitBtn3, ui.BitBtn4, ui.BitBtn5, ui.BitBtn6, ui.BitBtn7,
              ui.ComboBox1, ui.BitBtn9, ui.CheckBox3});
}
