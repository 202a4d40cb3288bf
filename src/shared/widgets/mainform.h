// The controls of the main window TForm1, by their object names, one view per page.
//
// The object name of every control equals its member name here: the names are also
// the keys of the settings file, so renaming, moving or re-parenting a control
// changes what is stored. Each page's builder (in the subsystem that owns the page)
// creates its controls with their captions, items, defaults and ranges; the main window
// builds the pages in the order the settings file visits them. A controller takes the
// view of its own page and, where it really needs them, the few controls of another.
#pragma once

#include "shared/widgets/controls.h"

class QMainWindow;
class QWidget;
class QTabWidget;
class QGroupBox;
class QTreeWidget;
class QPushButton;
class QComboBox;
class QCheckBox;
class QSpinBox;
class QRadioButton;
class QLineEdit;
class QFrame;
class QStatusBar;
class QScrollBar;
class QPlainTextEdit;
class QListWidget;
class QTimer;
class QDoubleSpinBox;

// The window's frame: the pages' tab control, the links beside it, the status bar, the
// player's tick.
struct MainWindowUi {
    QMainWindow* TForm1 = nullptr;

    // top right links
    QWidget* Panel5 = nullptr;
    LinkLabel* Label6 = nullptr;   // "Help"
    LinkLabel* Label10 = nullptr;  // "About"

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet2 = nullptr;  // index 0, Files
    QWidget* TabSheet3 = nullptr;  // index 1, Format
    QWidget* TabSheet4 = nullptr;  // index 2, Destination
    QWidget* TabSheet1 = nullptr;  // index 3, test page (tab hidden)

    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel[3] = {nullptr, nullptr, nullptr};  // widths 80, 80, 50

    QTimer* Timer1 = nullptr;  // player tick, disabled at start
};

// "1. Files": the checklist, its buttons, the new format and Convert.
struct FilesPageUi {
    QLabel* Label3 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    // columns File, Length, Path, BPM, Key, Loudness, Tuning (shown File, Length, BPM, Key,
    // Loudness, Tuning, Path); check box in column 0
    QTreeWidget* ListView1 = nullptr;
    QPushButton* BitBtn2 = nullptr;    // "Add files..."
    QPushButton* BitBtnAddFolder = nullptr;  // "Add folder..."
    QFrame* Bevel1 = nullptr;
    QPushButton* BitBtn3 = nullptr;    // "Remove"
    QPushButton* BitBtn4 = nullptr;    // "Remove all"
    QFrame* Bevel2 = nullptr;
    QPushButton* BitBtn5 = nullptr;    // "Check all"
    QPushButton* BitBtn6 = nullptr;    // "Uncheck all"
    QPushButton* BitBtn7 = nullptr;    // "Invert"
    QFrame* Bevel3 = nullptr;
    QCheckBox* CheckBox3 = nullptr;    // "Show path"
    QLabel* Label8 = nullptr;          // "New format:"
    QComboBox* ComboBox1 = nullptr;    // Wav, Mp3, Wma, Ogg, Flac, Opus
    QPushButton* BitBtn9 = nullptr;    // "Convert"
};

// "2. New Format Settings": one group box per output format, the tempo-and-key stage.
struct FormatPageUi {
    QLabel* Label5 = nullptr;
    LinkLabel* Label19 = nullptr;      // "Reset all"
    // column labels "Sample rate:", "Channels:", "Bitrate:" inside the group boxes
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QGroupBox* GroupBox4 = nullptr;    // "Wav settings"
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QGroupBox* GroupBox5 = nullptr;    // "Mp3 settings"
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QGroupBox* GroupBox6 = nullptr;    // "Wma settings"
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QGroupBox* GroupBox8 = nullptr;    // "Ogg settings"
    QComboBox* ComboBox10 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    TThinTrackBar* ThinTrackBar3 = nullptr;  // OGG quality -1..10
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;               // shows the quality
    QLabel* Label26 = nullptr;               // "Tempo and key:"
    QComboBox* ComboBox11 = nullptr;         // "High quality" (Rubber Band), "Fast" (SoundTouch)
    QLabel* Label28 = nullptr;               // what the choice means
    // Created after the controls above, so stored after them.
    QGroupBox* GroupBoxFlac = nullptr;       // "Flac settings"
    QLabel* LabelFlacRate = nullptr;
    QLabel* LabelFlacChannels = nullptr;
    QLabel* LabelFlacLevel = nullptr;
    QLabel* LabelFlacBits = nullptr;
    QComboBox* ComboBoxFlacRate = nullptr;   // "As source", then the sample rates
    QRadioButton* RadioButtonFlacStereo = nullptr;
    QRadioButton* RadioButtonFlacMono = nullptr;
    QComboBox* ComboBoxFlacLevel = nullptr;  // compression level 0..8
    QComboBox* ComboBoxFlacBits = nullptr;   // "16/24-bit" (24 from a deeper source), "16-bit"
    QGroupBox* GroupBoxOpus = nullptr;       // "Opus settings"
    QLabel* LabelOpusRate = nullptr;
    QLabel* LabelOpusRateValue = nullptr;    // "48000 Hz": Opus has no other
    QLabel* LabelOpusChannels = nullptr;
    QLabel* LabelOpusBitrate = nullptr;
    QRadioButton* RadioButtonOpusStereo = nullptr;
    QRadioButton* RadioButtonOpusMono = nullptr;
    QComboBox* ComboBoxOpusBitrate = nullptr;  // 256..32 Kbps
    QLabel* LabelLoudness = nullptr;         // "Loudness:"
    QComboBox* ComboBoxLoudness = nullptr;   // "Keep as is", "Normalise to −14 LUFS", −16, −18, −23
    QCheckBox* CheckBoxReplayGain = nullptr; // ReplayGain tags, off by default
    // Presets, below the tempo row; in a holder of their own, so that the list is not stored
    // with the settings (a preset is applied when chosen, not remembered).
    QWidget* PresetsHolder = nullptr;
    QLabel* LabelPreset = nullptr;           // "Preset:"
    QComboBox* ComboBoxPreset = nullptr;     // the presets by name; none while the page matches none
    QPushButton* ButtonSavePreset = nullptr; // "Save preset..."
    QPushButton* ButtonRenamePreset = nullptr;
    QPushButton* ButtonDeletePreset = nullptr;
};

