#pragma once

#include <cstdint>
#include <vector>

#include "model/GL_Object.h"

// The base of the shapes given by a list of points: polygons and polylines,
// regular polygons, Bezier curves and splines. It keeps the list and the box
// around it and moves, scales and turns the points; a shape of the family
// adds what it makes of them (drawing, saving, snapping) and whatever it
// keeps beside them, and overrides a move or turn only when that must carry
// more than the points.
//
// Positions are 0-based in this interface.
class GL_PointList : public GL_Object {
public:
    // What GetPoint answers for a position outside the list.
    static constexpr double kMissingX = -1000000.0;
    static constexpr double kMissingY = -100000.0;

    GL_PointList() = default;
    GL_PointList(const GL_PointList& other);
    ~GL_PointList() override;

    // The box's centre goes to (x, y); an empty list stays as it is.
    void MoveCentreTo(double x, double y) override;
    // The box of the points; an empty list keeps the box it has.
    void UpdateBBox() override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    // All points turn about the centre of the box as it was before the turn.
    void Rotate(double angle) override;

    // Point i, or (kMissingX, kMissingY) when i lies outside the list.
    Point GetPoint(int32_t i) const;
    int32_t GetPointCount() const { return static_cast<int32_t>(points.size()); }
    // The points in drawing order; null when there are none.
    const Point* GetPoints() const { return points.empty() ? nullptr : points.data(); }

protected:
    bool IsIndex(int32_t i) const { return i >= 0 && i < GetPointCount(); }
    // Appends a point and widens the box by it instead of walking the whole
    // list, so that a long list read point by point costs linear time.
    void AppendPoint(double x, double y);

    std::vector<Point> points;
};
