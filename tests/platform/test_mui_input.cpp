// Windows: opening, layout, drawing into the surface and input messages.
#include "test_mui_support.h"

#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"

#include <gtest/gtest.h>

namespace {

// A canvas-like area: adds its event handler in setup before its
// superclass's setup (as the program's canvas does), paints its inner box
// red, and records the last event.
struct CanvasData {
    // Linked into the window's handler list from setup to cleanup. It lives in the instance data,
    // so it must be unlinked before the object goes away.
    MUI_EventHandlerNode node;
    // A copy of the message rather than a pointer to it, so a test can read the fields after
    // delivery has returned.
    IntuiMessage last;
    int events;
    int draws;
    // Returned as it is from MUIM_HandleEvent: 0 lets handlers of lower priority see the event,
    // MUI_EventHandlerRC_Eat stops it. It is read at each event, so a test may change it while the
    // window is open.
    LONG eat;
    // Copied into the node during setup, so it has to be set before the window opens.
    BYTE priority;
};

// Methods without a case go to the superclass unchanged. The dispatcher sets no counters itself;
// the tests rely on the instance data starting out as zeros.
IPTR CanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<CanvasData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_Setup:
        d->node.ehn_Object = obj;
        d->node.ehn_Class = cl;
        d->node.ehn_Events = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_RAWKEY | IDCMP_INTUITICKS;
        d->node.ehn_Priority = d->priority;
        // Runs before the superclass has seen MUIM_Setup, so _win(obj) must already be valid when
        // the method arrives. The event mask, priority and target are filled in first because the
        // window works from this node.
        DoMethod(_win(obj), MUIM_Window_AddEventHandler, &d->node);
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_Cleanup:
        // Unlinks the node while _win(obj) can still be used, before the superclass does its own
        // cleanup.
        DoMethod(_win(obj), MUIM_Window_RemEventHandler, &d->node);
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_AskMinMax: {
        // The superclass fills in MinMaxInfo first; the sizes below are added to its values.
        // Called afterwards, it could overwrite them. The 40 added to MinHeight is what the first
        // test's lower bound for _mheight rests on.
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        mm->MinWidth += 100;
        mm->MinHeight += 40;
        mm->DefWidth += 120;
        mm->DefHeight += 90;
        mm->MaxWidth += 2500;
        mm->MaxHeight += 2300;
        return 0;
    }
    case MUIM_Draw:
        // The superclass draws first so that the red fill ends up on top of whatever it paints.
        DoSuperMethodA(cl, obj, msg);
        ++d->draws;
        SetRPAttrs(_rp(obj), RPTAG_PenMode, FALSE, RPTAG_FgColor, 0xff0000, TAG_DONE);
        // The right and bottom edges are inclusive, so the whole inner box is filled. The first
        // test reads one of these pixels back.
        RectFill(_rp(obj), _mleft(obj), _mtop(obj), _mright(obj), _mbottom(obj));
        return 0;
    case MUIM_HandleEvent:
        d->last = *reinterpret_cast<MUIP_HandleEvent*>(msg)->imsg;
        ++d->events;
        return static_cast<IPTR>(d->eat);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// The class is created on the first call and then shared by all the tests in this process, so
// objects from different tests have the same dispatcher and data layout.
MUI_CustomClass* CanvasClass()
{
    static MUI_CustomClass* mcc =
        MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(CanvasData), CanvasDispatcher);
    return mcc;
}

// Valid just for objects made from CanvasClass(): the offset comes from that class, so another
// kind of object would yield a pointer into unrelated data.
CanvasData* Canvas(Object* obj)
{
    return static_cast<CanvasData*>(INST_DATA(CanvasClass()->mcc_Class, obj));
}

// The application owns the windows and they own their contents, so a test disposes of app alone
// and must not use the other pointers afterwards.
struct Fixture {
    Object* app;
    Object* window;
    Object* canvas;
    Object* button;
    Object* other;
};

