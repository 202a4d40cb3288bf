#include "player/playercontroller.h"
#include "analysis/tuning.h"
#include "shared/core/tempokeylimits.h"

#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"
#include "shared/core/strman.h"
#include "player/core/playertime.h"
#include "player/core/preview.h"
#include "player/waveformbuilder.h"
#include "player/waveformview.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QKeySequence>
#include <QLocale>
#include <QMainWindow>
#include <QShortcut>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <utility>

PlayerController::PlayerController(PlayerStripUi& ui_, MainWindowUi& window_, FilesPageUi& files_, TestPageUi& testPage_,
                                   player::Preview& preview_, QObject* parent)
    : QObject(parent), ui(ui_), window(window_), files(files_), testPage(testPage_), preview(preview_)
{
    window.Timer1->setInterval(1000);
    window.Timer1->stop();

    connect(&m_transport, &player::Transport::captionChanged, ui.BitBtn10, [this](const QString& caption) {
        // The transport names its state in English; the button shows it translated, with its mnemonic.
        ui.BitBtn10->setText(caption == QLatin1String("Pause") ? QCoreApplication::translate("PlayerStrip", "&Pause")
                                                               : QCoreApplication::translate("PlayerStrip", "&Play"));
    });
    connect(ui.BitBtn10, &QPushButton::clicked, this, &PlayerController::BitBtn10Click);
    connect(ui.BitBtn11, &QPushButton::clicked, this, &PlayerController::BitBtn11Click);
    connect(ui.ThinTrackBar1, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar1Change);
    connect(window.Timer1, &QTimer::timeout, this, &PlayerController::Timer1Timer);
    connect(files.ListView1, &QTreeWidget::itemDoubleClicked, this, &PlayerController::ListView1DblClick);
    connect(ui.ThinTrackBar2, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar2Change);
    connect(ui.ComboBox4, &QComboBox::currentIndexChanged, this, &PlayerController::ComboBox4Change);
    connect(ui.ComboBox4, &QComboBox::activated, this, &PlayerController::ComboBox4CloseUp);
    connect(ui.SpinEditCents, &QSpinBox::valueChanged, this, &PlayerController::applyKey);
    connect(ui.LabelTuneA440, &LinkLabel::clicked, this, &PlayerController::LabelTuneA440Click);
    connect(ui.ThinTrackBar4, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar4Change);
    connect(ui.Label1, &LinkLabel::clicked, this, &PlayerController::Label1Click);
    connect(ui.Label9, &LinkLabel::clicked, this, &PlayerController::Label9Click);
    connect(ui.Label27, &LinkLabel::clicked, this, &PlayerController::Label27Click);
    connect(&preview, &player::Preview::ended, this, &PlayerController::onPreviewEnded);
    if (ui.ButtonA) {
        connect(ui.ButtonA, &QPushButton::clicked, this, &PlayerController::ButtonAClick);
        connect(ui.ButtonB, &QPushButton::clicked, this, &PlayerController::ButtonBClick);
        connect(ui.ButtonLoop, &QPushButton::clicked, this, &PlayerController::ButtonLoopClick);
    }

    m_waveform = std::make_unique<WaveformBuilder>();
    m_cursorTimer = new QTimer(this);
    m_cursorTimer->setInterval(33);
    connect(m_cursorTimer, &QTimer::timeout, this, &PlayerController::showPosition);
    connect(m_cursorTimer, &QTimer::timeout, this, &PlayerController::followTrainer);
    if (ui.ButtonSnap)
        connect(ui.ButtonSnap, &QPushButton::clicked, this, &PlayerController::ButtonSnapClick);
    if (ui.ButtonConvertLoop)
        connect(ui.ButtonConvertLoop, &QPushButton::clicked, this, &PlayerController::ButtonConvertLoopClick);
    if (ui.CheckBoxTrainer) {
        connect(ui.CheckBoxTrainer, &QCheckBox::clicked, this, &PlayerController::CheckBoxTrainerClick);
        connect(ui.SpinEditTrainerFrom, &QSpinBox::valueChanged, this, [this] {
            if (ui.CheckBoxTrainer->isChecked())
                restartTrainer();
        });
    }
    connect(files.ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QString path = selectedPath();
        if (!path.isEmpty())
            StartWaveform(path);
    });
    if (WaveformView* view = ui.Waveform) {
        connect(m_waveform.get(), &WaveformBuilder::sized, view, [this, view](quint64 g, int bins, double seconds) {
            if (g == m_waveformGeneration) {
                view->reset(bins, seconds);
                showLoop();
            }
        });
        connect(m_waveform.get(), &WaveformBuilder::filled, view,
                [this, view](quint64 g, int first, const std::vector<player::WaveformBin>& bins) {
                    if (g == m_waveformGeneration)
                        view->fill(first, bins);
                });
        connect(m_waveform.get(), &WaveformBuilder::beatsFound, view,
                [this, view](quint64 g, const std::vector<double>& beats) {
                    if (g == m_waveformGeneration)
                        view->setBeats(beats);
                });
        connect(m_waveform.get(), &WaveformBuilder::failed, view, [this, view](quint64 g, const QString&) {
            if (g == m_waveformGeneration)
                view->reset(0, 0);
        });
        connect(view, &WaveformView::seekRequested, this, &PlayerController::WaveformSeek);
        connect(view, &WaveformView::loopSelected, this, &PlayerController::WaveformLoop);
    }
}

