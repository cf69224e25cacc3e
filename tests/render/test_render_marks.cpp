// Single-pixel marks (grid crosses) and the construction-line marks that
// only grow the dirty rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "render/ConstructionMarks.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

// A cleared 200 x 200 buffer at one pixel per millimetre.
struct MarkBuffer : RenderBuffer {
    // At this scale millimetres and pixels have the same numbers. The Clear matters for more than
    // colour: a new buffer is dirty all over, and without it no mark could be seen in the dirty
    // rectangle.
    MarkBuffer() : RenderBuffer(200, 200)
    {
        SetScale(1.0);
        Clear(0xFFFFFFFF);
    }
};

int BlackPixels(const RenderBuffer& rb)
{
    int n = 0;
    for (int y = 0; y < rb.GetHeight(); ++y)
        for (int x = 0; x < rb.GetWidth(); ++x) n += (PixelAt(rb, x, y) & 0xFFFFFF) == 0;
    return n;
}

} // namespace

TEST(RenderMarks, SetPixelBlackKeepsAlphaAndGrowsDirty)
{
    MarkBuffer rb;
    // The half alpha set here must survive, since only the three colour bytes are turned black.
    SetPixel(rb, 5, 7, 0x80FFFFFF);
    rb.SetPixelBlack(5, 7);
    EXPECT_EQ(PixelAt(rb, 5, 7), 0x80000000u);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{5, 7, 5, 7}));
    // Column 200 and row 200 are the first ones past the end; such a call must neither write nor
    // grow the dirty rectangle.
    rb.SetPixelBlack(200, 0);
    rb.SetPixelBlack(0, 200);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{5, 7, 5, 7}));
}

TEST(RenderMarks, CrossKeepsThreePixelsOffTheEdges)
{
    struct Case {
        double x, y;
        int pixels;
    };
    // Columns and rows 4 to 196 are accepted, 3 and 197 are not. A full cross has two arms of 5
    // pixels sharing the centre, so 5 + 5 - 1 = 9; near an edge it is left out whole rather than
    // clipped.
    const Case cases[] = {{3, 100, 0}, {197, 100, 0}, {100, 3, 0}, {100, 197, 0},
                          {4, 100, 9}, {196, 100, 9}, {-50, 100, 0}, {NAN, 100, 0}};
    for (const Case& c : cases) {
        MarkBuffer rb;
        const Point p{c.x, c.y};
        rb.DrawCross(&p);
        EXPECT_EQ(BlackPixels(rb), c.pixels) << c.x << "," << c.y;
    }
}

TEST(RenderMarks, CrossIsAPlusWithArmsOfTwo)
{
    MarkBuffer rb;
    const Point p{50, 60};
    rb.DrawCross(&p);
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(PixelAt(rb, 50 + d, 60), 0xFF000000u);
        EXPECT_EQ(PixelAt(rb, 50, 60 + d), 0xFF000000u);
    }
    // The diagonal neighbour stays white, which tells a plus from a filled square.
    EXPECT_EQ(PixelAt(rb, 51, 61), 0xFFFFFFFFu);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{48, 58, 52, 62}));
}

TEST(RenderMarks, DrawPointBlackensOnePixelInside)
{
    MarkBuffer rb;
    const Point inside{10, 20}, outside{-1, 20}, beyond{250, 20};
    rb.DrawPoint(&inside);
    rb.DrawPoint(&outside);
    rb.DrawPoint(&beyond);
    EXPECT_EQ(BlackPixels(rb), 1);
    EXPECT_EQ(PixelAt(rb, 10, 20), 0xFF000000u);
}

TEST(RenderConstructionMarks, RayAlongTheAxisReachesTwoThousandPixels)
{
    MarkBuffer rb;
    const Point p{100, 100};
    // The arm ends at 100 + 2000 = 2100. The dirty rectangle is not clipped on the right, although
    // the buffer is only 200 wide.
    rb.MarkConstructionRay(&p, 0.0);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{100, 100, 2100, 100}));
    EXPECT_EQ(BlackPixels(rb), 0) << "construction lines paint nothing";
}

TEST(RenderConstructionMarks, ArmPointingOutOfViewIsPulledBackToTheEdge)
{
    MarkBuffer rb;
    const Point p{100, 100};
    // The arm first ends at 100 - 2000 = -1900, left of the buffer, and has to be shortened.
    rb.MarkConstructionRay(&p, 3.141592654);
    // Pulled back 1 % at a time with rounding: it ends on column 0.
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{0, 100, 100, 100}));
}

