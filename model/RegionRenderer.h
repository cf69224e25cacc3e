#pragma once

#include <cstdint>

#include "render/DirtyRect.h"

class GL_Object;
class GL_Project;
class ReachMemo;
struct RegionRecords;
class RenderBuffer;

// Paints a drawing again inside one rectangle of a canvas buffer, with the
// bytes a paint of the whole page leaves there, at the cost of the objects
// that reach the rectangle rather than the drawing's: when one object left
// the drawing, only where it showed changes.
//
// Which objects can reach the rectangle is decided once, by a cheap bound
// (the box grown by the widest reach a stroke of that style can have). The
// rows of the rectangle are then painted in bands on several threads, each
// through a view of its rows and columns of a scratch buffer
// (RenderBuffer's area view: every pixel as in the whole picture, outlines
// cut to what the view shows), and copied into the target.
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

    // The same where gone, an object taken out of the drawing, painted:
    // within area, only the squares of it where painting gone alone changes
    // a pixel are painted again (the rest shows what it showed, which is
    // what a paint of the whole leaves there without gone). scratch's
    // pixels are overwritten.
    static void PaintWhereShown(GL_Project& project, GL_Object& gone, RenderBuffer& target, RenderBuffer& scratch,
                                DirtyRect area, uint32_t background, uint32_t pageColor, ReachMemo* memo = nullptr);

    // The same for the buffers a drag composes (the application's prepare),
    // over one area of below and above (of one size): within it, below
    // becomes what Clear(white) and GL_Project::RenderBelow(object) leave
    // there, above what Clear(transparent) and GL_Project::RenderAbove(object)
    // do. A memo, when given, keeps the bounds worked out (model/
    // ReachMemo.h). With records, the blends of both are kept there as a
    // strip when both were painted from records and the area overlaps no
    // strip kept; records that were kept for another object are dropped
    // first. Past a limit of memory the object's records are dropped and no
    // more are kept for it.
    static void PaintBelowAndAbove(GL_Project& project, GL_Object& object, RenderBuffer& below, RenderBuffer& above,
                                   RenderBuffer& scratch, DirtyRect area, ReachMemo* memo, RegionRecords* records);

    // Within area (clipped to target), target becomes what PaintArea leaves
    // there, painted from the records of object's strips that cover it:
    // the page, the blends below, the object, the blends above. The caller
    // knows that nothing but the object changed since the records were
    // made, in target's view. False, target untouched, when they do not
    // cover area, or below, the object and above are not the whole (the
    // object is not a child of its layer, or the layer has guides).
    static bool PaintFromRecords(GL_Project& project, GL_Object& object, const RegionRecords& records,
                                 RenderBuffer& target, RenderBuffer& scratch, DirtyRect area, uint32_t background,
                                 uint32_t pageColor);

    // Works out where every object of the layers may paint at view, into
    // memo, on several threads: the region paints that follow a full render
    // then read one compact array per layer instead of every object.
    static void KeepBounds(GL_Project& project, const RenderBuffer& view, ReachMemo& memo);

    // What one paint of an area does (in the source file).
    class Plan;
};
