#include "tools/SizeTool.h"

#include "model/GL_Object.h"
#include "tools/ToolInput.h"

namespace {

// The factor that carries from onto to about origin, or false when from lies
// on origin and no factor exists.
bool AxisFactor(double to, double from, double origin, double& factor)
{
    double span = from - origin;
    if (span == 0.0)
        return false;
    factor = (to - origin) / span;
    return true;
}

} // namespace

uint32_t SizeTool::Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object)
{
    (void)candidate;
    if (!event || !object)
        return 0;
    // A click applies the change a last time and ends the modification.
    uint32_t answer = IsClick(event) ? MODIFY_FINISHED : IsMove(event) ? MODIFY_CHANGED : 0u;
    if (answer == 0)
        return 0;
    bool uniformOnly = object->NeedsUniformScale(RESIZE_AXES) != 0;
    switch (mode) {
    case SIZEMODE_X: ScaleObjectX(object, event->x); break;
    case SIZEMODE_Y: ScaleObjectY(object, event->y); break;
    case SIZEMODE_FREE:
        if (uniformOnly) {
            ScaleObjectProportional(object, event->x, event->y);
            break;
        }
        ScaleObjectX(object, event->x);
        ScaleObjectY(object, event->y);
        break;
    case SIZEMODE_PROPORTIONAL: ScaleObjectProportional(object, event->x, event->y); break;
    default: break;
    }
    return answer;
}

// ResizeX scales uniformly for objects that do not allow one axis alone.
void SizeTool::ScaleObjectX(GL_Object* object, double px)
{
    double fx = 1.0;
    if (AxisFactor(px, startPoint.x, endPoint.x, fx))
        object->ResizeX(endPoint, fx);
}

void SizeTool::ScaleObjectY(GL_Object* object, double py)
{
    double fy = 1.0;
    if (AxisFactor(py, startPoint.y, endPoint.y, fy))
        object->ResizeY(endPoint, fy);
}

// The larger factor wins; a flat axis leaves the other one to decide.
void SizeTool::ScaleObjectProportional(GL_Object* object, double px, double py)
{
    double fx = 0.0;
    double fy = 0.0;
    bool hasX = AxisFactor(px, startPoint.x, endPoint.x, fx);
    bool hasY = AxisFactor(py, startPoint.y, endPoint.y, fy);
    if (!hasX && !hasY)
        return;
    double f = !hasX ? fy : !hasY ? fx : (fx < fy ? fy : fx);
    object->Scale(endPoint, f);
}
