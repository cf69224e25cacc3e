/*
 * Connects one curve to drawing, saving, snapping and editing, while its points live in the list
 * inherited from the polygon family.
 */
#include "model/GL_Bezier.h"

#include "model/BaseSaver.h"
#include "model/ModelHooks.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_Object* GL_Bezier::Clone() { return new GL_Bezier(*this); }

// The cast is unchecked, so the target must be a Bezier.
void GL_Bezier::CopyTo(GL_Object* dst) { CopyAllTo(static_cast<GL_Bezier*>(dst)); }

int32_t GL_Bezier::GetType() { return OBJTYPE_BEZIER; }

void GL_Bezier::DrawContent(RenderBuffer* rb) {
    // Fewer than two points make no curve, so an unfinished object adds nothing to the path.
    if (points.size() >= 2)
        rb->AddBezier(points.data(), static_cast<unsigned>(points.size()));
}

void GL_Bezier::Save(BaseSaver* saver) { saver->SaveBezier(this); }

void GL_Bezier::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double radius = engine->GetRadius();
    const Point p{query->x, query->y};
    // Control points are offered first, then the curve itself, then whatever the base class
    // catches.
    CatchPoints(p, radius, engine, kControlPoints, true);
    CatchCurve(points.data(), GetPointCount(), p, radius, engine, 1);
    GL_Object::Catch(query, engine, current);
}

void GL_Bezier::DrawHandles(Object* display, RenderBuffer* view) {
    DrawCrossesAt(display, view, kControlPoints);
}

ObjectTool* GL_Bezier::GetEditTool() { return LookupEditTool(EDITOR_BEZIER, this); }
