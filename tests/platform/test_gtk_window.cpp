// Windows on GTK: a custom area on the screen with the pixels the layer
// wrote, title, close request, activation, minimum size and the place kept
// across runs.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <cstdlib>
#include <string>

using namespace gtktest;

namespace {

class GtkWindowTest : public GtkTest {};

TEST_F(GtkWindowTest, CustomAreaShowsTheSurfacePixelsOnTheScreen)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    // No root was passed, so the window's root object is the probe area, which draws the mark
    // looked for below.
    Object* probe = reinterpret_cast<Object*>(XGET(window, MUIA_Window_RootObject));
    GtkWidget* area = WidgetOf(probe);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(GTK_IS_DRAWING_AREA(area));
    EXPECT_TRUE(gtk_widget_get_mapped(area));
    EXPECT_EQ(gtk_widget_get_allocated_width(area), _width(probe));
    EXPECT_EQ(gtk_widget_get_allocated_height(area), _height(probe));

    // The surface holds A, R, G, B bytes as written ...
    UBYTE back[4] = {};
    // Reads a single pixel, with 4 bytes per row of the target. back[0] is the alpha byte and is
    // left unchecked.
    ReadPixelArray(back, 0, 0, 4, mui::WindowRastPort(window), _mleft(probe) + kMarkX, _mtop(probe) + kMarkY, 1, 1,
                   RECTFMT_ARGB);
    EXPECT_EQ(back[1], 0x20);
    EXPECT_EQ(back[2], 0xc0);
    EXPECT_EQ(back[3], 0x40);
    // ... and the screen shows the pixel where it was written, the grey beside it.
    ULONG rgb = 0;
    // The screen follows the surface with a delay, so the pixel is polled until it has the bytes
    // 20 c0 40 found above.
    ASSERT_TRUE(RunUntil([&] { return ScreenPixel(window, _mleft(probe) + kMarkX, _mtop(probe) + kMarkY, rgb) && rgb == 0x20c040; }))
        << std::hex << rgb;
    // The neighbour must show the background, so a picture shifted or scaled by even one pixel
    // fails. The mask drops the byte above the 24 colour bits.
    ASSERT_TRUE(ScreenPixel(window, _mleft(probe) + kMarkX + 1, _mtop(probe) + kMarkY, rgb));
    EXPECT_EQ(rgb, PenColor(5) & 0xffffff);
}

TEST_F(GtkWindowTest, RedrawOfAnAreaReachesTheScreen)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    Object* probe = reinterpret_cast<Object*>(XGET(window, MUIA_Window_RootObject));
    RastPort* rp = mui::WindowRastPort(window);
    // With the pen mode off, the value is taken as a colour and not as a pen number.
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, 0x0000ff, TAG_DONE);
    // RectFill includes both corners: 20 to 29 is ten pixels, the 10 by 10 box passed to Present.
    RectFill(rp, _mleft(probe) + 20, _mtop(probe) + 20, _mleft(probe) + 29, _mtop(probe) + 29);
    // RectFill changes the surface only; Present brings that part to the screen. The casts are
    // needed because braces do not allow narrowing to WORD.
    mui::CurrentBackend().Present(window, IBox{static_cast<WORD>(_mleft(probe) + 20), static_cast<WORD>(_mtop(probe) + 20), 10, 10});
    ULONG rgb = 0;
    EXPECT_TRUE(RunUntil([&] { return ScreenPixel(window, _mleft(probe) + 25, _mtop(probe) + 25, rgb) && rgb == 0x0000ff; }))
        << std::hex << rgb;
}

