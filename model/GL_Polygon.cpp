#include "model/GL_Polygon.h"

#include <algorithm>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_Polygon::GL_Polygon() = default;

GL_Polygon::GL_Polygon(const GL_Polygon& other)
    : GL_PointList(other), closed(other.closed) {}

GL_Polygon::~GL_Polygon() = default;

GL_Object* GL_Polygon::Clone() {
    auto* copy = new GL_Polygon(*this);
    copy->UpdateBBox();
    return copy;
}

// Only the points travel: the edit tool restores a polygon from its saved copy
// this way and keeps the object's own flags, style and closed state.
void GL_Polygon::CopyTo(GL_Object* dst) {
    if (dst == nullptr || dst == this)
        return;
    auto* target = static_cast<GL_Polygon*>(dst);
    target->points = points;
    target->UpdateBBox();
}

void GL_Polygon::CopyAllTo(GL_Polygon* dst) {
    if (dst == nullptr || dst == this)
        return;
    GL_Object::CopyTo(dst);
    dst->points = points;
    dst->closed = closed;
}

int32_t GL_Polygon::GetType() { return OBJTYPE_POLYGON; }

void GL_Polygon::DrawContent(RenderBuffer* rb) {
    if (points.size() >= 2)
        rb->AddPolyline(points.data(), static_cast<unsigned>(points.size()), closed);
}

void GL_Polygon::Save(BaseSaver* saver) { saver->SavePolygon(this); }

void GL_Polygon::CatchPoints(const Point& p, double radius, SnapEngine* engine, int32_t count,
                             bool flagEnds) {
    count = std::min(count, GetPointCount());
    for (int32_t i = 0; i < count; ++i) {
        const double d = PointDistanceWithin(p, points[i], radius);
        if (d < 0)
            continue;
        uint32_t candidateFlags = 0;
        if (flagEnds && i == 0)
            candidateFlags |= CANDFLAG_OPEN_START;
        if (flagEnds && i == count - 1)
            candidateFlags |= CANDFLAG_OPEN_END;
        engine->Offer(this, SNAPKIND_POINT, i + 1, points[i], d, 0.0, candidateFlags);
    }
}

static bool WithinReachOfBox(const Point* ctrl, int32_t n, const Point& p, double radius) {
    double x1 = ctrl[0].x, y1 = ctrl[0].y, x2 = ctrl[0].x, y2 = ctrl[0].y;
    for (int32_t i = 1; i < n; ++i) {
        x1 = std::min(x1, ctrl[i].x);
        y1 = std::min(y1, ctrl[i].y);
        x2 = std::max(x2, ctrl[i].x);
        y2 = std::max(y2, ctrl[i].y);
    }
    return p.x >= x1 - radius && p.x <= x2 + radius && p.y >= y1 - radius && p.y <= y2 + radius;
}

// Curve candidates carry the direction of the chord, end to start as polygon
// sides do, for the tools that read an angle from a line candidate.
void GL_Polygon::CatchCurve(const Point* ctrl, int32_t n, const Point& p, double radius,
                            SnapEngine* engine, int32_t id) {
    if (n < 2 || !WithinReachOfBox(ctrl, n, p, radius))
        return;
    Point nearest;
    const double d = BezierDistanceWithin(ctrl, n, p, nearest, radius);
    if (d < 0)
        return;
    const double angle = VectorAngle(ctrl[0].x - ctrl[n - 1].x, ctrl[0].y - ctrl[n - 1].y);
    engine->Offer(this, SNAPKIND_LINE, id, nearest, d, angle, 0);
}

// A side next to the caught side of this polygon weighs more, so the pointer
// can follow the outline round a corner.
uint32_t GL_Polygon::SegmentRelation(const SnapCandidate* current, int32_t id) {
    if (current == nullptr || current->owner != this || current->kind != SNAPKIND_LINE)
        return 0;
    const int32_t other = current->id;
    if (other - id == 1 || id - other == 1)
        return CANDFLAG_JOINS_CATCH;
    const int32_t count = GetPointCount();
    if (closed && ((id == 1 && other == count) || (id == count && other == 1)))
        return CANDFLAG_JOINS_CATCH;
    return 0;
}

