#pragma once

#include <cmath>
#include <cstdint>

#include "core/Point.h"

// The one place where a spline through a point sequence is cut into cubic
// Bezier segments. The renderer draws them, the snapping engine measures the
// pointer against them and the SVG writer writes them, so all three must see
// the same segments in the same order.

// One cubic segment: start, first control point, second control point, end
// (laid out like the model's BezierSegment).
struct SplineSegment {
    Point start;
    Point control1;
    Point control2;
    Point end;
};

namespace spline_detail {

// Direction of (dx, dy) in [0, 2pi), with the axis directions exact.
inline double Direction(double dx, double dy)
{
    constexpr double kHalfPi = 1.570796327;
    constexpr double kPi = 3.141592654;
    constexpr double kThreeHalfPi = 4.712388981;
    constexpr double kTwoPi = 6.283185308;
    if (dx == 0.0 && dy < 0.0) return kThreeHalfPi;
    if (dx == 0.0 && dy > 0.0) return kHalfPi;
    if (dy == 0.0 && dx > 0.0) return 0.0;
    if (dy == 0.0 && dx < 0.0) return kPi;
    double a = dx != 0.0 ? std::atan(dy / dx) : 0.0;
    if (dx < 0.0) a += kPi;
    if (a < 0.0) a += kTwoPi;
    return a;
}

} // namespace spline_detail

// The segment from p1 to p2 of a smooth curve: the tangent at p1 is parallel
// to previous -> p2, the tangent at p2 parallel to p1 -> next, and each
// control point lies half the chord |p2 - p1| away from its end. At the ends
// of an open curve pass the end point itself for the missing neighbour.
inline SplineSegment MakeSplineSegment(const Point& previous, const Point& p1, const Point& p2,
                                       const Point& next)
{
    const double alpha = spline_detail::Direction(p2.x - previous.x, p2.y - previous.y);
    const double beta = spline_detail::Direction(next.x - p1.x, next.y - p1.y);
    const double half = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y)) / 2;
    SplineSegment s;
    s.start = p1;
    s.control1 = Point{p1.x + half * std::cos(alpha), p1.y + half * std::sin(alpha)};
    s.control2 = Point{p2.x - half * std::cos(beta), p2.y - half * std::sin(beta)};
    s.end = p2;
    return s;
}

// The same segment walked from its end to its start.
inline SplineSegment ReverseSplineSegment(const SplineSegment& s)
{
    return SplineSegment{s.end, s.control2, s.control1, s.start};
}

// How many segments ForEachSplineSegment hands out: none below three points
// (two points are a straight line, drawn as such); three points give two
// segments, closed or not; from four points n - 1 open and n closed.
inline unsigned SplineSegmentCount(unsigned count, bool closed)
{
    if (count < 3) return 0;
    if (count == 3) return 2;
    return closed ? count : count - 1;
}

// Calls fn(segment, number, reversed) for every segment in build order
// whose two points p(j), p(j+1) wanted(p(j), p(j+1)) accepts, and works out
// no other segment. segment is as computed; reversed says the outline runs
// from its end to its start (the last segment of an open spline and the
// second of a three-point one are built from the far end). number is
// 1-based: the segment joining p(j) and p(j+1) is j + 1, the closing one n.
// Allocates nothing.
template <class Wanted, class Fn>
void ForEachSplineSegmentWhere(const Point* p, unsigned count, bool closed, Wanted&& wanted, Fn&& fn)
{
    if (p == nullptr || count < 3) return;
    const unsigned n = count;
    auto make = [&](const Point& previous, const Point& p1, const Point& p2, const Point& next, int32_t number,
                    bool reversed) {
        // A reversed segment runs from p1 to p2 all the same: its points
        // are given from the far end.
        if (reversed ? wanted(p2, p1) : wanted(p1, p2)) fn(MakeSplineSegment(previous, p1, p2, next), number, reversed);
    };
    if (n == 3) {
        make(p[0], p[0], p[1], p[2], 1, false);
        make(p[2], p[2], p[1], p[0], 2, true);
        return;
    }
    if (closed)
        make(p[n - 1], p[0], p[1], p[2], 1, false);
    else
        make(p[0], p[0], p[1], p[2], 1, false);
    for (unsigned i = 1; i + 3 <= n; ++i) make(p[i - 1], p[i], p[i + 1], p[i + 2], static_cast<int32_t>(i + 1), false);
    if (closed) {
        make(p[n - 3], p[n - 2], p[n - 1], p[0], static_cast<int32_t>(n - 1), false);
        make(p[n - 2], p[n - 1], p[0], p[1], static_cast<int32_t>(n), false);
    } else {
        make(p[n - 1], p[n - 1], p[n - 2], p[n - 3], static_cast<int32_t>(n - 1), true);
    }
}

// Calls fn(segment, number, reversed) for every segment in build order.
template <class Fn>
void ForEachSplineSegment(const Point* p, unsigned count, bool closed, Fn&& fn)
{
    ForEachSplineSegmentWhere(p, count, closed, [](const Point&, const Point&) { return true; }, fn);
}

// Whether some point of the segment from a to b lies within reach of point:
// each control point lies half the chord from its end, so the curve keeps
// within the box of a and b grown by half the chord.
inline bool SplineSegmentMayReach(const Point& a, const Point& b, const Point& point, double reach)
{
    const double grow = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) / 2 + reach;
    return point.x >= std::fmin(a.x, b.x) - grow && point.x <= std::fmax(a.x, b.x) + grow &&
           point.y >= std::fmin(a.y, b.y) - grow && point.y <= std::fmax(a.y, b.y) + grow;
}
