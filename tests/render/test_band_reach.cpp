// A band view told how far an outline's paint reaches keeps only the part of
// the outline near its rows, and paints its rows exactly as without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"
#include "../SeededRandom.h"

namespace {

using Random = SeededRandom;

// Runs of far points on both sides of every band, repeated points among
// them (a spline's segments repeat their first point) and sharp turns.
std::vector<Point> Scribble(Random& rnd, unsigned count)
{
    std::vector<Point> points;
    double y = rnd.Uniform(0, 75);
    for (unsigned i = 0; i < count; ++i) {
        if (rnd.Uniform(0, 1) < 0.05) y = rnd.Uniform(-20, 95);
        y += rnd.Uniform(-6, 6);
        points.push_back(Point{rnd.Uniform(-5, 55), y});
        if (rnd.Uniform(0, 1) < 0.2) points.push_back(points.back());
    }
    return points;
}

// A long random walk over the whole buffer in small steps, repeating points.
std::vector<Point> Walk(Random& rnd, unsigned count)
{
    std::vector<Point> points;
    Point p{25, 37};
    for (unsigned i = 0; i < count; ++i) {
        p.x = std::fmin(55, std::fmax(-5, p.x + rnd.Uniform(-0.4, 0.4)));
        p.y = std::fmin(95, std::fmax(-20, p.y + rnd.Uniform(-0.4, 0.4)));
        points.push_back(p);
        if (rnd.Uniform(0, 1) < 0.2) points.push_back(p);
    }
    return points;
}

LineStyle Style(Random& rnd)
{
    LineStyle s;
    s.width = rnd.Uniform(0.05, 1.5);
    s.join = int32_t(rnd.Uniform(0, 3));
    s.cap = int32_t(rnd.Uniform(0, 2));
    s.color = 0xC0203040;
    return s;
}

// What the band view's reach would be, measured as the export measures it.
double MeasuredReach(RenderBuffer& whole, const std::vector<Point>& points, bool closed, const LineStyle& style)
{
    RenderBuffer meter(whole, 0, 0);
    meter.SetMeasuring(true);
    meter.AddPolyline(points.data(), unsigned(points.size()), closed);
    meter.Fill(0x80FF0000);
    meter.Stroke(&style);
    return meter.TakeBandReach();
}

} // namespace

TEST(BandReach, BandsPaintTheirRowsAsTheWholeBufferDoes)
{
    Random rnd(21);
    for (int round = 0; round < 41; ++round) {
        // The last outline is one the export measures by its box alone.
        const std::vector<Point> points = round < 40 ? Scribble(rnd, 400) : Walk(rnd, 70000);
        const bool closed = round % 2 == 0;
        const LineStyle style = Style(rnd);
        RenderBuffer whole(200, 300);
        whole.AddPolyline(points.data(), unsigned(points.size()), closed);
        whole.Fill(0x80FF0000);
        whole.Stroke(&style);

        RenderBuffer banded(200, 300);
        const double reach = MeasuredReach(banded, points, closed, style);
        for (int32_t top = 0; top < 300; top += 37) {
            RenderBuffer band(banded, top, top + 37);
            band.SetBandReach(reach);
            band.AddPolyline(points.data(), unsigned(points.size()), closed);
            band.Fill(0x80FF0000);
            band.Stroke(&style);
        }
        ASSERT_EQ(std::memcmp(whole.GetPixels(), banded.GetPixels(), size_t(whole.GetStride()) * 300), 0)
            << "round " << round;
    }
}

TEST(BandReach, ABandKeepsTheVerticesNearItsRows)
{
    // A zigzag over all 1000 rows, a point a row, 100,000 points: a band of
    // 50 rows with a reach of 10 keeps the points within about 74 rows and
    // four more for every run beyond them, not all of them.
    std::vector<Point> points;
    for (int i = 0; i < 100000; ++i) points.push_back(Point{double(i % 7), (i % 2000 < 1000 ? i % 1000 : 999 - i % 1000) / 4.0});
    RenderBuffer whole(10, 1000);
    RenderBuffer band(whole, 500, 550);
    band.SetBandReach(10.0);
    band.AddPolyline(points.data(), unsigned(points.size()), 0);
    band.Fill(0xFF000000);
    const unsigned kept = band.GetPath().total_vertices();
    EXPECT_LT(kept, 100000u / 10);
    EXPECT_GT(kept, 100000u / 20);

    RenderBuffer everything(whole, 500, 550);
    everything.AddPolyline(points.data(), unsigned(points.size()), 0);
    everything.Fill(0xFF000000);
    EXPECT_GE(everything.GetPath().total_vertices(), 100000u);
}

TEST(BandReach, PictureFillsAndDashesNeedTheWholeOutline)
{
    RenderBuffer whole(100, 100);
    const std::vector<Point> square = {{1, 1}, {20, 1}, {20, 20}, {1, 20}};
    RenderBuffer meter(whole, 0, 0);
    meter.SetMeasuring(true);
    LineStyle dashed;
    dashed.width = 1.0;
    dashed.dashes[0] = 2.0;
    dashed.dashes[1] = 1.0;
    meter.AddPolyline(square.data(), 4, 1);
    meter.Stroke(&dashed);
    EXPECT_TRUE(std::isinf(meter.TakeBandReach()));

    uint8_t pixel[4] = {255, 0, 0, 0};
    agg::rendering_buffer picture(pixel, 1, 1, 4);
    meter.AddPolyline(square.data(), 4, 1);
    meter.FillPicture(picture, 0.0);
    meter.Stroke(nullptr);
    EXPECT_TRUE(std::isinf(meter.TakeBandReach()));

    LineStyle round;
    round.width = 2.0;
    round.join = LINEJOIN_ROUND;
    meter.AddPolyline(square.data(), 4, 1);
    meter.Stroke(&round);
    EXPECT_DOUBLE_EQ(meter.TakeBandReach(), 2.0 * 4.0 / 2 * 3.0);
    EXPECT_EQ(meter.TakeBandReach(), 0.0);
}
