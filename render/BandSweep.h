#pragma once

#include <algorithm>

// The render buffer's rasteriser seen through the rows [top, bottom) of one
// band: the scanline renderers sweep only those rows. The cells of the whole
// outline are still made and sorted as they would be for the whole picture,
// since every row's coverage comes from its own cells alone; clipping the
// outline to the band instead would move the points where edges cross the
// band's edges by rounding, and the rows along them would differ.
//
// Offers what AGG's scanline renderers ask of a rasteriser.
template <class Rasterizer>
class BandSweep {
public:
    BandSweep(Rasterizer& rasterizer, int top, int bottom) : rasterizer(rasterizer), top(top), bottom(bottom) {}

    bool rewind_scanlines()
    {
        if (!rasterizer.rewind_scanlines()) return false;
        if (rasterizer.min_y() >= bottom || rasterizer.max_y() < top) return false;
        return top <= rasterizer.min_y() || rasterizer.navigate_scanline(top);
    }

    template <class Scanline>
    bool sweep_scanline(Scanline& scanline)
    {
        return rasterizer.sweep_scanline(scanline) && scanline.y() < bottom;
    }

    int min_x() const { return rasterizer.min_x(); }
    int max_x() const { return rasterizer.max_x(); }
    int min_y() const { return std::max(rasterizer.min_y(), top); }
    int max_y() const { return std::min(rasterizer.max_y(), bottom - 1); }

private:
    Rasterizer& rasterizer;
    int top;
    int bottom;
};
