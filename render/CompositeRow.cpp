/*
 * Composites premultiplied ARGB rows through the widest path the build and the processor offer.
 * The AVX2 loop takes eight pixels at a time and passes its remainder to the SSE2 loop, which
 * takes four and passes its own to the one-pixel reference. The vector loops skip fully
 * transparent blocks, copy fully opaque ones and blend the rest. Their arithmetic repeats AGG's
 * rounding, so a pixel's result does not depend on which loop handles it.
 */
#include "render/CompositeRow.h"

#include <cstring>

#include <agg_pixfmt_rgba.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Needs GCC-style target attributes and CPU detection. x86-64 implies SSE2, so the SSE2 function
// that finishes AVX2 rows exists whenever this is defined.
#define PENUMBRIX_COMPOSITE_AVX2 1
#endif

void CompositeRowReference(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    using Blender = agg::blender_argb32_pre;
    for (size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
        const uint8_t alpha = src[0];
        // Blending would add the source's colour bytes even at alpha 0, so such a pixel has to be
        // skipped, not blended.
        if (alpha == 0) continue;
        if (alpha == 0xFF)
            std::memcpy(dst, src, 4);
        else
            Blender::blend_pix(dst, src[1], src[2], src[3], alpha);
    }
}

#if defined(__SSE2__)

namespace {

// dst + src - dst * alpha / 255 per byte (AGG's prelerp with its rounded
// multiply), for eight 16-bit channels.
inline __m128i PrelerpChannels(__m128i d, __m128i s, __m128i a)
{
    const __m128i half = _mm_set1_epi16(128);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, a), half);
    // Division by 255 without dividing: d = 200, a = 128 gives t = 25728, then (100 + 25728) >> 8
    // = 100. The largest sum, for 255 * 255, is 65153 + 254 = 65407, which still fits an unsigned
    // 16-bit lane; the shifts must therefore stay logical.
    const __m128i product = _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(t, 8), t), 8);
    // Truncate to a byte as AGG's value type does, before packing saturates.
    return _mm_and_si128(_mm_sub_epi16(_mm_add_epi16(d, s), product), _mm_set1_epi16(0xFF));
}

// Each pixel's alpha (lane 0 of its four 16-bit lanes) in all four lanes.
inline __m128i SpreadAlpha(__m128i channels)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0), 0);
}

// Four pixels whose alphas are neither all 0 nor all 255.
inline __m128i BlendFour(__m128i d, __m128i s)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sLow = _mm_unpacklo_epi8(s, zero);
    const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
    const __m128i low = PrelerpChannels(_mm_unpacklo_epi8(d, zero), sLow, SpreadAlpha(sLow));
    const __m128i high = PrelerpChannels(_mm_unpackhi_epi8(d, zero), sHigh, SpreadAlpha(sHigh));
    const __m128i blended = _mm_packus_epi16(low, high);
    // Transparent source pixels leave the destination exactly as it was.
    __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(0xFF)), zero);
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, blended));
}

} // namespace

static void CompositeRowSse2(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    // Alpha is the first byte in memory, hence the low byte of a little-endian 32-bit lane.
    const __m128i alphaMask = _mm_set1_epi32(0xFF);
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        // Unaligned loads and stores, because rows may start at any address.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        const __m128i alphas = _mm_and_si128(s, alphaMask);
        // The comparison fills a matching lane with ones, so 0xFFFF means that all four pixels
        // match. The destination is not even read here.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + 4 * i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(d, s);
            continue;
        }
        _mm_storeu_si128(d, BlendFour(_mm_loadu_si128(d), s));
    }
    CompositeRowReference(dst + 4 * i, src + 4 * i, pixels - i);
}

#endif

#if defined(PENUMBRIX_COMPOSITE_AVX2)

namespace {

// The same as the SSE2 path, eight pixels at a time, for processors that
// have AVX2 (chosen once at run time).
__attribute__((target("avx2"))) inline __m256i PrelerpChannels8(__m256i d, __m256i s, __m256i a)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, a), _mm256_set1_epi16(128));
    const __m256i product = _mm256_srli_epi16(_mm256_add_epi16(_mm256_srli_epi16(t, 8), t), 8);
    return _mm256_and_si256(_mm256_sub_epi16(_mm256_add_epi16(d, s), product), _mm256_set1_epi16(0xFF));
}

__attribute__((target("avx2"))) inline __m256i SpreadAlpha8(__m256i channels)
{
    // The shuffles act within each 128-bit half, which holds two whole pixels after unpacking, so
    // no alpha crosses to another pixel.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0), 0);
}

__attribute__((target("avx2"))) void CompositeRowAvx2(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    const __m256i alphaMask = _mm256_set1_epi32(0xFF);
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        const __m256i alphas = _mm256_and_si256(s, alphaMask);
        const __m256i transparent = _mm256_cmpeq_epi32(alphas, zero);
        // All 32 mask bits set read as the int -1, the counterpart of 0xFFFF for four pixels.
        if (_mm256_movemask_epi8(transparent) == -1) continue;
        __m256i* dp = reinterpret_cast<__m256i*>(dst + 4 * i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alphaMask)) == -1) {
            _mm256_storeu_si256(dp, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(dp);
        // Unpacking works within each 128-bit half; packing undoes it there.
        const __m256i sLow = _mm256_unpacklo_epi8(s, zero);
        const __m256i sHigh = _mm256_unpackhi_epi8(s, zero);
        const __m256i low = PrelerpChannels8(_mm256_unpacklo_epi8(d, zero), sLow, SpreadAlpha8(sLow));
        const __m256i high = PrelerpChannels8(_mm256_unpackhi_epi8(d, zero), sHigh, SpreadAlpha8(sHigh));
        const __m256i blended = _mm256_packus_epi16(low, high);
        _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_and_si256(transparent, d),
                                                _mm256_andnot_si256(transparent, blended)));
    }
    // A row of 15 pixels is split into 8 here, 4 in the SSE2 loop and 3 in the reference.
    CompositeRowSse2(dst + 4 * i, src + 4 * i, pixels - i);
}

bool HasAvx2()
{
    // A function-local static, so the processor is queried on the first call and the answer kept.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace

#endif

void CompositeRowPremultiplied(uint8_t* dst, const uint8_t* src, size_t pixels)
{
#if defined(PENUMBRIX_COMPOSITE_AVX2)
    // This test must guard the call: AVX2 instructions fault on a processor that lacks them.
    if (HasAvx2()) {
        CompositeRowAvx2(dst, src, pixels);
        return;
    }
#endif
#if defined(__SSE2__)
    CompositeRowSse2(dst, src, pixels);
#else
    CompositeRowReference(dst, src, pixels);
#endif
}