TEST(RenderConstructionMarks, LineMarksBothArms)
{
    MarkBuffer rb;
    const Point p{100, 100};
    rb.MarkConstructionLine(&p, 0.0);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{0, 100, 2100, 100}));
    // An angle past pi is the same line.
    MarkBuffer turned, plain;
    // After half a turn the two arms change places, and the box around both stays the same.
    turned.MarkConstructionLine(&p, 0.2 + 3.141592654);
    plain.MarkConstructionLine(&p, 0.2);
    EXPECT_EQ(turned.GetDirtyRect(), plain.GetDirtyRect());
}

TEST(RenderConstructionMarks, LinesWhollyLeftOrAboveMarkNothing)
{
    // One line is vertical at x = -10 and the other horizontal at y = -10, so neither arm of
    // either line can reach the buffer.
    const struct {
        double x, y, angle;
    } cases[] = {{-10, 100, 1.570796327}, {100, -10, 0.0}};
    for (const auto& c : cases) {
        MarkBuffer rb;
        const Point p{c.x, c.y};
        rb.MarkConstructionLine(&p, c.angle);
        EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect) << c.x << "," << c.y;
    }
}

TEST(RenderConstructionMarks, PointsLeftOfOrAboveTheBufferEnd)
{
    // The arms that point away from the buffer can never be pulled into
    // view; the marking must still end, with arms that miss counting nothing.
    const struct {
        double x, y, angle;
    } cases[] = {{-50, 100, 0.1}, {-50, -50, 0.785}, {-50, -50, 3.93}, {100, -30, 1.2},
                 {-1.4, 50, 3.0}, {-1e9, -1e9, 0.7}, {-3, -3, 0.0}};
    for (const auto& c : cases) {
        MarkBuffer line, ray, slicer;
        const Point p{c.x, c.y};
        line.MarkConstructionLine(&p, c.angle);
        ray.MarkConstructionRay(&p, c.angle);
        slicer.MarkSlicerRays(&p, 12, 2, 0x1000000, c.angle, 0);
        const DirtyRect r = line.GetDirtyRect();
        if (!r.IsEmpty()) {
            EXPECT_GE(r.x2, 0) << c.x << "," << c.y << " at " << c.angle;
            EXPECT_GE(r.y2, 0) << c.x << "," << c.y << " at " << c.angle;
        }
    }
    MarkBuffer rb;
    const Point p{-50, 100};
    rb.MarkConstructionLine(&p, 0.1);
    const PixelPoint far = ArmEnd(-50, 100, std::cos(0.1), std::sin(0.1), 2000);
    const DirtyRect r = rb.GetDirtyRect();
    EXPECT_EQ(r.x2, far.x) << "the arm into view";
    EXPECT_EQ(r.y2, far.y);
    EXPECT_EQ(r.x1, 0) << "and the guide painted from the left edge on";
    EXPECT_EQ(r.y1, static_cast<int32_t>(100 + 50 * std::tan(0.1) + 0.5));
}

// Shown, a line paints a guide across the view and a ray from its point
// outwards, in the guide colour, one pixel wide; switched off, nothing.
TEST(RenderConstructionMarks, GuidesArePaintedAcrossTheViewUnlessSwitchedOff)
{
    const uint32_t guide = RenderBuffer::GUIDE_COLOUR;
    MarkBuffer line;
    const Point p{100, 50};
    line.MarkConstructionLine(&p, 0.0);
    for (int32_t x : {0, 60, 100, 199})
        EXPECT_EQ(PixelAt(line, x, 50), guide) << x;
    EXPECT_NE(PixelAt(line, 100, 49), guide) << "one pixel wide";
    EXPECT_NE(PixelAt(line, 100, 51), guide);

    MarkBuffer ray;
    ray.MarkConstructionRay(&p, 1.570796327);
    EXPECT_EQ(PixelAt(ray, 100, 50), guide);
    EXPECT_EQ(PixelAt(ray, 100, 199), guide) << "outwards from the point";
    EXPECT_NE(PixelAt(ray, 100, 20), guide) << "not behind it";

    MarkBuffer off;
    off.SetShowConstruction(0);
    off.MarkConstructionLine(&p, 0.0);
    off.MarkSlicerRays(&p, 4, 2, 0x1000000, 0.0, 0.0);
    for (int32_t x = 0; x < 200; x += 9)
        EXPECT_NE(PixelAt(off, x, 50), guide) << x;
}

