#include "platform/Graphics.h"

#include "platform/Utility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A port prepared for painting many pixels: the reachable box and the
// surface address of port (0, 0), worked out once per call.
struct PaintTarget {
    LONG left = 0, top = 0, right = -1, bottom = -1;
    UBYTE* origin = nullptr; // first pixel byte of the surface
    LONG bytesPerRow = 0;
    bool valid = false;

    explicit PaintTarget(const RastPort* rp)
    {
        valid = RastPortDrawableBox(rp, left, top, right, bottom);
        if (!valid)
            return;
        bytesPerRow = rp->BitMap->BytesPerRow;
        origin = rp->BitMap->Pixels;
        originOffset = ptrdiff_t(rp->OriginY) * bytesPerRow + ptrdiff_t(rp->OriginX) * 4;
    }

    bool Contains(LONG x, LONG y) const { return valid && x >= left && x <= right && y >= top && y <= bottom; }

    // Only for points inside the box, so the one addition stays inside the pixels.
    UBYTE* At(LONG x, LONG y) const { return origin + (originOffset + ptrdiff_t(y) * bytesPerRow + ptrdiff_t(x) * 4); }

private:
    ptrdiff_t originOffset = 0;
};

void StoreColor(UBYTE* pixel, ULONG rgb)
{
    pixel[0] = 0xff;
    pixel[1] = UBYTE(rgb >> 16);
    pixel[2] = UBYTE(rgb >> 8);
    pixel[3] = UBYTE(rgb);
}

void Complement(UBYTE* pixel)
{
    pixel[1] = UBYTE(~pixel[1]);
    pixel[2] = UBYTE(~pixel[2]);
    pixel[3] = UBYTE(~pixel[3]);
}

// One pixel of a line or an area: patternBit tells whether the pattern has
// it set.
void Plot(const RastPort* rp, const PaintTarget& target, LONG x, LONG y, bool patternBit)
{
    if (!target.Contains(x, y))
        return;
    UBYTE* pixel = target.At(x, y);
    switch (rp->DrawMode) {
    case COMPLEMENT:
        if (patternBit)
            Complement(pixel);
        break;
    case JAM2:
        StoreColor(pixel, patternBit ? ForegroundColor(rp) : BackgroundColor(rp));
        break;
    default: // JAM1
        if (patternBit)
            StoreColor(pixel, ForegroundColor(rp));
        break;
    }
}

void FillBox(const RastPort* rp, const PaintTarget& target, LONG x1, LONG y1, LONG x2, LONG y2, bool foreground)
{
    if (!target.valid)
        return;
    x1 = std::max(x1, target.left);
    y1 = std::max(y1, target.top);
    x2 = std::min(x2, target.right);
    y2 = std::min(y2, target.bottom);
    if (x2 < x1 || y2 < y1)
        return;
    const ULONG rgb = foreground ? ForegroundColor(rp) : BackgroundColor(rp);
    const bool complement = foreground && rp->DrawMode == COMPLEMENT;
    for (LONG y = y1; y <= y2; ++y) {
        UBYTE* pixel = target.At(x1, y);
        for (LONG x = x1; x <= x2; ++x, pixel += 4) {
            if (complement)
                Complement(pixel);
            else
                StoreColor(pixel, rgb);
        }
    }
}

// Classic Bresenham along the major axis with the error of the minor one
// carried; a tie keeps the minor coordinate on the start's side. Any step's
// point is found directly, so walking may start anywhere on the line.
struct LineWalk {
    int64_t x0, y0;
    int64_t sx, sy;
    bool xMajor;
    int64_t major, minor;

    LineWalk(LONG fromX, LONG fromY, LONG toX, LONG toY)
        : x0(fromX), y0(fromY), sx(toX >= fromX ? 1 : -1), sy(toY >= fromY ? 1 : -1)
    {
        const int64_t dx = (int64_t(toX) - fromX) * sx;
        const int64_t dy = (int64_t(toY) - fromY) * sy;
        xMajor = dx >= dy;
        major = xMajor ? dx : dy;
        minor = xMajor ? dy : dx;
    }

    // How far the minor coordinate has moved at a step: the number of times
    // the error (starting at major / 2, less minor per step) fell below 0.
    int64_t MinorOffset(int64_t step) const
    {
        if (major == 0)
            return 0;
        const __int128 owed = __int128(step) * minor - major / 2;
        return owed <= 0 ? 0 : int64_t((owed + major - 1) / major);
    }

    void PointAt(int64_t step, LONG& px, LONG& py) const
    {
        const int64_t minorOffset = MinorOffset(step);
        px = LONG(x0 + sx * (xMajor ? step : minorOffset));
        py = LONG(y0 + sy * (xMajor ? minorOffset : step));
    }

