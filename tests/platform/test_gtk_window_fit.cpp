// Windows on GTK open inside the screen with their menu bar: a window asked
// taller than the room below its top edge ends at the screen's bottom, one
// whose minimum does not fit there moves up, and one that fits keeps the
// place and size it was asked for.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

using namespace gtktest;

namespace {

class GtkWindowFitTest : public GtkTest {
protected:
    // The screen part windows may take, as the backend tells the layer.
    void ScreenRoom(int& width, int& height) { Backend().ScreenSize(width, height); }

    // A window with a menu bar around a probe area (at least 90 pixels
    // high), asked for at top with the given height.
    Object* OpenAt(LONG top, LONG height)
    {
        static NewMenu table[] = {
            {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
            {NM_ITEM, "Quit", "Q", 0, 0, reinterpret_cast<APTR>(9)},
            {NM_END, nullptr, nullptr, 0, 0, nullptr},
        };
        Object* probe = NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE);
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Fit window", MUIA_Window_LeftEdge, 40,
                                       MUIA_Window_TopEdge, top, MUIA_Window_Height, height, MUIA_Window_RootObject,
                                       probe, MUIA_Window_Menustrip, MUI_MakeObject(MUIO_MenustripNM, table, 0),
                                       TAG_DONE);
        app_ = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "GTKFIT", MUIA_Application_Window, window,
                             TAG_DONE);
        set(window, MUIA_Window_Open, TRUE);
        return window;
    }
};

TEST_F(GtkWindowFitTest, WindowsOpenInsideTheScreenWithTheirMenuBar)
{
    int screenW = 0, screenH = 0;
    ScreenRoom(screenW, screenH);
    ASSERT_GT(screenH, 300);
    struct Case {
        const char* what;
        LONG top, height;
        bool keepsTop, keepsHeight;
    } cases[] = {
        {"taller than the room below it", 100, screenH, true, false},
        {"its minimum below the bottom", screenH - 40, 150, false, true},
        {"fitting", 100, 200, true, true},
    };
    for (const Case& c : cases) {
        Object* window = OpenAt(c.top, c.height);
        ASSERT_TRUE(Mapped(window)) << c.what;
        Window* win = mui::WindowStruct(window);
        GtkWidget* top = GTK_WIDGET(View(window)->Toplevel());
        GdkWindow* gdkWindow = gtk_widget_get_window(top);
        int x = 0, y = 0;
        gdk_window_get_origin(gdkWindow, &x, &y);
        const int shownHeight = gtk_widget_get_allocated_height(top);
        EXPECT_GT(shownHeight, win->Height) << c.what << ": the menu bar is above the window's content";
        EXPECT_GE(y, 0) << c.what;
        EXPECT_LE(y + shownHeight, screenH) << c.what << ": the window ends on the screen";
        EXPECT_EQ(win->TopEdge == c.top, c.keepsTop) << c.what << ": top " << win->TopEdge;
        EXPECT_EQ(win->Height == c.height, c.keepsHeight) << c.what << ": height " << win->Height;
        EXPECT_EQ(XGET(window, MUIA_Window_Height), static_cast<IPTR>(win->Height)) << c.what;
        MUI_DisposeObject(app_);
        app_ = nullptr;
    }
}

// A window the program makes taller (a tool window showing a longer option
// bar) does not grow over the window below it: that one makes way.
TEST_F(GtkWindowFitTest, AWindowThatGrowsKeepsClearOfTheWindowBelowIt)
{
    Object* tall = MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 100, MUIA_FixHeight, 200, MUIA_ShowMe, FALSE, TAG_DONE);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child,
                                 MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, 100, MUIA_FixHeight, 40, TAG_DONE),
                                 MUIA_Group_Child, tall, TAG_DONE);
    Object* growing = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Options", MUIA_Window_LeftEdge, 40,
                                    MUIA_Window_TopEdge, 40, MUIA_Window_SizeGadget, FALSE, MUIA_Window_RootObject,
                                    root, TAG_DONE);
    app_ = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "GTKFIT", MUIA_Application_Window, growing, TAG_DONE);
    set(growing, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(growing));
    GdkRectangle top{};
    ASSERT_TRUE(View(growing)->FrameBox(top));
    const int below = top.y + top.height + 30;
    Object* lower = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Objects", MUIA_Window_LeftEdge, 40,
                                  MUIA_Window_TopEdge, below, MUIA_Window_Width, 200, MUIA_Window_Height, 150,
                                  MUIA_Window_RootObject, NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE),
                                  TAG_DONE);
    DoMethod(app_, OM_ADDMEMBER, lower);
    set(lower, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(lower));

    set(tall, MUIA_ShowMe, TRUE);
    GdkRectangle grown{}, made{};
    EXPECT_TRUE(RunUntil([&] {
        return View(growing)->FrameBox(grown) && View(lower)->FrameBox(made) && grown.height >= top.height + 200 &&
               made.y >= grown.y + grown.height;
    })) << "grown to " << grown.y + grown.height << ", the window below at " << made.y;
    EXPECT_EQ(made.x, 40) << "it makes way downwards only";

    // Near the bottom of the screen the window below gives up height instead.
    set(tall, MUIA_ShowMe, FALSE);
    const int tallHeight = grown.height;
    ASSERT_TRUE(RunUntil([&] {
        return View(growing)->FrameBox(top) && top.height < tallHeight - 150 &&
               gtk_widget_get_allocated_height(GTK_WIDGET(View(growing)->Toplevel())) < tallHeight - 150;
    }));
    int screenWidth = 0, screenHeight = 0;
    ScreenRoom(screenWidth, screenHeight);
    set(lower, MUIA_Window_Open, FALSE);
    set(lower, MUIA_Window_TopEdge, below);
    set(lower, MUIA_Window_Height, screenHeight - below - 20);
    set(lower, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(Mapped(lower));
    set(tall, MUIA_ShowMe, TRUE);
    EXPECT_TRUE(RunUntil([&] {
        return View(growing)->FrameBox(grown) && View(lower)->FrameBox(made) && grown.height >= top.height + 200 &&
               made.y >= grown.y + grown.height && made.y + made.height <= screenHeight;
    })) << "the window below reaches " << made.y + made.height << " of " << screenHeight;
    EXPECT_TRUE(RunUntil([&] { return mui::WindowStruct(lower)->Height + made.y <= screenHeight; }))
        << "the layer knows the shorter size";
}

} // namespace
