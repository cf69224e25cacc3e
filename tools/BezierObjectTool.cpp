/*
 * Moves a point of a Bezier curve through PointInput, once building the menu has noted the nearest
 * point's id in index and its item was chosen.
 */
#include "tools/BezierObjectTool.h"

#include "tools/ToolMenu.h"

BezierObjectTool* BezierObjectTool::Shared()
{
    static BezierObjectTool* const tool = new BezierObjectTool;
    return tool;
}

void BezierObjectTool::Stop(Object* canvas)
{
    (void)canvas;
    state = kNotGrabbed;
}

uint32_t BezierObjectTool::Input(ToolEvent* e, SnapCandidate* c, GL_Object* obj)
{
    return PointInput(e, c, obj, kGrabbed, false);
}

void BezierObjectTool::AddMenuItems(Object* menu)
{
    if (!CandidateOnObject())
        return;
    if (SnapCandidate* point = FindNearest(&event, object, SNAPKIND_POINT)) {
        index = point->id;
        AddMenuItem(menu, CATALOG_MOVE_POINT, CODE_BEZIER_MOVE_POINT);
    }
}

void BezierObjectTool::MenuChoice(Object* item)
{
    // With index 0 or below the choice grabs nothing, even if the code matches.
    if (MenuItemCode(item) == CODE_BEZIER_MOVE_POINT && index > 0)
        state = kGrabbed;
}