PlayerController::~PlayerController() = default;

void PlayerController::StopWaveform()
{
    m_waveform->stop();
}

void PlayerController::StartWaveform(const QString& path)
{
    if (path == m_waveform->path() && m_waveformGeneration != 0)
        return;
    if (ui.Waveform)
        ui.Waveform->reset(0, 0);
    m_waveformGeneration = m_waveform->start(path);
}

bool PlayerController::ensureWaveformFileOpen()
{
    const QString path = m_waveform->path();
    if (path.isEmpty())
        return false;
    if (preview.isOpen() && preview.path() == path)
        return true;
    if (!OpenForPreview(path)) {
        showOpenFailure(path);
        return false;
    }
    return true;
}

void PlayerController::WaveformSeek(double seconds)
{
    if (!ensureWaveformFileOpen())
        return;
    preview.seekSource(seconds);
    if (const std::optional<int> at = preview.playedPositionSeconds()) {
        Guard = 1;
        ui.ThinTrackBar1->setValue(*at);
        Guard = 0;
    }
    showPosition();
}

void PlayerController::WaveformLoop(double a, double b)
{
    if (!ensureWaveformFileOpen())
        return;
    SetLoopRegion(a, b);
    if (m_loop.region() && ui.ButtonLoop && !ui.ButtonLoop->isChecked()) {
        ui.ButtonLoop->setChecked(true);
        ButtonLoopClick();
    }
}

