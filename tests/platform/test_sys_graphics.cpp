/*
 * Checks drawing into bitmaps: lines, patterns, fills, pens, clipping and the overlays drawn on
 * top of a canvas. Most tests draw on a Surface that starts at zero and compare the set of painted
 * pixels with an expected set, so stray pixels fail a test as surely as missing ones. Painting
 * sets alpha to 0xff, which is how a black pixel is told from an untouched one. Pattern, pen
 * position and colours live in the RastPort and carry over from one call to the next.
 */
#include "platform/Graphics.h"
#include "platform/WindowOverlays.h"
#include "platform/Mui.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// A RastPort over a bitmap of its own that starts all zero, so every pixel
// with alpha 0xff was painted.
class Surface {
public:
    Surface(int width, int height) : bitmap_(AllocBitMap(width, height, 32, BMF_CLEAR, nullptr))
    {
        InitRastPort(&rp_);
        AttachRastPort(&rp_, bitmap_);
    }
    ~Surface() { FreeBitMap(bitmap_); }
    // The destructor frees the bitmap, so a copy would free it twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    RastPort* rp() { return &rp_; }
    BitMap* bitmap() { return bitmap_; }

    const UBYTE* PixelAt(int x, int y) const { return bitmap_->Pixels + y * bitmap_->BytesPerRow + x * 4; }
    bool Painted(int x, int y) const { return PixelAt(x, y)[0] == 0xff; }
    // Packs the bytes R, G, B as 0xRRGGBB and leaves out alpha, so an untouched pixel reads the
    // same as black.
    ULONG Rgb(int x, int y) const
    {
        const UBYTE* p = PixelAt(x, y);
        return (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | p[3];
    }

    PixelSet PaintedPixels() const
    {
        PixelSet result;
        for (int y = 0; y < bitmap_->Height; ++y)
            for (int x = 0; x < bitmap_->Width; ++x)
                if (Painted(x, y))
                    result.insert({x, y});
        return result;
    }

private:
    BitMap* bitmap_;
    RastPort rp_;
};

// Both ends are included; x1 must not be greater than x2, or the set is empty.
PixelSet RowRange(int x1, int x2, int y)
{
    PixelSet result;
    for (int x = x1; x <= x2; ++x)
        result.insert({x, y});
    return result;
}

TEST(SysGraphics, LinesIncludeBothEndsAndFollowBresenham)
{
    struct Case {
        int x1, y1, x2, y2;
        PixelSet expected;
    };
    // The two lines between (0, 0) and (4, 2) differ by direction. Halfway cases keep the row they
    // came from: going right, x = 1 at height 0.5 stays on row 0, while coming back it stays on
    // row 1.
    const std::vector<Case> cases = {
        {2, 3, 2, 3, {{2, 3}}},
        {1, 1, 5, 1, RowRange(1, 5, 1)},
        {5, 1, 1, 1, RowRange(1, 5, 1)},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}}, // ties stay on the start's side
        {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
        {9, 0, 0, 3, {{9, 0}, {8, 0}, {7, 1}, {6, 1}, {5, 1}, {4, 2}, {3, 2}, {2, 2}, {1, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        Surface s(10, 10);
        Move(s.rp(), c.x1, c.y1);
        Draw(s.rp(), c.x2, c.y2);
        EXPECT_EQ(s.PaintedPixels(), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // Draw leaves the pen at the end of the line, where the next Draw starts.
        EXPECT_EQ(s.rp()->cp_x, c.x2);
        EXPECT_EQ(s.rp()->cp_y, c.y2);
    }
}

// The pattern is used from its highest bit down, one bit per pixel, and starts again after 16. So
// 0xf0f0 gives four on and four off, and 0xff00 eight on and eight off.
TEST(SysGraphics, LinePatternsAdvanceOnePixelAtATime)
{
    struct Case {
        UWORD pattern;
        std::vector<int> onColumns; // of the 32 pixels x = 0 ... 31
    };
    std::vector<int> all, dotted, dashed;
    for (int x = 0; x < 32; ++x) {
        all.push_back(x);
        if ((x / 4) % 2 == 0)
            dotted.push_back(x);
        if ((x / 8) % 2 == 0)
            dashed.push_back(x);
    }
    const std::vector<Case> cases = {{0xffff, all}, {0xf0f0, dotted}, {0xff00, dashed}, {0x0000, {}}};
    for (const Case& c : cases) {
        Surface s(40, 3);
        SetDrPt(s.rp(), c.pattern);
        Move(s.rp(), 0, 1);
        Draw(s.rp(), 31, 1);
        PixelSet expected;
        for (int x : c.onColumns)
            expected.insert({x, 1});
        EXPECT_EQ(s.PaintedPixels(), expected) << std::hex << c.pattern;
    }
}

TEST(SysGraphics, LinesReachingFarOutsideClipWithoutChangingTheirPixels)
{
    // The same patterned line drawn into a small surface and into a big one
    // that holds it whole must agree pixel by pixel where the small one is.
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{-50, -20, 90, 37}, {45, -3, -7, 25}, {3, -100, 20, 300}, {-1000, 5, 1031, 5}};
    for (const Case& c : cases) {
        Surface small(40, 20);
        Surface big(2200, 600);
        RastPort whole;
        InitRastPort(&whole);
        // The offset puts the port's (0, 0) at (1100, 200) of the big bitmap. With it all the
        // lines fit: x runs from 100 to 2131 of 2200 and y from 100 to 500 of 600.
        AttachRastPort(&whole, big.bitmap(), 1100, 200);
        for (RastPort* rp : {small.rp(), &whole}) {
            SetDrPt(rp, 0xf0f0);
            Move(rp, c.x1, c.y1);
            Draw(rp, c.x2, c.y2);
            // Clipped pixels must still use up pattern bits, or the next line would start at a
            // different place in the pattern. The check matters on the second round, when the big
            // port is compared with the small one.
            EXPECT_EQ(rp->PatternCount, small.rp()->PatternCount);
        }
        int painted = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                EXPECT_EQ(small.Painted(x, y), big.Painted(x + 1100, y + 200))
                    << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " at " << x << "," << y;
                painted += small.Painted(x, y);
            }
        // Without this, two empty surfaces would agree and the case would prove nothing.
        EXPECT_GT(painted, 0);
    }

    Surface s(10, 3);
    // The length of 4000000000 does not fit a signed 32-bit number, so this catches overflow in
    // the clipping sums.
    Move(s.rp(), -2000000000, 1);
    Draw(s.rp(), 2000000000, 1);
    EXPECT_EQ(s.PaintedPixels(), RowRange(0, 9, 1));
}

TEST(SysGraphics, Jam2PaintsThePatternGapsInTheBackgroundColour)
{
    Surface s(8, 1);
    SetDrMd(s.rp(), JAM2);
    // With PenMode off, the two colours are taken as RGB values and not as pen numbers. The
    // pattern then paints x = 0 to 3 blue and 4 to 7 red.
    SetRPAttrs(s.rp(), RPTAG_PenMode, FALSE, RPTAG_FgColor, 0x0000ff, RPTAG_BgColor, 0xff0000, TAG_DONE);
    SetDrPt(s.rp(), 0xf0f0);
    Move(s.rp(), 0, 0);
    Draw(s.rp(), 7, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(s.Rgb(x, 0), x < 4 ? 0x0000ffu : 0xff0000u) << x;
}

TEST(SysGraphics, PolylineKeepsPatternRoundCornersAndPaintsCornersOnce)
{
    // Complement mode shows double painting: a pixel painted twice is back to 0.
    Surface s(20, 20);
    SetRast(s.rp(), 1); // black everywhere
    SetDrMd(s.rp(), COMPLEMENT);
    SetDrPt(s.rp(), 0xffff);
    Move(s.rp(), 10, 2);
    const WORD points[] = {2, 2, 2, 10, 10, 10, 10, 2};
    // The count is in points, not in WORDs. The first segment paints 9 pixels and each of the
    // other three 8, because a segment leaves out the corner its forerunner painted. That makes 33
    // visits to 32 pixels.
    PolyDraw(s.rp(), 4, points);
    int inverted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            inverted += s.Rgb(x, y) == 0xffffff;
    // The 9 × 9 frame has 32 pixels; the start pixel is visited twice
    // (first and last) and so comes back black.
    EXPECT_EQ(inverted, 31);
    EXPECT_EQ(s.Rgb(10, 2), 0x000000u);
    EXPECT_EQ(s.Rgb(2, 2), 0xffffffu);
    EXPECT_EQ(s.Rgb(2, 10), 0xffffffu);
}

TEST(SysGraphics, DottedFrameRunsItsPatternAcrossSegments)
{
    Surface s(20, 20);
    SetRPAttrs(s.rp(), RPTAG_PenMode, FALSE, RPTAG_FgColor, 0x000000, TAG_DONE);
    SetDrPt(s.rp(), 0xf0f0);
    Move(s.rp(), 9, 0);
    // The two segments paint 10 + 9 = 19 pixels, more than the 16 bits of the pattern, so y = 7 to
    // 9 also shows it starting over.
    const WORD points[] = {0, 0, 0, 9};
    PolyDraw(s.rp(), 2, points);
    // Top edge from x = 9 down to 0: pixels 9..6 on, 5..2 off, 1..0 on; the
    // left edge goes on without its first pixel: y = 1, 2 on, 3..6 off, 7..9 on.
    PixelSet expected = {{9, 0}, {8, 0}, {7, 0}, {6, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 7}, {0, 8}, {0, 9}};
    EXPECT_EQ(s.PaintedPixels(), expected);
}

TEST(SysGraphics, PensAndTrueColour)
{
    Surface s(4, 1);
    SetAPen(s.rp(), 2);
    RectFill(s.rp(), 0, 0, 0, 0);
    SetRPAttrs(s.rp(), RPTAG_PenMode, FALSE, RPTAG_FgColor, 0x12345678, TAG_DONE);
    RectFill(s.rp(), 1, 0, 1, 0);
    // Choosing a pen also ends the direct colour mode, so the next fill uses pen 1 and not the
    // colour set before.
    SetAPen(s.rp(), 1); // back to pens
    RectFill(s.rp(), 2, 0, 2, 0);
    EXPECT_EQ(s.Rgb(0, 0), PenColor(2));
    EXPECT_EQ(s.Rgb(1, 0), 0x345678u); // the alpha byte of a colour is not painted
    EXPECT_EQ(s.PixelAt(1, 0)[0], 0xff);
    EXPECT_EQ(s.Rgb(2, 0), 0x000000u);
    EXPECT_EQ(PenColor(0), 0xaaaaaau);
    EXPECT_EQ(PenColor(1), 0x000000u);
    EXPECT_EQ(PenColor(2), 0xffffffu);
}

TEST(SysGraphics, RectFillIncludesCornersAndClipsToSurface)
{
    Surface s(10, 10);
    RectFill(s.rp(), 2, 3, 4, 5);
    // Columns 2 to 4 and rows 3 to 5 give 3 × 3 pixels.
    EXPECT_EQ(s.PaintedPixels().size(), 9u);
    EXPECT_TRUE(s.Painted(2, 3));
    EXPECT_TRUE(s.Painted(4, 5));

    Surface t(10, 10);
    RectFill(t.rp(), 5, 5, 2, 2); // reversed corners: nothing
    EXPECT_TRUE(t.PaintedPixels().empty());
    RectFill(t.rp(), -100, -100, 100, 0); // far outside: only row 0
    EXPECT_EQ(t.PaintedPixels(), RowRange(0, 9, 0));
}

TEST(SysGraphics, OriginAndClipLimitDrawingOnASharedSurface)
{
    Surface s(20, 20);
    RastPort area;
    InitRastPort(&area);
    AttachRastPort(&area, s.bitmap(), 5, 5);
    // The clip is relative to the port's origin: 0 to 3 becomes 5 to 8 on the surface, and the
    // line at y = 1 lands on row 6.
    SetRastPortClip(&area, 0, 0, 3, 3);
    Move(&area, -2, 1);
    Draw(&area, 10, 1);
    EXPECT_EQ(s.PaintedPixels(), RowRange(5, 8, 6));

    RastPort empty;
    InitRastPort(&empty);
    AttachRastPort(&empty, s.bitmap());
    // Corners in reversed order mean an empty clip, not the lack of one, so the fill paints
    // nothing.
    SetRastPortClip(&empty, 4, 4, 3, 3);
    RectFill(&empty, 0, 0, 19, 19);
    EXPECT_EQ(s.PaintedPixels().size(), 4u); // only the earlier line
}

TEST(SysGraphics, PortWithoutSurfaceDrawsNothing)
{
    RastPort rp;
    InitRastPort(&rp);
    Move(&rp, 0, 0);
    Draw(&rp, 10, 10);
    RectFill(&rp, 0, 0, 5, 5);
    // The pen moves even when there is nothing to draw on.
    EXPECT_EQ(rp.cp_x, 10);
    EXPECT_EQ(ReadRGBPixel(&rp, 0, 0), 0u);
}

TEST(SysGraphics, BitMapAttributes)
{
    BitMap* bitmap = AllocBitMap(200, 13, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_WIDTH), 200u);
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_HEIGHT), 13u);
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_DEPTH), 1u);
    // A row has 200 * 4 bytes: pixels take four bytes even when the depth asked for is 1.
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_BYTESPERROW), 800u);
    FreeBitMap(bitmap);
    EXPECT_EQ(AllocBitMap(0, 10, 32, 0, nullptr), nullptr);
    EXPECT_EQ(GetBitMapAttr(nullptr, BMA_WIDTH), 0u);
}

