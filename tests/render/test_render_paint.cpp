// Fills, strokes and picture fills: colours, coverage, dashes and the
// dirty rectangle the stroke leaves.
#include <gtest/gtest.h>

#include <vector>

#include "render/ColorConversion.h"
#include "render/DashPattern.h"
#include "render/RenderBuffer.h"
#include "RenderTestUtil.h"

namespace {

// Sharp joins and flat caps are set explicitly, so that strokes end exactly at their end points
// and edge pixels can be predicted. The width is in millimetres: at the default 4 pixels per
// millimetre, 0.5 is 2 pixels.
LineStyle Style(double width, uint32_t colour = 0xFF000000)
{
    LineStyle s;
    s.width = width;
    s.color = colour;
    s.join = LINEJOIN_SHARP;
    s.cap = LINECAP_FLAT;
    return s;
}

// Built from MoveTo and LineTo, which grow the dirty rectangle, unlike AddPolyline. Corners are in
// millimetres, so 1 to 9 covers pixels 4 to 36.
void AddSquare(RenderBuffer& rb, double x1, double y1, double x2, double y2)
{
    rb.MoveTo(x1, y1);
    rb.LineTo(x2, y1);
    rb.LineTo(x2, y2);
    rb.LineTo(x1, y2);
    rb.ClosePath();
}

} // namespace

TEST(RenderColours, FillAndStrokeConversionsPerChannel)
{
    struct Case {
        uint8_t channel, fill, stroke;
    };
    // In these samples a fill raises the channels up to 127 by one and keeps the higher ones,
    // while a stroke keeps those up to 128 and lowers 254 and 255 by one. Full black and full
    // opacity therefore come out differently in the two.
    const Case cases[] = {{0, 1, 0}, {1, 2, 1}, {127, 128, 127}, {128, 128, 128}, {254, 254, 253}, {255, 255, 254}};
    for (const Case& c : cases) {
        // Puts the same value into all four bytes, so this loop cannot notice swapped channels;
        // the mixed colour after it checks their order.
        const uint32_t colour = uint32_t(c.channel) * 0x01010101u;
        const agg::rgba8 fill = FillColor(colour);
        const agg::rgba8 stroke = StrokeColor(colour);
        const agg::rgba8 bytes = ByteColor(colour);
        EXPECT_EQ(fill.r, c.fill) << int(c.channel);
        EXPECT_EQ(fill.a, c.fill) << int(c.channel);
        EXPECT_EQ(stroke.g, c.stroke) << int(c.channel);
        EXPECT_EQ(stroke.a, c.stroke) << int(c.channel);
        EXPECT_EQ(bytes.b, c.channel);
    }
    const agg::rgba8 mixed = ByteColor(0x80112233);
    EXPECT_EQ(mixed.a, 0x80);
    EXPECT_EQ(mixed.r, 0x11);
    EXPECT_EQ(mixed.g, 0x22);
    EXPECT_EQ(mixed.b, 0x33);
}

TEST(RenderFill, BlackFillIsDrawnAsOneOneOne)
{
    RenderBuffer rb(40, 40);
    rb.Clear(0xFFFFFFFF);
    AddSquare(rb, 1, 1, 9, 9);
    rb.Fill(0xFF000000);
    // Colour channels of 0 become 1 in a fill, while the alpha of 255 stays.
    EXPECT_EQ(PixelAt(rb, 20, 20), 0xFF010101u);
    EXPECT_EQ(PixelAt(rb, 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{4, 4, 36, 36})) << "only MoveTo/LineTo grew it";
    EXPECT_GT(rb.GetPath().total_vertices(), 0u) << "a fill keeps the path";
}

TEST(RenderStroke, BlackStrokeIsDrawnWithAlpha254AndEmptiesThePath)
{
    RenderBuffer rb(40, 40);
    // Starting from fully transparent black lets the stroke's own alpha show in the result: 255 is
    // lowered to 254, which is 0xFE.
    rb.Clear(0x00000000);
    rb.AddLine(1, 5, 9, 5);
    const LineStyle style = Style(2.0);
    rb.Stroke(&style);
    EXPECT_EQ(PixelAt(rb, 20, 20), 0xFE000000u);
    EXPECT_EQ(rb.GetPath().total_vertices(), 0u);
}

TEST(RenderStroke, FillClosesAnOpenOutlineForTheStrokeToo)
{
    const Point triangle[3] = {{2, 2}, {18, 2}, {18, 18}};
    for (bool filled : {false, true}) {
        RenderBuffer rb(80, 80);
        rb.Clear(0xFFFFFFFF);
        rb.AddPolyline(triangle, 3, 0);
        // A fill turns alpha 0 into 1, yet white over white still changes no pixel.
        if (filled) rb.Fill(0x00FFFFFF); // invisible fill: only its close matters
        const LineStyle style = Style(0.5);
        rb.Stroke(&style);
        // (40, 40) lies on the closing edge from (72, 72) back to (8, 8).
        EXPECT_EQ(RedAt(rb, 40, 40) < 128, filled) << (filled ? "filled" : "unfilled");
        EXPECT_LT(RedAt(rb, 40, 8), 128) << "the first edge is always drawn";
    }
}

