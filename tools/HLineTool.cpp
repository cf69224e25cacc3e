#include "tools/HLineTool.h"

#include <algorithm>
#include <cmath>

#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/Geometry.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

namespace {

// The smallest count the wheel leaves a slicer: one step, which still draws
// a ray at either end of the range (or one ray round the full circle).
constexpr int32_t kFewestRays = 1;

bool IsUsable(const SnapCandidate* caught)
{
    return caught && caught->kind == SNAPKIND_LINE;
}

} // namespace

OptionBar& HLineTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("tangente", true),
        OptionButton::Radio("90c"),
        OptionButton::Radio("tangentep").Disabled(),
        OptionButton::Radio("90cp").Disabled(),
        OptionButton::Radio("slicer"),
        OptionButton::Radio("horizontal"),
        OptionButton::Radio("vertical"),
    };
    return *bar;
}

HLineTool::~HLineTool()
{
    OptionBar::Forget(this);
    delete preview;
    delete slicer;
}

// The bar is shared with the other canvases, so the tool takes up the mode
// the bar shows; otherwise the bar and the tool could disagree.
ToolResult HLineTool::Activate(Object* canvas)
{
    OptionBar& bar = Options();
    bar.Show(this, canvas);
    state = SLICER_IDLE;
    NewPreview();
    const int32_t shown = bar.SelectedIn(1);
    mode = shown != 0 ? shown : MODE_TANGENT;
    return ToolResult{TOOLRES_REDRAW_ALL | TOOLRES_SNAPMASK, KINDMASK_ALL};
}

ToolResult HLineTool::Break(Object* canvas)
{
    (void)canvas;
    return {};
}

Object* HLineTool::BuildContextMenu()
{
    if (mode != MODE_SLICER)
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_SLICER);
    AddCheckItem(menu, CATALOG_FULL_CIRCLE, MENUID_FULL_CIRCLE, fullCircle != 0);
    return menu;
}

// Each choice turns the full-circle setting over, and a slicer being drawn
// follows at once.
void HLineTool::MenuChoice(Object* item)
{
    if (MenuItemCode(item) != MENUID_FULL_CIRCLE)
        return;
    fullCircle = fullCircle == 0 ? int16_t(MenuItemChecked(item) ? 1 : 0) : int16_t(0);
    if (slicer)
        slicer->SetMode(fullCircle ? HSLICER_MODE_FULLCIRCLE : HSLICER_MODE_RANGE);
}

// A slicer under way is abandoned (it stays shown until the next one starts).
void HLineTool::OptionChanged(int32_t index)
{
    mode = index;
    fullCircle = 0;
    state = SLICER_IDLE;
}

ToolResult HLineTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    if (!event)
        return {};
    switch (mode) {
    case MODE_TANGENT: return InputTangent(event, caught);
    case MODE_PERPENDICULAR: return InputPerpendicular(event, caught);
    case MODE_TANGENT_AT_POINT: return InputTangentAtPoint(event, caught);
    case MODE_PERPENDICULAR_AT_POINT: return InputPerpendicularAtPoint(event, caught);
    case MODE_SLICER: return InputSlicer(event, caught);
    case MODE_HORIZONTAL: return InputHorizontal(event, caught);
    case MODE_VERTICAL: return InputVertical(event, caught);
    default: return {};
    }
}

GL_Object* HLineTool::GetObject()
{
    return nullptr;
}

ToolResult HLineTool::InputTangent(ToolEvent* event, SnapCandidate* caught)
{
    return AlongCaughtOutline(event, caught, 0.0);
}

ToolResult HLineTool::InputPerpendicular(ToolEvent* event, SnapCandidate* caught)
{
    return AlongCaughtOutline(event, caught, kHalfPi);
}

ToolResult HLineTool::InputTangentAtPoint(ToolEvent* event, SnapCandidate* caught)
{
    return AlongCaughtOutline(event, caught, 0.0);
}

ToolResult HLineTool::InputPerpendicularAtPoint(ToolEvent* event, SnapCandidate* caught)
{
    return AlongCaughtOutline(event, caught, kHalfPi);
}

ToolResult HLineTool::InputHorizontal(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    return AtFixedAngle(event, 0.0);
}

ToolResult HLineTool::InputVertical(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    return AtFixedAngle(event, kHalfPi);
}

// The direction comes from the outline the engine caught; over nothing
// usable the preview hides, so the canvas shows the drawing without it.
ToolResult HLineTool::AlongCaughtOutline(ToolEvent* event, SnapCandidate* caught, double turn)
{
    const bool click = IsClick(event);
    if (!click && !IsMove(event))
        return {};
    if (!IsUsable(caught)) {
        if (click)
            return {};
        preview->SetVisible(0);
        return ToolResult::With(TOOLRES_CHANGED);
    }
    preview->SetAngle(caught->angle + turn);
    preview->SetPoint(caught->x, caught->y);
    preview->SetVisible(1);
    return click ? HandOverPreview() : ToolResult::With(TOOLRES_CHANGED, preview);
}

