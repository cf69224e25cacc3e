/*
 * Installs the GTK backend around each test, supplies a probe area whose dispatcher logs what
 * reaches it, and drives windows with events made by GDK or sent through the X server. The
 * dispatcher and the public accessors share maps keyed by object, so a test reads a probe's log
 * without touching its instance data. Whatever waits here pumps GLib's default context itself.
 * SetUp takes a file lock for the display and TearDown gives it back last; the window helpers need
 * the application that OpenWindowWith makes in between.
 */
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gtktest {

namespace {

// The window gets this node by address in MUIM_Setup and is given the same address again in
// MUIM_Cleanup, so it lives in the instance data and not on the stack.
struct ProbeData {
    MUI_EventHandlerNode node;
};

std::map<Object*, std::vector<RecordedInput>>& Inputs()
{
    static std::map<Object*, std::vector<RecordedInput>> inputs;
    return inputs;
}

std::map<Object*, int>& ContextMenus()
{
    static std::map<Object*, int> counts;
    return counts;
}

std::map<Object*, Object*>& ContextChoices()
{
    static std::map<Object*, Object*> choices;
    return choices;
}

IPTR ProbeDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The probe's own tag stands first and TAG_MORE chains to the caller's list. The instance
        // data is not touched here, so a failed creation can be passed on as null.
        Object* made = DoSuperNew(cl, obj, MUIA_ContextMenu, TRUE, TAG_MORE,
                                  reinterpret_cast<opSet*>(msg)->ops_AttrList);
        return reinterpret_cast<IPTR>(made);
    }
    case OM_DISPOSE:
        // A later probe may be allocated at the same address; with the entries left in place it
        // would start with this one's log, count and choice.
        Inputs().erase(obj);
        ContextMenus().erase(obj);
        ContextChoices().erase(obj);
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // Added on top of what the superclass has put in, so this must follow the super call: at
        // least 160x90 and by default 200x120 more than the superclass asks for.
        mm->MinWidth += 160;
        mm->MinHeight += 90;
        mm->DefWidth += 200;
        mm->DefHeight += 120;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MaxHeight += MUI_MAXMAX;
        return 0;
    }
    case MUIM_Setup: {
        // When the superclass fails, the probe leaves before it has registered a handler, so
        // nothing has to be undone.
        if (!DoSuperMethodA(cl, obj, msg))
            return FALSE;
        auto* d = static_cast<ProbeData*>(INST_DATA(cl, obj));
        d->node = MUI_EventHandlerNode{0, 0, 0, obj, cl, IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_RAWKEY | IDCMP_INTUITICKS};
        DoMethod(_win(obj), MUIM_Window_AddEventHandler, &d->node);
        return TRUE;
    }
    case MUIM_Cleanup: {
        auto* d = static_cast<ProbeData*>(INST_DATA(cl, obj));
        // The reverse of MUIM_Setup: the handler goes first, because _win(obj) may be used only
        // until the superclass has cleaned up.
        DoMethod(_win(obj), MUIM_Window_RemEventHandler, &d->node);
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_HandleEvent: {
        IntuiMessage* m = reinterpret_cast<MUIP_HandleEvent*>(msg)->imsg;
        // The fields are copied, as the message belongs to its sender. Returning 0 leaves the
        // event uneaten, so other handlers still get it.
        Inputs()[obj].push_back(RecordedInput{m->Class, m->Code, m->Qualifier, m->MouseX, m->MouseY});
        return 0;
    }
    case MUIM_Draw: {
        DoSuperMethodA(cl, obj, msg);
        RastPort* rp = _rp(obj);
        SetAPen(rp, 5);
        RectFill(rp, _mleft(obj), _mtop(obj), _mright(obj), _mbottom(obj));
        const ULONG pixel = kMarkColor;
        // Shifting gives the byte order A, R, G, B on any host: 0xff20c040 becomes ff, 20, c0, 40.
        // The pixel is written after the fill, which would otherwise cover it.
        const UBYTE bytes[4] = {UBYTE(pixel >> 24), UBYTE(pixel >> 16), UBYTE(pixel >> 8), UBYTE(pixel)};
        WritePixelArray(bytes, 0, 0, 4, rp, _mleft(obj) + kMarkX, _mtop(obj) + kMarkY, 1, 1, RECTFMT_ARGB);
        return 0;
    }
    case MUIM_ContextMenuAdd: {
        ++ContextMenus()[obj];
        Object* strip = reinterpret_cast<MUIP_ContextMenuAdd*>(msg)->menustrip;
        Object* menu = MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Probe", TAG_DONE);
        // The user data 7 lets a test recognise the item. Each add passes ownership upwards: the
        // item to the menu, the menu to the strip.
        DoMethod(menu, OM_ADDMEMBER, MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Break", MUIA_UserData, 7, TAG_DONE));
        DoMethod(strip, OM_ADDMEMBER, menu);
        return 0;
    }
    case MUIM_ContextMenuChoice:
        ContextChoices()[obj] = reinterpret_cast<MUIP_ContextMenuChoice*>(msg)->item;
        return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

// The condition is tested before the first iteration, so one that already holds dispatches
// nothing. Iterations do not block; an idle loop sleeps 2 ms instead, so the limit is noticed even
// when no event comes. done() runs once a round and must bear repetition.
bool RunUntil(const std::function<bool()>& done, int limitMilliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Drain()
{
    // Sources that keep re-arming themselves could stay pending for good, so the count is capped
    // and work may be left over afterwards.
    for (int i = 0; i < 200 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

MUI_CustomClass* ProbeClass()
{
    static MUI_CustomClass* cl = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(ProbeData), ProbeDispatcher);
    return cl;
}

// Asking for an unknown probe creates an empty log. The reference survives the arrival of other
// probes, as map nodes do not move, but not the disposal of this one.
std::vector<RecordedInput>& ProbeInput(Object* probe)
{
    return Inputs()[probe];
}

int& ProbeContextMenus(Object* probe)
{
    return ContextMenus()[probe];
}

// Null until a choice has been made; the reference lets a test set it back.
Object*& ProbeContextChoice(Object* probe)
{
    return ContextChoices()[probe];
}

void GtkTest::SetUp()
{
    // The file chooser keeps its settings; the tests keep them in memory.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // The skip returns from SetUp, but TearDown still runs; it then finds settings_ empty and
    // lockFile_ at -1 and leaves both alone.
    if (!mui::gtk::GtkAvailable())
        GTEST_SKIP() << "no display for GTK";
    // Process id and test name keep programs running side by side out of each other's settings;
    // leftovers under the same name are removed before use.
    settings_ = (std::filesystem::temp_directory_path() /
                 ("gtk-settings-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    std::filesystem::remove_all(settings_);
    setenv("PENUMBRIX_ENVARC_DIR", (settings_ + "/envarc").c_str(), 1);
    setenv("PENUMBRIX_ENV_DIR", (settings_ + "/env").c_str(), 1);
    // ctest runs test programs side by side on one display: windows of two
    // tests would take the focus and the pointer from each other.
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    // The display becomes part of a file name: ":0" turns into "_0", and a slash would otherwise
    // name a directory.
    for (char& c : display) {
        if (c == '/' || c == ':')
            c = '_';
    }
    lockFile_ = open(("/tmp/penumbrix-gtk-tests" + display + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Blocks until the other holder lets go. The kernel drops the lock when a process ends, and
    // O_CLOEXEC keeps programs started by the test from holding it on.
    if (lockFile_ >= 0)
        flock(lockFile_, LOCK_EX);
    mui::SetBackend(mui::gtk::MakeGtkBackend());
}

void GtkTest::TearDown()
{
    // The application takes its windows with it, and goes while the backend they were made on is
    // still installed.
    if (app_)
        MUI_DisposeObject(app_);
    app_ = nullptr;
    if (mui::gtk::GtkBackend::Current())
        mui::headless::Reset();
    unsetenv("PENUMBRIX_ENVARC_DIR");
    unsetenv("PENUMBRIX_ENV_DIR");
    if (!settings_.empty())
        std::filesystem::remove_all(settings_);
    // Released after the windows are gone, so the next test finds the display free of them.
    if (lockFile_ >= 0) {
        flock(lockFile_, LOCK_UN);
        close(lockFile_);
        lockFile_ = -1;
    }
}

// Call it once in a test: app_ keeps only the latest application, and TearDown disposes of that
// one. Without a menu strip its tag becomes TAG_IGNORE, which skips the null value and lets the
// list go on.
Object* GtkTest::OpenWindowWith(Object* root, ULONG windowID, Object* menustrip)
{
    if (!root)
        root = NewObject(ProbeClass()->mcc_Class, nullptr, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Title, "Probe window", MUIA_Window_ID, windowID,
                                   MUIA_Window_LeftEdge, 40, MUIA_Window_TopEdge, 40, MUIA_Window_RootObject, root,
                                   menustrip ? Tag(MUIA_Window_Menustrip) : Tag(TAG_IGNORE), menustrip, TAG_DONE);
    app_ = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "GTKTEST", MUIA_Application_Window, window, TAG_DONE);
    set(window, MUIA_Window_Open, TRUE);
    return window;
}

GtkWidget* GtkTest::WidgetOf(Object* obj)
{
    mui::gtk::GtkMirror* mirror = Backend().MirrorFor(obj);
    return mirror ? mirror->Widget() : nullptr;
}

bool GtkTest::Mapped(Object* window)
{
    mui::gtk::GtkWindowView* view = View(window);
    if (!view)
        return false;
    GtkWidget* top = GTK_WIDGET(view->Toplevel());
    // Being mapped is not enough, as the final size may come later; so the allocated height must
    // also reach the window's, and no work may be pending.
    return RunUntil([&] {
        Window* win = mui::WindowStruct(window);
        GtkWidget* content = gtk_bin_get_child(GTK_BIN(top));
        return gtk_widget_get_mapped(top) && win && content &&
               gtk_widget_get_allocated_height(top) >= win->Height && !g_main_context_pending(nullptr);
    });
}

// Draining lets GTK draw, and the sync waits until the server has handled those requests. The read
// is from the root window, so anything lying on top is seen instead. On failure rgb stays as it
// was.
bool GtkTest::ScreenPixel(Object* window, int x, int y, ULONG& rgb)
{
    mui::gtk::GtkWindowView* view = View(window);
    if (!view)
        return false;
    Drain();
    gdk_display_sync(gdk_display_get_default());
    int ox = 0, oy = 0;
    view->ContentOrigin(ox, oy);
    GdkWindow* rootWindow = gdk_get_default_root_window();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(rootWindow, ox + x, oy + y, 1, 1);
    if (!pixbuf)
        return false;
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    rgb = (ULONG(p[0]) << 16) | (ULONG(p[1]) << 8) | ULONG(p[2]);
    g_object_unref(pixbuf);
    return true;
}

namespace {

GdkDevice* Pointer()
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

GdkDevice* Keyboard()
{
    return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
}

// Takes over the event and frees it. A new GDK event carries no device, so one is set before GTK
// dispatches it.
void Put(GdkEvent* event, GdkDevice* device)
{
    gdk_event_set_device(event, device);
    gtk_main_do_event(event);
    gdk_event_free(event);
    Drain();
}

} // namespace

// The widget must be realized. For one without its own window, the allocation is added: at (30,
// 10) in its parent, a click at (5, 5) goes to (35, 15).
void GtkTest::Click(GtkWidget* widget, int x, int y, guint button)
{
    GdkWindow* target = gtk_widget_get_window(widget);
    GtkAllocation a{};
    gtk_widget_get_allocation(widget, &a);
    // A widget without a window of its own lies in its parent's.
    int wx = gtk_widget_get_has_window(widget) ? x : x + a.x;
    int wy = gtk_widget_get_has_window(widget) ? y : y + a.y;
    int ox = 0, oy = 0;
    gdk_window_get_origin(target, &ox, &oy);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* e = gdk_event_new(type);
        // gdk_event_free drops a reference to the window, so the event needs its own.
        e->button.window = GDK_WINDOW(g_object_ref(target));
        e->button.time = GDK_CURRENT_TIME;
        e->button.x = wx;
        e->button.y = wy;
        e->button.x_root = ox + wx;
        e->button.y_root = oy + wy;
        e->button.button = button;
        // The state tells what was held before the event: nothing at the press, the button itself
        // at the release. The masks are those of buttons 1 and 3.
        e->button.state = type == GDK_BUTTON_RELEASE ? (button == 1 ? GDK_BUTTON1_MASK : GDK_BUTTON3_MASK) : 0;
        Put(e, Pointer());
    }
}

// The widget only selects the toplevel; GTK passes the key on to whatever has the focus there, so
// set the focus first.
void GtkTest::Key(GtkWidget* widget, guint keyval, GdkModifierType modifiers)
{
    GdkWindow* target = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 hardware = 0;
    // Takes the first key that yields the symbol; a symbol missing from the keymap keeps code 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &count) &&
        count > 0)
        hardware = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* e = gdk_event_new(type);
        e->key.window = GDK_WINDOW(g_object_ref(target));
        e->key.time = GDK_CURRENT_TIME;
        e->key.keyval = keyval;
        e->key.state = modifiers;
        e->key.hardware_keycode = hardware;
        gunichar c = gdk_keyval_to_unicode(keyval);
        gchar text[8] = {};
        // Keys without a printable character keep an empty string. g_unichar_to_utf8 writes no
        // terminator; the zeroed buffer supplies it.
        if (c >= 0x20)
            g_unichar_to_utf8(c, text);
        e->key.string = g_strdup(text);
        e->key.length = static_cast<gint>(strlen(text));
        Put(e, Keyboard());
    }
}

void GtkTest::RealClick(GtkWidget* widget, int x, int y, guint button)
{
    // The X server sends the click to whatever lies on top there: our window.
    GtkWindow* top = GTK_WINDOW(gtk_widget_get_toplevel(widget));
    gtk_window_present(top);
    // The answer is ignored: if the window does not become active in two seconds, the click is
    // sent all the same.
    RunUntil([&] { return gtk_window_is_active(top) && !g_main_context_pending(nullptr); }, 2000);
    gdk_display_sync(gdk_display_get_default());
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &ox, &oy);
    if (!gtk_widget_get_has_window(widget)) {
        GtkAllocation a{};
        gtk_widget_get_allocation(widget, &a);
        ox += a.x;
        oy += a.y;
    }
    std::string command = "xdotool mousemove --sync " + std::to_string(ox + x) + " " + std::to_string(oy + y) +
                          " click " + std::to_string(button);
    // Returns only when xdotool has finished. A failure is recorded without ending the test.
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << command;
    Drain();
}

} // namespace gtktest