    // Narrows [from, to] to the steps whose major coordinate lies inside the
    // target box; false when none does.
    bool ClipSteps(const PaintTarget& target, int64_t& from, int64_t& to) const
    {
        const int64_t start = xMajor ? x0 : y0;
        const int64_t direction = xMajor ? sx : sy;
        const int64_t low = xMajor ? target.left : target.top;
        const int64_t high = xMajor ? target.right : target.bottom;
        const int64_t first = direction > 0 ? low - start : start - high;
        const int64_t last = direction > 0 ? high - start : start - low;
        from = std::max(from, first);
        to = std::min(to, last);
        return from <= to;
    }
};

} // namespace

void Move(RastPort* rp, LONG x, LONG y)
{
    rp->cp_x = x;
    rp->cp_y = y;
    rp->PatternCount = 15;
    rp->Flags |= FRST_DOT;
}

void Draw(RastPort* rp, LONG x, LONG y)
{
    const PaintTarget target(rp);
    const LineWalk walk(rp->cp_x, rp->cp_y, x, y);
    // Steps 0 ... major are the line's pixels; the first only while FRST_DOT.
    const int64_t firstStep = (rp->Flags & FRST_DOT) ? 0 : 1;
    const int64_t lastStep = walk.major;
    const int startCount = rp->PatternCount & 15;
    int64_t from = firstStep;
    int64_t to = lastStep;
    // Only the steps whose major coordinate lies inside the port are walked,
    // so a line far beyond the window costs no more than one across it.
    if (!target.valid || !walk.ClipSteps(target, from, to))
        to = from - 1;
    for (int64_t step = from; step <= to; ++step) {
        LONG px, py;
        walk.PointAt(step, px, py);
        const int bit = int((startCount - (step - firstStep)) & 15);
        Plot(rp, target, px, py, (rp->LinePtrn >> bit) & 1);
    }
    // The pattern moves on by every pixel of the line, drawn or clipped.
    const int64_t pixels = lastStep - firstStep + 1;
    rp->PatternCount = BYTE((startCount - pixels) & 15);
    rp->Flags &= UWORD(~FRST_DOT);
    rp->cp_x = x;
    rp->cp_y = y;
}

void PolyDraw(RastPort* rp, LONG count, const WORD* xyPairs)
{
    for (LONG i = 0; i < count; ++i)
        Draw(rp, xyPairs[2 * i], xyPairs[2 * i + 1]);
}

void SetAPen(RastPort* rp, LONG pen)
{
    rp->FgPen = pen;
    rp->PenMode = true;
}

void SetDrMd(RastPort* rp, UBYTE mode)
{
    rp->DrawMode = mode;
}

void SetDrPt(RastPort* rp, UWORD pattern)
{
    rp->LinePtrn = pattern;
    rp->Flags |= FRST_DOT;
    rp->PatternCount = 15;
}

ULONG ForegroundColor(const RastPort* rp)
{
    return rp->PenMode ? PenColor(rp->FgPen) : (rp->FgColor & 0xffffff);
}

ULONG BackgroundColor(const RastPort* rp)
{
    return rp->PenMode ? PenColor(rp->BgPen) : (rp->BgColor & 0xffffff);
}

void RectFill(RastPort* rp, LONG x1, LONG y1, LONG x2, LONG y2)
{
    FillBox(rp, PaintTarget(rp), x1, y1, x2, y2, true);
}

void SetRast(RastPort* rp, LONG pen)
{
    const PaintTarget target(rp);
    if (!target.valid)
        return;
    const ULONG rgb = PenColor(pen);
    for (LONG y = target.top; y <= target.bottom; ++y) {
        UBYTE* pixel = target.At(target.left, y);
        for (LONG x = target.left; x <= target.right; ++x, pixel += 4)
            StoreColor(pixel, rgb);
    }
}

ULONG ReadRGBPixel(const RastPort* rp, LONG x, LONG y)
{
    const PaintTarget target(rp);
    if (!target.Contains(x, y))
        return 0;
    const UBYTE* pixel = target.At(x, y);
    return (ULONG(pixel[1]) << 16) | (ULONG(pixel[2]) << 8) | pixel[3];
}

void SetRPAttrsA(RastPort* rp, const TagItem* tags)
{
    TagItem* state = const_cast<TagItem*>(tags);
    while (const TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case RPTAG_APen:
            rp->FgPen = LONG(tag->ti_Data);
            break;
        case RPTAG_BPen:
            rp->BgPen = LONG(tag->ti_Data);
            break;
        case RPTAG_DrMd:
            rp->DrawMode = UBYTE(tag->ti_Data);
            break;
        case RPTAG_FgColor:
            rp->FgColor = ULONG(tag->ti_Data);
            break;
        case RPTAG_BgColor:
            rp->BgColor = ULONG(tag->ti_Data);
            break;
        case RPTAG_PenMode:
            rp->PenMode = tag->ti_Data != 0;
            break;
        default:
            break;
        }
    }
}
