// The Files page's controls: the checklist, its buttons, the new format and Convert.
#pragma once

#include "shared/widgets/mainform.h"

// Creates the page's controls on page, in the settings file's order.
void buildFilesPage(QWidget* page, FilesPageUi& ui);
