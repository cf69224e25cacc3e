#include "tools/PolygonObjectTool.h"

#include "model/GL_Polygon.h"
#include "tools/ToolMenu.h"

PolygonObjectTool* PolygonObjectTool::Shared()
{
    static PolygonObjectTool* const tool = new PolygonObjectTool;
    return tool;
}

void PolygonObjectTool::Start(Object* canvas)
{
    (void)canvas;
    state = kGrabbed;
}

void PolygonObjectTool::Stop(Object* canvas)
{
    (void)canvas;
    state = kNotGrabbed;
}

uint32_t PolygonObjectTool::Input(ToolEvent* e, SnapCandidate* c, GL_Object* obj)
{
    return PointInput(e, c, obj, kGrabbed, true);
}

void PolygonObjectTool::AddMenuItems(Object* menu)
{
    if (!CandidateOnObject())
        return;
    auto* figure = dynamic_cast<GL_Polygon*>(object);
    if (SnapCandidate* point = FindNearest(&event, object, SNAPKIND_POINT)) {
        index = point->id;
        AddMenuItem(menu, CATALOG_DELETE_POINT, CODE_DELETE_POINT);
        AddMenuItem(menu, CATALOG_MOVE_POINT, CODE_POLYGON_MOVE_POINT);
        bool openEnd = (point->flags & (CANDFLAG_OPEN_START | CANDFLAG_OPEN_END)) != 0;
        if (figure && !figure->IsClosed() && openEnd)
            AddMenuItem(menu, CATALOG_ADD_POINT, CODE_ADD_POINT);
        return;
    }
    if (SnapCandidate* side = FindNearest(&event, object, SNAPKIND_LINE)) {
        index = side->id;
        AddMenuItem(menu, CATALOG_INSERT_POINT, CODE_INSERT_POINT);
    }
}

void PolygonObjectTool::MenuChoice(Object* item)
{
    if (index <= 0)
        return;
    switch (MenuItemCode(item)) {
    case CODE_ADD_POINT: AddPointAtEnd(); break;
    case CODE_INSERT_POINT: InsertPointInSide(); break;
    case CODE_DELETE_POINT:
        if (auto* figure = dynamic_cast<GL_Polygon*>(object))
            figure->DeletePoint(index - 1);
        break;
    case CODE_POLYGON_MOVE_POINT: state = kGrabbed; break;
    default: break;
    }
}

// A copy of the end point goes beyond it, so the figure grows at that end;
// the copy is what the drag then moves.
void PolygonObjectTool::AddPointAtEnd()
{
    auto* figure = dynamic_cast<GL_Polygon*>(object);
    if (!figure)
        return;
    if (index == 1) {
        Point first = figure->GetPoint(0);
        figure->InsertPoint(0, first.x, first.y);
    } else {
        Point end = figure->GetPoint(index - 1);
        figure->InsertPoint(index, end.x, end.y);
        ++index;
    }
    state = kGrabbed;
}

// Side n runs from point n - 1 to point n; a copy of its end is put between
// them. The closing side of a closed figure ends at the first point.
void PolygonObjectTool::InsertPointInSide()
{
    auto* figure = dynamic_cast<GL_Polygon*>(object);
    if (!figure)
        return;
    int32_t count = figure->GetPointCount();
    if (index > count)
        return;
    Point end = figure->GetPoint(index < count ? index : 0);
    figure->InsertPoint(index, end.x, end.y);
    ++index;
    state = kGrabbed;
}
