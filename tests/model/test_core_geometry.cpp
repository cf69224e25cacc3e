/*
 * Pins down the geometry functions test by test, mostly with small tables whose rows hold the
 * inputs and the expected answer, so a new case is usually one more row. The distance searches
 * share a contract: a miss answers -1, and the segment and Bezier searches then leave the output
 * point as it was. BezierPoint is checked against hand values first and then serves as the
 * reference for flattening and for the nearest-sample search. Exact comparison is kept mainly for
 * constants, sentinels and results that must agree to the bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/Geometry.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Geometry, VectorAngle)
{
    // Angles run from 0 up to one turn and do not come back negative: (1, -1) gives 7 pi/4, not
    // -pi/4. The zero vector answers 0.
    struct Row {
        double dx, dy, angle;
    } rows[] = {
        {0, 0, 0.0},          {0, -1, 4.712388981},  {0, 1, 1.570796327}, {1, 0, 0.0},
        {-1, 0, 3.141592654}, {1, -1, 5.497787144},  {-1, -1, 3.926990817}, {-1, 1, 2.356194490},
        {1, 1, 0.785398163},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(VectorAngle(r.dx, r.dy), r.angle, 1e-6) << r.dx << "," << r.dy;
    // The four axis directions answer the constants exactly.
    EXPECT_EQ(VectorAngle(0, -2), kThreeHalfPi);
    EXPECT_EQ(VectorAngle(0, 2), kHalfPi);
    EXPECT_EQ(VectorAngle(-2, 0), kPi);
}

TEST(Geometry, MinAndMax)
{
    EXPECT_EQ(MinDouble(1.5, -2.0), -2.0);
    EXPECT_EQ(MaxDouble(1.5, -2.0), 1.5);
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MaxInt(3, -4), 3);
}

TEST(Geometry, SweepAngle)
{
    // Direction 2 sweeps upwards, 1 downwards, and the other values tried give 0. Crossing zero
    // adds or removes a turn: from 6.0 up to 0.5 is 0.5 + 2 pi - 6.0 = 0.783. Angles beyond a turn
    // are reduced first, so 7.0 down to 0.5 starts at 0.717 and sweeps -0.217. Equal angles give
    // no sweep, not a full turn.
    struct Row {
        int32_t direction;
        double from, to, sweep;
    } rows[] = {
        {2, 6.0, 0.5, 0.783185308},  {1, 0.5, 6.0, -0.783185308}, {3, 1, 2, 0.0},
        {2, -0.5, 0.5, 1.0},         {2, 0.5, 6.0, 5.5},          {1, 6.0, 0.5, -5.5},
        {0, 1, 2, 0.0},              {2, 1.0, 1.0, 0.0},          {1, 7.0, 0.5, -0.216814692},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(SweepAngle(r.direction, r.from, r.to), r.sweep, 1e-6)
            << r.direction << " " << r.from << " " << r.to;
}

TEST(Geometry, AngleOrder)
{
    // Order 1 means that b is met on the way up from a to c, wrapping past zero where needed; 2
    // means it is not. For 5, 0.5, 1 the unwrapped angles are 5, 6.78 and 7.28, so the order is 1.
    struct Row {
        double a, b, c;
        int32_t order;
    } rows[] = {{1, 2, 3, 1}, {3, 2, 1, 2}, {5, 6, 1, 1}, {5, 3, 1, 2}, {1, 5, 3, 2}, {5, 0.5, 1, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(AngleOrder(r.a, r.b, r.c), r.order) << r.a << " " << r.b << " " << r.c;
}

TEST(Geometry, PointDistanceWithinIsStrict)
{
    Point p{0, 0}, q{3, 4};
    EXPECT_DOUBLE_EQ(PointDistanceWithin(p, q, 5.0001), 5.0);
    // The distance is exactly 5 and must be below the tolerance, so a tolerance of 5 misses, and
    // one of 0 misses even the same point.
    EXPECT_EQ(PointDistanceWithin(p, q, 5.0), -1.0);
    EXPECT_EQ(PointDistanceWithin(p, p, 0.1), 0.0);
    EXPECT_EQ(PointDistanceWithin(p, p, 0.0), -1.0);
}

TEST(Geometry, SegmentDistanceWithin)
{
    // The foot must fall on the segment, and the ends do not catch around themselves: (11, 1) is
    // 1.41 from (10, 0) and still misses with tolerance 2. On the slope with tolerance 1, a
    // distance of 1.41 hits and 2.83 misses.
    struct Row {
        Point p, a, b;
        double tol;
        double distance; // -1: no hit
        Point foot;
    } rows[] = {
        {{5, 1}, {0, 0}, {10, 0}, 2, 1.0, {5, 0}},
        {{11, 1}, {0, 0}, {10, 0}, 2, -1, {}},
        {{5, 3}, {0, 0}, {10, 0}, 2, -1, {}},        // too far from a horizontal segment
        {{10, -1}, {10, 0}, {0, 0}, 2, 1.0, {10, 0}}, // reversed, end inclusive
        {{1, 5}, {0, 0}, {0, 10}, 2, 1.0, {0, 5}},    // vertical
        {{1, 11}, {0, 10}, {0, 0}, 2, -1, {}},
        {{0, 2}, {-5, -5}, {5, 5}, 1, std::sqrt(2.0), {1, 1}}, // sloping: twice the tolerance
        {{0, 4}, {-5, -5}, {5, 5}, 1, -1, {}},
        {{7, 7.5}, {-5, -5}, {5, 5}, 5, -1, {}},     // foot beyond the end
    };
    for (const Row& r : rows) {
        Point foot{-99, -99};
        double d = SegmentDistanceWithin(r.p, r.a, r.b, foot, r.tol);
        SCOPED_TRACE(::testing::Message() << "p " << r.p.x << "," << r.p.y);
        if (r.distance < 0) {
            EXPECT_EQ(d, -1.0);
            EXPECT_EQ(foot.x, -99); // untouched
        } else {
            EXPECT_NEAR(d, r.distance, 1e-9);
            EXPECT_NEAR(foot.x, r.foot.x, 1e-9);
            EXPECT_NEAR(foot.y, r.foot.y, 1e-9);
        }
    }
}

TEST(Geometry, PerpendicularFoot)
{
    // The line through a and b has no ends here: for (-4, 0) on the diagonal the parameter is (-4
    // + 0) / 2 = -2, which gives (-2, -2).
    struct Row {
        Point a, b, p, foot;
    } rows[] = {
        {{2, 0}, {2, 10}, {3, 7}, {2, 7}},
        {{0, 4}, {9, 4}, {3, 7}, {3, 4}},
        {{0, 0}, {1, 1}, {4, 0}, {2, 2}},
        {{0, 0}, {1, 1}, {-4, 0}, {-2, -2}}, // outside the segment
    };
    for (const Row& r : rows) {
        Point f = PerpendicularFoot(r.a, r.b, r.p);
        EXPECT_NEAR(f.x, r.foot.x, 1e-9);
        EXPECT_NEAR(f.y, r.foot.y, 1e-9);
    }
}

TEST(Geometry, RotatePoint)
{
    // A positive angle turns the x axis towards the y axis. In the third row the offset (2, 0)
    // from the centre turns into (0, -2), and adding (1, 1) gives (1, -1).
    struct Row {
        Point p, c;
        double angle;
        Point result;
    } rows[] = {
        {{2, 0}, {0, 0}, kHalfPi, {0, 2}},
        {{2, 0}, {0, 0}, kPi, {-2, 0}},
        {{3, 1}, {1, 1}, -kHalfPi, {1, -1}},
        {{1, 1}, {1, 1}, 1.0, {1, 1}},
    };
    for (const Row& r : rows) {
        Point q = RotatePoint(r.p, r.c, r.angle);
        EXPECT_NEAR(q.x, r.result.x, 1e-8);
        EXPECT_NEAR(q.y, r.result.y, 1e-8);
    }
}

TEST(Geometry, BezierPoint)
{
    const Point cubic[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // At 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x is 10 * 4/8 and y is 10 * 6/8.
    Point mid = BezierPoint(cubic, 4, 0.5);
    EXPECT_NEAR(mid.x, 5.0, 1e-12);
    EXPECT_NEAR(mid.y, 7.5, 1e-12);
    Point start = BezierPoint(cubic, 4, 0.0);
    EXPECT_EQ(start.x, 0.0);
    Point one = BezierPoint(cubic, 1, 0.7);
    EXPECT_EQ(one.x, 0.0);
    EXPECT_EQ(one.y, 0.0);
    Point none = BezierPoint(cubic, 0, 0.5);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(BezierPoint(nullptr, 4, 0.5).x, 0.0);
}

TEST(Geometry, BezierPointServesMoreControlPointsThanTheStackCopyHolds)
{
    // A straight line through 1200 evenly spaced control points stays on
    // the line; the old fixed copy of 500 points would have overflowed.
    std::vector<Point> ctrl(1200);
    for (size_t i = 0; i < ctrl.size(); ++i)
        ctrl[i] = {static_cast<double>(i), 2.0 * i};
    Point p = BezierPoint(ctrl.data(), static_cast<int32_t>(ctrl.size()), 0.25);
    EXPECT_NEAR(p.y, 2.0 * p.x, 1e-6);
    EXPECT_NEAR(p.x, 0.25 * 1199, 1e-6);
}

TEST(Geometry, FlattenBezier)
{
    const Point ctrl[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // Starts with stale points, so a size of 100 shows that they were replaced, not added to.
    std::vector<Point> out(3, Point{7, 7});
    ASSERT_EQ(FlattenBezier(ctrl, 4, out), 100);
    ASSERT_EQ(out.size(), 100u);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[0].y, 0.0);
    // The last point is the exact end of the curve, while inner point i lies at i / 100. Index 98
    // is at 0.98, so the final parameter step is twice as long.
    EXPECT_EQ(out[99].x, 10.0);
    EXPECT_EQ(out[99].y, 0.0);
    EXPECT_NEAR(out[49].x, 4.85002, 1e-5); // de Casteljau at t = 0.49
    EXPECT_NEAR(out[49].y, 7.497, 1e-3);
    EXPECT_NEAR(out[1].x, BezierPoint(ctrl, 4, 0.01).x, 1e-12);
    EXPECT_NEAR(out[98].x, BezierPoint(ctrl, 4, 0.98).x, 1e-12);

    // A reused vector keeps its storage.
    const Point* storage = out.data();
    FlattenBezier(ctrl, 4, out);
    EXPECT_EQ(out.data(), storage);
}

TEST(Geometry, BezierDistanceWithin)
{
    const Point ctrl[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The curve peaks at (5, 7.5), 0.1 below the first point and 1.5 below the second. For the
    // last row the sample at 0.001 has y = 30 * 0.001 * 0.999, about 0.03, which is 0.029 away.
    struct Row {
        Point p;
        double tol;
        bool hit;
    } rows[] = {
        {{5, 7.6}, 0.5, true},
        {{5, 9}, 0.5, false},
        {{0, 0}, 0.0, false},  // zero tolerance never finds a hit
        {{0, 0}, -1.0, false}, // nor does a negative one
        {{0, 0.001}, 0.1, true}, // near the unsampled end: the first inner sample
    };
    for (const Row& r : rows) {
        Point nearest{-1, -1};
        double d = BezierDistanceWithin(ctrl, 4, r.p, nearest, r.tol);
        SCOPED_TRACE(::testing::Message() << r.p.x << "," << r.p.y << " tol " << r.tol);
        if (!r.hit) {
            EXPECT_EQ(d, -1.0);
            EXPECT_EQ(nearest.x, -1.0);
        } else {
            EXPECT_GE(d, 0.0);
            EXPECT_LT(d, r.tol);
            EXPECT_NEAR(std::hypot(nearest.x - r.p.x, nearest.y - r.p.y), d, 1e-12);
        }
    }
}

// The search passes over samples that cannot come within reach; what it
// answers is what trying all 999 samples answers, to the bit, for curves of
// every degree, points on, near and far from them, and tight and loose
// tolerances.
TEST(Geometry, BezierDistanceWithinAnswersWhatEverySampleAnswers)
{
    // A fixed start makes every run replay the same curves, so a failing round can be found again.
    uint32_t state = 11;
    auto uniform = [&](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    };
    int hits = 0;
    for (int round = 0; round < 3000; ++round) {
        // The fraction drawn stays below 1, so uniform(0, 6) truncates to 0 to 5; n is then 2 to 7
        // and fits ctrl.
        const int32_t n = 2 + int32_t(uniform(0, 6));
        Point ctrl[8];
        // Braces evaluate left to right, so x is drawn before y; function arguments would leave
        // that order open and could change the curves.
        for (int32_t k = 0; k < n; ++k)
            ctrl[k] = Point{uniform(-50, 50), uniform(-50, 50)};
        const Point on = BezierPoint(ctrl, n, uniform(0, 1));
        // Some points off the control points' box, which no sample reaches.
        const double off = round % 4 == 0 ? 25.0 : 3.0;
        const Point p{on.x + uniform(-off, off), on.y + uniform(-off, off)};
        const double tolerance = round % 3 == 0 ? uniform(0.01, 0.5) : uniform(0.5, 6);
        bool found = false;
        // Wide enough that the tolerance alone decides the first hit; after that the strict
        // comparison keeps the earliest of equally near samples.
        double best = 2.0 * tolerance;
        Point expected{};
        for (int32_t i = 1; i <= 999; ++i) {
            const Point q = BezierPoint(ctrl, n, i / 1000.0);
            // The result is compared exactly below, and std::hypot may round the last bit
            // differently.
            const double d = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
            if (d < tolerance && d < best) {
                best = d;
                expected = q;
                found = true;
            }
        }
        Point nearest{};
        const double d = BezierDistanceWithin(ctrl, n, p, nearest, tolerance);
        ASSERT_EQ(d, found ? best : -1.0) << "round " << round;
        if (found) {
            ++hits;
            ASSERT_EQ(nearest.x, expected.x) << "round " << round;
            ASSERT_EQ(nearest.y, expected.y) << "round " << round;
        }
    }
    // Guards against passing on misses alone: over a third of the 3000 rounds must hit.
    EXPECT_GT(hits, 1000);
}

TEST(Geometry, GradientVectorForAngle)
{
    // The vector passes through the middle of the w by h box and ends on its border: angle 0 on a
    // 2 by 1 box runs from (0, 0.5) to (2, 0.5), and pi/4 on a square joins opposite corners.
    struct Row {
        double angle, w, h;
        GradientVector v;
    } rows[] = {
        {0, 1, 1, {0, 0.5, 1, 0.5}},
        {kHalfPi, 1, 1, {0.5, 0, 0.5, 1}},
        {kPi, 1, 1, {1, 0.5, 0, 0.5}},
        {0, 2, 1, {0, 0.5, 2, 0.5}},
        {kHalfPi, 1, 4, {0.5, 0, 0.5, 4}},
        {kPi / 4, 1, 1, {0, 0, 1, 1}},
    };
    for (const Row& r : rows) {
        GradientVector v = GradientVectorForAngle(r.angle, r.w, r.h);
        SCOPED_TRACE(::testing::Message() << r.angle << " " << r.w << "x" << r.h);
        EXPECT_NEAR(v.x1, r.v.x1, 1e-8);
        EXPECT_NEAR(v.y1, r.v.y1, 1e-8);
        EXPECT_NEAR(v.x2, r.v.x2, 1e-8);
        EXPECT_NEAR(v.y2, r.v.y2, 1e-8);
    }
}

TEST(Geometry, SplineSegmentToBezier)
{
    // Each control point lies 5 from its end, half the segment's length of 10, along the chord
    // between that end's neighbours. In the last row the chord at p1 is (10, -10), and its unit
    // vector times 5 is (3.54, -3.54).
    struct Row {
        Point previous, p1, p2, next;
        Point c1, c2;
    } rows[] = {
        {{0, 0}, {0, 0}, {10, 0}, {20, 0}, {5, 0}, {5, 0}},
        // ends of an open curve: the end point stands in for the neighbour
        {{0, 0}, {0, 0}, {0, 10}, {0, 10}, {0, 5}, {0, 5}},
        // the tangent at p1 follows the chord previous -> p2
        {{0, 10}, {0, 0}, {10, 0}, {20, 0}, {3.5355339, -3.5355339}, {5, 0}},
    };
    for (const Row& r : rows) {
        BezierSegment s;
        SplineSegmentToBezier(r.previous, r.p1, r.p2, r.next, s);
        EXPECT_EQ(s.start.x, r.p1.x);
        EXPECT_EQ(s.end.x, r.p2.x);
        EXPECT_NEAR(s.control1.x, r.c1.x, 1e-6);
        EXPECT_NEAR(s.control1.y, r.c1.y, 1e-6);
        EXPECT_NEAR(s.control2.x, r.c2.x, 1e-6);
        EXPECT_NEAR(s.control2.y, r.c2.y, 1e-6);
    }
}

TEST(Geometry, HelpersWithoutCallers)
{
    EXPECT_EQ(IdentityInt(-17), -17);
    const Point square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    double angles[4];
    EXPECT_EQ(QuadrilateralEdgeAngles(square, angles), 0);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], kHalfPi);
    EXPECT_EQ(angles[2], kPi);
    EXPECT_EQ(angles[3], kThreeHalfPi);
}

TEST(Geometry, SvgArcEndpointToCentre)
{
    // In the third row the end points are 4 apart, so radius 1 grows to 2. For the quarter,
    // circles of radius 1 through (1, 0) and (0, 1) have centres (0, 0) and (1, 1); with a
    // positive sweep the large flag picks the second, covering 3 pi/2. Clearing the sweep flag
    // makes the angle negative.
    struct Row {
        double x1, y1, x2, y2, rx, ry, rot;
        bool large, sweep;
        bool ok;
        double cx, cy, rxOut, sweepAngle;
    } rows[] = {
        // half circle of radius 1 from (0,0) to (2,0): centre (1,0)
        {0, 0, 2, 0, 1, 1, 0, false, true, true, 1, 0, 1, kPi},
        {0, 0, 2, 0, 1, 1, 0, false, false, true, 1, 0, 1, -kPi},
        // radii too small: grown to reach the end points
        {0, 0, 4, 0, 1, 1, 0, false, true, true, 2, 0, 2, kPi},
        // quarter circle: the small arc's centre depends on the flags
        {1, 0, 0, 1, 1, 1, 0, false, true, true, 0, 0, 1, kHalfPi},
        {1, 0, 0, 1, 1, 1, 0, true, true, true, 1, 1, 1, 3 * kHalfPi},
        // no ellipse: a zero radius or coinciding end points
        {0, 0, 2, 0, 0, 1, 0, false, true, false, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 1, 0, false, true, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SvgArcCentreForm d;
        SvgArcCentreFormF f;
        bool ok = SvgArcToCentre(r.x1, r.y1, r.x2, r.y2, r.rx, r.ry, r.rot, r.large, r.sweep, d);
        bool okF = SvgArcToCentreF(float(r.x1), float(r.y1), float(r.x2), float(r.y2), float(r.rx), float(r.ry),
                                   float(r.rot), r.large, r.sweep, f);
        SCOPED_TRACE(::testing::Message() << "to " << r.x2 << "," << r.y2 << " large " << r.large);
        ASSERT_EQ(ok, r.ok);
        ASSERT_EQ(okF, r.ok);
        if (!r.ok)
            continue;
        EXPECT_NEAR(d.cx, r.cx, 1e-9);
        EXPECT_NEAR(d.cy, r.cy, 1e-9);
        EXPECT_NEAR(d.rx, r.rxOut, 1e-9);
        EXPECT_NEAR(d.sweep, r.sweepAngle, 1e-6);
        EXPECT_NEAR(f.cx, r.cx, 1e-4);
        EXPECT_NEAR(f.cy, r.cy, 1e-4);
        EXPECT_NEAR(f.sweep, r.sweepAngle, 1e-4);
        // the start angle leads from the centre to the start point
        EXPECT_NEAR(d.cx + d.rx * std::cos(d.startAngle), r.x1, 1e-9);
        EXPECT_NEAR(d.cy + d.ry * std::sin(d.startAngle), r.y1, 1e-9);
    }
}

TEST(Geometry, NonFiniteNumbersAreRecognisedAndNeverHang)
{
    EXPECT_TRUE(IsFinite(1.0));
    EXPECT_FALSE(IsFinite(kNaN));
    EXPECT_FALSE(IsFinite(kInf));
    EXPECT_TRUE(AllFinite({1.0, -2.0, 0.0}));
    EXPECT_FALSE(AllFinite({1.0, kNaN}));
    EXPECT_FALSE(IsFinite(Point{0, -kInf}));

    // Total functions: NaN in, no crash, no endless loop, no false hit.
    const Point ctrl[] = {{0, 0}, {kNaN, 1}, {2, 2}, {3, 3}};
    Point nearest;
    // Comparing with NaN is false, so no sample can count as near enough and a miss is due.
    EXPECT_EQ(BezierDistanceWithin(ctrl, 4, Point{0, 0}, nearest, kNaN), -1.0);
    EXPECT_EQ(BezierDistanceWithin(ctrl, 4, Point{kNaN, 0}, nearest, 1.0), -1.0);
    std::vector<Point> out;
    EXPECT_EQ(FlattenBezier(ctrl, 4, out), 100);
    // NaN is unequal to itself, so this demands that SweepAngle pass a NaN on and not hide it
    // behind a number.
    EXPECT_EQ(SweepAngle(2, kNaN, 1.0) == SweepAngle(2, kNaN, 1.0), false);
    Point foot;
    EXPECT_EQ(SegmentDistanceWithin(Point{kNaN, 0}, Point{0, 0}, Point{1, 1}, foot, 1.0), -1.0);
    EXPECT_EQ(PointDistanceWithin(Point{kNaN, 0}, Point{0, 0}, 1.0), -1.0);
    (void)VectorAngle(kNaN, kInf);
    (void)GradientVectorForAngle(kNaN, 0.0, 0.0);
}
