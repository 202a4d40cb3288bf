#include "player/playercontroller.h"

#include "shared/core/appstate.h"
#include "shared/core/dialogs.h"
#include "shared/widgets/mainform.h"
#include "shared/core/enginefailure.h"
#include "shared/core/strman.h"
#include "filelist/core/probe.h"
#include "player/core/playertime.h"

#include <cmath>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// Live controllers by token. The end notification runs on an engine thread and finds its
// controller here under the lock; the destructor removes itself under the same lock, so a
// notification either posts to a controller that is still alive (Qt drops the posted call
// if the controller is destroyed before it runs) or finds nothing.
std::mutex g_liveMutex;
std::unordered_map<std::uintptr_t, PlayerController*> g_live;
std::uintptr_t g_nextToken = 1;

}  // namespace

void PlayerController::endOfStreamProc(HSYNC sync, DWORD channel, DWORD /*data*/, void* user)
{
    const auto token = reinterpret_cast<std::uintptr_t>(user);
    std::lock_guard<std::mutex> lock(g_liveMutex);
    const auto it = g_live.find(token);
    if (it == g_live.end())
        return;
    PlayerController* controller = it->second;
    // Touches nothing here: the call runs later on the controller's (user-interface) thread.
    QMetaObject::invokeMethod(
        controller, [controller, sync, channel] { controller->onEndOfStream(sync, channel); },
        Qt::QueuedConnection);
}

PlayerController::PlayerController(PlayerStripUi& ui_, MainWindowUi& window_, FilesPageUi& files_, TestPageUi& testPage_,
                                   AppState& state_, QObject* parent)
    : QObject(parent), ui(ui_), window(window_), files(files_), testPage(testPage_), state(state_)
{
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        m_token = g_nextToken++;
        g_live.emplace(m_token, this);
    }

    window.Timer1->setInterval(1000);
    window.Timer1->stop();

    connect(&m_transport, &player::Transport::captionChanged, ui.BitBtn10, &QPushButton::setText);
    connect(ui.BitBtn10, &QPushButton::clicked, this, &PlayerController::BitBtn10Click);
    connect(ui.BitBtn11, &QPushButton::clicked, this, &PlayerController::BitBtn11Click);
    connect(ui.ThinTrackBar1, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar1Change);
    connect(window.Timer1, &QTimer::timeout, this, &PlayerController::Timer1Timer);
    connect(files.ListView1, &QTreeWidget::itemDoubleClicked, this, &PlayerController::ListView1DblClick);
    connect(ui.ThinTrackBar2, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar2Change);
    connect(ui.ComboBox4, &QComboBox::currentIndexChanged, this, &PlayerController::ComboBox4Change);
    connect(ui.ComboBox4, &QComboBox::activated, this, &PlayerController::ComboBox4CloseUp);
    connect(ui.ThinTrackBar4, &QSlider::valueChanged, this, &PlayerController::ThinTrackBar4Change);
    connect(ui.Label1, &LinkLabel::clicked, this, &PlayerController::Label1Click);
    connect(ui.Label9, &LinkLabel::clicked, this, &PlayerController::Label9Click);
    connect(ui.Label27, &LinkLabel::clicked, this, &PlayerController::Label27Click);
}

PlayerController::~PlayerController()
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.erase(m_token);
}

bool PlayerController::holdsStream() const
{
    if (state.ActiveChannel == 0 || state.ActiveChannel != m_stream.get())
        return false;
    BASS_CHANNELINFO info{};
    return BASS_ChannelGetInfo(state.ActiveChannel, &info) != FALSE;
}

void PlayerController::setSliderMaximum(int maximum)
{
    // A maximum below the minimum is ignored (a plain QSlider would lower its minimum).
    if (maximum < ui.ThinTrackBar1->minimum())
        return;
    ui.ThinTrackBar1->setMaximum(maximum);
}