// Builds one window with a label, the canvas and a button stacked from top to bottom, and a second
// window that holds a plain rectangle. Both are still closed on return, so a test can look at the
// state before setup and layout have run.
Fixture MakeWindow()
{
    mui::headless::Reset();
    Fixture f{};
    f.canvas = NewObject(CanvasClass()->mcc_Class, nullptr, MUIA_Area_DrawsOwnBackground, TRUE, TAG_DONE);
    f.button = MUI_MakeObject(MUIO_Button, "Ok");
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_Label, "Top", 0), MUIA_Group_Child,
                                 f.canvas, MUIA_Group_Child, f.button, TAG_DONE);
    f.window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, 300, MUIA_Window_Height, 200, MUIA_Window_RootObject, root,
                             TAG_DONE);
    f.other = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Rectangle, TAG_DONE), TAG_DONE);
    f.app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, f.window, MUIA_Application_Window, f.other, TAG_DONE);
    return f;
}

} // namespace

TEST(MuiWindow, OpeningLaysOutSetsUpAndDrawsIntoTheSurface)
{
    Fixture f = MakeWindow();
    // A null application means some part of the tree could not be created; stopping here keeps the
    // macros below from reading through null pointers.
    ASSERT_NE(f.app, nullptr);
    // Nothing is drawn before the window opens.
    MUI_Redraw(f.canvas, MADF_DRAWOBJECT);
    EXPECT_EQ(Canvas(f.canvas)->draws, 0);

    set(f.window, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(XGET(f.window, MUIA_Window_Open));
    EXPECT_TRUE(XGET(f.window, MUIA_Window_Activate));
    EXPECT_EQ(XGET(f.window, MUIA_Window_Width), 300u);
    EXPECT_EQ(Canvas(f.canvas)->draws, 1);
    // The canvas got the room the label and the button leave, inside the window.
    EXPECT_GE(_mheight(f.canvas), 40);
    // The window is 200 high and _bottom is inclusive, so the last usable row is 199.
    EXPECT_LE(_bottom(f.canvas), 199);
    EXPECT_LT(_bottom(f.canvas), _top(f.button));
    RastPort* rp = mui::WindowRastPort(f.window);
    ASSERT_NE(rp, nullptr);
    // Three pixels in from the corner lies well inside the filled box, so red here shows that the
    // canvas's drawing reached the window's surface.
    EXPECT_EQ(ReadRGBPixel(rp, _mleft(f.canvas) + 3, _mtop(f.canvas) + 3), 0xff0000u);

    // The redraw calls the draw method before it returns, so the count goes from 1 to 2 at once.
    MUI_Redraw(f.canvas, MADF_DRAWUPDATE);
    EXPECT_EQ(Canvas(f.canvas)->draws, 2);
    set(f.canvas, MUIA_ShowMe, FALSE);
    MUI_Redraw(f.canvas, MADF_DRAWOBJECT);
    EXPECT_EQ(Canvas(f.canvas)->draws, 2);   // hidden: no drawing
    set(f.window, MUIA_Window_Open, FALSE);
    // The surface exists just while the window is open, so rp must not be used from here on.
    EXPECT_EQ(mui::WindowRastPort(f.window), nullptr);
    MUI_DisposeObject(f.app);
}

TEST(MuiWindow, InputMessagesReachTheEventHandlerWithTheirFields)
{
    Fixture f = MakeWindow();
    set(f.window, MUIA_Window_Open, TRUE);
    // Window coordinates of a point inside the canvas. The x and y offsets differ, so swapped
    // fields would show up in the checks.
    int x = _mleft(f.canvas) + 10, y = _mtop(f.canvas) + 7;
    mui::headless::MouseButton(f.window, x, y, SELECTDOWN, 0x0001);
    CanvasData* d = Canvas(f.canvas);
    ASSERT_EQ(d->events, 1);
    EXPECT_EQ(d->last.Class, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(d->last.Code, SELECTDOWN);
    EXPECT_EQ(d->last.Qualifier, 0x0001);
    EXPECT_EQ(d->last.MouseX, x);
    EXPECT_EQ(d->last.MouseY, y);

    // The up prefix is bit 0x80, so the release arrives in Code as 0xc5, with press and release
    // not split into separate fields.
    mui::headless::RawKey(f.window, 0x45 | IECODE_UP_PREFIX);
    EXPECT_EQ(d->last.Class, IDCMP_RAWKEY);
    EXPECT_EQ(d->last.Code, 0x45 | IECODE_UP_PREFIX);

    // Ticks go to the active window only and carry the pointer position.
    mui::headless::MouseMove(f.window, x + 1, y + 2);
    // The move before this may itself have been reported, but the tick comes later and replaces it
    // in last, so the checks below see the tick's own position.
    mui::DeliverTick(f.app);
    EXPECT_EQ(d->last.Class, IDCMP_INTUITICKS);
    EXPECT_EQ(d->last.MouseX, x + 1);
    EXPECT_EQ(d->last.MouseY, y + 2);
    // Taken after the tick was counted, so that the comparison at the end covers just what is sent
    // while the window is inactive.
    int before = d->events;
    set(f.other, MUIA_Window_Open, TRUE);   // becomes the active window
    EXPECT_FALSE(XGET(f.window, MUIA_Window_Activate));
    mui::DeliverTick(f.app);
    mui::headless::MouseMove(f.window, x, y);   // moves are not reported to an inactive window
    EXPECT_EQ(d->events, before);
    MUI_DisposeObject(f.app);
}

TEST(MuiWindow, HandlersRunByPriorityAndAnEatenEventStops)
{
    mui::headless::Reset();
    Object* low = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
    Object* high = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
    // Priorities go in before the window opens, since setup copies them into the nodes. low is
    // also added to the group first, so the expected order cannot come from the order of
    // insertion.
    Canvas(low)->priority = -1;
    Canvas(high)->priority = 5;
    Canvas(high)->eat = MUI_EventHandlerRC_Eat;
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Group, MUIA_Group_Child, low, MUIA_Group_Child, high, TAG_DONE), TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    set(window, MUIA_Window_Open, TRUE);
    // The point (1, 1) lies in the upper child, low, yet high gets the event: handlers are chosen
    // by priority, not by what is under the pointer.
    mui::headless::MouseButton(window, 1, 1, SELECTDOWN);
    EXPECT_EQ(Canvas(high)->events, 1);
    EXPECT_EQ(Canvas(low)->events, 0);
    Canvas(high)->eat = 0;
    mui::headless::MouseButton(window, 1, 1, SELECTUP);
    // With eat cleared, the release passes through high and reaches low. That is low's first
    // event, as the press was stopped before it.
    EXPECT_EQ(Canvas(low)->events, 1);
    MUI_DisposeObject(app);
}

TEST(MuiWindow, AButtonReportsItsReleaseOnlyWhenReleasedOverIt)
{
    Fixture f = MakeWindow();
    set(f.window, MUIA_Window_Open, TRUE);
    Object* rec = muitest::NewRecorder();
    // The 2 is the number of values that follow the target: the method and its one argument. The
    // recorder is thus called whenever MUIA_Pressed turns FALSE.
    DoMethod(f.button, MUIM_Notify, MUIA_Pressed, FALSE, rec, 2, muitest::METHOD_Record, 1);
    mui::headless::Click(f.button);
    EXPECT_EQ(muitest::Recorder(rec)->recordCount, 1);
    mui::headless::MouseButton(f.window, _left(f.button) + 2, _top(f.button) + 2, SELECTDOWN);
    EXPECT_TRUE(XGET(f.button, MUIA_Selected));
    // The press began on the button but ends over the canvas: MUIA_Pressed goes back to FALSE
    // without a notification, so the count stays at the 1 from the full click.
    mui::headless::MouseButton(f.window, _left(f.canvas) + 2, _top(f.canvas) + 2, SELECTUP);
    EXPECT_EQ(muitest::Recorder(rec)->recordCount, 1);
    EXPECT_FALSE(XGET(f.button, MUIA_Pressed));
    MUI_DisposeObject(f.app);
    // The recorder belongs to no window, so it needs its own disposal. It goes last because the
    // button's notification still points to it.
    MUI_DisposeObject(rec);
}

TEST(MuiWindow, PagesShowTheActivePageOnlyAndChildrenCanJoinAnOpenWindow)
{
    mui::headless::Reset();
    Object* page0 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "zero", TAG_DONE);
    Object* page1 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "one", TAG_DONE);
    Object* pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, page0, MUIA_Group_Child, page1, TAG_DONE);
    Object* content = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, pages, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, content, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    set(window, MUIA_Window_Open, TRUE);
    EXPECT_TRUE(muiAreaData(page0)->mad_Flags & MADF_SHOWN);
    EXPECT_FALSE(muiAreaData(page1)->mad_Flags & MADF_SHOWN);
    set(pages, MUIA_Group_ActivePage, 1);
    EXPECT_FALSE(muiAreaData(page0)->mad_Flags & MADF_SHOWN);
    EXPECT_TRUE(muiAreaData(page1)->mad_Flags & MADF_SHOWN);

    Object* added = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "bar", TAG_DONE);
    // Children may be added to an open window between InitChange and ExitChange. The second call
    // sets up, lays out and shows the newcomer.
    DoMethod(content, MUIM_Group_InitChange);
    DoMethod(content, MUIM_Family_AddTail, added);
    EXPECT_FALSE(muiAreaData(added)->mad_Flags & MADF_SETUP);   // not before the change ends
    DoMethod(content, MUIM_Group_ExitChange);
    EXPECT_TRUE(muiAreaData(added)->mad_Flags & MADF_SHOWN);
    // content is horizontal, so a child added at the tail must land to the right of the pages,
    // which shows that the group was laid out again.
    EXPECT_GE(_left(added), _right(pages));
    MUI_DisposeObject(app);
}

