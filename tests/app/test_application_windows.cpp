// The drawing windows of the real application: what a new one shows, how its
// parts reach the canvas and the application, the tools it offers, and
// quitting with several of them open.
#include "test_application_support.h"

#include "app/Application.h"
#include "ui/ClassRegistry.h"
#include "tools/DisplayTools.h"
#include "app/DisplayWindow.h"
#include "app/MagnetDisplay.h"
#include "app/PositionGroup.h"
#include "ui/PrivateIds.h"
#include "model/GL_Project.h"
#include "platform/MuiHeadless.h"
#include "render/RenderBuffer.h"
#include "tools/BaseTool.h"
#include "tools/StandardTools.h"

#include <vector>

namespace {

using apptest::GuiTest;
using apptest::StringOf;
using apptest::TextOf;

// Each test starts with an application that has no drawing window yet. NewWindow opens one the way
// the menu does, and the static helpers lead from that window to its canvas, buffer, project and
// buttons.
class DrawingWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        // Comes first because it resets the headless layer and creates the classes; the screen
        // size, the class check and the application below build on that.
        GuiTest::SetUp();
        // The program's full set of tools, for this test only.
        for (int32_t i = DISPLAY_FIRST_TOOL; i <= DISPLAY_LAST_TOOL; ++i)
            savedTools[i] = FindToolFactory(i);
        RegisterStandardTools();
        // The same size as the Screen below. A new window's canvas buffer is expected to match it.
        mui::headless::SetScreenSize(1280, 1024);
        ASSERT_NE(nullptr, FindClass("DisplayWindow"));
        MakeApplication();
        ASSERT_NE(nullptr, app);
        appObject = app;
        screen = Screen{0, 0, 1280, 1024};
        defaultScreen = &screen;
        // As the start-up connects them: every menu pick reaches the application.
        DoMethod(app, MUIM_Notify, MUIA_Application_MenuAction, MUIV_EveryTime, app, 2, MUIM_Application_MenuCommand,
                 MUIV_TriggerValue);
    }

    void TearDown() override
    {
        // Goes before the application is disposed of: a test's responder may hold references to
        // its local variables, which no longer exist here.
        mui::headless::SetRequestResponder(nullptr);
        DisposeApplication();
        appObject = nullptr;
        // The pointer leads to a member of this fixture, so it must not outlive the test.
        defaultScreen = nullptr;
        // Slots that were empty before the test hold null, and registering null empties them
        // again.
        for (int32_t i = DISPLAY_FIRST_TOOL; i <= DISPLAY_LAST_TOOL; ++i)
            RegisterToolFactory(i, savedTools[i]);
        GuiTest::TearDown();
    }

    // "New" from the menu: the window it opened.
    Object* NewWindow()
    {
        // Comparing the counts tells a window that was really opened from an older one: if the
        // command adds none, the answer is null. Taking the last entry relies on new members
        // joining the end of the list.
        size_t before = DrawingWindows().size();
        DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_NEW);
        std::vector<Object*> windows = DrawingWindows();
        return windows.size() > before ? windows.back() : nullptr;
    }

    // The application's member windows that have a canvas, in list order. Other windows answer the
    // attribute with 0 and are left out, while closed drawing windows are still included.
    std::vector<Object*> DrawingWindows()
    {
        std::vector<Object*> windows;
        auto* list = reinterpret_cast<MUI_ChildList*>(XGET(app, MUIA_Application_WindowList));
        Object* cstate = list ? list->lh_Head : nullptr;
        while (Object* window = NextObject(&cstate)) {
            if (XGET(window, MUIA_DisplayWindow_Display))
                windows.push_back(window);
        }
        return windows;
    }

    // Direct access to the class's own data inside the object. INST_DATA only adds the class's
    // offset and checks nothing, so window must be a DisplayWindow; the result is valid as long as
    // the window is.
    static DisplayWindowData* Parts(Object* window)
    {
        return static_cast<DisplayWindowData*>(INST_DATA(FindClass("DisplayWindow"), window));
    }
    static Object* Canvas(Object* window) { return Parts(window)->display; }
    static RenderBuffer* Buffer(Object* window)
    {
        return reinterpret_cast<RenderBuffer*>(XGET(Canvas(window), MUIA_Display_RenderBuffer));
    }
    static GL_Project* Project(Object* window)
    {
        return reinterpret_cast<GL_Project*>(XGET(Canvas(window), MUIA_Display_Project));
    }
    // The tool bar's children in order. Tool indexes start at 1, so the button of tool i is at
    // position i - 1.
    static std::vector<Object*> ToolButtons(Object* window)
    {
        std::vector<Object*> buttons;
        auto* list = reinterpret_cast<MUI_ChildList*>(XGET(Parts(window)->toolBar, MUIA_Group_ChildList));
        Object* cstate = list ? list->lh_Head : nullptr;
        while (Object* button = NextObject(&cstate))
            buttons.push_back(button);
        return buttons;
    }
    // A menu item of the drawing window's own menu by its command code.
    static Object* MenuItem(Object* window, MenuCommand code)
    {
        // The menu entries carry their command code as user data, which is what the search
        // compares. The answer is null when the window has no menu or the menu lacks the code.
        auto* strip = reinterpret_cast<Object*>(XGET(window, MUIA_Window_Menustrip));
        return strip ? reinterpret_cast<Object*>(DoMethod(strip, MUIM_FindUData, code)) : nullptr;
    }

    Screen screen{};
    // One slot more than the last index, so that a tool's index can be used directly.
    ToolFactory savedTools[DISPLAY_LAST_TOOL + 1] = {};
};

