// The preview player's controls under the pages.
#pragma once

#include "shared/widgets/formlayout.h"
#include "shared/widgets/mainform.h"

// The room the waveform overview takes above the strip's controls, in layout pixels.
inline constexpr int kWaveformRoomH = 44;
// The room the practice row (the tempo trainer, "Convert loop") adds below the controls.
inline constexpr int kPracticeRoomH = 24;

// Creates the strip's controls on central, placed by lay, in the settings file's order.
void buildPlayerStrip(QWidget* central, form::AnchorLayout* lay, PlayerStripUi& ui);
