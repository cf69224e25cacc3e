// The buffer itself: memory layout, view transform, dirty rectangle and the
// pixel copies between buffers and into a window.
#include <gtest/gtest.h>

#include <vector>

#include "render/BlitTarget.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

// Small buffers are built, put through one or two operations and checked by single pixels, raw
// bytes or the dirty rectangle. Millimetres become pixels through the view, at 4 pixels per
// millimetre unless a test sets another scale, so expected numbers are often four times the
// arguments. A new buffer counts as wholly dirty and Clear takes that back, which is why the tests
// of dirty growth clear first. Copies into a window are watched through a replaceable hook, which
// has to be put back afterwards.
TEST(RenderBufferConstruction, NewBufferIsWhiteAllDirtyAtDefaultView)
{
    RenderBuffer rb(100, 50);
    EXPECT_EQ(rb.GetStride(), 416);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{0, 0, 100, 50}));
    EXPECT_DOUBLE_EQ(rb.GetScale(), 4.0);
    EXPECT_EQ(rb.GetOffsetX(), 0.0);
    EXPECT_EQ(rb.GetCollectLevel(), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(PixelAt(rb, x, y), 0xFFFFFFFFu) << x << "," << y;
}

// In the last case a row takes 0x10000000 * 4 = 0x40000000 bytes, which does fit an int32. It
// therefore gets past a limit on the row alone and has to fail on the total of 2^58 bytes.
TEST(RenderBufferConstruction, SizesThatCannotBeHadThrowNew)
{
    EXPECT_THROW(RenderBuffer(-1, 10), RenderBuffer::New);
    EXPECT_THROW(RenderBuffer(10, -1), RenderBuffer::New);
    // The row alone would not fit the stride's int32.
    EXPECT_THROW(RenderBuffer(0x7FFFFFFF, 1), RenderBuffer::New);
    // Far more than any machine's memory.
    EXPECT_THROW(RenderBuffer(0x10000000, 0x10000000), RenderBuffer::New);
}

TEST(RenderBufferConstruction, EmptyBufferWorks)
{
    RenderBuffer rb(0, 0);
    rb.Clear(0xFF000000);
    rb.AddLine(0, 0, 10, 10);
    LineStyle style;
    rb.Stroke(&style);
    EXPECT_EQ(rb.GetStride(), 16);
}

TEST(RenderBufferPixels, BytesAreAlphaRedGreenBlueInMemoryOrder)
{
    RenderBuffer rb(3, 2);
    rb.Clear(0x11223344);
    const uint8_t* p = rb.GetPixels();
    const uint8_t expected[4] = {0x11, 0x22, 0x33, 0x44};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(0, std::memcmp(p + y * rb.GetStride() + 4 * x, expected, 4)) << x << "," << y;
    // Clear leaves inverted limits, with minimums of 32000 and maximums of -1, so the first point
    // joined by min and max sets all four edges.
    EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect);
}

TEST(RenderBufferPixels, ClearLeavesTheSpareRowBytesAlone)
{
    RenderBuffer rb(4, 3);
    rb.Clear(0xFF008080);
    // Four pixels fill bytes 0 to 15, so the spare part starts at byte 16. It holds 0xFF from
    // construction; a clear that ran by stride instead of width would leave 0x00 and 0x80 there.
    for (int y = 0; y < 3; ++y)
        for (int i = 16; i < rb.GetStride(); ++i) EXPECT_EQ(rb.GetPixels()[y * rb.GetStride() + i], 0xFF);
    EXPECT_EQ(PixelAt(rb, 3, 2), 0xFF008080u);
}

struct PixelCase {
    double scale, offset, mm;
    int32_t pixel;
};

