// The application's render road: full renders, prepare and drag, and the
// shared work buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/Application.h"
#include "ui/PrivateIds.h"
#include "app/RenderCompose.h"
#include "model/GL_Filler.h"
#include "model/GL_HLine.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "platform/Mui.h"
#include "render/RenderBuffer.h"

namespace {

// An area that answers MUIA_Display_RenderBuffer and records the redraws it
// is asked for, in place of a canvas.
struct Redraw {
    LONG x1, y1, x2, y2, full;
    bool operator==(const Redraw& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && full == o.full;
    }
};

struct FakeCanvasData {
    RenderBuffer* buffer;
    std::vector<Redraw>* redraws;
};

IPTR FakeCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<FakeCanvasData*>(INST_DATA(cl, obj));
    if (msg->MethodID == OM_GET && reinterpret_cast<opGet*>(msg)->opg_AttrID == MUIA_Display_RenderBuffer) {
        *reinterpret_cast<opGet*>(msg)->opg_Storage = reinterpret_cast<IPTR>(d->buffer);
        return TRUE;
    }
    if (msg->MethodID == MUIM_Display_Redraw) {
        const IPTR* w = reinterpret_cast<IPTR*>(msg);
        d->redraws->push_back({LONG(w[1]), LONG(w[2]), LONG(w[3]), LONG(w[4]), LONG(w[5])});
        return 0;
    }
    return DoSuperMethodA(cl, obj, msg);
}

class FakeCanvas {
public:
    FakeCanvas(int32_t width, int32_t height) : buffer(width, height)
    {
        static MUI_CustomClass* mcc =
            MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(FakeCanvasData), FakeCanvasDispatcher);
        obj = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        auto* d = static_cast<FakeCanvasData*>(INST_DATA(mcc->mcc_Class, obj));
        d->buffer = &buffer;
        d->redraws = &redraws;
    }
    ~FakeCanvas() { DisposeObject(obj); }
    FakeCanvas(const FakeCanvas&) = delete;
    FakeCanvas& operator=(const FakeCanvas&) = delete;

    uint32_t Pixel(double xmm, double ymm) const
    {
        const int32_t px = buffer.ToPixelX(xmm);
        const int32_t py = buffer.ToPixelY(ymm);
        if (px < 0 || py < 0 || px >= buffer.GetWidth() || py >= buffer.GetHeight()) {
            ADD_FAILURE() << "(" << xmm << ", " << ymm << ") mm lies outside the buffer";
            return 0;
        }
        const uint8_t* p = buffer.GetPixels() + size_t(py) * size_t(buffer.GetStride()) + 4 * size_t(px);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }

    RenderBuffer buffer;
    std::vector<Redraw> redraws;
    Object* obj = nullptr;
};

GL_Rectangle* FilledRectangle(double x1, double y1, double x2, double y2, uint32_t colour)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetCorner1(x1, y1);
    rectangle->SetCorner2(x2, y2);
    rectangle->SetFiller((new GL_Filler)->SetColor(colour));
    LineStyle style = rectangle->GetStyle();
    style.color = colour;
    rectangle->SetStyle(style);
    return rectangle;
}

void MoveRectangle(GL_Rectangle* rectangle, double x1, double y1, double x2, double y2)
{
    rectangle->SetCorner1(x1, y1);
    rectangle->SetCorner2(x2, y2);
}

// Rows in which the two buffers' pixels differ.
int DifferingRows(const RenderBuffer& a, const RenderBuffer& b)
{
    int differing = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        differing += std::memcmp(a.GetPixels() + size_t(y) * a.GetStride(), b.GetPixels() + size_t(y) * b.GetStride(),
                                 4 * size_t(a.GetWidth())) != 0;
    return differing;
}

// Rows in which the two buffers' pixels differ inside the redrawn rectangle
// (clipped to the buffers, which have the same size).
int DifferingRowsWithin(const RenderBuffer& a, const RenderBuffer& b, const Redraw& r)
{
    int differing = 0;
    const LONG x1 = std::max<LONG>(r.x1, 0), x2 = std::min<LONG>(r.x2, a.GetWidth());
    for (LONG y = std::max<LONG>(r.y1, 0); y < std::min<LONG>(r.y2, a.GetHeight()) && x1 < x2; ++y) {
        const size_t at = size_t(y) * size_t(a.GetStride()) + 4 * size_t(x1);
        differing += std::memcmp(a.GetPixels() + at, b.GetPixels() + at, 4 * size_t(x2 - x1)) != 0;
    }
    return differing;
}

