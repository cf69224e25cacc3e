/*
 * Evaluates Bezier curves by repeated interpolation on a scratch copy of the control points, and
 * samples them into a fixed-length polyline.
 */
#include "render/BezierFlattening.h"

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

void FlattenBezierTo(const Point* ctrl, unsigned n, Point out[kBezierFlatPoints])
{
    out[0] = ctrl[0];
    for (unsigned i = 1; i + 1 < kBezierFlatPoints; ++i)
        out[i] = BezierCurvePoint(ctrl, n, i / 100.0);
    // Steps are 0.01 up to t = 0.98; this last one spans 0.02.
    out[kBezierFlatPoints - 1] = ctrl[n - 1];
}