bool PlayerController::OpenForPreview(const QString& path)
{
    state.LoadedFilePath = path;

    // The previous preview stream goes, with its decoder (also one the window put there).
    if (state.ActiveChannel && state.ActiveChannel != m_stream.get())
        BASS_StreamFree(state.ActiveChannel);
    state.ActiveChannel = 0;
    m_stream.reset();
    m_endSync = 0;

    // The file is opened once: its length is the one it states (or counts quickly), and the
    // index for exact seeking is built in the background, so the first sound does not wait.
    const QByteArray name = QFile::encodeName(path);
    const HSTREAM decoder = BASS_StreamCreateFile(
        FALSE, name.constData(), 0, 0,
        BASS_STREAM_DECODE | BASS_STREAM_STATEDLENGTH | BASS_STREAM_BACKGROUNDSCAN | BASS_SAMPLE_FLOAT);
    const qint64 lengthMs = decoder ? StreamLengthMs(decoder) : -1;
    state.PreviewLengthMs = lengthMs > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(lengthMs);
    state.TempoFactor = ownNow() ? float(100.0 / tempoPercentNow()) : player::TempoFactorFor(ui.ThinTrackBar2->value());
    state.TotalTimeText = FormatTimeText(player::PlayedLengthMs(state.PreviewLengthMs, state.TempoFactor));

    HSTREAM stream = 0;
    if (decoder) {
        stream = BASS_FX_TempoCreate(decoder, BASS_FX_FREESOURCE | BASS_SAMPLE_FLOAT);
        if (!stream) {
            m_lastOpenError = EngineFailure::last().text();  // before the free below replaces the error
            BASS_StreamFree(decoder);
        }
    } else {
        m_lastOpenError = EngineFailure::last().text();
    }

    if (testPage.btnOpen)
        testPage.btnOpen->setText(path);

    if (!stream) {
        // Nothing to play: the slider goes home without seeking, and the status bar says so.
        Guard = 1;
        ui.ThinTrackBar1->setValue(0);
        Guard = 0;
        window.StatusPanel[0]->setText(QString());
        window.StatusPanel[1]->setText(QStringLiteral("Cannot play"));
        window.StatusPanel[2]->setText(FileNamePart(path));
        return false;
    }

    m_lastOpenError.clear();
    m_stream.reset(stream);
    state.ActiveChannel = stream;

    applyKey();
    applyTempo();
    applyVolume();
    showTempoKey();

    // With the guard clear, so that a change of position seeks the new stream and shows it.
    Guard = 0;
    setSliderMaximum(ScaledLengthSeconds());
    ui.ThinTrackBar1->setValue(0);

    m_endSync = BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, &PlayerController::endOfStreamProc,
                                    reinterpret_cast<void*>(m_token));
    return true;
}

