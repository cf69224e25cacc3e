/*
 * Paints backgrounds, bevelled frames and solid boxes straight into an object's RastPort, and does
 * nothing while the object has none.
 */
#include "platform/MuiDraw.h"

#include "platform/RastPort.h"

namespace mui {
namespace draw {

namespace {

LONG BackgroundPen(LONG background, bool selected)
{
    if (selected)
        return 3;
    return background == MUII_TextBack || background == MUII_ListBack ? 2 : 0;
}

void Frame(RastPort* rp, int x1, int y1, int x2, int y2, bool recessed)
{
    // Recessed swaps pens 2 and 4. The second stroke starts at y1 + 1 and ends at x1 + 1, so the
    // two shared corners keep the first stroke's pen.
    SetAPen(rp, recessed ? 4 : 2);
    Move(rp, x1, y2);
    Draw(rp, x1, y1);
    Draw(rp, x2, y1);
    SetAPen(rp, recessed ? 2 : 4);
    Move(rp, x2, y1 + 1);
    Draw(rp, x2, y2);
    Draw(rp, x1 + 1, y2);
}

} // namespace

void AreaBackground(Object* obj, LONG background, bool selected, LONG frame)
{
    RastPort* rp = _rp(obj);
    if (!rp)
        return;
    int x1 = _left(obj), y1 = _top(obj), x2 = _right(obj), y2 = _bottom(obj);
    // A negative background leaves the pixels alone unless the object is selected.
    if (background >= 0 || selected) {
        SetAPen(rp, BackgroundPen(background, selected));
        RectFill(rp, x1, y1, x2, y2);
    }
    if (frame != MUIV_Frame_None && frame != MUIV_Frame_Virtual && x2 > x1 && y2 > y1)
        Frame(rp, x1, y1, x2, y2, frame == MUIV_Frame_String || frame == MUIV_Frame_InputList || selected);
}

void FillBox(Object* obj, int x1, int y1, int x2, int y2, ULONG rgb)
{
    RastPort* rp = _rp(obj);
    if (!rp)
        return;
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, rgb, TAG_DONE);
    RectFill(rp, x1, y1, x2, y2);
    // Leaves pen 1 as the foreground for the next drawing instead of rgb.
    SetAPen(rp, 1);
}

} // namespace draw
} // namespace mui
