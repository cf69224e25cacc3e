// What the path operations put into the current path: which sub-paths, how
// many vertices, and where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/BezierFlattening.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

// A macro splits its arguments at commas inside braces but not inside parentheses, so this call
// can stand in EXPECT_EQ where PathCounts{1, 2, 0} would need an extra pair of parentheses.
PathCounts Counts(int moves, int lines, int closes) { return PathCounts{moves, lines, closes}; }

// A zigzag: x advances by 7 and y alternates between 10 and 13, so Row(3) is (10, 10), (17, 13),
// (24, 10). No three neighbours lie on a line, which keeps the spline segments curved. Row(0) is
// empty.
std::vector<Point> Row(unsigned n)
{
    std::vector<Point> points;
    for (unsigned i = 0; i < n; ++i) points.push_back(Point{10.0 + 7 * i, 10.0 + 3 * (i % 2)});
    return points;
}

} // namespace

// While collecting, AddLine appends just its end point and relies on the MoveTo before it for the
// start. At 4 pixels per millimetre the end (20, 10) becomes (80, 40).
TEST(RenderPaths, CollectedLinesContinueOneSubPath)
{
    RenderBuffer rb(200, 200);
    rb.BeginCollect();
    rb.MoveTo(10, 10);
    rb.AddLine(10, 10, 20, 10);
    rb.AddLine(20, 10, 20, 20);
    rb.EndCollect();
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(1, 2, 0));
    EXPECT_EQ(VertexAt(rb.GetPath(), 1), (std::array<double, 2>{80, 40}));
    EXPECT_EQ(VertexAt(rb.GetPath(), 2), (std::array<double, 2>{80, 80}));
}

TEST(RenderPaths, LinesOutsideCollectingStartSubPaths)
{
    RenderBuffer rb(200, 200);
    rb.MoveTo(10, 10);
    rb.AddLine(10, 10, 20, 10);
    rb.AddLine(20, 10, 20, 20);
    // One move from MoveTo and one from each AddLine, although the first line starts where the
    // path already stands.
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(3, 2, 0));
}

TEST(RenderPaths, CoordinatesAreTruncatedPixels)
{
    RenderBuffer rb(200, 200);
    // The offset is taken off after scaling: 1.3 * 3 - 1 = 2.9 and 2.9 * 3 - 0 = 8.7. Rounding to
    // the nearest pixel would give 3 and 9 instead of 2 and 8.
    rb.SetView(1.0, 0.0, 3.0);
    rb.MoveTo(1.3, 2.9); // 2.9 -> 2, 8.7 -> 8
    EXPECT_EQ(VertexAt(rb.GetPath(), 0), (std::array<double, 2>{2, 8}));
}

TEST(RenderPaths, PolylineOpenClosedAndCollected)
{
    const std::vector<Point> points = Row(4);
    struct Case {
        bool collecting;
        int16_t closed;
        PathCounts expected;
    };
    const Case cases[] = {
        {false, 0, Counts(1, 3, 0)},
        {false, 1, Counts(1, 3, 1)},
        {true, 0, Counts(0, 3, 0)}, // point 0 itself is not added
    };
    for (const Case& c : cases) {
        RenderBuffer rb(200, 200);
        if (c.collecting) rb.BeginCollect();
        // When collecting, the polyline continues whatever came before, so its first point is
        // taken as already present and no move is added.
        rb.AddPolyline(points.data(), 4, c.closed);
        EXPECT_EQ(CountPath(rb.GetPath()), c.expected) << c.collecting << c.closed;
    }
}

TEST(RenderPaths, PolylineWithoutPointsAddsNothing)
{
    RenderBuffer rb(200, 200);
    // Either a null pointer or a count of zero must be enough to add nothing, not even a close.
    rb.AddPolyline(nullptr, 3, 1);
    const Point one{1, 1};
    rb.AddPolyline(&one, 0, 1);
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
}