TEST(RenderStroke, DirtyGrowsByTheStrokeBoxUnclamped)
{
    RenderBuffer rb(100, 100);
    rb.Clear(0xFFFFFFFF);
    // A null style is accepted; here the path is empty as well.
    rb.Stroke(nullptr);
    const LineStyle style = Style(0.5); // 2 pixels wide
    rb.Stroke(&style);
    EXPECT_EQ(rb.GetDirtyRect(), kClearedDirtyRect) << "an empty path leaves dirty alone";

    rb.AddLine(2.5, 2.5, 10, 2.5);
    const Point open[2] = {{-10, 20}, {2.5, 20}};
    rb.AddPolyline(open, 2, 0); // no dirty of its own; reaches left of the buffer
    rb.Stroke(&style);
    // The two lines run from (10, 10) to (40, 10) and from (-40, 80) to (10, 80) in pixels. Half
    // the stroke width, 1 pixel, widens the box to rows 9 and 81, flat caps add nothing in x, and
    // the left side stays at -40 instead of being cut to 0.
    EXPECT_EQ(rb.GetDirtyRect(), (DirtyRect{-40, 9, 40, 81}));
}

TEST(RenderStroke, NothingWhileCollecting)
{
    RenderBuffer rb(40, 40);
    rb.Clear(0xFFFFFFFF);
    rb.BeginCollect();
    rb.MoveTo(1, 1);
    rb.LineTo(9, 9);
    const LineStyle style = Style(1.0);
    rb.Fill(0xFF000000);
    rb.Stroke(&style);
    EXPECT_EQ(RedAt(rb, 20, 20), 255);
    // While collecting, both calls must leave the path alone: the fill may not add its close and
    // the stroke may not empty it. The stroke after EndCollect depends on this same path.
    EXPECT_EQ(CountPath(rb.GetPath()), (PathCounts{1, 1, 0}));
    rb.EndCollect();
    rb.Stroke(&style);
    EXPECT_LT(RedAt(rb, 20, 20), 128);
}

TEST(RenderStroke, DashesOfTwoAndOneLineWidths)
{
    RenderBuffer rb(100, 20);
    rb.Clear(0xFFFFFFFF);
    rb.AddLine(1, 2.5, 20, 2.5); // pixels 4 .. 80 on row 10
    LineStyle style = Style(0.5); // 2 px wide: 4 px dashes, 2 px gaps
    style.dashes[0] = 2;
    style.dashes[1] = 1;
    rb.Stroke(&style);
    for (int x = 4; x < 76; ++x) {
        // The period is 6 pixels counted from the line's start at 4: 4 to 7 are dash, 8 and 9 gap,
        // and 10 starts the next dash. The loop stops at 76, after twelve whole periods.
        const bool inDash = (x - 4) % 6 < 4;
        EXPECT_EQ(RedAt(rb, x, 10) < 128, inDash) << "x " << x;
        EXPECT_EQ(RedAt(rb, x, 9) < 128, inDash) << "x " << x;
    }
    // The stroke is centred on y = 10 and spans 9 to 11, which is rows 9 and 10.
    EXPECT_EQ(RedAt(rb, 5, 11), 255) << "2 pixels wide";
}

// The zero in front ends the list at once, so the 3 behind it is never used as a gap.
TEST(RenderStroke, DashListStartingWithZeroIsSolid)
{
    RenderBuffer rb(100, 20);
    rb.Clear(0xFFFFFFFF);
    rb.AddLine(1, 2.5, 20, 2.5);
    LineStyle style = Style(0.5);
    style.dashes[0] = 0;
    style.dashes[1] = 3;
    rb.Stroke(&style);
    for (int x = 4; x < 80; ++x) EXPECT_LT(RedAt(rb, x, 10), 128) << "x " << x;
}

