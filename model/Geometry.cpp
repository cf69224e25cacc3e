#include "model/Geometry.h"

#include <algorithm>
#include <cmath>

// The direction of a vector, from 0 up to one turn. The axes are answered first, which keeps them
// exact and avoids dividing by zero; a zero vector gives 0. atan covers only the right half plane,
// so the left half gets half a turn more: (-1, -1) gives pi/4 + pi = 5pi/4, and (1, -1) gives
// -pi/4 + 2pi = 7pi/4.
double VectorAngle(double dx, double dy)
{
    if (dx == 0.0 && dy < 0.0)
        return kThreeHalfPi;
    if (dx == 0.0 && dy > 0.0)
        return kHalfPi;
    if (dy == 0.0 && dx > 0.0)
        return 0.0;
    if (dy == 0.0 && dx < 0.0)
        return kPi;
    double a = dx != 0.0 ? std::atan(dy / dx) : 0.0;
    if (dx < 0.0)
        a += kPi;
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

double MinDouble(double a, double b)
{
    return a < b ? a : b;
}

double MaxDouble(double a, double b)
{
    return a > b ? a : b;
}

int32_t MinInt(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t MaxInt(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

// One wrap only: callers hand in angles that are at most one turn off.
static double WrapOnceIntoTurn(double a)
{
    if (a < 0.0)
        return a + kTwoPi;
    // Exactly one turn is kept and not folded to 0, so a sweep from 0 to a full turn stays a full
    // turn.
    if (a > kTwoPi)
        return a - kTwoPi;
    return a;
}

// Direction 2 gives a sweep of 0 or more, direction 1 one of 0 or less, other values 0. From 3pi/2
// to pi/2, direction 2 gives -pi + 2pi = pi and direction 1 gives -pi. Equal angles give 0.
double SweepAngle(int32_t direction, double from, double to)
{
    from = WrapOnceIntoTurn(from);
    to = WrapOnceIntoTurn(to);
    if (direction == 2) {
        double s = to - from;
        return from > to ? s + kTwoPi : s;
    }
    if (direction == 1) {
        double s = to - from;
        return from < to ? s - kTwoPi : s;
    }
    return 0.0;
}

// Answers 1 when a, b, c follow each other with rising angle, also across the zero direction: 6,
// 0.5, 1 is such a case. Everything else is 2, ties included.
int32_t AngleOrder(double a, double b, double c)
{
    if (a < b && b < c)
        return 1;
    if (a > b && b > c)
        return 2;
    if (a > c && (b > a || b < c))
        return 1;
    return 2;
}

// Plain square roots rather than hypot: these run for every object near the
// pointer on every mouse move, and drawing coordinates never come near the
// range where the squares could overflow.
static double Distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double PointDistanceWithin(const Point& p, const Point& q, double tolerance)
{
    double d = Distance(q.x - p.x, q.y - p.y);
    // A distance equal to the tolerance is already a miss.
    return d < tolerance ? d : -1.0;
}

static bool Between(double v, double a, double b)
{
    // The bounds may come in either order, and both ends count as inside.
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// The offset along x from a of the foot of the perpendicular from p onto the
// sloping line a–b; the foot is (a.x + d, a.y + d/m) with m = dx/dy.
static double SlopingFootOffset(const Point& a, const Point& b, const Point& p, double& m)
{
    // The line must be neither level nor upright, or this divides by zero; callers deal with those
    // first. For a = (0, 0), b = (4, 2), p = (3, 4), m is 2 and the offset (3 + 2) * 2 / 2.5 = 4,
    // so the foot is (4, 2).
    m = (a.x - b.x) / (a.y - b.y);
    return ((p.x - a.x) + (p.y - a.y) / m) * m / (m + 1.0 / m);
}

// Counts only feet that lie on the segment itself; past its ends the answer is -1 even if an end
// is close. foot is written only on a hit.
double SegmentDistanceWithin(const Point& p, const Point& a, const Point& b, Point& foot, double tolerance)
{
    if (a.y == b.y) {
        double d = std::fabs(a.y - p.y);
        if (Between(p.x, a.x, b.x) && d < tolerance) {
            foot = {p.x, a.y};
            return d;
        }
    } else if (a.x == b.x) {
        double d = std::fabs(a.x - p.x);
        if (Between(p.y, a.y, b.y) && d < tolerance) {
            foot = {a.x, p.y};
            return d;
        }
    } else {
        double m = 0.0;
        double d = SlopingFootOffset(a, b, p, m);
        Point f{a.x + d, a.y + d / m};
        double dist = Distance(p.x - f.x, p.y - f.y);
        // Sloping segments are accepted up to twice the tolerance, so a caller that filters by a
        // box first needs that wider margin.
        if (dist < 2.0 * tolerance && Between(f.x, a.x, b.x) && Between(f.y, a.y, b.y)) {
            foot = f;
            return dist;
        }
    }
    return -1.0;
}

// Goes through polar form, where a positive angle turns from +x towards +y: (2, 0) about (1, 0) by
// pi/2 lands on (1, 1), up to rounding. A point on the centre has radius 0 and stays there.
Point RotatePoint(const Point& p, const Point& centre, double angle)
{
    double dx = p.x - centre.x;
    double dy = p.y - centre.y;
    double r = std::hypot(dx, dy);
    double a = VectorAngle(dx, dy) + angle;
    return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
}

// Works on the endless line through a and b, so the foot may lie outside the segment. The two axis
// cases keep SlopingFootOffset from dividing by zero.
Point PerpendicularFoot(const Point& a, const Point& b, const Point& p)
{
    if (a.y == b.y)
        return {p.x, a.y};
    if (a.x == b.x)
        return {a.x, p.y};
    double m = 0.0;
    double d = SlopingFootOffset(a, b, p, m);
    return {a.x + d, a.y + d / m};
}

// A point without default initialisers, so that the working copy below is
// not cleared on every call.
struct RawPoint {
    double x;
    double y;
};

// de Casteljau's construction in place on a working copy of n points.
static Point DeCasteljau(RawPoint* work, int32_t n, double t)
{
    // Each pass blends neighbours and leaves one point fewer. Going upwards, work[i + 1] is still
    // the old value when work[i] needs it. For x values 0, 10, 20 at t = 0.5 the passes give 5, 15
    // and then 10.
    for (int32_t count = n; count > 1; --count) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            work[i].x += (work[i + 1].x - work[i].x) * t;
            work[i].y += (work[i + 1].y - work[i].y) * t;
        }
    }
    return {work[0].x, work[0].y};
}

static void CopyToWork(const Point* ctrl, int32_t n, RawPoint* work)
{
    for (int32_t i = 0; i < n; ++i)
        work[i] = {ctrl[i].x, ctrl[i].y};
}

Point BezierPoint(const Point* ctrl, int32_t n, double t)
{
    if (!ctrl || n <= 0)
        return {};
    // Short curves use the stack, which spares an allocation per evaluated point.
    if (n <= kBezierStackPoints) {
        RawPoint work[kBezierStackPoints];
        CopyToWork(ctrl, n, work);
        return DeCasteljau(work, n, t);
    }
    // No caller has curves this long; they are served, only not for free.
    std::vector<RawPoint> work(static_cast<size_t>(n));
    CopyToWork(ctrl, n, work.data());
    return DeCasteljau(work.data(), n, t);
}

int32_t FlattenBezier(const Point* ctrl, int32_t n, std::vector<Point>& out)
{
    out.resize(kFlattenedBezierPoints);
    // Without a curve the list is filled with default points and the count is the same, so the
    // count does not tell success.
    if (!ctrl || n <= 0) {
        std::fill(out.begin(), out.end(), Point{});
        return kFlattenedBezierPoints;
    }
    out[0] = ctrl[0];
    // The step of 1/100 belongs to kFlattenedBezierPoints, so change both together. The end points
    // are copied rather than evaluated, which keeps them exact.
    for (int32_t i = 1; i < kFlattenedBezierPoints - 1; ++i)
        out[i] = BezierPoint(ctrl, n, i / 100.0);
    out[kFlattenedBezierPoints - 1] = ctrl[n - 1];
    return kFlattenedBezierPoints;
}

double BezierDistanceWithin(const Point* ctrl, int32_t n, const Point& p, Point& nearest, double tolerance)
{
    if (!ctrl || n <= 0)
        return -1.0;
    bool found = false;
    double best = 2.0 * tolerance;
    // The curve moves at most this far from one sample to the next (its
    // speed is a mean of the control polygon's sides, times the degree), so
    // the samples that follow one far from the point are passed over until
    // one of them could come within reach: the same samples decide, at the
    // cost of those near the point.
    double side = 0.0;
    for (int32_t k = 0; k + 1 < n; ++k)
        side = std::max(side, Distance(ctrl[k + 1].x - ctrl[k].x, ctrl[k + 1].y - ctrl[k].y));
    const double step = side * (n - 1) / 1000.0;
    for (int32_t i = 1; i <= 999;) {
        Point q = BezierPoint(ctrl, n, i / 1000.0);
        double d = Distance(q.x - p.x, q.y - p.y);
        if (d < tolerance && d < best) {
            best = d;
            nearest = q;
            found = true;
        }
        // A margin for the rounding of the samples themselves.
        const double gap = (d - std::min(best, tolerance)) * (1.0 - 1e-9) - 1e-9 * (1.0 + side);
        const double steps = step > 0.0 && gap > 0.0 ? std::floor(gap / step) : 1.0;
        i += steps >= 1.0 ? int32_t(std::min(steps, 1000.0)) : 1;
    }
    return found ? best : -1.0;
}

GradientVector GradientVectorForAngle(double angle, double width, double height)
{
    double w = width;
    double h = height;
    // Scales the box so that its shorter side is 1: 200 by 100 becomes 2 by 1.
    if (w < h) {
        h = h / w;
        w = 1.0;
    } else {
        w = w / h;
        h = 1.0;
    }
    double c = std::cos(angle);
    double s = std::sin(angle);
    // The longest vector in this direction that fits the box, centred below. At angle 0 the sine
    // gives an infinite second term, so min takes the first: 2 by 1 yields (0, 0.5) to (2, 0.5).
    double scale = std::min(w / std::fabs(c), h / std::fabs(s));
    double dx = c * scale;
    double dy = s * scale;
    return {(w - dx) / 2.0, (h - dy) / 2.0, (w + dx) / 2.0, (h + dy) / 2.0};
}

void SplineSegmentToBezier(const Point& previous, const Point& p1, const Point& p2, const Point& next,
                           BezierSegment& out)
{
    out.start = p1;
    out.end = p2;
    // The tangent at p1 runs from previous to p2, the one at p2 from p1 to next. Neighbouring
    // segments thus share a direction at their common point, and the joint is smooth. Both handles
    // are half the chord long.
    double alpha = VectorAngle(p2.x - previous.x, p2.y - previous.y);
    double beta = VectorAngle(next.x - p1.x, next.y - p1.y);
    double half = std::hypot(p2.x - p1.x, p2.y - p1.y) / 2.0;
    out.control1 = {p1.x + half * std::cos(alpha), p1.y + half * std::sin(alpha)};
    out.control2 = {p2.x - half * std::cos(beta), p2.y - half * std::sin(beta)};
}

int32_t IdentityInt(int32_t value)
{
    return value;
}

int32_t QuadrilateralEdgeAngles(const Point corners[4], double angles[4])
{
    for (int i = 0; i < 4; ++i) {
        const Point& a = corners[i];
        // The modulo closes the outline: side 3 runs from corner 3 to corner 0.
        const Point& b = corners[(i + 1) % 4];
        angles[i] = VectorAngle(b.x - a.x, b.y - a.y);
    }
    return 0;
}

// Signed angle from (ux, uy) to (vx, vy).
template <typename T>
static T AngleBetween(T ux, T uy, T vx, T vy)
{
    // atan2 of cross and dot product needs no unit vectors and gives the shorter way round,
    // between -pi and pi.
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// Turns an arc given by its end points into centre, radii, start angle and sweep. T sets the
// precision of every step. Equal end points or a zero radius return false and leave out untouched.
template <typename T, typename Form>
static bool ArcToCentre(T x1, T y1, T x2, T y2, T rx, T ry, T rotationDegrees, bool largeArc, bool sweep,
                        Form& out)
{
    if (x1 == x2 && y1 == y2)
        return false;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == T(0) || ry == T(0))
        return false;

    const T pi = T(kPi);
    T phi = rotationDegrees * pi / T(180);
    T cosPhi = std::cos(phi);
    T sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes. With the chord's midpoint as origin, the
    // start is (xp, yp) and the end (-xp, -yp).
    T dx = (x1 - x2) / T(2);
    T dy = (y1 - y2) / T(2);
    T xp = cosPhi * dx + sinPhi * dy;
    T yp = -sinPhi * dx + cosPhi * dy;

    T lambda = (xp * xp) / (rx * rx) + (yp * yp) / (ry * ry);
    // Radii too small to span the chord grow until they just do: radii of 1 with ends 4 apart give
    // lambda 4, so both become 2.
    if (lambda > T(1)) {
        T grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }

    T rx2 = rx * rx;
    T ry2 = ry * ry;
    T denominator = rx2 * yp * yp + ry2 * xp * xp;
    T q = denominator != T(0) ? (rx2 * ry2 - rx2 * yp * yp - ry2 * xp * xp) / denominator : T(0);
    // For grown radii q is 0 in theory; rounding can push it just below, and the max keeps the
    // root from becoming NaN.
    T c = std::sqrt(std::max(q, T(0)));
    // Two centres fit, mirrored about the chord's midpoint; the sign picks the one that suits both
    // flags.
    if (largeArc == sweep)
        c = -c;
    T cxp = c * rx * yp / ry;
    T cyp = -c * ry * xp / rx;

    // Turns the centre back and moves it from the chord's midpoint to drawing coordinates.
    out.cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / T(2);
    out.cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / T(2);
    out.rx = rx;
    out.ry = ry;

    T ux = (xp - cxp) / rx;
    T uy = (yp - cyp) / ry;
    T vx = (-xp - cxp) / rx;
    T vy = (-yp - cyp) / ry;
    out.startAngle = AngleBetween(T(1), T(0), ux, uy);
    T delta = AngleBetween(ux, uy, vx, vy);
    // The sweep flag settles the sign, so a wrong one is moved by a full turn: pi/2 with sweep off
    // becomes -3pi/2.
    if (!sweep && delta > T(0))
        delta -= T(2) * pi;
    else if (sweep && delta < T(0))
        delta += T(2) * pi;
    out.sweep = delta;
    return true;
}

bool SvgArcToCentre(double x1, double y1, double x2, double y2, double rx, double ry, double rotationDegrees,
                    bool largeArc, bool sweep, SvgArcCentreForm& out)
{
    return ArcToCentre<double>(x1, y1, x2, y2, rx, ry, rotationDegrees, largeArc, sweep, out);
}

// Calculates in float throughout, so its results can differ from the double version rounded to
// float.
bool SvgArcToCentreF(float x1, float y1, float x2, float y2, float rx, float ry, float rotationDegrees,
                     bool largeArc, bool sweep, SvgArcCentreFormF& out)
{
    return ArcToCentre<float>(x1, y1, x2, y2, rx, ry, rotationDegrees, largeArc, sweep, out);
}
