#include "engine/sampleconv.h"

#include "engine/channel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void floatToInt16(const float* in, std::int16_t* out, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // The conversion rounds by the current rounding mode, as lrintf does; NaN lanes are
    // zeroed before it, and the clip is done in float, where it is exact.
    const __m128 scale = _mm_set1_ps(32768.0f);
    const __m128 top = _mm_set1_ps(32767.0f);
    const __m128 bottom = _mm_set1_ps(-32768.0f);
    for (; i + 8 <= n; i += 8) {
        __m128 a = _mm_mul_ps(_mm_loadu_ps(in + i), scale);
        __m128 b = _mm_mul_ps(_mm_loadu_ps(in + i + 4), scale);
        a = _mm_and_ps(a, _mm_cmpord_ps(a, a));
        b = _mm_and_ps(b, _mm_cmpord_ps(b, b));
        a = _mm_max_ps(_mm_min_ps(a, top), bottom);
        b = _mm_max_ps(_mm_min_ps(b, top), bottom);
        const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
#endif
    for (; i < n; ++i)
        out[i] = toInt16(in[i]);
}

void int16ToFloat(const std::int16_t* in, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = fromInt16(in[i]);
}

}  // namespace engine
