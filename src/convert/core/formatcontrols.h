// The Format page's controls that hold a choice the user makes, in one table: the name (the
// widget's object name and the settings file's key), its items or range, and what a new
// window shows. The page is built from it, "Reset all" returns to it, the settings file is
// resolved against it and the command line takes its ranges from it.
//
// Not in the table: the MP3 bit-rate list the page shows (ComboBox6, a copy of ComboBox8 or
// ComboBox9 by the rate) and the WMA bit rates (ComboBox3, refilled from the encoder's list
// whenever the rate or channels change).
#pragma once

#include <QStringList>

#include <span>
#include <string_view>

enum class FormatControlKind {
    List,    // a drop-down list: items, initial = the index selected
    Toggle,  // a radio button or a check box: initial = 1 when checked
    Number,  // a number in [minimum, maximum]: initial = the value
};

struct FormatControl {
    const char* name;
    FormatControlKind kind;
    QStringList (*items)() = nullptr;  // List only
    int initial = 0;
    int minimum = 0, maximum = 0;  // Number only
    bool reset = true;             // "Reset all" returns it to initial
};

// Every control of the table, in the settings file's visiting order.
std::span<const FormatControl> formatControls();

// The control of that name; asking for one the table does not hold is a programming error
// (it aborts in every build, so that a renamed widget cannot go unnoticed).
const FormatControl& formatControl(std::string_view name);

// The OGG quality: the slider (ThinTrackBar3) and its stored text (Edit4) share one range.
inline constexpr int kOggQualityMin = -1, kOggQualityMax = 10, kOggQualityDefault = 3;
