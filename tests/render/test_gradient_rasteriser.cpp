/*
 * Paints linear gradients into small images and compares the pixels with independently computed
 * values. TestImage fills its memory with a sentinel, so refused calls can be shown to write
 * nothing and successful ones to stay out of the row padding. Ramps along an axis must match
 * Interpolated exactly, while slanted ones may differ a little from Reference, the continuous
 * gradient. The last test checks the integer stepper IntDda on its own.
 */
#include "render/GradientRasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The value differs from the alpha of 255 that the black to white tests demand, so a pixel left
// unpainted fails there as well.
constexpr uint8_t kSentinel = 0xAB;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// An image with padding after every row, so that stray writes show.
struct TestImage {
    // At least one row is allocated even for height 0. The image points into this object's own
    // bytes, so a copy would still point at the memory of its source; pass a TestImage by pointer
    // or reference.
    TestImage(int32_t w, int32_t h, int32_t padding = 8)
        : bytes(static_cast<size_t>((w * 4 + padding) * std::max(h, 1)), kSentinel)
    {
        image.width = w;
        image.height = h;
        image.bytesPerPixel = 4;
        image.bytesPerRow = w * 4 + padding;
        image.data = bytes.data();
    }
    const uint8_t* At(int32_t x, int32_t y) const
    {
        return bytes.data() + y * image.bytesPerRow + x * 4;
    }
    // Covers pixels and padding alike, so it holds only when nothing at all was written.
    bool Untouched() const
    {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == kSentinel; });
    }
    bool PaddingUntouched() const
    {
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t b = image.width * 4; b < image.bytesPerRow; ++b)
                if (bytes[y * image.bytesPerRow + b] != kSentinel)
                    return false;
        return true;
    }
    std::vector<uint8_t> bytes;
    GradientImage image;
};

// The interpolator's rounding: to nearest, halves towards the start value.
int Interpolated(int from, int to, int64_t step, int64_t steps)
{
    // Adding steps - 1 before dividing by 2 * steps rounds to nearest but lets an exact half fall.
    // From 0 to 255 at step 50 of 100 the true value is 127.5: (25500 + 99) / 200 gives 127. From
    // 255 to 0 the same magnitude is subtracted, which gives 128.
    const int64_t magnitude = (2 * step * std::llabs(to - from) + steps - 1) / (2 * steps);
    return static_cast<int>(to >= from ? from + magnitude : from - magnitude);
}

const GradientSpot kBlackWhite[] = {{kBlack, 0}, {kWhite, 0}};

TEST(GradientRasteriser, RefusesDegenerateInputAndLeavesTheImageAlone)
{
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        int32_t count;
        bool nullStops;
    };
    // The coordinate limit itself is still allowed, as the far ramp further down uses it on both
    // sides; one beyond it is refused, whichever the sign.
    const Case cases[] = {
        {"equal points", 7, 3, 7, 3, 2, false},
        {"one stop", 0, 0, 10, 0, 1, false},
        {"no stops", 0, 0, 10, 0, 0, false},
        {"negative count", 0, 0, 10, 0, -4, false},
        {"null stops", 0, 0, 10, 0, 2, true},
        {"coordinate beyond limit", 0, 0, kGradientCoordinateLimit + 1, 0, 2, false},
        {"negative coordinate beyond limit", 0, -kGradientCoordinateLimit - 1, 5, 0, 2, false},
    };
    for (const Case& c : cases) {
        TestImage img(6, 4);
        EXPECT_EQ(0, RasterLinearGradient(&img.image, c.x1, c.y1, c.x2, c.y2,
                                          c.nullStops ? nullptr : kBlackWhite, c.count))
            << c.what;
        EXPECT_TRUE(img.Untouched()) << c.what;
    }
}

