// Measuring a file's length without playing it.
#pragma once

#include "engine/engine.h"

#include <QString>

#include <cstdint>

// The length of the file in milliseconds, rounded to whole seconds (ties to even);
// -1 when the engine cannot open or measure the file. A WMA file's length is the one
// its header states (counting it exactly means decoding all of it).
qint64 ProbeLengthMs(const QString& path);

// The same measure of an open stream or stage: its length in ms, rounded to whole
// seconds (ties to even); -1 when the length is not known.
qint64 StreamLengthMs(const engine::StreamRef& stream);
