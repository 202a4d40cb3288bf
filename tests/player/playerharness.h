// A player strip of its own for the player tests: the main window's controls built on a
// plain window, the preview over the engine on its "no sound" device (or over an engine the
// test gives), the player controller, a message-box double, and generated tone files.
#pragma once

#include "shared/core/dialogs.h"
#include "app/mainformbuilder.h"
#include "engine/bass.h"
#include "player/core/preview.h"
#include "player/enginepreview.h"
#include "player/playercontroller.h"
#include "support/audiofixtures.h"
#include "support/testdialogs.h"

#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// While a stream plays, the engine's position is where decoding has got to: ahead of what
// is heard by the audio buffered for the output (a fraction of a second of played time;
// twice that in source time at 200%). Checks of a position during playback allow for it.
constexpr double kAheadWhilePlaying = 0.8;  // source seconds

struct PlayerHarness {
    EnginePreview engine;
    QMainWindow window;
    MainFormUi ui;
    RecordingDialogs log;
    player::Preview preview;
    std::unique_ptr<PlayerController> player;

    explicit PlayerHarness(player::PreviewEngine* over = nullptr) : preview(over ? *over : engine)
    {
        buildMainForm(&window, ui);
        setDialogs(&log);
        player = std::make_unique<PlayerController>(ui, ui, ui, ui, preview);
    }
    ~PlayerHarness()
    {
        player.reset();
        preview.close();
        setDialogs(nullptr);
    }

    // A row of the source list as the file list makes it: File, Length, Path.
    QTreeWidgetItem* addRow(const QString& path)
    {
        auto* item = new QTreeWidgetItem(ui.ListView1);
        item->setText(0, path.mid(path.lastIndexOf('/') + 1));
        item->setText(1, QStringLiteral("00:00"));
        item->setText(2, path);
        return item;
    }
    void select(QTreeWidgetItem* item)
    {
        ui.ListView1->setCurrentItem(item);
        item->setSelected(true);
    }

    // The button's caption as read, without its mnemonic.
    QString caption() const { return ui.BitBtn10->text().remove(QLatin1Char('&')); }
    int slider() const { return ui.ThinTrackBar1->value(); }
    QString panel(int i) const { return ui.StatusPanel[i]->text(); }

    // The engine's position of the preview stream in source seconds; -1 without a stream.
    double sourceSeconds() const { return preview.sourceSeconds(); }
};

// Tone files made once per test program.
struct ToneFiles {
    QTemporaryDir dir;
    QString oneSecond;     // 1 s, 440 Hz
    QString twoSeconds;    // 2 s, 440 Hz
    QString sixtySeconds;  // 60 s, mono
    QString ninetyPoint9;  // 90.9 s, mono at 8 kHz: measured as 91 s
    QString garbage;       // an ".mp3" that is no audio at all
    QString missing;       // a path that does not exist

    bool make()
    {
        if (!dir.isValid())
            return false;
        oneSecond = dir.filePath("one second #1.wav");
        twoSeconds = dir.filePath("zwei Sekunden – ü.wav");
        sixtySeconds = dir.filePath("sixty.wav");
        ninetyPoint9 = dir.filePath("ninety.wav");
        garbage = dir.filePath("bad.mp3");
        missing = dir.filePath("gone.wav");
        fixtures::Tone t;
        t.seconds = 1.0;
        if (!fixtures::writeToneWav(oneSecond, t))
            return false;
        t.seconds = 2.0;
        if (!fixtures::writeToneWav(twoSeconds, t))
            return false;
        // Mono keeps them cheap; the 60 s file keeps the usual rate so that the audio the
        // engine buffers ahead while playing stays a fraction of a second.
        fixtures::Tone low;
        low.channels = 1;
        low.frequency = 200;
        low.seconds = 60.0;
        if (!fixtures::writeToneWav(sixtySeconds, low))
            return false;
        low.rate = 8000;
        low.seconds = 90.9;
        if (!fixtures::writeToneWav(ninetyPoint9, low))
            return false;
        QFile bad(garbage);
        if (!bad.open(QIODevice::WriteOnly))
            return false;
        bad.write(QByteArray("this is not an mp3 file, only text\n").repeated(50));
        return true;
    }
};
