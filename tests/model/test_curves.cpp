/*
 * Checks how splines and Bezier curves are caught by the pointer, drawn, copied and edited. The
 * catching tests build a curve, send a pointer position through CatchAt and pick the answers of
 * one kind with OfKind, then compare numbers, flags and distances. For splines the segments come
 * from ForEachSplineSegment, so what can be caught is held against what is drawn. The drawing
 * tests count the vertices that reach the path of a RenderBuffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/GL_Bezier.h"
#include "model/GL_Project.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "render/SplineSegments.h"
#include "model/SnapQuery.h"

#include "shape_test_support.h"

namespace {

using namespace shape_test;

// Adds to the points already there and does not clear them first.
void SetPoints(GL_Polygon& poly, const std::vector<Point>& pts) {
    for (const Point& p : pts)
        poly.AddPoint(p.x, p.y);
}

double Distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The number of the side whose chord midpoint lies nearest to p: the side
// from point j to j + 1 is j + 1, the closing one the point count.
int32_t NearestChord(const std::vector<Point>& pts, bool closed, const Point& p) {
    const int32_t n = static_cast<int32_t>(pts.size());
    int32_t best = 0;
    double bestDistance = 1e300;
    // When closed, the last round pairs point n - 1 with point 0 through the modulo and numbers
    // that side n. On equal distances the lower number stays, and an open outline with fewer than
    // two points gives 0.
    for (int32_t j = 0; j < (closed ? n : n - 1); ++j) {
        const Point& a = pts[j];
        const Point& b = pts[(j + 1) % n];
        const double d = Distance(p, {(a.x + b.x) / 2, (a.y + b.y) / 2});
        if (d < bestDistance) {
            bestDistance = d;
            best = j + 1;
        }
    }
    return best;
}

struct SplineCase {
    const char* name;
    std::vector<Point> points;
    bool closed;
    std::vector<int32_t> segmentIds;
};

// The pointer is put on the middle of every segment the curve is drawn with;
// the spline must answer each with the number of the side it spans.
TEST(SplineSegments, EachDrawnSegmentIsCaughtUnderItsOwnNumber) {
    const std::vector<Point> zigzag = {{0, 0}, {100, 50}, {200, 0}, {300, 50}, {400, 0}};
    // Closing adds a fourth segment to the four-point outline but nothing to the three-point one,
    // and two points give no segment at all.
    const SplineCase cases[] = {
        {"two points", {{0, 0}, {100, 0}}, false, {}},
        {"three points", {{0, 0}, {100, 50}, {200, 0}}, false, {1, 2}},
        {"three points, closed", {{0, 0}, {100, 50}, {200, 0}}, true, {1, 2}},
        {"four points, closed", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, {1, 2, 3, 4}},
        {"five points, open", zigzag, false, {1, 2, 3, 4}},
    };
    for (const SplineCase& c : cases) {
        SCOPED_TRACE(c.name);
        GL_Spline spline;
        SetPoints(spline, c.points);
        spline.SetClosed(c.closed ? 1 : 0);
        std::vector<int32_t> caught;
        ForEachSplineSegment(spline.GetPoints(), c.points.size(), c.closed,
                             [&](const SplineSegment& s, int32_t, bool) {
                                 // The middle of the segment lies on the curve, so a pointer 0.3
                                 // above it is at most 0.3 away; 0.31 leaves a little room for
                                 // rounding and sampling. ASSERT returns from this lambda only, so
                                 // a segment that fails shows up again as a gap in the caught
                                 // list.
                                 const Point ctrl[4] = {s.start, s.control1, s.control2, s.end};
                                 const Point mid = BezierPoint(ctrl, 4, 0.5);
                                 const auto lines = OfKind(CatchAt(spline, mid.x, mid.y + 0.3),
                                                           SNAPKIND_LINE);
                                 ASSERT_EQ(lines.size(), 1u);
                                 EXPECT_EQ(lines[0].id, NearestChord(c.points, c.closed, mid));
                                 EXPECT_LE(lines[0].distance, 0.31);
                                 caught.push_back(lines[0].id);
                             });
        EXPECT_EQ(caught, c.segmentIds);
    }
}

TEST(SplineSegments, ClosedThreePointSplineHasNoClosingSegment) {
    GL_Spline spline;
    SetPoints(spline, {{0, 0}, {100, 50}, {200, 0}});
    spline.SetClosed(1);
    EXPECT_TRUE(OfKind(CatchAt(spline, 100, 0), SNAPKIND_LINE).empty());
}

TEST(SplineSnapping, EndPointsCarryTheOpenFlagsClosedOrNot) {
    struct Row {
        int n;
        bool closed;
    };
    for (const Row r : {Row{2, false}, Row{4, true}, Row{5, false}, Row{6, true}}) {
        SCOPED_TRACE(r.n);
        GL_Spline spline;
        for (int i = 0; i < r.n; ++i)
            spline.AddPoint(i * 50.0, (i % 2) * 50.0);
        spline.SetClosed(r.closed ? 1 : 0);
        // Uses EXPECT because ASSERT does not compile in a lambda that returns a value. If no
        // point is caught the result has all bits set, which matches none of the expected flags,
        // and the empty vector is not read.
        auto flagsAt = [&](int i) {
            const Point p = spline.GetPoint(i);
            const auto points = OfKind(CatchAt(spline, p.x + 0.2, p.y), SNAPKIND_POINT);
            EXPECT_EQ(points.size(), 1u);
            EXPECT_EQ(points.empty() ? 0 : points[0].id, i + 1);
            return points.empty() ? 0xffffffffu : points[0].flags;
        };
        EXPECT_EQ(flagsAt(0), CANDFLAG_OPEN_START);
        EXPECT_EQ(flagsAt(r.n - 1), CANDFLAG_OPEN_END);
        // With four points index 3 is the last one and carries the end flag, so an inner point is
        // looked at only from five points on.
        if (r.n > 4) {
            EXPECT_EQ(flagsAt(3), 0u);
        }
    }
}

TEST(SplineDrawing, FollowsThePointCount) {
    // Two points yield no spline segment, yet they are drawn with two vertices; fewer points draw
    // nothing.
    const std::pair<int, unsigned> rows[] = {{0, 0}, {1, 0}, {2, 2}};
    for (const auto& [n, vertices] : rows) {
        GL_Spline spline;
        for (int i = 0; i < n; ++i)
            spline.AddPoint(i, i);
        RenderBuffer rb(8, 8);
        spline.DrawContent(&rb);
        EXPECT_EQ(rb.GetPath().total_vertices(), vertices) << n << " points";
    }
}

class CoincidentBezier : public ::testing::Test {
protected:
    // All points coincide, so the chord has no length and the whole curve is one spot. Seen from a
    // pointer 0.5 away, the curve is then exactly as far as its points.
    void SetUp() override { SetPoints(bezier, {{5, 5}, {5, 5}, {5, 5}, {5, 5}}); }
    GL_Bezier bezier;
};

TEST_F(CoincidentBezier, CaughtAsEachOfItsFourPointsAndOnceAsItsCurve) {
    const auto all = CatchAt(bezier, 5.5, 5);
    const auto points = OfKind(all, SNAPKIND_POINT);
    ASSERT_EQ(points.size(), 4u);
    const uint32_t flags[] = {CANDFLAG_OPEN_START, 0, 0, CANDFLAG_OPEN_END};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].id, i + 1);
        EXPECT_EQ(points[i].flags, flags[i]);
    }
    const auto curve = OfKind(all, SNAPKIND_LINE);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(curve[0].id, 1);
    EXPECT_DOUBLE_EQ(curve[0].distance, 0.5);
    EXPECT_EQ(all.back().kind, SNAPKIND_HANDLE);
}

// The curve (0,0) (0,10) (10,10) (10,0) peaks at (5, 7.5) inside a control
// box reaching y = 10. Points beyond that box grown by the snap radius skip
// the sampling; the answers must be those of the full search.
TEST(BezierSnapping, CurveCandidateNearTheCurveOnly) {
    GL_Bezier bezier;
    SetPoints(bezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    struct Row {
        const char* name;
        Point pointer;
        bool caught;
        double distance;
    };
    // At its middle the curve is (3 * 10 + 3 * 10) / 8 = 7.5 high, so a pointer at 8.5 is 1.0
    // away. Heights 11.2 and 11.3 lie on either side of the grown box's edge, but both are more
    // than 3.6 from the curve, so the full search and the shortcut must both refuse.
    const Row rows[] = {
        {"above the peak", {5, 8.5}, true, 1.0},
        {"below the peak", {5, 6.6}, true, 0.9},
        {"inside the grown box, far from the curve", {5, 11.2}, false, 0},
        {"outside the grown box", {5, 11.3}, false, 0},
        {"left of the start", {-1.0, 0.5}, true, 1.0},
        {"farther left than the radius", {-1.3, 0}, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto curve = OfKind(CatchAt(bezier, r.pointer.x, r.pointer.y), SNAPKIND_LINE);
        ASSERT_EQ(curve.size(), r.caught ? 1u : 0u);
        if (r.caught) {
            // The distance comes from sampling the curve, hence the tolerance. The angle is exact,
            // as it needs only the end points: from (10, 0) back to (0, 0) is half a turn.
            EXPECT_NEAR(curve[0].distance, r.distance, 0.02);
            EXPECT_EQ(curve[0].angle, kPi); // the chord, end to start
        }
    }
}

TEST(BezierGeometry, ReverseRunsTheSameCurveTheOtherWay) {
    GL_Bezier bezier;
    SetPoints(bezier, {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
    EXPECT_EQ(bezier.Reverse(), 1);
    const Point expected[] = {{4, 0}, {3, 2}, {1, 2}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bezier.GetPoint(i).x, expected[i].x);
        EXPECT_EQ(bezier.GetPoint(i).y, expected[i].y);
    }
}

TEST(BezierDrawing, AddsTheFlattenedCurve) {
    GL_Bezier bezier;
    SetPoints(bezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    RenderBuffer rb(64, 64);
    bezier.DrawContent(&rb);
    // 40 pixels across at the default zoom: 15 points keep within a
    // quarter of a pixel of the curve.
    EXPECT_EQ(rb.GetPath().total_vertices(), 15u);
    GL_Bezier empty;
    RenderBuffer rb2(8, 8);
    empty.DrawContent(&rb2);
    EXPECT_EQ(rb2.GetPath().total_vertices(), 0u);
}

// Unlike a polygon, whose copy carries its points only, a curve's copy
// carries everything.
TEST(CurveCopies, CopyToCarriesTheWholeCurve) {
    GL_Spline spline;
    SetPoints(spline, {{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    spline.SetClosed(1);
    LineStyle wide = spline.GetStyle();
    wide.width = 3.0;
    spline.SetStyle(wide);
    spline.SetName("wave");

    GL_Spline target;
    target.AddPoint(99, 99);
    spline.CopyTo(&target);
    // The target's own point (99, 99) is gone: copying replaces the list, otherwise there would be
    // five points.
    EXPECT_EQ(target.GetPointCount(), 4);
    EXPECT_EQ(target.GetPoint(3).x, 30.0);
    EXPECT_EQ(target.IsClosed(), 1);
    EXPECT_EQ(target.GetStyle().width, 3.0);
    EXPECT_STREQ(target.GetName(), "wave");
    EXPECT_EQ(target.GetP2().x, 30.0);

    GL_Bezier bezier;
    SetPoints(bezier, {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
    std::unique_ptr<GL_Object> clone(bezier.Clone());
    // Clone returns a new object owned by the caller, of the curve's own class although it is held
    // as a GL_Object.
    EXPECT_EQ(clone->GetType(), OBJTYPE_BEZIER);
    std::unique_ptr<GL_Object> splineClone(spline.Clone());
    EXPECT_EQ(splineClone->GetType(), OBJTYPE_SPLINE);
    GL_Bezier restored;
    bezier.CopyTo(&restored);
    EXPECT_EQ(restored.GetPoint(2).x, 3.0);
}

TEST(CurveGeometry, PointEditsMarkTheProject) {
    TestDrawing drawing;
    GL_Spline spline;
    drawing.Add(&spline);
    spline.AddPoint(1, 1);
    EXPECT_EQ(drawing.Modified(), 1);
    // Cleared so that the next check can be met by Scale alone and not by the earlier AddPoint.
    drawing.project.SetModified(0);
    Point origin{0, 0};
    spline.Scale(origin, 2);
    EXPECT_EQ(drawing.Modified(), 1);
    EXPECT_EQ(spline.GetPoint(0).x, 2.0);
}

} // namespace
