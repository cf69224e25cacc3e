#include "model/GL_Rectangle.h"

#include <algorithm>
#include <cmath>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

// Box points and sides are numbered 1 to 4; side k runs from point k to
// point k + 1, side 4 back to point 1.
int32_t NextCorner(int32_t k)
{
    return k % 4 + 1;
}

bool SideEndsAt(int32_t side, int32_t point)
{
    return point == side || point == NextCorner(side);
}

// The sides of a box run along the axes: a level side is caught only within
// the radius of its height, an upright one within the radius of its x. This
// asks what SegmentDistanceWithin asks first, without the call.
bool SideWithinReach(const Point& pointer, const Point& from, const Point& to, double radius)
{
    if (from.y == to.y)
        return std::fabs(from.y - pointer.y) < radius;
    if (from.x == to.x)
        return std::fabs(from.x - pointer.x) < radius;
    return true;
}

} // namespace

GL_Rectangle::~GL_Rectangle() = default;

GL_Object* GL_Rectangle::Clone()
{
    return new GL_Rectangle(*this);
}

void GL_Rectangle::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    GL_Object::CopyTo(dst);
    if (auto* rectangle = dynamic_cast<GL_Rectangle*>(dst)) {
        rectangle->corner1 = corner1;
        rectangle->corner2 = corner2;
        rectangle->angle = angle;
    }
}

int32_t GL_Rectangle::GetType()
{
    return OBJTYPE_RECTANGLE;
}

void GL_Rectangle::DerivedCorners(Point& third, Point& fourth) const
{
    Point q = RotatePoint(corner2, corner1, -angle);
    third = RotatePoint(Point{q.x, corner1.y}, corner1, angle);
    fourth = {corner1.x - (third.x - corner2.x), corner1.y - (third.y - corner2.y)};
}

void GL_Rectangle::RecalcBounds()
{
    Point c3, c4;
    DerivedCorners(c3, c4);
    BBox& box = EditBox();
    box.x1 = std::min({corner1.x, corner2.x, c3.x, c4.x});
    box.y1 = std::min({corner1.y, corner2.y, c3.y, c4.y});
    box.x2 = std::max({corner1.x, corner2.x, c3.x, c4.x});
    box.y2 = std::max({corner1.y, corner2.y, c3.y, c4.y});
}

void GL_Rectangle::SetP1(double x, double y)
{
    RecalcBounds();
    GL_Object::SetP1(x, y);
}

void GL_Rectangle::SetP2(double x, double y)
{
    RecalcBounds();
    GL_Object::SetP2(x, y);
}

void GL_Rectangle::MoveCentreTo(double x, double y)
{
    double dx = x - (GetBox().x1 + GetBox().x2) / 2.0;
    double dy = y - (GetBox().y1 + GetBox().y2) / 2.0;
    corner1 = {corner1.x + dx, corner1.y + dy};
    corner2 = {corner2.x + dx, corner2.y + dy};
    RecalcBounds();
    MarkModified();
}

int32_t GL_Rectangle::NeedsUniformScale(int32_t mode)
{
    return (angle != 0.0 && mode == RESIZE_AXES) ? 1 : 0;
}

// The corners are scaled first; the base operation then scales the box and
// marks the project modified, and RecalcBounds makes the box that of the
// scaled corners again. The angle stays.
void GL_Rectangle::ScaleX(double x0, double f)
{
    corner1.x = x0 + (corner1.x - x0) * f;
    corner2.x = x0 + (corner2.x - x0) * f;
    GL_Object::ScaleX(x0, f);
    RecalcBounds();
}

void GL_Rectangle::ScaleY(double y0, double f)
{
    corner1.y = y0 + (corner1.y - y0) * f;
    corner2.y = y0 + (corner2.y - y0) * f;
    GL_Object::ScaleY(y0, f);
    RecalcBounds();
}

void GL_Rectangle::Scale(Point& origin, double f)
{
    const Point o = origin;
    corner1 = {o.x + (corner1.x - o.x) * f, o.y + (corner1.y - o.y) * f};
    corner2 = {o.x + (corner2.x - o.x) * f, o.y + (corner2.y - o.y) * f};
    GL_Object::Scale(origin, f);
    RecalcBounds();
}

// Both corners turn about the same centre: the box is not updated between.
void GL_Rectangle::Rotate(double a)
{
    const Point centre = GetCentre();
    corner1 = RotatePoint(corner1, centre, a);
    corner2 = RotatePoint(corner2, centre, a);
    angle += a;
    RecalcBounds();
    GL_Object::Rotate(a);
}