// "3. Destination": where the new files go and whether existing ones are overwritten.
struct DestinationPageUi {
    QLabel* Label4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;    // "Destination folder"
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;    // "Browse"
    QCheckBox* CheckBox1 = nullptr;    // "Overwrite existing files"
    QLabel* Label7 = nullptr;
    QLabel* Label25 = nullptr;
    // "Output names": held apart from the page's stored controls, so that their settings
    // lines come after every older line.
    QWidget* NamesHolder = nullptr;
    QGroupBox* GroupBoxNames = nullptr;
    QCheckBox* CheckBoxKeepFolders = nullptr;  // "Keep folder structure"
    QLabel* LabelNamePattern = nullptr;
    QLineEdit* EditNamePattern = nullptr;      // empty: the sources' own names
    QLabel* LabelNameExample = nullptr;        // the selected file's output, or why the pattern is wrong
};

// The hidden test page. Besides its own tools it stores the MP3 bit-rate lists (ComboBox8,
// ComboBox9), the OGG quality as text (Edit4) and the last encoder command (Edit3), which
// the Format page and the conversion read and write.
struct TestPageUi {
    QLabel* lbTitle = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* Button1 = nullptr;    // "export wav"
    QPushButton* Button4 = nullptr;    // "play"
    QPushButton* Button5 = nullptr;    // "stop"
    QScrollBar* ScrollBar1 = nullptr;  // a key shift
    QLabel* Label2 = nullptr;
    QScrollBar* ScrollBar2 = nullptr;  // 25..200
    QPushButton* Button6 = nullptr;    // "get tempo"
    QPushButton* Button8 = nullptr;    // "Button8"
    QComboBox* ComboBox8 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QLabel* Label24 = nullptr;         // "za ogg quality"
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QGroupBox* GroupBoxSoundfont = nullptr;  // "Soundfonf"
    QLabel* LabelSoundfont = nullptr;        // "no soundfont"
    QGroupBox* GroupBoxReverb = nullptr;     // "Reverb"
    QSlider* tbrReverb = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;     // a DriveComboBox
    // The folder list shows the folders from the root down to the current folder, then its
    // sub-folders; each item's Qt::UserRole holds its full path, and activating an item
    // (double-click, Enter) makes it the current folder. The file list shows the *.mid and
    // *.kar files of the current folder; each item's Qt::UserRole holds the file's full path.
    // Both carry the current folder in the dynamic property "directory".
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
};

// The preview player under the pages; its tempo and key are also the conversion's.
struct PlayerStripUi {
    QPushButton* BitBtn10 = nullptr;   // "Play" / "Pause"
    QPushButton* BitBtn11 = nullptr;   // "Stop"
    TThinTrackBar* ThinTrackBar1 = nullptr;  // position
    LinkLabel* Label27 = nullptr;      // "Vol"
    TThinTrackBar* ThinTrackBar4 = nullptr;  // volume, vertical
    LinkLabel* Label9 = nullptr;       // "Key"
    QComboBox* ComboBox4 = nullptr;    // 25 key items
    LinkLabel* Label1 = nullptr;       // "Tempo 100%"
    TThinTrackBar* ThinTrackBar2 = nullptr;  // tempo 50..200
    // The A-B loop: A and B at the play position, Loop (checkable) repeats between them.
    QPushButton* ButtonA = nullptr;          // "A"
    QPushButton* ButtonB = nullptr;          // "B"
    QPushButton* ButtonLoop = nullptr;       // "Loop"
    // Fine pitch beside the key list, and the one click that tunes the selected file to A440.
    QSpinBox* SpinEditCents = nullptr;       // cents -50..50, added to the key
    LinkLabel* LabelTuneA440 = nullptr;      // "Tune to A440"
    // Target mode: every file converted (and previewed) at its own tempo and key, worked out
    // from its detected tempo and key. Stored in the settings file (property storedSetting).
    QCheckBox* CheckBoxToBpm = nullptr;      // "to BPM"
    QDoubleSpinBox* SpinEditBpm = nullptr;   // target tempo, 40..300 BPM
    QCheckBox* CheckBoxToKey = nullptr;      // "to key"
    QComboBox* ComboBoxToKey = nullptr;      // target key: the 24 keys of analysis::allKeyNames
    QCheckBox* CheckBoxToA440 = nullptr;     // "to A440": each file's cents from its tuning
};

struct MainFormUi : MainWindowUi, FilesPageUi, FormatPageUi, DestinationPageUi, TestPageUi, PlayerStripUi {};
