/*
 * Keeps an elliptical arc as centre, two radii, tilt and two angles, and derives its box and end
 * points from them. Most setters store their value and pass through GeometryChanged, which
 * recomputes the derived fields and marks the object modified. PointAt and AngleOf convert between
 * angles and points, and the box, scaling and snapping build on them or on the same frame
 * arithmetic. Until a direction is set, RecalcGeometry leaves box and end points alone.
 */
#include "model/GL_Arc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/BaseSaver.h"
#include "model/GL_Ellipse.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

// In radians: a quarter turn takes 32 samples.
constexpr double kSampleStep = 0.05;

void Grow(BBox& box, const Point& p) {
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
}

int32_t Opposite(int32_t direction) {
    return direction == ARCDIR_INCREASING ? ARCDIR_DECREASING : ARCDIR_INCREASING;
}

} // namespace

// With the start angle at 0 this is a whole turn, so a new arc is a full ellipse once it has radii
// and a direction.
GL_Arc::GL_Arc() : endAngle(kTwoPi) {
    GL_Object::SetP1(0, 0);
    GL_Object::SetP2(0, 0);
}

GL_Object* GL_Arc::Clone() { return new GL_Arc(*this); }

// The target must be an arc, since the cast is unchecked. The end points are copied as they stand
// instead of being recomputed, so an arc without a direction keeps the points it was given.
void GL_Arc::CopyTo(GL_Object* dst) {
    if (dst == nullptr || dst == this)
        return;
    GL_Object::CopyTo(dst);
    auto* target = static_cast<GL_Arc*>(dst);
    target->radiusY = radiusY;
    target->radiusX = radiusX;
    target->tilt = tilt;
    target->startAngle = startAngle;
    target->endAngle = endAngle;
    target->startPoint = startPoint;
    target->endPoint = endPoint;
    target->centre = centre;
    target->direction = direction;
    target->closure = closure;
}

int32_t GL_Arc::GetType() { return OBJTYPE_ARC; }

// SweepAngle numbers its two ways the other way round from ArcDirection: its
// 2 runs through increasing angles.
double GL_Arc::SweepTo(double to) const
{
    if (direction == ARCDIR_NONE)
        return 0.0;
    constexpr int32_t kSweepIncreasing = 2;
    constexpr int32_t kSweepDecreasing = 1;
    return SweepAngle(direction == ARCDIR_INCREASING ? kSweepIncreasing : kSweepDecreasing, startAngle, to);
}

