#include "tools/RectangleTool.h"

#include <cmath>

#include "ui/PrivateIds.h"
#include "model/GL_Rectangle.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"

OptionBar& RectangleTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("rect_2p", true),
        OptionButton::Radio("rect_mp"),
        OptionButton::Toggle("rect_sq"),
    };
    return *bar;
}

// The bar is shared with the other canvases, so the tool takes up whatever
// mode the bar shows now; the state is left as it is.
ToolResult RectangleTool::Activate(Object* activeCanvas)
{
    const OptionBar& bar = ShowOptions(Options(), activeCanvas);
    if (int32_t shown = bar.SelectedIn(1))
        mode = shown;
    square = bar.IsSelected(OPTION_SQUARE) ? 1 : 0;
    return ToolResult::Mask(KINDMASK_ALL);
}

// A rectangle begun in one mode is finished as it stands before the other
// mode takes over, so the first click keeps the meaning it had when it was
// made. The square toggle only shapes the corners and applies at once.
void RectangleTool::OptionChanged(int32_t index)
{
    switch (index) {
    case OPTION_TWO_CORNERS:
    case OPTION_CENTRE: SetMode(index); break;
    case OPTION_SQUARE: square = Options().IsSelected(OPTION_SQUARE) ? 1 : 0; break;
    default: break;
    }
}

ToolResult RectangleTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event)
        return {};
    if (IsClick(event)) {
        if (state == STEP_IDLE) {
            rectangle = new GL_Rectangle;
            rectangle->SetCorner1(event->x, event->y);
            rectangle->SetCorner2(event->x, event->y);
            rectangle->SetFlags(OBJFLAG_BUILDING);
            start = {event->x, event->y};
            state = STEP_ONE_POINT;
            return ToolResult::With(TOOLRES_CREATED, rectangle);
        }
        UpdateCorners(PointerPoint(event));
        return Finish();
    }
    if (IsMove(event) && state != STEP_IDLE) {
        UpdateCorners(PointerPoint(event));
        return ToolResult::With(TOOLRES_CHANGED, rectangle);
    }
    return {};
}

GL_Object* RectangleTool::GetObject()
{
    return rectangle;
}

// Held square, the pointer's larger offset from the start is used on both
// axes with the same sign, so the square lies on the diagonal along which
// both coordinates grow together.
Point RectangleTool::PointerPoint(const ToolEvent* event) const
{
    if (state == STEP_IDLE || !square)
        return {event->x, event->y};
    double dx = event->x - start.x;
    double dy = event->y - start.y;
    if (std::fabs(dx) > std::fabs(dy))
        return {event->x, start.y + dx};
    return {start.x + dy, event->y};
}

void RectangleTool::UpdateCorners(Point p)
{
    if (mode == MODE_CENTRE) {
        rectangle->SetCorner1(start.x + (start.x - p.x), start.y + (start.y - p.y));
        rectangle->SetCorner2(p.x, p.y);
        return;
    }
    rectangle->SetCorner2(p.x, p.y);
}

void RectangleTool::LetGoOf(GL_Object* gone)
{
    LetGo(rectangle, gone);
}
