/*
 * Records events on an arc without changing it, so that a menu built afterwards can offer the
 * point nearest the recorded event.
 */
#include "tools/ArcObjectTool.h"

#include "tools/ToolMenu.h"

ArcObjectTool* ArcObjectTool::Shared()
{
    static ArcObjectTool* const tool = new ArcObjectTool;
    return tool;
}

void ArcObjectTool::Start(Object* canvas)
{
    (void)canvas;
    index = 0;
}

void ArcObjectTool::Stop(Object* canvas)
{
    (void)canvas;
    state = 0;
}

uint32_t ArcObjectTool::Input(ToolEvent* e, SnapCandidate* c, GL_Object* obj)
{
    (void)obj;
    Record(e, c);
    return 0;
}

void ArcObjectTool::AddMenuItems(Object* menu)
{
    if (!CandidateOnObject())
        return;
    if (SnapCandidate* point = FindNearest(&event, object, SNAPKIND_POINT)) {
        // Keeps which point the menu item refers to; with no point found, no item is added.
        index = point->id;
        AddMenuItem(menu, CATALOG_MOVE_POINT, CODE_MOVE_POINT);
    }
}
