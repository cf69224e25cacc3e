#include "model/GL_Spline.h"

#include "model/BaseSaver.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "render/SplineSegments.h"
#include "model/SnapQuery.h"

GL_Object* GL_Spline::Clone() { return new GL_Spline(*this); }

// The cast is unchecked: dst has to be a GL_Spline.
void GL_Spline::CopyTo(GL_Object* dst) { CopyAllTo(static_cast<GL_Spline*>(dst)); }

int32_t GL_Spline::GetType() { return OBJTYPE_SPLINE; }

void GL_Spline::DrawContent(RenderBuffer* rb) {
    rb->AddSpline(GetPoints(), static_cast<unsigned>(points.size()), closed);
}

void GL_Spline::Save(BaseSaver* saver) { saver->SaveSpline(this); }

void GL_Spline::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double radius = engine->GetRadius();
    const Point p{query->x, query->y};
    // Unlike a polygon, a closed spline still marks where it was begun and
    // ended.
    CatchPoints(p, radius, engine, GetPointCount(), true);
    // Only segments that can come within the radius are worked out: a
    // spline of a million points costs a pointer move what its polygon does.
    ForEachSplineSegmentWhere(
        GetPoints(), static_cast<unsigned>(points.size()), closed != 0,
        [&](const Point& a, const Point& b) { return SplineSegmentMayReach(a, b, p, radius); },
        [&](const SplineSegment& s, int32_t number, bool reversed) {
            // In drawing order, so the chord runs as a polygon side would.
            const SplineSegment d = reversed ? ReverseSplineSegment(s) : s;
            const Point ctrl[4] = {d.start, d.control1, d.control2, d.end};
            CatchCurve(ctrl, 4, p, radius, engine, number);
        });
    GL_Object::Catch(query, engine, current);
}
