// Dashed outlines that reach far outside the buffer are shortened before
// dashing; what shows in the buffer must be exactly what the full outline
// gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/DashClipper.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

LineStyle DashedStyle(double width, double dash, double gap, int32_t join)
{
    LineStyle s;
    s.width = width;
    s.join = join;
    s.cap = LINECAP_ROUND;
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
    const DashClipper clipper(64, 48, 10, 6);
    agg::path_storage near, far;
    near.move_to(-10, -10);
    near.line_to(74, 58);
    far.move_to(0, 0);
    far.line_to(75, 10);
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
    };
    for (const Case& c : cases) EXPECT_EQ(MismatchedPixels(c.outline, c.closed, c.style), 0) << c.what;
}

TEST(DashClipper, OutlineInsideIsLeftToTheDasherAlone)
{
    // Nothing beyond the reach: identical by construction, and still drawn.
    const std::vector<Point> outline = {{5, 5}, {60, 5}, {60, 40}};
    EXPECT_EQ(MismatchedPixels(outline, false, DashedStyle(1, 3, 3, LINEJOIN_SHARP)), 0);
}
