// The canvas's input road: events in, tool called, results applied.
#include "test_display_support.h"

#include "app/PrefsWindow.h"
#include "ui/PrivateIds.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ObjectTypes.h"
#include "model/SnapEngine.h"
#include "platform/Timer.h"
#include "render/RenderBuffer.h"

using namespace displaytest;

namespace {

GL_Rectangle* NewRectangle(double x1, double y1, double x2, double y2)
{
    auto* rectangle = new GL_Rectangle;
    rectangle->SetCorner1(x1, y1);
    rectangle->SetCorner2(x2, y2);
    return rectangle;
}

} // namespace

TEST_F(CanvasTest, ClickMoveClickDrawsARectangleIntoTheActiveLayerAndTellsTheObjectWindow)
{
    LineStyle style;
    style.width = 2.0;
    style.color = 0xffff0000;
    // The log keeps a pointer to this local style, so it has to be set before the click that asks
    // for the template.
    log.templateStyle = &style;

    ClickAt(20, 30);
    GL_List* layer = D()->GetProject()->GetActiveLayer();
    ASSERT_EQ(layer->Count(), 1u);
    GL_Object* rectangle = layer->GetChild(0);
    log.followed = rectangle;
    EXPECT_EQ(rectangle->GetType(), int32_t(OBJTYPE_RECTANGLE));
    EXPECT_EQ(log.added, std::vector<GL_Object*>{rectangle});
    // The template is fetched first, so the rectangle already has its style when it is drawn, and
    // the object window hears of it last.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"Template", "Prepare(o)", "Added(o)"}));
    // It takes the object window's style for new objects.
    EXPECT_DOUBLE_EQ(rectangle->GetStyle().width, 2.0);
    EXPECT_EQ(rectangle->GetStyle().color, 0xffff0000u);

    log.Clear();
    MoveTo(60, 80);
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"Drag(o)", "PositionSize(o)"}));
    ClickAt(60, 80);
    EXPECT_EQ(log.Calls().back(), "All");
    // Exact comparison works because the clicked millimetres fall on whole pixels: 20 * 4 = 80,
    // and 80 / 4 is 20 again without rounding.
    EXPECT_EQ(rectangle->GetP1().x, 20.0);
    EXPECT_EQ(rectangle->GetP1().y, 30.0);
    EXPECT_EQ(rectangle->GetP2().x, 60.0);
    EXPECT_EQ(rectangle->GetP2().y, 80.0);
    EXPECT_FALSE(rectangle->TestFlags(OBJFLAG_BUILDING));
    // The window shows it: the left side at 20 mm is 80 pixels in (strokes
    // scale their channels by 255 / 256).
    const ULONG side = PixelAt(80, 210);
    EXPECT_GE(side >> 16, 0xf8u) << std::hex << side;
    EXPECT_LT((side >> 8) & 0xff, 0x08u) << std::hex << side;
    EXPECT_LT(side & 0xff, 0x08u) << std::hex << side;
    // Pixel (130, 210) is 32.5 by 52.5 mm, inside the rectangle. White there shows that it is
    // drawn without a fill.
    EXPECT_EQ(PixelAt(130, 210), 0xffffffu);
}

TEST_F(CanvasTest, MouseMovesAreThrottledByTheRenderDelay)
{
    UseRecordingTool();
    struct Case {
        int32_t delay;  // renderDelaySetting
        ULONG millis;   // since the last move that passed
        bool passes;
    };
    // One unit of delay is 100 ms and the limit itself passes: a delay of 3 stops a move after 250
    // ms and lets one through after 300.
    const Case cases[] = {
        {0, 0, true},     {1, 99, false},    {1, 100, true},  {2, 250, true},
        {3, 250, false},  {3, 300, true},    {10, 990, false}, {10, 1000, true},
        {10, 2500, true},
    };
    for (const Case& c : cases) {
        // With no delay the next move is sure to pass and to start the measure afresh, so the
        // cases do not depend on the time left over from the one before.
        renderDelaySetting = 0;
        MoveTo(10, 10); // passes and restarts the measure
        renderDelaySetting = c.delay;
        // The clock takes seconds and microseconds: 2500 ms become 2 and 500000.
        AdvanceManualSysTime(c.millis / 1000, (c.millis % 1000) * 1000);
        const size_t before = script.events.size();
        MoveTo(12, 12);
        EXPECT_EQ(script.events.size() - before, c.passes ? 1u : 0u)
            << "delay " << c.delay << ", " << c.millis << " ms";
    }
}

