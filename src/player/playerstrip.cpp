/*
 * Builds the preview player's controls in one pass: each widget is created on the given parent,
 * set up, placed by fixed coordinates and stored in PlayerStripUi. Nothing is connected here, so
 * the strip does nothing until other code wires the stored pointers to handlers such as
 * PlayerController's. Vertical places are measured from one value under the waveform, and the
 * anchors decide what stretches and what moves with the window's right edge. Tabbing is set at the
 * end, because it differs from the order of creation and can only name widgets that exist by then.
 */
#include "player/playerstrip.h"
#include "shared/core/tempokeylimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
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
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "analysis/analysis.h"
#include "player/waveformview.h"

using namespace form;

// Fills the widget pointers in ui. The widgets made with new here get central as their parent, so
// central deletes them and ui must not be used after it is gone. The creation order has a meaning
// of its own for the settings file, so moving a block for looks is not a neutral change.
void buildPlayerStrip(QWidget* central, form::AnchorLayout* lay, PlayerStripUi& ui)
{
    // The waveform overview spans the window under the pages; the controls come below it.
    ui.Waveform = new WaveformView(central);
    // With kWaveformRoomH at 44 the view is 40 pixels high, from 406 to 446. That is where the "to
    // BPM" row starts, at top - 6, so a taller view needs a larger kWaveformRoomH and not just a
    // larger height here.
    lay->place(ui.Waveform, QRect(8, 406, 555, kWaveformRoomH - 4), AnLeft | AnRight | AnBottom);
    // 408 + 44 gives 452. The controls below are all placed relative to top, so a change of
    // kWaveformRoomH moves the whole strip down with the waveform's lower edge.
    const int top = 408 + kWaveformRoomH;
    ui.BitBtn10 = button(central, "BitBtn10", QCoreApplication::translate("PlayerStrip", "&Play"));
    // Play and Stop keep to the left edge, while the loop, the targets and the right-hand column
    // are anchored right. The gap between the two groups therefore grows with the window.
    lay->place(ui.BitBtn10, QRect(8, top, 80, 26), AnLeft | AnBottom);
    ui.BitBtn11 = button(central, "BitBtn11", QCoreApplication::translate("PlayerStrip", "&Stop"));
    lay->place(ui.BitBtn11, QRect(94, top, 80, 26), AnLeft | AnBottom);
    ui.ThinTrackBar1 = named(new TThinTrackBar(Qt::Horizontal, central), "ThinTrackBar1");
    // Only a starting range. The slider counts whole seconds of played time, and PlayerController
    // has setSliderMaximum() to fit it to a stream.
    ui.ThinTrackBar1->setRange(0, 100);
    ui.ThinTrackBar1->setValue(0);
    ui.ThinTrackBar1->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Position"));
    // The position slider takes the room a wider window gives.
    lay->place(ui.ThinTrackBar1, QRect(8, top + 36, 150, 24), AnLeft | AnRight | AnBottom);

    // The A-B loop, right of the position.
    ui.ButtonA = button(central, "ButtonA", QCoreApplication::translate("PlayerStrip", "A"));
    // The caption is a single letter, which tells a screen reader's user nothing, so the
    // accessible name spells out the action. The tool tips put the shortcut key last, after two
    // spaces.
    ui.ButtonA->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Set loop start"));
    ui.ButtonA->setToolTip(QCoreApplication::translate("PlayerStrip", "Set the loop's start (A) at the play position  ["));
    lay->place(ui.ButtonA, QRect(162, top + 38, 26, 22), AnRight | AnBottom);
    ui.ButtonB = button(central, "ButtonB", QCoreApplication::translate("PlayerStrip", "B"));
    ui.ButtonB->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Set loop end"));
    ui.ButtonB->setToolTip(QCoreApplication::translate("PlayerStrip", "Set the loop's end (B) at the play position  ]"));
    lay->place(ui.ButtonB, QRect(190, top + 38, 26, 22), AnRight | AnBottom);
    ui.ButtonLoop = button(central, "ButtonLoop", QCoreApplication::translate("PlayerStrip", "&Loop"));
    // Loop is a state and not a single action: a checkable button stays down while it is on, and
    // each click toggles it.
    ui.ButtonLoop->setCheckable(true);
    ui.ButtonLoop->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Loop"));
    ui.ButtonLoop->setToolTip(QCoreApplication::translate("PlayerStrip", "Repeat from B back to A while playing  L"));
    lay->place(ui.ButtonLoop, QRect(218, top + 38, 44, 22), AnRight | AnBottom);
    ui.ButtonSnap = button(central, "ButtonSnap", QCoreApplication::translate("PlayerStrip", "Snap"));
    ui.ButtonSnap->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Snap to beats"));
    ui.ButtonSnap->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "Move A and B to the nearest beats; with Shift or Ctrl held, to the nearest bar starts"));
    // Ends at 322, as does the trainer's last box in the row below (258 + 64), which keeps both
    // rows clear of the volume column at 326.
    lay->place(ui.ButtonSnap, QRect(266, top + 38, 56, 22), AnRight | AnBottom);

    // The tempo trainer under the loop: "Trainer 70 % to 100 % +5 % every 2".
    const int row = top + 66;
    ui.CheckBoxTrainer = named(new QCheckBox(QCoreApplication::translate("PlayerStrip", "Trainer"), central),
                               "CheckBoxTrainer");
    ui.CheckBoxTrainer->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Tempo trainer"));
    ui.CheckBoxTrainer->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "While the loop plays, raise the tempo step by step; Stop returns to the starting tempo"));
    // Anchored right although it starts at the left margin: in a wider window the trainer row
    // moves as a block with the loop buttons above it, and only the position slider stretches.
    lay->place(ui.CheckBoxTrainer, QRect(8, row, 66, 22), AnRight | AnBottom);
    // Makes one number box of the trainer row. The prefix and suffix are part of the box's text,
    // so the row reads as a sentence without separate labels. The lambda captures by reference and
    // is only used within this function.
    const auto trainerSpin = [&](const char* name, int low, int high, int value, const QString& prefix,
                                 const QString& suffix, const QString& accessible, const QString& tip, QRect place) {
        auto* spin = named(new QSpinBox(central), name);
        // The range must come before the value: a new QSpinBox runs from 0 to 99, so the final
        // tempo's 100 would be cut to 99 if it were set first.
        spin->setRange(low, high);
        spin->setValue(value);
        spin->setPrefix(prefix);
        spin->setSuffix(suffix);
        spin->setAccessibleName(accessible);
        spin->setToolTip(tip);
        lay->place(spin, place, AnRight | AnBottom);
        return spin;
    };
    // Both ends of the trainer take the limits of the tempo slider, ThinTrackBar2, because the
    // trainer's tempo is shown on that slider. A wider range here would allow tempos the slider
    // cannot hold.
    ui.SpinEditTrainerFrom = trainerSpin(
        "SpinEditTrainerFrom", tempokey::kMinTempoPercent, tempokey::kMaxTempoPercent, 70, QString(),
        QCoreApplication::translate("PlayerStrip", "%"),
        QCoreApplication::translate("PlayerStrip", "Trainer's starting tempo"),
        QCoreApplication::translate("PlayerStrip", "The tempo the trainer starts from, in percent"),
        QRect(76, row, 56, 22));
    ui.SpinEditTrainerTo = trainerSpin(
        "SpinEditTrainerTo", tempokey::kMinTempoPercent, tempokey::kMaxTempoPercent, 100,
        QCoreApplication::translate("PlayerStrip", "to "), QCoreApplication::translate("PlayerStrip", "%"),
        QCoreApplication::translate("PlayerStrip", "Trainer's final tempo"),
        QCoreApplication::translate("PlayerStrip", "The tempo the trainer stops rising at, in percent"),
        QRect(134, row, 68, 22));
    // The least step is 1, so a step always raises the tempo. With the starting figures, 70 to 100
    // by 5 takes six steps.
    ui.SpinEditTrainerStep = trainerSpin(
        "SpinEditTrainerStep", 1, 50, 5, QCoreApplication::translate("PlayerStrip", "+"),
        QCoreApplication::translate("PlayerStrip", "%"),
        QCoreApplication::translate("PlayerStrip", "Trainer's step"),
        QCoreApplication::translate("PlayerStrip", "How much the tempo rises at each step, in percent"),
        QRect(204, row, 52, 22));
    // At least one pass is played for each step. Two passes for each of the six steps from 70 to
    // 100 make twelve passes until the final tempo.
    ui.SpinEditTrainerEvery = trainerSpin(
        "SpinEditTrainerEvery", 1, 20, 2, QCoreApplication::translate("PlayerStrip", "every "), QString(),
        QCoreApplication::translate("PlayerStrip", "Passes per step"),
        QCoreApplication::translate("PlayerStrip", "How many passes of the loop are played before each step"),
        QRect(258, row, 64, 22));

    ui.Label27 = named(new LinkLabel(QCoreApplication::translate("PlayerStrip", "Vol"), central), "Label27");
    ui.Label27->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The label is wider than the slider under it but has the same centre: 326 + 15 and 330 + 11
    // both give 341. Move or resize the two together.
    lay->place(ui.Label27, QRect(326, top, 30, 16), AnRight | AnBottom);
    ui.ThinTrackBar4 = named(new TThinTrackBar(Qt::Vertical, central), "ThinTrackBar4");
    ui.ThinTrackBar4->setRange(0, 100);
    // The same 50 that a click on the "Vol" link returns to, so the two values have to change
    // together.
    ui.ThinTrackBar4->setValue(50);
    ui.ThinTrackBar4->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Volume"));
    lay->place(ui.ThinTrackBar4, QRect(330, top + 18, 22, 58), AnRight | AnBottom);

    ui.Label9 = named(new LinkLabel(QCoreApplication::translate("PlayerStrip", "Key"), central), "Label9");
    lay->place(ui.Label9, QRect(366, top, 46, 16), AnRight | AnBottom);
    // The starting row is looked up from a shift of 0 and not written as a number, so it stays on
    // the unchanged key if the list gets more rows.
    ui.ComboBox4 = dropDown(central, "ComboBox4", keyItems(), tempokey::keyIndexOfShift(0));
    lay->place(ui.ComboBox4, QRect(366, top + 17, 134, 24), AnRight | AnBottom);
    // Fine pitch beside the key, for an instrument not tuned to the recording.
    ui.SpinEditCents = named(new QSpinBox(central), "SpinEditCents");
    ui.SpinEditCents->setRange(tempokey::kMinCents, tempokey::kMaxCents);
    ui.SpinEditCents->setValue(0);
    ui.SpinEditCents->setSuffix(QCoreApplication::translate("PlayerStrip", " ct"));
    ui.SpinEditCents->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Cents"));
    ui.SpinEditCents->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "Fine pitch in cents (hundredths of a semitone), added to the key, for preview and conversion"));
    // The right edge, 503 + 60 = 563, is shared with the waveform, the tempo slider, "Convert
    // loop" and "to A440". A control that is widened here has to grow to the left.
    lay->place(ui.SpinEditCents, QRect(503, top + 17, 60, 24), AnRight | AnBottom);
    ui.LabelTuneA440 = named(new LinkLabel(QCoreApplication::translate("PlayerStrip", "&Tune to A440"), central),
                             "LabelTuneA440");
    // The visible text carries an ampersand for its mnemonic, so the accessible name repeats it
    // without one. The letters marked in this strip differ from each other (P, S, L, T, B, K and
    // 4), and a new one should too, since Qt treats a shared one as ambiguous.
    ui.LabelTuneA440->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Tune to A440"));
    ui.LabelTuneA440->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "Set the cents that bring the selected file's detected tuning to A = 440 Hz"));
    lay->place(ui.LabelTuneA440, QRect(413, top, 81, 16), AnRight | AnBottom);
    // The figure in the text is typed in to agree with the slider's starting value of 100 below.
    // Nothing here links the two, so change both or neither.
    ui.Label1 = named(new LinkLabel(QCoreApplication::translate("PlayerStrip", "Tempo 100%"), central), "Label1");
    lay->place(ui.Label1, QRect(366, top + 52, 82, 16), AnRight | AnBottom);
    ui.ThinTrackBar2 = named(new TThinTrackBar(Qt::Horizontal, central), "ThinTrackBar2");
    ui.ThinTrackBar2->setRange(tempokey::kMinTempoPercent, tempokey::kMaxTempoPercent);
    ui.ThinTrackBar2->setValue(100);
    ui.ThinTrackBar2->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Tempo"));
    lay->place(ui.ThinTrackBar2, QRect(448, top + 48, 115, 24), AnRight | AnBottom);
    // Takes the loop along: converted as the strip plays it, tempo, key and cents.
    ui.ButtonConvertLoop = button(central, "ButtonConvertLoop", QCoreApplication::translate("PlayerStrip", "Convert loop"));
    ui.ButtonConvertLoop->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Convert loop"));
    ui.ButtonConvertLoop->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "Convert only the loop from A to B, at this tempo, key and cents, to the chosen format and destination"));
    // Starts two pixels below the tempo slider, which ends at top + 72, and reaches to top + 96,
    // lower than any other control of the strip.
    lay->place(ui.ButtonConvertLoop, QRect(463, top + 74, 100, 22), AnRight | AnBottom);

    // Target mode, between Stop and the volume: "to BPM" and "to key" replace the slider's
    // tempo and the list's key by each file's own. Controls outside the pages that the
    // settings file keeps carry the property storedSetting.
    ui.CheckBoxToBpm = named(new QCheckBox(QCoreApplication::translate("PlayerStrip", "to &BPM"), central), "CheckBoxToBpm");
    ui.CheckBoxToBpm->setToolTip(QCoreApplication::translate("PlayerStrip", "Convert every file to this tempo: each gets its own tempo from its detected BPM"));
    // The target rows fill the column between Stop, which ends at 174, and the volume at 326. Each
    // is 22 high: top - 6 to top + 16, then top + 16 to top + 38, exactly where the loop buttons
    // begin.
    lay->place(ui.CheckBoxToBpm, QRect(176, top - 6, 64, 22), AnRight | AnBottom);
    ui.SpinEditBpm = named(new QDoubleSpinBox(central), "SpinEditBpm");
    // Set before the value, since a new QDoubleSpinBox ends at 99.99 and would cut 120 down to
    // that.
    ui.SpinEditBpm->setRange(40.0, 300.0);
    ui.SpinEditBpm->setDecimals(1);
    ui.SpinEditBpm->setValue(120.0);
    ui.SpinEditBpm->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Target BPM"));
    lay->place(ui.SpinEditBpm, QRect(240, top - 6, 84, 22), AnRight | AnBottom);
    ui.CheckBoxToKey = named(new QCheckBox(QCoreApplication::translate("PlayerStrip", "to &key"), central), "CheckBoxToKey");
    ui.CheckBoxToKey->setToolTip(QCoreApplication::translate("PlayerStrip", "Convert every file to this key: each moves by its own semitones from its detected key"));
    lay->place(ui.CheckBoxToKey, QRect(176, top + 16, 64, 22), AnRight | AnBottom);
    // The 19 is a position in allKeyNames(), so a change to the order of that list needs a new
    // number here.
    ui.ComboBoxToKey = dropDown(central, "ComboBoxToKey", analysis::allKeyNames(), 19);  // A minor
    ui.ComboBoxToKey->setAccessibleName(QCoreApplication::translate("PlayerStrip", "Target key"));
    lay->place(ui.ComboBoxToKey, QRect(240, top + 16, 84, 22), AnRight | AnBottom);
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // three different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(ui.CheckBoxToBpm), static_cast<QWidget*>(ui.SpinEditBpm),
                       static_cast<QWidget*>(ui.CheckBoxToKey), static_cast<QWidget*>(ui.ComboBoxToKey)})
        w->setProperty("storedSetting", true);
    // Also a target: each file tuned to A440 by its own detected tuning. Kept by a settings
    // line of its own, after the window's (the main window adds it), as the cents are.
    ui.CheckBoxToA440 = named(new QCheckBox(QCoreApplication::translate("PlayerStrip", "to A&440"), central),
                              "CheckBoxToA440");
    ui.CheckBoxToA440->setToolTip(QCoreApplication::translate(
        "PlayerStrip", "Convert every file tuned to A = 440 Hz: each gets its own cents from its detected tuning"));
    // Fits between the "Tune to A440" link, which ends at 494, and the cents box below, which
    // starts at top + 17.
    lay->place(ui.CheckBoxToA440, QRect(495, top - 3, 68, 20), AnRight | AnBottom);

    // These descriptions go to the controls that were given no tool tip above. For the others Qt
    // offers the tool tip to screen readers when no description is set.
    ui.BitBtn10->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Plays the selected file, or pauses it  Space"));
    ui.BitBtn11->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Stops playing"));
    ui.ThinTrackBar1->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Where the file plays; Left and Right move 5 seconds"));
    ui.ThinTrackBar4->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Volume of the preview"));
    ui.ComboBox4->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Key change, for preview and conversion"));
    ui.ThinTrackBar2->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "Tempo, for preview and conversion  + -"));
    ui.SpinEditBpm->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "The tempo \"to BPM\" converts every file to"));
    ui.ComboBoxToKey->setAccessibleDescription(QCoreApplication::translate("PlayerStrip", "The key \"to key\" converts every file to"));
    // Tabbing: the transport, the targets, the position and its loop, then the right-hand column.
    tabOrder({ui.BitBtn10, ui.BitBtn11, ui.CheckBoxToBpm, ui.SpinEditBpm, ui.CheckBoxToKey,
              ui.ComboBoxToKey, ui.ThinTrackBar1, ui.ButtonA, ui.ButtonB, ui.ButtonLoop, ui.ThinTrackBar4,
              ui.ComboBox4, ui.SpinEditCents, ui.CheckBoxToA440, ui.ThinTrackBar2});
}
