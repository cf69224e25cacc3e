/*
 * Solves for the centre in plain arithmetic and lets degenerate points run through as infinities
 * or NaN, which are tested for once at the end.
 */
#include "tools/ThreePointFit.h"

#include <cmath>

namespace {

struct Chord {
    Point a;
    Point b;
};

// Slope of the chord's perpendicular bisector.
double BisectorSlope(const Chord& c)
{
    return -(c.a.x - c.b.x) / (c.a.y - c.b.y);
}

Point Midpoint(const Chord& c)
{
    return {(c.a.x + c.b.x) / 2.0, (c.a.y + c.b.y) / 2.0};
}

} // namespace

bool CircleThroughPoints(const Point& p1, const Point& p2, const Point& p3, Point& centre)
{
    Chord first{p1, p2};
    Chord second{p2, p3};
    if (p2.y == p3.y) {
        first = {p1, p2};
        second = {p1, p3};
    } else if (p2.y == p1.y) {
        first = {p3, p2};
        second = {p1, p3};
    }
    const double m1 = BisectorSlope(first);
    const double m2 = BisectorSlope(second);
    const Point ma = Midpoint(first);
    const Point mb = Midpoint(second);
    // The crossing lies t to the right of mb: for (0,0), (4,0), (0,2) the slopes are 2 and 0, t is
    // 2 and the centre is (2, 1).
    const double t = (ma.y + m1 * mb.x - m1 * ma.x - mb.y) / (m2 - m1);
    const Point fitted{mb.x + t, mb.y + m2 * t};
    if (!std::isfinite(fitted.x) || !std::isfinite(fitted.y))
        return false;
    centre = fitted;
    return true;
}
