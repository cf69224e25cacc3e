/*
 * Supplies the do-nothing defaults of a modification: the two points are stored, the mode is
 * dropped and Input answers 0, so subclasses override just what they need.
 */
#include "tools/ModifyTool.h"

void ModifyTool::Start(Object* canvas)
{
    (void)canvas;
}

void ModifyTool::Stop(Object* canvas)
{
    (void)canvas;
}

void ModifyTool::SetStartPoint(Point p)
{
    startPoint = p;
}

void ModifyTool::SetEndPoint(Point p)
{
    endPoint = p;
}

void ModifyTool::SetMode(int32_t mode)
{
    (void)mode;
}

uint32_t ModifyTool::Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object)
{
    (void)event;
    (void)candidate;
    (void)object;
    return 0;
}