TEST_F(GtkWindowTest, TitleCloseRequestAndActivation)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    GtkWindow* top = View(window)->Toplevel();
    EXPECT_STREQ(gtk_window_get_title(top), "Probe window");
    set(window, MUIA_Window_Title, "Caf\xe9");   // catalog texts are ISO 8859-1
    // The byte e9 of ISO 8859-1 becomes c3 a9 in the UTF-8 that GTK expects.
    EXPECT_STREQ(gtk_window_get_title(top), "Caf\xc3\xa9");

    Object* flag = MUI_NewObject(MUIC_Notify, TAG_DONE);
    DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, flag, 3, MUIM_Set, MUIA_UserData, 1);
    GdkEvent* del = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops a reference to the event's window, so the event must be given one of
    // its own.
    del->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(top))));
    gtk_main_do_event(del);
    gdk_event_free(del);
    Drain();
    EXPECT_EQ(XGET(flag, MUIA_UserData), 1u);
    // GTK destroys a window on a delete event unless a handler stops it. Here the notification
    // only sets the flag, so the window must still be open.
    EXPECT_TRUE(XGET(window, MUIA_Window_Open)) << "the program closes the window, not the window manager";
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(top)));
    MUI_DisposeObject(flag);

    EXPECT_TRUE(RunUntil([&] { return gtk_window_is_active(top); }));
    EXPECT_TRUE(XGET(window, MUIA_Window_Activate));
}

// The test display has no window manager: nothing but the program itself
// moves the keyboard to a window the user clicks.
TEST_F(GtkWindowTest, AClickInAWindowGivesItTheKeyboard)
{
    Object* first = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(first));
    Object* field = MUI_NewObject(MUIC_String, MUIA_String_Contents, "", TAG_DONE);
    // Placed away from the first window, so that the click lands in this one.
    Object* second = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Second", MUIA_Window_LeftEdge, 700,
                                   MUIA_Window_TopEdge, 400, MUIA_Window_RootObject, field, TAG_DONE);
    DoMethod(app_, OM_ADDMEMBER, second);
    set(second, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(second));
    GtkWindow* firstTop = View(first)->Toplevel();
    GtkWindow* secondTop = View(second)->Toplevel();
    gtk_window_present(firstTop);
    // The first window must be the active one beforehand, otherwise the second could pass without
    // the click having done anything.
    ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(firstTop) && !gtk_window_is_active(secondTop); }));

    GtkWidget* entry = WidgetOf(field);
    ASSERT_NE(entry, nullptr);
    // Lets the X server finish the requests sent so far before the entry's position is asked for.
    gdk_display_sync(gdk_display_get_default());
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(entry), &ox, &oy);
    GtkAllocation a{};
    gtk_widget_get_allocation(entry, &a);
    // A widget without a GDK window of its own reports its parent's, and its allocation is
    // relative to that. The offset must then be added to reach the entry itself.
    if (!gtk_widget_get_has_window(entry)) {
        ox += a.x;
        oy += a.y;
    }
    // Aims at the middle: an entry of 100 by 30 at 710,420 is clicked at 760,435. With --sync the
    // click waits until the pointer has moved.
    const std::string click = "xdotool mousemove --sync " + std::to_string(ox + a.width / 2) + " " +
                              std::to_string(oy + a.height / 2) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    EXPECT_TRUE(RunUntil([&] { return gtk_window_is_active(secondTop) != FALSE; })) << "the clicked window is active";
    EXPECT_TRUE(XGET(second, MUIA_Window_Activate));
    ASSERT_EQ(std::system("xdotool type --delay 20 ab"), 0);
    EXPECT_TRUE(RunUntil([&] {
        const char* text = reinterpret_cast<const char*>(XGET(field, MUIA_String_Contents));
        // The contents may be null, which std::string can't be built from.
        return text && std::string(text) == "ab";
    })) << "typing goes into the clicked field";
}

