// The canvas object: creation, zoom, scrolling, the virtual size and the
// tool switch.
#include "test_display_support.h"

#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "tools/DisplayTools.h"
#include "ui/PrivateIds.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "tools/RectangleTool.h"

#include <cstring>

using namespace displaytest;

// At 4 pixels per millimetre the A4 page measures 840 x 1188 pixels, so it is narrower than the
// 1280 x 1024 buffer but taller: the buffer covers a part of the page, not all of it.
TEST_F(CanvasTest, NewCanvasShowsAnEmptyA4PageNamedUnnamedAtFourPixelsPerMillimetreWithTheRectangleTool)
{
    GL_Project* project = D()->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(project->GetName(), "Unnamed.svg");
    EXPECT_DOUBLE_EQ(project->GetPageWidth(), 210.0);
    EXPECT_DOUBLE_EQ(project->GetPageHeight(), 297.0);
    EXPECT_EQ(reinterpret_cast<GL_Project*>(XGET(canvas, MUIA_Display_Project)), project);
    auto* buffer = reinterpret_cast<RenderBuffer*>(XGET(canvas, MUIA_Display_RenderBuffer));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetWidth(), 1280);
    EXPECT_EQ(buffer->GetHeight(), 1024);
    EXPECT_DOUBLE_EQ(buffer->GetScale(), 4.0);
    EXPECT_EQ(D()->GetCurrentToolIndex(), TOOLINDEX_RECTANGLE);
    EXPECT_NE(dynamic_cast<RectangleTool*>(D()->GetCurrentTool()), nullptr);
    EXPECT_EQ(reinterpret_cast<SnapEngine*>(XGET(canvas, MUIA_Display_SnapEngine)), D()->GetSnapEngine());
    // Slots whose tool is not built stay empty.
    EXPECT_EQ(D()->GetTool(TOOLINDEX_CIRCLE), nullptr);
}

// Runs without the canvas fixture, so it makes the classes itself and deletes them at the end. The
// canvas has to be disposed of first, because a class must not go while an object of it still
// exists.
TEST(DisplayCreation, WithoutBothBufferSizesThereIsNoCanvas)
{
    CreateClasses();
    IClass* cl = FindClass("Display");
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(NewObject(cl, nullptr, MUIA_Display_BufferHeight, 100, TAG_DONE), nullptr);
    EXPECT_EQ(NewObject(cl, nullptr, MUIA_Display_BufferWidth, 100, TAG_DONE), nullptr);
    Object* canvas = NewObject(cl, nullptr, MUIA_Display_BufferWidth, 100, MUIA_Display_BufferHeight, 50, TAG_DONE);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(Display::Of(canvas)->GetRenderBuffer()->GetWidth(), 100);
    MUI_DisposeObject(canvas);
    DeleteClasses();
}

TEST(DisplayCreation, ACanvasWhoseBufferCannotBeHadTakesNoInputAndIgnoresZoom)
{
    CreateClasses();
    // A negative width is present but unusable. Unlike a missing size it does not make creation
    // fail: the object exists with a null render buffer, and whatever needs the buffer has to cope
    // with that.
    Object* canvas = NewObject(FindClass("Display"), nullptr, MUIA_Display_BufferWidth, -5,
                               MUIA_Display_BufferHeight, 10, TAG_DONE);
    ASSERT_NE(canvas, nullptr);
    Display* d = Display::Of(canvas);
    EXPECT_EQ(d->GetRenderBuffer(), nullptr);
    set(canvas, MUIA_Display_Zoom, "200");
    IntuiMessage click{};
    click.Class = IDCMP_MOUSEBUTTONS;
    click.Code = SELECTDOWN;
    d->HandleEvent(&click);
    // The same click on a working canvas starts a rectangle in the active layer, so a count of
    // zero shows that the event was turned away before it reached the tool.
    EXPECT_EQ(d->GetProject()->GetActiveLayer()->Count(), 0u);
    MUI_DisposeObject(canvas);
    DeleteClasses();
}

// The virtual size travels by notification to the scrollers; a recorder
// stands in for them.
struct SizeRecorder {
    // The notification keeps the address of this hook, and the hook keeps the address of the
    // recorder. A recorder must therefore stay where it was built, uncopied, for as long as the
    // attribute can still change.
    Hook hook{};
    std::vector<LONG> values;
    static IPTR Entry(Hook* h, APTR, APTR message)
    {
        // For MUIM_CallHook the message points at the parameters that follow the hook. The first
        // one is the new attribute value, put there in place of MUIV_TriggerValue.
        static_cast<SizeRecorder*>(h->h_Data)->values.push_back(LONG(*static_cast<IPTR*>(message)));
        return 0;
    }
    SizeRecorder(Object* canvas, ULONG attr)
    {
        hook.h_Entry = &SizeRecorder::Entry;
        hook.h_Data = this;
        // The 3 counts the values after it: the method, the hook and the trigger value. It has to
        // change along with them.
        DoMethod(canvas, MUIM_Notify, attr, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook, &hook,
                 MUIV_TriggerValue);
    }
};

