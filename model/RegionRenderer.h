#pragma once

#include <cstdint>

#include "render/DirtyRect.h"

class GL_Object;
class GL_Project;
class ReachMemo;
class RenderBuffer;

// Paints a drawing again inside one rectangle of a canvas buffer, with the
// bytes a paint of the whole page leaves there, at the cost of the objects
// that reach the rectangle rather than the drawing's: when one object left
// the drawing, only where it showed changes.
//
// The rows of the rectangle are painted through a band view of a scratch
// buffer (exactly as in the whole picture, render/RenderBands.h), with every
// object that can change a pixel of the rectangle; then the rectangle alone
// is copied into the target. Which objects those are is decided by a cheap
// bound first (the box grown by the widest reach a stroke of that style can
// have) and then by measuring the object (RenderBuffer::SetMeasuring): the
// real outline of its fill and stroke, sharp joins included.
class RegionRenderer {
public:
    // The pixels [x1, x2) x [y1, y2) of a buffer with view's size and view
    // that painting the object (GL_Object::Render) may change; empty
    // (x1 >= x2 or y1 >= y2) when none.
    static DirtyRect Reach(GL_Object& object, RenderBuffer& view);

    // Within area (clipped to target), target becomes what
    //     Clear(background); FillRect(page colour, page); project.DrawContent
    // leaves there; outside it target keeps its pixels. scratch must have
    // target's size; its pixels are overwritten. The target's dirty
    // rectangle grows by the area.
    static void PaintArea(GL_Project& project, RenderBuffer& target, RenderBuffer& scratch, DirtyRect area,
                          uint32_t background, uint32_t pageColor, ReachMemo* memo = nullptr);

    // The same for the buffers a drag composes (the application's prepare):
    // within area, target becomes what Clear(white) and
    // GL_Project::RenderBelow(object) leave there, or Clear(transparent) and
    // GL_Project::RenderAbove(object).
    // A memo, when given, keeps the reaches measured (model/ReachMemo.h).
    static void PaintBelow(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                           DirtyRect area, ReachMemo* memo = nullptr);
    static void PaintAbove(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                           DirtyRect area, ReachMemo* memo = nullptr);

private:
    class Painter;
    // Whether painting object can change a pixel of area in a buffer like
    // meter (a measuring view).
    static bool Reaches(GL_Object& object, RenderBuffer& meter, const DirtyRect& area, ReachMemo* memo);
};