void GL_Rectangle::DrawContent(RenderBuffer* rb)
{
    if (!rb)
        return;
    Point c3, c4;
    DerivedCorners(c3, c4);
    rb->MoveTo(corner1.x, corner1.y);
    rb->LineTo(c3.x, c3.y);
    rb->LineTo(corner2.x, corner2.y);
    rb->LineTo(c4.x, c4.y);
    rb->ClosePath();
}

void GL_Rectangle::Save(BaseSaver* saver)
{
    if (saver)
        saver->SaveRectangle(this);
}

uint32_t GL_Rectangle::PointRelation(const SnapCandidate* current, int32_t point) const
{
    if (!current || current->owner != this)
        return 0;
    if (current->kind == SNAPKIND_POINT && current->id == point)
        return CANDFLAG_SAME_POINT;
    if (current->kind == SNAPKIND_LINE && SideEndsAt(current->id, point))
        return CANDFLAG_END_OF_CATCH;
    return 0;
}

uint32_t GL_Rectangle::SideRelation(const SnapCandidate* current, int32_t side) const
{
    if (!current || current->owner != this)
        return 0;
    if (current->kind == SNAPKIND_LINE) {
        if (current->id == side)
            return CANDFLAG_SAME_LINE;
        int32_t apart = current->id > side ? current->id - side : side - current->id;
        return (apart == 1 || apart == 3) ? static_cast<uint32_t>(CANDFLAG_JOINS_CATCH) : 0u;
    }
    if (current->kind == SNAPKIND_POINT && SideEndsAt(side, current->id))
        return CANDFLAG_JOINS_CATCH;
    return 0;
}

// The candidates come from the box, not from the turned outline: for a
// rectangle at angle 0 they are its own corners and sides.
void GL_Rectangle::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    if (!query || !engine)
        return;
    const double radius = engine->GetRadius();
    const Point pointer{query->x, query->y};
    // Corners, sides and handles are the box's, each caught within the
    // radius: a pointer that far off the box in x or y reaches none of them,
    // and most objects of a drawing are that far. The offsets of the box's
    // columns and rows are worked out as the distances work them out (a
    // point's, or a side's along its level), and the cut lies above their
    // rounding.
    const double cut = radius * (1.0 + 1e-12);
    const BBox& box = GetBox();
    const double left = box.x1 - pointer.x, right = box.x2 - pointer.x;
    const double top = box.y1 - pointer.y, bottom = box.y2 - pointer.y;
    if (std::min(left, right) >= cut || std::max(left, right) <= -cut || std::min(top, bottom) >= cut ||
        std::max(top, bottom) <= -cut)
        return;
    const Point corners[5] = {
        {}, {box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2},
    };
    // A corner a radius off in x or y alone is out of reach and needs no
    // square root.
    const bool nearLeft = std::fabs(left) < cut, nearRight = std::fabs(right) < cut;
    const bool nearTop = std::fabs(top) < cut, nearBottom = std::fabs(bottom) < cut;
    // Each side runs along a column or a row and is caught only within the
    // radius of it: with neither near, the pointer lies deep inside the box
    // and only the handles can be offered.
    if (!(nearLeft || nearRight || nearTop || nearBottom)) {
        GL_Object::Catch(query, engine, current);
        return;
    }
    const bool cornerNear[5] = {false, nearLeft && nearTop, nearRight && nearTop, nearRight && nearBottom,
                                nearLeft && nearBottom};
    for (int32_t k = 1; k <= 4; ++k) {
        if (!cornerNear[k])
            continue;
        double d = PointDistanceWithin(pointer, corners[k], radius);
        if (d < 0.0)
            continue;
        engine->Offer(this, SNAPKIND_POINT, k, corners[k], d, 0.0, PointRelation(current, k));
    }
    for (int32_t k = 1; k <= 4; ++k) {
        const Point& from = corners[k];
        const Point& to = corners[NextCorner(k)];
        if (!SideWithinReach(pointer, from, to, radius))
            continue;
        Point foot;
        double d = SegmentDistanceWithin(pointer, from, to, foot, radius);
        if (d < 0.0)
            continue;
        engine->Offer(this, SNAPKIND_LINE, k, foot, d, VectorAngle(from.x - to.x, from.y - to.y),
                      SideRelation(current, k));
    }
    GL_Object::Catch(query, engine, current);
}

void GL_Rectangle::SetCorner1(double x, double y)
{
    corner1 = {x, y};
    RecalcBounds();
}

void GL_Rectangle::SetCorner2(double x, double y)
{
    corner2 = {x, y};
    RecalcBounds();
}
