#pragma once

#include <algorithm>
#include <cstdlib>

#include <agg_basics.h>

// AGG's render_scanlines_aa_solid, span for span the same, with one
// addition: while a row is blended, the pixels of a row a little further
// down the shape are asked for. Shapes are swept top to bottom and the rows
// below are rarely in the cache yet: without this the blending waits on
// memory for most of its time.
template <class Rasterizer, class Scanline, class BaseRenderer, class Color>
void RenderSolidScanlines(Rasterizer& rasterizer, Scanline& scanline, BaseRenderer& renderer, const Color& colour)
{
    constexpr int kRowsAhead = 2;
    if (!rasterizer.rewind_scanlines()) return;
    const typename BaseRenderer::color_type c = colour;
    scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    const int lastRow = std::min(rasterizer.max_y(), renderer.ymax());
    const int firstX = renderer.xmin(), lastX = renderer.xmax();
    while (rasterizer.sweep_scanline(scanline)) {
        const int y = scanline.y();
        const int ahead = y + kRowsAhead;
        if (ahead <= lastRow && ahead >= renderer.ymin()) {
            // The spans of this row, moved down: where the shape goes on.
            unsigned count = scanline.num_spans();
            for (typename Scanline::const_iterator span = scanline.begin(); count--; ++span) {
                const int from = std::max<int>(span->x, firstX);
                const int to = std::min<int>(span->x + std::abs(int(span->len)) - 1, lastX);
                if (from > to) continue;
                __builtin_prefetch(renderer.ren().pix_ptr(from, ahead), 1);
                __builtin_prefetch(renderer.ren().pix_ptr(to, ahead), 1);
            }
        }
        unsigned spans = scanline.num_spans();
        typename Scanline::const_iterator span = scanline.begin();
        for (;;) {
            const int x = span->x;
            if (span->len > 0)
                renderer.blend_solid_hspan(x, y, static_cast<unsigned>(span->len), c, span->covers);
            else
                renderer.blend_hline(x, y, static_cast<unsigned>(x - span->len - 1), c, *span->covers);
            if (--spans == 0) break;
            ++span;
        }
    }
}
