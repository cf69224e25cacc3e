#pragma once

#include <cstdint>

class GL_Object;

enum ToolResultFlags : uint32_t {
    TOOLRES_CREATED = 0x01,
    TOOLRES_REDRAW = 0x02,
    TOOLRES_CHANGED = 0x04,
    TOOLRES_DISCARD = 0x08,
    TOOLRES_SNAPMASK = 0x10,
    TOOLRES_REDRAW_OBJECT = 0x20,
    TOOLRES_REDRAW_ALL = 0x40,
    TOOLRES_CONSTRUCTION = 0x80,
};

// What a tool asks of the canvas: flags and one value, the object concerned
// or, with TOOLRES_SNAPMASK, the snap kind mask. {0, 0} asks for nothing.
struct ToolResult {
    uint32_t flags = 0;
    uintptr_t value = 0;

    GL_Object* object() const { return reinterpret_cast<GL_Object*>(value); }
    uint32_t kindMask() const { return static_cast<uint32_t>(value); }
    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    bool IsEmpty() const { return flags == 0; }

    static ToolResult With(uint32_t f, GL_Object* o = nullptr) { return {f, reinterpret_cast<uintptr_t>(o)}; }
    static ToolResult Mask(uint32_t kindMask) { return {TOOLRES_SNAPMASK, kindMask}; }
};

// The steps a canvas takes for one result, in the order it takes them. A
// result carries one value, so several flags that each want the object are
// resolved by precedence: REDRAW_OBJECT goes instead of REDRAW_ALL; CREATED
// instead of CONSTRUCTION, which goes instead of CHANGED. REDRAW, SNAPMASK
// and DISCARD stand on their own.
struct ToolResultPlan {
    enum class Prepare { None, Object, All };
    enum class Take { None, Created, Construction, Changed };

    Prepare prepare = Prepare::None; // step 1: prepare the layers around the object, or all
    Take take = Take::None;          // step 2: add, add as a guide, or re-render the object
    bool redraw = false;             // step 3: render the whole drawing
    bool snapMask = false;           // step 4: replace the engine's kind mask
    bool discard = false;            // step 5: remove the object from the drawing
};

inline ToolResultPlan PlanOf(const ToolResult& result)
{
    ToolResultPlan plan;
    if (result.Has(TOOLRES_REDRAW_OBJECT))
        plan.prepare = ToolResultPlan::Prepare::Object;
    else if (result.Has(TOOLRES_REDRAW_ALL))
        plan.prepare = ToolResultPlan::Prepare::All;
    if (result.Has(TOOLRES_CREATED))
        plan.take = ToolResultPlan::Take::Created;
    else if (result.Has(TOOLRES_CONSTRUCTION))
        plan.take = ToolResultPlan::Take::Construction;
    else if (result.Has(TOOLRES_CHANGED))
        plan.take = ToolResultPlan::Take::Changed;
    plan.redraw = result.Has(TOOLRES_REDRAW);
    plan.snapMask = result.Has(TOOLRES_SNAPMASK);
    plan.discard = result.Has(TOOLRES_DISCARD);
    return plan;
}
