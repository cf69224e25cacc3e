#pragma once

struct Object;

// Has the canvas break off whatever its current tool is drawing, exactly as
// the context menu's "Break" does: the canvas calls the tool's Break and
// applies the result, so a half-drawn object leaves the drawing and the
// object window. For a tool that must give up its object where it has no
// result to return (an option change). Nothing happens without a canvas.
void BreakInCanvas(Object* canvas);
