// Inputs no drawing should contain but a file or a runaway zoom can bring:
// non-finite numbers, huge coordinates, degenerate dashes and shapes. None
// may crash, hang or write outside the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Sets the width alone; dashes, join, cap and colour keep the defaults of LineStyle, which the
// strokes below rely on to be dark and undashed.
LineStyle Solid(double width)
{
    LineStyle s;
    s.width = width;
    return s;
}

// Fills one dash and gap pair, measured in line widths and not in millimetres. The entries after
// it keep their defaults, and a zero there ends the list.
LineStyle Dashed(double width, double dash, double gap)
{
    LineStyle s = Solid(width);
    s.dashes[0] = dash;
    s.dashes[1] = gap;
    return s;
}

// Compares all four bytes, so a change of alpha alone counts as drawing. The buffer must have been
// cleared to 0xFFFFFFFF first.
bool AllWhite(const RenderBuffer& rb)
{
    for (int y = 0; y < rb.GetHeight(); ++y)
        for (int x = 0; x < rb.GetWidth(); ++x)
            if (PixelAt(rb, x, y) != 0xFFFFFFFFu) return false;
    return true;
}

} // namespace

TEST(RenderHostile, NonFiniteCoordinatesAreDroppedByEveryPrimitive)
{
    for (double bad : {kNaN, kInf, -kInf}) {
        RenderBuffer rb(64, 64);
        rb.Clear(0xFFFFFFFF);
        // The bad value sits at index 1, behind a good point. A primitive that appended as it went
        // would leave (1, 1) in the path, so the points have to be checked before the first vertex
        // is added.
        const Point points[4] = {{1, 1}, {bad, 2}, {5, 5}, {9, 1}};
        const Point centre{bad, 5};
        const Point fine{5, 5};
        rb.MoveTo(bad, 1);
        rb.LineTo(1, bad);
        rb.AddLine(1, 1, bad, 3);
        rb.AddPolyline(points, 4, 1);
        rb.AddBezier(points, 4);
        rb.AddSpline(points, 4, 0);
        // Two points make a straight line instead of a curve, which is a separate route through
        // AddSpline.
        rb.AddSpline(points, 2, 0);
        rb.AddCircle(bad, 5, 3);
        rb.AddCircle(5, 5, bad);
        rb.AddEllipse(5, 5, 3, bad, 0);
        rb.AddEllipse(5, 5, 3, 2, bad);
        rb.AddArc(1, 5, 5, 3, 2, bad, 1, 0);
        rb.AddArc(1, 5, 5, 3, 2, 0, 1, bad);
        rb.AddRegularPolygon(&centre, points, 3, 5);
        rb.AddRegularPolygon(&fine, points, 3, 5);
        // One check serves all the calls above: a single accepted call leaves a vertex or grows
        // the dirty rectangle, and neither is reset in between.
        EXPECT_EQ(rb.GetPath().total_vertices(), 0u) << bad;
        EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect) << bad;
        // From here on the calls mark or paint directly and add nothing to the path, so the dirty
        // rectangle and the pixels are what can give them away.
        rb.DrawCross(&centre);
        rb.DrawPoint(&centre);
        rb.MarkConstructionLine(&centre, 0.5);
        rb.MarkConstructionRay(&fine, bad);
        rb.MarkSlicerRays(&fine, 3, 2, 0x800000, bad, 1.0);
        rb.FillRect(0xFF000000, 0, 0, bad, 5);
        EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect) << bad;
        EXPECT_TRUE(AllWhite(rb)) << bad;
    }
}

TEST(RenderHostile, NonFiniteStyleAndScaleDrawNothing)
{
    RenderBuffer rb(64, 64);
    rb.Clear(0xFFFFFFFF);
    for (double width : {kNaN, kInf}) {
        rb.AddLine(1, 1, 10, 10);
        const LineStyle style = Solid(width);
        rb.Stroke(&style);
        // A stroke that draws nothing must still empty the path, or the line would be left for the
        // next stroke.
        EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
    }
    rb.SetScale(kNaN);
    rb.AddLine(1, 1, 10, 10);
    rb.AddCircle(5, 5, 3);
    const LineStyle style = Solid(1);
    // Fill comes before Stroke because the stroke empties the path and would leave nothing to
    // fill.
    rb.Fill(0xFF000000);
    rb.Stroke(&style);
    EXPECT_TRUE(AllWhite(rb));
}

TEST(RenderHostile, HugeCoordinatesAtHighZoomStayCheap)
{
    // Geometry far outside the buffer is clipped by the rasteriser before it
    // costs cells; each of these must finish at once.
    RenderBuffer rb(64, 64);
    rb.Clear(0xFFFFFFFF);
    // At a million pixels per millimetre, 1e300 becomes 1e306, still a finite double but far
    // beyond int32. The circle below has its centre at pixel 10 and a radius of 2e9 pixels, just
    // under the int32 limit of 2147483647.
    rb.SetScale(1e6);
    rb.AddLine(-1e300, -1e300, 1e300, 1e300);
    rb.AddLine(0, 0, 1e5, 3);
    const Point far[3] = {{-1e200, 5}, {1e200, 1e-5}, {3e-5, -1e250}};
    rb.AddPolyline(far, 3, 1);
    rb.AddCircle(1e-5, 1e-5, 2000);
    rb.AddArc(1, 0, 0, 1e-3, 1e-3, 0, 1e20, 0);
    rb.Fill(0xFF000000);
    const LineStyle style = Solid(1.0);
    rb.Stroke(&style);
    EXPECT_FALSE(AllWhite(rb));
    const DirtyRect r = rb.GetDirtyRect();
    // Inequalities, because the dirty rectangle is not clamped to the buffer.
    EXPECT_LE(r.x1, 0);
    EXPECT_GE(r.x2, 64);
}

