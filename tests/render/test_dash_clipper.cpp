// Dashed outlines that reach far outside the buffer are shortened before
// dashing; what shows in the buffer must be exactly what the full outline
// gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/DashClipper.h"
#include "render/DashPattern.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

LineStyle DashedStyle(double width, double dash, double gap, int32_t join, int32_t cap = LINECAP_ROUND)
{
    LineStyle s;
    s.width = width;
    s.join = join;
    s.cap = cap;
    s.dashes[0] = dash;
    s.dashes[1] = gap;
    return s;
}

// Renders the outline into a small buffer (where it is clipped) and into a
// big one that holds all of it (where it is not), and compares the small
// buffer's pixels with the same pixels of the big one.
int MismatchedPixels(const std::vector<Point>& outline, bool closed, const LineStyle& style)
{
    RenderBuffer small(64, 48);
    small.SetScale(1.0);
    small.Clear(0xFFFFFFFF);
    small.AddPolyline(outline.data(), unsigned(outline.size()), closed);
    small.Stroke(&style);

    const int shift = 1500;
    RenderBuffer big(3000, 3000);
    big.SetView(-shift, -shift, 1.0);
    big.Clear(0xFFFFFFFF);
    big.AddPolyline(outline.data(), unsigned(outline.size()), closed);
    big.Stroke(&style);

    int mismatches = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t a = PixelAt(small, x, y);
            const uint32_t b = PixelAt(big, x + shift, y + shift);
            for (int shiftBits = 0; shiftBits < 32; shiftBits += 8)
                if (std::abs(int((a >> shiftBits) & 0xFF) - int((b >> shiftBits) & 0xFF)) > 1) {
                    ++mismatches;
                    break;
                }
        }
    return mismatches;
}

} // namespace

TEST(DashClipper, OnlyOutlinesReachingOutNeedIt)
{
    DashClipper::Reach reach;
    reach.halfWidth = 5;
    reach.join = 15;
    reach.longestDash = 3;
    const DashClipper clipper(64, 48, reach, 6);
    agg::path_storage near, far;
    near.move_to(-10, -10);
    near.line_to(74, 58);
    far.move_to(0, 0);
    far.line_to(200, 10);
    EXPECT_FALSE(clipper.Needed(near));
    EXPECT_TRUE(clipper.Needed(far));
}

TEST(DashClipper, LeavingAndReenteringKeepsEveryDashInPlace)
{
    struct Case {
        const char* what;
        std::vector<Point> outline;
        bool closed;
        LineStyle style;
    };
    const std::vector<Case> cases = {
        {"straight through", {{-1400, 20}, {1400, 23}}, false, DashedStyle(2, 3, 2, LINEJOIN_ROUND)},
        {"out over the top and back",
         {{-900, 10}, {30, 10}, {33, -1300}, {47, -1200}, {50, 40}, {-1000, 44}},
         false, DashedStyle(1.5, 4, 3, LINEJOIN_SHARP)},
        {"out to every side",
         {{20, 20}, {1400, 25}, {40, 1400}, {-1300, 30}, {45, -1350}, {30, 30}},
         true, DashedStyle(1, 5, 2.5, LINEJOIN_FLAT)},
        {"starts and ends far out", {{-1450, -1450}, {10, 30}, {1450, -1400}}, false,
         DashedStyle(3, 1, 1, LINEJOIN_ROUND)},
        {"wide butt dashes along the view", {{-1400, 20}, {30, 21}, {1400, 26}}, false,
         DashedStyle(40, 0.1, 0.05, LINEJOIN_SHARP, LINECAP_FLAT)},
        {"sharp turns just outside", {{-1400, 60}, {70, 52}, {-1300, 44}, {30, -9}, {20, 1400}}, false,
         DashedStyle(2, 3, 1, LINEJOIN_SHARP, LINECAP_FLAT)},
        {"wide round dashes past a corner", {{-1400, -30}, {-20, -30}, {-20, 1400}}, false,
         DashedStyle(30, 0.6, 0.4, LINEJOIN_ROUND)},
    };
    for (const Case& c : cases) EXPECT_EQ(MismatchedPixels(c.outline, c.closed, c.style), 0) << c.what;
}

