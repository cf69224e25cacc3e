#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include <agg_basics.h>

#include "render/RenderBuffer.h"

// The four bytes of pixel (x, y) packed as 0xAARRGGBB (they are stored A, R, G, B).
inline uint32_t PixelAt(const RenderBuffer& rb, int x, int y)
{
    const uint8_t* p = rb.GetPixels() + size_t(y) * rb.GetStride() + 4 * size_t(x);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline void SetPixel(RenderBuffer& rb, int x, int y, uint32_t argb)
{
    uint8_t* p = rb.GetPixels() + size_t(y) * rb.GetStride() + 4 * size_t(x);
    p[0] = uint8_t(argb >> 24);
    p[1] = uint8_t(argb >> 16);
    p[2] = uint8_t(argb >> 8);
    p[3] = uint8_t(argb);
}

// Red channel of a pixel: on a white page anything drawn in black shows as
// a low value.
inline int RedAt(const RenderBuffer& rb, int x, int y) { return (PixelAt(rb, x, y) >> 16) & 0xFF; }

struct PathCounts {
    int moves = 0;
    int lines = 0;
    int closes = 0;
    int Vertices() const { return moves + lines; }
};

inline PathCounts CountPath(const agg::path_storage& path)
{
    PathCounts c;
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        const unsigned cmd = path.vertex(i, &x, &y);
        if (agg::is_move_to(cmd)) ++c.moves;
        else if (agg::is_vertex(cmd)) ++c.lines;
        else if (agg::is_end_poly(cmd) && agg::is_closed(cmd)) ++c.closes;
    }
    return c;
}

inline std::array<double, 2> VertexAt(const agg::path_storage& path, unsigned i)
{
    double x = 0, y = 0;
    path.vertex(i, &x, &y);
    return {x, y};
}

inline bool operator==(const PathCounts& a, const PathCounts& b)
{
    return a.moves == b.moves && a.lines == b.lines && a.closes == b.closes;
}
