#include "tools/PolygonTool.h"

#include <cmath>

#include "ui/PrivateIds.h"
#include "model/GL_Polygon.h"
#include "model/GL_RegPoly.h"
#include "model/Geometry.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

OptionBar& PolygonTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("poly-o", true),  OptionButton::Radio("kite"),    OptionButton::Radio("rhombus"),
        OptionButton::Radio("parallelo"),     OptionButton::Radio("regpoly"),
    };
    return *bar;
}

// The bar is shared with the other canvases, so the tool takes up whatever
// mode it shows now.
ToolResult PolygonTool::Activate(Object* activeCanvas)
{
    if (int32_t shown = ShowOptions(Options(), activeCanvas).SelectedIn(1))
        SetMode(shown);
    nextClick = NEXTCLICK_ADD;
    return ToolResult::Mask(KINDMASK_ALL);
}

Object* PolygonTool::BuildContextMenu()
{
    if (mode != MODE_FREE && mode != MODE_REGULAR)
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_POLYGON);
    AddCheckItem(menu, CATALOG_ADD_POINT, NEXTCLICK_ADD, nextClick == NEXTCLICK_ADD);
    AddCheckItem(menu, CATALOG_END_POLYGON, NEXTCLICK_END, nextClick == NEXTCLICK_END);
    if (mode == MODE_FREE)
        AddCheckItem(menu, CATALOG_CLOSE_POLYGON, NEXTCLICK_CLOSE, nextClick == NEXTCLICK_CLOSE);
    return menu;
}

// The closed flag follows the choice at once, on the polygon being drawn or,
// when idle, on the last one, so "Add point" reopens a finished polygon.
void PolygonTool::MenuChoice(Object* item)
{
    const IPTR code = MenuItemCode(item);
    if (code != NEXTCLICK_ADD && code != NEXTCLICK_END && code != NEXTCLICK_CLOSE)
        return;
    nextClick = int32_t(code);
    if (mode != MODE_REGULAR && polygon) {
        polygon->SetClosed(int16_t(code & NEXTCLICK_CLOSE));
        if (state == STEP_IDLE && canvas)
            DoMethod(canvas, MUIM_Display_Refresh);
    }
}

void PolygonTool::OptionChanged(int32_t index)
{
    if (index >= MODE_FREE && index <= MODE_REGULAR)
        SetMode(index);
}

// A kite, rhombus or parallelogram needs its first diagonal fixed; a free or
// regular polygon is whole from its first click, as it stands.
bool PolygonTool::HasWholeFigure() const
{
    if (mode == MODE_FREE || mode == MODE_REGULAR)
        return state >= STEP_ONE_POINT;
    return state >= STEP_TWO_POINTS;
}

// Each polygon begins by adding points, whatever the last one ended with.
void PolygonTool::ResetSteps()
{
    state = STEP_IDLE;
    nextClick = NEXTCLICK_ADD;
}

ToolResult PolygonTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event)
        return {};
    const Point p{event->x, event->y};
    switch (mode) {
    case MODE_FREE: return FreeInput(event, p);
    case MODE_KITE:
    case MODE_RHOMBUS:
    case MODE_PARALLELOGRAM: return QuadInput(event, p);
    case MODE_REGULAR: return RegularInput(event, p);
    default: return {};
    }
}

GL_Object* PolygonTool::GetObject()
{
    if (mode == MODE_REGULAR)
        return regularPolygon;
    return polygon;
}

ToolResult PolygonTool::StartPolygon(Point p, bool closed)
{
    polygon = new GL_Polygon;
    polygon->AddPoint(p.x, p.y);
    polygon->AddPoint(p.x, p.y);
    polygon->SetClosed(closed ? 1 : 0);
    polygon->SetFlags(OBJFLAG_BUILDING);
    state = STEP_ONE_POINT;
    return ToolResult::With(TOOLRES_CREATED, polygon);
}

// The last point follows the pointer; each add-click fixes it and appends a
// new one to follow.
ToolResult PolygonTool::FreeInput(const ToolEvent* event, Point p)
{
    if (state == STEP_IDLE)
        return IsClick(event) ? StartPolygon(p, false) : ToolResult{};
    return PlacePointByPoint(polygon, event, p, state, nextClick == NEXTCLICK_ADD);
}

