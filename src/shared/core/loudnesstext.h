// A loudness as the user reads it, in the file list, the notes and the command line alike.
#pragma once

#include <QString>

// "−16.0 LUFS": one decimal, a true minus sign, never "−0.0".
QString lufsText(double lufs);