// ------------------------------------------------------------ overlays
TEST(SysOverlays, HandleCrossIsExactlyTheFortyFivePixelPlus)
{
    Surface s(40, 40);
    // The plus is a 3 × 9 bar and a 9 × 3 bar that share a 3 × 3 centre: 27 + 27 - 9 = 45 pixels.
    DrawHandleCrossAt(s.rp(), 0, 0, 10, 20);
    PixelSet expected;
    for (int y = 16; y <= 24; ++y)
        for (int x = 9; x <= 11; ++x)
            expected.insert({x, y});
    for (int y = 19; y <= 21; ++y)
        for (int x = 6; x <= 14; ++x)
            expected.insert({x, y});
    EXPECT_EQ(s.PaintedPixels(), expected);
    EXPECT_EQ(expected.size(), 45u);
    EXPECT_EQ(s.Rgb(10, 20), HANDLE_CROSS_COLOR);
    // The port is left with a solid pattern and the cross colour in direct mode, so code that
    // draws next must set its own.
    EXPECT_EQ(s.rp()->LinePtrn, 0xffff);
    EXPECT_FALSE(s.rp()->PenMode);
    EXPECT_EQ(s.rp()->FgColor, HANDLE_CROSS_COLOR);
}

TEST(SysOverlays, GuideLineIsDashedOnItsFirstHalfOnlyWhenLong)
{
    {
        Surface s(60, 60);
        DrawGuideLineAt(s.rp(), 0, 0, 10, 10, 40, 40); // exactly 30: solid
        PixelSet expected;
        for (int i = 10; i <= 40; ++i)
            expected.insert({i, i});
        EXPECT_EQ(s.PaintedPixels(), expected);
    }
    {
        Surface s(60, 20);
        // At length 31 the line is split at 10 + 15 = 25. Pixel 25 would fall in a gap of the
        // dashes, but the solid half starts there and paints it.
        DrawGuideLineAt(s.rp(), 0, 0, 10, 10, 41, 10);
        // First half 10 ... 25 with eight on, eight off; then solid from 25.
        PixelSet expected = RowRange(10, 17, 10);
        const PixelSet solid = RowRange(25, 41, 10);
        expected.insert(solid.begin(), solid.end());
        EXPECT_EQ(s.PaintedPixels(), expected);
        EXPECT_EQ(s.Rgb(30, 10), GUIDE_LINE_COLOR);
        EXPECT_EQ(s.rp()->LinePtrn, 0xffff);
    }
}

