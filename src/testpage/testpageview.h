// The hidden test page's controls and its small file browser.
#pragma once

#include "shared/widgets/mainform.h"

// Creates the page's controls on page, in the settings file's order, and wires the file
// browser; ui must outlive the page.
void buildTestPage(QWidget* page, TestPageUi& ui);

// Makes `folder` the current folder of the test page's small file browser (drive list,
// folder list, file list showing *.mid and *.kar).
void setBrowserFolder(TestPageUi& ui, const QString& folder);