TEST_F(DrawingWindowTest, ANewWindowShowsAnUnnamedDrawingAtFullSize)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ("Unnamed.svg", reinterpret_cast<const char*>(XGET(window, MUIA_Window_Title)));
    EXPECT_TRUE(XGET(window, MUIA_Window_Open));
    EXPECT_EQ("100", StringOf(Parts(window)->zoomString));
    std::vector<Object*> buttons = ToolButtons(window);
    ASSERT_EQ(size_t(DISPLAYWINDOW_TOOL_COUNT), buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Only the first button may be pressed in; all others must be released.
        EXPECT_EQ(i == 0, XGET(buttons[i], MUIA_Selected) != 0) << "button " << i + 1;
        EXPECT_EQ(i + 1, XGET(buttons[i], MUIA_ToolButton_Index));
        EXPECT_STREQ(ToolImageName(int(i) + 1), reinterpret_cast<const char*>(XGET(buttons[i], MUIA_Dtpic_Name)));
    }
    RenderBuffer* buffer = Buffer(window);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(1280, buffer->GetWidth());
    EXPECT_EQ(1024, buffer->GetHeight());
    // At 100 % a millimetre takes 4 pixels. The pixel numbers in the other tests follow from this.
    EXPECT_DOUBLE_EQ(4.0, buffer->GetScale());
    ASSERT_NE(nullptr, Project(window));
    EXPECT_DOUBLE_EQ(210.0, Project(window)->GetPageWidth());
}

TEST_F(DrawingWindowTest, AToolTheProgramLacksCannotBeChosen)
{
    ToolFactory saved[DISPLAY_LAST_TOOL + 1];
    for (int32_t i = DISPLAY_FIRST_TOOL; i <= DISPLAY_LAST_TOOL; ++i)
        saved[i] = FindToolFactory(i);
    RegisterToolFactory(TOOLINDEX_ARC, nullptr);
    RegisterToolFactory(TOOLINDEX_ALIGN, nullptr);
    Object* window = NewWindow();
    // The factories are back before the buttons are examined, so the checks below see the state
    // the buttons got while the window was being built.
    for (int32_t i = DISPLAY_FIRST_TOOL; i <= DISPLAY_LAST_TOOL; ++i)
        RegisterToolFactory(i, saved[i]);
    ASSERT_NE(nullptr, window);

    std::vector<Object*> buttons = ToolButtons(window);
    ASSERT_EQ(size_t(DISPLAYWINDOW_TOOL_COUNT), buttons.size());
    for (int32_t i = DISPLAY_FIRST_TOOL; i <= DISPLAY_LAST_TOOL; ++i) {
        // A tool that had no factory to begin with counts as missing too, besides the two taken
        // out here.
        bool missing = (i == TOOLINDEX_ARC || i == TOOLINDEX_ALIGN || !saved[i]);
        EXPECT_EQ(missing, XGET(buttons[i - 1], MUIA_Disabled) != 0) << "tool " << i;
    }
}

