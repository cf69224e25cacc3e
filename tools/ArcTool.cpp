#include "tools/ArcTool.h"

#include <cmath>

#include "ui/PrivateIds.h"
#include "model/GL_Arc.h"
#include "model/GL_Polygon.h"
#include "model/Geometry.h"
#include "tools/OptionBar.h"
#include "tools/ThreePointFit.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

namespace {

// A jump of the sweep by more than this between two moves means the pointer
// crossed the start angle's far side: the arc keeps to the side it grew on.
constexpr double kSweepJump = 3.141592654;

double AngleFrom(Point centre, Point p)
{
    return VectorAngle(p.x - centre.x, p.y - centre.y);
}

int32_t Reversed(int32_t direction)
{
    return direction == ARCDIR_INCREASING ? ARCDIR_DECREASING : ARCDIR_INCREASING;
}

} // namespace

OptionBar& ArcTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("arc-m2p", true),
        OptionButton::Radio("arc-3p"),
        OptionButton::Toggle("arc-nc", 2),
        OptionButton::Toggle("arc-pc", 2),
    };
    return *bar;
}

ArcTool::ArcTool() : DrawingTool(MODE_CENTRE), rubberLine(new GL_Polygon)
{
    rubberLine->AddPoint(0.0, 0.0);
    rubberLine->AddPoint(0.0, 0.0);
    rubberLine->SetClosed(0);
    current = rubberLine;
}

ArcTool::~ArcTool()
{
    delete rubberLine;
}

// The bar is shared with the other canvases, so the tool takes up the mode
// and the closure it shows now rather than a fixed mode the bar would not
// show.
ToolResult ArcTool::Activate(Object* activeCanvas)
{
    OptionBar& bar = ShowOptions(Options(), activeCanvas);
    FinishOrDiscard();
    const int32_t shown = bar.SelectedIn(1);
    mode = shown == MODE_THREE_POINTS ? MODE_THREE_POINTS : MODE_CENTRE;
    if (mode == MODE_THREE_POINTS)
        elliptic = 0;
    if (bar.Bar())
        closure = ClosureFromBar();
    return ToolResult::Mask(KINDMASK_ALL);
}

Object* ArcTool::BuildContextMenu()
{
    Object* menu = NewToolMenu(CATALOG_MENU_ARC);
    if (mode == MODE_CENTRE)
        AddCheckItem(menu, CATALOG_ELLIPTIC, MENU_ELLIPTIC, elliptic != 0);
    return menu;
}

void ArcTool::MenuChoice(Object* item)
{
    if (MenuItemCode(item) != MENU_ELLIPTIC)
        return;
    if (elliptic)
        elliptic = 0;
    else
        elliptic = int16_t(MenuItemChecked(item) ? 1 : 0);
}

void ArcTool::OptionChanged(int32_t index)
{
    switch (index) {
    case OPTION_CENTRE: SetMode(MODE_CENTRE); break;
    case OPTION_THREE_POINTS:
        SetMode(MODE_THREE_POINTS);
        elliptic = 0;
        break;
    case OPTION_CHORD:
    case OPTION_PIE: closure = ClosureFromBar(); break;
    default: return;
    }
    ApplyClosure();
}

// The two toggles exclude one another; both may be off.
int32_t ArcTool::ClosureFromBar() const
{
    const OptionBar& bar = Options();
    if (bar.IsSelected(OPTION_CHORD))
        return ARCCLOSE_CHORD;
    if (bar.IsSelected(OPTION_PIE))
        return ARCCLOSE_PIE;
    return ARCCLOSE_OPEN;
}

// The closure reaches the last arc too; a finished one is shown again at
// once, one being drawn at the next move.
void ArcTool::ApplyClosure()
{
    if (!arc || arc->GetClosure() == closure)
        return;
    arc->SetClosure(closure);
    if (state == STEP_IDLE && canvas)
        DoMethod(canvas, MUIM_Display_Refresh);
}

// An arc is whole once it has its end: in centre mode from the end click on,
// with three points once it went through them.
bool ArcTool::HasWholeFigure() const
{
    if (mode == MODE_THREE_POINTS)
        return state == STEP_TWO_POINTS && fitted;
    return state >= STEP_TWO_POINTS;
}

// The shown object may be the rubber line; what is finished or broken off is
// always the arc.
GL_Object* ArcTool::Figure()
{
    return arc;
}

// Idle, the tool shows the last arc and no longer the rubber line.
void ArcTool::ResetSteps()
{
    state = STEP_IDLE;
    current = arc;
}

ToolResult ArcTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event || (!IsClick(event) && !IsMove(event)))
        return {};
    const Point p{event->x, event->y};
    if (mode == MODE_THREE_POINTS)
        return ThreePointInput(event, p);
    return CentreInput(event, p);
}

