#include "platform/WindowOverlays.h"

#include "platform/Mui.h"

#include <cstdlib>

namespace {

void UseColor(RastPort* rp, ULONG rgb)
{
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, rgb, TAG_DONE);
}

// The RastPort of a canvas that can be drawn into now; null outside setup
// or while its window is closed.
RastPort* CanvasRastPort(Object* canvas)
{
    if (!canvas || !muiAreaData(canvas) || !muiRenderInfo(canvas))
        return nullptr;
    return _rp(canvas);
}

} // namespace

void DrawHandleCrossAt(RastPort* rp, LONG left, LONG top, LONG x, LONG y)
{
    const LONG cx = x + left;
    const LONG cy = y + top;
    UseColor(rp, HANDLE_CROSS_COLOR);
    SetDrPt(rp, 0xffff);
    // Vertical bar, three columns nine pixels high, drawn as one zigzag.
    Move(rp, cx + 1, cy - 4);
    Draw(rp, cx + 1, cy + 4);
    Draw(rp, cx, cy + 4);
    Draw(rp, cx, cy - 4);
    Draw(rp, cx - 1, cy + 4);
    Draw(rp, cx - 1, cy - 4);
    Draw(rp, cx + 1, cy - 4);
    // Horizontal bar, three rows nine pixels wide.
    Move(rp, cx - 4, cy + 1);
    Draw(rp, cx + 4, cy + 1);
    Draw(rp, cx + 4, cy);
    Draw(rp, cx - 4, cy);
    Draw(rp, cx + 4, cy - 1);
    Draw(rp, cx - 4, cy - 1);
    Draw(rp, cx - 4, cy + 1);
}

void DrawGuideLineAt(RastPort* rp, LONG left, LONG top, LONG x1, LONG y1, LONG x2, LONG y2)
{
    const LONG ax = x1 + left;
    const LONG ay = y1 + top;
    const LONG bx = x2 + left;
    const LONG by = y2 + top;
    UseColor(rp, GUIDE_LINE_COLOR);
    Move(rp, ax, ay);
    if (std::abs(ax - bx) > 30 || std::abs(ay - by) > 30) {
        SetDrPt(rp, 0xff00);
        // Halves rounded down, also for negative sums.
        const auto half = [](LONG sum) { return sum >= 0 ? sum / 2 : -((-sum + 1) / 2); };
        Draw(rp, half(ax + bx), half(ay + by));
    }
    SetDrPt(rp, 0xffff);
    Draw(rp, bx, by);
}

void DrawHandleCross(Object* canvas, LONG x, LONG y)
{
    if (RastPort* rp = CanvasRastPort(canvas))
        DrawHandleCrossAt(rp, _mleft(canvas), _mtop(canvas), x, y);
}

void DrawGuideLine(Object* canvas, LONG x1, LONG y1, LONG x2, LONG y2)
{
    if (RastPort* rp = CanvasRastPort(canvas))
        DrawGuideLineAt(rp, _mleft(canvas), _mtop(canvas), x1, y1, x2, y2);
}
