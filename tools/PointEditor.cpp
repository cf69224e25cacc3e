/*
 * Drives the editing of one numbered point with two clicks: while idle it searches for a point
 * near the pointer, and while one is grabbed it moves that point until the next click drops it.
 */
#include "tools/PointEditor.h"

#include "model/GL_Polygon.h"
#include "model/SnapEngine.h"
#include "tools/ToolInput.h"

void PointEditor::Record(const ToolEvent* e, const SnapCandidate* c)
{
    if (e)
        event = *e;
    if (c)
        candidate = *c;
    else
        candidate.kind = 0;
}

SnapCandidate* PointEditor::FindNearest(ToolEvent* ev, GL_Object* target, int32_t kind)
{
    if (!candidate.engine || !target || !ev)
        return nullptr;
    return candidate.engine->NearestOfKind(ev, target, kind);
}

uint32_t PointEditor::PointInput(ToolEvent* e, SnapCandidate* c, GL_Object* target, int32_t grabbedState,
                                 bool forgetIndexOnDrop)
{
    Record(e, c);
    if (!target || !e)
        return 0;
    if (state != kNotGrabbed) {
        // Indices count from 1 but SetPoint counts from 0, so grabbed point 3 is written as point
        // 2. A target outside the polygon family is not moved, yet gets the same answers.
        auto* figure = dynamic_cast<GL_Polygon*>(target);
        if (IsClick(e)) {
            if (figure)
                figure->SetPoint(index - 1, e->x, e->y);
            state = kNotGrabbed;
            if (forgetIndexOnDrop)
                index = 0;
            return MODIFY_FINISHED;
        }
        if (IsMove(e)) {
            if (figure)
                figure->SetPoint(index - 1, e->x, e->y);
            return MODIFY_CHANGED;
        }
        return 0;
    }
    SnapCandidate* point = FindNearest(e, target, SNAPKIND_POINT);
    if (!point)
        return 0;
    if (IsClick(e)) {
        index = point->id;
        state = grabbedState;
        return MODIFY_GRABBED;
    }
    return MODIFY_HOVER;
}
