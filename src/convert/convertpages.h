// The controls of the Format and Destination pages.
#pragma once

#include "shared/widgets/mainform.h"

// Create each page's controls on page, in the settings file's order.
void buildFormatPage(QWidget* page, FormatPageUi& ui);
void buildDestinationPage(QWidget* page, DestinationPageUi& ui);