double GL_Arc::NormalizeAngle(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    // Exactly 2π must pass unchanged: fmod would make it 0, and a whole turn from 0 to 2π would
    // collapse to nothing. Outside the range, 7.0 becomes about 0.717 and -1.0 about 5.283.
    if (angle >= 0.0 && angle <= kTwoPi)
        return angle;
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

double GL_Arc::AxisRatio() const {
    const double k = radiusY / radiusX;
    // A zero radius may make this infinite or NaN; the test below then returns 1 instead.
    return (radiusX == 0.0 || radiusY == 0.0 || !std::isfinite(k)) ? 1.0 : k;
}

Point GL_Arc::PointAt(double angle) const {
    // Angles include the tilt, so it is taken off to get the parameter angle, and the finished
    // point is turned back by it. With angle and tilt both at π/2 the parameter is 0, the end of
    // the X radius.
    const double t = angle - tilt;
    const Point untilted{centre.x + radiusX * std::cos(t), centre.y + radiusY * std::sin(t)};
    return RotatePoint(untilted, centre, tilt);
}

double GL_Arc::AngleOf(double x, double y) const {
    const Point q = RotatePoint({x, y}, centre, -tilt);
    // Dividing by the ratio stretches the ellipse into a circle of radiusX, where the direction
    // equals the parameter angle. With radii 2 (X) and 1 (Y), the point (1.414, 0.707) becomes
    // (1.414, 1.414), which gives π/4.
    double a = VectorAngle(q.x - centre.x, (q.y - centre.y) / AxisRatio()) + tilt;
    if (a < 0)
        a += kTwoPi;
    if (a > kTwoPi)
        a -= kTwoPi;
    return NormalizeAngle(a);
}

// The angles stay within 0 ... 2π, so each sampling run ends after at most
// 126 steps.
void GL_Arc::RecalcGeometry() {
    if (direction == ARCDIR_NONE)
        return;
    const Point first = PointAt(startAngle);
    BBox& box = EditBox();
    box = {first.x, first.y, first.x, first.y};
    auto sample = [this, &box](double from, double to) {
        for (double t = from; t <= to; t += kSampleStep)
            Grow(box, PointAt(t));
    };
    const bool increasing = direction == ARCDIR_INCREASING;
    // A decreasing arc covers the same points as an increasing one from its end to its start, so
    // one upward loop serves both.
    const double from = increasing ? startAngle : endAngle;
    const double to = increasing ? endAngle : startAngle;
    // The run passes through 0: from 5 to 1 it is sampled as 5 to 2π, then 0 to 1.
    if (from > to) {
        sample(from, kTwoPi);
        sample(0.0, to);
    } else {
        sample(from, to);
    }
    startPoint = PointAt(startAngle);
    endPoint = PointAt(endAngle);
}

void GL_Arc::GeometryChanged() {
    RecalcGeometry();
    MarkModified();
}

void GL_Arc::SetArcCentre(double x, double y) {
    centre = {x, y};
    GeometryChanged();
}

void GL_Arc::SetRadiusY(double r) {
    radiusY = r;
    GeometryChanged();
}

void GL_Arc::SetRadiusX(double r) {
    radiusX = r;
    GeometryChanged();
}

void GL_Arc::SetTilt(double angle) {
    // The start and end angles stay as they are although they include the tilt, so the arc's ends
    // get new parameter angles. The tilt itself is not folded into 0 ... 2π.
    tilt = angle;
    GeometryChanged();
}

void GL_Arc::SetStartAngle(double angle) {
    startAngle = NormalizeAngle(angle);
    GeometryChanged();
}

void GL_Arc::SetEndAngle(double angle) {
    endAngle = NormalizeAngle(angle);
    GeometryChanged();
}

void GL_Arc::SetDirection(int32_t dir) {
    direction = dir;
    GeometryChanged();
}

void GL_Arc::SetClosure(int32_t how) {
    closure = how;
    MarkModified();
}

void GL_Arc::SetStartPoint(double x, double y) {
    startPoint = {x, y};
    // The angle is measured with the present centre, radii and tilt, so those have to be set
    // before the point. With a direction set, GeometryChanged then replaces the stored point by
    // the one on the ellipse.
    startAngle = AngleOf(x, y);
    GeometryChanged();
}

void GL_Arc::SetEndPoint(double x, double y) {
    endPoint = {x, y};
    endAngle = AngleOf(x, y);
    GeometryChanged();
}

void GL_Arc::MoveCentreTo(double x, double y) {
    // x and y are meant for the middle of the box, which for a partial arc is seldom the ellipse's
    // centre, so the centre moves by the difference. With a box from 0 to 10 and x = 20 it moves
    // by 15.
    centre.x += x - (GetBox().x1 + GetBox().x2) / 2;
    centre.y += y - (GetBox().y1 + GetBox().y2) / 2;
    GeometryChanged();
}

int32_t GL_Arc::NeedsUniformScale(int32_t mode) { return mode == RESIZE_AXES ? 1 : 0; }

// The end points go through the same map as the ellipse; where the map does
// not keep parameter angles (a mirror, a new tilt) the angles are taken from
// the mapped end points, and a mirror turns the direction over.
void GL_Arc::ScaleAxes(const Point& origin, double fx, double fy) {
    auto map = [&](Point& p) {
        p.x = origin.x + (p.x - origin.x) * fx;
        p.y = origin.y + (p.y - origin.y) * fy;
    };
    map(startPoint);
    map(endPoint);
    const bool keepsAngles =
        GL_Ellipse::ScaleFrame(centre, radiusX, radiusY, tilt, origin, fx, fy);
    // AngleOf reads the centre, radii and tilt, so this has to follow ScaleFrame.
    if (!keepsAngles) {
        startAngle = AngleOf(startPoint.x, startPoint.y);
        endAngle = AngleOf(endPoint.x, endPoint.y);
        // Only a single mirror reverses the sense: factors -1 and 1 turn it over, while -1 and -1
        // amount to a half turn and keep it.
        if (fx * fy < 0 && direction != ARCDIR_NONE)
            direction = Opposite(direction);
    }
    // RecalcGeometry does nothing without a direction, so the box is mapped here; min and max keep
    // its corners in order after a mirror.
    if (direction == ARCDIR_NONE) {
        Point p1 = GetP1(), p2 = GetP2();
        map(p1);
        map(p2);
        SetBox({std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x),
                std::max(p1.y, p2.y)});
    }
    GeometryChanged();
}

void GL_Arc::ScaleX(double x0, double f) { ScaleAxes({x0, centre.y}, f, 1.0); }

void GL_Arc::ScaleY(double y0, double f) { ScaleAxes({centre.x, y0}, 1.0, f); }

