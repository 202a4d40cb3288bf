/*
 * Scales times and byte counts by the tempo factor and brings the results back to integers.
 * Milliseconds and seconds go through RoundHalfEven, while byte counts are truncated. Range checks
 * come before the casts, because converting an out-of-range double to an integer is undefined in
 * C++.
 */
#include "player/core/playertime.h"

#include "shared/core/strman.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace player {

float TempoFactorFor(int tempoPosition)
{
    if (tempoPosition <= 0)
        return 1.0f;
    return float(100.0 / double(tempoPosition));
}

int RoundHalfEven(double value)
{
    // NaN would fail both range checks below and reach the cast.
    if (std::isnan(value))
        return 0;
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    // nearbyint follows the current rounding mode; make sure it is to-nearest (ties to even).
    const int mode = std::fegetround();
    // The caller's rounding mode is changed only around nearbyint and then put back. 2.5 gives 2
    // and 3.5 gives 4.
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    if (r <= lo)
        return std::numeric_limits<int>::min();
    if (r >= hi)
        return std::numeric_limits<int>::max();
    return int(r);
}

int PlayedLengthMs(int previewLengthMs, float tempoFactor)
{
    return RoundHalfEven(double(previewLengthMs) * double(tempoFactor));
}

qint64 ScaleBytesTruncated(quint64 bytes, float tempoFactor)
{
    const double scaled = std::trunc(double(bytes) * double(tempoFactor));
    // Written as a negation so that NaN also ends here.
    if (!(scaled > 0))
        return 0;
    // The qint64 maximum rounds up to 2^63 as a double, a value that no longer fits, hence >= and
    // not >.
    if (scaled >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(scaled);
}

quint64 SourceBytesForPlayed(quint64 playedBytes, float tempoFactor, quint32 frameBytes)
{
    // Keeps zero, negative and NaN factors out of the division.
    if (!(tempoFactor > 0.0f))
        return 0;
    const double source = std::trunc(double(playedBytes) / double(tempoFactor));
    if (!(source > 0))
        return 0;
    if (source >= double(std::numeric_limits<qint64>::max()))
        return quint64(std::numeric_limits<qint64>::max());
    quint64 bytes = quint64(source);
    // With 4-byte frames, 1003 becomes 1000, so a seek does not land between channels.
    if (frameBytes > 1)
        bytes -= bytes % frameBytes;
    return bytes;
}

int PlayedSecondsRounded(double sourceSeconds, float tempoFactor)
{
    return RoundHalfEven(sourceSeconds * double(tempoFactor));
}

QString PositionText(int sliderSeconds, const QString& totalTimeText)
{
    // Multiplied in 64 bits: from 2147484 seconds on, the milliseconds exceed an int and are
    // clamped.
    const qint64 ms = qint64(sliderSeconds) * 1000;
    const int clamped = ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(ms);
    return FormatTimeText(clamped) + QStringLiteral(" / ") + totalTimeText;
}


}  // namespace player