TEST(GradientRasteriser, RefusesUnusableImages)
{
    EXPECT_EQ(0, RasterLinearGradient(nullptr, 0, 0, 10, 0, kBlackWhite, 2));

    TestImage threeBytes(6, 4);
    threeBytes.image.bytesPerPixel = 3;
    TestImage overlappingRows(6, 4);
    // Six pixels need 24 bytes, so a row length of 23 would make each row begin inside the one
    // before.
    overlappingRows.image.bytesPerRow = 6 * 4 - 1;
    TestImage noPixels(6, 4);
    noPixels.image.data = nullptr;
    TestImage negativeWidth(6, 4);
    // Only the field changes. The memory keeps its full size, so Untouched can still inspect it
    // after the call.
    negativeWidth.image.width = -6;
    for (TestImage* img : {&threeBytes, &overlappingRows, &noPixels, &negativeWidth}) {
        EXPECT_EQ(0, RasterLinearGradient(&img->image, 0, 0, 10, 0, kBlackWhite, 2));
        EXPECT_TRUE(img->Untouched());
    }

    // An image without pixels is valid input with nothing to paint, so the call reports success,
    // unlike the refused images above.
    TestImage empty(0, 5);
    EXPECT_EQ(1, RasterLinearGradient(&empty.image, 0, 0, 10, 0, kBlackWhite, 2));
}

// The two flags matter only to the axis test, which picks its expected ramp by them. The slanted
// tests leave both false, and Reference takes the direction from the points alone.
struct RampCase {
    const char* what;
    int32_t width, height;
    int32_t x1, y1, x2, y2;
    bool vertical;  // the ramp runs down the columns
    bool reversed;  // white at coordinate 0
};

TEST(GradientRasteriser, AxisGradientsPaintTheSameExactRampOnEveryLine)
{
    // The ramps are 100 pixels long and start or end at coordinate 0, so a pixel's coordinate is
    // also its step number. The fixed coordinate, even one above the image, must not affect the
    // result.
    const RampCase cases[] = {
        {"horizontal", 100, 10, 0, 5, 100, 5, false, false},
        {"horizontal from line 0", 100, 10, 0, 0, 100, 0, false, false},
        {"horizontal, start above the image", 100, 10, 0, -40, 100, -40, false, false},
        {"horizontal backwards", 100, 10, 100, 5, 0, 5, false, true},
        {"vertical", 10, 100, 5, 0, 5, 100, true, false},
        {"vertical from column 0", 10, 100, 0, 0, 0, 100, true, false},
        {"vertical backwards", 10, 100, 5, 100, 5, 0, true, true},
    };
    for (const RampCase& c : cases) {
        TestImage img(c.width, c.height);
        ASSERT_EQ(1, RasterLinearGradient(&img.image, c.x1, c.y1, c.x2, c.y2, kBlackWhite, 2))
            << c.what;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const int32_t along = c.vertical ? y : x;
                // Backward ramps are counted from coordinate 0 too, where they are white, so
                // halves round towards white: coordinate 50 expects 128, against 127 in a forward
                // ramp.
                const int expected = c.reversed ? Interpolated(255, 0, along, 100)
                                                : Interpolated(0, 255, along, 100);
                const uint8_t* p = img.At(x, y);
                ASSERT_EQ(255, p[0]) << c.what << " at " << x << "," << y;
                ASSERT_EQ(expected, p[1]) << c.what << " at " << x << "," << y;
                ASSERT_EQ(expected, p[3]) << c.what << " at " << x << "," << y;
            }
        EXPECT_TRUE(img.PaddingUntouched()) << c.what;
    }
}

TEST(GradientRasteriser, ColoursOutsideTheRampAreTheEndStopsWithTheirChannelsInPixelOrder)
{
    // The four bytes of each colour differ from one another, so swapped channels show. The alpha
    // runs from 0 to 255 and must be interpolated like the colours.
    const GradientSpot stops[] = {{0x00112233, 0}, {0xFF445566, 0}};
    TestImage img(40, 3);
    ASSERT_EQ(1, RasterLinearGradient(&img.image, 10, 1, 20, 1, stops, 2));
    for (int32_t y = 0; y < 3; ++y) {
        // Pixel 10 is the first point itself and pixel 20 the second, so both already carry the
        // pure stop colour, as do the pixels beyond them.
        for (int32_t x : {0, 9, 10}) {
            const uint8_t* p = img.At(x, y);
            EXPECT_EQ((std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33}), std::vector<uint8_t>(p, p + 4));
        }
        for (int32_t x : {20, 39}) {
            const uint8_t* p = img.At(x, y);
            EXPECT_EQ((std::vector<uint8_t>{0xFF, 0x44, 0x55, 0x66}), std::vector<uint8_t>(p, p + 4));
        }
        EXPECT_EQ(Interpolated(0x00, 0xFF, 5, 10), img.At(15, y)[0]);
        // The channel rises by 51 from 0x11 to 0x44, and three tenths of that is 15.3, so pixel 13
        // expects 17 + 15 = 32.
        EXPECT_EQ(Interpolated(0x11, 0x44, 3, 10), img.At(13, y)[1]);
    }
}

