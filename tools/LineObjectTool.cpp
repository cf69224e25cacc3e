/*
 * Runs a two-click cycle on a line's points: a click near one grabs it, moves are then answered as
 * changes, and the next click ends the cycle.
 */
#include "tools/LineObjectTool.h"

#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

LineObjectTool* LineObjectTool::Shared()
{
    static LineObjectTool* const tool = new LineObjectTool;
    return tool;
}

void LineObjectTool::Start(Object* canvas)
{
    (void)canvas;
    index = 0;
}

void LineObjectTool::Stop(Object* canvas)
{
    (void)canvas;
    state = kNotGrabbed;
}

uint32_t LineObjectTool::Input(ToolEvent* e, SnapCandidate* c, GL_Object* obj)
{
    // Comes before the checks because FindNearest takes its snapping engine from the recorded
    // candidate, and AddMenuItems later searches with the recorded event.
    Record(e, c);
    if (!obj || !e)
        return 0;
    if (state != kNotGrabbed) {
        if (IsClick(e)) {
            state = kNotGrabbed;
            index = 0;
            return MODIFY_FINISHED;
        }
        return IsMove(e) ? uint32_t(MODIFY_CHANGED) : 0u;
    }
    if (!IsClick(e))
        return 0;
    SnapCandidate* point = FindNearest(e, obj, SNAPKIND_POINT);
    if (!point)
        return 0;
    index = point->id;
    state = kGrabbed;
    return MODIFY_GRABBED;
}

void LineObjectTool::AddMenuItems(Object* menu)
{
    if (!CandidateOnObject())
        return;
    if (SnapCandidate* point = FindNearest(&event, object, SNAPKIND_POINT)) {
        index = point->id;
        AddMenuItem(menu, CATALOG_MOVE_POINT, CODE_MOVE_POINT);
    }
}