TEST(DashClipper, OutlineInsideIsLeftToTheDasherAlone)
{
    // Nothing beyond the reach: identical by construction, and still drawn.
    const std::vector<Point> outline = {{5, 5}, {60, 5}, {60, 40}};
    EXPECT_EQ(MismatchedPixels(outline, false, DashedStyle(1, 3, 3, LINEJOIN_SHARP)), 0);
}

namespace {

// How long the pieces the clipper hands on are together: the length the
// dasher walks, dash by dash.
double DashedLength(const DashClipper& clipper, const agg::path_storage& path)
{
    double total = 0.0;
    clipper.Clip(path, [&](agg::path_storage& piece, double phase) {
        EXPECT_GE(phase, 0.0);
        double x0 = 0, y0 = 0, x, y;
        for (unsigned i = 0; i < piece.total_vertices(); ++i) {
            const unsigned cmd = piece.vertex(i, &x, &y);
            if (agg::is_line_to(cmd)) total += std::hypot(x - x0, y - y0);
            x0 = x;
            y0 = y;
        }
    });
    return total;
}

agg::path_storage Outline(const std::vector<Point>& points)
{
    agg::path_storage path;
    path.move_to(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) path.line_to(points[i].x, points[i].y);
    return path;
}

} // namespace

TEST(DashClipper, OnlyStretchesWhoseDashesCanReachTheViewCostDashes)
{
    // A 840 x 1188 view. Each case: an outline, the stroke's reach, and the
    // most the dasher may walk (the part that can be seen and its margins).
    struct Case {
        const char* what;
        std::vector<Point> outline;
        DashClipper::Reach reach;
        double most;
    };
    const double half = 524288; // the widest stroke, 2^20 pixels
    const Case cases[] = {
        {"a stroke a million pixels wide, butt ends, leaving the view", {{11, 22}, {-2e9, 22}},
         {half, 0, half * 102, 1.13}, 20},
        {"the same with round caps", {{11, 22}, {-2e9, 22}}, {half, half, half * 102, 1.13}, half + 40},
        {"a thin line across from far to far", {{-1e9, -1e9}, {1e9, 1e9}}, {1, 0, 102, 4}, 1460},
        {"a thin line passing above", {{-1e9, -500}, {1e9, -500}}, {1, 1, 102, 4}, 0},
        {"a zigzag far out, its sharp turns near",
         {{-1e9, -40}, {-30, -40}, {-1e9, -35}, {-30, -30}, {-1e9, -25}}, {1, 0, 102, 4}, 4 * 2 * 6 + 20},
    };
    for (const Case& c : cases) {
        const DashClipper clipper(840, 1188, c.reach, 1.7);
        const agg::path_storage path = Outline(c.outline);
        ASSERT_TRUE(clipper.Needed(path)) << c.what;
        EXPECT_LE(DashedLength(clipper, path), c.most) << c.what;
    }
}

TEST(DashClipper, PatternsFinerThanAPixelOnWideStrokesAreSolid)
{
    struct Case {
        const char* what;
        double widthPixels, dash, gap;
        bool dashes;
    };
    const Case cases[] = {
        {"a million pixels wide, gaps of half a pixel", 1e6, 1.13e-6, 0.57e-6, false},
        {"64 pixels wide, gaps of a third of a pixel", 64, 0.02, 0.005, false},
        {"64 pixels wide, gaps of a pixel", 64, 0.02, 1.0 / 64, true},
        {"a thin line, gaps of half a pixel", 2, 1, 0.25, true},
        {"a thin line, a period below a pixel", 0.5, 1, 0.5, false},
    };
    for (const Case& c : cases) {
        LineStyle style;
        style.dashes[0] = c.dash;
        style.dashes[1] = c.gap;
        EXPECT_EQ(DashPattern(style, c.widthPixels).Dashes(), c.dashes) << c.what;
    }
}
