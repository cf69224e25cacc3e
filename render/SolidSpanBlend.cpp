#include "render/SolidSpanBlend.h"

#include <cstring>

#include <agg_pixfmt_rgba.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PENUMBRIX_SOLID_SPAN_AVX2 1
#endif

// The fast paths rest on two identities of AGG's 8-bit arithmetic, both
// checked for every input by the tests:
//  - lerp(p, q, a) is p + mul(q - p, a) when q >= p and p - mul(p - q, a)
//    otherwise, with mul AGG's rounded multiply ((t >> 8) + t) >> 8 of
//    t = x * a + 128;
//  - the alpha byte's prelerp(p, a, a) equals lerp(p, 255, a).
// So every channel is a lerp towards (255, R, G, B) by the pixel's alpha
// mul(colour alpha, cover), which fits 16-bit lanes without overflow.

namespace {

using Blender = agg::blender_argb32;

// Below this many pixels the eight-pixel lanes are not worth their setup.
constexpr size_t kWideRun = 16;

void FillOpaque(uint8_t* pixels, size_t count, const uint8_t colour[4])
{
    uint32_t word;
    std::memcpy(&word, colour, 4);
    for (size_t i = 0; i < count; ++i) std::memcpy(pixels + 4 * i, &word, 4);
}

} // namespace

void BlendSolidSpanReference(uint8_t* pixels, size_t count, const uint8_t colour[4], const uint8_t* covers)
{
    const uint8_t alpha = colour[0];
    if (alpha == 0) return;
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        if (alpha == 0xFF && covers[i] == agg::cover_mask)
            std::memcpy(pixels, colour, 4);
        else
            Blender::blend_pix(pixels, colour[1], colour[2], colour[3], alpha, covers[i]);
    }
}

void BlendSolidRunReference(uint8_t* pixels, size_t count, const uint8_t colour[4], uint8_t cover)
{
    const uint8_t alpha = colour[0];
    if (alpha == 0) return;
    if (alpha == 0xFF && cover == agg::cover_mask) {
        FillOpaque(pixels, count, colour);
        return;
    }
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        if (cover == agg::cover_mask)
            Blender::blend_pix(pixels, colour[1], colour[2], colour[3], alpha);
        else
            Blender::blend_pix(pixels, colour[1], colour[2], colour[3], alpha, cover);
    }
}

#if defined(__SSE2__)

namespace {

// AGG's rounded x * a / 255 for eight 16-bit lanes (x, a at most 255).
inline __m128i Multiply(__m128i x, __m128i a)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(t, 8), t), 8);
}

// AGG's lerp(p, q, a) for eight 16-bit lanes.
inline __m128i Lerp(__m128i p, __m128i q, __m128i a)
{
    const __m128i down = _mm_cmpgt_epi16(p, q);
    const __m128i step = Multiply(_mm_sub_epi16(_mm_max_epi16(p, q), _mm_min_epi16(p, q)), a);
    // p - step where the lane goes down, p + step where it goes up.
    return _mm_add_epi16(p, _mm_sub_epi16(_mm_xor_si128(step, down), down));
}

// Four pixels, each with its coverage byte repeated in all four of its bytes.
inline __m128i BlendFour(__m128i d, __m128i coverBytes, __m128i target, __m128i colorAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLow = Multiply(_mm_unpacklo_epi8(coverBytes, zero), colorAlpha);
    const __m128i alphaHigh = Multiply(_mm_unpackhi_epi8(coverBytes, zero), colorAlpha);
    const __m128i low = Lerp(_mm_unpacklo_epi8(d, zero), target, alphaLow);
    const __m128i high = Lerp(_mm_unpackhi_epi8(d, zero), target, alphaHigh);
    return _mm_packus_epi16(low, high);
}

// Up to two pixels in the low eight bytes, their coverages laid out alike.
inline __m128i BlendTwo(__m128i d, __m128i coverBytes, __m128i target, __m128i colorAlpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = Multiply(_mm_unpacklo_epi8(coverBytes, zero), colorAlpha);
    return _mm_packus_epi16(Lerp(_mm_unpacklo_epi8(d, zero), target, alpha), zero);
}

