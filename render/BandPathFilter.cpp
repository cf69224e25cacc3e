#include "render/BandPathFilter.h"

void BandPathFilter::SetBand(int32_t bandTop, int32_t bandBottom, double bandReach)
{
    top = bandTop;
    bottom = bandBottom;
    reach = bandReach >= 0.0 ? bandReach : -1.0;
    runSide = 0;
    runLength = 0;
}

int BandPathFilter::Side(double y) const
{
    if (!(reach >= 0.0)) return 0;
    // Two more pixels for the rasteriser's rounding.
    if (y + reach + 2.0 < top) return -1;
    if (y - reach - 2.0 > bottom) return 1;
    return 0;
}

void BandPathFilter::StartRun(int side, double x, double y)
{
    runSide = side;
    runLength = side != 0 ? 1 : 0;
    last[0] = x;
    last[1] = y;
}

void BandPathFilter::Flush(agg::path_storage& path)
{
    for (unsigned i = 0; i < heldCount; ++i) path.line_to(held[i][0], held[i][1]);
    heldCount = 0;
    runSide = 0;
    runLength = 0;
}

void BandPathFilter::MoveTo(agg::path_storage& path, double x, double y)
{
    Flush(path);
    path.move_to(x, y);
    StartRun(Side(y), x, y);
}

void BandPathFilter::LineTo(agg::path_storage& path, double x, double y)
{
    const int side = Side(y);
    if (side == 0 || side != runSide) {
        Flush(path);
        path.line_to(x, y);
        StartRun(side, x, y);
        return;
    }
    // Within a run: its first two vertices go in at once, of the rest only
    // the last two are held for when the run ends.
    if (x == last[0] && y == last[1]) return;
    last[0] = x;
    last[1] = y;
    if (++runLength <= 2) {
        path.line_to(x, y);
        return;
    }
    if (heldCount == 2) {
        held[0][0] = held[1][0];
        held[0][1] = held[1][1];
        heldCount = 1;
    }
    held[heldCount][0] = x;
    held[heldCount][1] = y;
    ++heldCount;
}
