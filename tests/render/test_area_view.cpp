// An area view of a buffer paints its rows and columns with the bytes a paint
// of the whole buffer leaves there, although it cuts every outline to what
// the area shows: seeded outlines that zigzag in and out of the area, turn
// back on themselves (the sharpest miters), repeat points and run far off
// the buffer, filled and stroked with every join, cap, dashes and a range of
// widths, into areas inside, across the edges and in the corners of the
// buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "RenderTestUtil.h"
#include "render/AreaPathFilter.h"
#include "SeededRandom.h"

namespace {

using Random = SeededRandom;

constexpr int kWidth = 240, kHeight = 180;

std::vector<Point> RandomOutline(Random& rnd)
{
    std::vector<Point> points;
    const int count = 3 + rnd.Below(40);
    double x = rnd.Uniform(-20, kWidth + 20), y = rnd.Uniform(-20, kHeight + 20);
    for (int i = 0; i < count; ++i) {
        if (rnd.Chance(0.1) && !points.empty()) {
            points.push_back(points.back()); // the same point again
            continue;
        }
        if (rnd.Chance(0.1) && points.size() >= 2) {
            // Back along the last edge: a turn of half a turn.
            const Point a = points[points.size() - 2], b = points.back();
            points.push_back(Point{b.x + (a.x - b.x) * rnd.Uniform(0.2, 2.0), b.y + (a.y - b.y) * rnd.Uniform(0.2, 2.0)});
            continue;
        }
        const double step = rnd.Chance(0.2) ? 400 : 60;
        x += rnd.Uniform(-step, step);
        y += rnd.Uniform(-step, step);
        points.push_back(Point{x, y});
    }
    return points;
}

// The outline, given in pixels, as a drawing's outline: scale 1, no offset.
void Paint(RenderBuffer& rb, const std::vector<Point>& outline, bool closed, const LineStyle* stroke, uint32_t fill)
{
    rb.AddPolyline(outline.data(), unsigned(outline.size()), closed ? 1 : 0);
    if (fill)
        rb.Fill(fill);
    if (stroke)
        rb.Stroke(stroke);
    else
        rb.Stroke(nullptr);
}

bool SameWithin(const RenderBuffer& a, const RenderBuffer& b, const DirtyRect& r)
{
    for (int32_t y = r.y1; y < r.y2; ++y) {
        const size_t at = size_t(y) * size_t(a.GetStride()) + 4 * size_t(r.x1);
        if (std::memcmp(a.GetPixels() + at, b.GetPixels() + at, 4 * size_t(r.x2 - r.x1)) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(AreaView, PaintsTheBytesOfTheWholeBufferWhereverTheOutlineGoes)
{
    Random rnd(7);
    RenderBuffer whole(kWidth, kHeight), viewed(kWidth, kHeight);
    for (RenderBuffer* rb : {&whole, &viewed})
        rb->SetView(0.0, 0.0, 1.0);
    int cases = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<Point> outline = RandomOutline(rnd);
        const bool closed = rnd.Chance(0.5);
        LineStyle style;
        style.width = rnd.Chance(0.3) ? rnd.Uniform(6, 30) : rnd.Uniform(0.3, 4);
        style.join = rnd.Below(3);
        style.cap = rnd.Below(2);
        style.color = 0xC0000000u | uint32_t(rnd.Below(1 << 24));
        if (rnd.Chance(0.25)) {
            // Dashes fall where the length along the whole outline says.
            style.dashes[0] = rnd.Uniform(0.5, 4.0);
            style.dashes[1] = rnd.Uniform(0.5, 3.0);
            style.dashes[2] = 0.0;
            style.dashCount = 2;
        }
        const bool strokes = rnd.Chance(0.8);
        const uint32_t fill = rnd.Chance(0.6) ? (0x90000000u | uint32_t(rnd.Below(1 << 24))) : 0u;
        whole.Clear(0xFFFFFFFF);
        Paint(whole, outline, closed, strokes ? &style : nullptr, fill);
        for (int k = 0; k < 4; ++k) {
            const int x1 = rnd.Below(kWidth + 20) - 10, y1 = rnd.Below(kHeight + 20) - 10;
            const DirtyRect area{x1, y1, x1 + 1 + rnd.Below(70), y1 + 1 + rnd.Below(50)};
            viewed.Clear(0xFFFFFFFF);
            RenderBuffer view(viewed, area);
            Paint(view, outline, closed, strokes ? &style : nullptr, fill);
            const DirtyRect inside{std::max(area.x1, 0), std::max(area.y1, 0), std::min(area.x2, kWidth),
                                   std::min(area.y2, kHeight)};
            if (inside.x1 >= inside.x2 || inside.y1 >= inside.y2)
                continue;
            ++cases;
            ASSERT_TRUE(SameWithin(whole, viewed, inside))
                << "round " << round << ", area " << area.x1 << "," << area.y1 << " - " << area.x2 << "," << area.y2
                << ", join " << style.join << ", width " << style.width;
        }
    }
    EXPECT_GT(cases, 1000);
}

// What the cut is for: of an outline that passes a small area once and goes
// far around it, the area's stroke needs a few vertices, also with sharp
// joins where the outline bends gently; a sharp turn near the area keeps
// its neighbours.
TEST(AreaView, KeepsOfAnOutlineOnlyWhatReachesTheArea)
{
    agg::path_storage circle;
    for (int i = 0; i < 200; ++i) {
        const double angle = 6.283185307179586 * i / 200;
        if (i == 0)
            circle.move_to(100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle));
        else
            circle.line_to(100 + 80 * std::cos(angle), 100 + 80 * std::sin(angle));
    }
    circle.close_polygon();
    AreaPathFilter filter;
    filter.SetArea(175, 95, 185, 105); // where the circle passes on the right
    agg::path_storage kept;
    ASSERT_TRUE(filter.ForStroke(circle, 4.0, true, 100.0, kept));
    EXPECT_LT(CountPath(kept).Vertices(), 30);
    EXPECT_EQ(CountPath(kept).closes, 1);
    ASSERT_TRUE(filter.ForFill(circle, kept));
    EXPECT_LT(CountPath(kept).Vertices(), 30);

    // A spike whose miter points at the area from far away is kept.
    agg::path_storage spike;
    spike.move_to(0, 99);
    spike.line_to(140, 100);
    spike.line_to(0, 101);
    spike.line_to(-50, 150);
    spike.line_to(-60, 160);
    spike.line_to(-70, 170);
    spike.line_to(-80, 180);
    ASSERT_TRUE(filter.ForStroke(spike, 2.0, true, 100.0, kept));
    EXPECT_GE(CountPath(kept).Vertices(), 3);
    EXPECT_EQ(VertexAt(kept, 1), (std::array<double, 2>{140, 100}));
}

// Views of other columns of the same rows paint on other threads at once:
// nothing a view does reaches beyond its own columns.
TEST(AreaView, LeavesThePixelsBesideItsColumnsAsTheyAre)
{
    RenderBuffer rb(kWidth, kHeight);
    rb.SetView(0.0, 0.0, 1.0);
    rb.Clear(0xFF123456);
    const DirtyRect area{60, 40, 120, 100};
    RenderBuffer view(rb, area);
    view.Clear(0xFFFFFFFF);
    view.FillRect(0xFF00FF00, 0.0, 0.0, double(kWidth), double(kHeight));
    const Point cross{100.0, 50.0};
    view.DrawCross(&cross);
    view.MarkConstructionLine(&cross, 0.3);
    const std::vector<Point> big = {{-50, 45}, {300, 60}, {250, 95}, {-40, 90}};
    LineStyle style;
    style.width = 8.0;
    style.color = 0xFF0000FF;
    Paint(view, big, true, &style, 0xFFFF0000);
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2;
            const bool changed = PixelAt(rb, x, y) != 0xFF123456u;
            (inside ? changedInside : changedOutside) += changed;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(changedInside, (area.x2 - area.x1) * (area.y2 - area.y1));
}