TEST_F(CanvasTest, ZoomTextSetsTheScaleAndTheVirtualSize)
{
    SizeRecorder widths(canvas, MUIA_Display_VirtualWidth);
    SizeRecorder heights(canvas, MUIA_Display_VirtualHeight);
    struct Case {
        const char* text;
        double scale;
    };
    // The text is a percentage of 4 pixels per millimetre: 200 gives 200 / 100 * 4 = 8. A leading
    // blank and a trailing percent sign are accepted.
    const Case cases[] = {
        {"200", 8.0}, {" 25", 1.0}, {"100", 4.0}, {"150%", 6.0},
        // Out of range: held at the limits, so nothing divides by zero or
        // leaves the pixel range.
        {"0", DISPLAY_ZOOM_MIN / 100.0 * 4.0}, {"-40", DISPLAY_ZOOM_MIN / 100.0 * 4.0},
        {"1e12", DISPLAY_ZOOM_MAX / 100.0 * 4.0},
    };
    for (const Case& c : cases) {
        set(canvas, MUIA_Display_Zoom, c.text);
        EXPECT_DOUBLE_EQ(D()->GetRenderBuffer()->GetScale(), c.scale) << c.text;
    }
    set(canvas, MUIA_Display_Zoom, "200");
    ASSERT_FALSE(widths.values.empty());
    // The virtual size is the page in pixels at the current scale: 210 * 8 = 1680 and 297 * 8 =
    // 2376.
    EXPECT_EQ(widths.values.back(), 1680);
    EXPECT_EQ(heights.values.back(), 2376);
    // Each zoom renders the whole page and redraws it as a whole.
    EXPECT_EQ(log.Calls().back(), "AllRedraw");
}

TEST_F(CanvasTest, ZoomTextThatIsNoNumberChangesNothing)
{
    set(canvas, MUIA_Display_Zoom, "200");
    // Cleared after the valid zoom, so the empty log at the end proves that the refused texts did
    // not even cause a redraw. The usual C number parsers accept nan and inf, which is why they
    // are tried next to plain words.
    log.Clear();
    for (const char* text : {"abc", "", "%", "nan", "inf"}) {
        set(canvas, MUIA_Display_Zoom, text);
        EXPECT_DOUBLE_EQ(D()->GetRenderBuffer()->GetScale(), 8.0) << "'" << text << "'";
    }
    EXPECT_TRUE(log.Calls().empty());
}

TEST_F(CanvasTest, ScrollingSetsTheOffsetsAndZoomingWhileScrolledKeepsTheWholePageInReach)
{
    SizeRecorder widths(canvas, MUIA_Display_VirtualWidth);
    SizeRecorder heights(canvas, MUIA_Display_VirtualHeight);
    // Scroll values are pixels, not millimetres: 300 here is 75 mm at the current scale.
    SetAttrs(canvas, MUIA_Display_ScrollX, 300, MUIA_Display_ScrollY, 40, TAG_DONE);
    EXPECT_DOUBLE_EQ(D()->GetRenderBuffer()->GetOffsetX(), 300.0);
    EXPECT_DOUBLE_EQ(D()->GetRenderBuffer()->GetOffsetY(), 40.0);
    // One set with both tags renders twice.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"AllRedraw", "AllRedraw"}));
    set(canvas, MUIA_Display_Zoom, "100");
    // Still the full 210 * 4 and 297 * 4. The offsets of 300 and 40 must not be subtracted.
    EXPECT_EQ(widths.values.back(), 840);
    EXPECT_EQ(heights.values.back(), 1188);
    // Zoomed in and scrolled far, the same zoom again keeps the range.
    set(canvas, MUIA_Display_Zoom, "300");
    set(canvas, MUIA_Display_ScrollX, 1500);
    set(canvas, MUIA_Display_Zoom, "300");
    // At 12 pixels per millimetre the page is 2520 wide. Counting only what lies right of the
    // offset would give 2520 - 1500 = 1020 and cut off the scroller's range.
    EXPECT_EQ(widths.values.back(), 2520);
    EXPECT_EQ(heights.values.back(), 3564);
}

TEST_F(CanvasTest, UpdatePageSizeFollowsTheProjectsPage)
{
    SizeRecorder widths(canvas, MUIA_Display_VirtualWidth);
    // 420 mm at 4 pixels per millimetre makes the 1680 expected below.
    D()->GetProject()->SetX2(420.0);
    DoMethod(canvas, MUIM_Display_UpdatePageSize);
    EXPECT_EQ(widths.values.back(), 1680);
    EXPECT_EQ(log.Calls().back(), "AllRedraw");
}

