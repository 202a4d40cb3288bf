// The dialogs of the Qt widgets: modal message boxes and Qt's file and folder choosers.
#pragma once

#include "shared/core/dialogs.h"

// The one instance; the main window makes it the default with setDefaultDialogs().
Dialogs& qtDialogs();