GL_Object* ArcTool::GetObject()
{
    return current;
}

ToolResult ArcTool::StartArc(Point p)
{
    arc = new GL_Arc;
    firstPoint = p;
    arc->SetClosure(closure);
    arc->SetFlags(OBJFLAG_BUILDING);
    rubberLine->SetPoint(0, p.x, p.y);
    rubberLine->SetPoint(1, p.x, p.y);
    lastSweep = 0.0;
    fitted = false;
    current = arc;
    state = STEP_ONE_POINT;
    return ToolResult::With(TOOLRES_CREATED, arc);
}

// Centre mode: the first click is the centre, the second fixes the start and
// the radius, the third the end; an elliptic arc then takes the radius along
// the pointer's direction and that direction as its tilt.
ToolResult ArcTool::CentreInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (state == STEP_IDLE) {
        if (!click)
            return {};
        ToolResult created = StartArc(p);
        arc->SetArcCentre(p.x, p.y);
        arc->SetDirection(ARCDIR_DECREASING);
        return created;
    }
    const double r = Distance(p, firstPoint);
    if (state == STEP_ONE_POINT) {
        const double a = AngleFrom(firstPoint, p);
        arc->SetStartAngle(a);
        arc->SetRadiusY(r);
        arc->SetRadiusX(r);
        rubberLine->SetPoint(1, p.x, p.y);
        if (!click) {
            current = rubberLine;
            return ToolResult::With(TOOLRES_CHANGED, rubberLine);
        }
        arc->SetEndAngle(a);
        lastSweep = 0.0;
        current = arc;
        state = STEP_TWO_POINTS;
        return ToolResult::With(TOOLRES_CHANGED, arc);
    }
    if (state == STEP_TWO_POINTS) {
        FollowEnd(p, !click);
        if (!click)
            return ToolResult::With(TOOLRES_CHANGED, arc);
        if (!elliptic)
            return Finish();
        state = kEllipticStep;
        return ToolResult::With(TOOLRES_CHANGED, arc);
    }
    if (state != kEllipticStep)
        return {};
    arc->SetRadiusX(r);
    arc->SetTilt(AngleFrom(firstPoint, p));
    if (click)
        return Finish();
    return ToolResult::With(TOOLRES_CHANGED, arc);
}

void ArcTool::FollowEnd(Point p, bool keepSide)
{
    const double e = AngleFrom(firstPoint, p);
    arc->SetEndAngle(e);
    current = arc;
    if (!keepSide)
        return;
    double sweep = arc->SweepTo(e);
    if (std::fabs(lastSweep - sweep) > kSweepJump) {
        arc->SetDirection(Reversed(arc->GetDirection()));
        sweep = arc->SweepTo(e);
    }
    lastSweep = sweep;
}

// Three points: the arc runs from the first click to the second through the
// pointer. Points on one line give no circle: a move keeps the last fit; a
// click there is told so in the status line and the tool waits for another
// third point.
ToolResult ArcTool::ThreePointInput(const ToolEvent* event, Point p)
{
    const bool click = IsClick(event);
    if (state == STEP_IDLE)
        return click ? StartArc(p) : ToolResult{};
    if (state == STEP_ONE_POINT) {
        arc->SetStartPoint(p.x, p.y);
        if (!click) {
            rubberLine->SetPoint(1, p.x, p.y);
            current = rubberLine;
            return ToolResult::With(TOOLRES_CHANGED, rubberLine);
        }
        secondPoint = p;
        current = arc;
        state = STEP_TWO_POINTS;
        return {};
    }
    if (state != STEP_TWO_POINTS)
        return {};
    thirdPoint = p;
    if (!FitArc()) {
        if (click)
            TellUser(CATALOG_POINTS_IN_LINE);
        return {};
    }
    if (click)
        return Finish();
    TellUser(0);
    return ToolResult::With(TOOLRES_CHANGED, arc);
}

bool ArcTool::FitArc()
{
    Point centre;
    if (!CircleThroughPoints(firstPoint, secondPoint, thirdPoint, centre))
        return false;
    arc->SetEndPoint(thirdPoint.x, thirdPoint.y);
    arc->SetArcCentre(centre.x, centre.y);
    const double r = Distance(firstPoint, centre);
    arc->SetRadiusY(r);
    arc->SetRadiusX(r);
    const double a1 = AngleFrom(centre, firstPoint);
    const double a2 = AngleFrom(centre, secondPoint);
    const double a3 = AngleFrom(centre, thirdPoint);
    arc->SetDirection(AngleOrder(a1, a3, a2));
    arc->SetStartAngle(a1);
    arc->SetEndAngle(a2);
    fitted = true;
    return true;
}

void ArcTool::LetGoOf(GL_Object* gone)
{
    LetGo(arc, gone);
    LetGo(current, gone);
}