// PairCount tells how many pairs were read, Dashes whether they can be used, so a refused pattern
// still reports its pair. A zero ends the list where a dash is expected; as a gap it belongs to
// its pair, as in {3, 0}. The values are multiplied by the width in pixels: {0.1, 0.1} at 2 pixels
// has a period of 0.4 and is refused. AGG's dash generator holds 32 values, hence at most 16
// pairs.
TEST(RenderDashPattern, WhichPatternsDash)
{
    struct Case {
        const char* what;
        std::vector<double> values;
        double widthPixels;
        bool dashes;
        unsigned pairs;
    };
    const Case cases[] = {
        {"plain", {2, 1}, 2.0, true, 1},
        {"solid", {}, 2.0, false, 0},
        {"gap zero is harmless", {3, 0}, 2.0, true, 1},
        {"negative dash", {-2, 1}, 2.0, false, 1},
        {"negative gap", {2, -1}, 2.0, false, 1},
        {"zero width stroke", {2, 1}, 0.0, false, 1},
        {"period under a pixel", {0.1, 0.1}, 2.0, false, 1},
        {"infinite", {INFINITY, 1}, 2.0, false, 1},
        {"NaN gap", {1, NAN}, 2.0, false, 1},
        {"more pairs than the dasher keeps", std::vector<double>(40, 1.0), 1.0, true, 16},
    };
    for (const Case& c : cases) {
        LineStyle style;
        // Copies without a bounds check, so a case may not list more values than the dashes array
        // holds. The rest of the array keeps its defaults and closes the list.
        for (size_t i = 0; i < c.values.size(); ++i) style.dashes[i] = c.values[i];
        const DashPattern pattern(style, c.widthPixels);
        EXPECT_EQ(pattern.Dashes(), c.dashes) << c.what;
        EXPECT_EQ(pattern.PairCount(), c.pairs) << c.what;
    }
    LineStyle style;
    style.dashes[0] = 2;
    style.dashes[1] = 1;
    const DashPattern pattern(style, 2.0);
    EXPECT_EQ(pattern.Dash(0), 4.0);
    EXPECT_EQ(pattern.Gap(0), 2.0);
}

TEST(RenderDashPattern, ListWithoutClosingZeroStopsAtTheRecordEnd)
{
    LineStyle style;
    // With every entry set, only the size of the array can stop the reading.
    for (double& d : style.dashes) d = 1.0;
    const DashPattern pattern(style, 1.0);
    EXPECT_TRUE(pattern.Dashes());
    EXPECT_EQ(pattern.PairCount(), 16u);
}

TEST(RenderStroke, JoinsAndCaps)
{
    // A right angle at (20, 5) mm: a miter fills the outer corner, a bevel
    // cuts it; a round cap reaches past the end, a butt cap does not.
    struct Case {
        int32_t join, cap;
        bool corner, pastEnd;
    };
    const Case cases[] = {
        {LINEJOIN_SHARP, LINECAP_FLAT, true, false},
        {LINEJOIN_FLAT, LINECAP_FLAT, false, false},
        {LINEJOIN_ROUND, LINECAP_ROUND, false, true},
        {77, 77, true, false}, // unknown values: miter and butt
    };
    for (const Case& c : cases) {
        RenderBuffer rb(120, 120);
        rb.Clear(0xFFFFFFFF);
        const Point corner[3] = {{5, 5}, {20, 5}, {20, 20}};
        rb.AddPolyline(corner, 3, 0);
        LineStyle style = Style(4.0); // 16 px wide
        style.join = c.join;
        style.cap = c.cap;
        rb.Stroke(&style);
        // The corner lies at pixel (80, 20) and half the width is 8, so a miter's tip is at (88,
        // 12). The centre of pixel (86, 13) is 6.5 off both ways: inside the miter, beyond the
        // bevel, and 9.2 from the corner, which is outside a round join of radius 8.
        EXPECT_EQ(RedAt(rb, 86, 13) < 128, c.corner) << "join " << c.join;
        // The line ends at (80, 80); this pixel is about 4.5 beyond it, within the round cap's
        // radius of 8.
        EXPECT_EQ(RedAt(rb, 80, 84) < 128, c.pastEnd) << "cap " << c.cap;
    }
}

TEST(RenderFillPicture, PictureCoversTheBoxCentred)
{
    // 4 x 4 opaque red picture, a 40 x 40 pixel square: scale 10; the
    // picture's centre sits on the square's centre (60, 60), so it spans
    // 40 .. 80 and covers the square to every edge.
    std::vector<uint8_t> picture(4 * 4 * 4);
    for (size_t i = 0; i < picture.size(); i += 4) {
        // The bytes of a picture pixel are alpha, red, green, blue in memory, so this is opaque
        // red.
        picture[i] = 0xFF;
        picture[i + 1] = 0xFF;
        picture[i + 2] = 0;
        picture[i + 3] = 0;
    }
    agg::rendering_buffer rows(picture.data(), 4, 4, 16);
    RenderBuffer rb(120, 120);
    rb.Clear(0xFFFFFFFF);
    AddSquare(rb, 10, 10, 20, 20);
    rb.FillPicture(rows, 0.0);
    // The first and last pixel inside the square. The exact colour is expected there, so the
    // picture may not fade towards its border.
    for (int edge : {40, 79}) {
        EXPECT_EQ(PixelAt(rb, edge, 60), 0xFFFF0000u) << edge;
        EXPECT_EQ(PixelAt(rb, 60, edge), 0xFFFF0000u) << edge;
    }
    EXPECT_EQ(PixelAt(rb, 39, 60), 0xFFFFFFFFu) << "only inside the path";
    EXPECT_EQ(PixelAt(rb, 80, 60), 0xFFFFFFFFu) << "only inside the path";
    EXPECT_GT(rb.GetPath().total_vertices(), 0u);
}

