// The player strip of the main window on a plain window, with one row of the source list
// selected, for the benchmarks that click Play.
#pragma once

#include "app/mainformbuilder.h"
#include "player/core/preview.h"
#include "player/enginepreview.h"
#include "player/playercontroller.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace bench {

struct PlayerStrip {
    QMainWindow window;
    MainFormUi ui;
    EnginePreview engine;
    player::Preview preview{engine};
    std::unique_ptr<PlayerController> player;

    explicit PlayerStrip(const QString& file)
    {
        buildMainForm(&window, ui);
        player = std::make_unique<PlayerController>(ui, ui, ui, ui, preview);
        auto* row = new QTreeWidgetItem(ui.ListView1);
        row->setText(0, QFileInfo(file).fileName());
        row->setText(2, file);
        ui.ListView1->setCurrentItem(row);
        row->setSelected(true);
    }
    ~PlayerStrip()
    {
        ui.BitBtn11->click();
        player.reset();
        preview.close();
    }
};

}  // namespace bench
