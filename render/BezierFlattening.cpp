#include "render/BezierFlattening.h"

#include <algorithm>
#include <cmath>

namespace {

// Overwrites work: each round leaves one point fewer, until work[0] is the curve point. n must be
// at least 1.
Point Casteljau(Point* work, unsigned n, double t)
{
    for (unsigned count = n; count > 1; --count) {
        for (unsigned i = 0; i + 1 < count; ++i) {
            work[i].x += (work[i + 1].x - work[i].x) * t;
            work[i].y += (work[i + 1].y - work[i].y) * t;
        }
    }
    return work[0];
}

} // namespace

Point BezierCurvePoint(const Point* ctrl, unsigned n, double t)
{
    if (n == 0) return Point{};
    if (n <= kBezierStackPoints) {
        Point work[kBezierStackPoints];
        for (unsigned i = 0; i < n; ++i) work[i] = ctrl[i];
        return Casteljau(work, n, t);
    }
    std::vector<Point> work(ctrl, ctrl + n);
    return Casteljau(work.data(), n, t);
}

unsigned BezierFlatPointCount(const Point* ctrl, unsigned n)
{
    if (n < 2) return 1;
    if (n == 2) return 2;
    // The second derivative of a curve of degree d = n - 1 is bounded by
    // d (d - 1) times its largest second difference of control points, and
    // a chord over a step h in t lies within h^2 / 8 of that bound from the
    // curve: k steps keep within d (d - 1) D / (8 k^2).
    double largest = 0.0;
    for (unsigned i = 0; i + 2 < n; ++i) {
        const double dx = ctrl[i].x - 2 * ctrl[i + 1].x + ctrl[i + 2].x;
        const double dy = ctrl[i].y - 2 * ctrl[i + 1].y + ctrl[i + 2].y;
        largest = std::max(largest, std::hypot(dx, dy));
    }
    const double degree = n - 1;
    const double steps = std::ceil(std::sqrt(degree * (degree - 1) * largest / (8 * kBezierFlatTolerance)));
    // Not a number (an overflowing control point) takes the most points.
    if (!(steps < kBezierFlatPoints - 1)) return kBezierFlatPoints;
    return std::max(2u, static_cast<unsigned>(steps) + 1);
}

unsigned FlattenBezierTo(const Point* ctrl, unsigned n, Point out[kBezierFlatPoints])
{
    const unsigned count = std::max(2u, BezierFlatPointCount(ctrl, n));
    // A curve of the most points keeps the hundredths of t it always had
    // (the step before the end is a double one).
    const double steps = count == kBezierFlatPoints ? 100.0 : count - 1;
    out[0] = ctrl[0];
    for (unsigned i = 1; i + 1 < count; ++i)
        out[i] = BezierCurvePoint(ctrl, n, i / steps);
    out[count - 1] = ctrl[n - 1];
    return count;
}
