// Input on GTK: clicks, keys and the wheel over a custom area reach it as
// the layer's input messages in window coordinates; ticks reach the active
// window; nothing reaches it while a modal dialog runs; pointer shapes.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"
#include "platform/RawKeys.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdlib>

using namespace gtktest;

namespace {

// OpenProbe puts a recording area in a window, a test sends it GTK events, and Last searches what
// the area recorded. A test that builds its own window has to set probe_ before it calls Last.
class GtkInputTest : public GtkTest {
protected:
    Object* OpenProbe()
    {
        window_ = OpenWindowWith(nullptr);
        // These checks are EXPECT and not ASSERT because ASSERT returns without a value, which a
        // function returning Object* does not allow. After a failure here the test goes on.
        EXPECT_TRUE(Mapped(window_));
        probe_ = reinterpret_cast<Object*>(XGET(window_, MUIA_Window_RootObject));
        // Mapped is not enough: keys and ticks go to the active window, so wait until the window
        // manager has made it active.
        EXPECT_TRUE(RunUntil([&] { return gtk_window_is_active(View(window_)->Toplevel()); }));
        return probe_;
    }

    // Answers the newest message of this class and code, or null when there is none. The pointer
    // leads into the probe's own record, so use it before that record is cleared or more input is
    // sent.
    const RecordedInput* Last(ULONG cls, UWORD code)
    {
        const auto& in = ProbeInput(probe_);
        auto it = std::find_if(in.rbegin(), in.rend(), [&](const RecordedInput& r) { return r.cls == cls && r.code == code; });
        return it == in.rend() ? nullptr : &*it;
    }