ToolResult HLineTool::AtFixedAngle(ToolEvent* event, double angle)
{
    const bool click = IsClick(event);
    if (!click && !IsMove(event))
        return {};
    preview->SetAngle(angle);
    preview->SetPoint(event->x, event->y);
    preview->SetVisible(1);
    return click ? HandOverPreview() : ToolResult::With(TOOLRES_CHANGED, preview);
}

ToolResult HLineTool::InputSlicer(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (event->eventClass == IDCMP_RAWKEY) {
        if (!slicer)
            return {};
        // A slicer of no rays would be placed invisible and catch nothing.
        if (event->code == RAWKEY_WHEEL_UP)
            slicer->SetCount(slicer->GetCount() + 1);
        else if (event->code == RAWKEY_WHEEL_DOWN)
            slicer->SetCount(std::max(slicer->GetCount() - 1, kFewestRays));
        return ToolResult::With(TOOLRES_CHANGED, slicer);
    }
    if (IsClick(event)) {
        switch (state) {
        case SLICER_IDLE: StartSlicer(event); return {};
        case SLICER_CENTRE_PLACED:
            // The fan opens from nothing; a sweep left from the last slicer
            // would turn this one over at its first move.
            state = SLICER_FIRST_RAY_PLACED;
            rememberedSweep = 0.0;
            if (slicer->GetCount() == 1)
                slicer->SetCount(3);
            else if (fullCircle)
                return HandOverSlicer();
            return {};
        default: return HandOverSlicer();
        }
    }
    if (IsMove(event)) {
        if (!slicer)
            return {};
        if (state == SLICER_CENTRE_PLACED) {
            slicer->SetVisible(1);
            const double a = VectorAngle(event->x - centre.x, event->y - centre.y);
            slicer->SetAngle(a);
            slicer->SetAngle2(a);
        } else if (state == SLICER_FIRST_RAY_PLACED) {
            DragLastRay(event);
        }
        return ToolResult::With(TOOLRES_CHANGED, slicer);
    }
    return {};
}

// The slicer stays hidden until the pointer moves off its centre. An
// abandoned slicer is taken up again rather than freed: the canvas may still
// hold it as the last changed object.
void HLineTool::StartSlicer(const ToolEvent* event)
{
    if (!slicer)
        slicer = new GL_HSlicer();
    centre = {event->x, event->y};
    slicer->SetAngle(kPi);
    slicer->SetAngle2(kPi);
    slicer->SetPoint(event->x, event->y);
    slicer->SetCount(1);
    slicer->SetDirection(SLICERDIR_INCREASING);
    slicer->SetMode(HSLICER_MODE_RANGE);
    slicer->SetVisible(0);
    fullCircle = 0;
    state = SLICER_CENTRE_PLACED;
}

// The sweep is taken from the first ray to the pointer, the way the fan
// opens. A jump of more than half a turn means the pointer crossed the first
// ray: the fan turns over so that it keeps growing on the side the pointer
// went to.
void HLineTool::DragLastRay(const ToolEvent* event)
{
    const double a2 = VectorAngle(event->x - centre.x, event->y - centre.y);
    slicer->SetAngle2(a2);
    double sweep = SweepAngle(slicer->GetDirection(), slicer->GetAngle(), a2);
    if (std::fabs(rememberedSweep - sweep) > kPi) {
        const int32_t turned =
            slicer->GetDirection() == SLICERDIR_DECREASING ? SLICERDIR_INCREASING : SLICERDIR_DECREASING;
        slicer->SetDirection(turned);
        sweep = SweepAngle(turned, slicer->GetAngle(), a2);
    }
    rememberedSweep = sweep;
}

ToolResult HLineTool::HandOverPreview()
{
    GL_HLine* line = preview;
    preview = nullptr;
    NewPreview();
    return ToolResult::With(TOOLRES_CONSTRUCTION, line);
}

ToolResult HLineTool::HandOverSlicer()
{
    GL_HSlicer* handed = slicer;
    slicer = nullptr;
    state = SLICER_IDLE;
    return ToolResult::With(TOOLRES_CONSTRUCTION, handed);
}

// A preview the tool still holds is made like new instead of replaced, for
// the same reason as an abandoned slicer.
void HLineTool::NewPreview()
{
    if (!preview)
        preview = new GL_HLine();
    preview->SetPoint(0.0, 0.0);
    preview->SetAngle(0.0);
    preview->SetVisible(1);
}
