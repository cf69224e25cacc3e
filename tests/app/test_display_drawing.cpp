// What the canvas paints into its window: the buffer copy, the selection
// frame with its glyphs and the snap indicator.
#include "test_display_support.h"

#include "app/DisplayDrawing.h"
#include "ui/PrivateIds.h"
#include "model/GL_Filler.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_SelList.h"
#include "model/SnapCandidate.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"
#include "render/RenderBuffer.h"

#include <algorithm>
#include <string>

using namespace displaytest;

namespace {

// Colours as ReadRGBPixel returns them, without alpha. The render buffer's fills take the same
// colours with 0xff in the top byte, so 0xffff0000 there is compared with RED here.
constexpr ULONG WHITE = 0xffffff;
constexpr ULONG RED = 0xff0000;
constexpr ULONG BLACK = 0x000000;

// A small white surface to draw glyphs on.
class Surface {
public:
    Surface(LONG width, LONG height) : bitmap(AllocBitMap(width, height, 32, 0, nullptr))
    {
        InitRastPort(&rp);
        AttachRastPort(&rp, bitmap);
        // With PenMode off, FgColor is taken as an RGB value and not as a pen number.
        SetRPAttrs(&rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, WHITE, TAG_DONE);
        RectFill(&rp, 0, 0, width - 1, height - 1);
    }
    ~Surface() { FreeBitMap(bitmap); }
    // The surface owns its bitmap and frees it when it goes, so a copy would free the same bitmap
    // twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The pixels of a square as letters: W white, R red, B black, ? other.
    std::vector<std::string> Rows(LONG x0, LONG y0, LONG size) const
    {
        std::vector<std::string> rows;
        for (LONG y = y0; y < y0 + size; ++y) {
            std::string row;
            for (LONG x = x0; x < x0 + size; ++x) {
                const ULONG c = ReadRGBPixel(&rp, x, y);
                // An unexpected shade becomes a question mark, so a blended or wrong colour fails
                // the comparison instead of passing for its nearest neighbour.
                row += c == WHITE ? 'W' : c == RED ? 'R' : c == BLACK ? 'B' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    ULONG At(LONG x, LONG y) const { return ReadRGBPixel(&rp, x, y); }

    BitMap* bitmap;
    RastPort rp{};
};

// Half of the line width lies outside the corners given here. With the default of 1 mm, a corner
// at 20 has its outer box at 19.5, which is pixel 78 at 4 pixels per millimetre.
GL_Rectangle* NewRectangle(double x1, double y1, double x2, double y2, double width = 1.0)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetCorner1(x1, y1);
    rectangle->SetCorner2(x2, y2);
    LineStyle style = rectangle->GetStyle();
    style.width = width;
    rectangle->SetStyle(style);
    return rectangle;
}

} // namespace

TEST(SnapIndicator, EachStateHasItsImageCentredOnThePoint)
{
    struct Case {
        int32_t state;
        std::vector<std::string> rows; // the 11 x 11 square around (10, 10)
    };
    const std::vector<std::string> blank(11, "WWWWWWWWWWW");
    // The point (10, 10) is the sixth letter of the sixth row. Around it the new state shows a
    // diamond 3 pixels across, the catch a ring of 5, and the lock the same ring inside a black
    // one of 9. State 7 is not a known state and must draw nothing.
    const Case cases[] = {
        {SNAPSTATE_NONE, blank},
        {SNAPSTATE_NEW,
         {"WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWRWWWWW", "WWWWRWRWWWW",
          "WWWWWRWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW"}},
        {SNAPSTATE_CATCH,
         {"WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWRRRWWWW", "WWWRWWWRWWW", "WWWRWWWRWWW",
          "WWWRWWWRWWW", "WWWWRRRWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWW"}},
        {SNAPSTATE_LOCKED,
         {"WWWWWWWWWWW", "WWWWBBBWWWW", "WWWBWWWBWWW", "WWBWRRRWBWW", "WBWRWWWRWBW", "WBWRWWWRWBW",
          "WBWRWWWRWBW", "WWBWRRRWBWW", "WWWBWWWBWWW", "WWWWBBBWWWW", "WWWWWWWWWWW"}},
        {7, blank},
    };
    for (const Case& c : cases) {
        // A fresh surface for each state, so that no image is judged on the remains of the one
        // before.
        Surface s(21, 21);
        EXPECT_EQ(DrawSnapIndicator(&s.rp, c.state, 10, 10), SnapIndicatorSize(c.state) != 0);
        EXPECT_EQ(s.Rows(5, 5, 11), c.rows) << "state " << c.state;
    }
}

TEST(SelectionFrame, DottedRectangleTwoPixelsOutsideAndRedGlyphsOnTheBox)
{
    Surface s(50, 40);
    DrawSelectionFrameAt(&s.rp, 10, 10, 30, 20);
    struct Probe {
        LONG x, y;
        ULONG colour;
    };
    // With a gap of 2 the box from (10, 10) to (30, 20) gets a frame from (8, 8) to (32, 22).
    // Glyphs lie 3 and 4 pixels outside the box, hence 6 and 7 on the near side and 33 and 34 on
    // the far side. The white probes sit right next to a glyph or dash and catch one that is a
    // pixel too long.
    const Probe probes[] = {
        // The frame: four on, four off, from the top right corner leftwards.
        {32, 8, BLACK}, {29, 8, BLACK}, {28, 8, WHITE}, {25, 8, WHITE}, {24, 8, BLACK},
        // Top left bracket just outside the corner (10, 10).
        {6, 6, RED}, {13, 6, RED}, {13, 7, RED}, {7, 13, RED}, {6, 13, RED}, {14, 6, WHITE}, {9, 9, WHITE},
        // Bottom right bracket round (30, 20).
        {34, 24, RED}, {27, 24, RED}, {34, 17, RED}, {35, 24, WHITE},
        // Top middle bar over (20, 10) and middle right bar beside (30, 15).
        {16, 7, RED}, {24, 6, RED}, {25, 7, WHITE}, {33, 11, RED}, {34, 19, RED},
        // The centre plus on (20, 15): arms of four, three pixels thick.
        {20, 11, RED}, {19, 19, RED}, {21, 19, RED}, {16, 15, RED}, {24, 14, RED}, {22, 12, WHITE}, {20, 20, WHITE},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

TEST(SelectionFrame, FarAwayCornersAreClampedToTheDrawableRange)
{
    Surface s(20, 20);
    // Corners far beyond 16 bits: the frame's top and bottom run straight
    // across the surface instead of wrapping round to other places.
    DrawSelectionFrameAt(&s.rp, -100000, 5, 100000, 15);
    const std::vector<std::string> rows = s.Rows(0, 0, 20);
    // With a gap of 2, y from 5 to 15 puts the frame on rows 3 and 17, so their neighbours 4 and
    // 16 must stay white.
    for (int y : {0, 4, 15, 16})
        EXPECT_EQ(rows[size_t(y)], std::string(20, 'W')) << "row " << y;
    // Twenty columns hold two full periods of four on and four off, which is 8 black pixels. The
    // remaining four columns add between 0 and 4, so at least 8 holds wherever the pattern happens
    // to start.
    for (int y : {3, 17})
        EXPECT_GE(std::count(rows[size_t(y)].begin(), rows[size_t(y)].end(), 'B'), 8) << "row " << y;
    // The low 32 bits of 1 << 40 are zero. Cutting the value to 32 bits before clamping would give
    // 0 instead of the limit.
    EXPECT_EQ(WindowCoord(1LL << 40), 32767);
    EXPECT_EQ(WindowCoord(-(1LL << 40)), -32768);
}

TEST_F(CanvasTest, RedrawCopiesTheGivenRectangleClippedToThePageOrTheWholeVisiblePage)
{
    RenderBuffer* buffer = D()->GetRenderBuffer();
    set(canvas, MUIA_Display_Zoom, " 50"); // the page is 420 pixels wide now
    // Red reaches past the page's 420 columns, so a copy that is not clipped to the page would
    // show. The fill changes the buffer only, and the window stays as it was until a redraw.
    buffer->FillPixelRect(0, 0, 600, 50, 0xffff0000);
    DoMethod(canvas, MUIM_Display_Redraw, 0, 0, 10, 10, 0);
    EXPECT_EQ(PixelAt(0, 0), RED);
    // The right and bottom ends of the rectangle are exclusive: 0 to 10 copies pixels 0 to 9, and
    // column 10 keeps the window's old white although the buffer is red there.
    EXPECT_EQ(PixelAt(9, 9), RED);
    EXPECT_EQ(PixelAt(10, 9), WHITE);
    // Right of the page nothing is copied.
    DoMethod(canvas, MUIM_Display_Redraw, 430, 0, 500, 10, 0);
    EXPECT_NE(PixelAt(440, 5), RED);
    // The last argument of 1 asks for the whole visible page, and the four coordinates no longer
    // count.
    DoMethod(canvas, MUIM_Display_Redraw, 0, 0, 0, 0, 1);
    EXPECT_EQ(PixelAt(419, 49), RED);
    EXPECT_NE(PixelAt(420, 49), RED);
}

TEST_F(CanvasTest, AWholeRedrawReachesTheLastColumnAndRowOfTheCanvas)
{
    RenderBuffer* buffer = D()->GetRenderBuffer();
    buffer->FillPixelRect(0, 0, 1280, 1024, 0xffff0000);
    DoMethod(canvas, MUIM_Display_Redraw, 0, 0, 0, 0, 1);
    // The last pixel inside the canvas is one less than its size. A copy that takes the size as an
    // inclusive end, or stops one pixel early, goes wrong right here.
    EXPECT_EQ(PixelAt(_mwidth(canvas) - 1, _mheight(canvas) - 1), RED);
}

TEST_F(CanvasTest, TheFramedObjectShowsItsFrameAndLosesItWithoutTrace)
{
    GL_Rectangle* rectangle = NewRectangle(20, 30, 60, 80);
    D()->GetProject()->Add(rectangle);
    DoMethod(canvas, MUIM_Display_Refresh);
    set(canvas, MUIA_Display_FramedObject, rectangle);
    // Outer box 19.5 ... 60.5 mm: its top left corner is pixel (78, 118).
    EXPECT_EQ(PixelAt(74, 114), RED);
    EXPECT_EQ(PixelAt(81, 115), RED);
    // The outer box ends at 60.5 and 80.5 mm, pixel (242, 322), and the bottom right bracket
    // reaches 4 pixels further.
    EXPECT_EQ(PixelAt(242 + 4, 322 + 4), RED);
    set(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr));
    EXPECT_EQ(PixelAt(74, 114), WHITE);
    EXPECT_EQ(PixelAt(246, 326), WHITE);
    // The box remembers what has to be repainted when the frame goes. It must be empty once the
    // frame is gone, or later redraws would repair a place that needs none.
    EXPECT_TRUE(D()->GetFrameBox().IsEmpty());
}

TEST_F(CanvasTest, TheFrameOfAThickLineIsRepaintedWhereItsGlyphsWere)
{
    // 10 mm wide: the outer box lies 20 pixels outside the rectangle.
    GL_Rectangle* thick = NewRectangle(40, 40, 80, 80, 10.0);
    D()->GetProject()->Add(thick);
    DoMethod(canvas, MUIM_Display_Refresh);
    set(canvas, MUIA_Display_FramedObject, thick);
    // The rectangle starts at 40 mm and half of the 10 mm line lies outside it: 40 - 5 = 35, times
    // 4 is 140. On the far side 80 + 5 = 85 gives 340.
    const LONG corner = 140; // 35 mm
    EXPECT_EQ(PixelAt(corner - 4, corner - 4), RED);
    const PixelBox box = D()->GetFrameBox();
    // The box must hold the dotted frame and the glyphs around it, not just the object. The far
    // side is tested with greater-than, so the outermost pixel is covered even where x2 is an
    // exclusive end.
    EXPECT_LE(box.x1, corner - FRAME_GAP - GLYPH_REACH);
    EXPECT_LE(box.y1, corner - FRAME_GAP - GLYPH_REACH);
    EXPECT_GT(box.x2, 340 + FRAME_GAP + GLYPH_REACH);
    set(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr));
    EXPECT_EQ(PixelAt(corner - 4, corner - 4), WHITE);
    EXPECT_EQ(PixelAt(344, 344), WHITE);
}

TEST_F(CanvasTest, FramingTheSameObjectAgainRedrawsOnlyForASelection)
{
    GL_Rectangle* rectangle = NewRectangle(20, 30, 60, 80);
    D()->GetProject()->Add(rectangle);
    set(canvas, MUIA_Display_FramedObject, rectangle);
    int presents = mui::headless::PresentCount(window);
    set(canvas, MUIA_Display_FramedObject, rectangle);
    EXPECT_EQ(mui::headless::PresentCount(window), presents);

    GL_SelList selection;
    selection.Add(rectangle);
    set(canvas, MUIA_Display_FramedObject, &selection);
    // Counted again after the first framing of the selection, so that only the repeated set can
    // raise the number.
    presents = mui::headless::PresentCount(window);
    set(canvas, MUIA_Display_FramedObject, &selection);
    EXPECT_GT(mui::headless::PresentCount(window), presents);
    set(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr));
    // The selection is a local list. The canvas lets go of it first, and then the rectangle, which
    // was added to the project, is taken out before the list goes out of scope.
    selection.Remove(rectangle);
}

TEST_F(CanvasTest, ASelectionOfThreeShowsThreeFrames)
{
    GL_Rectangle* members[] = {NewRectangle(10, 10, 20, 20), NewRectangle(40, 10, 50, 20),
                               NewRectangle(10, 60, 30, 80)};
    GL_SelList selection;
    for (GL_Rectangle* member : members) {
        D()->GetProject()->Add(member);
        selection.Add(member);
    }
    DoMethod(canvas, MUIM_Display_Refresh);
    set(canvas, MUIA_Display_FramedObject, &selection);
    for (GL_Rectangle* member : members) {
        // The expected places come from each member's own outer corner, so three separate frames
        // are needed to pass. One frame round the whole selection would miss the corners of the
        // inner members.
        const LONG x = D()->GetRenderBuffer()->ToPixelX(member->GetOuterP1().x);
        const LONG y = D()->GetRenderBuffer()->ToPixelY(member->GetOuterP1().y);
        EXPECT_EQ(PixelAt(x - 4, y - 4), RED) << x << ", " << y;
        const LONG cx = D()->GetRenderBuffer()->ToPixelX(member->GetCentre().x);
        EXPECT_EQ(PixelAt(cx, y - 4), RED) << "top middle of " << x;
    }
    set(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr));
    for (GL_Rectangle* member : members)
        selection.Remove(member);
}