TEST_F(DrawingWindowTest, AZoomPresetPickedSetsTheScaleAtOnce)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    struct Case {
        LONG preset;
        const char* text;
        double scale;
    };
    // The preset is a position in the list, and the scale is its percentage of 4 pixels per
    // millimetre: 25 % gives 1.0 and 10 % gives 0.4. Shorter numbers are padded on the left to
    // three characters. The order jumps up and down so that each pick has to change the scale.
    for (Case c : {Case{1, " 25", 1.0}, Case{4, "200", 8.0}, Case{0, " 10", 0.4}, Case{3, "100", 4.0}}) {
        DoMethod(Parts(window)->zoomField, MUIM_Poplist_Choose, c.preset);
        EXPECT_EQ(c.text, StringOf(Parts(window)->zoomString));
        EXPECT_DOUBLE_EQ(c.scale, Buffer(window)->GetScale()) << c.text;
    }
}

TEST_F(DrawingWindowTest, TheScrollersMoveTheView)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    set(Parts(window)->horizScroller, MUIA_Prop_First, 120);
    set(Parts(window)->vertScroller, MUIA_Prop_First, 64);
    // The scrollers count in pixels and the offset follows them one to one, without any
    // acknowledgement.
    EXPECT_DOUBLE_EQ(120.0, Buffer(window)->GetOffsetX());
    EXPECT_DOUBLE_EQ(64.0, Buffer(window)->GetOffsetY());
    // The canvas told the scrollers how much there is to see: the page in pixels.
    EXPECT_EQ(IPTR(840), XGET(Parts(window)->horizScroller, MUIA_Prop_Entries));
    // 210 mm * 4 = 840 pixels across and 297 mm * 4 = 1188 pixels down.
    EXPECT_EQ(IPTR(1188), XGET(Parts(window)->vertScroller, MUIA_Prop_Entries));
}

TEST_F(DrawingWindowTest, ZoomingAgainWhileScrolledKeepsTheScrollerRangeAndPlace)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    set(Parts(window)->zoomString, MUIA_String_Contents, "300");
    // Setting the contents only changes the text; the acknowledgement stands for the user pressing
    // Return in the field.
    mui::UserAcknowledged(Parts(window)->zoomString);
    set(Parts(window)->horizScroller, MUIA_Prop_First, 1500);
    // Confirms the same 300 % once more. The canvas works out its range anew, which must neither
    // shrink the scroller nor send it back to the start.
    mui::UserAcknowledged(Parts(window)->zoomString);
    // 300 % is 12 pixels per millimetre, and 210 * 12 = 2520.
    EXPECT_EQ(IPTR(2520), XGET(Parts(window)->horizScroller, MUIA_Prop_Entries));
    EXPECT_EQ(IPTR(1500), XGET(Parts(window)->horizScroller, MUIA_Prop_First));
    EXPECT_DOUBLE_EQ(1500.0, Buffer(window)->GetOffsetX());
}

TEST_F(DrawingWindowTest, AnActivatedWindowMakesItsCanvasTheActiveOne)
{
    Object* first = NewWindow();
    Object* second = NewWindow();
    ASSERT_NE(nullptr, second);
    // The window opened first is activated first, so the answer cannot simply come from the order
    // of opening.
    mui::WindowActivated(first, true);
    EXPECT_EQ(IPTR(Canvas(first)), XGET(app, MUIA_Application_ActiveDisplay));
    mui::WindowActivated(second, true);
    EXPECT_EQ(IPTR(Canvas(second)), XGET(app, MUIA_Application_ActiveDisplay));
}

TEST_F(DrawingWindowTest, ThePointerAndTheCatchShowBelowAndAboveTheCanvas)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    Object* canvas = Canvas(window);
    mui::WindowActivated(window, true);
    // 12.5 mm right and 17.5 mm down of the page's corner: nothing to catch there.
    int x = _mleft(canvas) + 50, y = _mtop(canvas) + 70;
    // At 4 pixels per millimetre and with the view unscrolled, 50 / 4 = 12.50 and 70 / 4 = 17.50.
    // The margins are added because the pointer's place is given in window coordinates.
    mui::headless::MouseMove(window, x, y);
    auto* position = static_cast<PositionGroupData*>(INST_DATA(FindClass("PositionGroup"), Parts(window)->positionGroup));
    EXPECT_EQ("12.50", StringOf(position->xField));
    EXPECT_EQ("17.50", StringOf(position->yField));

    // Onto a grid point (every 10 mm): the engine catches it.
    mui::headless::MouseMove(window, _mleft(canvas) + 40, _mtop(canvas) + 80);
    // 40 / 4 = 10 and 80 / 4 = 20, a crossing of the grid.
    EXPECT_EQ("10.00", StringOf(position->xField));
    EXPECT_EQ("20.00", StringOf(position->yField));
    auto* magnet = static_cast<MagnetDisplayData*>(INST_DATA(FindClass("MagnetDisplay"), Parts(window)->magnetDisplay));
    // Only the idle texts are ruled out; which catch was found, and how many there are, is left
    // open.
    EXPECT_NE("none", TextOf(magnet->stateText));
    EXPECT_NE(" 0/0 ", TextOf(magnet->countText));
}