// Near 1e20 neighbouring doubles are 16384 apart, so taking off one turn at a time would never
// change the angle. The last arc covers 1000 radians, about 159 turns. The upper limit holds for
// the three arcs together.
TEST(RenderHostile, HugeArcAnglesEndQuickly)
{
    RenderBuffer rb(64, 64);
    rb.AddArc(1, 8, 8, 5, 5, 1e20, 0, 0);
    rb.AddArc(2, 8, 8, 5, 5, -1e18, 1e18, 0);
    rb.AddArc(2, 8, 8, 5, 5, 0.5, 1000.5, 0);
    EXPECT_GT(rb.GetPath().total_vertices(), 0u);
    EXPECT_LT(rb.GetPath().total_vertices(), 100000u);
}

TEST(RenderHostile, HugeStrokeWidthsFinish)
{
    for (int32_t join : {LINEJOIN_SHARP, LINEJOIN_ROUND, LINEJOIN_FLAT}) {
        RenderBuffer rb(64, 64);
        rb.Clear(0xFFFFFFFF);
        const Point zigzag[4] = {{1, 1}, {10, 2}, {2, 10}, {12, 12}};
        rb.AddPolyline(zigzag, 4, 0);
        LineStyle style = Solid(1e30);
        style.join = join;
        // AGG takes finer steps round a cap or join as the width grows, so at 1e30 the number of
        // steps needs a bound for the stroke to end.
        style.cap = LINECAP_ROUND;
        rb.Stroke(&style);
        EXPECT_LT(RedAt(rb, 32, 32), 128) << join;
    }
}

TEST(RenderHostile, DegenerateDashesStrokeSolidAndEnd)
{
    struct Case {
        const char* what;
        LineStyle style;
    };
    LineStyle tiny = Dashed(1.0, 1e-300, 1e-300);
    LineStyle negative = Dashed(1.0, 2.0, -2.0);
    LineStyle zeroGap = Dashed(1.0, 2.0, 0.0);
    LineStyle zeroWidth = Dashed(0.0, 2.0, 1.0);
    LineStyle unterminated = Solid(1.0);
    // Overwrites the whole array, so no zero is left to end the list.
    for (double& d : unterminated.dashes) d = 1e-200;
    const Case cases[] = {{"tiny", tiny}, {"negative gap", negative}, {"zero gap", zeroGap},
                          {"zero width", zeroWidth}, {"no closing zero", unterminated}};
    for (const Case& c : cases) {
        RenderBuffer rb(64, 64);
        rb.Clear(0xFFFFFFFF);
        // At the default 4 pixels per millimetre this is 8 million pixels long and runs along row
        // 32, where the check below reads.
        rb.AddLine(-1e6, 8, 1e6, 8);
        rb.Stroke(&c.style);
        // A stroke of no width has no pixels to look for; that case only has to return.
        if (c.style.width > 0) {
            EXPECT_LT(RedAt(rb, 30, 32), 128) << c.what;
        }
    }
}

TEST(RenderHostile, LongDashedLinesFarBeyondTheBufferFinish)
{
    // A dashed line a thousand kilometres long at high zoom: only the part
    // near the buffer may cost dashes.
    RenderBuffer rb(64, 64);
    rb.Clear(0xFFFFFFFF);
    rb.SetScale(100);
    // In pixels the far ends lie at 1e9, which still fits int32. The first edge crosses the buffer
    // near row 15 and the third runs down column 30. With a period of 4 pixels, dashing the whole
    // first edge would take 500 million dashes.
    const Point zigzag[4] = {{-1e7, 0.1}, {1e7, 0.2}, {0.3, 1e7}, {0.3, -1e7}};
    rb.AddPolyline(zigzag, 4, 1);
    const LineStyle style = Dashed(0.01, 2, 2); // 1 px wide, 2 px dashes
    rb.Stroke(&style);
    EXPECT_FALSE(AllWhite(rb));
}

TEST(RenderHostile, RegularPolygonAndPolylineEdgeCounts)
{
    RenderBuffer rb(64, 64);
    const Point centre{5, 5};
    const Point base{8, 5};
    rb.AddRegularPolygon(&centre, &base, 1, 0);
    rb.AddRegularPolygon(&centre, &base, 1, -5);
    rb.AddRegularPolygon(&centre, &base, -3, 5);
    rb.AddBezier(&base, 1);
    rb.AddBezier(&base, 0);
    const LineStyle style = Solid(1);
    rb.Fill(0xFF000000);
    // Also empties the path, so the count at the end belongs to the 600-point curve alone.
    rb.Stroke(&style);
    // Six hundred control points work on the heap; all on one spot, the
    // curve is that spot, its two end points.
    std::vector<Point> many(600, Point{3, 3});
    rb.AddBezier(many.data(), unsigned(many.size()));
    EXPECT_EQ(rb.GetPath().total_vertices(), 2u);
}