TEST(SysOverlays, CanvasVersionsAddTheInnerEdgesAndSkipCanvasesNotSetUp)
{
    Surface s(60, 60);
    MUI_RenderInfo info{};
    info.mri_RastPort = s.rp();
    MUI_AreaData area{};
    area.mad_RenderInfo = &info;
    area.mad_Box = IBox{10, 20, 40, 30};
    // Canvas points are offset by the box corner plus the inner edges: x = 10 + 2 + 5 = 17 and y =
    // 20 + 3 + 5 = 28. The cross reaches 4 pixels up, so row 24 is painted and row 23 is not.
    area.mad_addleft = 2;
    area.mad_addtop = 3;
    Object canvas{nullptr, &area, nullptr};

    DrawHandleCross(&canvas, 5, 5); // centre at window (17, 28)
    EXPECT_TRUE(s.Painted(17, 28));
    EXPECT_TRUE(s.Painted(17, 24));
    EXPECT_FALSE(s.Painted(17, 23));
    DrawGuideLine(&canvas, 0, 0, 3, 0); // window (12, 23) to (15, 23)
    EXPECT_EQ(s.Rgb(12, 23), GUIDE_LINE_COLOR);
    EXPECT_EQ(s.Rgb(15, 23), GUIDE_LINE_COLOR);

    const size_t before = s.PaintedPixels().size();
    // A null render info marks a canvas that is not set up. Both calls below aim at points inside
    // the surface, so any drawing would raise the count.
    area.mad_RenderInfo = nullptr;
    DrawHandleCross(&canvas, 1, 1);
    DrawGuideLine(&canvas, 0, 0, 9, 9);
    EXPECT_EQ(s.PaintedPixels().size(), before);
}

} // namespace
