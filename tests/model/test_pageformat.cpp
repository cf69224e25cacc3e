/*
 * Checks how a page format matches a width and height to the ISO A sizes, falls back to a custom
 * size and answers its dimensions. SetFromSize either recognises a table size in one of its two
 * orientations or stores the given sides as custom. The custom sides are kept apart from the
 * chosen format, so switching formats does not lose them. Sizes and format numbers that are
 * refused must leave the earlier state untouched, which the tests show by setting a distinctive
 * state first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/PageFormat.h"

namespace {

struct SizeCase {
    const char* what;
    double w, h;
    // The orientation is compared for table formats only. In custom rows the 0 is a filler.
    int32_t format, landscape;
    double width, height; // what the format answers afterwards
};

// The tolerance is 1 % of each side. For A4 the width may reach 210 * 1.01 = 212.1, so 212.2 is
// custom, and the height may fall to 297 * 0.99 = 294.03, so 294.1 still matches and 294.0 does
// not. A match answers the exact table size, not the size given.
const SizeCase kSizes[] = {
    {"A4 portrait", 210, 297, PAGESIZE_A4, 0, 210, 297},
    {"A4 landscape", 297, 210, PAGESIZE_A4, 1, 297, 210},
    {"both sides within 1 %", 211, 298, PAGESIZE_A4, 0, 210, 297},
    {"width just past 1 %", 212.2, 297, PAGESIZE_CUSTOM, 0, 212.2, 297},
    {"height just inside the lower edge", 210, 294.1, PAGESIZE_A4, 0, 210, 297},
    {"height just outside the lower edge", 210, 294.0, PAGESIZE_CUSTOM, 0, 210, 294.0},
    {"A0 landscape", 1189, 841, PAGESIZE_A0, 1, 1189, 841},
    {"A0 portrait", 841, 1189, PAGESIZE_A0, 0, 841, 1189},
    {"A8 portrait", 52, 74, PAGESIZE_A8, 0, 52, 74},
    {"A8 landscape", 74, 52, PAGESIZE_A8, 1, 74, 52},
    {"below A8 portrait", 37, 52, PAGESIZE_CUSTOM, 0, 37, 52},
    {"below A8 landscape", 52, 37, PAGESIZE_CUSTOM, 0, 52, 37},
    {"smallest sides of the table", 26, 37, PAGESIZE_CUSTOM, 0, 26, 37},
    {"square", 300, 300, PAGESIZE_CUSTOM, 0, 300, 300},
    {"square of an ISO side", 297, 297, PAGESIZE_CUSTOM, 0, 297, 297},
    {"letter", 215.9, 279.4, PAGESIZE_CUSTOM, 0, 215.9, 279.4},
    {"smallest accepted side", 10, 500, PAGESIZE_CUSTOM, 0, 10, 500},
    {"custom keeps its fractions", 123.4, 56.7, PAGESIZE_CUSTOM, 0, 123.4, 56.7},
};

} // namespace

TEST(PageFormat, InitIsA4Portrait)
{
    PageFormat f;
    // Moves away from the default first, so that Init has something to reset.
    f.SetFromSize(300, 300);
    f.Init();
    EXPECT_EQ(f.GetFormat(), PAGESIZE_A4);
    EXPECT_EQ(f.GetLandscape(), 0);
    EXPECT_DOUBLE_EQ(f.GetWidth(), 210);
    EXPECT_DOUBLE_EQ(f.GetHeight(), 297);
    EXPECT_EQ(PageFormat().GetFormat(), PAGESIZE_A4);
}

TEST(PageFormat, RecognisesSizesFromTheTable)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.what);
        PageFormat f;
        f.SetFromSize(c.w, c.h);
        EXPECT_EQ(f.GetFormat(), c.format);
        if (c.format != PAGESIZE_CUSTOM) {
            EXPECT_EQ(f.GetLandscape(), c.landscape);
        }
        EXPECT_DOUBLE_EQ(f.GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(f.GetHeight(), c.height);
    }
}

TEST(PageFormat, RecognisedFormatKeepsTheCustomFieldsForLater)
{
    PageFormat f;
    f.SetFromSize(123.4, 56.7);
    f.SetFromSize(297, 210);
    EXPECT_EQ(f.GetFormat(), PAGESIZE_A4);
    // The A4 landscape size in between was recognised and did not overwrite the custom sides.
    f.SetFormat(PAGESIZE_CUSTOM);
    EXPECT_DOUBLE_EQ(f.GetWidth(), 123.4);
    EXPECT_DOUBLE_EQ(f.GetHeight(), 56.7);
}

// Init fills the custom sides as well, so choosing custom straight afterwards gives a usable page
// and not a zero size.
TEST(PageFormat, CustomAfterInitAnswersTheInitSize)
{
    PageFormat f;
    f.Init();
    f.SetFormat(PAGESIZE_CUSTOM);
    EXPECT_DOUBLE_EQ(f.GetWidth(), 210);
    EXPECT_DOUBLE_EQ(f.GetHeight(), 297);
}

TEST(PageFormat, UnacceptableSizesChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Comparisons such as less than are false for NaN, so a check that only asks whether a side is
    // too small or too large would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double w, h;
    } cases[] = {
        {"width under 10", 9.9, 500},   {"height under 10", 500, 9.9},
        {"negative", -297, -210},        {"zero", 0, 0},
        {"not a number", nan, 297},      {"infinite", 210, inf},
        {"absurdly large", 1e9, 297},    {"just past the largest", PageFormat::kMaxSide * 1.01, 297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageFormat f;
        // A custom size differs from the default A4, so both a partial change and a fall back to
        // the default would be seen.
        f.SetFromSize(123.4, 56.7);
        f.SetFromSize(c.w, c.h);
        EXPECT_EQ(f.GetFormat(), PAGESIZE_CUSTOM);
        EXPECT_DOUBLE_EQ(f.GetWidth(), 123.4);
        EXPECT_DOUBLE_EQ(f.GetHeight(), 56.7);
    }
    // The limit itself is accepted; only sides beyond it are refused.
    PageFormat largest;
    largest.SetFromSize(PageFormat::kMaxSide, 20);
    EXPECT_DOUBLE_EQ(largest.GetWidth(), PageFormat::kMaxSide);
}

TEST(PageFormat, FormatAndOrientationSettersLeaveTheSizeFields)
{
    PageFormat f;
    f.SetFormat(PAGESIZE_A8);
    // Landscape swaps the two sides when they are read, 52 x 74 becoming 74 x 52, and clearing it
    // swaps them back.
    f.SetLandscape(1);
    EXPECT_DOUBLE_EQ(f.GetWidth(), 74);
    EXPECT_DOUBLE_EQ(f.GetHeight(), 52);
    f.SetLandscape(0);
    EXPECT_DOUBLE_EQ(f.GetWidth(), 52);
    EXPECT_DOUBLE_EQ(f.GetHeight(), 74);
}

// A format outside the table would read the side table past its end.
TEST(PageFormat, FormatOutsideTheRangeIsRefused)
{
    for (int32_t bad : {-1, 10, 12, 1000}) {
        SCOPED_TRACE(bad);
        PageFormat f;
        // A3 is not the default, so a refused number that reset the format to A4 would be caught.
        f.SetFormat(PAGESIZE_A3);
        f.SetFormat(bad);
        EXPECT_EQ(f.GetFormat(), PAGESIZE_A3);
        EXPECT_DOUBLE_EQ(f.GetWidth(), 297);
        EXPECT_DOUBLE_EQ(f.GetHeight(), 420);
    }
}
