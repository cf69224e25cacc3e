#pragma once

#include <cstdint>

#include <agg_color_rgba.h>

// The three ways a colour word 0xAARRGGBB enters the rasteriser. Fills and
// strokes go through fractions and so come out slightly differently; pixel
// operations (clears, rectangle fills) take the bytes as they are.

namespace color_detail {

inline agg::int8u Channel(uint32_t colour, int shift) { return agg::int8u((colour >> shift) & 0xFF); }

// A fraction v in [0, 1] becomes the 8-bit channel v * 255 + 0.5, truncated.
inline agg::int8u FromFraction(double v) { return agg::int8u(unsigned(v * 255.0 + 0.5)); }

} // namespace color_detail

// Bytes as they are.
inline agg::rgba8 ByteColor(uint32_t colour)
{
    using namespace color_detail;
    return agg::rgba8(Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), Channel(colour, 24));
}

// Fill channels c become (c + 1) / 256: 0 -> 1, 255 -> 255.
inline agg::rgba8 FillColor(uint32_t colour)
{
    using namespace color_detail;
    auto f = [&](int shift) { return FromFraction((Channel(colour, shift) + 1) / 256.0); };
    return agg::rgba8(f(16), f(8), f(0), f(24));
}

// Stroke channels c become c / 256: 0 -> 0, 255 -> 254.
inline agg::rgba8 StrokeColor(uint32_t colour)
{
    using namespace color_detail;
    auto f = [&](int shift) { return FromFraction(Channel(colour, shift) / 256.0); };
    return agg::rgba8(f(16), f(8), f(0), f(24));
}