TEST(RenderBufferView, ToPixelTruncatesTowardZero)
{
    // The pixel is mm * scale - offset with the fraction cut off: 10.3 * 4 = 41.2 gives 41, and
    // 24.9 * 4 - 100 = -0.4 gives 0, where rounding down would give -1. Results beyond int32 stop
    // at its limits, because a plain cast of such a double is undefined in C++.
    const PixelCase cases[] = {
        {4.0, 0.0, 10.3, 41},   {4.0, 0.0, -0.1, 0},   {4.0, 0.0, -0.3, -1},
        {4.0, 100.0, 30.0, 20}, {4.0, 100.0, 24.9, 0}, {2.5, 0.0, 1.0, 2},
        {4.0, 0.0, 1e300, INT32_MAX}, {4.0, 0.0, -1e300, INT32_MIN},
    };
    for (const PixelCase& c : cases) {
        RenderBuffer rb(8, 8);
        rb.SetView(c.offset, c.offset, c.scale);
        EXPECT_EQ(rb.ToPixelX(c.mm), c.pixel) << c.mm << " at offset " << c.offset;
        EXPECT_EQ(rb.ToPixelY(c.mm), c.pixel) << c.mm << " at offset " << c.offset;
    }
}

TEST(RenderBufferView, FromPixelInvertsTheTransform)
{
    RenderBuffer rb(8, 8);
    // The inverse is (pixel + offset) / scale: 41 / 4 = 10.25, then (20 + 100) / 4 = 30 and (0 -
    // 8) / 4 = -2. Offsets are thus in pixels, not millimetres.
    EXPECT_DOUBLE_EQ(rb.FromPixelX(41), 10.25);
    rb.SetOffsetX(100);
    rb.SetOffsetY(-8);
    EXPECT_DOUBLE_EQ(rb.FromPixelX(20), 30.0);
    EXPECT_DOUBLE_EQ(rb.FromPixelY(0), -2.0);
    EXPECT_EQ(rb.ToPixelX(std::nan("")), 0);
}

TEST(RenderBufferView, CopyViewTakesOffsetsAndScale)
{
    RenderBuffer a(8, 8), b(4, 4);
    EXPECT_EQ(a.SetView(12.5, -3.0, 7.0), &a);
    b.CopyView(&a);
    EXPECT_EQ(b.GetOffsetX(), 12.5);
    EXPECT_EQ(b.GetOffsetY(), -3.0);
    EXPECT_EQ(b.GetScale(), 7.0);
}

struct DirtyPointCase {
    int px, py;
    DirtyRect expected;
};

TEST(RenderBufferDirty, AddDirtyPointClampsToTheBuffer)
{
    // Minimum edges are held at 0 or above and maximum edges at the buffer's size or below. For
    // (-5, 300) x1 becomes 0 while x2 stays at the cleared -1; for (700, 300) x1 is 700 and x2 is
    // 640. Either way x1 ends up greater than x2, so a point outside leaves no columns.
    const DirtyPointCase cases[] = {
        {-5, 300, {0, 300, -1, 300}},
        {700, 300, {700, 300, 640, 300}},
        {10, 20, {10, 20, 10, 20}},
        {-5, -7, {0, 0, -1, -1}},
    };
    for (const DirtyPointCase& c : cases) {
        RenderBuffer rb(640, 480);
        // AddDirtyPoint takes millimetres; at this scale its arguments can be read as pixels.
        rb.SetScale(1.0);
        rb.Clear(0xFFFFFFFF);
        rb.AddDirtyPoint(c.px, c.py);
        EXPECT_EQ(rb.GetDirtyRect(), c.expected) << c.px << "," << c.py;
    }
}

TEST(RenderBufferDirty, GrowthByPointsAndRectangles)
{
    RenderBuffer rb(640, 480);
    rb.SetScale(1.0);
    rb.Clear(0);
    rb.AddDirtyPoint(10, 20);
    rb.AddDirtyPoint(50, 5);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{10, 5, 50, 20}));
    // Rectangles join without clipping and without a look at emptiness.
    rb.AddDirtyRect(DirtyRect{-100, 30, 900, 10});
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{-100, 5, 900, 20}));
    // The return value is the argument as given, but the stored edge is clamped: x1 goes from -100
    // to 0, although -100 was the smaller value.
    EXPECT_EQ(rb.ExtendDirtyX1(-3), -3);
    EXPECT_EQ(rb.GetDirtyRect().x1, 0);
    EXPECT_EQ(rb.ExtendDirtyY2(1000), 1000);
    EXPECT_EQ(rb.GetDirtyRect().y2, 480);
}

