#include "tools/CircleTool.h"

#include "ui/PrivateIds.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Polygon.h"
#include "model/Geometry.h"
#include "tools/OptionBar.h"
#include "tools/ThreePointFit.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

OptionBar& CircleTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("circle_mp", true),
        OptionButton::Radio("circle_3p"),
        OptionButton::Radio("ellipse"),
    };
    return *bar;
}

CircleTool::CircleTool() : DrawingTool(MODE_CENTRE), rubberLine(new GL_Polygon)
{
    rubberLine->AddPoint(0.0, 0.0);
    rubberLine->AddPoint(0.0, 0.0);
    rubberLine->SetClosed(0);
}

CircleTool::~CircleTool()
{
    delete rubberLine;
}

// The bar is shared with the other canvases, so the tool takes up whatever
// mode it shows now.
ToolResult CircleTool::Activate(Object* activeCanvas)
{
    OptionBar& bar = ShowOptions(Options(), activeCanvas);
    FinishOrDiscard();
    if (int32_t shown = bar.SelectedIn(1))
        mode = shown;
    return ToolResult::Mask(KINDMASK_ALL);
}

Object* CircleTool::BuildContextMenu()
{
    if (mode != MODE_ELLIPSE)
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_ELLIPSE);
    AddCheckItem(menu, CATALOG_TILTED, MENU_TILTED, tilted != 0);
    return menu;
}

void CircleTool::MenuChoice(Object* item)
{
    if (MenuItemCode(item) != MENU_TILTED)
        return;
    if (tilted)
        tilted = 0;
    else
        tilted = int16_t(MenuItemChecked(item) ? 1 : 0);
}

void CircleTool::OptionChanged(int32_t index)
{
    if (index >= MODE_CENTRE && index <= MODE_ELLIPSE)
        SetMode(index);
}

// A three-point circle is whole only once it went through three points; the
// other figures are whole from their first click, as they stand.
bool CircleTool::HasWholeFigure() const
{
    if (mode == MODE_THREE_POINTS)
        return state == STEP_TWO_POINTS && fitted;
    return state >= STEP_ONE_POINT;
}

// Only clicks and moves draw, and only a click begins a figure.
ToolResult CircleTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event || (!IsClick(event) && !IsMove(event)))
        return {};
    if (state == STEP_IDLE && !IsClick(event))
        return {};
    const Point p{event->x, event->y};
    if (mode == MODE_ELLIPSE)
        return EllipseInput(event, p);
    return CircleInput(event, p);
}

GL_Object* CircleTool::GetObject()
{
    if (mode == MODE_ELLIPSE)
        return ellipse;
    return circle;
}

// The first click places the centre (or, with three points, the first
// point) of either figure.
ToolResult CircleTool::StartFigure(GL_Object* figure, Point p)
{
    firstPoint = p;
    figure->MoveCentreTo(p.x, p.y);
    figure->SetFlags(OBJFLAG_BUILDING);
    state = STEP_ONE_POINT;
    return ToolResult::With(TOOLRES_CREATED, figure);
}

ToolResult CircleTool::CircleInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (state == STEP_IDLE) {
        circle = new GL_Circle;
        rubberLine->SetPoint(0, p.x, p.y);
        rubberLine->SetPoint(1, p.x, p.y);
        fitted = false;
        return StartFigure(circle, p);
    }
    if (mode == MODE_THREE_POINTS)
        return ThreePointInput(event, p);
    circle->SetRadius(Distance(p, firstPoint));
    if (click)
        return Finish();
    return ToolResult::With(TOOLRES_CHANGED, circle);
}

// The rubber line shows the first chord until the second click; from then
// on the circle follows the pointer. Points on one line give no circle: a
// move keeps the last fit; a click there is told so in the status line and
// the tool waits for another third point.
ToolResult CircleTool::ThreePointInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (state == STEP_ONE_POINT) {
        if (!click) {
            rubberLine->SetPoint(1, p.x, p.y);
            return ToolResult::With(TOOLRES_CHANGED, rubberLine);
        }
        secondPoint = p;
        state = STEP_TWO_POINTS;
        return {};
    }
    if (state != STEP_TWO_POINTS)
        return {};
    thirdPoint = p;
    if (!FitCircle()) {
        if (click)
            TellUser(CATALOG_POINTS_IN_LINE);
        return {};
    }
    if (click)
        return Finish();
    TellUser(0);
    return ToolResult::With(TOOLRES_CHANGED, circle);
}

bool CircleTool::FitCircle()
{
    Point centre;
    if (!CircleThroughPoints(firstPoint, secondPoint, thirdPoint, centre))
        return false;
    circle->MoveCentreTo(centre.x, centre.y);
    circle->SetRadius(Distance(firstPoint, centre));
    fitted = true;
    return true;
}

// The first radius makes a circle; after the second click the pointer sets
// the radius along the tilt, the other radius staying.
ToolResult CircleTool::EllipseInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (state == STEP_IDLE) {
        ellipse = new GL_Ellipse;
        return StartFigure(ellipse, p);
    }
    const double r = Distance(p, firstPoint);
    if (state == STEP_ONE_POINT) {
        ellipse->SetRadiusY(r);
        ellipse->SetRadiusX(r);
        if (click)
            state = STEP_TWO_POINTS;
        return ToolResult::With(TOOLRES_CHANGED, ellipse);
    }
    if (click) {
        ellipse->SetRadiusX(r);
        return Finish();
    }
    if (tilted)
        ellipse->SetTilt(VectorAngle(p.x - firstPoint.x, p.y - firstPoint.y));
    ellipse->SetRadiusX(r);
    return ToolResult::With(TOOLRES_CHANGED, ellipse);
}

void CircleTool::LetGoOf(GL_Object* gone)
{
    LetGo(circle, gone);
    LetGo(ellipse, gone);
}
