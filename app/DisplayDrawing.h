#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/RastPort.h"

// What the canvas paints straight into its window on top of the copied
// render buffer: the dotted selection frame, its nine red handle glyphs and
// the snap indicator. Positions are window coordinates of the RastPort; the
// canvas adds its inner left and top edge.

// A rectangle of render-buffer pixels: x1, y1 included, x2, y2 excluded.
// Empty as (100000, 100000, 0, 0), so that a union with it is the other box.
struct PixelBox {
    int32_t x1 = 100000;
    int32_t y1 = 100000;
    int32_t x2 = 0;
    int32_t y2 = 0;

    static PixelBox Empty() { return {}; }
    static PixelBox Of(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {x1, y1, x2, y2}; }
    bool IsEmpty() const { return x1 >= x2 || y1 >= y2; }
    PixelBox United(const PixelBox& other) const
    {
        return {std::min(x1, other.x1), std::min(y1, other.y1), std::max(x2, other.x2), std::max(y2, other.y2)};
    }
    bool operator==(const PixelBox& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
};

// The frame lies this far outside the object's outer box; the glyphs reach
// this far beyond the frame's corners and edges.
constexpr int32_t FRAME_GAP = 2;
constexpr int32_t GLYPH_REACH = 4;

constexpr ULONG FRAME_COLOR = 0x000000;
constexpr ULONG GLYPH_COLOR = 0xff0000;
constexpr UWORD FRAME_PATTERN = 0xf0f0; // four pixels set, four clear
constexpr UWORD SOLID_PATTERN = 0xffff;

// A window coordinate as the drawing calls take it (16 bits), for positions
// computed from buffer pixels that may lie far outside any window.
WORD WindowCoord(int64_t value);

// The dotted black rectangle through the four corners (left, top, right,
// bottom in window coordinates, all included).
void DrawFrameRectangle(RastPort* rp, LONG left, LONG top, LONG right, LONG bottom);

// The handle glyphs around the window point (a, b), in the current pen:
// corner brackets just outside the corner, bars just outside the edge
// middles, a plus at the centre. Each is two pixels thick (the plus three).
void DrawHandleTopLeft(RastPort* rp, LONG a, LONG b);
void DrawHandleTopRight(RastPort* rp, LONG a, LONG b);
void DrawHandleBottomLeft(RastPort* rp, LONG a, LONG b);
void DrawHandleBottomRight(RastPort* rp, LONG a, LONG b);
void DrawHandleTopMid(RastPort* rp, LONG a, LONG b);
void DrawHandleBottomMid(RastPort* rp, LONG a, LONG b);
void DrawHandleMidLeft(RastPort* rp, LONG a, LONG b);
void DrawHandleMidRight(RastPort* rp, LONG a, LONG b);
void DrawHandleCentre(RastPort* rp, LONG a, LONG b);

// The whole frame of an outer box given in window coordinates (x1, y1 the
// top left pixel of the box, x2, y2 its bottom right): the dotted rectangle
// FRAME_GAP pixels outside, then the nine glyphs in red on the box's
// corners, edge middles and centre. Leaves the pen red and solid.
void DrawSelectionFrameAt(RastPort* rp, LONG x1, LONG y1, LONG x2, LONG y2);

// The snap indicator of a catch state, centred on the window point: a red
// diamond (5 x 5) for a new catch, a red ring (7 x 7) for a held one, the
// ring inside a black ring (9 x 9) for a locked one. Other states draw
// nothing. Returns whether an image was drawn.
bool DrawSnapIndicator(RastPort* rp, int32_t state, LONG wx, LONG wy);
// The side of the square image of a state, 0 for a state without one.
int32_t SnapIndicatorSize(int32_t state);
