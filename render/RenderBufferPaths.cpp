/*
 * Turns shapes given in drawing coordinates into outlines in path, in pixels. Single points pass
 * through bandPath, while circles, ellipses and arcs are built by AGG and appended to path
 * directly. Whatever bandPath holds is therefore flushed before path is touched by another route,
 * or vertices would land out of order. Shapes that fail their checks return before adding a
 * vertex, and IsCollecting() or continuePath decides whether a line or curve joins the current
 * outline or starts its own.
 */
#include "render/RenderBuffer.h"

#include "render/RenderBufferSupport.h"

using namespace render_buffer_support;

// Path building: the outlines of the shapes, in pixels, for painting.

// ---------------------------------------------------------------------------
// Path building

void RenderBuffer::PathMoveToPixel(int32_t px, int32_t py) { PathMoveTo(px, py); }
void RenderBuffer::PathLineToPixel(int32_t px, int32_t py) { PathLineTo(px, py); }

// The pending run is flushed first, so that it is finished under the band it was gathered with. A
// reach of -1 is passed on unless this is a band view that is not measuring.
void RenderBuffer::SetBandReach(double reach)
{
    bandPath.Flush(path);
    bandPath.SetBand(bandTop, bandBottom, IsBand() && !measuring ? reach : -1.0);
}

// Both switching on and switching off leave the reach at -1, so a reach wanted after measuring has
// to be set again with SetBandReach.
void RenderBuffer::SetMeasuring(bool on)
{
    measuring = on;
    SetBandReach(-1.0);
}

void RenderBuffer::FlushBandRun() { bandPath.Flush(path); }
void RenderBuffer::PathMoveTo(double x, double y) { bandPath.MoveTo(path, x, y); }
void RenderBuffer::PathLineTo(double x, double y) { bandPath.LineTo(path, x, y); }

void RenderBuffer::PathClose()
{
    // The closing command applies to the vertices already in path, so the held run must arrive
    // before it.
    bandPath.Flush(path);
    path.close_polygon();
}

void RenderBuffer::MoveTo(double x, double y)
{
    if (!Finite(x) || !Finite(y)) return;
    PathMoveToPixel(ToPixelX(x), ToPixelY(y));
    AddDirtyPoint(x, y);
}

void RenderBuffer::LineTo(double x, double y)
{
    if (!Finite(x) || !Finite(y)) return;
    PathLineToPixel(ToPixelX(x), ToPixelY(y));
    AddDirtyPoint(x, y);
}

void RenderBuffer::AddLine(double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    // While collecting, the first end is not emitted: the line runs from the outline's last vertex
    // to the second end.
    if (!IsCollecting()) PathMoveToPixel(ToPixelX(x1), ToPixelY(y1));
    PathLineToPixel(ToPixelX(x2), ToPixelY(y2));
    AddDirtyPoint(x1, y1);
    AddDirtyPoint(x2, y2);
}

void RenderBuffer::AddPolyline(const Point* points, unsigned count, int16_t closed)
{
    // One non-finite point drops the whole polyline, not just that vertex.
    if (points == nullptr || count == 0 || !AllFinite(points, count)) return;
    if (!IsCollecting()) PathMoveToPixel(ToPixelX(points[0].x), ToPixelY(points[0].y));
    for (unsigned i = 1; i < count; ++i) PathLineToPixel(ToPixelX(points[i].x), ToPixelY(points[i].y));
    if (closed != 0) PathClose();
}

// Turns the shape about its centre: the centre goes to the origin, the rotation follows, then the
// way back. With a tilt of a quarter turn, (cx + 10, cy) becomes (10, 0), then (0, 10), then (cx,
// cy + 10). Another order would swing the shape around the pixel origin.
void RenderBuffer::AppendTurned(agg::path_storage& shape, double cx, double cy, double tilt)
{
    agg::trans_affine turn = agg::trans_affine_translation(-cx, -cy);
    turn *= agg::trans_affine_rotation(tilt);
    turn *= agg::trans_affine_translation(cx, cy);
    agg::conv_transform<agg::path_storage> turned(shape, turn);
    FlushBandRun();
    path.concat_path(turned);
}

