#pragma once

#include <cstdint>

#include "core/Point.h"

class GL_Object;
struct Object;
struct SnapCandidate;
struct ToolEvent;

// Flags answered by ModifyTool::Input.
enum ModifyFlags : uint32_t {
    MODIFY_CHANGED = 0x4,         // the object was changed by this event
    MODIFY_FINISHED = 0x1000000,  // the modification is complete (a click)
    MODIFY_GRABBED = 0x4000000,   // a point was grabbed; the following events are wanted
    MODIFY_HOVER = 0x8000000,     // the pointer is over a point a click would grab
};

// A change of an existing object that the edit tool drives event by event:
// the modifiers (move, size, rotate) and, through ObjectTool, the point
// editors of the objects.
class ModifyTool {
public:
    virtual ~ModifyTool() = default;

    // The modification begins, or is abandoned.
    virtual void Start(Object* canvas);
    virtual void Stop(Object* canvas);
    // Where the modification was grabbed, and the point that stays in place.
    virtual void SetStartPoint(Point p);
    virtual void SetEndPoint(Point p);
    virtual void SetMode(int32_t mode);
    // One event applied to object; answers ModifyFlags.
    virtual uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object);

    Point GetStartPoint() const { return startPoint; }
    Point GetEndPoint() const { return endPoint; }

protected:
    Point startPoint;
    Point endPoint;
};