TEST(RenderBufferDirty, MoveLineAndAddLineRecordTheirPoints)
{
    RenderBuffer rb(200, 200);
    rb.Clear(0xFFFFFFFF);
    rb.MoveTo(10, 10);
    rb.LineTo(20, 5);
    rb.AddLine(1, 30, 2, 3);
    // The points land on pixels (40, 40), (80, 20), (4, 120) and (8, 12), and this is the box
    // around them.
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{4, 12, 80, 120}));
}

TEST(RenderBufferFillPixelRect, ClipsToTheBufferAndLeavesDirtyAlone)
{
    RenderBuffer rb(20, 20);
    rb.Clear(0xFFFFFFFF);
    // The far corner is exclusive, so after clipping columns and rows 0 to 4 are painted, 25
    // pixels in all.
    rb.FillPixelRect(-10, -10, 5, 5, 0xFFFF0000);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x < 5 && y < 5;
            EXPECT_EQ(PixelAt(rb, x, y), inside ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
            red += inside;
        }
    EXPECT_EQ(red, 25);
    EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect);
    rb.FillPixelRect(15, 15, 400, 400, 0xFF00FF00);
    EXPECT_EQ(PixelAt(rb, 19, 19), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(rb, 14, 19), 0xFFFFFFFFu);
    rb.FillPixelRect(8, 8, 8, 12, 0xFF000000); // no width: nothing
    EXPECT_EQ(PixelAt(rb, 8, 9), 0xFFFFFFFFu);
}

TEST(RenderBufferFillPixelRect, HalfAlphaBlendsOverTheOldColour)
{
    RenderBuffer rb(8, 8);
    rb.Clear(0xFF0000FF);
    // The colour is not premultiplied: full red at alpha 0x80 adds 128 red and leaves 255 - 128 =
    // 127 of the blue. The tolerance of 1 allows for rounding.
    rb.FillPixelRect(0, 0, 4, 4, 0x80FF0000);
    const uint32_t p = PixelAt(rb, 1, 1);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int(p & 0xFF), 127, 1);
    EXPECT_EQ(p >> 24, 0xFFu);
}

TEST(RenderBufferFillRect, ConvertsMillimetreCorners)
{
    RenderBuffer rb(40, 40);
    rb.Clear(0xFF008080);
    rb.FillRect(0xFFFFFFFF, 0, 0, 5, 2.5);
    EXPECT_EQ(PixelAt(rb, 19, 9), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(rb, 20, 9), 0xFF008080u);
    EXPECT_EQ(PixelAt(rb, 19, 10), 0xFF008080u);

    // The page-painting call order: corners first, colour last.
    const double pageWidth = 2.5, pageHeight = 5.0;
    rb.Clear(0xFF008080);
    // Both forms take five arguments, so their types alone decide whether the first or the last is
    // the colour.
    rb.FillRect(0, 0, pageWidth, pageHeight, 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(rb, 9, 19), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(rb, 10, 19), 0xFF008080u);
}