// A window that becomes active with the pointer already inside it (a click
// into it) tells the layer where the pointer is: what watches for the
// pointer to come back and leave again (auto-activation) must know.
TEST_F(GtkWindowTest, AWindowActivatedWithThePointerInsideReportsIt)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    Object* root = reinterpret_cast<Object*>(XGET(window, MUIA_Window_RootObject));
    Object* other = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Other", MUIA_Window_LeftEdge, 900,
                                  MUIA_Window_TopEdge, 600, MUIA_Window_RootObject,
                                  MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 80, MUIA_FixHeight, 40, TAG_DONE),
                                  TAG_DONE);
    DoMethod(app_, OM_ADDMEMBER, other);
    set(other, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(other));
    GtkWindow* top = View(window)->Toplevel();
    // Takes the activation away from the window under test, so that it can be given back below
    // with the pointer already inside.
    gtk_window_present(View(other)->Toplevel());
    ASSERT_TRUE(RunUntil([&] { return !gtk_window_is_active(top); }));
    int ox = 0, oy = 0;
    View(window)->ContentOrigin(ox, oy);
    const std::string move = "xdotool mousemove --sync " + std::to_string(ox + 30) + " " + std::to_string(oy + 20);
    // The pointer goes to 30,20 within the content while the window is inactive.
    ASSERT_EQ(std::system(move.c_str()), 0);
    Drain();
    // Forgets what the move itself reported. The pointer rests from here on, so the position
    // awaited below has to come with the activation.
    ProbeInput(root).clear();

    gtk_window_present(top);
    ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(top) != FALSE; }));
    EXPECT_TRUE(RunUntil([&] {
        for (const RecordedInput& in : ProbeInput(root)) {
            if (in.cls == IDCMP_MOUSEMOVE && in.x == 30 && in.y == 20)
                return true;
        }
        return false;
    })) << "the pointer's place inside";
}

TEST_F(GtkWindowTest, MinimumSizeComesFromTheLayersMeasure)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    GtkWindow* top = View(window)->Toplevel();
    // Asks for far less than the minimum. The resize takes effect later, so the test first waits
    // for the area to shrink and then checks that it stopped at 160 by 90 or above.
    gtk_window_resize(top, 20, 20);
    Drain();
    Object* probe = reinterpret_cast<Object*>(XGET(window, MUIA_Window_RootObject));
    ASSERT_TRUE(RunUntil([&] { return _width(probe) <= 170; }));
    EXPECT_GE(_width(probe), 160);
    EXPECT_GE(_height(probe), 90);
    // A bigger window lays the layer out again and gives the area the room.
    gtk_window_resize(top, 400, 300);
    EXPECT_TRUE(RunUntil([&] { return _width(probe) == 400 && _height(probe) == 300; }))
        << _width(probe) << "x" << _height(probe);
    // The layer's box and the widget's allocation are updated separately, so the widget is awaited
    // as well.
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_allocated_width(WidgetOf(probe)) == 400; }));
}

TEST_F(GtkWindowTest, PlaceIsKeptPerWindowIdAcrossRuns)
{
    // The id is the key under which the place is kept; both runs have to use the same one.
    Object* window = OpenWindowWith(nullptr, 0x54455354);
    ASSERT_TRUE(Mapped(window));
    gtk_window_move(View(window)->Toplevel(), 123, 77);
    gtk_window_resize(View(window)->Toplevel(), 300, 200);
    Window* win = mui::WindowStruct(window);
    // Waits until the layer knows the new place, because the application is disposed right after.
    ASSERT_TRUE(RunUntil([&] { return win->LeftEdge == 123 && win->TopEdge == 77 && win->Width == 300; }));
    MUI_DisposeObject(app_);
    // Clears the pointer, which would otherwise still lead to the disposed application.
    app_ = nullptr;

    // A new run: a new backend and application, nothing remembered in the layer.
    mui::SetBackend(mui::gtk::MakeGtkBackend());
    window = OpenWindowWith(nullptr, 0x54455354);
    ASSERT_TRUE(Mapped(window));
    // Fetched again, as the earlier structure belonged to the window disposed with the first
    // application.
    win = mui::WindowStruct(window);
    EXPECT_EQ(win->LeftEdge, 123);
    EXPECT_EQ(win->TopEdge, 77);
    EXPECT_EQ(win->Width, 300);
    EXPECT_EQ(win->Height, 200);

    // A second window of the id, while the first is open, cascades from it
    // instead of opening at the remembered place over it.
    Object* second = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Second", MUIA_Window_ID, 0x54455354,
                                   MUIA_Window_RootObject, NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE),
                                   TAG_DONE);
    DoMethod(app_, OM_ADDMEMBER, second);
    set(second, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(second));
    int x = 0, y = 0;
    gtk_window_get_position(View(second)->Toplevel(), &x, &y);
    // The cascade step is 30 pixels each way: 123 + 30 = 153 and 77 + 30 = 107.
    EXPECT_EQ(x, 153);
    EXPECT_EQ(y, 107);
}

} // namespace
