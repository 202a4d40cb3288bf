// Colours that stay readable on the palette they are drawn on: the WCAG contrast of two
// colours, and the link labels' colours for a light or a dark palette.
#pragma once

#include <QColor>
#include <QPalette>

// The least contrast a text keeps against its background (WCAG AA for normal text).
inline constexpr double kMinimumContrast = 4.5;

// WCAG 2 relative luminance (0 to 1) and contrast ratio (1 to 21).
double relativeLuminance(const QColor& c);
double contrastRatio(const QColor& a, const QColor& b);
// A palette whose window is darker than its text (a dark theme).
bool isDarkPalette(const QPalette& p);
// The link labels' colour at rest and under the pointer on p's window: navy and red on a
// light palette, as always; on a dark one the palette's own link colour and a light red,
// each lightened until it keeps kMinimumContrast.
QColor linkColor(const QPalette& p);
QColor linkHoverColor(const QPalette& p);
// p with its selection colour moved away from the selected text's (darker under white text,
// lighter under black) until the selected text keeps kMinimumContrast on it, in every colour
// group; every other colour as it was. Qt's light Fusion selection (#308cc6) under white text
// reads at 3.7:1.
QPalette withReadableSelection(QPalette p);
