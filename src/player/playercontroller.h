// The preview player of the main window: Play/Pause, Stop, the position slider, the
// one-second display tick, double-click preview, and the tempo, key and volume controls
// of the player strip, all applied to the preview (player/core/preview.h), which owns the
// stream. Everything here runs on the user-interface thread; the end of the stream arrives
// as the preview's ended().
#pragma once

#include "player/core/abloop.h"
#include "player/core/transport.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct PlayerStripUi;
struct MainWindowUi;
struct FilesPageUi;
struct TestPageUi;
namespace player {
class Preview;
}
class QTimer;
class WaveformBuilder;

class PlayerController : public QObject {
    Q_OBJECT
public:
    // ui: the strip; window: the status bar, the tick and the message boxes' owner; files:
    // the list a double-click plays from; testPage: the test page's open button shows the path;
    // preview: what is played.
    PlayerController(PlayerStripUi& ui, MainWindowUi& window, FilesPageUi& files, TestPageUi& testPage,
                     player::Preview& preview, QObject* parent = nullptr);
    ~PlayerController() override;

    // Loads path into the player without starting it. Returns false when the engine
    // cannot open it: the player then holds no stream, LastOpenError() says why, and the
    // status bar shows that the file cannot be played (interactive callers also show a
    // message; see BitBtn10Click / ListView1DblClick).
    bool OpenForPreview(const QString& path);
    // The loaded stream's length in whole seconds of played time (truncated); -1 when no
    // stream is loaded or its length is unknown.
    int ScaledLengthSeconds() const;

    // The sound device is opening elsewhere: a Play pressed meanwhile waits (the status bar
    // says so) and runs once DeviceSettled() reports the outcome; Stop drops it.
    void DeviceOpening();
    void DeviceSettled();

    void BitBtn10Click();        // Play / Pause
    void BitBtn11Click();        // Stop
    void ThinTrackBar1Change();  // seek
    void Timer1Timer();          // the display tick
    void ListView1DblClick();    // preview the selected row
    void ThinTrackBar2Change();  // tempo
    void ComboBox4Change();      // key
    void ComboBox4CloseUp();     // key (the drop-down closed on a choice)
    void ThinTrackBar4Change();  // volume
    void Label1Click();          // tempo back to 100%
    void Label9Click();          // key back to "Original Key"
    void Label27Click();         // volume back to 50

    // The A-B loop: A and B at the play position ("[" and "]"), Loop on and off ("L"); a
    // loop shorter than kMinLoopSeconds is refused with a word in the status bar.
    void ButtonAClick();
    void ButtonBClick();
    void ButtonLoopClick();
    // Both edges at once (source seconds), as a drag selects them.
    void SetLoopRegion(double a, double b);
    const player::AbLoop& Loop() const { return m_loop; }
    // "Snap": A and B to the nearest tracked beats of the waveform's file, or with Shift or
    // Ctrl held to the nearest bar starts (every fourth beat); the status bar says what it did.
    void ButtonSnapClick();
    void SnapLoop(bool toBars);
    // "Convert loop": asks for the loop's range of its file to be converted (the main window
    // hands it to the batch); without A and B the status bar says so.
    void ButtonConvertLoopClick();
    // The tempo trainer on or off ("Trainer"): on, the tempo goes to its starting tempo and
    // rises while the loop plays; Stop brings it back there.
    void CheckBoxTrainerClick();
    // The trainer's figures from its controls.
    player::TempoTrainer Trainer() const;
    // The loop's passes the trainer has counted since it (or the loop) started over.
    int TrainerPasses() const { return m_passes.passes(); }
    // Space, Left/Right (5 s), "[", "]", "L", "+"/"-" (tempo by 5 %) on the main window.
    void InstallShortcuts();
    // Moves the play position by seconds of the source.
    void SeekBy(double seconds);
    // The tempo slider by percent.
    void TempoBy(int percent);

