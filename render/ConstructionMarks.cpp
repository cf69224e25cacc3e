#include "render/ConstructionMarks.h"

#include <cmath>

namespace {

// Beyond this the dirty rectangle keeps no meaning but must stay computable.
constexpr double kPixelLimit = 1073741824.0; // 2^30

// The pulled-back arm reaches its point long before this; any end still
// outside then never gets in (the point lies left of or above the view).
constexpr double kShortestArm = 1e-3;

PixelPoint RoundedArmEnd(double px, double py, double dx, double dy, double length)
{
    return PixelPoint{TruncatePixel(dx * length + px + 0.5), TruncatePixel(dy * length + py + 0.5)};
}

// Clips the segment (x0, y0) + t (ux, uy), t in [0, 1], to [0, w] x [0, h];
// answers the largest t inside, or -1 when the segment misses the box.
double FarthestInside(double x0, double y0, double ux, double uy, double w, double h)
{
    double lo = 0.0;
    double hi = 1.0;
    const double p[4] = {-ux, ux, -uy, uy};
    const double q[4] = {x0, w - x0, y0, h - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return -1.0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > lo) lo = t;
        } else if (t < hi) {
            hi = t;
        }
    }
    return lo <= hi ? hi : -1.0;
}

} // namespace

int32_t TruncatePixel(double v)
{
    if (std::isnan(v)) return 0;
    if (v > kPixelLimit) return static_cast<int32_t>(kPixelLimit);
    if (v < -kPixelLimit) return static_cast<int32_t>(-kPixelLimit);
    return static_cast<int32_t>(v);
}

PixelPoint ArmEnd(double px, double py, double dx, double dy, double length)
{
    return PixelPoint{TruncatePixel(dx * length + px), TruncatePixel(dy * length + py)};
}

bool PullArmIntoView(double px, double py, double dx, double dy, double length, double reach,
                     int32_t width, int32_t height, PixelPoint& end)
{
    while (!InPositiveQuadrant(end) && length > kShortestArm) {
        length *= 0.99;
        end = RoundedArmEnd(px, py, dx, dy, length);
    }
    if (InPositiveQuadrant(end)) return true;
    const double t = FarthestInside(px, py, dx * reach, dy * reach, width, height);
    if (t < 0.0) return false;
    end = RoundedArmEnd(px, py, dx, dy, reach * t);
    return true;
}
