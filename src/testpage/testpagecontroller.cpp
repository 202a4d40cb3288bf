#include "testpage/testpagecontroller.h"

#include "shared/core/appstate.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"
#include "shared/core/strman.h"
#include "filelist/core/filelistlogic.h"
#include "shared/widgets/controls.h"
#include "player/core/playertime.h"
#include "player/core/preview.h"

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>

TestPageController::TestPageController(TestPageUi& ui, MainWindowUi& window, const FilesPageUi& files, AppState& state,
                                       player::Preview& preview, TestPageLinks links, QObject* parent)
    : QObject(parent), ui(ui), window(window), files(files), state(state), preview(preview), links(std::move(links))
{
    connect(ui.btnOpen, &QPushButton::clicked, this, &TestPageController::btnOpenClick);
    connect(ui.Button1, &QPushButton::clicked, this, &TestPageController::Button1Click);
    connect(ui.Button4, &QPushButton::clicked, this, &TestPageController::Button4Click);
    connect(ui.Button5, &QPushButton::clicked, this, &TestPageController::Button5Click);
    connect(ui.Button6, &QPushButton::clicked, this, &TestPageController::Button6Click);
    connect(ui.Button8, &QPushButton::clicked, this, &TestPageController::Button8Click);
    connect(ui.ScrollBar1, &QScrollBar::valueChanged, this, &TestPageController::ScrollBar1Change);
    connect(ui.ScrollBar2, &QScrollBar::valueChanged, this, &TestPageController::ScrollBar2Change);
}

void TestPageController::btnOpenClick()
{
    const QStringList chosen = dialogs().openFiles(window.TForm1, SupportedFilesFilter());
    if (chosen.isEmpty()) return;
    links.openDialogFiles() = chosen;
    state.OpenedFilePath = chosen.first();
    preview.close();
    ui.btnOpen->setText(QStringLiteral("click here to open a file..."));
    ui.lbTitle->setText(QString());
    ReportEngineError(window.TForm1, QStringLiteral("Can\"t play the file"));
}

void TestPageController::Button1Click()
{
    preview.close();
    const OutputFormat format = outputFormatAt(files.ComboBox1->currentIndex()).value_or(OutputFormat::Wav);
    const QStringList& chosen = links.openDialogFiles();
    const QString source = chosen.isEmpty() ? QString() : chosen.first();
    LastExport = links.convertOneFile(state.SettingsFolder, source, format);
}

void TestPageController::Button4Click()
{
    const QList<QListWidgetItem*> selected = ui.FileListBox1->selectedItems();
    const QString path = selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
    if (links.openForPreview(path))
        preview.play(true);
}

void TestPageController::Button5Click()
{
    preview.stop();
}

void TestPageController::ScrollBar1Change()
{
    ui.Label2->setText(QString::number(ui.ScrollBar1->value()));
}

void TestPageController::ScrollBar2Change()
{
    preview.setTimeFactor(player::TempoFactorFor(ui.ScrollBar2->value()));
}

void TestPageController::Button6Click()
{
}

void TestPageController::Button8Click()
{
    ShowNoPage(window.PageControl1);
}