int PlayerController::ScaledLengthSeconds() const
{
    if (!state.ActiveChannel)
        return -1;
    const QWORD bytes = BASS_ChannelGetLength(state.ActiveChannel, BASS_POS_BYTE);
    if (bytes == QWORD(-1))
        return -1;
    const qint64 scaled = player::ScaleBytesTruncated(bytes, state.TempoFactor);
    const float seconds = float(BASS_ChannelBytes2Seconds(state.ActiveChannel, QWORD(scaled)));
    if (!(seconds >= 0.0f))
        return -1;
    if (seconds >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(seconds);
}

std::optional<PlayerController::OwnTempoKey> PlayerController::ownNow() const
{
    if (!ownTempoKey || state.LoadedFilePath.isEmpty())
        return std::nullopt;
    return ownTempoKey(state.LoadedFilePath);
}

double PlayerController::tempoPercentNow() const
{
    const auto own = ownNow();
    return own ? own->tempoPercent : double(ui.ThinTrackBar2->value());
}

void PlayerController::applyKey()
{
    const int index = ui.ComboBox4->currentIndex();
    const auto own = ownNow();
    state.KeyShift = own ? own->keyShift : (index < 0 ? 12 : index) - 12;
    if (state.ActiveChannel)
        BASS_FX_TempoSet(state.ActiveChannel, -100.0f, 0.0f, float(state.KeyShift));
}

void PlayerController::applyTempo()
{
    const double tempo = tempoPercentNow();
    state.TempoPercent = int(std::lround(tempo)) - 100;
    if (state.ActiveChannel)
        BASS_FX_TempoSet(state.ActiveChannel, float(tempo - 100), 0.0f, -100.0f);
}

// The Tempo and Key links show what the preview plays: the file's own figures in target
// mode ("Tempo 104.9%", "Key +3"), the slider's and "Key" otherwise.
void PlayerController::showTempoKey()
{
    const auto own = ownNow();
    if (own) {
        ui.Label1->setText(QStringLiteral("Tempo %1%").arg(own->tempoPercent, 0, 'f', 1));
        ui.Label9->setText(own->keyShift == 0 ? QStringLiteral("Key 0")
                                              : QStringLiteral("Key %1%2").arg(own->keyShift > 0 ? "+" : "").arg(own->keyShift));
    } else {
        ui.Label1->setText(QStringLiteral("Tempo %1%").arg(ui.ThinTrackBar2->value()));
        ui.Label9->setText(QStringLiteral("Key"));
    }
}

void PlayerController::RefreshTempoKey()
{
    applyKey();
    ThinTrackBar2Change();
}

void PlayerController::applyVolume()
{
    if (state.ActiveChannel)
        BASS_ChannelSetAttributes(state.ActiveChannel, -1, 100 - ui.ThinTrackBar4->value(), -101);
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
    window.StatusPanel[1]->setText(QStringLiteral("Cannot play"));
    window.StatusPanel[2]->setText(FileNamePart(path));
    dialogs().message(window.TForm1, QString(),
                      QStringLiteral("Cannot play %1: %2").arg(FileNamePart(path), m_lastOpenError),
                      Dialogs::Icon::Warning);
}

void PlayerController::showPlayFailure(const QString& path)
{
    // Nothing sounds, so nothing claims to play: no running clock, no "Pause".
    const bool noDevice = BASS_ErrorGetCode() == BASS_ERROR_INIT;
    m_lastOpenError = EngineFailure::last().text();
    window.Timer1->stop();
    m_transport.stop();
    if (noDevice) {
        // The start-up already said that the sound device could not be opened; the status
        // bar says why Play does nothing, without a box at every press.
        for (QLabel* panel : window.StatusPanel)
            panel->setText(QString());
        window.StatusBar1->showMessage(QStringLiteral("No sound device"));
        return;
    }
    showOpenFailure(path);
}

void PlayerController::BitBtn10Click()
{
    if (m_transport.isPlaying()) {
        m_transport.pause();
        if (state.ActiveChannel)
            BASS_ChannelPause(state.ActiveChannel);
        window.Timer1->stop();
        return;
    }
    if (files.ListView1->topLevelItemCount() == 0 || files.ListView1->selectedItems().isEmpty())
        return;

    if (m_deviceOpening) {
        // Nothing can sound yet: this Play runs once the device's outcome is known.
        m_playWhenSettled = true;
        window.StatusBar1->showMessage(QStringLiteral("Opening the sound device..."));
        return;
    }
    const QString path = selectedPath();
    if (path != state.LoadedFilePath || ui.ThinTrackBar1->value() == 0 || !holdsStream()) {
        if (!OpenForPreview(path)) {
            // Not a player that claims to play silence: back to Stopped, and say why.
            window.Timer1->stop();
            m_transport.stop();
            showOpenFailure(path);
            return;
        }
    }
    m_transport.play();

    // Continue from the slider's place.
    seekToPlayedSeconds(ui.ThinTrackBar1->value());

    if (!BASS_ChannelPlay(state.ActiveChannel, FALSE)) {
        showPlayFailure(path);
        return;
    }
    window.StatusBar1->clearMessage();

    window.Timer1->setInterval(1);
    window.Timer1->start();
}

void PlayerController::seekToPlayedSeconds(int seconds)
{
    if (!state.ActiveChannel)
        return;
    // Played seconds -> source bytes, down to a whole frame of the stream.
    BASS_CHANNELINFO info{};
    BASS_ChannelGetInfo(state.ActiveChannel, &info);
    const quint32 frame = info.chans * ((info.flags & BASS_SAMPLE_FLOAT) ? 4u : 2u);
    const QWORD played = BASS_ChannelSeconds2Bytes(state.ActiveChannel, double(seconds));
    if (played != QWORD(-1))
        BASS_ChannelSetPosition(state.ActiveChannel, player::SourceBytesForPlayed(played, state.TempoFactor, frame),
                                BASS_POS_BYTE);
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
    m_playWhenSettled = false;
    window.Timer1->stop();
    if (state.ActiveChannel)
        BASS_ChannelStop(state.ActiveChannel);
    ui.ThinTrackBar1->setValue(0);
    if (state.ActiveChannel)
        BASS_ChannelSetPosition(state.ActiveChannel, BASS_ChannelSeconds2Bytes(state.ActiveChannel, 0.0),
                                BASS_POS_BYTE);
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
    window.StatusPanel[0]->setText(player::PositionText(position, state.TotalTimeText));
}

void PlayerController::Timer1Timer()
{
    window.Timer1->setInterval(1000);
    Guard = 1;
    const int position = ui.ThinTrackBar1->value();
    window.StatusPanel[0]->setText(player::PositionText(position, state.TotalTimeText));
    window.StatusPanel[2]->setText(FileNamePart(state.LoadedFilePath));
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
    const int position = ui.ThinTrackBar2->value();
    showTempoKey();
    applyTempo();
    state.TempoFactor = ownNow() ? float(100.0 / tempoPercentNow()) : player::TempoFactorFor(position);
    Guard = 1;
    setSliderMaximum(ScaledLengthSeconds());
    state.TotalTimeText = FormatTimeText(player::PlayedLengthMs(state.PreviewLengthMs, state.TempoFactor));
    if (state.LoadedFilePath.isEmpty())
        return;  // the guard stays set until playback starts or a later tempo change
    if (state.ActiveChannel) {
        const QWORD bytes = BASS_ChannelGetPosition(state.ActiveChannel, BASS_POS_BYTE);
        if (bytes != QWORD(-1)) {
            const double source = BASS_ChannelBytes2Seconds(state.ActiveChannel, bytes);
            ui.ThinTrackBar1->setValue(player::PlayedSecondsRounded(source, state.TempoFactor));
        }
    }
    if (!window.StatusPanel[0]->text().isEmpty())
        window.StatusPanel[0]->setText(player::PositionText(ui.ThinTrackBar1->value(), state.TotalTimeText));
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
    ui.ComboBox4->setCurrentIndex(12);
    ComboBox4Change();
}

void PlayerController::Label27Click()
{
    ui.ThinTrackBar4->setValue(50);
}

void PlayerController::onEndOfStream(DWORD sync, DWORD channel)
{
    // A late notification for a stream that was freed or replaced since does nothing.
    if (channel == 0 || channel != m_stream.get() || channel != state.ActiveChannel || sync != m_endSync)
        return;
    // Nor does one for a stream that has been started again since it ended.
    if (BASS_ChannelIsActive(channel) == BASS_ACTIVE_PLAYING)
        return;
    BitBtn11Click();
    emit previewEnded();
}