void GL_Polygon::CatchSegment(const Point& p, double radius, SnapEngine* engine,
                              SnapCandidate* current, int32_t from, int32_t to, int32_t id) {
    Point foot;
    const double d = SegmentDistanceWithin(p, points[from], points[to], foot, radius);
    if (d < 0)
        return;
    const double angle =
        VectorAngle(points[from].x - points[to].x, points[from].y - points[to].y);
    engine->Offer(this, SNAPKIND_LINE, id, foot, d, angle, SegmentRelation(current, id));
}

// Every point and side lies inside the box, and sides are caught up to twice
// the radius: farther out than that from the box nothing but the handles can
// be caught, so a drawing full of polygons costs a box test each.
void GL_Polygon::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double radius = engine->GetRadius();
    const Point p{query->x, query->y};
    const double reach = 2 * radius;
    const BBox& box = GetBox();
    if (p.x < box.x1 - reach || p.x > box.x2 + reach || p.y < box.y1 - reach ||
        p.y > box.y2 + reach) {
        GL_Object::Catch(query, engine, current);
        return;
    }
    // Only now the point list, which lies beyond the box's cache line.
    const int32_t count = GetPointCount();
    CatchPoints(p, radius, engine, count, !closed);
    for (int32_t j = 0; j + 1 < count; ++j)
        CatchSegment(p, radius, engine, current, j, j + 1, j + 1);
    if (closed && count > 0)
        CatchSegment(p, radius, engine, current, count - 1, 0, count);
    GL_Object::Catch(query, engine, current);
}

void GL_Polygon::DrawCrossesAt(Object* display, RenderBuffer* view, int32_t count) {
    if (view == nullptr)
        return;
    for (int32_t i = 0; i < count && i < GetPointCount(); ++i)
        DrawHandleCrossHook(display, view->ToPixelX(points[i].x), view->ToPixelY(points[i].y));
}

void GL_Polygon::DrawHandles(Object* display, RenderBuffer* view) {
    DrawCrossesAt(display, view, GetPointCount());
}

ObjectTool* GL_Polygon::GetEditTool() { return LookupEditTool(EDITOR_POLYGON, this); }

Point* GL_Polygon::GetFirstPoint() { return points.empty() ? nullptr : &points.front(); }

Point* GL_Polygon::GetLastPoint() { return points.empty() ? nullptr : &points.back(); }

int32_t GL_Polygon::Reverse() {
    std::reverse(points.begin(), points.end());
    GL_Object::Reverse();
    return 1;
}

void GL_Polygon::PointsChanged() {
    UpdateBBox();
    MarkModified();
}

bool GL_Polygon::AddPoint(double x, double y) {
    if (GetPointCount() >= kMaxPoints)
        return false;
    AppendPoint(x, y);
    MarkModified();
    return true;
}

bool GL_Polygon::SetPoint(int32_t i, double x, double y) {
    if (!IsIndex(i))
        return false;
    points[i] = {x, y};
    PointsChanged();
    return true;
}

bool GL_Polygon::DeletePoint(int32_t i) {
    if (!IsIndex(i))
        return false;
    points.erase(points.begin() + i);
    PointsChanged();
    return true;
}

// An empty list takes position 1 as well as 0.
bool GL_Polygon::InsertPoint(int32_t i, double x, double y) {
    if (points.empty() && (i == 0 || i == 1))
        return AddPoint(x, y);
    if (i < 0 || i > GetPointCount() || GetPointCount() >= kMaxPoints)
        return false;
    points.insert(points.begin() + i, Point{x, y});
    PointsChanged();
    return true;
}

void GL_Polygon::SetClosed(int16_t isClosed) {
    if (closed == isClosed)
        return;
    closed = isClosed;
    MarkModified();
}
