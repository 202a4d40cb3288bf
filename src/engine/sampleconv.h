// Whole blocks of samples converted between float (full scale +-1.0) and 16-bit PCM: the
// same values as toInt16 and fromInt16 sample by sample (channel.h), several at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// toInt16 of each of n samples: scaled by 32768, rounded to the nearest (ties to even),
// clipped to the 16-bit range; NaN becomes silence.
void floatToInt16(const float* in, std::int16_t* out, std::size_t n);

// fromInt16 of each of n samples (exact).
void int16ToFloat(const std::int16_t* in, float* out, std::size_t n);

}  // namespace engine