// What a full render leaves in the canvas buffer, painted directly (a
// render of another canvas would take the record of what the canvas shows).
int DifferingFromAFullRender(const RenderBuffer& shown, GL_Project& project)
{
    RenderBuffer reference(shown.GetWidth(), shown.GetHeight());
    reference.CopyView(&shown);
    reference.Clear(RENDER_BACKGROUND_COLOUR);
    reference.FillRect(RENDER_PAGE_COLOUR, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
    project.DrawContent(&reference);
    return DifferingRows(shown, reference);
}

// A drawing big enough for the lazy prepare: 6,000 small filled and stroked
// rectangles of every join over the top left of the page, seeded.
std::vector<GL_Rectangle*> AddBigDrawing(GL_Project& project, uint32_t seed, int count = 6000)
{
    uint32_t state = seed;
    auto next = [&](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    };
    std::vector<GL_Rectangle*> all;
    for (int i = 0; i < count; ++i) {
        const double x = next(0, 95), y = next(0, 70);
        GL_Rectangle* r = FilledRectangle(x, y, x + next(0.5, 6), y + next(0.5, 6),
                                          0x80000000u | uint32_t(next(0, 0xffffff)));
        LineStyle style = r->GetStyle();
        style.width = next(0.1, 1.0);
        style.join = i % 3;
        r->SetStyle(style);
        project.Add(r);
        all.push_back(r);
    }
    return all;
}

// Fills blend their channels as (c + 1) / 256, so a filled pixel may be a
// step off its colour.
MATCHER_P(Near, colour, "")
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((arg >> shift) & 0xff);
        const int b = int((uint32_t(colour) >> shift) & 0xff);
        if (a - b > 2 || b - a > 2)
            return false;
    }
    return true;
}

constexpr uint32_t RED = 0xffff0000;
constexpr uint32_t BLUE = 0xff0000ff;
constexpr uint32_t WHITE = 0xffffffff;

class RenderComposeTest : public ::testing::Test {
protected:
    void SetUp() override { AllocWorkBuffers(app, 1280, 1024); }
    void TearDown() override
    {
        FreeWorkBuffers(app);
        project.DeleteFiller();
    }

    void Render(FakeCanvas& canvas, GL_Object* object, int32_t mode)
    {
        ComposeRender(app, canvas.obj, &project, object, mode);
    }

    ApplicationData app{};
    GL_Project project{"Unnamed.svg", 210.0, 297.0};
};

} // namespace

TEST_F(RenderComposeTest, AFullRenderOfAnA4PageAtScaleFourAsksForThePageRectangle)
{
    FakeCanvas canvas(1280, 1024);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    Render(canvas, nullptr, MUIV_Application_Render_AllRedraw);
    EXPECT_EQ(canvas.redraws, (std::vector<Redraw>{{0, 0, 840, 1188, 0}, {0, 0, 840, 1188, 1}}));
    EXPECT_EQ(canvas.Pixel(101.3, 100.7), WHITE); // off the grid's marks
    EXPECT_EQ(canvas.Pixel(230, 100), RENDER_BACKGROUND_COLOUR);
}

TEST_F(RenderComposeTest, WithTheViewScrolledThePageStartsAtNegativePixels)
{
    FakeCanvas canvas(1280, 1024);
    canvas.buffer.SetOffsetX(100);
    canvas.buffer.SetOffsetY(50);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    EXPECT_EQ(canvas.redraws, (std::vector<Redraw>{{-100, -50, 740, 1138, 0}}));
}

TEST_F(RenderComposeTest, OtherModesAndMissingPartsDoNothing)
{
    FakeCanvas canvas(64, 64);
    canvas.buffer.Clear(RED);
    for (int32_t mode : {0, 1, 16, 64, -2})
        Render(canvas, nullptr, mode);
    ComposeRender(app, nullptr, &project, nullptr, MUIV_Application_Render_All);
    ComposeRender(app, canvas.obj, nullptr, nullptr, MUIV_Application_Render_All);
    EXPECT_TRUE(canvas.redraws.empty());
    EXPECT_THAT(canvas.Pixel(1, 1), Near(RED));
}

