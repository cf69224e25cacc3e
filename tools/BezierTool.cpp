#include "tools/BezierTool.h"

#include "ui/PrivateIds.h"
#include "model/GL_Bezier.h"
#include "model/GL_Spline.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

namespace {

// The point numbers of a Bezier segment.
enum : int32_t { START = 0, FIRST_CONTROL = 1, SECOND_CONTROL = 2, END = 3 };

} // namespace

OptionBar& BezierTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("bezier-1", true),
        OptionButton::Radio("bezier-2"),
        OptionButton::Radio("bezier-sp"),
    };
    return *bar;
}

// The bar is shared with the other canvases, so the tool takes up whatever
// mode it shows now.
ToolResult BezierTool::Activate(Object* activeCanvas)
{
    if (int32_t shown = ShowOptions(Options(), activeCanvas).SelectedIn(1))
        SetMode(shown);
    nextClick = NEXTCLICK_ADD;
    return ToolResult::Mask(KINDMASK_ALL);
}

// The broken-off curve leaves the drawing, so the tool forgets it and the
// menu's closed flag cannot reach it any more.
ToolResult BezierTool::Break(Object* breakCanvas)
{
    if (state == STEP_IDLE)
        return {};
    const ToolResult broken = DrawingTool::Break(breakCanvas);
    bezier = nullptr;
    spline = nullptr;
    current = nullptr;
    return broken;
}

Object* BezierTool::BuildContextMenu()
{
    if (mode != MODE_SPLINE)
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_SPLINE);
    AddCheckItem(menu, CATALOG_ADD_POINT, NEXTCLICK_ADD, nextClick == NEXTCLICK_ADD);
    AddCheckItem(menu, CATALOG_END_SPLINE, NEXTCLICK_END, nextClick == NEXTCLICK_END);
    AddCheckItem(menu, CATALOG_CLOSE_SPLINE, NEXTCLICK_CLOSE, nextClick == NEXTCLICK_CLOSE);
    return menu;
}

// The closed flag follows the choice at once, also on the last curve when
// idle, so "Add point" reopens a finished spline.
void BezierTool::MenuChoice(Object* item)
{
    const IPTR code = MenuItemCode(item);
    if (code != NEXTCLICK_ADD && code != NEXTCLICK_END && code != NEXTCLICK_CLOSE)
        return;
    nextClick = int32_t(code);
    GL_Polygon* curve = mode == MODE_SPLINE ? static_cast<GL_Polygon*>(spline) : static_cast<GL_Polygon*>(bezier);
    if (!curve)
        return;
    curve->SetClosed((code & NEXTCLICK_CLOSE) ? 1 : 0);
    if (state == STEP_IDLE && canvas)
        DoMethod(canvas, MUIM_Display_Refresh);
}

void BezierTool::OptionChanged(int32_t index)
{
    if (index >= MODE_FOUR_CLICKS && index <= MODE_SPLINE)
        SetMode(index);
}

// Every curve is whole from its first click (all of its points exist and
// the unplaced ones sit where the pointer left them), so a curve cut short
// by a mode change is finished as it stands. Each curve begins by adding
// points, whatever the last one ended with.
void BezierTool::ResetSteps()
{
    state = STEP_IDLE;
    nextClick = NEXTCLICK_ADD;
}

ToolResult BezierTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event)
        return {};
    const Point p{event->x, event->y};
    if (mode == MODE_SPLINE)
        return SplineInput(event, p);
    return BezierInput(event, p);
}

GL_Object* BezierTool::GetObject()
{
    return current;
}

// Four-click mode: start, end, first control, second control. One-handle
// mode: start (first control with it), second control where the end was
// dragged to, then the end alone.
void BezierTool::PlaceBezierPoints(Point p)
{
    switch (state) {
    case STEP_ONE_POINT:
        bezier->SetPoint(END, p.x, p.y);
        if (mode == MODE_ONE_HANDLE)
            bezier->SetPoint(SECOND_CONTROL, p.x, p.y);
        break;
    case STEP_TWO_POINTS:
    case STEP_THREE_POINTS:
        if (mode == MODE_ONE_HANDLE)
            bezier->SetPoint(END, p.x, p.y);
        else
            bezier->SetPoint(state == STEP_TWO_POINTS ? FIRST_CONTROL : SECOND_CONTROL, p.x, p.y);
        break;
    default: break;
    }
}

ToolResult BezierTool::BezierInput(const ToolEvent* event, Point p)
{
    if (IsClick(event)) {
        if (state == STEP_IDLE) {
            bezier = new GL_Bezier;
            for (int i = 0; i < 4; ++i)
                bezier->AddPoint(p.x, p.y);
            bezier->SetFlags(OBJFLAG_BUILDING);
            current = bezier;
            state = STEP_ONE_POINT;
            return ToolResult::With(TOOLRES_CREATED, bezier);
        }
        PlaceBezierPoints(p);
        if (state == STEP_THREE_POINTS)
            return Finish();
        ++state;
        return ToolResult::With(TOOLRES_CHANGED, bezier);
    }
    if (IsMove(event) && state != STEP_IDLE) {
        PlaceBezierPoints(p);
        return ToolResult::With(TOOLRES_CHANGED, bezier);
    }
    return {};
}

// The last point follows the pointer; each add-click fixes it and appends a
// new one to follow.
ToolResult BezierTool::SplineInput(const ToolEvent* event, Point p)
{
    if (state != STEP_IDLE)
        return PlacePointByPoint(spline, event, p, state, nextClick == NEXTCLICK_ADD);
    if (!IsClick(event))
        return {};
    spline = new GL_Spline;
    spline->AddPoint(p.x, p.y);
    spline->AddPoint(p.x, p.y);
    spline->SetFlags(OBJFLAG_BUILDING);
    current = spline;
    state = STEP_ONE_POINT;
    return ToolResult::With(TOOLRES_CREATED, spline);
}

void BezierTool::LetGoOf(GL_Object* gone)
{
    LetGo(bezier, gone);
    LetGo(spline, gone);
    LetGo(current, gone);
}
