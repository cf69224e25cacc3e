#pragma once

// AGG's scanline sweep shifts negative cover values to the left, which C++17
// leaves undefined (and the sanitizer build stops on it): every outline
// drawn against AGG's preferred orientation has negative cover. This is the
// same sweep for the rasteriser and scanline the render buffer uses, with
// the shift written as the multiplication it stands for; the results are
// bit for bit those of the original.

#include <agg_rasterizer_scanline_aa.h>
#include <agg_rasterizer_sl_clip.h>
#include <agg_scanline_u.h>

namespace agg {

template <>
template <>
inline bool rasterizer_scanline_aa<rasterizer_sl_clip_dbl>::sweep_scanline<scanline_u8>(scanline_u8& sl)
{
    constexpr int kCoverToArea = 1 << (poly_subpixel_shift + 1);
    for (;;) {
        if (m_scan_y > m_outline.max_y()) return false;
        sl.reset_spans();
        unsigned num_cells = m_outline.scanline_num_cells(m_scan_y);
        const cell_aa* const* cells = m_outline.scanline_cells(m_scan_y);
        int cover = 0;
        while (num_cells) {
            const cell_aa* cur_cell = *cells;
            int x = cur_cell->x;
            int area = cur_cell->area;
            unsigned alpha;
            cover += cur_cell->cover;
            // All cells with the same x count as one.
            while (--num_cells) {
                cur_cell = *++cells;
                if (cur_cell->x != x) break;
                area += cur_cell->area;
                cover += cur_cell->cover;
            }
            if (area) {
                alpha = calculate_alpha(cover * kCoverToArea - area);
                if (alpha) sl.add_cell(x, alpha);
                x++;
            }
            if (num_cells && cur_cell->x > x) {
                alpha = calculate_alpha(cover * kCoverToArea);
                if (alpha) sl.add_span(x, cur_cell->x - x, alpha);
            }
        }
        if (sl.num_spans()) break;
        ++m_scan_y;
    }
    sl.finalize(m_scan_y);
    ++m_scan_y;
    return true;
}

} // namespace agg