void RenderBuffer::AddCircle(double cx, double cy, double radius)
{
    // The centre is kept as a double here so that its range can be tested before ToPixelX is
    // called on it.
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double r = radius * scale;
    if (!Finite(radius) || radius <= 0.0 || !FitsPixelRange(px) || !FitsPixelRange(py) || !UsableRadius(r))
        return;
    agg::bezier_arc arc(ToPixelX(cx), ToPixelY(cy), r, r, 0.0, 6.283185307179586);
    agg::conv_curve<agg::bezier_arc> flat(arc);
    FlushBandRun();
    path.concat_path(flat);
}

void RenderBuffer::AddEllipse(double cx, double cy, double radiusY, double radiusX, double tilt)
{
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double rx = radiusX * scale;
    const double ry = radiusY * scale;
    if (radiusX <= 0.0 || radiusY <= 0.0 || !Finite(tilt) || !FitsPixelRange(px) || !FitsPixelRange(py) ||
        !UsableRadius(rx) || !UsableRadius(ry))
        return;
    const double centreX = ToPixelX(cx);
    const double centreY = ToPixelY(cy);
    agg::bezier_arc arc(centreX, centreY, rx, ry, 0.0, 6.283185307179586);
    agg::conv_curve<agg::bezier_arc> flat(arc);
    agg::path_storage shape;
    // The curves are flattened before the turn, about the same converted centre that AppendTurned
    // rotates around.
    shape.concat_path(flat);
    AppendTurned(shape, centreX, centreY, tilt);
}

void RenderBuffer::AddArc(int32_t direction, double cx, double cy, double radiusY, double radiusX,
                          double start, double end, double tilt)
{
    const double px = cx * scale - offsetX;
    const double py = cy * scale - offsetY;
    const double rx = radiusX * scale;
    const double ry = radiusY * scale;
    // AppendTurned adds the tilt to the finished arc, so it is taken off the angles here. With
    // equal radii, a start of 90 degrees and a tilt of 30 is built at 60 and turned back to 90.
    double a1 = start - tilt;
    double a2 = end - tilt;
    if (radiusX <= 0.0 || radiusY <= 0.0 || !Finite(tilt) || !Finite(a1) || !Finite(a2) ||
        !FitsPixelRange(px) || !FitsPixelRange(py) || !UsableRadius(rx) || !UsableRadius(ry))
        return;
    // Has to come before agg::arc, which normalises angles by whole turns. A sweep from 0 to 7 pi
    // becomes 0 to 3 pi: one whole turn and the same end.
    TameArcAngles(a1, a2);
    const double centreX = ToPixelX(cx);
    const double centreY = ToPixelY(cy);
    agg::arc arc(centreX, centreY, rx, ry, a1, a2, direction == 1);
    agg::path_storage shape;
    shape.concat_path(arc);
    AppendTurned(shape, centreX, centreY, tilt);
}

void RenderBuffer::AddBezierPixels(const double* xy, unsigned count)
{
    Point pixelControls[kBezierStackPoints];
    std::vector<Point> many;
    Point* controls = pixelControls;
    if (count > kBezierStackPoints) {
        many.resize(count);
        controls = many.data();
    }
    for (unsigned i = 0; i < count; ++i) controls[i] = Point{xy[2 * i], xy[2 * i + 1]};
    Point flat[kBezierFlatPoints];
    const unsigned flatCount = FlattenBezierTo(controls, count, flat);
    // Starts at 1 because AddBezier has already dealt with the curve's first point.
    for (unsigned i = 1; i < flatCount; ++i) PathLineTo(flat[i].x, flat[i].y);
}