void PlayerController::ButtonSnapClick()
{
    SnapLoop(QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

void PlayerController::SnapLoop(bool toBars)
{
    const std::optional<player::LoopRegion> region = m_loop.region();
    if (!region) {
        window.StatusBar1->showMessage(tr("Set A and B first"), 4000);
        return;
    }
    const std::vector<double> beats =
        ui.Waveform && m_waveform->path() == m_loopPath ? ui.Waveform->beats() : std::vector<double>{};
    if (beats.empty()) {
        window.StatusBar1->showMessage(tr("No beats found in this file"), 4000);
        return;
    }
    const std::vector<double> marks = toBars ? player::barStarts(beats, player::kBeatsPerBar, std::nullopt) : beats;
    const std::optional<player::LoopRegion> snapped = player::snapRegion(*region, marks);
    if (!snapped) {
        window.StatusBar1->showMessage(tr("No beats found in this file"), 4000);
        return;
    }
    SetLoopRegion(snapped->start, snapped->end);
    window.StatusBar1->showMessage(toBars ? tr("Loop snapped to bars") : tr("Loop snapped to beats"), 4000);
}

void PlayerController::ButtonConvertLoopClick()
{
    const std::optional<player::LoopRegion> region = m_loop.region();
    if (!region || m_loopPath.isEmpty()) {
        window.StatusBar1->showMessage(tr("Set A and B first"), 4000);
        return;
    }
    emit convertLoopRequested(m_loopPath, region->start, region->end);
}

player::TempoTrainer PlayerController::Trainer() const
{
    player::TempoTrainer t;
    if (ui.CheckBoxTrainer) {
        t.startPercent = ui.SpinEditTrainerFrom->value();
        t.targetPercent = ui.SpinEditTrainerTo->value();
        // Towards the final tempo, whichever side of the start it lies.
        t.stepPercent = t.targetPercent >= t.startPercent ? ui.SpinEditTrainerStep->value()
                                                          : -ui.SpinEditTrainerStep->value();
        t.passesPerStep = ui.SpinEditTrainerEvery->value();
    }
    return t;
}

void PlayerController::CheckBoxTrainerClick()
{
    if (ui.CheckBoxTrainer->isChecked())
        restartTrainer();
    else
        window.StatusBar1->clearMessage();
}

void PlayerController::restartTrainer()
{
    m_passes.reset();
    const player::TempoTrainer trainer = Trainer();
    ui.ThinTrackBar2->setValue(int(std::lround(trainer.tempoAfter(0))));
    window.StatusBar1->showMessage(trainer.statusText(0));
}

void PlayerController::followTrainer()
{
    if (!ui.CheckBoxTrainer || !ui.CheckBoxTrainer->isChecked() || !m_transport.isPlaying() || !m_loop.enabled())
        return;
    const std::optional<player::LoopRegion> region = m_loop.region();
    if (!region || !preview.isOpen())
        return;
    const int before = m_passes.passes();
    m_passes.observe(preview.heardSourceSeconds(), *region);
    const int passes = m_passes.passes();
    const player::TempoTrainer trainer = Trainer();
    if (passes != before) {
        // A pass ended (or another loop began the count again): the tempo it calls for.
        const int tempo = int(std::lround(trainer.tempoAfter(passes)));
        if (ui.ThinTrackBar2->value() != tempo)
            ui.ThinTrackBar2->setValue(tempo);
        window.StatusBar1->showMessage(trainer.statusText(passes));
    } else if (window.StatusBar1->currentMessage().isEmpty()) {
        window.StatusBar1->showMessage(trainer.statusText(passes));
    }
}

void PlayerController::showLoop()
{
    if (ui.Waveform)
        ui.Waveform->setLoop(m_loop.a(), m_loop.b(), m_loop.enabled());
}

void PlayerController::showPosition()
{
    if (!ui.Waveform)
        return;
    const bool here = preview.isOpen() && preview.path() == m_waveform->path();
    ui.Waveform->setPosition(here ? preview.heardSourceSeconds() : -1.0);
}

namespace {

// The window's player keys (Space, Left, Right) give way to a focused control that uses the key
// itself: Space presses a focused button or check box, the arrows move a slider, a tab, a radio
// button, a list's choice or the cursor of an edit. On the source list they stay the player's.
class ControlKeysFirst : public QObject {
public:
    ControlKeysFirst(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != window_ || !w->hasFocus()) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        const bool edit = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        const bool takesSpace = edit || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
        const bool takesArrows = takesSpace || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QTabBar*>(w);
        const bool own = (key->key() == Qt::Key_Space && takesSpace)
                         || ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && takesArrows);
        if (own) e->accept();
        return own;
    }

private:
    QWidget* window_;
};

}  // namespace

void PlayerController::InstallShortcuts()
{
    qApp->installEventFilter(new ControlKeysFirst(window.TForm1));
    const auto add = [this](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, window.TForm1);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::Key_Space), [this] { BitBtn10Click(); });
    add(QKeySequence(Qt::Key_Left), [this] { SeekBy(-5); });
    add(QKeySequence(Qt::Key_Right), [this] { SeekBy(5); });
    add(QKeySequence(Qt::Key_BracketLeft), [this] { ButtonAClick(); });
    add(QKeySequence(Qt::Key_BracketRight), [this] { ButtonBClick(); });
    add(QKeySequence(Qt::Key_L), [this] {
        ui.ButtonLoop->setChecked(!ui.ButtonLoop->isChecked());
        ButtonLoopClick();
    });
    add(QKeySequence(Qt::Key_Plus), [this] { TempoBy(5); });
    add(QKeySequence(Qt::Key_Equal), [this] { TempoBy(5); });
    add(QKeySequence(Qt::Key_Minus), [this] { TempoBy(-5); });
}

void PlayerController::SeekBy(double seconds)
{
    if (!preview.isOpen())
        return;
    const double length = preview.sourceLengthSeconds();
    double to = std::max(0.0, preview.heardSourceSeconds() + seconds);
    if (length > 0)
        to = std::min(to, length);
    preview.seekSource(to);
    if (const std::optional<int> at = preview.playedPositionSeconds()) {
        Guard = 1;
        ui.ThinTrackBar1->setValue(*at);
        Guard = 0;
    }
}

