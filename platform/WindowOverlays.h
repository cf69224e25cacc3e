// Edit marks painted straight into a canvas's window, over the picture the
// render buffer copied there: the handle cross on an editable point and the
// guide line from an arc's centre to its end. They touch no render buffer,
// so the next refresh of that area from the buffer removes them.
//
// Positions are pixels relative to the canvas's inner area. Both leave the
// RastPort with the solid pattern and their own colour in true-colour mode.
#pragma once

#include "platform/RastPort.h"

// A green 9 × 9 plus sign with arms three pixels thick, centred on (x, y).
void DrawHandleCross(Object* canvas, LONG x, LONG y);
// A blue line; dashed eight on, eight off on its first half when it spans
// more than 30 pixels across or down, solid otherwise.
void DrawGuideLine(Object* canvas, LONG x1, LONG y1, LONG x2, LONG y2);

// The same into rp, with the inner area's left and top edge given.
void DrawHandleCrossAt(RastPort* rp, LONG left, LONG top, LONG x, LONG y);
void DrawGuideLineAt(RastPort* rp, LONG left, LONG top, LONG x1, LONG y1, LONG x2, LONG y2);

constexpr ULONG HANDLE_CROSS_COLOR = 0x00ff00;
constexpr ULONG GUIDE_LINE_COLOR = 0x0000ff;
