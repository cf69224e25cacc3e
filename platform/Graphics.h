// Drawing calls on a RastPort: one-pixel lines with the line pattern,
// filled rectangles, clearing, pens and true colours.
//
// Lines are pixel-exact: Bresenham from the current position to the target,
// both ends included. The pattern word is read from bit 15 down, one bit per
// pixel of the line; the counter carries on from line to line, so a
// polyline keeps its rhythm round the corners. A line draws its first pixel
// only while FRST_DOT is set (Move and SetDrPt set it, every line clears
// it), so the corner pixels of a polyline are painted once.
// Every painted pixel gets alpha 0xff.
#pragma once

#include "platform/RastPort.h"

// Starts a new line at (x, y): sets the current position, restarts the
// pattern (counter 15) and sets FRST_DOT.
void Move(RastPort* rp, LONG x, LONG y);
// A line from the current position to (x, y), which becomes the current position.
void Draw(RastPort* rp, LONG x, LONG y);
// Draw through count points, given as x, y pairs.
void PolyDraw(RastPort* rp, LONG count, const WORD* xyPairs);

// The foreground pen; switches the port to pen mode. (SetRPAttrs sets either
// pen, RPTAG_APen / RPTAG_BPen.)
void SetAPen(RastPort* rp, LONG pen);
void SetDrMd(RastPort* rp, UBYTE mode);
// The line pattern: pattern word, FRST_DOT set, counter 15.
void SetDrPt(RastPort* rp, UWORD pattern);

// The colour the next line or rectangle paints, 0x00RRGGBB.
ULONG ForegroundColor(const RastPort* rp);
ULONG BackgroundColor(const RastPort* rp);

// Fills the rectangle (corners included) with the foreground colour; nothing
// when x2 < x1 or y2 < y1.
void RectFill(RastPort* rp, LONG x1, LONG y1, LONG x2, LONG y2);
// Every pixel of the port in the colour of pen.
void SetRast(RastPort* rp, LONG pen);

// The colour of one pixel of the port, 0x00RRGGBB; 0 outside the port.
ULONG ReadRGBPixel(const RastPort* rp, LONG x, LONG y);

// SetRPAttrsA tags.
enum : Tag {
    RPTAG_Font = TAG_USER + 0x80000,  // accepted and ignored: no text is drawn into ports
    RPTAG_APen = TAG_USER + 0x80002,
    RPTAG_BPen = TAG_USER + 0x80003,
    RPTAG_DrMd = TAG_USER + 0x80004,
    RPTAG_FgColor = TAG_USER + 0x80005,  // 0x00RRGGBB
    RPTAG_BgColor = TAG_USER + 0x80006,
    RPTAG_PenMode = TAG_USER + 0x80080,  // FALSE: FgColor/BgColor paint instead of the pens
};

// Applies the tags in order. RPTAG_APen and RPTAG_BPen do not change the pen
// mode (unlike SetAPen), so a list may set pens and colours together.
void SetRPAttrsA(RastPort* rp, const TagItem* tags);

template <typename... A>
inline void SetRPAttrs(RastPort* rp, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    SetRPAttrsA(rp, pack.get());
}