void PlayerController::TempoBy(int percent)
{
    ui.ThinTrackBar2->setValue(ui.ThinTrackBar2->value() + percent);
}

void PlayerController::showLoopEdit(player::LoopEdit edit)
{
    if (edit != player::LoopEdit::Set) {
        window.StatusBar1->showMessage(player::loopEditText(edit), 4000);
        return;
    }
    const auto time = [](std::optional<double> t) {
        return t ? QStringLiteral("%1:%2").arg(int(*t) / 60, 2, 10, QChar('0')).arg(std::fmod(*t, 60.0), 4, 'f', 1, QChar('0'))
                 : QStringLiteral("--:--");
    };
    window.StatusBar1->showMessage(tr("Loop %1 - %2").arg(time(m_loop.a()), time(m_loop.b())), 4000);
}

void PlayerController::ButtonAClick()
{
    if (!preview.isOpen())
        return;
    m_loopPath = preview.path();
    const player::LoopEdit edit = m_loop.setA(preview.heardSourceSeconds());
    showLoopEdit(edit);
    applyLoop();
}

void PlayerController::ButtonBClick()
{
    if (!preview.isOpen())
        return;
    m_loopPath = preview.path();
    const player::LoopEdit edit = m_loop.setB(preview.heardSourceSeconds());
    showLoopEdit(edit);
    applyLoop();
}

void PlayerController::SetLoopRegion(double a, double b)
{
    m_loopPath = preview.path();
    const player::LoopEdit edit = m_loop.setRegion(a, b);
    showLoopEdit(edit);
    applyLoop();
}

void PlayerController::ButtonLoopClick()
{
    m_loop.setEnabled(ui.ButtonLoop->isChecked());
    applyLoop();
}

void PlayerController::applyLoop()
{
    showLoop();
    if (!preview.isOpen())
        return;
    const std::optional<player::LoopRegion> region = m_loop.enabled() ? m_loop.region() : std::nullopt;
    if (region != preview.loop())
        preview.setLoop(region);
}

QString PlayerController::LastOpenError() const { return preview.error(); }

void PlayerController::setSliderMaximum(int maximum)
{
    // A maximum below the minimum is ignored (a plain QSlider would lower its minimum).
    if (maximum < ui.ThinTrackBar1->minimum())
        return;
    ui.ThinTrackBar1->setMaximum(maximum);
}

bool PlayerController::OpenForPreview(const QString& path)
{
    // The file's own tempo and key (target mode) are those of the file being opened.
    const std::optional<OwnTempoKey> own = ownTempoKey && !path.isEmpty() ? ownTempoKey(path) : std::nullopt;
    const int index = ui.ComboBox4->currentIndex();
    player::PreviewSound sound;
    sound.keyShift = own ? own->keyShift : tempokey::keyShiftOfIndex(index);
    sound.cents = own ? own->cents : ui.SpinEditCents->value();
    sound.tempoPercent = own ? own->tempoPercent : double(ui.ThinTrackBar2->value());
    sound.volume = 100 - ui.ThinTrackBar4->value();
    const bool opened = preview.open(path, sound);

    if (testPage.btnOpen)
        testPage.btnOpen->setText(path);

    if (!opened) {
        // Nothing to play: the slider goes home without seeking, and the status bar says so.
        Guard = 1;
        ui.ThinTrackBar1->setValue(0);
        Guard = 0;
        window.StatusPanel[0]->setText(QString());
        window.StatusPanel[1]->setText(tr("Cannot play"));
        window.StatusPanel[2]->setText(FileNamePart(path));
        return false;
    }
    showTempoKey();
    if (path != m_loopPath) {
        m_loop.clear();
        m_loopPath = path;
    }
    StartWaveform(path);
    showLoop();

    // With the guard clear, so that a change of position seeks the new stream and shows it.
    Guard = 0;
    setSliderMaximum(ScaledLengthSeconds());
    ui.ThinTrackBar1->setValue(0);
    return true;
}

int PlayerController::ScaledLengthSeconds() const
{
    return preview.playedLengthSeconds();
}