void RenderBuffer::AddBezier(const Point* controls, unsigned count)
{
    if (controls == nullptr || count == 0 || !AllFinite(controls, count)) return;
    double stackXY[2 * kBezierStackPoints];
    std::vector<double> heapXY;
    double* xy = stackXY;
    if (count > kBezierStackPoints) {
        heapXY.resize(2 * size_t(count));
        xy = heapXY.data();
    }
    for (unsigned i = 0; i < count; ++i) {
        xy[2 * i] = ToPixelX(controls[i].x);
        xy[2 * i + 1] = ToPixelY(controls[i].y);
    }
    // continuePath takes precedence and draws a line to the curve's start. With it off, a
    // collecting outline gets neither line nor move, so the flattened points follow its last
    // vertex.
    if (continuePath != 0)
        PathLineTo(xy[0], xy[1]);
    else if (!IsCollecting())
        PathMoveTo(xy[0], xy[1]);
    AddBezierPixels(xy, count);
}

void RenderBuffer::AddSpline(const Point* points, unsigned count, int32_t closed)
{
    if (points == nullptr || count <= 1 || !AllFinite(points, count)) return;
    // Two points give a straight line even when closed is set, and AddLine then goes by
    // IsCollecting(), not continuePath.
    if (count == 2) {
        AddLine(points[0].x, points[0].y, points[1].x, points[1].y);
        return;
    }
    const int32_t px = ToPixelX(points[0].x);
    const int32_t py = ToPixelY(points[0].y);
    if (continuePath != 0)
        PathLineToPixel(px, py);
    else
        PathMoveToPixel(px, py);
    const int16_t saved = continuePath;
    // Makes AddBezier join each segment to the one before; with a move instead, the spline would
    // fall apart into separate outlines. The caller's value is put back afterwards.
    continuePath = 1;
    ForEachSplineSegment(points, count, closed != 0, [this](const SplineSegment& s, int32_t, bool reversed) {
        const SplineSegment run = reversed ? ReverseSplineSegment(s) : s;
        const Point controls[4] = {run.start, run.control1, run.control2, run.end};
        AddBezier(controls, 4);
    });
    continuePath = saved;
}

// Repeats the base points around the centre, turned by an equal share of a circle each time: 4
// segments give turns of 0, 90, 180 and 270 degrees. With segments at 0 or below the loop is
// skipped, so the division by it is never reached.
void RenderBuffer::AddRegularPolygon(const Point* centre, const Point* basePoints, int32_t count,
                                     int32_t segments)
{
    if (centre == nullptr || basePoints == nullptr || count <= 0) return;
    if (!Finite(centre->x) || !Finite(centre->y) || !AllFinite(basePoints, unsigned(count))) return;
    PathMoveToPixel(ToPixelX(basePoints[0].x), ToPixelY(basePoints[0].y));
    double radius[kRegularPolygonTable];
    double direction[kRegularPolygonTable];
    // Keeps the stack tables within bounds. Of 600 base points, 500 are tabled and the last 100
    // are measured again in every segment.
    const int32_t tabled = std::min(count, kRegularPolygonTable);
    auto measure = [&](int32_t k, double& r, double& a) {
        const double dx = basePoints[k].x - centre->x;
        const double dy = basePoints[k].y - centre->y;
        r = std::sqrt(dx * dx + dy * dy);
        a = spline_detail::Direction(dx, dy);
    };
    for (int32_t k = 0; k < tabled; ++k) measure(k, radius[k], direction[k]);
    for (int32_t i = 0; i < segments; ++i) {
        const double turn = kTwoPi / segments * i;
        for (int32_t k = 0; k < count; ++k) {
            double r, a;
            if (k < tabled) {
                r = radius[k];
                a = direction[k];
            } else {
                measure(k, r, a);
            }
            const double theta = turn + a;
            PathLineToPixel(ToPixelX(centre->x + r * std::cos(theta)), ToPixelY(centre->y + r * std::sin(theta)));
        }
    }
    PathClose();
}

void RenderBuffer::ClosePath() { PathClose(); }