TEST(GradientRasteriser, StopPositions)
{
    constexpr uint32_t kRed = 0xFFFF0000;
    struct Case {
        const char* what;
        int32_t middlePercent;
        int32_t middleAt; // pixel of the pure middle colour over a 100 pixel ramp
    };
    const Case cases[] = {
        {"zero spreads evenly", 0, 50},
        {"percent of the length", 30, 30},
    };
    for (const Case& c : cases) {
        // The end stops' positions are ignored: they always sit at 0 and 100 %.
        const GradientSpot stops[] = {{kBlack, 40}, {kRed, c.middlePercent}, {kWhite, 60}};
        TestImage img(120, 2);
        ASSERT_EQ(1, RasterLinearGradient(&img.image, 10, 1, 110, 1, stops, 3)) << c.what;
        const int32_t m = 10 + c.middleAt;
        EXPECT_EQ(0xFF, img.At(m, 1)[1]) << c.what;
        EXPECT_EQ(0x00, img.At(m, 1)[2]) << c.what;
        // Red climbs only before the middle stop and green only after it, so each byte tests one
        // segment. With the stop at 30 percent m is 40, the segments are 30 and 70 pixels long,
        // and this check reads red at pixel 25.
        const int32_t firstHalf = c.middleAt / 2;
        EXPECT_EQ(Interpolated(0, 255, firstHalf, c.middleAt), img.At(10 + firstHalf, 1)[1])
            << c.what;
        const int32_t secondLength = 100 - c.middleAt;
        EXPECT_EQ(Interpolated(0, 255, 7, secondLength), img.At(m + 7, 1)[2]) << c.what;
        EXPECT_EQ(0xFF, img.At(110, 0)[2]) << c.what;
    }
}

// What a continuous linear gradient gives at pixel (x, y): the projection
// onto the gradient vector, 0 at the first point and 255 at the second.
double Reference(int32_t x, int32_t y, const RampCase& c)
{
    // The two points must differ, or the division below is by zero. For the ramp from (10, 10) to
    // (110, 60), pixel (60, 35) gives (50 * 100 + 25 * 50) / 12500 = 0.5, hence 127.5.
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    const double t = ((x - c.x1) * dx + (y - c.y1) * dy) / (dx * dx + dy * dy);
    return 255.0 * std::clamp(t, 0.0, 1.0);
}

TEST(GradientRasteriser, SlantedGradientsFollowTheContinuousGradient)
{
    // A case is x-major when the points lie further apart in x than in y, and mirrored when x and
    // y run in opposite directions. Together the cases cover both axes with and without mirroring.
    const RampCase cases[] = {
        {"down right, x-major", 120, 90, 10, 10, 110, 60, false, false},
        {"up left, x-major", 120, 90, 110, 60, 10, 10, false, false},
        {"up right, x-major (mirrored)", 120, 90, 10, 60, 110, 10, false, false},
        {"down left, x-major (mirrored)", 120, 90, 110, 10, 10, 60, false, false},
        {"down right, y-major", 90, 120, 10, 10, 60, 110, false, false},
        {"down left, y-major (mirrored)", 90, 120, 60, 10, 10, 110, false, false},
        {"up right, y-major (mirrored)", 90, 120, 10, 110, 60, 10, false, false},
        {"start on line 0", 120, 90, 10, 0, 110, 50, false, false},
        {"start above the image", 120, 90, 10, -30, 110, 20, false, false},
        {"points outside the image", 120, 90, -40, -30, 160, 120, false, false},
    };
    for (const RampCase& c : cases) {
        TestImage img(c.width, c.height);
        ASSERT_EQ(1, RasterLinearGradient(&img.image, c.x1, c.y1, c.x2, c.y2, kBlackWhite, 2))
            << c.what;
        int worst = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const int got = img.At(x, y)[1];
                worst = std::max(worst, std::abs(got - static_cast<int>(std::lround(Reference(x, y, c)))));
                ASSERT_EQ(255, img.At(x, y)[0]) << c.what;
            }
        // The worst pixel is judged once per case. In the first case one pixel in x is worth 255 *
        // 100 / 12500, about 2 levels, so the tolerance of 3 is roughly a pixel and a half.
        EXPECT_LE(worst, 3) << c.what;
        EXPECT_TRUE(img.PaddingUntouched()) << c.what;
    }
}

