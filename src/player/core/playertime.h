// Conversions between source time (what the engine reports: bytes of the file at 100%
// tempo) and played time (what the player's slider and texts count), and the texts of
// the player's time display. Played seconds = source seconds x tempo factor.
#pragma once

#include <QString>
#include <QtGlobal>

namespace player {

// 100 / tempo slider position, as the 32-bit float the player keeps; 1.0 for a position
// that is not positive.
float TempoFactorFor(int tempoPosition);

// Round to nearest, halves to even, clamped into the range of a signed 32-bit integer.
int RoundHalfEven(double value);

// Played length in ms of a file of previewLengthMs ms at 100% tempo: rounded (halves to even).
int PlayedLengthMs(int previewLengthMs, float tempoFactor);

// A source byte count scaled by the tempo factor, truncated toward zero.
qint64 ScaleBytesTruncated(quint64 bytes, float tempoFactor);

// Source byte position for a played-time byte count: playedBytes / tempoFactor truncated
// toward zero, then down to a whole frame (frameBytes 0 or 1: no alignment).
quint64 SourceBytesForPlayed(quint64 playedBytes, float tempoFactor, quint32 frameBytes);

// Slider position (whole played seconds) for a source position in seconds: rounded,
// halves to even.
int PlayedSecondsRounded(double sourceSeconds, float tempoFactor);

// Status text of the time display: the time of the slider position (whole played seconds),
// " / ", and the total's text.
QString PositionText(int sliderSeconds, const QString& totalTimeText);

}  // namespace player
