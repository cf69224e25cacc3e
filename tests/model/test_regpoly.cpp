/*
 * Checks a figure made by turning a list of base points about a centre once per segment. Most
 * tests build a small figure, change it through its own methods, then compare the stored centre,
 * base points and box, or the drawn vertices, with worked-out coordinates. Drawing is checked
 * through the path left in a render buffer, not through pixels. The last tests cover restoring
 * from a clone, snapping and the marking of the project as modified.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/GL_Project.h"
#include "model/GL_RegPoly.h"
#include "model/Geometry.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

#include "shape_test_support.h"

namespace {

using namespace shape_test;

// The figure's outline as drawn: the pixel vertices of its moves and lines,
// at 1 pixel per millimetre and with the origin in the buffer's middle.
std::vector<Point> Outline(GL_RegPoly& poly) {
    // The figures reach far beyond 8 by 8 pixels, which does no harm here: the recorded path is
    // read, not the pixels.
    RenderBuffer rb(8, 8);
    // Millimetre (0, 0) lands on pixel (500, 500), so 500 is taken off again below.
    rb.SetView(-500, -500, 1.0);
    poly.DrawContent(&rb);
    std::vector<Point> out;
    const agg::path_storage& path = rb.GetPath();
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        // Path commands that end or close a polygon carry no corner and are skipped, so a closing
        // side adds no entry.
        if (agg::is_vertex(path.vertex(i, &x, &y)))
            out.push_back({x - 500, y - 500});
    }
    return out;
}

// Base point (10, 0) about (0, 0): a square once repeated four times.
GL_RegPoly Square(double cx = 0, double cy = 0) {
    // The base point is given in absolute coordinates, so the centre is added by hand: Square(10,
    // 10) stores (110, 10), a radius of 100.
    GL_RegPoly poly;
    poly.SetCentre(cx, cy);
    poly.AddPoint(cx + 100, cy);
    poly.SetSegments(4);
    return poly;
}

void ExpectOutline(const std::vector<Point>& got, const std::vector<Point>& want) {
    // A wrong size leaves this helper at once, so the loop never indexes past the end of the
    // shorter list; the calling test still runs on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1.0) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1.0) << "vertex " << i;
    }
}

TEST(RegPolyFigure, OnePointRepeatedFourTimesIsASquare) {
    GL_RegPoly poly = Square();
    // The path moves to the base point and then draws a line to that same point before the turned
    // copies, hence five vertices for four corners.
    ExpectOutline(Outline(poly), {{100, 0}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}});
    // The box spans the base points alone: with one point both its corners are (100, 0), though
    // the drawing reaches from -100 to 100.
    EXPECT_EQ(poly.GetP1().x, 100.0);
    EXPECT_EQ(poly.GetP2().x, 100.0);
    EXPECT_EQ(poly.GetP2().y, 0.0);
}

TEST(RegPolyFigure, FewerThanTwoSegmentsDrawNothing) {
    // From two segments on, the count is 1 + segments * base points: 2 gives 3 and 5 gives 6.
    const std::pair<int32_t, size_t> rows[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 3}, {5, 6}};
    for (const auto& [segments, vertices] : rows) {
        SCOPED_TRACE(segments);
        GL_RegPoly poly = Square();
        poly.SetSegments(segments);
        EXPECT_EQ(Outline(poly).size(), vertices);
    }
    GL_RegPoly empty;
    EXPECT_TRUE(Outline(empty).empty());
}

TEST(RegPolyFigure, SegmentCountIsBounded) {
    GL_RegPoly poly;
    // Out-of-range counts are clamped, not refused: too many becomes the maximum, a negative one
    // 0.
    poly.SetSegments(1000000000);
    EXPECT_EQ(poly.GetSegments(), GL_RegPoly::kMaxSegments);
    poly.SetSegments(-7);
    EXPECT_EQ(poly.GetSegments(), 0);
    poly.SetSegments(7);
    EXPECT_EQ(poly.GetSegments(), 7);
}

TEST(RegPolyFigure, TwoBasePointsMakeAStar) {
    GL_RegPoly poly;
    poly.SetCentre(0, 0);
    poly.AddPoint(100, 0);
    poly.AddPoint(30, 30);
    poly.SetSegments(5);
    EXPECT_EQ(Outline(poly).size(), 11u); // the move and ten points
}

TEST(RegPolyFigure, MoreBasePointsThanTheDrawingTableStillDraw) {
    GL_RegPoly poly;
    poly.SetCentre(0, 0);
    for (int i = 0; i < 600; ++i)
        poly.AddPoint(10 + i % 5, i * 0.01);
    poly.SetSegments(3);
    EXPECT_EQ(Outline(poly).size(), 1u + 3 * 600);
    EXPECT_EQ(poly.GetPoint(599).y, 5.99);
}

TEST(RegPolyFigure, BasePointCountIsBounded) {
    GL_RegPoly poly;
    // The assertion stops at the first refusal, so the limit itself must still be reachable; one
    // point more is refused and leaves the count alone.
    for (int32_t i = 0; i < GL_RegPoly::kMaxBasePoints; ++i)
        ASSERT_TRUE(poly.AddPoint(i, 1));
    EXPECT_FALSE(poly.AddPoint(0, 0));
    EXPECT_EQ(poly.GetPointCount(), GL_RegPoly::kMaxBasePoints);
}

TEST(RegPolyFigure, MovingMovesTheWholeFigure) {
    GL_RegPoly poly = Square();
    const auto before = Outline(poly);
    // The shift of (50, 20) is applied to centre and base points alike, so (100, 0) becomes (150,
    // 20) and the box follows.
    poly.MoveCentreTo(50, 20);
    EXPECT_EQ(poly.GetCentre().x, 50.0);
    EXPECT_EQ(poly.GetCentre().y, 20.0);
    EXPECT_EQ(poly.GetPoint(0).x, 150.0);
    EXPECT_EQ(poly.GetPoint(0).y, 20.0);
    std::vector<Point> shifted;
    for (const Point& p : before)
        shifted.push_back({p.x + 50, p.y + 20});
    ExpectOutline(Outline(poly), shifted);
    EXPECT_EQ(poly.GetP1().x, 150.0);
}

TEST(RegPolyFigure, SetCentreMovesOnlyTheCentre) {
    GL_RegPoly poly;
    poly.AddPoint(100, 0);
    poly.SetSegments(4);
    // Unlike MoveCentreTo, this leaves the base points in place and so changes their distance from
    // the centre.
    poly.SetCentre(5, 5);
    EXPECT_EQ(poly.GetCentre().x, 5.0);
    EXPECT_EQ(poly.GetPoint(0).x, 100.0);
    EXPECT_EQ(poly.GetPoint(0).y, 0.0);
}

TEST(RegPolyFigure, ScalingScalesTheWholeFigureAboutAnyOrigin) {
    GL_RegPoly poly = Square(10, 10);
    const auto before = Outline(poly);
    Point origin{-20, 40};
    // The centre's offset from the origin, (30, -30), doubles to (60, -60), which puts it at (-20
    // + 60, 40 - 60) = (40, -20).
    poly.Scale(origin, 2);
    EXPECT_EQ(poly.GetCentre().x, 40.0);
    EXPECT_EQ(poly.GetCentre().y, -20.0);
    std::vector<Point> scaled;
    for (const Point& p : before)
        scaled.push_back({origin.x + (p.x - origin.x) * 2, origin.y + (p.y - origin.y) * 2});
    ExpectOutline(Outline(poly), scaled);
}

TEST(RegPolyFigure, OnlyProportionalResizingIsOffered) {
    GL_RegPoly poly = Square();
    EXPECT_NE(poly.NeedsUniformScale(RESIZE_AXES), 0);
    EXPECT_EQ(poly.NeedsUniformScale(RESIZE_PROPORTIONAL), 0);
    // A resize along one axis therefore scales the figure evenly.
    Point origin{0, 0};
    poly.ResizeX(origin, 0.5);
    EXPECT_EQ(poly.GetPoint(0).x, 50.0);
    ExpectOutline(Outline(poly), {{50, 0}, {50, 0}, {0, 50}, {-50, 0}, {0, -50}});
}

TEST(RegPolyFigure, OneAxisScaleStretchesCentreAndBasePointsTogether) {
    GL_RegPoly poly = Square(10, 10);
    // ScaleX, unlike ResizeX, stretches one axis only: x goes from 10 to 20 and from 110 to 220,
    // while y stays 10.
    poly.ScaleX(0, 2);
    EXPECT_EQ(poly.GetCentre().x, 20.0);
    EXPECT_EQ(poly.GetCentre().y, 10.0);
    EXPECT_EQ(poly.GetPoint(0).x, 220.0);
    EXPECT_EQ(poly.GetP1().x, 220.0);
    poly.ScaleY(0, 3);
    EXPECT_EQ(poly.GetCentre().y, 30.0);
    EXPECT_EQ(poly.GetPoint(0).y, 30.0);
}

TEST(RegPolyFigure, RotateTurnsTheBasePointsAboutTheCentre) {
    GL_RegPoly poly = Square(10, 10);
    // The offset (100, 0) turns to (0, 100), giving (10, 110); the tolerance absorbs the rounding
    // of sine and cosine.
    poly.Rotate(kHalfPi);
    EXPECT_NEAR(poly.GetPoint(0).x, 10.0, 1e-7);
    EXPECT_NEAR(poly.GetPoint(0).y, 110.0, 1e-7);
    EXPECT_EQ(poly.GetCentre().x, 10.0);
}

// The edit tool restores its object from a saved copy before each step; a
// moved figure must come back whole, centre included.
TEST(RegPolyCopies, CopyToRestoresCentreBasePointsAndSegments) {
    GL_RegPoly poly = Square(10, 10);
    std::unique_ptr<GL_Object> saved(poly.Clone());
    EXPECT_EQ(saved->GetType(), OBJTYPE_REGPOLY);
    const auto before = Outline(poly);
    poly.MoveCentreTo(70, 70);
    poly.SetSegments(6);
    // The clone is written back into the existing object, so the figure keeps its identity while
    // its data returns.
    saved->CopyTo(&poly);
    EXPECT_EQ(poly.GetCentre().x, 10.0);
    EXPECT_EQ(poly.GetSegments(), 4);
    ExpectOutline(Outline(poly), before);
}

TEST(RegPolyPoints, OutsideTheListReadsTheSentinelAndWritesNothing) {
    GL_RegPoly poly = Square();
    // With one base point only index 0 is valid, so 1 is the first index past the end.
    for (int32_t i : {1, -1}) {
        EXPECT_EQ(poly.GetPoint(i).x, -1000000.0);
        EXPECT_EQ(poly.GetPoint(i).y, -100000.0);
        EXPECT_FALSE(poly.SetPoint(i, 1, 1));
    }
    EXPECT_TRUE(poly.SetPoint(0, 1, 2));
    EXPECT_EQ(poly.GetP1().y, 2.0);
}

TEST(RegPolySnapping, BasePointsAndTheirSidesOnlyThenHandles) {
    GL_RegPoly square = Square();
    // At the base point: the point and the handles of its one-point box; the
    // turned copies offer nothing.
    auto all = CatchAt(square, 100.5, 0);
    // One base point and nine handles; candidate ids count from 1, so base point 0 has id 1.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0].kind, SNAPKIND_POINT);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].flags, 0u);
    EXPECT_TRUE(CatchAt(square, 0, 100).empty());

    GL_RegPoly star;
    star.AddPoint(0, 0);
    star.AddPoint(10, 0);
    star.SetCentre(5, 50);
    // The pointer is half a millimetre off the side from (0, 0) to (10, 0), so the catch is its
    // foot at (4, 0). The angle is pi rather than 0, the direction from the second point back to
    // the first.
    all = CatchAt(star, 4, 0.5);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].kind, SNAPKIND_LINE);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].x, 4.0);
    EXPECT_EQ(all[0].angle, kPi);
}

TEST(RegPolyGeometry, EveryUserVisibleChangeMarksTheProject) {
    using Edit = std::function<void(GL_RegPoly&)>;
    // Each edit sets values that differ from those of Square(), so it is a real change.
    const std::pair<const char*, Edit> edits[] = {
        {"AddPoint", [](GL_RegPoly& p) { p.AddPoint(1, 1); }},
        {"SetPoint", [](GL_RegPoly& p) { p.SetPoint(0, 1, 1); }},
        {"MoveCentreTo", [](GL_RegPoly& p) { p.MoveCentreTo(3, 3); }},
        {"SetCentre", [](GL_RegPoly& p) { p.SetCentre(3, 3); }},
        {"SetSegments", [](GL_RegPoly& p) { p.SetSegments(7); }},
        {"Scale", [](GL_RegPoly& p) { Point o{0, 0}; p.Scale(o, 2); }},
        {"ScaleX", [](GL_RegPoly& p) { p.ScaleX(0, 2); }},
        {"Rotate", [](GL_RegPoly& p) { p.Rotate(1); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        // A new drawing per row keeps one edit's mark from hiding that another edit sets none.
        TestDrawing drawing;
        GL_RegPoly poly = Square();
        drawing.Add(&poly);
        edit(poly);
        EXPECT_EQ(drawing.Modified(), 1);
    }
}

} // namespace
