/*
 * Checks copying of pixel rectangles between plain memory and a RastPort, in both directions. The
 * source pixels carry their own coordinates in the alpha and red bytes, so one look at a target
 * pixel tells which source pixel landed there. Each test draws on a fresh zeroed Target, and the
 * return value is checked as the number of pixels really copied after clipping.
 */
#include "platform/Cybergraphics.h"

#include "platform/test_pixel_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pixeltest::NumberedPixels;
using pixeltest::Target;

TEST(SysCybergraphics, WriteCopiesAllFourBytesInOrderWithoutBlending)
{
    const auto source = NumberedPixels(4, 3);
    Target target(10, 10);
    // The copy starts at source pixel (1, 1) and the row length is given in bytes, 4 pixels of 4
    // bytes. Target (5, 6) thus gets alpha 0x81 and red 1, and (6, 7) gets source (2, 2).
    const ULONG written = WritePixelArray(source.data(), 1, 1, 4 * 4, &target.rp, 5, 6, 2, 2, RECTFMT_ARGB);
    EXPECT_EQ(written, 4u);
    const UBYTE* p = target.At(5, 6);
    EXPECT_EQ(p[0], 0x81); // alpha copied as it is, not blended
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 0x55);
    EXPECT_EQ(p[3], 0xaa);
    EXPECT_EQ(target.At(6, 7)[0], 0x82);
    EXPECT_EQ(target.At(6, 7)[1], 2);
    EXPECT_EQ(target.At(4, 6)[0], 0); // untouched around it
    EXPECT_EQ(target.At(7, 6)[0], 0);
}

TEST(SysCybergraphics, WriteClipsToSurfaceAndClipRectangle)
{
    const auto source = NumberedPixels(8, 8);
    struct Case {
        int dstX, dstY, width, height;
        ULONG expected;
        int firstX, firstY;          // first target pixel written
        UBYTE firstAlpha, firstRed;  // which source pixel landed there
    };
    // Clipping at the top or left must also move the start in the source. For the first case, 4 ×
    // 5 pixels at (-2, -3) leave 2 × 2, and target (0, 0) shows source (2, 3): alpha 0x82, red 3.
    const Case cases[] = {
        {-2, -3, 4, 5, 2 * 2, 0, 0, 0x82, 3},  // hangs over the top left corner
        {8, 8, 4, 4, 2 * 2, 8, 8, 0x80, 0},    // hangs over the bottom right corner
        {20, 0, 2, 2, 0, 0, 0, 0, 0},          // wholly outside
        {0, 0, 0, 5, 0, 0, 0, 0, 0},           // empty
        {0, 0, -3, 5, 0, 0, 0, 0, 0},          // negative size
    };
    for (const Case& c : cases) {
        Target target(10, 10);
        const ULONG written =
            WritePixelArray(source.data(), 0, 0, 8 * 4, &target.rp, c.dstX, c.dstY, c.width, c.height, RECTFMT_ARGB);
        EXPECT_EQ(written, c.expected) << c.dstX << "," << c.dstY;
        if (c.expected) {
            EXPECT_EQ(target.At(c.firstX, c.firstY)[0], c.firstAlpha);
            EXPECT_EQ(target.At(c.firstX, c.firstY)[1], c.firstRed);
        }
    }

    Target clipped(10, 10);
    // The clip corners are inclusive, so 2 to 3 leaves 2 × 2 pixels.
    SetRastPortClip(&clipped.rp, 2, 2, 3, 3);
    EXPECT_EQ(WritePixelArray(source.data(), 0, 0, 8 * 4, &clipped.rp, 0, 0, 8, 8, RECTFMT_ARGB), 4u);
    EXPECT_EQ(clipped.At(2, 2)[0], 0x82);
    EXPECT_EQ(clipped.At(1, 1)[0], 0);
}

TEST(SysCybergraphics, OtherFormatsCopyNothing)
{
    const auto source = NumberedPixels(2, 2);
    Target target(4, 4);
    EXPECT_EQ(WritePixelArray(source.data(), 0, 0, 8, &target.rp, 0, 0, 2, 2, RECTFMT_RGB), 0u);
    EXPECT_EQ(target.At(0, 0)[0], 0);
}

TEST(SysCybergraphics, ReadIsTheReverseOfWrite)
{
    const auto source = NumberedPixels(6, 4);
    Target target(6, 4);
    WritePixelArray(source.data(), 0, 0, 6 * 4, &target.rp, 0, 0, 6, 4, RECTFMT_ARGB);
    // The filler 0xee occurs nowhere in the source, so a byte that was not read back would show.
    std::vector<UBYTE> back(6 * 4 * 4, 0xee);
    EXPECT_EQ(ReadPixelArray(back.data(), 0, 0, 6 * 4, &target.rp, 0, 0, 6, 4, RECTFMT_ARGB), 24u);
    EXPECT_EQ(back, source);

    // Reading past the surface leaves the memory beyond it alone.
    std::vector<UBYTE> part(3 * 4, 0xee);
    // Only columns 4 and 5 of the 6 exist, so two pixels are read and the third keeps its filler.
    EXPECT_EQ(ReadPixelArray(part.data(), 0, 0, 3 * 4, &target.rp, 4, 0, 3, 1, RECTFMT_ARGB), 2u);
    EXPECT_EQ(part[0], 0x84);
    EXPECT_EQ(part[4], 0x85);
    EXPECT_EQ(part[8], 0xee);
}

} // namespace