TEST(RenderFillPicture, PictureColumnsLandInOrderAndTurn)
{
    // 4 x 4 picture with columns red, red, blue, blue over the 40 x 40 square:
    // s = 10, column u covers 40 + 10 u .. 50 + 10 u.
    std::vector<uint8_t> picture(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &picture[size_t(16 * y + 4 * x)];
            p[0] = 0xFF;
            p[1] = x < 2 ? 0xFF : 0;
            p[2] = 0;
            p[3] = x < 2 ? 0 : 0xFF;
        }
    agg::rendering_buffer rows(picture.data(), 4, 4, 16);
    RenderBuffer rb(120, 120);
    rb.Clear(0xFFFFFFFF);
    AddSquare(rb, 10, 10, 20, 20);
    rb.FillPicture(rows, 0.0);
    EXPECT_EQ(PixelAt(rb, 45, 60), 0xFFFF0000u);
    // Pixels 59 and 60 are direct neighbours on either side of the change from column 1 to column
    // 2, so a shift by a single pixel fails here.
    EXPECT_EQ(PixelAt(rb, 59, 60), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(rb, 60, 60), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(rb, 75, 60), 0xFF0000FFu);

    // A quarter turn (clockwise on screen) sends the columns downwards.
    RenderBuffer turned(120, 120);
    turned.Clear(0xFFFFFFFF);
    AddSquare(turned, 10, 10, 20, 20);
    turned.FillPicture(rows, 1.570796327);
    EXPECT_EQ(PixelAt(turned, 60, 45), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(turned, 60, 75), 0xFF0000FFu);
    // Equality is checked instead of a colour because row 60 is just where red meets blue after
    // the turn.
    EXPECT_EQ(PixelAt(turned, 45, 60), PixelAt(turned, 75, 60)) << "rows run across";
}

TEST(RenderFillPicture, DegenerateInputsDrawNothing)
{
    // Opaque green, which would show up against the white if a case drew anything.
    uint8_t pixel[4] = {0xFF, 0, 0xFF, 0};
    struct Case {
        const char* what;
        agg::rendering_buffer rows;
        bool flatBox;
    };
    const Case cases[] = {
        {"no pixels", agg::rendering_buffer(), false},
        {"zero width", agg::rendering_buffer(pixel, 0, 1, 4), false},
        {"zero height", agg::rendering_buffer(pixel, 1, 0, 4), false},
        {"box of no size", agg::rendering_buffer(pixel, 1, 1, 4), true},
    };
    for (const Case& c : cases) {
        RenderBuffer rb(40, 40);
        rb.Clear(0xFFFFFFFF);
        if (c.flatBox) {
            // Gives a path with vertices but a box of no width or height, from which no usable
            // picture scale can be derived.
            rb.MoveTo(2, 2);
            rb.LineTo(2, 2);
        } else {
            AddSquare(rb, 1, 1, 9, 9);
        }
        rb.FillPicture(c.rows, 0.3);
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 1600 of them;
        // the remaining cases are then not run.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(rb, x, y), 0xFFFFFFFFu) << c.what;
    }
}

TEST(RenderFillPicture, OnePixelPictureCoversTheWholeBox)
{
    uint8_t pixel[4] = {0xFF, 0, 0xFF, 0};
    agg::rendering_buffer rows(pixel, 1, 1, 4);
    RenderBuffer rb(40, 40);
    rb.Clear(0xFFFFFFFF);
    AddSquare(rb, 1, 1, 9, 9);
    rb.FillPicture(rows, 0.0);
    // The two samples lie close to opposite corners of the square from 4 to 36. A lone pixel has
    // no neighbours to blend with, and the result must still be its full colour out there.
    EXPECT_EQ(PixelAt(rb, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(rb, 34, 34), 0xFF00FF00u);
}

TEST(RenderFillGradient, DrawsNothing)
{
    RenderBuffer rb(40, 40);
    rb.Clear(0xFFFFFFFF);
    AddSquare(rb, 1, 1, 9, 9);
    // Null arguments are accepted even with a path present, and the pixels under it stay as they
    // were.
    rb.FillGradient(nullptr, 0, nullptr);
    EXPECT_EQ(PixelAt(rb, 20, 20), 0xFFFFFFFFu);
}