TEST(RenderBufferCopyFrom, EmptySourceCopiesNothingButResets)
{
    RenderBuffer dst(10, 10), src(10, 10);
    src.Clear(0xFF000000); // dirty (32000, 32000, -1, -1)
    // The new dst is dirty over {0, 0, 10, 10}, so this join makes it {-5, 0, 30, 10}. CopyFrom
    // returns that old rectangle clipped to the buffer, not the area it copied.
    dst.AddDirtyRect(DirtyRect{-5, 2, 30, 7});
    const DirtyRect r = dst.CopyFrom(&src, 1);
    EXPECT_EQ(r, (DirtyRect{0, 0, 10, 10}));
    EXPECT_EQ(PixelAt(dst, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(dst.GetDirtyRect(), kResetDirtyRect);
}

TEST(RenderBufferCopyFrom, SourceWithColumnsCopiesWholeBufferEvenWithoutRows)
{
    RenderBuffer dst(10, 10), src(10, 10);
    src.Clear(0x00000000);
    SetPixel(src, 9, 9, 0x12345678);
    // Only the columns decide whether there is something to copy: 10 is less than 20, though the
    // rows are inverted and the columns lie outside a buffer 10 wide.
    src.AddDirtyRect(DirtyRect{10, 32000, 20, -1});
    dst.Clear(0xFFFFFFFF);
    // 1 mm is pixel 4 at the default scale. The source's dirty area is not joined to it.
    dst.AddDirtyPoint(1, 1);
    const DirtyRect r = dst.CopyFrom(&src, 0);
    EXPECT_EQ(r, (DirtyRect{4, 4, 4, 4}));
    EXPECT_EQ(dst.GetDirtyRect(), (DirtyRect{4, 4, 4, 4}));
    EXPECT_EQ(PixelAt(dst, 0, 0), 0x00000000u); // transparent replaces, no blending
    EXPECT_EQ(PixelAt(dst, 9, 9), 0x12345678u);
}

TEST(RenderBufferCopyFrom, DifferentSizesCopyTheCommonArea)
{
    RenderBuffer dst(6, 6), src(4, 8);
    src.Clear(0xFF112233);
    src.AddDirtyRect(DirtyRect{0, 0, 4, 8});
    dst.CopyFrom(&src, 0);
    EXPECT_EQ(PixelAt(dst, 3, 5), 0xFF112233u);
    EXPECT_EQ(PixelAt(dst, 4, 5), 0xFFFFFFFFu);
}

struct CompositeCase {
    uint32_t source;
    uint32_t destination;
    uint32_t expected;
};

TEST(RenderBufferComposite, PremultipliedOverPixelForPixel)
{
    // In 0x80400000 the red is already multiplied by alpha. White keeps 255 - 128 = 127 = 0x7F in
    // each channel, so red becomes 0x40 + 0x7F = 0xBF and alpha 0x80 + 0x7F = 0xFF.
    const CompositeCase cases[] = {
        {0x00000000, 0xFF123456, 0xFF123456}, // transparent leaves it
        {0xFF0000FF, 0xFF123456, 0xFF0000FF}, // opaque replaces
        {0x80400000, 0xFFFFFFFF, 0xFFBF7F7F}, // half alpha: src + dst * (1 - a)
        {0x80400000, 0x00000000, 0x80400000},
    };
    for (const CompositeCase& c : cases) {
        RenderBuffer dst(4, 4), src(4, 4);
        dst.Clear(c.destination);
        src.Clear(c.source);
        src.AddDirtyRect(DirtyRect{1, 1, 3, 3});
        dst.Composite(&src);
        EXPECT_EQ(PixelAt(dst, 2, 2), c.expected) << std::hex << c.source << " over " << c.destination;
        EXPECT_EQ(PixelAt(dst, 0, 0), c.destination) << "outside the source's dirty area";
        EXPECT_EQ(dst.GetDirtyRect(), (DirtyRect{1, 1, 3, 3}));
    }
}

TEST(RenderBufferComposite, SourceDirtyIsClippedToEachBuffer)
{
    RenderBuffer dst(4, 4), src(8, 8);
    dst.Clear(0xFFFFFFFF);
    src.Clear(0xFF00FF00);
    src.AddDirtyRect(DirtyRect{-10, 2, 50, 50});
    // Painting stays inside both buffers, but the recorded rectangle reaches 8 in a target only 4
    // wide, so whoever reads it must clip it again.
    dst.Composite(&src);
    EXPECT_EQ(dst.GetDirtyRect(), (DirtyRect{0, 2, 8, 8})); // clipped to the source only
    EXPECT_EQ(PixelAt(dst, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(dst, 3, 1), 0xFFFFFFFFu);
}

namespace {

struct BlitCall {
    const uint8_t* src;
    int srcX, srcY, bytesPerRow;
    void* rp;
    int dstX, dstY, w, h;
};
std::vector<BlitCall> blitCalls;

void RecordBlit(const uint8_t* src, int srcX, int srcY, int bytesPerRow, void* rp, int dstX, int dstY, int w, int h)
{
    blitCalls.push_back({src, srcX, srcY, bytesPerRow, rp, dstX, dstY, w, h});
}

class RenderBufferBlit : public ::testing::Test {
protected:
    void SetUp() override
    {
        blitCalls.clear();
        // The hook outlives a single test, so the old one is kept for TearDown; otherwise later
        // tests would record into blitCalls too.
        previous = SetPixelCopyHook(RecordBlit);
    }
    void TearDown() override { SetPixelCopyHook(previous); }
    PixelCopyFn previous = nullptr;
};

} // namespace

TEST_F(RenderBufferBlit, PassesPixelsStrideAndRectangle)
{
    RenderBuffer rb(100, 80);
    // Any address can stand for the window, because it is handed on to the hook and compared, not
    // read.
    RastPort* rp = reinterpret_cast<RastPort*>(&blitCalls);
    rb.Blit(rp, 10, 20, 110, 120, 150, 140);
    ASSERT_EQ(blitCalls.size(), 1u);
    const BlitCall& c = blitCalls[0];
    EXPECT_EQ(c.src, rb.GetPixels());
    EXPECT_EQ(c.bytesPerRow, 416);
    EXPECT_EQ(c.rp, static_cast<void*>(rp));
    EXPECT_EQ(c.srcX, 10);
    EXPECT_EQ(c.srcY, 20);
    EXPECT_EQ(c.dstX, 110);
    EXPECT_EQ(c.dstY, 120);
    EXPECT_EQ(c.w, 40);
    EXPECT_EQ(c.h, 20);
}

TEST_F(RenderBufferBlit, NarrowsRequestsToTheBuffer)
{
    RenderBuffer rb(100, 80);
    struct Case {
        int sx, sy, dx, dy, dx2, dy2;
        int x, y, w, h; // expected source corner and size; w 0 = no call
    };
    // The size comes from the target and shrinks to what the buffer holds. From (90, 70) only 10
    // of the 50 columns and rows remain; from (-5, -5) the five missing ones come off 20, leaving
    // 15 that start at 0. When nothing remains the hook is not called.
    const Case cases[] = {
        {0, 0, 0, 0, 500, 50, 0, 0, 100, 50},   // wider than the buffer: width columns
        {90, 70, 0, 0, 50, 50, 90, 70, 10, 10}, // source runs off the buffer's end
        {-5, -5, 0, 0, 20, 20, 0, 0, 15, 15},   // source starts before the buffer
        {10, 10, 50, 50, 40, 60, 0, 0, 0, 0},   // target ends before it starts
        {200, 0, 0, 0, 20, 20, 0, 0, 0, 0},     // source wholly outside
    };
    for (const Case& c : cases) {
        blitCalls.clear();
        rb.Blit(nullptr, c.sx, c.sy, c.dx, c.dy, c.dx2, c.dy2);
        if (c.w == 0) {
            EXPECT_TRUE(blitCalls.empty()) << c.sx << "," << c.sy;
            continue;
        }
        ASSERT_EQ(blitCalls.size(), 1u) << c.sx << "," << c.sy;
        EXPECT_EQ(blitCalls[0].srcX, c.x);
        EXPECT_EQ(blitCalls[0].srcY, c.y);
        EXPECT_EQ(blitCalls[0].w, c.w);
        EXPECT_EQ(blitCalls[0].h, c.h);
        EXPECT_LE(blitCalls[0].srcX + blitCalls[0].w, 100);
        EXPECT_LE(blitCalls[0].srcY + blitCalls[0].h, 80);
    }
}

TEST(RenderBufferBlitHook, WithoutPlatformCopyNothingHappens)
{
    const PixelCopyFn previous = SetPixelCopyHook(nullptr);
    RenderBuffer rb(10, 10);
    rb.Blit(nullptr, 0, 0, 0, 0, 10, 10);
    SetPixelCopyHook(previous);
}