TEST(RenderPaths, BezierTakesPointsByItsSizeOnScreenAndAtMostAHundred)
{
    // The same curve at growing zoom: more points as it grows on screen,
    // every one within the tolerance of the curve, never over a hundred.
    const Point controls[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    unsigned previous = 0;
    // The scales must stay in rising order, since each count is compared with that of the scale
    // before. At 0.01 the control points all truncate to pixel 0, and the curve still has its two
    // end points.
    for (double scale : {0.01, 0.1, 1.0, 4.0, 16.0, 64.0, 1000.0}) {
        RenderBuffer rb(100, 100);
        rb.SetScale(scale);
        rb.AddBezier(controls, 4);
        const agg::path_storage& path = rb.GetPath();
        const unsigned points = path.total_vertices();
        EXPECT_GE(points, previous) << scale;
        EXPECT_GE(points, 2u) << scale;
        EXPECT_LE(points, kBezierFlatPoints) << scale;
        previous = points;
        EXPECT_EQ(VertexAt(path, points - 1), (std::array<double, 2>{double(rb.ToPixelX(10)), 0})) << scale;
        // Halfway between two points the chord stays near the curve.
        const Point pixels[4] = {{0, 0}, {0, double(rb.ToPixelY(10))}, {double(rb.ToPixelX(10)), double(rb.ToPixelY(10))},
                                 {double(rb.ToPixelX(10)), 0}};
        for (unsigned i = 0; i + 1 < points; ++i) {
            const auto a = VertexAt(path, i), b = VertexAt(path, i + 1);
            // Below the limit, the points divide t evenly into one step fewer than there are
            // points. At the limit of 100 the step is 0.01 and the last point is placed at the end
            // of the curve.
            const double steps = points == kBezierFlatPoints ? 100.0 : points - 1;
            const double t = std::min(1.0, (i + 0.5) / steps);
            const Point onCurve = BezierCurvePoint(pixels, 4, t);
            const double chordX = (a[0] + b[0]) / 2, chordY = (a[1] + b[1]) / 2;
            // At the limit the count can no longer grow with the curve, so the tolerance is not
            // promised there.
            if (points < kBezierFlatPoints) {
                EXPECT_LE(std::hypot(onCurve.x - chordX, onCurve.y - chordY), kBezierFlatTolerance + 1e-9)
                    << scale << " point " << i;
            }
        }
    }
    // Makes sure the largest scale really reached the limit; otherwise the loop would not have
    // covered that case.
    EXPECT_EQ(previous, kBezierFlatPoints);
}

TEST(RenderPaths, BezierOfTheMostPointsKeepsItsHundredthsOfT)
{
    const Point controls[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    RenderBuffer rb(100, 100);
    rb.SetScale(400.0);
    rb.AddBezier(controls, 4);
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(1, 99, 0));
    EXPECT_EQ(VertexAt(rb.GetPath(), 0), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(VertexAt(rb.GetPath(), 99), (std::array<double, 2>{4000, 0}));
    // Point 49 is the curve at t = 0.49 of the pixel control points.
    const auto mid = VertexAt(rb.GetPath(), 49);
    // At t = 0.49, x is 10 * (3 * 0.51 * 0.49^2 + 0.49^3), about 4.85. Dividing t into 99 equal
    // steps would put this point at 0.4949, roughly 30 pixels further in x, far outside the
    // allowance.
    EXPECT_NEAR(mid[0], 400 * 4.8502, 1e-1);
    EXPECT_NEAR(mid[1], 400 * 7.497, 1e-1);

    // Used to empty the path: a stroke without a style draws nothing but still discards it, and
    // the count below starts from zero.
    rb.Stroke(nullptr);
    rb.BeginCollect();
    rb.AddBezier(controls, 4);
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(0, 99, 0));
}

TEST(RenderPaths, SplineOfTinySegmentsCostsAboutAsMuchAsItsPolygon)
{
    // An outline of many points drawn small: each segment a pixel or less
    // across takes its two end points, not a hundred.
    std::vector<Point> points;
    // A circle of radius 40 pixels is about 251 pixels round, so each of the 2000 segments is
    // about an eighth of a pixel long. At a hundred points each, the path would reach some 200000
    // vertices.
    for (unsigned i = 0; i < 2000; ++i) {
        const double a = 6.283185307179586 * i / 2000;
        points.push_back(Point{50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    RenderBuffer rb(200, 200);
    rb.SetScale(1.0);
    rb.AddSpline(points.data(), unsigned(points.size()), 1);
    // One move, then per segment a joining line and one or two lines where
    // the polygon has one.
    const PathCounts counts = CountPath(rb.GetPath());
    EXPECT_EQ(counts.moves, 1);
    EXPECT_GE(counts.lines, 2 * 2000);
    EXPECT_LE(counts.lines, 3 * 2000);
}

// At this zoom every spline segment of Row's points takes the most points.
constexpr double kZoomForMostPoints = 2000.0;

TEST(RenderPaths, SplineSegmentsAndVertexCounts)
{
    // Every segment adds a joining line to its first control point and 99
    // curve points.
    struct Case {
        unsigned points;
        int32_t closed;
        PathCounts expected;
    };
    // An open spline of n points has n - 1 segments and a closed one has n, at 100 lines each:
    // four points give 300 open and 400 closed. Two points bypass the curves, and with three the
    // closed flag changes nothing.
    const Case cases[] = {
        {0, 0, Counts(0, 0, 0)},     {1, 0, Counts(0, 0, 0)},
        {2, 0, Counts(1, 1, 0)},     // a straight line
        {3, 0, Counts(1, 200, 0)},   {3, 1, Counts(1, 200, 0)}, // three points never close
        {4, 0, Counts(1, 300, 0)},   {4, 1, Counts(1, 400, 0)},
        {7, 0, Counts(1, 600, 0)},   {7, 1, Counts(1, 700, 0)},
    };
    for (const Case& c : cases) {
        const std::vector<Point> points = Row(c.points);
        RenderBuffer rb(200, 200);
        rb.SetScale(kZoomForMostPoints);
        rb.AddSpline(points.data(), c.points, c.closed);
        EXPECT_EQ(CountPath(rb.GetPath()), c.expected) << c.points << " points, closed " << c.closed;
    }
}

// Five points closed make five segments, so vertex 500 is the last one and has to be the first
// point again. Vertex 0 is the move, which puts the end of segment k at 100 (k + 1).
TEST(RenderPaths, SplineRunsThroughItsPointsAndClosesAtTheStart)
{
    const std::vector<Point> points = Row(5);
    RenderBuffer rb(200, 200);
    rb.SetScale(kZoomForMostPoints);
    rb.AddSpline(points.data(), 5, 1);
    const agg::path_storage& path = rb.GetPath();
    // Uses the buffer's own conversion, so the comparison can be exact, truncation included.
    const auto pixel = [&](unsigned i) {
        return std::array<double, 2>{double(rb.ToPixelX(points[i].x)), double(rb.ToPixelY(points[i].y))};
    };
    // Segment k ends at vertex 100 (k + 1).
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(VertexAt(path, 100 * (k + 1)), pixel(k + 1)) << k;
    EXPECT_EQ(VertexAt(path, 500), pixel(0));
}

TEST(RenderPaths, SplineLastOpenSegmentIsBuiltFromTheFarEnd)
{
    const std::vector<Point> points = Row(4);
    RenderBuffer rb(200, 200);
    rb.SetScale(kZoomForMostPoints);
    rb.AddSpline(points.data(), 4, 0);
    // Three open segments of 100 lines after the move make 300 the index of the last vertex. It
    // must hit the last point exactly, without a tolerance.
    const auto last = VertexAt(rb.GetPath(), 300);
    EXPECT_EQ(last[0], rb.ToPixelX(points[3].x));
    EXPECT_EQ(last[1], rb.ToPixelY(points[3].y));
}

TEST(RenderPaths, SplineStartsItsOwnSubPathEvenWhileCollecting)
{
    const std::vector<Point> points = Row(3);
    RenderBuffer rb(200, 200);
    rb.SetScale(kZoomForMostPoints);
    rb.BeginCollect();
    rb.MoveTo(0, 0);
    rb.AddSpline(points.data(), 3, 0);
    // Two moves, the explicit one and the spline's own. Polylines and Bezier curves behave
    // differently here and add no move while collecting.
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(2, 200, 0));
}

TEST(RenderPaths, RegularPolygonTurnsItsBasePoints)
{
    const Point centre{20, 20};
    const Point base[2] = {{30, 20}, {25, 25}};
    RenderBuffer rb(200, 200);
    rb.AddRegularPolygon(&centre, base, 2, 3);
    // Three copies of two base points give six lines. Vertex 0 is the move to the first base
    // point, so base point i of copy k is vertex 1 + 2k + i.
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(1, 6, 1));
    // The first line returns to the first base point; copy 1 is turned by a third.
    EXPECT_EQ(VertexAt(rb.GetPath(), 1), (std::array<double, 2>{120, 80}));
    // Keep this shortened value of two pi. It is slightly too large, so x comes out just below 60
    // and truncates to 59; the full-precision constant gives just above 60 and would miss by a
    // pixel.
    const double a = 6.283185308 / 3;
    EXPECT_EQ(VertexAt(rb.GetPath(), 3)[0], std::trunc(4 * (20 + 10 * std::cos(a))));
    EXPECT_EQ(VertexAt(rb.GetPath(), 3)[1], std::trunc(4 * (20 + 10 * std::sin(a))));
}

TEST(RenderPaths, RegularPolygonWithoutOrWithVeryManyBasePoints)
{
    const Point centre{20, 20};
    RenderBuffer rb(200, 200);
    rb.AddRegularPolygon(&centre, nullptr, 3, 4);
    // With a count of zero the base pointer is valid but has nothing to offer, so here the count
    // alone must stop the call.
    rb.AddRegularPolygon(&centre, &centre, 0, 4);
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);

    std::vector<Point> many;
    for (int i = 0; i < 700; ++i) many.push_back(Point{20 + 10 * std::cos(i * 0.001), 20 + 10 * std::sin(i * 0.001)});
    rb.AddRegularPolygon(&centre, many.data(), 700, 2);
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(1, 1400, 1));
    // Base point 650 (beyond the precomputed ones) in the second copy.
    const double a = 650 * 0.001 + 6.283185308 / 2;
    // The index skips the move and the 700 points of the first copy. One pixel of slack is allowed
    // because truncation can turn a tiny difference in the angle into a whole pixel.
    EXPECT_NEAR(VertexAt(rb.GetPath(), 1 + 700 + 650)[0], std::trunc(4 * (20 + 10 * std::cos(a))), 1.0);
}