TEST(RenderConstructionMarks, ArmPullBackStopsAtTheQuadrantOrClips)
{
    // From a point left of the buffer: the arm into view keeps its length,
    // the arm away from it can never get in and counts for nothing.
    PixelPoint end = ArmEnd(-100, 50, 1, 0, 2000);
    // ArmEnd gives the unshortened end, here -100 + 2000 = 1900, and PullArmIntoView changes it in
    // place. It must be computed afresh before each call.
    ASSERT_TRUE(PullArmIntoView(-100, 50, 1, 0, 2000, 2000, 200, 200, end));
    EXPECT_EQ(end.x, 1900);
    end = ArmEnd(-100, 50, -1, 0, 2000);
    // Shortening this arm moves its end from -2100 back towards -100, which is still left of
    // column 0, so the result is false.
    EXPECT_FALSE(PullArmIntoView(-100, 50, -1, 0, 2000, 2000, 200, 200, end));
    // Far end above the view: pulled back until it crosses row 0.
    end = ArmEnd(-100, 50, 0.8, -0.2, 2000);
    ASSERT_TRUE(PullArmIntoView(-100, 50, 0.8, -0.2, 2000, 2000, 200, 200, end));
    EXPECT_GE(end.y, 0);
    EXPECT_LE(end.y, 1);
    // The full arm ends at y = 50 - 0.2 * 2000 = -350. At length 257.5 y is -1.5 and x is 106, and
    // the tolerance covers the steps of the shortening.
    EXPECT_NEAR(end.x, -100 + 0.8 * 257.5, 2); // where row 0 is crossed, with the rounding
}

TEST(RenderConstructionMarks, SlicerRaysInRangeAndFullCircle)
{
    const Point p{100, 100};
    struct Case {
        const char* what;
        int32_t count, direction;
        uint32_t mode;
        double a1, a2;
        std::vector<double> rays;
    };
    const double q = 6.283185308 / 4;
    // A range of count 4 gives five rays, since both ends are included. From 6.0 to 0.5 the range
    // passes through zero: it is 6.283 - 6.0 + 0.5 = 0.783 wide, so the middle ray of count 2 lies
    // 0.392 past 6.0. Equal angles give an empty range and not a full turn. The full circle
    // ignores the second angle and spaces 4 rays by a quarter turn, with none repeated at the end.
    // 0x1800000 holds both mode bits, and with neither bit only the first angle is marked.
    const std::vector<Case> cases = {
        {"range", 4, 2, 0x800000, 0.0, 1.0, {0, 0.25, 0.5, 0.75, 1.0}},
        {"range over zero", 2, 2, 0x800000, 6.0, 0.5, {6.0, 6.0 + (6.283185308 - 6.0 + 0.5) / 2, 0.5}},
        {"decreasing swaps the angles", 4, 1, 0x800000, 1.0, 0.0, {0, 0.25, 0.5, 0.75, 1.0}},
        {"equal angles", 4, 2, 0x800000, 0.7, 0.7, {0.7, 0.7}},
        {"full circle", 4, 2, 0x1000000, 0.0, 0.0, {0, q, 2 * q, 3 * q}},
        {"range bit wins", 4, 2, 0x1800000, 0.0, 1.0, {0, 0.25, 0.5, 0.75, 1.0}},
        {"neither mode", 4, 2, 0, 0.3, 1.0, {0.3}},
        {"no rays", 0, 2, 0x1000000, 0.3, 1.0, {}},
    };
    for (const Case& c : cases) {
        MarkBuffer slicer, reference;
        slicer.MarkSlicerRays(&p, c.count, c.direction, c.mode, c.a1, c.a2);
        // The expected rays are marked one by one, so both buffers go through the same shortening
        // and rounding, and only the choice of angles is compared.
        for (double a : c.rays) reference.MarkConstructionRay(&p, a);
        EXPECT_EQ(slicer.GetDirtyRect(), reference.GetDirtyRect()) << c.what;
    }
    // The comparison above tells rays apart: a full circle of four is not a
    // full circle of three.
    MarkBuffer four, three;
    four.MarkSlicerRays(&p, 4, 2, 0x1000000, 0.2, 0);
    three.MarkSlicerRays(&p, 3, 2, 0x1000000, 0.2, 0);
    EXPECT_NE(four.GetDirtyRect(), three.GetDirtyRect());
}

TEST(RenderConstructionMarks, SwitchedOffMarksNothing)
{
    MarkBuffer rb;
    // One switch covers lines, rays and slicer rays alike.
    rb.SetShowConstruction(0);
    const Point p{100, 100};
    rb.MarkConstructionLine(&p, 0.3);
    rb.MarkConstructionRay(&p, 0.3);
    rb.MarkSlicerRays(&p, 4, 2, 0x1000000, 0.0, 0.0);
    EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect);
    rb.SetShowConstruction(1);
    rb.MarkConstructionRay(&p, 0.3);
    // The same ray now leaves a mark, so the empty result above came from the switch and not from
    // the angle.
    EXPECT_NE(rb.GetDirtyRect(), kClearedDirtyRect);
}