TEST_F(CanvasTest, ADroppedMoveLeavesTheMeasureRunningAndButtonsAndKeysAreNeverDropped)
{
    UseRecordingTool();
    MoveTo(10, 10);
    renderDelaySetting = 3;
    AdvanceManualSysTime(0, 200000);
    MoveTo(11, 11);
    EXPECT_EQ(script.events.size(), 1u);
    // 200 + 100 ms make 300 since the last move that passed, just enough for a delay of 3. Had the
    // dropped move restarted the measure, only 100 would count and this one would be dropped too.
    AdvanceManualSysTime(0, 100000);
    MoveTo(12, 12);
    EXPECT_EQ(script.events.size(), 2u);
    ClickAt(12, 12);
    Deliver(IDCMP_RAWKEY, 0x20, WindowX(12), WindowY(12));
    Deliver(IDCMP_MOUSEBUTTONS, SELECTUP, WindowX(12), WindowY(12));
    // The two moves that passed, the click, the key and the button release. The last three came
    // without time in between.
    EXPECT_EQ(script.events.size(), 5u);
}

TEST_F(CanvasTest, OfARunOfTicksThe102ndAnd204thReachTheToolAsMoves)
{
    UseRecordingTool();
    renderDelaySetting = 10; // a tick made into a move is never thinned
    // Puts the pointer inside the canvas and starts the tick count at zero. Its own event is then
    // cleared, so the indices below count ticks alone.
    MoveTo(10, 10);
    script.events.clear();
    for (int i = 0; i < 204; ++i)
        Tick();
    ASSERT_EQ(script.events.size(), 204u);
    for (size_t i = 0; i < script.events.size(); ++i) {
        // Index 101 is the 102nd tick. The count starts over after it, and 102 more lead to index
        // 203. The ticks in between arrive unchanged instead of being held back.
        const bool move = (i == 101 || i == 203);
        EXPECT_EQ(script.events[i].eventClass, move ? ULONG(IDCMP_MOUSEMOVE) : ULONG(IDCMP_INTUITICKS)) << i;
    }
}

TEST_F(CanvasTest, AnyOtherEventInsideStartsTheTickCountAnewButEventsOutsideDoNot)
{
    UseRecordingTool();
    for (int i = 0; i < 50; ++i)
        Tick();
    ClickAt(10, 10);
    EXPECT_EQ(D()->GetTickCount(), 0u);
    // 101 ticks stay one short of the tick that becomes a move. Without the reset by the click the
    // 50 earlier ones would count as well, and the change would come in the middle of this run.
    for (int i = 0; i < 101; ++i)
        Tick();
    EXPECT_EQ(D()->GetTickCount(), 101u);
    // One pixel right of the inner box: ignored, and the count stays.
    const LONG right = _mleft(canvas) + _mwidth(canvas) - 1;
    const size_t before = script.events.size();
    Deliver(IDCMP_MOUSEBUTTONS, SELECTDOWN, right + 1, _mtop(canvas) + 10);
    EXPECT_EQ(script.events.size(), before);
    EXPECT_EQ(D()->GetTickCount(), 101u);
    // Exactly on the inner right edge: handled.
    Deliver(IDCMP_MOUSEBUTTONS, SELECTDOWN, right, _mtop(canvas) + 10);
    ASSERT_EQ(script.events.size(), before + 1);
    // Pixel positions are relative to the inner box, so its last column is the width less one.
    EXPECT_EQ(script.events.back().pixelX, _mwidth(canvas) - 1);
    EXPECT_EQ(D()->GetTickCount(), 0u);
}