TEST(RenderPaths, CircleStartsAndEndsAtItsRightmostPointUnclosed)
{
    RenderBuffer rb(200, 200);
    rb.AddCircle(20, 20, 5);
    const PathCounts c = CountPath(rb.GetPath());
    EXPECT_EQ(c.moves, 1);
    // The outline comes back to its start by its own last line and carries no close command, so
    // first and last vertex coincide at ((20 + 5) * 4, 20 * 4) = (100, 80).
    EXPECT_EQ(c.closes, 0);
    EXPECT_GT(c.lines, 16);
    const auto first = VertexAt(rb.GetPath(), 0);
    const auto last = VertexAt(rb.GetPath(), rb.GetPath().total_vertices() - 1);
    EXPECT_NEAR(first[0], 100, 1e-9);
    EXPECT_NEAR(first[1], 80, 1e-9);
    EXPECT_NEAR(last[0], 100, 1e-6);
    EXPECT_NEAR(last[1], 80, 1e-6);
}

TEST(RenderPaths, CircleEllipseArcAcceptanceRules)
{
    struct Case {
        const char* what;
        double cx, cy, r;
        bool added;
    };
    // What decides is whether the values are finite, the radius positive and the pixel values
    // within int32, not whether the shape is in view. 3000 mm is merely 12000 pixels, while 1e12
    // mm is 4e12 and far past 2147483647.
    const Case cases[] = {
        {"radius 0", 50, 50, 0, false},
        {"negative radius", 50, 50, -3, false},
        {"centre left of the page", -1, 50, 10, true},
        {"large", 2000, 2000, 2000, true},
        {"beyond 2000 mm", 3000, 50, 2500, true},
        {"NaN centre", std::nan(""), 50, 10, false},
        {"infinite radius", 50, 50, INFINITY, false},
        {"centre past int32 pixels", 1e12, 50, 10, false},
        {"radius past int32 pixels", 50, 50, 1e12, false},
    };
    for (const Case& c : cases) {
        // Separate buffers, so that a vertex from one shape cannot hide the refusal of another.
        RenderBuffer circle(100, 100), ellipse(100, 100), arc(100, 100);
        circle.AddCircle(c.cx, c.cy, c.r);
        // The second radius is derived from the first, so zero, negative and infinite values reach
        // both axes.
        ellipse.AddEllipse(c.cx, c.cy, c.r, c.r / 2, 0.3);
        arc.AddArc(1, c.cx, c.cy, c.r, c.r / 2, 0.1, 1.2, 0.3);
        EXPECT_EQ(circle.GetPath().total_vertices() > 0, c.added) << "circle " << c.what;
        EXPECT_EQ(ellipse.GetPath().total_vertices() > 0, c.added) << "ellipse " << c.what;
        EXPECT_EQ(arc.GetPath().total_vertices() > 0, c.added) << "arc " << c.what;
    }
}