TEST_F(CanvasTest, TheSnapIndicatorMarksTheCaughtPointAndGoesWithTheCatch)
{
    D()->GetProject()->Add(NewRectangle(50, 50, 100, 100));
    DoMethod(canvas, MUIM_Display_Refresh);
    // The pointer is one pixel off the corner each way, near enough to be caught. The corner at 50
    // mm is pixel 200, and the indicator must be centred there and not on the pointer at 201.
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, WindowX(50) + 1, WindowY(50) + 1);
    // The diamond of a new catch round pixel (200, 200); its middle is white
    // over the black corner of the outline.
    EXPECT_EQ(PixelAt(200, 199), RED);
    EXPECT_EQ(PixelAt(199, 200), RED);
    EXPECT_EQ(PixelAt(200, 200), WHITE);
    // The 1 mm stroke covers the pixels from 49.5 * 4 = 198 on, so this place is black without the
    // indicator. White here shows that the image brings its own white surround.
    EXPECT_EQ(PixelAt(200, 198), WHITE);
    MoveTo(135, 35); // nothing within reach
    EXPECT_EQ(PixelAt(200, 198), BLACK);
    EXPECT_EQ(PixelAt(200, 200), BLACK);
}

TEST_F(CanvasTest, NoIndicatorWithinThreePixelsOfTheLeftEdge)
{
    D()->GetProject()->Add(NewRectangle(0.5, 50, 30, 100));
    DoMethod(canvas, MUIM_Display_Refresh);
    // The left side at 0.5 mm is pixel 2, and the top of a new catch's diamond would fall on (2,
    // 199). The colour is noted before the move, so the comparison needs no assumption about what
    // is drawn there.
    const ULONG before = PixelAt(2, 199);
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, WindowX(0.5) + 1, WindowY(50) + 1);
    ASSERT_NE(D()->GetSnapCandidate(), nullptr);
    // The corner is caught all the same. Only its drawing is left out near the edge.
    EXPECT_NE(D()->GetSnapCandidate()->kind, 0);
    EXPECT_EQ(PixelAt(2, 199), before);
}