TEST_F(RenderComposeTest, ADragShowsTheDrawingAboveTheObjectOverItAndTheDrawingBelowUnchanged)
{
    FakeCanvas canvas(1280, 1024);
    GL_Rectangle* under = FilledRectangle(5, 5, 100, 100, 0xff00ff00);
    GL_Rectangle* dragged = FilledRectangle(10, 10, 50, 50, RED);
    GL_Rectangle* over = FilledRectangle(30, 30, 70, 70, BLUE);
    project.Add(under);
    project.Add(dragged);
    project.Add(over);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    Render(canvas, dragged, MUIV_Application_Render_Prepare);
    MoveRectangle(dragged, 15, 15, 55, 55);
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    MoveRectangle(dragged, 20, 20, 60, 60);
    canvas.redraws.clear();
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    EXPECT_THAT(canvas.Pixel(45, 45), Near(BLUE));       // the upper object over the dragged one
    EXPECT_THAT(canvas.Pixel(25, 25), Near(RED));        // the dragged one at its new place
    EXPECT_THAT(canvas.Pixel(15, 15), Near(0xff00ff00u)); // its old place shows what lies below
    EXPECT_THAT(canvas.Pixel(90, 90), Near(0xff00ff00u));
    ASSERT_EQ(canvas.redraws.size(), 1u);
    const Redraw& r = canvas.redraws[0];
    EXPECT_EQ(r.full, 0);
    // The redraw covers the old and the new place, and not the rest of the
    // drawing above and below, which did not change.
    EXPECT_LE(r.x1, 60);
    EXPECT_LE(r.y1, 60);
    EXPECT_GE(r.x2, 240);
    EXPECT_GE(r.y2, 240);
    EXPECT_LT(r.x2, 260);
    EXPECT_LT(r.y2, 260);
}

TEST_F(RenderComposeTest, ADragLeavesNoTrailWhenNothingLiesBelowTheObject)
{
    // Small enough for the grid to have no point inside: the drawing below
    // the object paints nothing at all.
    AllocWorkBuffers(app, 30, 30);
    FakeCanvas canvas(30, 30);
    GL_Rectangle* dragged = FilledRectangle(1, 1, 3, 3, RED);
    project.Add(dragged);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    Render(canvas, dragged, MUIV_Application_Render_Prepare);
    MoveRectangle(dragged, 4, 4, 6, 6);
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    MoveRectangle(dragged, 1, 4, 3, 6);
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    EXPECT_EQ(canvas.Pixel(2, 2), WHITE);
    EXPECT_EQ(canvas.Pixel(5, 5), WHITE);
    EXPECT_THAT(canvas.Pixel(2, 5), Near(RED));
}

TEST_F(RenderComposeTest, AZoomInTheMiddleOfADragPreparesAgainForTheNewView)
{
    FakeCanvas canvas(1280, 1024);
    GL_Rectangle* dragged = FilledRectangle(30, 30, 40, 40, RED);
    GL_Rectangle* over = FilledRectangle(60, 60, 80, 80, BLUE);
    project.Add(dragged);
    project.Add(over);
    Render(canvas, dragged, MUIV_Application_Render_Prepare);
    EXPECT_TRUE(IsPreparedFor(app, canvas.obj));
    canvas.buffer.SetScale(8.0);
    canvas.buffer.SetOffsetX(200);
    EXPECT_FALSE(IsPreparedFor(app, canvas.obj));
    Render(canvas, nullptr, MUIV_Application_Render_AllRedraw);
    canvas.redraws.clear();
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    EXPECT_TRUE(IsPreparedFor(app, canvas.obj));
    // Points off the grid's marks, which are 2.5 mm apart now.
    EXPECT_THAT(canvas.Pixel(70.3, 70.7), Near(BLUE));
    EXPECT_EQ(canvas.Pixel(50.3, 50.7), WHITE);
    EXPECT_THAT(canvas.Pixel(35.3, 35.7), Near(RED));
    // Nobody knows what the window showed before: the whole page is redrawn.
    EXPECT_EQ(canvas.redraws, (std::vector<Redraw>{{-200, 0, 1680 - 200, 2376, 0}}));
}

