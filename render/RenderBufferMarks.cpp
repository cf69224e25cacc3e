/*
 * Draws construction lines, rays and slicer fans one pixel wide into the buffer, while the text
 * calls do nothing. The Mark functions scale a point to pixels, drop input that is not finite and
 * pass a long segment to PaintGuide, which clips it to the view. PaintGuide then only widens the
 * reached rows and columns while measuring, only marks the record when there is one, and otherwise
 * writes the pixels inside the band. The Mark functions also grow the dirty box from arm ends
 * worked out apart from the clipped segment.
 */
#include "render/RenderBuffer.h"

#include "render/RenderBufferSupport.h"

using namespace render_buffer_support;

// The marks of the construction lines and the text, which is not rasterised.

// ---------------------------------------------------------------------------
// Construction-line marks

namespace {

// How far a construction line reaches from its point, as it catches.
constexpr double kGuideReachMm = 1000.0;

// Clips the segment from (x1, y1) to (x2, y2) to [left, right] x [top,
// bottom]; false when it misses.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom)
{
    // t0 and t1 bound the visible part as fractions of the segment. From x = -10 to 30 at y = 5 in
    // a 20 x 20 box, the left edge gives t0 = 10/40 = 0.25 and the right edge t1 = 30/40 = 0.75,
    // so x runs from 0 to 20.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge: it has no crossing to divide for, and is either
        // wholly outside or not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    // The start is kept because x1 and y1 are overwritten before the end is computed from them.
    const double sx = x1, sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

} // namespace

// Plain stepping along the longer axis: a guide is one pixel wide and
// opaque, so a thousand of them across the view cost a few million pixel
// writes and no rasteriser.
void RenderBuffer::PaintGuide(double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    if (!ClipSegment(x1, y1, x2, y2, 0.0, 0.0, width - 1.0, height - 1.0)) return;
    if (measuring) {
        ReachRows(std::floor(std::min(y1, y2)), std::floor(std::max(y1, y2)) + 1.0);
        ReachColumns(std::floor(std::min(x1, x2)), std::floor(std::max(x1, x2)) + 1.0);
        return;
    }
    if (record) {
        record->MarkDirect();
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    // Rounding up keeps each step to at most one pixel on the longer axis, so the line has no
    // gaps: a dx of 10.2 takes 11 steps.
    const int32_t steps = static_cast<int32_t>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    const uint8_t a = static_cast<uint8_t>(GUIDE_COLOUR >> 24), r = static_cast<uint8_t>(GUIDE_COLOUR >> 16),
                  g = static_cast<uint8_t>(GUIDE_COLOUR >> 8), b = static_cast<uint8_t>(GUIDE_COLOUR);
    for (int32_t i = 0; i <= steps; ++i) {
        const double t = steps > 0 ? double(i) / steps : 0.0;
        const int32_t x = static_cast<int32_t>(x1 + t * dx + 0.5);
        const int32_t y = static_cast<int32_t>(y1 + t * dy + 0.5);
        // Positions come from the whole clipped segment and are then skipped, so every band picks
        // the same pixels for a line.
        if (x < bandLeft || x >= bandRight || y < bandTop || y >= bandBottom) continue;
        uint8_t* pixel = pixels + static_cast<size_t>(y) * stride + 4 * size_t(x);
        pixel[0] = a;
        pixel[1] = r;
        pixel[2] = g;
        pixel[3] = b;
    }
    GrowDirty(static_cast<int32_t>(x1 + 0.5), static_cast<int32_t>(y1 + 0.5));
    GrowDirty(static_cast<int32_t>(x2 + 0.5), static_cast<int32_t>(y2 + 0.5));
}

void RenderBuffer::MarkConstructionLine(const Point* p, double angle)
{
    if (showConstruction == 0 || p == nullptr || !Finite(p->x) || !Finite(p->y) || !Finite(angle)) return;
    // A line looks the same after half a turn; this only swaps its two arms.
    if (angle > kPi) angle -= kPi;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    // Finite input can still overflow once scaled.
    if (!Finite(px) || !Finite(py)) return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double reach = kGuideReachMm * scale;
    PaintGuide(px - c * reach, py - s * reach, px + c * reach, py + s * reach);
    PixelPoint end1 = ArmEnd(px, py, c, s, 2000.0);
    PixelPoint end2 = ArmEnd(px, py, -c, -s, 2000.0);
    if ((end1.x < 0 && end2.x < 0) || (end1.y < 0 && end2.y < 0)) return;
    if (PullArmIntoView(px, py, c, s, 2000.0, 2000.0, width, height, end1)) GrowDirty(end1.x, end1.y);
    if (PullArmIntoView(px, py, -c, -s, 1000.0, 2000.0, width, height, end2)) GrowDirty(end2.x, end2.y);
}

// Takes pixels, not document coordinates, and leaves the finite checks to its callers.
void RenderBuffer::MarkRay(double px, double py, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double reach = kGuideReachMm * scale;
    PaintGuide(px, py, px + c * reach, py + s * reach);
    PixelPoint end = ArmEnd(px, py, c, s, 2000.0);
    if (PullArmIntoView(px, py, c, s, 2000.0, 2000.0, width, height, end)) GrowDirty(end.x, end.y);
    GrowDirtyUnclamped(px, py, px, py);
}

void RenderBuffer::MarkConstructionRay(const Point* p, double angle)
{
    if (showConstruction == 0 || p == nullptr || !Finite(p->x) || !Finite(p->y) || !Finite(angle)) return;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    if (!Finite(px) || !Finite(py)) return;
    MarkRay(px, py, angle);
}

void RenderBuffer::MarkSlicerRays(const Point* p, int32_t count, int32_t direction, uint32_t mode,
                                  double angle1, double angle2)
{
    if (showConstruction == 0 || count <= 0 || p == nullptr) return;
    // Swapping the angles lets the code below sweep upwards only; a full circle then starts at
    // angle2.
    if (direction == kSlicerDecreasing) {
        MarkSlicerRays(p, count, kSlicerIncreasing, mode, angle2, angle1);
        return;
    }
    if (!Finite(p->x) || !Finite(p->y) || !Finite(angle1) || !Finite(angle2)) return;
    const double px = p->x * scale - offsetX;
    const double py = p->y * scale - offsetY;
    if (!Finite(px) || !Finite(py)) return;
    MarkRay(px, py, angle1);
    if (mode & kSlicerModeRange) {
        if (angle1 != angle2) {
            // A range past zero wraps: from 270 to 90 degrees the span is 360 - 270 + 90 = 180.
            // With count 4 the rays stand 45 degrees apart, five in all with both ends.
            const double span = angle1 < angle2 ? angle2 - angle1 : kTwoPi - angle1 + angle2;
            for (int32_t i = 1; i < count; ++i) MarkRay(px, py, angle1 + i * span / count);
        }
        MarkRay(px, py, angle2);
    } else if (mode & kSlicerModeFullCircle) {
        // Stops before count, which would repeat the first ray.
        for (int32_t i = 1; i < count; ++i) MarkRay(px, py, angle1 + i * kTwoPi / count);
    }
}

// ---------------------------------------------------------------------------
// Text: text tokens are not rasterised.

void RenderBuffer::SetFont(const char*, double) {}
void RenderBuffer::DrawText(const Point*, const char*, const LineStyle*) {}
void RenderBuffer::DrawTextCursor(const Point*, const char*, const LineStyle*, int32_t) {}