TEST(RenderPaths, EllipseIsTurnedAboutItsCentre)
{
    RenderBuffer rb(200, 200);
    rb.AddEllipse(25, 25, 5, 10, 1.570796327); // radiusX along the tilt, turned a quarter
    const auto first = VertexAt(rb.GetPath(), 0);
    // The rightmost point (centre + radiusX) turns to below the centre.
    EXPECT_NEAR(first[0], 100, 1e-6);
    // 140 is 100 + 4 * 10, so the radius lying along the tilt is the 10, the later of the two
    // passed; the 5 would give 120. Y grows downwards.
    EXPECT_NEAR(first[1], 140, 1e-6);
}

TEST(RenderPaths, ArcDirectionAndEnds)
{
    // Both directions share the same two end points, so the ends alone cannot tell them apart. The
    // smallest y does: 100 for the quarter below the centre, and 100 - 40 = 60 for the way through
    // the top.
    for (int32_t direction : {1, 2}) {
        RenderBuffer rb(200, 200);
        rb.AddArc(direction, 25, 25, 10, 10, 0.0, 1.570796327, 0.0);
        const agg::path_storage& path = rb.GetPath();
        const auto first = VertexAt(path, 0);
        const auto last = VertexAt(path, path.total_vertices() - 1);
        EXPECT_NEAR(first[0], 140, 1e-6);
        EXPECT_NEAR(first[1], 100, 1e-6);
        EXPECT_NEAR(last[0], 100, 1e-4);
        EXPECT_NEAR(last[1], 140, 1e-4);
        // Increasing runs through the quarter below the centre, the other way
        // round three quarters, through the top.
        double minY = 1e9;
        // Vertices need not fall exactly on the topmost point, which is why the longer way is
        // allowed half a pixel.
        for (unsigned i = 0; i < path.total_vertices(); ++i) minY = std::min(minY, VertexAt(path, i)[1]);
        if (direction == 1)
            EXPECT_NEAR(minY, 100, 1e-6);
        else
            EXPECT_NEAR(minY, 60, 0.5);
    }
}

TEST(RenderPaths, ClosePathOnlyAfterAVertex)
{
    RenderBuffer rb(200, 200);
    rb.ClosePath();
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
    rb.MoveTo(1, 1);
    rb.LineTo(5, 1);
    rb.ClosePath();
    // Closing a sub-path that is already closed adds nothing, so the count stays at one.
    rb.ClosePath();
    EXPECT_EQ(CountPath(rb.GetPath()), Counts(1, 1, 1));
}
