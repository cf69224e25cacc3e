#include "platform/Graphics.h"

#include "platform/Utility.h"

#include <algorithm>
#include <cstddef>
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

// The pattern bit of the next pixel; the counter moves on by one.
bool NextPatternBit(RastPort* rp)
{
    const int bit = rp->PatternCount & 15;
    rp->PatternCount = BYTE((bit + 15) & 15);
    return (rp->LinePtrn >> bit) & 1;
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
    // Classic Bresenham: step along the major axis, carry the error of the
    // minor one; a tie keeps the minor coordinate on the start's side.
    const LONG dx = std::abs(x - rp->cp_x);
    const LONG dy = std::abs(y - rp->cp_y);
    const LONG sx = rp->cp_x < x ? 1 : -1;
    const LONG sy = rp->cp_y < y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const LONG major = xMajor ? dx : dy;
    const LONG minor = xMajor ? dy : dx;
    LONG px = rp->cp_x;
    LONG py = rp->cp_y;
    LONG error = major / 2;
    for (LONG step = 0; step <= major; ++step) {
        if (step > 0 || (rp->Flags & FRST_DOT))
            Plot(rp, target, px, py, NextPatternBit(rp));
        error -= minor;
        if (error < 0) {
            error += major;
            if (xMajor)
                py += sy;
            else
                px += sx;
        }
        if (xMajor)
            px += sx;
        else
            py += sy;
    }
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

void SetBPen(RastPort* rp, LONG pen)
{
    rp->BgPen = pen;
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

void ClearScreen(RastPort* rp)
{
    const PaintTarget target(rp);
    if (!target.valid)
        return;
    FillBox(rp, target, rp->cp_x, rp->cp_y, target.right, rp->cp_y, false);
    FillBox(rp, target, target.left, rp->cp_y + 1, target.right, target.bottom, false);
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