// (255, R, G, B) of the colour for two pixels in 16-bit lanes.
inline __m128i TargetLanes(const uint8_t colour[4])
{
    return _mm_setr_epi16(255, colour[1], colour[2], colour[3], 255, colour[1], colour[2], colour[3]);
}

inline uint32_t RepeatByte(uint8_t b) { return b * 0x01010101u; }

// Four coverage bytes, each repeated over the four bytes of its pixel.
inline __m128i SpreadCovers(const uint8_t* covers)
{
    uint32_t four;
    std::memcpy(&four, covers, 4);
    const __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
    const __m128i pairs = _mm_unpacklo_epi8(c, c);
    return _mm_unpacklo_epi16(pairs, pairs);
}

inline __m128i SpreadTwoCovers(uint8_t first, uint8_t second)
{
    return _mm_setr_epi32(static_cast<int>(RepeatByte(first)), static_cast<int>(RepeatByte(second)), 0, 0);
}

// The last one to three pixels of a run: coverages of the pair that comes
// first and of the single last pixel, laid out like the pixels. Most runs
// of a drawing are this short (the edge cells of a row), so they get lanes
// of their own instead of the pixel-at-a-time blender.
inline void BlendShortTail(uint8_t* pixels, size_t rest, __m128i pairCovers, __m128i lastCover, __m128i target,
                           __m128i colorAlpha)
{
    if (rest >= 2) {
        __m128i* p = reinterpret_cast<__m128i*>(pixels);
        _mm_storel_epi64(p, BlendTwo(_mm_loadl_epi64(p), pairCovers, target, colorAlpha));
        pixels += 8;
        rest -= 2;
    }
    if (rest == 1) {
        uint32_t one;
        std::memcpy(&one, pixels, 4);
        const __m128i blended = BlendTwo(_mm_cvtsi32_si128(static_cast<int>(one)), lastCover, target, colorAlpha);
        one = static_cast<uint32_t>(_mm_cvtsi128_si32(blended));
        std::memcpy(pixels, &one, 4);
    }
}

void BlendSolidSpanSse2(uint8_t* pixels, size_t count, const uint8_t colour[4], const uint8_t* covers)
{
    const __m128i target = TargetLanes(colour);
    const __m128i colorAlpha = _mm_set1_epi16(colour[0]);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(pixels + 4 * i);
        _mm_storeu_si128(p, BlendFour(_mm_loadu_si128(p), SpreadCovers(covers + i), target, colorAlpha));
    }
    const size_t rest = count - i;
    if (rest == 0) return;
    const uint8_t* last = covers + i;
    const __m128i pair = rest >= 2 ? SpreadTwoCovers(last[0], last[1]) : _mm_setzero_si128();
    const __m128i single = _mm_cvtsi32_si128(static_cast<int>(RepeatByte(last[rest - 1])));
    BlendShortTail(pixels + 4 * i, rest, pair, single, target, colorAlpha);
}

void BlendSolidRunSse2(uint8_t* pixels, size_t count, const uint8_t colour[4], uint8_t cover)
{
    const __m128i target = TargetLanes(colour);
    const __m128i colorAlpha = _mm_set1_epi16(colour[0]);
    const __m128i coverBytes = _mm_set1_epi8(static_cast<char>(cover));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(pixels + 4 * i);
        _mm_storeu_si128(p, BlendFour(_mm_loadu_si128(p), coverBytes, target, colorAlpha));
    }
    BlendShortTail(pixels + 4 * i, count - i, coverBytes, coverBytes, target, colorAlpha);
}

} // namespace

#endif

#if defined(PENUMBRIX_SOLID_SPAN_AVX2)

namespace {

// The same as the SSE2 path, eight pixels at a time, for processors that
// have AVX2 (chosen once at run time).
__attribute__((target("avx2"))) inline __m256i Multiply8(__m256i x, __m256i a)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_srli_epi16(t, 8), t), 8);
}

__attribute__((target("avx2"))) inline __m256i Lerp8(__m256i p, __m256i q, __m256i a)
{
    const __m256i down = _mm256_cmpgt_epi16(p, q);
    const __m256i step = Multiply8(_mm256_sub_epi16(_mm256_max_epi16(p, q), _mm256_min_epi16(p, q)), a);
    return _mm256_add_epi16(p, _mm256_sub_epi16(_mm256_xor_si256(step, down), down));
}