TEST_F(RenderComposeTest, ADragForAnotherCanvasPreparesForThatCanvas)
{
    FakeCanvas first(1280, 1024);
    FakeCanvas second(1280, 1024);
    GL_Rectangle* dragged = FilledRectangle(10, 10, 20, 20, RED);
    project.Add(dragged);
    GL_Project otherProject("Other.svg", 210.0, 297.0);
    GL_Rectangle* other = FilledRectangle(40, 40, 50, 50, BLUE);
    otherProject.Add(other);
    ComposeRender(app, second.obj, &otherProject, other, MUIV_Application_Render_Prepare);
    Render(first, dragged, MUIV_Application_Render_Drag);
    EXPECT_TRUE(IsPreparedFor(app, first.obj));
    EXPECT_FALSE(IsPreparedFor(app, second.obj));
    EXPECT_EQ(first.Pixel(45, 45), WHITE); // nothing of the other drawing
    EXPECT_THAT(first.Pixel(15, 15), Near(RED));
    otherProject.DeleteFiller();
}

TEST_F(RenderComposeTest, NewWorkBuffersForgetThePrepare)
{
    FakeCanvas canvas(100, 100);
    Render(canvas, nullptr, MUIV_Application_Render_Prepare);
    EXPECT_TRUE(IsPreparedFor(app, canvas.obj));
    AllocWorkBuffers(app, 100, 100);
    EXPECT_FALSE(IsPreparedFor(app, canvas.obj));
    ASSERT_NE(app.belowBuffer, nullptr);
    EXPECT_EQ(app.objectBuffer->GetWidth(), 100);
}

TEST_F(RenderComposeTest, WithoutWorkBuffersADragRendersTheWholePage)
{
    FreeWorkBuffers(app);
    FakeCanvas canvas(1280, 1024);
    GL_Rectangle* dragged = FilledRectangle(10, 10, 20, 20, RED);
    project.Add(dragged);
    Render(canvas, dragged, MUIV_Application_Render_Prepare);
    Render(canvas, dragged, MUIV_Application_Render_Drag);
    EXPECT_EQ(canvas.redraws, (std::vector<Redraw>{{0, 0, 840, 1188, 0}}));
    EXPECT_THAT(canvas.Pixel(15, 15), Near(RED));
}

TEST_F(RenderComposeTest, LaterDragsRecomposeOnlyTheObjectsPlacesWithTheSameBytesAsAWholeComposition)
{
    FakeCanvas dragged(400, 300);
    FakeCanvas reference(400, 300);
    GL_Rectangle* below = FilledRectangle(5, 5, 60, 60, 0x8000ff00);
    GL_Rectangle* moving = FilledRectangle(10, 10, 30, 30, 0xc0ff0000);
    GL_Rectangle* above = FilledRectangle(25, 25, 45, 45, 0x800000ff);
    for (GL_Rectangle* r : {below, moving, above})
        project.Add(r);
    // The canvas does not show the drawing yet: the buffers are painted whole.
    Render(dragged, moving, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 6; ++step) {
        MoveRectangle(moving, 10 + 3 * step, 10 + 2 * step, 30 + 3 * step, 30 + 2 * step);
        dragged.redraws.clear();
        Render(dragged, moving, MUIV_Application_Render_Drag);
    }
    // The last move only touched the old and the new place.
    ASSERT_EQ(dragged.redraws.size(), 1u);
    EXPECT_LE(dragged.redraws[0].x2 - dragged.redraws[0].x1, 4 * 23 + 12);
    // A second canvas composes the same drawing once, whole.
    Render(reference, moving, MUIV_Application_Render_Prepare);
    Render(reference, moving, MUIV_Application_Render_Drag);
    const RenderBuffer& a = dragged.buffer;
    const RenderBuffer& b = reference.buffer;
    int differing = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        differing += std::memcmp(a.GetPixels() + size_t(y) * a.GetStride(), b.GetPixels() + size_t(y) * b.GetStride(),
                                 4 * size_t(a.GetWidth())) != 0;
    EXPECT_EQ(differing, 0);
}