TEST_F(DrawingWindowTest, AMenuPickInTheWindowReachesTheApplication)
{
    Object* window = NewWindow();
    ASSERT_NE(nullptr, window);
    Object* item = MenuItem(window, MENUCMD_NEW);
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ("N", reinterpret_cast<const char*>(XGET(item, MUIA_Menuitem_Shortcut)));
    // The pick travels through the notification made in SetUp and arrives as the same command that
    // NewWindow sends directly.
    mui::MenuPicked(window, item);
    EXPECT_EQ(2u, DrawingWindows().size());
    EXPECT_EQ(2, ApplicationDataOf(app)->displayWindowCount);
}

TEST_F(DrawingWindowTest, AWindowNeedsTheSizeOfItsCanvasBuffer)
{
    EXPECT_EQ(nullptr, NewObject(FindClass("DisplayWindow"), nullptr, TAG_DONE));
    // The width alone is not enough either: without the height, creation still fails.
    EXPECT_EQ(nullptr, NewObject(FindClass("DisplayWindow"), nullptr, MUIA_Display_BufferWidth, 640, TAG_DONE));
}

TEST_F(DrawingWindowTest, QuitAsksEachChangedDrawingAndTheLastOneToCloseEndsTheLoop)
{
    Object* first = NewWindow();
    Object* second = NewWindow();
    ASSERT_NE(nullptr, second);
    // Marks both drawings as changed, so that each has a reason to ask before it closes.
    Project(first)->SetModified(1);
    Project(second)->SetModified(1);
    int asked = 0;
    mui::headless::SetRequestResponder([&](const mui::RequestInfo& request) {
        ++asked;
        EXPECT_EQ("The drawing has changed", request.text);
        return 1; // "Discard"
    });
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    // One question for each window. Answering the first does not settle the second.
    EXPECT_EQ(2, asked);
    EXPECT_EQ(0, ApplicationDataOf(app)->displayWindowCount);
    ULONG signals = 0;
    // The quit id is a negative LONG, so the wider result of DoMethod is narrowed before the
    // comparison.
    EXPECT_EQ(MUIV_Application_ReturnID_Quit, static_cast<LONG>(DoMethod(app, MUIM_Application_NewInput, &signals)));
}

TEST_F(DrawingWindowTest, OpeningInANewWindowLoadsTheFileThere)
{
    Object* first = NewWindow();
    ASSERT_NE(nullptr, first);
    const std::string path = std::string(PENUMBRIX_TEST_DATA) + "/svg/empty_layer.svg";
    DoMethod(app, MUIM_Application_OpenInNewWindow, path.c_str());
    std::vector<Object*> windows = DrawingWindows();
    ASSERT_EQ(2u, windows.size());
    Object* opened = windows.back();
    EXPECT_TRUE(XGET(opened, MUIA_Window_Open));
    // The title is the file's name without its folder.
    EXPECT_STREQ("empty_layer.svg", reinterpret_cast<const char*>(XGET(opened, MUIA_Window_Title)));
    // The window that was already there keeps its own drawing.
    EXPECT_STREQ("Unnamed.svg", reinterpret_cast<const char*>(XGET(first, MUIA_Window_Title)));
    EXPECT_EQ(2, ApplicationDataOf(app)->displayWindowCount);
}

TEST_F(DrawingWindowTest, TheCloseGadgetClosesADrawingWindow)
{
    Object* first = NewWindow();
    Object* second = NewWindow();
    ASSERT_NE(nullptr, second);
    mui::WindowCloseClicked(first);
    EXPECT_FALSE(XGET(first, MUIA_Window_Open));
    // The application counts open windows, whereas DrawingWindows lists members, so the two
    // numbers differ after a close.
    EXPECT_EQ(1, ApplicationDataOf(app)->displayWindowCount);
    EXPECT_EQ(2u, DrawingWindows().size()) << "a closed window stays a member";
}

} // namespace