TEST_F(CanvasTest, ToolSwitchBreaksTheOldToolAndActivatesTheNewOne)
{
    UseRecordingTool();
    EXPECT_EQ(D()->GetCurrentToolIndex(), RECORDING_TOOL_INDEX);
    EXPECT_EQ(script.activations, 1);
    // The same tool again: broken and activated again.
    DoMethod(canvas, MUIM_Display_SetTool, RECORDING_TOOL_INDEX);
    EXPECT_EQ(script.breaks, 1);
    EXPECT_EQ(script.activations, 2);
    // An empty slot or an index that is no tool only breaks the current one.
    for (LONG index : {0, LONG(TOOLINDEX_CIRCLE), 11, -3}) {
        DoMethod(canvas, MUIM_Display_SetTool, index);
        EXPECT_EQ(D()->GetCurrentToolIndex(), RECORDING_TOOL_INDEX) << index;
    }
    // One break from choosing the same tool again and four from the refused indices 0,
    // TOOLINDEX_CIRCLE, 11 and -3, each of which leaves the current index alone.
    EXPECT_EQ(script.breaks, 5);
    set(canvas, MUIA_Display_SnapKindMask, 0);
    // The mask was set to 0 just before, so a full mask afterwards can only come from this switch.
    DoMethod(canvas, MUIM_Display_SetTool, TOOLINDEX_RECTANGLE);
    // The rectangle tool's activation asks for its snap kind mask.
    EXPECT_EQ(D()->GetSnapEngine()->GetKindMask(), uint32_t(KINDMASK_ALL));
}

TEST_F(CanvasTest, ToolSwitchInTheMiddleOfARectangleRemovesIt)
{
    ClickAt(20, 30);
    GL_List* layer = D()->GetProject()->GetActiveLayer();
    ASSERT_EQ(layer->Count(), 1u);
    GL_Object* rectangle = layer->GetChild(0);
    // The log writes the followed object as (o) and can report its removal by address, so it is
    // set before the switch that deletes the rectangle.
    log.followed = rectangle;
    MoveTo(40, 50);
    DoMethod(canvas, MUIM_Display_SetTool, TOOLINDEX_RECTANGLE);
    EXPECT_EQ(layer->Count(), 0u);
    EXPECT_EQ(log.removed, std::vector<GL_Object*>{rectangle}); // and deleted by the canvas
}

TEST_F(CanvasTest, SettingTheObjectHandsItToTheCurrentToolAndAppliesItsResult)
{
    UseRecordingTool();
    auto* rectangle = new GL_Rectangle;
    log.followed = rectangle;
    script.onSetObject = ToolResult::With(TOOLRES_REDRAW_OBJECT, rectangle);
    set(canvas, MUIA_Display_Object, rectangle);
    EXPECT_EQ(script.setObjects, std::vector<GL_Object*>{rectangle});
    EXPECT_EQ(log.Calls(), std::vector<std::string>{"Prepare(o)"});
    // Reading the attribute asks the current tool for its object instead of returning the pointer
    // set above, so the script has to supply one.
    script.object = rectangle;
    EXPECT_EQ(reinterpret_cast<GL_Object*>(XGET(canvas, MUIA_Display_Object)), rectangle);
    // The rectangle never joined a project, so the test still owns it.
    delete rectangle;
}

TEST_F(CanvasTest, OptionChangesReachTheCurrentTool)
{
    UseRecordingTool();
    DoMethod(canvas, MUIM_Display_ToolOption, 2);
    EXPECT_EQ(script.options, std::vector<int32_t>{2});
}

TEST_F(CanvasTest, SnapKindMaskAndModeGoToTheEngine)
{
    // One call with both tags: neither setting may swallow or overwrite the other.
    SetAttrs(canvas, MUIA_Display_SnapKindMask, 16, MUIA_Display_SnapMode, 1, TAG_DONE);
    EXPECT_EQ(D()->GetSnapEngine()->GetKindMask(), 16u);
    EXPECT_EQ(D()->GetSnapEngine()->GetMode(), 1u);
}

TEST(DisplayTools, FactoriesAreKeptByToolIndexOneToTen)
{
    EXPECT_TRUE(IsToolAvailable(TOOLINDEX_RECTANGLE));
    EXPECT_FALSE(IsToolAvailable(TOOLINDEX_ALIGN));
    EXPECT_FALSE(RegisterToolFactory(0, &MakeRecordingTool));
    EXPECT_FALSE(RegisterToolFactory(11, &MakeRecordingTool));
    EXPECT_TRUE(RegisterToolFactory(TOOLINDEX_ALIGN, &MakeRecordingTool));
    EXPECT_TRUE(IsToolAvailable(TOOLINDEX_ALIGN));
    // Registering null is a valid call that empties the slot. It also restores the table, which is
    // shared by the tests of this program, to the state found at the start.
    EXPECT_TRUE(RegisterToolFactory(TOOLINDEX_ALIGN, nullptr));
    EXPECT_FALSE(IsToolAvailable(TOOLINDEX_ALIGN));
    EXPECT_EQ(MakeTool(TOOLINDEX_ALIGN), nullptr);
}
