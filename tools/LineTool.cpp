#include "tools/LineTool.h"

#include "ui/PrivateIds.h"
#include "model/GL_Line.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"

ToolResult LineTool::Activate(Object* activeCanvas)
{
    canvas = activeCanvas;
    OptionBar::ShowNone(this, activeCanvas);
    state = STEP_IDLE;
    return ToolResult::Mask(KINDMASK_ALL);
}

// The tool has no bar, so an index only arrives when some other bar reports
// to this canvas. A line half drawn at that moment is finished where it
// stands rather than left behind as a building object that nothing would
// ever finish or snap to.
void LineTool::OptionChanged(int32_t index)
{
    mode = index;
    FinishOrDiscard();
}

ToolResult LineTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    (void)caught;
    if (!event)
        return {};
    if (IsClick(event)) {
        if (state == STEP_IDLE) {
            line = new GL_Line;
            start = {event->x, event->y};
            line->SetStart(event->x, event->y);
            line->SetEnd(event->x, event->y);
            line->SetFlags(OBJFLAG_BUILDING);
            state = STEP_ONE_POINT;
            return ToolResult::With(TOOLRES_CREATED, line);
        }
        line->SetEnd(event->x, event->y);
        return Finish();
    }
    if (IsMove(event) && state != STEP_IDLE) {
        line->SetEnd(event->x, event->y);
        return ToolResult::With(TOOLRES_CHANGED, line);
    }
    return {};
}

GL_Object* LineTool::GetObject()
{
    return line;
}

void LineTool::LetGoOf(GL_Object* gone)
{
    LetGo(line, gone);
}