    Object* window_ = nullptr;
    Object* probe_ = nullptr;
};

TEST_F(GtkInputTest, ClickOnTheAreaArrivesAsButtonMessagesInWindowCoordinates)
{
    OpenProbe();
    GtkWidget* area = WidgetOf(probe_);
    Click(area, 30, 20);
    const RecordedInput* down = Last(IDCMP_MOUSEBUTTONS, SELECTDOWN);
    const RecordedInput* up = Last(IDCMP_MOUSEBUTTONS, SELECTUP);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    // The click is given relative to the widget, the message relative to the window: with the
    // area's left edge at 4, a click at 30 has to arrive as 34.
    EXPECT_EQ(down->x, _left(probe_) + 30);
    EXPECT_EQ(down->y, _top(probe_) + 20);
    // The qualifier describes the buttons after the event, so the press carries the left button
    // bit and the release no longer does.
    EXPECT_TRUE(down->qualifier & IEQUALIFIER_LEFTBUTTON);
    EXPECT_FALSE(up->qualifier & IEQUALIFIER_LEFTBUTTON);

    Click(area, 40, 25, 3);   // the right button opens the context menu instead
    EXPECT_EQ(Last(IDCMP_MOUSEBUTTONS, MENUDOWN), nullptr);
}

TEST_F(GtkInputTest, KeysArriveAsRawKeysWithQualifiers)
{
    OpenProbe();
    GtkWidget* area = WidgetOf(probe_);
    Click(area, 10, 10);   // the area takes the keys after a click
    // A raw key names the key and not the character: a and A both expect RAWKEY_A, and only the
    // qualifier tells them apart.
    struct Case {
        guint keyval;
        GdkModifierType modifiers;
        UWORD code;
        UWORD qualifier;
    } cases[] = {
        {GDK_KEY_a, static_cast<GdkModifierType>(0), RAWKEY_A, 0},
        {GDK_KEY_A, GDK_SHIFT_MASK, RAWKEY_A, IEQUALIFIER_LSHIFT},
        {GDK_KEY_Escape, static_cast<GdkModifierType>(0), RAWKEY_ESCAPE, 0},
        {GDK_KEY_Delete, static_cast<GdkModifierType>(0), RAWKEY_DELETE, 0},
        {GDK_KEY_Left, GDK_CONTROL_MASK, RAWKEY_LEFT, IEQUALIFIER_CONTROL},
        {GDK_KEY_7, static_cast<GdkModifierType>(0), RAWKEY_7, 0},
    };
    for (const Case& c : cases) {
        // Without this the second row could pass on the message of the first, as both look for
        // RAWKEY_A.
        ProbeInput(probe_).clear();
        Key(area, c.keyval, c.modifiers);
        const RecordedInput* press = Last(IDCMP_RAWKEY, c.code);
        // A release has the code of its press with the up prefix added. The cast is needed because
        // the or yields an int.
        const RecordedInput* release = Last(IDCMP_RAWKEY, static_cast<UWORD>(c.code | IECODE_UP_PREFIX));
        ASSERT_NE(press, nullptr) << gdk_keyval_name(c.keyval);
        ASSERT_NE(release, nullptr) << gdk_keyval_name(c.keyval);
        // Only the shift and control bits are compared, so rows with 0 demand that neither is set
        // while other qualifier bits may be.
        EXPECT_EQ(press->qualifier & (IEQUALIFIER_SHIFT | IEQUALIFIER_CONTROL), c.qualifier) << gdk_keyval_name(c.keyval);
    }
}

TEST_F(GtkInputTest, WheelArrivesAsRawKeys)
{
    OpenProbe();
    GtkWidget* area = WidgetOf(probe_);
    for (GdkScrollDirection direction : {GDK_SCROLL_UP, GDK_SCROLL_DOWN}) {
        GdkEvent* scroll = gdk_event_new(GDK_SCROLL);
        GdkWindow* gw = gtk_widget_get_window(area);
        // gdk_event_free drops a reference to the event's window, so the event must be given one
        // of its own.
        scroll->scroll.window = GDK_WINDOW(g_object_ref(gw));
        scroll->scroll.direction = direction;
        scroll->scroll.x = 12;
        scroll->scroll.y = 14;
        int ox = 0, oy = 0;
        gdk_window_get_origin(gw, &ox, &oy);
        // The root position has to agree with the position in the window: with the origin at 200,
        // x is 12 and x_root 212.
        scroll->scroll.x_root = ox + 12;
        scroll->scroll.y_root = oy + 14;
        // A new event has no device, and GTK asks the event for one while it finds the widget to
        // deliver it to.
        gdk_event_set_device(scroll, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(scroll);
        gdk_event_free(scroll);
    }
    const RecordedInput* up = Last(IDCMP_RAWKEY, RAWKEY_WHEEL_UP);
    ASSERT_NE(up, nullptr);
    EXPECT_NE(Last(IDCMP_RAWKEY, RAWKEY_WHEEL_DOWN), nullptr);
    // The wheel comes as a key message but still carries the pointer's position, shifted to window
    // coordinates as for a click.
    EXPECT_EQ(up->x, _left(probe_) + 12);
    EXPECT_EQ(up->y, _top(probe_) + 14);
}

TEST_F(GtkInputTest, PointerMovesArriveAndTicksReachTheActiveWindow)
{
    OpenProbe();
    GtkWidget* area = WidgetOf(probe_);
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &ox, &oy);
    // This moves the real pointer, so the position is in screen coordinates. With --sync the
    // command returns only once the pointer has moved.
    std::string move = "xdotool mousemove --sync " + std::to_string(ox + 50) + " " + std::to_string(oy + 33);
    ASSERT_EQ(std::system(move.c_str()), 0);
    // The move comes back through the X server some time later. Comparing the position as well
    // keeps an earlier move from being taken for this one.
    EXPECT_TRUE(RunUntil([&] {
        const RecordedInput* m = Last(IDCMP_MOUSEMOVE, IECODE_NOBUTTON);
        return m && m->x == _left(probe_) + 50 && m->y == _top(probe_) + 33;
    }));
    // Ticks come from the backend's timer while the window is active.
    ULONG dummy = 0;
    // Each check first gives the application a turn with NewInput and then looks for a tick, until
    // one is there or the time runs out.
    EXPECT_TRUE(RunUntil([&] {
        DoMethod(app_, MUIM_Application_NewInput, &dummy);
        return Last(IDCMP_INTUITICKS, 0) != nullptr;
    }));
}

// GDK turns a move from one widget's window into another's into crossing
// events alone: the first move off a button onto the area is such a move.
TEST_F(GtkInputTest, TheFirstMoveOffAButtonOntoTheAreaArrives)
{
    Object* button = MUI_MakeObject(MUIO_Button, "Tool");
    // Built by hand and not by OpenProbe, as the area needs a button beside it. Setting probe_
    // lets Last work as in the other tests.
    probe_ = NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, button, MUIA_Group_Child,
                                 probe_, TAG_DONE);
    window_ = OpenWindowWith(root);
    ASSERT_TRUE(Mapped(window_));
    // Puts the pointer on the button, so that the next move crosses from one widget's window into
    // the other's.
    RealClick(WidgetOf(button), 5, 5);
    GtkWidget* area = WidgetOf(probe_);
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &ox, &oy);
    ProbeInput(probe_).clear();
    // The record is not cleared between the rounds; the target shifts instead, from 20 to 21, so
    // the second round cannot pass on the first one's message.
    for (int step = 0; step < 2; ++step) {
        // Onto the area in one move; then back onto the button for another round.
        const std::string move = "xdotool mousemove --sync " + std::to_string(ox + 20 + step) + " " +
                                 std::to_string(oy + 15);
        ASSERT_EQ(std::system(move.c_str()), 0);
        EXPECT_TRUE(RunUntil([&] {
            const RecordedInput* m = Last(IDCMP_MOUSEMOVE, IECODE_NOBUTTON);
            return m && m->x == _left(probe_) + 20 + step && m->y == _top(probe_) + 15;
        }, 1000)) << "move " << step << " onto the area did not arrive";
        // Without going back, the next move would stay inside the area and be a plain motion,
        // which is not the case under test.
        RealClick(WidgetOf(button), 5, 5);
    }
}

