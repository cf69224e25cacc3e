/*
 * Moves, scales and turns a list of points and rebuilds the box around them. The transforms change
 * all points first and then call UpdateBBox, while AppendPoint only widens the box. MoveCentreTo
 * and Rotate take their offset or centre from the old box, so it must fit the points beforehand.
 */
#include "model/GL_PointList.h"

#include <algorithm>

#include "model/Geometry.h"

GL_PointList::GL_PointList(const GL_PointList& other)
    : GL_Object(other), points(other.points) {}

GL_PointList::~GL_PointList() = default;

void GL_PointList::MoveCentreTo(double x, double y) {
    if (points.empty())
        return;
    // With a box from 0 to 10 and x = 20, dx is 20 - 5 = 15.
    const double dx = x - (GetBox().x1 + GetBox().x2) / 2;
    const double dy = y - (GetBox().y1 + GetBox().y2) / 2;
    for (Point& p : points) {
        p.x += dx;
        p.y += dy;
    }
    UpdateBBox();
    MarkModified();
}

void GL_PointList::UpdateBBox() {
    if (points.empty())
        return;
    BBox& box = EditBox();
    // Starts from a real point, since starting at zero would pull the origin into the box.
    box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
}

void GL_PointList::ScaleX(double x0, double f) {
    for (Point& p : points)
        p.x = x0 + (p.x - x0) * f;
    UpdateBBox();
    GL_Object::ScaleX(x0, f);
}

void GL_PointList::ScaleY(double y0, double f) {
    for (Point& p : points)
        p.y = y0 + (p.y - y0) * f;
    UpdateBBox();
    GL_Object::ScaleY(y0, f);
}

void GL_PointList::Scale(Point& origin, double f) {
    for (Point& p : points) {
        p.x = origin.x + (p.x - origin.x) * f;
        p.y = origin.y + (p.y - origin.y) * f;
    }
    UpdateBBox();
    GL_Object::Scale(origin, f);
}

void GL_PointList::Rotate(double angle) {
    const Point centre = GetCentre();
    for (Point& p : points)
        p = RotatePoint(p, centre, angle);
    UpdateBBox();
    GL_Object::Rotate(angle);
}

Point GL_PointList::GetPoint(int32_t i) const {
    if (!IsIndex(i))
        return {kMissingX, kMissingY};
    return points[i];
}

// Leaves marking the project modified to the caller, as AddPoint does.
void GL_PointList::AppendPoint(double x, double y) {
    points.push_back({x, y});
    BBox& box = EditBox();
    // The first point replaces the box, which may still be that of points since deleted.
    if (points.size() == 1) {
        box = {x, y, x, y};
    } else {
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x);
        box.y2 = std::max(box.y2, y);
    }
}
