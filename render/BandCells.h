#pragma once

// A band of the export sweeps only its own rows, yet the rasteriser would
// make the cells of every row its outline crosses: an outline over eight
// bands made its cells eight times, and each band kept all of them. While a
// band paints, the rasteriser of its thread makes and keeps only the cells
// of the band's rows. Each row's coverage comes from its own cells alone,
// and the cells of the rows kept are made by the same steps as ever (the
// rows left out are only stepped over), so every pixel of the band comes
// out as before.
//
// This is AGG's line and add_curr_cell for the render buffer's cell type,
// with those two differences, and a line that makes no cells once the
// rasteriser is full makes none from the start; everything else is AGG's
// own.

#include <climits>

#include <agg_rasterizer_cells_aa.h>

namespace band_cells {

// The rows [top, bottom) whose cells this thread's rasterisers make.
struct Rows {
    int top = INT_MIN;
    int bottom = INT_MAX;
};

inline Rows& Current()
{
    thread_local Rows rows;
    return rows;
}

inline bool Keeps(int y)
{
    const Rows& rows = Current();
    return y >= rows.top && y < rows.bottom;
}

// Keeps only the cells of the rows [top, bottom) for as long as it lives.
class Limit {
public:
    Limit(int top, int bottom) : saved(Current()) { Current() = Rows{top, bottom}; }
    ~Limit() { Current() = saved; }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

private:
    Rows saved;
};

} // namespace band_cells

namespace agg {

template <>
inline void rasterizer_cells_aa<cell_aa>::add_curr_cell()
{
    if ((m_curr_cell.area | m_curr_cell.cover) && band_cells::Keeps(m_curr_cell.y)) {
        if ((m_num_cells & cell_block_mask) == 0) {
            if (m_num_blocks >= m_cell_block_limit) return;
            allocate_block();
        }
        *m_curr_cell_ptr++ = m_curr_cell;
        ++m_num_cells;
    }
}

template <>
inline void rasterizer_cells_aa<cell_aa>::line(int x1, int y1, int x2, int y2)
{
    enum dx_limit_e { dx_limit = 16384 << poly_subpixel_shift };

    long long dx = (long long)x2 - (long long)x1;

    if (dx >= dx_limit || dx <= -dx_limit) {
        int cx = (int)(((long long)x1 + (long long)x2) >> 1);
        int cy = (int)(((long long)y1 + (long long)y2) >> 1);
        line(x1, y1, cx, cy);
        line(cx, cy, x2, y2);
    }

    long long dy = (long long)y2 - (long long)y1;
    int ex1 = x1 >> poly_subpixel_shift;
    int ex2 = x2 >> poly_subpixel_shift;
    int ey1 = y1 >> poly_subpixel_shift;
    int ey2 = y2 >> poly_subpixel_shift;
    int fy1 = y1 & poly_subpixel_mask;
    int fy2 = y2 & poly_subpixel_mask;

    int x_from, x_to;
    int rem, mod, lift, delta, first, incr;
    long long p;

    if (ex1 < m_min_x) m_min_x = ex1;
    if (ex1 > m_max_x) m_max_x = ex1;
    if (ey1 < m_min_y) m_min_y = ey1;
    if (ey1 > m_max_y) m_max_y = ey1;
    if (ex2 < m_min_x) m_min_x = ex2;
    if (ex2 > m_max_x) m_max_x = ex2;
    if (ey2 < m_min_y) m_min_y = ey2;
    if (ey2 > m_max_y) m_max_y = ey2;

    // Once the rasteriser holds all the cells it may, AGG drops every cell
    // that follows: making them costs nothing then.
    if (m_num_cells >= m_cell_block_limit * unsigned(cell_block_size)) return;

    const band_cells::Rows rows = band_cells::Current();
    // Both ends on the same side of the kept rows: no cell to make.
    if ((ey1 < rows.top && ey2 < rows.top) || (ey1 >= rows.bottom && ey2 >= rows.bottom)) return;

    set_curr_cell(ex1, ey1);

    // everything is on a single hline
    if (ey1 == ey2) {
        render_hline(ey1, x1, fy1, x2, fy2);
        return;
    }

    // Vertical line: the cells of the rows left out are dropped as they are
    // added.
    incr = 1;
    if (dx == 0) {
        int ex = x1 >> poly_subpixel_shift;
        int two_fx = (x1 - (ex << poly_subpixel_shift)) << 1;
        int area;

        first = poly_subpixel_scale;
        if (dy < 0) {
            first = 0;
            incr = -1;
        }

        x_from = x1;

        delta = first - fy1;
        m_curr_cell.cover += delta;
        m_curr_cell.area += two_fx * delta;

        ey1 += incr;
        set_curr_cell(ex, ey1);

        delta = first + first - poly_subpixel_scale;
        area = two_fx * delta;
        while (ey1 != ey2) {
            m_curr_cell.cover = delta;
            m_curr_cell.area = area;
            ey1 += incr;
            set_curr_cell(ex, ey1);
        }
        delta = fy2 - poly_subpixel_scale + first;
        m_curr_cell.cover += delta;
        m_curr_cell.area += two_fx * delta;
        return;
    }

    // ok, we have to render several hlines
    p = (poly_subpixel_scale - fy1) * dx;
    first = poly_subpixel_scale;

    if (dy < 0) {
        p = fy1 * dx;
        first = 0;
        incr = -1;
        dy = -dy;
    }

    delta = (int)(p / dy);
    mod = (int)(p % dy);

    if (mod < 0) {
        delta--;
        mod += dy;
    }

    x_from = x1 + delta;
    if (band_cells::Keeps(ey1)) render_hline(ey1, x1, fy1, x_from, first);

    ey1 += incr;
    set_curr_cell(x_from >> poly_subpixel_shift, ey1);

    if (ey1 != ey2) {
        p = poly_subpixel_scale * dx;
        lift = (int)(p / dy);
        rem = (int)(p % dy);

        if (rem < 0) {
            lift--;
            rem += dy;
        }
        mod -= dy;

        while (ey1 != ey2) {
            // Past the kept rows the line makes no more cells.
            if (incr > 0 ? ey1 >= rows.bottom : ey1 < rows.top) return;
            delta = lift;
            mod += rem;
            if (mod >= 0) {
                mod -= dy;
                delta++;
            }

            x_to = x_from + delta;
            if (ey1 >= rows.top && ey1 < rows.bottom)
                render_hline(ey1, x_from, poly_subpixel_scale - first, x_to, first);
            x_from = x_to;

            ey1 += incr;
            set_curr_cell(x_from >> poly_subpixel_shift, ey1);
        }
    }
    if (band_cells::Keeps(ey1)) render_hline(ey1, x_from, poly_subpixel_scale - first, x2, fy2);
}

} // namespace agg
