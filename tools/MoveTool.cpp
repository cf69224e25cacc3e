#include "tools/MoveTool.h"

#include "model/GL_Object.h"
#include "tools/ToolInput.h"

uint32_t MoveTool::Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object)
{
    (void)candidate;
    if (!event || !object)
        return 0;
    // A click applies the change a last time and ends the modification.
    uint32_t answer = IsClick(event) ? MODIFY_FINISHED : IsMove(event) ? MODIFY_CHANGED : 0u;
    if (answer == 0)
        return 0;
    Point c = object->GetCentre();
    object->MoveCentreTo(event->x - (startPoint.x - c.x), event->y - (startPoint.y - c.y));
    return answer;
}