TEST(MuiWindow, APageChosenWhileItsGroupIsHiddenIsTheOneShownLater)
{
    mui::headless::Reset();
    Object* inner0 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "inner zero", TAG_DONE);
    Object* inner1 = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "inner one, longer", TAG_DONE);
    Object* inner = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, inner0,
                                  MUIA_Group_Child, inner1, TAG_DONE);
    Object* first = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "first", TAG_DONE);
    Object* outer = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, first,
                                  MUIA_Group_Child, inner, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, outer, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    set(window, MUIA_Window_Open, TRUE);
    set(inner, MUIA_Group_ActivePage, 1);
    // inner is itself the hidden page of outer, so choosing its page 1 is remembered but must not
    // mark that page as shown.
    EXPECT_FALSE(muiAreaData(inner1)->mad_Flags & MADF_SHOWN);
    set(outer, MUIA_Group_ActivePage, 1);
    EXPECT_FALSE(muiAreaData(first)->mad_Flags & MADF_SHOWN);
    EXPECT_FALSE(muiAreaData(inner0)->mad_Flags & MADF_SHOWN);
    // Showing inner brings up the page chosen while it was hidden, not its first one.
    EXPECT_TRUE(muiAreaData(inner1)->mad_Flags & MADF_SHOWN);
    // Every page lies in its group's box, whichever was shown when it was laid out.
    EXPECT_GT(_width(inner1), 0);
    EXPECT_GE(_left(inner1), _left(inner));
    EXPECT_LE(_right(inner1), _right(inner));
    set(outer, MUIA_Group_ActivePage, 0);
    EXPECT_TRUE(muiAreaData(first)->mad_Flags & MADF_SHOWN);
    EXPECT_FALSE(muiAreaData(inner1)->mad_Flags & MADF_SHOWN);
    MUI_DisposeObject(app);
}

TEST(MuiWindow, PointerShapesAreKeptOnTheWindow)
{
    Fixture f = MakeWindow();
    set(f.window, MUIA_Window_Open, TRUE);
    // The attribute carries the Window pointer as an integer. It is read after opening, and the
    // structure is used here while the window stays open.
    Window* w = reinterpret_cast<Window*>(XGET(f.window, MUIA_Window_Window));
    ASSERT_NE(w, nullptr);
    SetWindowPointer(w, WA_PointerType, POINTERTYPE_RESIZE_DIAGONAL_FALLING, TAG_DONE);
    // The shape is set through the Window structure and read back through the MUI object, so both
    // must refer to the same state.
    EXPECT_EQ(XGET(f.window, MUIA_Window_PointerType), static_cast<IPTR>(POINTERTYPE_RESIZE_DIAGONAL_FALLING));
    SetWindowPointer(w, WA_PointerType, POINTERTYPE_NORMAL, TAG_DONE);
    EXPECT_EQ(w->PointerType, static_cast<ULONG>(POINTERTYPE_NORMAL));
    MUI_DisposeObject(f.app);
}