TEST_F(CanvasTest, TheEventCarriesPixelsMillimetresScaleAndTheCanvas)
{
    UseRecordingTool();
    set(canvas, MUIA_Display_ScrollX, 100);
    Deliver(IDCMP_MOUSEBUTTONS, SELECTDOWN, _mleft(canvas) + 41, _mtop(canvas) + 6);
    ASSERT_EQ(script.events.size(), 1u);
    const ToolEvent& e = script.events[0];
    EXPECT_EQ(e.eventClass, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(e.code, ULONG(SELECTDOWN));
    EXPECT_EQ(e.pixelX, 41);
    EXPECT_EQ(e.pixelY, 6);
    // Only the millimetres include the scroll offset: (41 + 100) / 4 = 35.25, while pixelX stays
    // 41. Down the page nothing is scrolled, so 6 / 4 = 1.5.
    EXPECT_DOUBLE_EQ(e.x, (41 + 100) / 4.0);
    EXPECT_DOUBLE_EQ(e.y, 1.5);
    EXPECT_DOUBLE_EQ(e.scale, 4.0);
    EXPECT_EQ(e.display, canvas);
    // Nothing caught: the tool still gets the engine's record.
    EXPECT_EQ(script.caught[0].kind, 0);
}

TEST_F(CanvasTest, ThePositionDisplayAfterASnapShowsTheCaughtPoint)
{
    UseRecordingTool();
    D()->GetProject()->Add(NewRectangle(50, 50, 100, 100));
    // A pixel off the corner each way: the corner outweighs the sides.
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, WindowX(50) + 1, WindowY(50) + 1);
    // The attribute returns the address of a double, not its value, because a fraction does not
    // fit in an integer result.
    auto* px = reinterpret_cast<const double*>(XGET(canvas, MUIA_Display_PointerX));
    auto* py = reinterpret_cast<const double*>(XGET(canvas, MUIA_Display_PointerY));
    ASSERT_NE(px, nullptr);
    // The pointer is at pixel 201, which is 50.25 mm, so 50.0 can only be the caught corner.
    EXPECT_DOUBLE_EQ(*px, 50.0);
    EXPECT_DOUBLE_EQ(*py, 50.0);
    ASSERT_EQ(script.caught.size(), 1u);
    EXPECT_NE(script.caught[0].kind, 0);
    // The tool works with the caught position as well, so what it draws agrees with the position
    // shown.
    EXPECT_DOUBLE_EQ(script.events[0].x, 50.0);
    // The engine told the canvas, which shows the indicator.
    ASSERT_NE(D()->GetSnapCandidate(), nullptr);
    EXPECT_EQ(D()->GetSnapCandidate()->state, int32_t(SNAPSTATE_NEW));
}

TEST_F(CanvasTest, ResultFlagsAreActedOnInTheirOrderAndByPrecedence)
{
    UseRecordingTool();
    struct Case {
        uint32_t flags;
        std::vector<std::string> calls;
    };
    // CREATED outranks CONSTRUCTION and CHANGED, CONSTRUCTION outranks CHANGED, and REDRAW_OBJECT
    // outranks REDRAW_ALL: the weaker flag leaves no call of its own. REDRAW stands apart and adds
    // its All at the end. In the log (o) is the followed object and (-) means none.
    const Case cases[] = {
        {0, {}},
        {TOOLRES_CREATED, {"Template", "Prepare(o)", "Added(o)"}},
        {TOOLRES_CREATED | TOOLRES_CHANGED, {"Template", "Prepare(o)", "Added(o)"}},
        {TOOLRES_CREATED | TOOLRES_REDRAW, {"Template", "Prepare(o)", "Added(o)", "All"}},
        {TOOLRES_CREATED | TOOLRES_CONSTRUCTION, {"Template", "Prepare(o)", "Added(o)"}},
        {TOOLRES_CHANGED, {"Drag(o)", "PositionSize(o)"}},
        {TOOLRES_CONSTRUCTION | TOOLRES_CHANGED, {"All", "Prepare(-)"}},
        {TOOLRES_REDRAW_OBJECT | TOOLRES_REDRAW_ALL, {"Prepare(o)"}},
        {TOOLRES_REDRAW_ALL, {"Prepare(-)"}},
        {TOOLRES_REDRAW, {"All"}},
        {TOOLRES_REDRAW_OBJECT | TOOLRES_CHANGED | TOOLRES_REDRAW, {"Prepare(o)", "Drag(o)", "PositionSize(o)", "All"}},
        {TOOLRES_DISCARD, {"Removed(o)", "All"}},
    };
    for (const Case& c : cases) {
        GL_Rectangle* rectangle = NewRectangle(5, 5, 8, 8);
        // A discard takes the object out of the drawing and deletes it, so this case needs one
        // that is in the project already.
        if (c.flags & TOOLRES_DISCARD)
            D()->GetProject()->Add(rectangle);
        log.followed = rectangle;
        // Cleared last, so that calls made while setting up the case are not counted.
        log.Clear();
        script.onInput = ToolResult::With(c.flags, rectangle);
        ClickAt(100, 100);
        EXPECT_EQ(log.Calls(), c.calls) << "flags 0x" << std::hex << c.flags;
    }
}

