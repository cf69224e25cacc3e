#pragma once

#include <cstddef>
#include <vector>

#include "render/DirtyRect.h"
#include "render/SpanRecord.h"

class GL_Object;

// The blends that painting the drawing below and above one object into
// strips of the prepare's buffers recorded (RegionRenderer::
// PaintBelowAndAbove), kept so that a part of those strips can later be
// painted whole, the object between the two, from the records: the crowd
// is painted once for a drag and the picture at its end, not twice.
//
// The records name the objects and hold their blends at one view: they are
// good for as long as the view, and every object but the one prepared for,
// stay as they were. Whoever keeps them knows when that is.
struct RegionRecords {
    // One object or guide painted, in the drawing's order.
    struct Step {
        GL_Object* object;
        // Painted by DrawContent (guides and whatever else the project
        // paints beside its objects) rather than replayed.
        bool content;
        DirtyRect bound;
        // Where its blends are: which record, which object of it.
        size_t run;
        size_t index;
    };
    // A paint of one area from records.
    struct Paint {
        DirtyRect area{0, 0, 0, 0};
        std::vector<Step> steps;
        std::vector<SpanRecord> records;
    };
    // A strip painted below and above the object, both from records; the
    // strips do not overlap.
    struct Strip {
        Paint below;
        Paint above;
    };

    std::vector<Strip> strips;
    // The object the strips were painted for.
    const GL_Object* object = nullptr;
    // What the strips' records hold; past a limit no more are kept (a drag
    // over a whole big drawing would keep its every blend).
    size_t bytes = 0;
    bool full = false;
};