void GL_Arc::Scale(Point& origin, double f) { ScaleAxes(origin, f, f); }

void GL_Arc::Rotate(double angle) {
    // The turn is about GetCentre, not the ellipse's own centre, so it is read before
    // RecalcGeometry changes the box.
    const Point c = GetCentre();
    centre = RotatePoint(centre, c, angle);
    tilt += angle;
    // A whole turn runs from 0 to 2π: turned on, both ends would fall on
    // one angle, and the arc would shrink to nothing.
    if (std::fabs(endAngle - startAngle) != kTwoPi) {
        startAngle = NormalizeAngle(startAngle + angle);
        endAngle = NormalizeAngle(endAngle + angle);
    }
    RecalcGeometry();
    GL_Object::Rotate(angle);
}

// Swapping the ends and the direction together keeps the same points: increasing from 1 to 3
// becomes decreasing from 3 to 1. The box therefore needs no new sampling.
int32_t GL_Arc::Reverse() {
    std::swap(startAngle, endAngle);
    std::swap(startPoint, endPoint);
    direction = Opposite(direction);
    GL_Object::Reverse();
    return 1;
}

void GL_Arc::DrawContent(RenderBuffer* rb) {
    // The Y radius goes before the X radius here.
    rb->AddArc(direction, centre.x, centre.y, radiusY, radiusX, startAngle, endAngle, tilt);
    if (closure == ARCCLOSE_CHORD) {
        rb->ClosePath();
    } else if (closure == ARCCLOSE_PIE) {
        rb->LineTo(centre.x, centre.y);
        rb->ClosePath();
    }
}

void GL_Arc::Save(BaseSaver* saver) { saver->SaveArc(this); }

// Tells whether an angle lies strictly between the ends, the way the arc runs. Increasing from 5
// to 1 passes through 0, so 6 is covered and 3 is not. The ends themselves are excluded; Catch
// offers them as points.
bool GL_Arc::Covers(double m) const {
    if (direction == ARCDIR_INCREASING) {
        if (endAngle > startAngle)
            return startAngle < m && m < endAngle;
        return m < endAngle || m > startAngle;
    }
    if (endAngle < startAngle)
        return endAngle < m && m < startAngle;
    return m < startAngle || m > endAngle;
}

void GL_Arc::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double r = engine->GetRadius();
    const Point p{query->x, query->y};
    // A degenerate arc (a radius of 0) has no line to follow; its end points
    // still catch.
    if (radiusX != 0.0 && radiusY != 0.0) {
        // The search runs in the untilted frame, which leaves distances unchanged; only the point
        // offered is turned back.
        const Point q = RotatePoint(p, centre, -tilt);
        const double g = VectorAngle(q.x - centre.x, (q.y - centre.y) / AxisRatio());
        const Point n{centre.x + radiusX * std::cos(g), centre.y + radiusY * std::sin(g)};
        // Covers compares with angles that include the tilt, while g is the bare parameter angle.
        double m = g + tilt;
        if (m < 0)
            m += kTwoPi;
        if (m > kTwoPi)
            m -= kTwoPi;
        const double u = PointDistanceWithin(n, q, r);
        if (u > 0 && Covers(m))
            engine->Offer(this, SNAPKIND_LINE, 2, RotatePoint(n, centre, tilt), u, g, 0);
    }
    const Point s = PointAt(startAngle);
    const double ds = PointDistanceWithin(p, s, r);
    if (ds >= 0)
        engine->Offer(this, SNAPKIND_POINT, 1, s, ds, 0.0, CANDFLAG_OPEN_START);
    const Point e = PointAt(endAngle);
    const double de = PointDistanceWithin(p, e, r);
    if (de >= 0)
        engine->Offer(this, SNAPKIND_POINT, 2, e, de, 0.0, CANDFLAG_OPEN_END);
    GL_Object::Catch(query, engine, current);
}

void GL_Arc::DrawHandles(Object* display, RenderBuffer* view) {
    if (view == nullptr)
        return;
    const int32_t cx = view->ToPixelX(centre.x), cy = view->ToPixelY(centre.y);
    const int32_t ex = view->ToPixelX(endPoint.x), ey = view->ToPixelY(endPoint.y);
    DrawHandleCrossHook(display, view->ToPixelX(startPoint.x), view->ToPixelY(startPoint.y));
    DrawHandleCrossHook(display, ex, ey);
    DrawHandleCrossHook(display, cx, cy);
    DrawGuideLineHook(display, cx, cy, ex, ey);
}

ObjectTool* GL_Arc::GetEditTool() { return LookupEditTool(EDITOR_ARC, this); }