std::optional<PlayerController::OwnTempoKey> PlayerController::ownNow() const
{
    if (!ownTempoKey || preview.path().isEmpty())
        return std::nullopt;
    return ownTempoKey(preview.path());
}

double PlayerController::tempoPercentNow() const
{
    const auto own = ownNow();
    return own ? own->tempoPercent : double(ui.ThinTrackBar2->value());
}

int PlayerController::keyShiftNow() const
{
    const int index = ui.ComboBox4->currentIndex();
    const auto own = ownNow();
    return own ? own->keyShift : tempokey::keyShiftOfIndex(index);
}

int PlayerController::centsNow() const
{
    const auto own = ownNow();
    return own ? own->cents : ui.SpinEditCents->value();
}

void PlayerController::applyKey()
{
    preview.setKey(keyShiftNow(), centsNow());
}

void PlayerController::applyTempo()
{
    preview.setTempo(tempoPercentNow());
}

// The Tempo and Key links show what the preview plays: the file's own figures in target
// mode ("Tempo 104.9%", "Key +3"), the slider's and "Key" otherwise.
void PlayerController::showTempoKey()
{
    const auto own = ownNow();
    if (own) {
        ui.Label1->setText(tr("Tempo %1%").arg(QLocale().toString(own->tempoPercent, 'f', 1)));
        ui.Label9->setText(own->keyShift == 0 ? tr("Key 0")
                                              : tr("Key %1%2").arg(own->keyShift > 0 ? "+" : "").arg(own->keyShift));
    } else {
        ui.Label1->setText(tr("Tempo %1%").arg(ui.ThinTrackBar2->value()));
        ui.Label9->setText(tr("Key"));
    }
}

void PlayerController::RefreshTempoKey()
{
    applyKey();
    ThinTrackBar2Change();
}

void PlayerController::applyVolume()
{
    preview.setVolume(100 - ui.ThinTrackBar4->value());
}

QString PlayerController::selectedPath() const
{
    const QList<QTreeWidgetItem*> selected = files.ListView1->selectedItems();
    if (selected.isEmpty())
        return QString();
    return selected.first()->text(2);
}

void PlayerController::showOpenFailure(const QString& path)
{
    window.StatusPanel[0]->setText(QString());
    window.StatusPanel[1]->setText(tr("Cannot play"));
    window.StatusPanel[2]->setText(FileNamePart(path));
    dialogs().message(window.TForm1, QString(),
                      tr("Cannot play %1: %2").arg(FileNamePart(path), preview.error()),
                      Dialogs::Icon::Warning);
}

void PlayerController::showPlayFailure(const QString& path, bool noDevice)
{
    // Nothing sounds, so nothing claims to play: no running clock, no "Pause".
    window.Timer1->stop();
    m_transport.stop();
    if (noDevice) {
        // The start-up already said that the sound device could not be opened; the status
        // bar says why Play does nothing, without a box at every press.
        for (QLabel* panel : window.StatusPanel)
            panel->setText(QString());
        window.StatusBar1->showMessage(tr("No sound device"));
        return;
    }
    showOpenFailure(path);
}

void PlayerController::BitBtn10Click()
{
    if (m_transport.isPlaying()) {
        m_transport.pause();
        preview.pause();
        window.Timer1->stop();
        m_cursorTimer->stop();
        showPosition();
        return;
    }
    if (files.ListView1->topLevelItemCount() == 0 || files.ListView1->selectedItems().isEmpty())
        return;

    if (m_deviceOpening) {
        // Nothing can sound yet: this Play runs once the device's outcome is known.
        m_playWhenSettled = true;
        window.StatusBar1->showMessage(tr("Opening the sound device..."));
        return;
    }
    const QString path = selectedPath();
    if (path != preview.path() || ui.ThinTrackBar1->value() == 0 || !preview.isOpen()) {
        if (!OpenForPreview(path)) {
            // Not a player that claims to play silence: back to Stopped, and say why.
            window.Timer1->stop();
            m_transport.stop();
            showOpenFailure(path);
            return;
        }
    }
    m_transport.play();

    // Continue from the slider's place (inside the loop when it is on).
    seekToPlayedSeconds(ui.ThinTrackBar1->value());
    if (m_loop.enabled())
        preview.setLoop(m_loop.region());

    if (const std::optional<player::PreviewFault> fault = preview.play()) {
        showPlayFailure(path, fault->noDevice);
        return;
    }
    window.StatusBar1->clearMessage();

    window.Timer1->setInterval(1);
    window.Timer1->start();
    m_cursorTimer->start();
}