// The canvas paints the drawing in bands on several threads; every byte is
// the one a single thread paints, for the full render and for the buffers
// below and above a grabbed object.
TEST_F(RenderComposeTest, RendersInBandsPaintTheBytesOfOneThread)
{
    uint32_t state = 7;
    auto next = [&](double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    };
    GL_Object* middle = nullptr;
    for (int i = 0; i < 400; ++i) {
        const double x = next(0, 200), y = next(0, 280);
        GL_Rectangle* r = FilledRectangle(x, y, x + next(1, 60), y + next(1, 40),
                                          0x80000000u | uint32_t(next(0, 0xffffff)));
        LineStyle style = r->GetStyle();
        style.width = next(0.1, 4.0);   // thick edges cross the bands' seams
        r->SetStyle(style);
        project.Add(r);
        if (i == 200)
            middle = r;
    }
    FakeCanvas canvas(1280, 1024);
    canvas.buffer.SetOffsetX(30);
    auto same = [](const RenderBuffer& a, const RenderBuffer& b) {
        for (int32_t y = 0; y < a.GetHeight(); ++y) {
            if (std::memcmp(a.GetPixels() + size_t(y) * a.GetStride(), b.GetPixels() + size_t(y) * b.GetStride(),
                            4 * size_t(a.GetWidth())) != 0)
                return false;
        }
        return true;
    };
    RenderBuffer reference(1280, 1024);
    reference.CopyView(&canvas.buffer);

    Render(canvas, nullptr, MUIV_Application_Render_All);
    reference.Clear(RENDER_BACKGROUND_COLOUR);
    reference.FillRect(RENDER_PAGE_COLOUR, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
    project.DrawContent(&reference);
    EXPECT_TRUE(same(canvas.buffer, reference)) << "full render";

    // A canvas that does not show the drawing yet paints the buffers whole.
    FakeCanvas fresh(1280, 1024);
    fresh.buffer.SetOffsetX(30);
    Render(fresh, middle, MUIV_Application_Render_Prepare);
    reference.Clear(0xFFFFFFFF);
    project.RenderBelow(&reference, middle);
    EXPECT_TRUE(same(*app.belowBuffer, reference)) << "below the grabbed object";
    reference.Clear(0x00000000);
    project.RenderAbove(&reference, middle);
    EXPECT_TRUE(same(*app.aboveBuffer, reference)) << "above the grabbed object";
}

// Taking an object out repaints only where it showed when the canvas shows
// the whole drawing already, with the bytes of a full render; after a drag
// (the canvas shows a composition) the whole page is rendered again.
TEST_F(RenderComposeTest, AnObjectTakenOutIsPaintedOverOnlyWhereItShowed)
{
    FakeCanvas canvas(400, 300);
    GL_Rectangle* below = FilledRectangle(5, 5, 60, 60, 0x8000ff00);
    GL_Rectangle* gone = FilledRectangle(10, 10, 30, 30, 0xc0ff0000);
    GL_Rectangle* above = FilledRectangle(25, 25, 45, 45, 0x800000ff);
    for (GL_Rectangle* r : {below, gone, above})
        project.Add(r);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    project.GetActiveLayer()->Remove(gone);
    canvas.redraws.clear();
    Render(canvas, gone, MUIV_Application_Render_All);
    ASSERT_EQ(canvas.redraws.size(), 1u);
    const Redraw r = canvas.redraws[0];
    EXPECT_LE(r.x2 - r.x1, 4 * 20 + 16);
    EXPECT_LE(r.y2 - r.y1, 4 * 20 + 16);
    EXPECT_EQ(DifferingFromAFullRender(canvas.buffer, project), 0);

    // After a drag the canvas shows no full render: the whole page again.
    Render(canvas, above, MUIV_Application_Render_Prepare);
    Render(canvas, above, MUIV_Application_Render_Drag);
    project.GetActiveLayer()->Remove(below);
    canvas.redraws.clear();
    Render(canvas, below, MUIV_Application_Render_All);
    ASSERT_EQ(canvas.redraws.size(), 1u);
    EXPECT_EQ(canvas.redraws[0], (Redraw{0, 0, 840, 1188, 0}));
    project.Add(below);
    project.Add(gone);
}

// In a big drawing shown whole, a prepare paints nothing at once: each drag
// paints the buffers below and above the object where it goes, and what it
// composes there is byte for byte what composing fully prepared buffers
// gives.
TEST_F(RenderComposeTest, ABigDrawingPreparesOnlyWhereTheDragsGoWithTheSameBytes)
{
    GL_Rectangle* moving = AddBigDrawing(project, 11)[3000];
    MoveRectangle(moving, 10, 10, 30, 25);
    FakeCanvas lazy(400, 300);
    FakeCanvas reference(400, 300);
    Render(lazy, nullptr, MUIV_Application_Render_All);
    Render(lazy, moving, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 8; ++step) {
        MoveRectangle(moving, 10 + 6 * step, 10 + 3 * step, 30 + 6 * step, 25 + 3 * step);
        lazy.redraws.clear();
        Render(lazy, moving, MUIV_Application_Render_Drag);
        ASSERT_EQ(lazy.redraws.size(), 1u);
        // Only the object's places, never the page.
        EXPECT_LT(lazy.redraws[0].x2 - lazy.redraws[0].x1, 4 * 30);
    }
    const Redraw last = lazy.redraws[0];
    Render(reference, moving, MUIV_Application_Render_Prepare);
    Render(reference, moving, MUIV_Application_Render_Drag);
    EXPECT_EQ(DifferingRowsWithin(lazy.buffer, reference.buffer, last), 0);
}

// The full render that ends a tool's step on a lazily prepared object paints
// again only where the object was, went and is, with the bytes of a full
// render; when anything else moved meanwhile, or the render does not end a
// tool's step (a panel's refresh), the whole page is rendered.
TEST_F(RenderComposeTest, AToolsStepOverABigDrawingEndsWithARenderOfWhereItsObjectWent)
{
    const std::vector<GL_Rectangle*> all = AddBigDrawing(project, 5);
    GL_Rectangle* moving = all[2500];
    FakeCanvas canvas(400, 300);
    auto sameAsFullRender = [&] { return DifferingFromAFullRender(canvas.buffer, project) == 0; };
    auto dragTo = [&](double x, double y) {
        MoveRectangle(moving, x, y, x + 12, y + 8);
        Render(canvas, moving, MUIV_Application_Render_Drag);
    };
    Render(canvas, nullptr, MUIV_Application_Render_All);
    Render(canvas, moving, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 5; ++step)
        dragTo(20 + 4 * step, 20 + 2 * step);
    canvas.redraws.clear();
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    ASSERT_EQ(canvas.redraws.size(), 1u);
    EXPECT_LT(canvas.redraws[0].x2 - canvas.redraws[0].x1, 200);
    EXPECT_TRUE(sameAsFullRender()) << "after the drop";

    // Another step of the same object, then one where another object moved.
    dragTo(50, 40);
    canvas.redraws.clear();
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    EXPECT_LT(canvas.redraws.at(0).x2 - canvas.redraws.at(0).x1, 200);
    EXPECT_TRUE(sameAsFullRender()) << "after the second drop";
    dragTo(55, 45);
    MoveRectangle(all[10], 70, 60, 80, 66);
    canvas.redraws.clear();
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    EXPECT_EQ(canvas.redraws.at(0), (Redraw{0, 0, 840, 1188, 0})) << "another object moved";
    EXPECT_TRUE(sameAsFullRender()) << "after another object moved";

    // A refresh that ends no tool's step renders the whole page.
    Render(canvas, moving, MUIV_Application_Render_Prepare);
    dragTo(30, 30);
    canvas.redraws.clear();
    Render(canvas, nullptr, MUIV_Application_Render_All);
    EXPECT_EQ(canvas.redraws.at(0), (Redraw{0, 0, 840, 1188, 0})) << "a refresh";
}

// A small drawing is prepared the same way: its drags and the end of the
// step paint only where the object went, with the bytes of a full render.
TEST_F(RenderComposeTest, AToolsStepOverASmallDrawingPaintsOnlyWhereItsObjectWent)
{
    const std::vector<GL_Rectangle*> all = AddBigDrawing(project, 9, 40);
    GL_Rectangle* moving = all[20];
    FakeCanvas canvas(400, 300);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    Render(canvas, moving, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 5; ++step) {
        MoveRectangle(moving, 20 + 4 * step, 20 + 2 * step, 32 + 4 * step, 28 + 2 * step);
        canvas.redraws.clear();
        Render(canvas, moving, MUIV_Application_Render_Drag);
        ASSERT_EQ(canvas.redraws.size(), 1u);
        EXPECT_LT(canvas.redraws[0].x2 - canvas.redraws[0].x1, 4 * 30) << "drag " << step;
    }
    canvas.redraws.clear();
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    ASSERT_EQ(canvas.redraws.size(), 1u);
    EXPECT_LT(canvas.redraws[0].x2 - canvas.redraws[0].x1, 200);
    EXPECT_EQ(DifferingFromAFullRender(canvas.buffer, project), 0);
}

// An object drawn new over a big drawing comes last in the paint: the end of
// its tool's step paints it over what the canvas showed before it came, with
// the bytes of a full render, also when the drags went over a crowd, over
// the page's edge, and for a second step of the same tool.
TEST_F(RenderComposeTest, ANewObjectPaintedLastEndsItsStepWithTheBytesOfAFullRender)
{
    AddBigDrawing(project, 17);
    FakeCanvas canvas(400, 300);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    GL_Rectangle* added = FilledRectangle(20, 20, 21, 21, 0x80204060u);
    LineStyle style = added->GetStyle();
    style.width = 0.7;
    added->SetStyle(style);
    project.Add(added);
    Render(canvas, added, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 6; ++step) {
        MoveRectangle(added, 20, 20, 20 + 5 * step, 20 + 3 * step);
        Render(canvas, added, MUIV_Application_Render_Drag);
    }
    canvas.redraws.clear();
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    ASSERT_EQ(canvas.redraws.size(), 1u);
    EXPECT_LT(canvas.redraws[0].x2 - canvas.redraws[0].x1, 200);
    EXPECT_EQ(DifferingFromAFullRender(canvas.buffer, project), 0) << "after the drop";

    Render(canvas, added, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 4; ++step) {
        MoveRectangle(added, -2 - step, 5, 15 + 2 * step, 12 + step);
        Render(canvas, added, MUIV_Application_Render_Drag);
    }
    ExpectToolRedraw(canvas.obj);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    EXPECT_EQ(DifferingFromAFullRender(canvas.buffer, project), 0) << "after a second step over the page's edge";

    // The drags of a third step compose what fully prepared buffers give.
    Render(canvas, added, MUIV_Application_Render_Prepare);
    for (int step = 1; step <= 4; ++step) {
        MoveRectangle(added, 30 + 4 * step, 30, 40 + 5 * step, 38 + step);
        Render(canvas, added, MUIV_Application_Render_Drag);
    }
    const Redraw last = canvas.redraws.back();
    FakeCanvas reference(400, 300);
    Render(reference, added, MUIV_Application_Render_Prepare);
    Render(reference, added, MUIV_Application_Render_Drag);
    EXPECT_EQ(DifferingRowsWithin(canvas.buffer, reference.buffer, last), 0) << "the drags of a third step";
}

// A tool prepares again at the first step of a change it has already made
// (the edit tool's first move): the place the object left is still painted
// over, during the drag and at its end.
TEST_F(RenderComposeTest, APrepareAgainAtTheFirstStepKeepsThePlaceTheObjectLeft)
{
    for (int i = 0; i < 6000; ++i) {
        const double x = (i * 37) % 95, y = (i * 53) % 70;
        project.Add(FilledRectangle(x, y, x + 2, y + 2, 0x80000000u | uint32_t(i * 2654435761u & 0xffffff)));
    }
    GL_Rectangle* moving = FilledRectangle(10, 10, 40, 30, 0xff000000);
    project.Add(moving);
    FakeCanvas canvas(400, 300);
    Render(canvas, nullptr, MUIV_Application_Render_All);
    for (int grab = 0; grab < 2; ++grab) {
        Render(canvas, moving, MUIV_Application_Render_Prepare);
        MoveRectangle(moving, 30 + 25 * grab, 30, 60 + 25 * grab, 50);
        Render(canvas, moving, MUIV_Application_Render_Prepare);
        Render(canvas, moving, MUIV_Application_Render_Drag);
        ExpectToolRedraw(canvas.obj);
        Render(canvas, nullptr, MUIV_Application_Render_All);
        EXPECT_EQ(DifferingFromAFullRender(canvas.buffer, project), 0) << "grab " << grab;
    }
}

// What a user does over a big drawing, round after round: draws an object,
// moves one from the middle of the crowd, deletes one, puts the tool down,
// widens a stroke. Where objects may paint is remembered from one step to
// the next and told of each change; after every step the canvas holds the
// bytes of a full render, and putting a tool down paints nothing.
TEST_F(RenderComposeTest, EditsOneAfterAnotherOverABigDrawingKeepTheBytesOfAFullRender)
{
    std::vector<GL_Rectangle*> all = AddBigDrawing(project, 23);
    FakeCanvas canvas(400, 300);
    auto sameAsFullRender = [&] { return DifferingFromAFullRender(canvas.buffer, project) == 0; };
    auto step = [&](GL_Rectangle* object, double x, double y, double w, double h) {
        Render(canvas, object, MUIV_Application_Render_Prepare);
        for (int move = 1; move <= 3; ++move) {
            MoveRectangle(object, x + move, y + move / 2.0, x + move + w, y + move / 2.0 + h);
            Render(canvas, object, MUIV_Application_Render_Drag);
        }
        ExpectToolRedraw(canvas.obj);
        Render(canvas, nullptr, MUIV_Application_Render_All);
    };
    Render(canvas, nullptr, MUIV_Application_Render_All);
    for (int round = 0; round < 4; ++round) {
        GL_Rectangle* drawn = FilledRectangle(30 + round, 30, 31 + round, 31, 0x80406080u);
        project.Add(drawn);
        step(drawn, 30 + round, 30, 8, 5);
        ASSERT_TRUE(sameAsFullRender()) << "round " << round << ": drawn";

        step(all[1000 + 700 * round], 20 + 5 * round, 25, 4, 3);
        ASSERT_TRUE(sameAsFullRender()) << "round " << round << ": moved";

        GL_Rectangle* gone = all[3000 + round];
        static_cast<GL_List*>(gone->GetParent())->Remove(gone);
        Render(canvas, gone, MUIV_Application_Render_All);
        ASSERT_TRUE(sameAsFullRender()) << "round " << round << ": deleted";

        canvas.redraws.clear();
        ExpectToolRedraw(canvas.obj);
        Render(canvas, nullptr, MUIV_Application_Render_All);
        EXPECT_TRUE(canvas.redraws.empty()) << "round " << round << ": a tool put down";

        // A wider stroke, as the line page sets it, then the full render it asks for.
        GL_Rectangle* widened = all[2000 + 37 * round];
        LineStyle style = widened->GetStyle();
        style.width = 3.0;
        style.join = LINEJOIN_SHARP;
        widened->SetStyle(style);
        Render(canvas, nullptr, MUIV_Application_Render_All);
        step(all[2000 + 37 * round + 1], 40, 35, 3, 3);
        ASSERT_TRUE(sameAsFullRender()) << "round " << round << ": after a wider stroke";
    }
}

// A user goes on drawing in a lower layer of a big drawing: the new object
// comes before two layers of the crowd. Its drags paint the buffers below
// and above it where they go, the end of each step paints where it went,
// and the canvas holds the bytes of a full render after the add, after a
// move of it, and after the same with a guide in its layer.
TEST_F(RenderComposeTest, DrawingOnInALowerLayerEndsEachStepWithTheBytesOfAFullRender)
{
    AddBigDrawing(project, 31, 3000);
    project.AddNewLayer();
    AddBigDrawing(project, 37, 3000);
    project.AddNewLayer();
    AddBigDrawing(project, 41, 3000);
    GL_Object* lower = *std::next(project.GetChildren().begin());
    project.SetActiveLayer(lower);
    FakeCanvas canvas(400, 300);
    auto sameAsFullRender = [&] { return DifferingFromAFullRender(canvas.buffer, project) == 0; };
    Render(canvas, nullptr, MUIV_Application_Render_All);
    for (int round = 0; round < 2; ++round) {
        GL_Rectangle* added = FilledRectangle(30 + 10 * round, 20, 31 + 10 * round, 21, 0x80306090u);
        project.Add(added);
        Render(canvas, added, MUIV_Application_Render_Prepare);
        for (int step = 1; step <= 5; ++step) {
            MoveRectangle(added, 30 + 10 * round, 20, 31 + 10 * round + 4 * step, 21 + 3 * step);
            Render(canvas, added, MUIV_Application_Render_Drag);
        }
        canvas.redraws.clear();
        ExpectToolRedraw(canvas.obj);
        Render(canvas, nullptr, MUIV_Application_Render_All);
        ASSERT_EQ(canvas.redraws.size(), 1u);
        EXPECT_LT(canvas.redraws[0].x2 - canvas.redraws[0].x1, 200) << "round " << round;
        EXPECT_TRUE(sameAsFullRender()) << "round " << round << ": after the add";

        Render(canvas, added, MUIV_Application_Render_Prepare);
        for (int step = 1; step <= 4; ++step) {
            MoveRectangle(added, 32 + 10 * round + 2 * step, 24 + step, 53 + 10 * round + 2 * step, 39 + step);
            Render(canvas, added, MUIV_Application_Render_Drag);
        }
        ExpectToolRedraw(canvas.obj);
        Render(canvas, nullptr, MUIV_Application_Render_All);
        EXPECT_TRUE(sameAsFullRender()) << "round " << round << ": after the move";

        // A guide in the layer is painted after all of its objects.
        auto* guide = new GL_HLine;
        guide->SetPoint(45.0, 30.0);
        guide->SetAngle(0.4);
        project.AddConstructionLine(guide);
        Render(canvas, nullptr, MUIV_Application_Render_All);
    }
}