TEST_F(CanvasTest, AddedObjectsGoToTheActiveLayerAndConstructionLinesToItsGuides)
{
    UseRecordingTool();
    GL_Rectangle* shape = NewRectangle(5, 5, 8, 8);
    script.onInput = ToolResult::With(TOOLRES_CREATED, shape);
    ClickAt(100, 100);
    auto* layer = dynamic_cast<GL_Layer*>(D()->GetProject()->GetActiveLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetChild(0), shape);
    GL_Rectangle* guide = NewRectangle(1, 1, 2, 2);
    script.onInput = ToolResult::With(TOOLRES_CONSTRUCTION, guide);
    ClickAt(100, 100);
    // The guide has a parent, but not the layer itself: guides are kept apart and do not add to
    // the layer's count of drawn objects.
    EXPECT_EQ(layer->Count(), 1u);
    EXPECT_NE(guide->GetParent(), nullptr);
    EXPECT_NE(guide->GetParent(), layer);
}

TEST_F(CanvasTest, ASnapMaskResultReplacesTheEnginesKindMask)
{
    UseRecordingTool();
    script.onInput = ToolResult::Mask(SNAPKIND_GRID);
    ClickAt(100, 100);
    EXPECT_EQ(D()->GetSnapEngine()->GetKindMask(), uint32_t(SNAPKIND_GRID));
    // A mask result carries no object and changes nothing that is visible, so the object window
    // must not be called.
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(CanvasTest, ADiscardedObjectLeavesTheDrawingAndTheToolTakesTheObjectBeforeIt)
{
    UseRecordingTool();
    GL_Project* project = D()->GetProject();
    GL_Rectangle* first = NewRectangle(5, 5, 8, 8);
    GL_Rectangle* second = NewRectangle(15, 15, 18, 18);
    project->Add(first);
    project->Add(second);
    struct Case {
        GL_Rectangle* discarded;
        GL_Object* previous;
    };
    // The second first, so that the first is still there to be its previous.
    for (const Case& c : {Case{second, first}, Case{first, nullptr}}) {
        script.setObjects.clear();
        script.onInput = ToolResult::With(TOOLRES_DISCARD, c.discarded);
        ClickAt(100, 100);
        // The object before the discarded one becomes the tool's new object. With nothing left
        // before it the tool is handed null, so it does not keep a pointer to the deleted object.
        EXPECT_EQ(script.setObjects, std::vector<GL_Object*>{c.previous});
        EXPECT_FALSE(project->GetActiveLayer()->Contains(c.discarded, 1));
        EXPECT_EQ(log.removed.back(), c.discarded);
    }
    EXPECT_EQ(project->GetActiveLayer()->Count(), 0u);
    // The canvas deleted them, once the object window and its tools had let go.
}

TEST_F(CanvasTest, TheToolsResultOfSetObjectIsAppliedBeforeTheDiscardGoesOn)
{
    UseRecordingTool();
    GL_Rectangle* only = NewRectangle(5, 5, 8, 8);
    D()->GetProject()->Add(only);
    log.followed = only;
    script.onSetObject = ToolResult::With(TOOLRES_REDRAW_ALL);
    script.onInput = ToolResult::With(TOOLRES_DISCARD, only);
    ClickAt(100, 100);
    // Prepare(-) is the answer to the REDRAW_ALL that the tool returns when it is handed its next
    // object. It comes before Removed(o), so the tool has let go of the old object before the
    // object window is told and the canvas deletes it.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"Prepare(-)", "Removed(o)", "All"}));
}