    // The waveform overview: computed for the selected file (on a worker), the play position
    // over it, a click seeks, a drag sets the loop (and turns Loop on).
    void StartWaveform(const QString& path);
    WaveformBuilder& Waveform() { return *m_waveform; }
    // Ends the overview's work (before the engine closes).
    void StopWaveform();
    void WaveformSeek(double seconds);
    void WaveformLoop(double a, double b);

    // A file's own tempo and key (target mode); the preview plays the loaded file with them
    // and shows them in the Tempo and Key links instead of the slider's and the list's.
    struct OwnTempoKey {
        double tempoPercent = 100;
        int keyShift = 0;
        int cents = 0;
    };
    // Set by the main window: the loaded file's own tempo and key, empty outside target mode.
    std::function<std::optional<OwnTempoKey>(const QString& path)> ownTempoKey;
    // Applies the tempo and key again (the target mode or the file's figures changed).
    void RefreshTempoKey();
    // Set by the main window: the detected tuning of a file (A4 in Hz), empty when unknown.
    std::function<std::optional<double>(const QString& path)> tuningOf;
    // "Tune to A440": the cents that bring the selected file (else the loaded one) to 440 Hz.
    void LabelTuneA440Click();

    // The position slider's guard (its tag): 1 while the program moves the slider, so
    // that ThinTrackBar1Change does not seek; 0 otherwise.
    int Guard = 0;

    // "<engine sentence>[ (<detail>)]" for the last OpenForPreview that failed; empty after
    // one that succeeded.
    QString LastOpenError() const;

signals:
    // "Convert loop" pressed with a loop: path's [a, b) in source seconds.
    void convertLoopRequested(const QString& path, double a, double b);
    // The stream reached its end and the player has returned to Stopped (emitted on the
    // user-interface thread after the Stop).
    void previewEnded();

private:
    void onPreviewEnded();
    void setSliderMaximum(int maximum);
    void applyKey();
    void applyTempo();
    // The loaded file's own tempo and key, when it has them.
    std::optional<OwnTempoKey> ownNow() const;
    void showTempoKey();
    // The tempo the preview plays at, in percent: the file's own or the slider's.
    double tempoPercentNow() const;
    void applyVolume();
    // The key shift the preview plays at: the file's own or the list's.
    int keyShiftNow() const;
    // The cents the preview plays at: the file's own (tuned to A440) or the cents control's.
    int centsNow() const;
    // Status bar and message box for a file that cannot be played.
    void showOpenFailure(const QString& path);
    // After a Play that failed: back to "Play", and the reason shown (the status bar alone
    // when there is no sound device at all).
    void showPlayFailure(const QString& path, bool noDevice);
    QString selectedPath() const;

    PlayerStripUi& ui;
    MainWindowUi& window;
    FilesPageUi& files;
    TestPageUi& testPage;
    player::Preview& preview;
    // Moves the stream to a place on the slider (whole seconds of played time).
    void seekToPlayedSeconds(int seconds);

    // Applies the loop to the preview (on when Loop is on and both edges are set).
    void applyLoop();
    void showLoopEdit(player::LoopEdit edit);

    // The loop's edges on the waveform.
    void showLoop();
    // The waveform's cursor at the position heard (while playing, every frame or so).
    void showPosition();
    // The trainer starts over: no passes, its starting tempo on the slider.
    void restartTrainer();
    // While the loop plays with the trainer on: a pass heard raises the tempo by its rules.
    void followTrainer();
    // The file the waveform shows is loaded into the preview (false: it cannot be).
    bool ensureWaveformFileOpen();

    player::Transport m_transport;
    std::unique_ptr<WaveformBuilder> m_waveform;
    quint64 m_waveformGeneration = 0;
    QTimer* m_cursorTimer = nullptr;
    player::AbLoop m_loop;
    QString m_loopPath;  // the file the loop's edges belong to
    player::LoopPassCounter m_passes;
    bool m_deviceOpening = false;
    bool m_playWhenSettled = false;  // Play pressed while the device was opening
};