// A short steep ramp makes every pixel many levels apart, so lines that
// start between two pixels must blend their neighbours to stay close.
TEST(GradientRasteriser, LinesStartingBetweenPixelsAreBlended)
{
    // One pixel in x is worth 255 * 20 / 449, about 11 levels, in the first case. Starting a line
    // at the nearest whole pixel could thus miss by more than 5 levels.
    const RampCase cases[] = {
        {"x-major", 60, 40, 10, 20, 30, 27, false, false},
        {"y-major", 40, 60, 20, 10, 27, 30, false, false},
    };
    for (const RampCase& c : cases) {
        TestImage img(c.width, c.height);
        ASSERT_EQ(1, RasterLinearGradient(&img.image, c.x1, c.y1, c.x2, c.y2, kBlackWhite, 2));
        double total = 0.0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                total += std::fabs(img.At(x, y)[1] - Reference(x, y, c));
        // This is the mean over the whole image, including the flat areas beyond the ramp, so
        // single pixels may be further off than 1.5.
        EXPECT_LE(total / (c.width * c.height), 1.5) << c.what;
    }
}

TEST(GradientRasteriser, HostileStopsAndFarPointsStaySafe)
{
    // The inner positions are negative, above 100 and in falling order. What is checked is that
    // the call succeeds and leaves the padding alone, not which colours result.
    const GradientSpot wild[] = {{kBlack, 0},     {0xFF00FF00, -500}, {0xFF0000FF, 900},
                                 {0xFFFF0000, 70}, {0xFF808080, 20},  {kWhite, -1}};
    TestImage img(50, 40);
    EXPECT_EQ(1, RasterLinearGradient(&img.image, 3, 4, 45, 30, wild, 6));
    EXPECT_TRUE(img.PaddingUntouched());

    // All of the image lies in the middle of a very long ramp.
    TestImage far(30, 20);
    // The points lie evenly about x = 0 and the image spans just 30 pixels from there, so every
    // pixel stays close to the middle value of 127.5.
    const int32_t limit = kGradientCoordinateLimit;
    ASSERT_EQ(1, RasterLinearGradient(&far.image, -limit, 3, limit, 9, kBlackWhite, 2));
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_NEAR(127, far.At(x, y)[1], 1);

    // There are far more stops than the ramp has pixels, so many must share a position. Pixel (19,
    // 19) lies beyond the second point and shows the last stop, whose red is 0x33.
    std::vector<GradientSpot> many(5000, GradientSpot{0xFF336699, 0});
    many.front().colour = kBlack;
    TestImage crowded(20, 20);
    EXPECT_EQ(1, RasterLinearGradient(&crowded.image, 0, 0, 7, 3, many.data(),
                                      static_cast<int32_t>(many.size())));
    EXPECT_EQ(0x33, crowded.At(19, 19)[1]);
}

TEST(IntDda, StepsAndJumpsAgree)
{
    struct Case {
        int64_t count, from, to;
    };
    // The cases cover a rising, a falling and a constant ramp, and one that moves by more than 300
    // per step, where each step has to add a whole part as well as a fraction.
    const Case cases[] = {{100, 0, 255}, {7, 200, 3}, {50, 10, 10}, {3, 0, 1000}};
    for (const Case& c : cases) {
        IntDda stepped;
        stepped.Init(0, c.count, c.from, c.to);
        for (int64_t s = 1; s <= c.count; ++s) {
            stepped.Step();
            IntDda jumped;
            // Init with a start step must land where that many single steps lead, within 1. This
            // is what allows a line to begin in the middle of a ramp.
            jumped.Init(s, c.count, c.from, c.to);
            EXPECT_NEAR(stepped.value, jumped.value, 1) << c.from << "->" << c.to << " step " << s;
        }
        // No tolerance at the end: after count steps the value has to be exactly the target, so
        // rounding must not build up along the way.
        EXPECT_EQ(c.to, stepped.value);
    }
    IntDda zero;
    zero.Init(0, 0, 5, 9); // no division by zero: taken as one step
    zero.Step();
    EXPECT_EQ(9, zero.value);
}

} // namespace
