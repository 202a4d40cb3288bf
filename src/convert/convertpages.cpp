#include "convert/convertpages.h"

#include "convert/core/formatcontrols.h"
#include "convert/core/targetsettings.h"
#include "shared/widgets/formlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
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

#include <tuple>

using namespace form;

namespace {

struct FormatRow {
    QGroupBox* box;
    AnchorLayout* lay;
};

FormatRow formatBox(QWidget* page, AnchorLayout* pageLay, const char* name, const QString& title, QRect r)
{
    auto* box = named(new QGroupBox(title, page), name);
    pageLay->place(box, r, AnTopLeft);
    return {box, anchors(box, r.size())};
}

// A list of the Format page's control table, with its items and initial selection.
QComboBox* controlList(QWidget* parent, const char* name)
{
    const FormatControl& control = formatControl(name);
    return dropDown(parent, name, control.items(), control.initial);
}

// A radio button or check box of the table, checked as a new window shows it.
bool initiallyChecked(const char* name) { return formatControl(name).initial != 0; }

// Column positions inside a format group box.
constexpr int kRateX = 12, kChanX = 150, kRateW = 110, kBitX = 320, kBitW = 110;
constexpr int kLabelY = 17, kCtlY = 34;

}  // namespace

void buildFormatPage(QWidget* page, FormatPageUi& ui)
{
    auto* lay = anchors(page, form::kPageSize);
    ui.Label5 = heading(page, "Label5", QCoreApplication::translate("FormatPage", "Step 2: Set new format parameters"));
    lay->place(ui.Label5, QRect(8, 6, 400, 16), AnTopLeft);
    ui.Label19 = named(new LinkLabel(QCoreApplication::translate("FormatPage", "R&eset all"), page), "Label19");
    ui.Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longer translations; the text keeps to the right edge.
    lay->place(ui.Label19, QRect(417, 6, 130, 16), AnTopLeft);

    auto colLabel = [](FormatRow& row, const char* name, const QString& text, int x) {
        QLabel* l = label(row.box, name, text);
        row.lay->place(l, QRect(x, kLabelY, 120, 16), AnTopLeft);
        return l;
    };
    auto rateList = [](FormatRow& row, const char* name) {
        QComboBox* c = controlList(row.box, name);
        row.lay->place(c, QRect(kRateX, kCtlY, kRateW, 24), AnTopLeft);
        return c;
    };
    auto channel = [](FormatRow& row, const char* name, const QString& text, int dx) {
        QRadioButton* r = radio(row.box, name, text, initiallyChecked(name));
        row.lay->place(r, QRect(kChanX + dx, kCtlY + 2, dx ? 70 : 72, 20), AnTopLeft);
        return r;
    };
    auto bitList = [](FormatRow& row, const char* name) {
        // Filled at start from the remembered list (MP3) or the encoder's rates (WMA).
        QComboBox* c = dropDown(row.box, name, bitrateItems(), 4);
        row.lay->place(c, QRect(kBitX, kCtlY, kBitW, 24), AnTopLeft);
        return c;
    };

    // Creation order inside each box is the settings file's visiting order.
    FormatRow wav = formatBox(page, lay, "GroupBox4", QCoreApplication::translate("FormatPage", "Wav settings"), QRect(8, 26, 539, 66));
    ui.GroupBox4 = wav.box;
    ui.Label11 = colLabel(wav, "Label11", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.Label12 = colLabel(wav, "Label12", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.ComboBox2 = rateList(wav, "ComboBox2");
    ui.RadioButton9 = channel(wav, "RadioButton9", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButton10 = channel(wav, "RadioButton10", QCoreApplication::translate("FormatPage", "Mono"), 76);

    FormatRow mp3 = formatBox(page, lay, "GroupBox5", QCoreApplication::translate("FormatPage", "Mp3 settings"), QRect(8, 96, 539, 66));
    ui.GroupBox5 = mp3.box;
    ui.Label13 = colLabel(mp3, "Label13", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.Label14 = colLabel(mp3, "Label14", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.Label15 = colLabel(mp3, "Label15", QCoreApplication::translate("FormatPage", "Bitrate:"), kBitX);
    ui.RadioButton3 = channel(mp3, "RadioButton3", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButton4 = channel(mp3, "RadioButton4", QCoreApplication::translate("FormatPage", "Mono"), 76);
    ui.ComboBox5 = rateList(mp3, "ComboBox5");
    ui.ComboBox6 = bitList(mp3, "ComboBox6");

    FormatRow wma = formatBox(page, lay, "GroupBox6", QCoreApplication::translate("FormatPage", "Wma settings"), QRect(8, 166, 539, 66));
    ui.GroupBox6 = wma.box;
    ui.Label16 = colLabel(wma, "Label16", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.Label17 = colLabel(wma, "Label17", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.Label18 = colLabel(wma, "Label18", QCoreApplication::translate("FormatPage", "Bitrate:"), kBitX);
    ui.ComboBox3 = bitList(wma, "ComboBox3");
    ui.ComboBox7 = rateList(wma, "ComboBox7");
    ui.RadioButton5 = channel(wma, "RadioButton5", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButton6 = channel(wma, "RadioButton6", QCoreApplication::translate("FormatPage", "Mono"), 76);

    FormatRow ogg = formatBox(page, lay, "GroupBox8", QCoreApplication::translate("FormatPage", "Ogg settings"), QRect(8, 236, 539, 94));
    ui.GroupBox8 = ogg.box;
    ui.Label20 = colLabel(ogg, "Label20", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.Label21 = colLabel(ogg, "Label21", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.ComboBox10 = rateList(ogg, "ComboBox10");
    ui.RadioButton11 = channel(ogg, "RadioButton11", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButton12 = channel(ogg, "RadioButton12", QCoreApplication::translate("FormatPage", "Mono"), 76);
    ui.ThinTrackBar3 = named(new TThinTrackBar(Qt::Horizontal, ogg.box), "ThinTrackBar3");
    ui.ThinTrackBar3->setRange(kOggQualityMin, kOggQualityMax);
    ui.ThinTrackBar3->setValue(kOggQualityDefault);
    ui.ThinTrackBar3->setTickPosition(QSlider::TicksBelow);
    ui.ThinTrackBar3->setTickInterval(1);
    ogg.lay->place(ui.ThinTrackBar3, QRect(kBitX - 4, 26, 180, 32), AnTopLeft);
    ui.Label23 = label(ogg.box, "Label23", QString::number(kOggQualityDefault));
    ogg.lay->place(ui.Label23, QRect(kBitX + 182, 34, 30, 16), AnTopLeft);
    ui.Label22 = label(ogg.box, "Label22",
                       QCoreApplication::translate("FormatPage",
                       "Specify quality, between -1 (very low) and 10 (very high) instead of specifying "
                       "a particular bitrate. The default quality level is 3."));
    ui.Label22->setWordWrap(true);
    ui.Label22->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ogg.lay->place(ui.Label22, QRect(kRateX, 62, 515, 28), AnTopLeft);

    // The stretcher for tempo and key; on the page itself, so stored after the format boxes.
    // It sits below the Flac and Opus groups, which are created after it.
    constexpr int kTempoY = 476;
    ui.Label26 = label(page, "Label26", QCoreApplication::translate("FormatPage", "Tempo and ke&y:"));
    lay->place(ui.Label26, QRect(8 + kRateX, kTempoY + 4, 100, 16), AnTopLeft);
    ui.ComboBox11 = controlList(page, "ComboBox11");
    lay->place(ui.ComboBox11, QRect(8 + kRateX + 100, kTempoY, kRateW, 24), AnTopLeft);
    ui.Label28 = label(page, "Label28", QCoreApplication::translate("FormatPage", "High quality sounds cleaner; Fast converts sooner."));
    lay->place(ui.Label28, QRect(8 + kRateX + 240, kTempoY + 4, 290, 16), AnTopLeft);

    // Flac: the rate list starts with "As source"; level and bit depth where the others
    // have their bit rate.
    constexpr int kLevelW = 100, kBitsX = kBitX + kLevelW + 8, kBitsW = 100;
    FormatRow flac = formatBox(page, lay, "GroupBoxFlac", QCoreApplication::translate("FormatPage", "Flac settings"), QRect(8, 334, 539, 66));
    ui.GroupBoxFlac = flac.box;
    ui.LabelFlacRate = colLabel(flac, "LabelFlacRate", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.LabelFlacChannels = colLabel(flac, "LabelFlacChannels", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.LabelFlacLevel = colLabel(flac, "LabelFlacLevel", QCoreApplication::translate("FormatPage", "Compression:"), kBitX);
    ui.LabelFlacBits = label(flac.box, "LabelFlacBits", QCoreApplication::translate("FormatPage", "Bit depth:"));
    flac.lay->place(ui.LabelFlacBits, QRect(kBitsX, kLabelY, kBitsW, 16), AnTopLeft);
    ui.ComboBoxFlacRate = controlList(flac.box, "ComboBoxFlacRate");
    flac.lay->place(ui.ComboBoxFlacRate, QRect(kRateX, kCtlY, kRateW, 24), AnTopLeft);
    ui.RadioButtonFlacStereo = channel(flac, "RadioButtonFlacStereo", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButtonFlacMono = channel(flac, "RadioButtonFlacMono", QCoreApplication::translate("FormatPage", "Mono"), 76);
    ui.ComboBoxFlacLevel = controlList(flac.box, "ComboBoxFlacLevel");
    flac.lay->place(ui.ComboBoxFlacLevel, QRect(kBitX, kCtlY, kLevelW, 24), AnTopLeft);
    ui.ComboBoxFlacBits = controlList(flac.box, "ComboBoxFlacBits");
    ui.ComboBoxFlacBits->setToolTip(QCoreApplication::translate("FormatPage", "16/24-bit: 24-bit when the source has more than 16 bits, else 16-bit"));
    flac.lay->place(ui.ComboBoxFlacBits, QRect(kBitsX, kCtlY, kBitsW, 24), AnTopLeft);

    // Opus always works at 48 kHz: the rate column says so instead of offering a list.
    FormatRow opus = formatBox(page, lay, "GroupBoxOpus", QCoreApplication::translate("FormatPage", "Opus settings"), QRect(8, 404, 539, 66));
    ui.GroupBoxOpus = opus.box;
    ui.LabelOpusRate = colLabel(opus, "LabelOpusRate", QCoreApplication::translate("FormatPage", "Sample rate:"), kRateX);
    ui.LabelOpusChannels = colLabel(opus, "LabelOpusChannels", QCoreApplication::translate("FormatPage", "Channels:"), kChanX);
    ui.LabelOpusBitrate = colLabel(opus, "LabelOpusBitrate", QCoreApplication::translate("FormatPage", "Bitrate:"), kBitX);
    ui.LabelOpusRateValue = label(opus.box, "LabelOpusRateValue", "48000 Hz");
    opus.lay->place(ui.LabelOpusRateValue, QRect(kRateX + 2, kCtlY + 4, kRateW, 16), AnTopLeft);
    ui.RadioButtonOpusStereo = channel(opus, "RadioButtonOpusStereo", QCoreApplication::translate("FormatPage", "Stereo"), 0);
    ui.RadioButtonOpusMono = channel(opus, "RadioButtonOpusMono", QCoreApplication::translate("FormatPage", "Mono"), 76);
    ui.ComboBoxOpusBitrate = controlList(opus.box, "ComboBoxOpusBitrate");
    opus.lay->place(ui.ComboBoxOpusBitrate, QRect(kBitX, kCtlY, kBitW, 24), AnTopLeft);

    // Loudness, on the tempo row: the stretcher's hint becomes the list's tooltip. Created
    // after every other control of the page (the Flac and Opus groups too), so stored after them.
    ui.ComboBox11->setToolTip(ui.Label28->text());
    ui.Label28->hide();
    ui.LabelLoudness = label(page, "LabelLoudness", QCoreApplication::translate("FormatPage", "Loud&ness:"));
    lay->place(ui.LabelLoudness, QRect(8 + kRateX + 216, kTempoY + 4, 62, 16), AnTopLeft);
    ui.ComboBoxLoudness = controlList(page, "ComboBoxLoudness");
    ui.ComboBoxLoudness->setToolTip(QCoreApplication::translate("FormatPage", "Brings every output to the same loudness (EBU R128), its true peak at most -1 dBTP."));
    lay->place(ui.ComboBoxLoudness, QRect(8 + kRateX + 278, kTempoY, 158, 24), AnTopLeft);
    ui.CheckBoxReplayGain = named(new QCheckBox(QCoreApplication::translate("FormatPage", "Replay&Gain"), page), "CheckBoxReplayGain");
    ui.CheckBoxReplayGain->setToolTip(QCoreApplication::translate("FormatPage",
                                      "Writes ReplayGain 2.0 track gain and peak to every output, and the album's "
                                      "when all outputs go to one folder."));
    lay->place(ui.CheckBoxReplayGain, QRect(8 + kRateX + 440, kTempoY + 2, 94, 20), AnTopLeft);

    const auto buddy = [](QLabel* label, QWidget* control) { label->setBuddy(control); };
    buddy(ui.Label11, ui.ComboBox2);
    buddy(ui.Label13, ui.ComboBox5);
    buddy(ui.Label15, ui.ComboBox6);
    buddy(ui.Label16, ui.ComboBox7);
    buddy(ui.Label18, ui.ComboBox3);
    buddy(ui.Label20, ui.ComboBox10);
    buddy(ui.LabelFlacRate, ui.ComboBoxFlacRate);
    buddy(ui.LabelFlacLevel, ui.ComboBoxFlacLevel);
    buddy(ui.LabelFlacBits, ui.ComboBoxFlacBits);
    buddy(ui.LabelOpusBitrate, ui.ComboBoxOpusBitrate);
    buddy(ui.Label26, ui.ComboBox11);
    buddy(ui.LabelLoudness, ui.ComboBoxLoudness);
    // Format names are the same in every language.
    for (auto [format, rate, stereo, mono, bitrate] :
         {std::tuple<const char*, QComboBox*, QRadioButton*, QRadioButton*, QComboBox*>{
              "Wav", ui.ComboBox2, ui.RadioButton9, ui.RadioButton10, nullptr},
          {"Mp3", ui.ComboBox5, ui.RadioButton3, ui.RadioButton4, ui.ComboBox6},
          {"Wma", ui.ComboBox7, ui.RadioButton5, ui.RadioButton6, ui.ComboBox3},
          {"Ogg", ui.ComboBox10, ui.RadioButton11, ui.RadioButton12, nullptr},
          {"Flac", ui.ComboBoxFlacRate, ui.RadioButtonFlacStereo, ui.RadioButtonFlacMono, nullptr},
          {"Opus", nullptr, ui.RadioButtonOpusStereo, ui.RadioButtonOpusMono, ui.ComboBoxOpusBitrate}}) {
        const QString name = QLatin1String(format);
        if (rate) rate->setAccessibleDescription(QCoreApplication::translate("FormatPage", "Sample rate of the %1 files").arg(name));
        stereo->setAccessibleDescription(QCoreApplication::translate("FormatPage", "Writes the %1 files in stereo").arg(name));
        mono->setAccessibleDescription(QCoreApplication::translate("FormatPage", "Writes the %1 files in mono").arg(name));
        if (bitrate) bitrate->setAccessibleDescription(QCoreApplication::translate("FormatPage", "Bit rate of the %1 files").arg(name));
    }
    ui.ThinTrackBar3->setAccessibleName(QCoreApplication::translate("FormatPage", "Ogg quality"));
    ui.ThinTrackBar3->setAccessibleDescription(ui.Label22->text());
    ui.ComboBoxFlacLevel->setAccessibleDescription(
        QCoreApplication::translate("FormatPage", "Compression level of the Flac files: higher is smaller and slower, always lossless"));
    // Tabbing goes through the groups as they are shown, top to bottom and left to right.
    tabOrder({ui.ComboBox2, ui.RadioButton9, ui.RadioButton10,
              ui.ComboBox5, ui.RadioButton3, ui.RadioButton4, ui.ComboBox6,
              ui.ComboBox7, ui.RadioButton5, ui.RadioButton6, ui.ComboBox3,
              ui.ComboBox10, ui.RadioButton11, ui.RadioButton12, ui.ThinTrackBar3,
              ui.ComboBoxFlacRate, ui.RadioButtonFlacStereo, ui.RadioButtonFlacMono,
              ui.ComboBoxFlacLevel, ui.ComboBoxFlacBits,
              ui.RadioButtonOpusStereo, ui.RadioButtonOpusMono, ui.ComboBoxOpusBitrate,
              ui.ComboBox11, ui.ComboBoxLoudness, ui.CheckBoxReplayGain});

    // Presets, on a row of their own below the tempo row.
    constexpr int kPresetY = kTempoY + 30;
    ui.PresetsHolder = named(new QWidget(page), "PresetsHolder");
    lay->place(ui.PresetsHolder, QRect(8, kPresetY, 539, 26), AnTopLeft);
    QWidget* h = ui.PresetsHolder;
    auto* hl = anchors(h, QSize(539, 26));
    ui.LabelPreset = label(h, "LabelPreset", QCoreApplication::translate("FormatPage", "Preset:"));
    hl->place(ui.LabelPreset, QRect(kRateX, 5, 84, 16), AnTopLeft);
    ui.ComboBoxPreset = named(new QComboBox(h), "ComboBoxPreset");
    ui.ComboBoxPreset->setPlaceholderText(QCoreApplication::translate("FormatPage", "(none)"));
    ui.ComboBoxPreset->setAccessibleName(QCoreApplication::translate("FormatPage", "Preset"));
    ui.ComboBoxPreset->setToolTip(QCoreApplication::translate("FormatPage", "Sets the output format and this page's settings to a saved set."));
    ui.LabelPreset->setBuddy(ui.ComboBoxPreset);
    hl->place(ui.ComboBoxPreset, QRect(kRateX + 84, 1, 166, 24), AnTopLeft);
    ui.ButtonSavePreset = button(h, "ButtonSavePreset", QCoreApplication::translate("FormatPage", "Sa&ve preset..."));
    ui.ButtonSavePreset->setToolTip(QCoreApplication::translate("FormatPage", "Keeps the output format and this page's settings under a name."));
    hl->place(ui.ButtonSavePreset, QRect(kRateX + 256, 0, 96, 26), AnTopLeft);
    ui.ButtonRenamePreset = button(h, "ButtonRenamePreset", QCoreApplication::translate("FormatPage", "&Rename..."));
    ui.ButtonRenamePreset->setToolTip(QCoreApplication::translate("FormatPage", "Gives the chosen preset another name."));
    hl->place(ui.ButtonRenamePreset, QRect(kRateX + 356, 0, 92, 26), AnTopLeft);
    ui.ButtonDeletePreset = button(h, "ButtonDeletePreset", QCoreApplication::translate("FormatPage", "&Delete"));
    ui.ButtonDeletePreset->setToolTip(QCoreApplication::translate("FormatPage", "Deletes the chosen preset."));
    hl->place(ui.ButtonDeletePreset, QRect(kRateX + 452, 0, 75, 26), AnTopLeft);
}

void buildDestinationPage(QWidget* page, DestinationPageUi& ui)
{
    auto* lay = anchors(page, form::kPageSize);
    ui.Label4 = heading(page, "Label4", QCoreApplication::translate("DestinationPage", "Step 3: Choose destination folder"));
    lay->place(ui.Label4, QRect(8, 6, 400, 16), AnTopLeft);

    ui.GroupBox1 = named(new QGroupBox(QCoreApplication::translate("DestinationPage", "Destination folder"), page), "GroupBox1");
    lay->place(ui.GroupBox1, QRect(8, 26, 539, 212), AnTopLeft);
    QGroupBox* g = ui.GroupBox1;
    auto* gl = anchors(g, QSize(539, 212));

    ui.RadioButton1 = radio(g, "RadioButton1", QCoreApplication::translate("DestinationPage", "Sa&me as file's source folder"), true);
    gl->place(ui.RadioButton1, QRect(12, 22, 400, 20), AnTopLeft);
    ui.RadioButton2 = radio(g, "RadioButton2", QCoreApplication::translate("DestinationPage", "&Other folder"), false);
    gl->place(ui.RadioButton2, QRect(12, 46, 400, 20), AnTopLeft);
    ui.Edit1 = named(new QLineEdit(g), "Edit1");
    ui.Edit1->setReadOnly(true);
    ui.Edit1->setEnabled(false);
    gl->place(ui.Edit1, QRect(30, 71, 398, 24), AnTopLeft);
    ui.BitBtn1 = button(g, "BitBtn1", QCoreApplication::translate("DestinationPage", "Bro&wse"));
    ui.BitBtn1->setEnabled(false);
    gl->place(ui.BitBtn1, QRect(436, 70, 91, 26), AnTopLeft);
    ui.CheckBox1 = named(new QCheckBox(QCoreApplication::translate("DestinationPage", "O&verwrite existing files"), g), "CheckBox1");
    ui.CheckBox1->setChecked(true);
    gl->place(ui.CheckBox1, QRect(12, 106, 400, 20), AnTopLeft);
    ui.Label7 = label(g, "Label7", QCoreApplication::translate("DestinationPage", "This program will NEVER delete/overwrite original files!"));
    {
        QFont f = ui.Label7->font();
        f.setBold(true);
        ui.Label7->setFont(f);
    }
    gl->place(ui.Label7, QRect(12, 136, 515, 16), AnTopLeft);
    ui.Label25 = label(g, "Label25",
                       QCoreApplication::translate("DestinationPage",
                       "For conversion to same file format (mp3->mp3 with different tempo for example) "
                       "please choose \"other folder\" option for destination,otherwise an \"converted\" tag "
                       "will be added to the end of converted filename."));
    ui.Label25->setWordWrap(true);
    ui.Label25->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gl->place(ui.Label25, QRect(12, 158, 515, 48), AnTopLeft);

    ui.NamesHolder = named(new QWidget(page), "NamesHolder");
    lay->place(ui.NamesHolder, QRect(8, 244, 539, 118), AnTopLeft);
    ui.GroupBoxNames = named(new QGroupBox(QCoreApplication::translate("DestinationPage", "Output names"), ui.NamesHolder), "GroupBoxNames");
    ui.GroupBoxNames->setGeometry(0, 0, 539, 118);
    QGroupBox* n = ui.GroupBoxNames;
    auto* nl = anchors(n, QSize(539, 118));
    ui.CheckBoxKeepFolders = named(new QCheckBox(QCoreApplication::translate("DestinationPage", "Keep &folder structure"), n), "CheckBoxKeepFolders");
    ui.CheckBoxKeepFolders->setToolTip(QCoreApplication::translate("DestinationPage", "With \"Other folder\": each output keeps its source's folders below "
                                          "the folder the sources have in common."));
    nl->place(ui.CheckBoxKeepFolders, QRect(12, 20, 500, 20), AnTopLeft);
    ui.LabelNamePattern = label(n, "LabelNamePattern", QCoreApplication::translate("DestinationPage", "&Name pattern:"));
    nl->place(ui.LabelNamePattern, QRect(12, 50, 110, 20), AnTopLeft);
    ui.EditNamePattern = named(new QLineEdit(n), "EditNamePattern");
    ui.EditNamePattern->setPlaceholderText(QCoreApplication::translate("DestinationPage", "{albumartist}/{album}/{track:02} - {title}"));
    ui.EditNamePattern->setToolTip(
        QCoreApplication::translate("DestinationPage", "Empty: each output keeps its source's name. Fields: {title} {artist} {album} {albumartist} {genre} "
           "{date} {year} {composer} {track} {disc} {name}; \"/\" makes folders."));
    ui.EditNamePattern->setAccessibleName(QCoreApplication::translate("DestinationPage", "Name pattern"));
    nl->place(ui.EditNamePattern, QRect(124, 47, 403, 24), AnTopLeft);
    ui.LabelNameExample = label(n, "LabelNameExample", QString());
    ui.LabelNameExample->setWordWrap(true);
    ui.LabelNameExample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.LabelNameExample->setTextFormat(Qt::PlainText);
    nl->place(ui.LabelNameExample, QRect(12, 78, 515, 34), AnTopLeft);

    ui.LabelNamePattern->setBuddy(ui.EditNamePattern);
    ui.RadioButton1->setAccessibleDescription(QCoreApplication::translate("DestinationPage", "Writes each output beside its source"));
    ui.RadioButton2->setAccessibleDescription(QCoreApplication::translate("DestinationPage", "Writes the outputs to the folder below"));
    ui.Edit1->setAccessibleName(QCoreApplication::translate("DestinationPage", "Destination folder"));
    ui.Edit1->setAccessibleDescription(QCoreApplication::translate("DestinationPage", "The folder the outputs go to with \"Other folder\""));
    ui.BitBtn1->setAccessibleDescription(QCoreApplication::translate("DestinationPage", "Chooses the destination folder"));
    ui.CheckBox1->setAccessibleDescription(
        QCoreApplication::translate("DestinationPage", "Replaces an output that already exists; unchecked, you are asked for each one"));
}