namespace {

GL_Rectangle* FilledRectangle(double x1, double y1, double x2, double y2, uint32_t colour)
{
    GL_Rectangle* rectangle = NewRectangle(x1, y1, x2, y2);
    // Fill and line get the same colour, so each pixel of the rectangle can be judged by one test
    // whether it belongs to the inside or to the outline.
    rectangle->SetFiller((new GL_Filler)->SetColor(colour));
    LineStyle style = rectangle->GetStyle();
    style.color = colour;
    rectangle->SetStyle(style);
    return rectangle;
}

void MoveBy(GL_Rectangle* rectangle, double dx, double dy)
{
    // Both corners are read before either is set, so changing the first cannot shift the second.
    const Point p1 = rectangle->GetP1();
    const Point p2 = rectangle->GetP2();
    rectangle->SetCorner1(p1.x + dx, p1.y + dy);
    rectangle->SetCorner2(p2.x + dx, p2.y + dy);
}

// The red channel high and the others low, whatever the rounding of fills.
bool Reddish(ULONG c)
{
    return (c >> 16) >= 0xf0 && ((c >> 8) & 0xff) < 0x10 && (c & 0xff) < 0x10;
}

bool Bluish(ULONG c)
{
    return (c >> 16) < 0x10 && ((c >> 8) & 0xff) < 0x10 && (c & 0xff) >= 0xf0;
}

} // namespace