// Points are numbered from 0: the first diagonal joins 0 and 2 through the
// centre, the second joins 1 and 3.
ToolResult PolygonTool::QuadInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (!click && !IsMove(event))
        return {};
    if (state == STEP_IDLE) {
        if (!click)
            return {};
        centre = p;
        return StartPolygon(p, true);
    }
    if (state == STEP_ONE_POINT) {
        const Point opposite{2.0 * centre.x - p.x, 2.0 * centre.y - p.y};
        if (!click) {
            polygon->SetPoint(0, p.x, p.y);
            polygon->SetPoint(1, opposite.x, opposite.y);
            return ToolResult::With(TOOLRES_CHANGED, polygon);
        }
        polygon->AddPoint(p.x, p.y);
        polygon->AddPoint(p.x, p.y);
        polygon->SetPoint(0, p.x, p.y);
        polygon->SetPoint(2, opposite.x, opposite.y);
        if (mode == MODE_RHOMBUS)
            axisAngle = VectorAngle(p.x - centre.x, p.y - centre.y);
        state = STEP_TWO_POINTS;
        return ToolResult::With(TOOLRES_CHANGED, polygon);
    }
    if (state != STEP_TWO_POINTS)
        return {};
    PlaceSecondDiagonal(p);
    if (click)
        return Finish();
    return ToolResult::With(TOOLRES_CHANGED, polygon);
}

void PolygonTool::PlaceSecondDiagonal(Point p)
{
    switch (mode) {
    case MODE_KITE: {
        polygon->SetPoint(1, p.x, p.y);
        const Point foot = PerpendicularFoot(polygon->GetPoint(0), polygon->GetPoint(2), p);
        polygon->SetPoint(3, 2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
        break;
    }
    case MODE_RHOMBUS: {
        const double r = std::hypot(p.x - centre.x, p.y - centre.y);
        const double s = std::sin(axisAngle);
        const double c = std::cos(axisAngle);
        polygon->SetPoint(1, centre.x + r * s, centre.y - r * c);
        polygon->SetPoint(3, centre.x - r * s, centre.y + r * c);
        break;
    }
    default:
        polygon->SetPoint(1, p.x, p.y);
        polygon->SetPoint(3, 2.0 * centre.x - p.x, 2.0 * centre.y - p.y);
        break;
    }
}

// The last base point follows the pointer. Only an add-click appends the
// next one, so a finished polygon holds exactly the clicked points; a
// regular polygon is always closed, so "Close" ends it as "End" does.
ToolResult PolygonTool::RegularInput(const ToolEvent* event, Point p)
{
    if (event->eventClass == IDCMP_RAWKEY)
        return WheelInput(event);
    if (state != STEP_IDLE)
        return PlacePointByPoint(regularPolygon, event, p, state - 1, nextClick == NEXTCLICK_ADD);
    if (!IsClick(event))
        return {};
    regularPolygon = new GL_RegPoly;
    regularPolygon->MoveCentreTo(p.x, p.y);
    regularPolygon->AddPoint(p.x, p.y);
    regularPolygon->SetFlags(OBJFLAG_BUILDING);
    state = STEP_ONE_POINT;
    return ToolResult::With(TOOLRES_CREATED, regularPolygon);
}

// The count stays with the tool: a new polygon starts with its own three
// copies and takes the tool's count, one up or down, at the first turn.
ToolResult PolygonTool::WheelInput(const ToolEvent* event)
{
    if (state == STEP_IDLE)
        return {};
    if (event->code == RAWKEY_WHEEL_UP && segments < kMaxSegments)
        ++segments;
    else if (event->code == RAWKEY_WHEEL_DOWN && segments > kMinSegments)
        --segments;
    else
        return {};
    regularPolygon->SetSegments(segments);
    return ToolResult::With(TOOLRES_CHANGED, regularPolygon);
}

void PolygonTool::LetGoOf(GL_Object* gone)
{
    LetGo(polygon, gone);
    LetGo(regularPolygon, gone);
}
