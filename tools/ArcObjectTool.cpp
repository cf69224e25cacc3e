/*
 * Slides an arc's start or end point in three steps: building the menu notes the nearest point's
 * id, choosing the item grabs that point, and input then moves it until a click. The steps share
 * index and state, so a choice grabs nothing unless a menu was built first.
 */
#include "tools/ArcObjectTool.h"

#include "model/GL_Arc.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

namespace {

// The ids of an arc's point candidates.
constexpr int32_t kStartPoint = 1;
constexpr int32_t kEndPoint = 2;

} // namespace

ArcObjectTool* ArcObjectTool::Shared()
{
    static ArcObjectTool* const tool = new ArcObjectTool;
    return tool;
}

void ArcObjectTool::Start(Object* canvas)
{
    (void)canvas;
}

void ArcObjectTool::Stop(Object* canvas)
{
    (void)canvas;
    state = kNotGrabbed;
}

uint32_t ArcObjectTool::Input(ToolEvent* e, SnapCandidate* c, GL_Object* obj)
{
    // Comes before the early return because AddMenuItems works from the recorded event and
    // candidate, also while nothing is grabbed.
    Record(e, c);
    auto* arc = dynamic_cast<GL_Arc*>(obj);
    if (state != kGrabbed || !arc || !e || (!IsClick(e) && !IsMove(e)))
        return 0;
    if (index == kStartPoint)
        arc->SetStartPoint(e->x, e->y);
    else
        arc->SetEndPoint(e->x, e->y);
    if (!IsClick(e))
        return MODIFY_CHANGED;
    state = kNotGrabbed;
    index = 0;
    return MODIFY_CHANGED | MODIFY_FINISHED;
}

void ArcObjectTool::AddMenuItems(Object* menu)
{
    if (!CandidateOnObject())
        return;
    if (SnapCandidate* point = FindNearest(&event, object, SNAPKIND_POINT)) {
        index = point->id;
        AddMenuItem(menu, CATALOG_MOVE_POINT, CODE_MOVE_POINT);
    }
}

void ArcObjectTool::MenuChoice(Object* item)
{
    if (MenuItemCode(item) == CODE_MOVE_POINT && (index == kStartPoint || index == kEndPoint))
        state = kGrabbed;
}