TEST_F(GtkInputTest, NothingReachesTheWindowWhileAModalDialogRuns)
{
    OpenProbe();
    GtkWidget* area = WidgetOf(probe_);
    size_t before = 0;
    int answer = -2;
    auto whileOpen = [&] {
        // Inside the dialog's own loop: a click on the area and some ticks.
        before = ProbeInput(probe_).size();
        Click(area, 10, 10);
        // The condition never holds, so the loop runs for its full time and any tick or late click
        // has the chance to arrive.
        RunUntil([] { return false; }, 350);
        // The caller owns the list but not the windows in it, so only the list is freed.
        GList* tops = gtk_window_list_toplevels();
        for (GList* l = tops; l; l = l->next) {
            if (GTK_IS_DIALOG(l->data))
                gtk_dialog_response(GTK_DIALOG(l->data), 1);
        }
        g_list_free(tops);
    };
    // The timer can fire only once MUI_Request runs its loop, since that call blocks until the
    // dialog is answered. For the same reason the local lambda is still alive when its address is
    // used. Removing the source makes it fire once.
    guint source = g_timeout_add(50, [](gpointer data) -> gboolean {
        (*static_cast<decltype(whileOpen)*>(data))();
        return G_SOURCE_REMOVE;
    }, &whileOpen);
    answer = MUI_Request(app_, window_, 0, nullptr, "One|Two|Three", "Question?");
    (void)source;
    // Response 1 was sent, and the request has to answer 2. The start value -2 shows that the
    // answer was really set.
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(ProbeInput(probe_).size(), before);
}

TEST_F(GtkInputTest, PointerShapesBecomeCursorsOnTheArea)
{
    OpenProbe();
    // SetWindowPointer takes the window structure, not the MUI object that window_ holds.
    Window* win = mui::WindowStruct(window_);
    GdkWindow* gw = gtk_widget_get_window(WidgetOf(probe_));
    EXPECT_EQ(gdk_window_get_cursor(gw), nullptr);
    // The cursors still belong to GDK: they are only compared here and must not be released.
    std::vector<GdkCursor*> seen;
    for (ULONG type : {6u, 9u, 10u, 11u, 12u, 13u, 14u}) {
        SetWindowPointer(win, WA_PointerType, type, TAG_DONE);
        GdkCursor* cursor = gdk_window_get_cursor(gw);
        ASSERT_NE(cursor, nullptr) << type;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), cursor), seen.end()) << "type " << type << " has its own shape";
        seen.push_back(cursor);
    }
    // The normal pointer takes the area's cursor away, so null is expected again, as at the start,
    // and not some arrow cursor.
    SetWindowPointer(win, WA_PointerType, POINTERTYPE_NORMAL, TAG_DONE);
    EXPECT_EQ(gdk_window_get_cursor(gw), nullptr);
}

} // namespace
