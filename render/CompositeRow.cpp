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

// Eight pixels at a time for processors that have AVX2 (chosen once at run
// time). dst + src - dst * alpha / 255 truncated to a byte is a byte-wise
// sum, so only the products need 16-bit lanes: the even bytes (A, G) and the
// odd ones (R, B) of each lane, not two unpacked registers. AGG's rounded
// multiply ((t >> 8) + t) >> 8 is the one high multiply (t * 257) >> 16,
// the same for every t below 65536.
__attribute__((target("avx2"))) inline __m256i RoundedProducts(__m256i channels, __m256i a)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(channels, a), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i d, __m256i s)
{
    // Each pixel's alpha (its byte 0) in both 16-bit lanes of the pixel.
    const __m256i spread = _mm256_setr_epi8(0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1, //
                                            0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1);
    const __m256i a = _mm256_shuffle_epi8(s, spread);
    const __m256i even = RoundedProducts(_mm256_and_si256(d, _mm256_set1_epi16(0xFF)), a);
    const __m256i odd = RoundedProducts(_mm256_srli_epi16(d, 8), a);
    const __m256i products = _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
    // Transparent source pixels leave the destination exactly as it was:
    // their products are 0, and their colours (if any) are not added.
    const __m256i transparent =
        _mm256_cmpeq_epi32(_mm256_and_si256(s, _mm256_set1_epi32(0xFF)), _mm256_setzero_si256());
    return _mm256_sub_epi8(_mm256_add_epi8(d, _mm256_andnot_si256(transparent, s)), products);
}

__attribute__((target("avx2"))) void CompositeRowAvx2(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    const __m256i alphaMask = _mm256_set1_epi32(0xFF);
    size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        if (_mm256_testz_si256(s, alphaMask)) continue;
        __m256i* dp = reinterpret_cast<__m256i*>(dst + 4 * i);
        if (_mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(dp, s);
            continue;
        }
        _mm256_storeu_si256(dp, BlendEight(_mm256_loadu_si256(dp), s));
    }
    CompositeRowSse2(dst + 4 * i, src + 4 * i, pixels - i);
}

// Sixteen pixels at a time, the same arithmetic, for processors with
// AVX-512BW; the transparent pixels are a mask register.
__attribute__((target("avx512f,avx512bw"))) inline __m512i RoundedProducts16(__m512i channels, __m512i a)
{
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(channels, a), _mm512_set1_epi16(128));
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

__attribute__((target("avx512f,avx512bw"))) void CompositeRowAvx512(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    const __m512i alphaMask = _mm512_set1_epi32(0xFF);
    // Each pixel's alpha (its byte 0) in both 16-bit lanes of the pixel.
    const __m512i spread = _mm512_set4_epi32(int32_t(0xFF0CFF0C), int32_t(0xFF08FF08), int32_t(0xFF04FF04),
                                             int32_t(0xFF00FF00));
    size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const __m512i s = _mm512_loadu_si512(src + 4 * i);
        const __mmask16 visible = _mm512_test_epi32_mask(s, alphaMask);
        if (visible == 0) continue;
        uint8_t* dp = dst + 4 * i;
        if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphaMask), alphaMask) == 0xFFFF) {
            _mm512_storeu_si512(dp, s);
            continue;
        }
        const __m512i d = _mm512_loadu_si512(dp);
        const __m512i a = _mm512_shuffle_epi8(s, spread);
        const __m512i even = RoundedProducts16(_mm512_and_si512(d, _mm512_set1_epi16(0xFF)), a);
        const __m512i odd = RoundedProducts16(_mm512_srli_epi16(d, 8), a);
        const __m512i products = _mm512_or_si512(even, _mm512_slli_epi16(odd, 8));
        _mm512_storeu_si512(dp, _mm512_sub_epi8(_mm512_add_epi8(d, _mm512_maskz_mov_epi32(visible, s)), products));
    }
    CompositeRowAvx2(dst + 4 * i, src + 4 * i, pixels - i);
}

bool HasAvx2()
{
    // A function-local static, so the processor is queried on the first call and the answer kept.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

} // namespace

#endif

std::vector<CompositeRowKernel> CompositeRowKernels()
{
    std::vector<CompositeRowKernel> kernels{{"reference", CompositeRowReference}};
#if defined(__SSE2__)
    kernels.push_back({"SSE2", CompositeRowSse2});
#endif
#if defined(PENUMBRIX_COMPOSITE_AVX2)
    if (HasAvx2()) kernels.push_back({"AVX2", CompositeRowAvx2});
    if (HasAvx2() && HasAvx512()) kernels.push_back({"AVX-512", CompositeRowAvx512});
#endif
    return kernels;
}

// The last kernel listed is the fastest this processor runs.
void CompositeRowPremultiplied(uint8_t* dst, const uint8_t* src, size_t pixels)
{
    static const auto compose = CompositeRowKernels().back().compose;
    compose(dst, src, pixels);
}