// Unpacking works within each 128-bit half; packing undoes it there, and the
// coverage bytes are laid out like the pixels, so the halves stay matched.
__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i d, __m256i coverBytes, __m256i target,
                                                          __m256i colorAlpha)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaLow = Multiply8(_mm256_unpacklo_epi8(coverBytes, zero), colorAlpha);
    const __m256i alphaHigh = Multiply8(_mm256_unpackhi_epi8(coverBytes, zero), colorAlpha);
    const __m256i low = Lerp8(_mm256_unpacklo_epi8(d, zero), target, alphaLow);
    const __m256i high = Lerp8(_mm256_unpackhi_epi8(d, zero), target, alphaHigh);
    return _mm256_packus_epi16(low, high);
}

__attribute__((target("avx2"))) inline __m256i TargetLanes8(const uint8_t colour[4])
{
    const short r = colour[1], g = colour[2], b = colour[3];
    return _mm256_setr_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
}

__attribute__((target("avx2"))) inline __m256i SpreadCovers8(const uint8_t* covers)
{
    long long eight;
    std::memcpy(&eight, covers, 8);
    const __m256i each = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight));
    return _mm256_mullo_epi32(each, _mm256_set1_epi32(0x01010101));
}

__attribute__((target("avx2"))) void BlendSolidSpanAvx2(uint8_t* pixels, size_t count, const uint8_t colour[4],
                                                        const uint8_t* covers)
{
    const __m256i target = TargetLanes8(colour);
    const __m256i colorAlpha = _mm256_set1_epi16(colour[0]);
    // An opaque colour over fully covered pixels replaces them: no need to
    // read them, which is most of the work inside large opaque shapes.
    const bool opaque = colour[0] == 0xFF;
    uint32_t word;
    std::memcpy(&word, colour, 4);
    const __m256i solid = _mm256_set1_epi32(static_cast<int>(word));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(pixels + 4 * i);
        uint64_t eight;
        std::memcpy(&eight, covers + i, 8);
        if (opaque && eight == ~uint64_t(0)) {
            _mm256_storeu_si256(p, solid);
            continue;
        }
        _mm256_storeu_si256(p, BlendEight(_mm256_loadu_si256(p), SpreadCovers8(covers + i), target, colorAlpha));
    }
    BlendSolidSpanSse2(pixels + 4 * i, count - i, colour, covers + i);
}

__attribute__((target("avx2"))) void BlendSolidRunAvx2(uint8_t* pixels, size_t count, const uint8_t colour[4],
                                                       uint8_t cover)
{
    const __m256i target = TargetLanes8(colour);
    const __m256i colorAlpha = _mm256_set1_epi16(colour[0]);
    const __m256i coverBytes = _mm256_set1_epi8(static_cast<char>(cover));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(pixels + 4 * i);
        _mm256_storeu_si256(p, BlendEight(_mm256_loadu_si256(p), coverBytes, target, colorAlpha));
    }
    BlendSolidRunSse2(pixels + 4 * i, count - i, colour, cover);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace

#endif

void BlendSolidSpan(uint8_t* pixels, size_t count, const uint8_t colour[4], const uint8_t* covers)
{
    if (colour[0] == 0) return;
#if defined(PENUMBRIX_SOLID_SPAN_AVX2)
    if (count >= kWideRun && HasAvx2()) {
        BlendSolidSpanAvx2(pixels, count, colour, covers);
        return;
    }
#endif
#if defined(__SSE2__)
    BlendSolidSpanSse2(pixels, count, colour, covers);
#else
    BlendSolidSpanReference(pixels, count, colour, covers);
#endif
}

void BlendSolidRun(uint8_t* pixels, size_t count, const uint8_t colour[4], uint8_t cover)
{
    if (colour[0] == 0) return;
    if (colour[0] == 0xFF && cover == agg::cover_mask) {
        FillOpaque(pixels, count, colour);
        return;
    }
#if defined(PENUMBRIX_SOLID_SPAN_AVX2)
    if (count >= kWideRun && HasAvx2()) {
        BlendSolidRunAvx2(pixels, count, colour, cover);
        return;
    }
#endif
#if defined(__SSE2__)
    BlendSolidRunSse2(pixels, count, colour, cover);
#else
    BlendSolidRunReference(pixels, count, colour, cover);
#endif
}
