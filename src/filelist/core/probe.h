// Measuring a file's length without playing it.
#pragma once

#include <QString>

// The length of the file in milliseconds, rounded to whole seconds (ties to even);
// -1 when the engine cannot open or measure the file.
qint64 ProbeLengthMs(const QString& path);