void PlayerController::seekToPlayedSeconds(int seconds)
{
    preview.seekPlayed(seconds);
}

void PlayerController::DeviceOpening()
{
    m_deviceOpening = true;
}

void PlayerController::DeviceSettled()
{
    m_deviceOpening = false;
    if (!std::exchange(m_playWhenSettled, false))
        return;
    window.StatusBar1->clearMessage();
    BitBtn10Click();
}

void PlayerController::BitBtn11Click()
{
    if (ui.CheckBoxTrainer && ui.CheckBoxTrainer->isChecked()) {
        // The trainer's next run begins at its starting tempo again.
        m_passes.reset();
        ui.ThinTrackBar2->setValue(int(std::lround(Trainer().tempoAfter(0))));
    }
    m_playWhenSettled = false;
    window.Timer1->stop();
    m_cursorTimer->stop();
    preview.stop();
    showPosition();
    ui.ThinTrackBar1->setValue(0);
    m_transport.stop();
    for (QLabel* panel : window.StatusPanel)
        panel->setText(QString());
    window.StatusBar1->clearMessage();
}

void PlayerController::ThinTrackBar1Change()
{
    if (Guard == 1)
        return;
    const int position = ui.ThinTrackBar1->value();
    seekToPlayedSeconds(position);
    window.StatusPanel[0]->setText(player::PositionText(position, preview.totalTimeText()));
}

void PlayerController::Timer1Timer()
{
    window.Timer1->setInterval(1000);
    Guard = 1;
    int position = ui.ThinTrackBar1->value();
    if (m_loop.enabled()) {
        // Looping goes back: the slider follows the stream instead of counting on.
        if (const std::optional<int> at = preview.playedPositionSeconds())
            position = std::max(0, *at - 1);
    }
    window.StatusPanel[0]->setText(player::PositionText(position, preview.totalTimeText()));
    window.StatusPanel[2]->setText(FileNamePart(preview.path()));
    ui.ThinTrackBar1->setValue(position + 1);
    Guard = 0;
}

void PlayerController::ListView1DblClick()
{
    if (files.ListView1->topLevelItemCount() == 0 || files.ListView1->selectedItems().isEmpty())
        return;
    const QString path = selectedPath();
    if (!OpenForPreview(path)) {
        BitBtn11Click();
        showOpenFailure(path);
        return;
    }
    ui.BitBtn11->click();
    ui.BitBtn10->click();
}

void PlayerController::ThinTrackBar2Change()
{
    showTempoKey();
    applyTempo();
    Guard = 1;
    setSliderMaximum(ScaledLengthSeconds());
    if (preview.path().isEmpty())
        return;  // the guard stays set until playback starts or a later tempo change
    if (const std::optional<int> played = preview.playedPositionSeconds())
        ui.ThinTrackBar1->setValue(*played);
    if (!window.StatusPanel[0]->text().isEmpty())
        window.StatusPanel[0]->setText(player::PositionText(ui.ThinTrackBar1->value(), preview.totalTimeText()));
    Guard = 0;
}

void PlayerController::ComboBox4Change()
{
    applyKey();
}

void PlayerController::ComboBox4CloseUp()
{
    applyKey();
}

void PlayerController::ThinTrackBar4Change()
{
    applyVolume();
}

void PlayerController::Label1Click()
{
    ui.ThinTrackBar2->setValue(100);
}

void PlayerController::Label9Click()
{
    ui.ComboBox4->setCurrentIndex(tempokey::keyIndexOfShift(0));
    ComboBox4Change();
}

void PlayerController::LabelTuneA440Click()
{
    const QString path = selectedPath().isEmpty() ? preview.path() : selectedPath();
    const std::optional<double> tuning = tuningOf && !path.isEmpty() ? tuningOf(path) : std::nullopt;
    if (!tuning) {
        window.StatusPanel[1]->setText(tr("No tuning known"));
        return;
    }
    ui.SpinEditCents->setValue(analysis::centsToA440(*tuning));
}

void PlayerController::Label27Click()
{
    ui.ThinTrackBar4->setValue(50);
}

void PlayerController::onPreviewEnded()
{
    BitBtn11Click();
    emit previewEnded();
}