// The blue rectangle is added later and so lies above the dragged one. Five steps of (5, 2) take
// the red one from 21 ... 29 to 46 ... 54 across, which leaves a red strip beside the blue at 50
// and an overlap that must be blue. Among the places checked for traces is pixel 78, four pixels
// left of the outer edge at 20.5 * 4 = 82, where a side glyph of the first frame was.
TEST_F(CanvasTest, DraggingAnObjectLeavesNoTrailAndKeepsTheDrawingAboveItOnTop)
{
    UseRecordingTool();
    GL_Rectangle* dragged = FilledRectangle(21, 21, 29, 29, 0xffff0000);
    GL_Rectangle* above = FilledRectangle(50, 21, 70, 39, 0xff0000ff);
    D()->GetProject()->Add(dragged);
    D()->GetProject()->Add(above);
    DoMethod(canvas, MUIM_Display_Refresh);
    set(canvas, MUIA_Display_FramedObject, dragged);
    // The result of the click prepares the canvas for redrawing this object. The moves after it
    // report CHANGED, which takes the drag path and relies on that preparation.
    script.onInput = ToolResult::With(TOOLRES_REDRAW_OBJECT, dragged);
    ClickAt(25, 25);
    script.onInput = ToolResult::With(TOOLRES_CHANGED, dragged);
    for (int step = 0; step < 5; ++step) {
        // The object moves before the event is sent, because the canvas redraws it while it
        // applies the tool's result. The pointer's place does not matter to a scripted tool.
        MoveBy(dragged, 5, 2);
        MoveTo(25 + 5 * step, 25);
    }
    // Now at 46 ... 54 x 31 ... 39 mm, partly under the blue one.
    EXPECT_TRUE(Reddish(PixelAt(4 * 48 + 2, 4 * 35 + 2))) << std::hex << PixelAt(194, 142);
    EXPECT_TRUE(Bluish(PixelAt(4 * 52 + 2, 4 * 35 + 2))) << std::hex << PixelAt(210, 142);
    // Where it started and where it passed: the page again, frame and all.
    for (LONG x : {4 * 25 + 2, 4 * 35 + 2, 4 * 21 - 6})
        EXPECT_EQ(PixelAt(x, 4 * 25 + 2), WHITE) << x;
    // The frame went with it.
    const LONG frameLeft = D()->GetRenderBuffer()->ToPixelX(dragged->GetOuterP1().x);
    EXPECT_EQ(PixelAt(frameLeft - 4, D()->GetRenderBuffer()->ToPixelY(dragged->GetOuterP1().y) - 4), RED);
    set(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr));
}
