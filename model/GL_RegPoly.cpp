/*
 * Edits, draws, snaps to and saves a figure kept as base points, a centre and a segment count. The
 * turned copies are not stored: DrawContent passes the three values on and the render buffer gets
 * the repetition to do. Moving, scaling and turning change the points first and then call
 * UpdateBBox, because Catch relies on that box to pass over figures far from the pointer. Scaling
 * and turning end in the GL_Object method of the same name.
 */
#include "model/GL_RegPoly.h"

#include <algorithm>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_RegPoly::GL_RegPoly(const GL_RegPoly& other)
    : GL_PointList(other), centre(other.centre), segments(other.segments) {}

GL_RegPoly::~GL_RegPoly() = default;

GL_Object* GL_RegPoly::Clone() {
    auto* copy = new GL_RegPoly(*this);
    copy->UpdateBBox();
    return copy;
}

// The centre and the segment count travel with the base points: the edit tool
// restores a moved or scaled figure from its saved copy this way.
void GL_RegPoly::CopyTo(GL_Object* dst) {
    if (dst == nullptr || dst == this)
        return;
    // The cast is unchecked, so dst must be a GL_RegPoly.
    auto* target = static_cast<GL_RegPoly*>(dst);
    target->points = points;
    target->centre = centre;
    target->segments = segments;
    target->UpdateBBox();
}

int32_t GL_RegPoly::GetType() { return OBJTYPE_REGPOLY; }

void GL_RegPoly::MoveCentreTo(double x, double y) {
    // The shift is taken from the old centre, so it must be worked out before centre is
    // overwritten. From (10, 10) to (15, 8) every base point moves by (5, -2).
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    for (Point& p : points) {
        p.x += dx;
        p.y += dy;
    }
    centre = {x, y};
    UpdateBBox();
    MarkModified();
}

void GL_RegPoly::SetCentre(double x, double y) {
    // No box update is needed, since the box does not depend on the centre.
    centre = {x, y};
    MarkModified();
}

int32_t GL_RegPoly::NeedsUniformScale(int32_t mode) { return mode == RESIZE_AXES ? 1 : 0; }

void GL_RegPoly::ScaleAxes(const Point& origin, double fx, double fy) {
    auto map = [&](Point& p) {
        // Distances from origin are multiplied: with origin.x 10 and fx 2, x = 13 becomes 16. A
        // factor of 1 leaves the coordinate as it was, so ScaleX and ScaleY can pass 0 for the
        // other axis.
        p.x = origin.x + (p.x - origin.x) * fx;
        p.y = origin.y + (p.y - origin.y) * fy;
    };
    for (Point& p : points)
        map(p);
    map(centre);
    UpdateBBox();
}

// One axis: centre and base points stretch along it; the copies are still
// turned about the centre, so the figure stays regular.
void GL_RegPoly::ScaleX(double x0, double f) {
    ScaleAxes({x0, 0.0}, f, 1.0);
    GL_Object::ScaleX(x0, f);
}

void GL_RegPoly::ScaleY(double y0, double f) {
    ScaleAxes({0.0, y0}, 1.0, f);
    GL_Object::ScaleY(y0, f);
}

void GL_RegPoly::Scale(Point& origin, double f) {
    ScaleAxes(origin, f, f);
    GL_Object::Scale(origin, f);
}

void GL_RegPoly::Rotate(double angle) {
    for (Point& p : points)
        p = RotatePoint(p, centre, angle);
    UpdateBBox();
    GL_Object::Rotate(angle);
}

void GL_RegPoly::DrawContent(RenderBuffer* rb) {
    if (!points.empty() && segments >= 2)
        rb->AddRegularPolygon(&centre, points.data(), GetPointCount(), segments);
}

void GL_RegPoly::Save(BaseSaver* saver) { saver->SaveRegPoly(this); }

void GL_RegPoly::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double r = engine->GetRadius();
    const Point p{query->x, query->y};
    // Base points and their sides lie in the box; sides reach twice the radius.
    const double reach = 2 * r;
    const BBox& box = GetBox();
    const bool nearBox = p.x >= box.x1 - reach && p.x <= box.x2 + reach &&
                         p.y >= box.y1 - reach && p.y <= box.y2 + reach;
    // A count of 0 skips both loops, but the GL_Object::Catch at the end still runs.
    const int32_t count = nearBox ? GetPointCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const double d = PointDistanceWithin(p, points[i], r);
        // A miss is -1, while 0 is a hit exactly on the point. Ids offered start at 1, unlike the
        // index SetPoint takes.
        if (d >= 0)
            engine->Offer(this, SNAPKIND_POINT, i + 1, points[i], d, 0.0);
    }
    // Three points give sides 1 and 2; a single point gives none.
    for (int32_t j = 0; j + 1 < count; ++j) {
        Point foot;
        const double d = SegmentDistanceWithin(p, points[j], points[j + 1], foot, r);
        if (d >= 0)
            engine->Offer(this, SNAPKIND_LINE, j + 1, foot, d,
                  VectorAngle(points[j].x - points[j + 1].x, points[j].y - points[j + 1].y));
    }
    GL_Object::Catch(query, engine, current);
}

bool GL_RegPoly::AddPoint(double x, double y) {
    if (GetPointCount() >= kMaxBasePoints)
        return false;
    AppendPoint(x, y);
    MarkModified();
    return true;
}

bool GL_RegPoly::SetPoint(int32_t i, double x, double y) {
    if (!IsIndex(i))
        return false;
    points[i] = {x, y};
    UpdateBBox();
    MarkModified();
    return true;
}

void GL_RegPoly::SetSegments(int32_t count) {
    // 700 becomes 500 and -3 becomes 0.
    segments = std::clamp(count, 0, kMaxSegments);
    MarkModified();
}
