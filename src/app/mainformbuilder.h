// Builds the main window TForm1: its frame, then each page with the builder of the
// subsystem that owns it, in the order the settings file visits the controls.
#pragma once

#include "shared/widgets/mainform.h"

#include <QSize>

class QMainWindow;

// Creates every control of the main window on `window`.
void buildMainForm(QMainWindow* window, MainFormUi& ui);

// The client size of the main window's fixed layout (571 x 679), also its minimum size.
QSize mainFormClientSize();
