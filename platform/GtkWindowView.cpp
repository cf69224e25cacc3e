/*
 * Shows one window of the layer as a GTK toplevel: an optional menu bar above a GtkLayout, in
 * which LayoutChanged places the widgets of the mirrors found in the object tree. The layer draws
 * into surface_ through port_, and PaintSurface brings the part needed to the screen by way of
 * shadow_. Signal handlers turn GTK events into IntuiMessages in content coordinates and hand them
 * to the layer through Deliver, unless input is blocked or a mirror keeps the event for its
 * widget. Handling a message can close the window, so handlers take the backend reference first
 * and leave the view alone afterwards. Detach cuts signals, idle call and mirrors loose before the
 * destructor frees the rest.
 */
#include "platform/GtkWindowView.h"

#include "platform/GroupClass.h"
#include "platform/GtkBackend.h"
#include "platform/GtkKeys.h"
#include "platform/GtkMenus.h"
#include "platform/GtkMirror.h"
#include "platform/GtkPixels.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"
#include "platform/WindowData.h"

#include <algorithm>
#include <cmath>

using namespace mui::internal;

namespace mui {
namespace gtk {

namespace {

// Leads from a placed widget back to its mirror. Place sets it, and the pointer and key tests look
// for it on their way up the widget tree.
constexpr const char* kMirrorKey = "penumbrix-mirror";

constexpr GdkEventMask kInputEvents = static_cast<GdkEventMask>(
    GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
    GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_STRUCTURE_MASK);

// Set on a widget once it reports the pointer coming in.
constexpr const char* kEnterKey = "penumbrix-enter";

// Returns a new reference, or null for a type that is not in the table; a GDK window given a null
// cursor shows its parent's.
GdkCursor* MakeCursor(GdkDisplay* display, ULONG type)
{
    struct Shape {
        ULONG type;
        const char* name;
        GdkCursorType fallback;
    };
    static const Shape shapes[] = {
        {POINTERTYPE_HANDLE, "pointer", GDK_HAND2},
        {POINTERTYPE_FORBIDDEN, "not-allowed", GDK_X_CURSOR},
        {POINTERTYPE_RESIZE_VERTICAL, "ns-resize", GDK_SB_V_DOUBLE_ARROW},
        {POINTERTYPE_RESIZE_HORIZONTAL, "ew-resize", GDK_SB_H_DOUBLE_ARROW},
        {POINTERTYPE_RESIZE_DIAGONAL_RISING, "nesw-resize", GDK_BOTTOM_LEFT_CORNER},
        {POINTERTYPE_RESIZE_DIAGONAL_FALLING, "nwse-resize", GDK_BOTTOM_RIGHT_CORNER},
        {POINTERTYPE_MOVE, "move", GDK_FLEUR},
    };
    for (const Shape& s : shapes) {
        if (s.type != type)
            continue;
        // A cursor theme may lack the name, in which case GDK returns null and the fallback shape
        // is used.
        if (GdkCursor* named = gdk_cursor_new_from_name(display, s.name))
            return named;
        return gdk_cursor_new_for_display(display, s.fallback);
    }
    return nullptr;
}

// Gives the code for a press; OnButton adds the up prefix for a release. For 0, OnButton leaves
// the event to GTK.
UWORD ButtonCode(guint button)
{
    switch (button) {
    case 1: return SELECTDOWN;
    case 2: return MIDDLEDOWN;
    case 3: return MENUDOWN;
    default: return 0;
    }
}

UWORD ButtonQualifier(guint button)
{
    switch (button) {
    case 1: return IEQUALIFIER_LEFTBUTTON;
    case 2: return IEQUALIFIER_MIDBUTTON;
    case 3: return IEQUALIFIER_RBUTTON;
    default: return 0;
    }
}

GtkMirror* MirrorOfWidget(GtkWidget* widget)
{
    return static_cast<GtkMirror*>(g_object_get_data(G_OBJECT(widget), kMirrorKey));
}

} // namespace

// The order matters: the menu bar is built before FitOnScreen, which is given its height, and the
// surface is allocated after it, from the size that win_ has by then. Everything is in place
// before the toplevel is shown at the end.
GtkWindowView::GtkWindowView(GtkBackend& backend, Object* windowObject, Window* window)
    : backend_(backend), obj_(windowObject), win_(window)
{
    WindowData* w = WindowDataOf(obj_);
    toplevel_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_set_data(G_OBJECT(toplevel_), "penumbrix-window", obj_);
    if (w->borderless) {
        gtk_window_set_decorated(GTK_WINDOW(toplevel_), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(toplevel_), TRUE);
        // A window without a frame is tied to the application's active window, so that the window
        // manager keeps it above that one.
        if (Object* app = MUI_ApplicationOf(obj_)) {
            if (GtkWindow* parent = backend_.ParentWindow(ApplicationActiveWindow(app)))
                gtk_window_set_transient_for(GTK_WINDOW(toplevel_), parent);
        }
    }
    gtk_window_set_resizable(GTK_WINDOW(toplevel_), w->sizeGadget);
    gtk_window_set_deletable(GTK_WINDOW(toplevel_), w->closeGadget);
    accel_ = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(toplevel_), accel_);

    column_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(toplevel_), column_);
    content_ = gtk_layout_new(nullptr, nullptr);
    gtk_widget_add_events(content_, kInputEvents);
    // The content takes no focus itself. With no focus widget in the window, KeysGoToLayer sends
    // the keys to the layer.
    gtk_widget_set_can_focus(content_, FALSE);
    // Packed from the end so that BuildMenus can add a new bar at the start at any time and it
    // still stands above the content.
    gtk_box_pack_end(GTK_BOX(column_), content_, TRUE, TRUE, 0);
    BuildMenus();
    ApplyTitle();
    int menuHeight = 0;
    if (menubar_)
        gtk_widget_get_preferred_height(menubar_, nullptr, &menuHeight);
    backend_.FitOnScreen(w, win_, menuHeight);
    AllocateSurface(win_->Width, win_->Height);

    gtk_widget_add_events(toplevel_, kInputEvents);
    g_signal_connect(toplevel_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(toplevel_, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(toplevel_, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(toplevel_, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(toplevel_, "enter-notify-event", G_CALLBACK(OnEnter), this);
    // Crossing events do not rise to the toplevel, so the content reports its own.
    g_signal_connect(content_, "enter-notify-event", G_CALLBACK(OnEnter), this);
    g_signal_connect(toplevel_, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(toplevel_, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(toplevel_, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(toplevel_, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(toplevel_, "notify::is-active", G_CALLBACK(OnActive), this);
    gtk_style_context_add_class(gtk_widget_get_style_context(toplevel_), "penumbrix");
    g_signal_connect(content_, "size-allocate", G_CALLBACK(OnContentAllocate), this);
    if (!w->borderless) {
        // Seen before any widget takes the press, so a click on an entry
        // counts too; the gesture claims nothing and every widget still
        // gets its click.
        focusClick_ = gtk_gesture_multi_press_new(toplevel_);
        // Button 0 makes the gesture listen to every mouse button, not just the first.
        gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(focusClick_), 0);
        gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(focusClick_), GTK_PHASE_CAPTURE);
        g_signal_connect(focusClick_, "pressed", G_CALLBACK(OnPressedAnywhere), this);
    }

    // GTK's size covers the menu bar as well: a content height of 400 with a bar of 25 asks for
    // 425.
    gtk_window_set_default_size(GTK_WINDOW(toplevel_), win_->Width, win_->Height + menuHeight);
    int left = win_->LeftEdge, top = win_->TopEdge;
    if (w->borderless) {
        // A pop-up opens where it was asked for: at the pointer.
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(toplevel_));
        if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
            gdk_device_get_position(pointer, nullptr, &left, &top);
        // Written back so that win_ holds the real place already, before the first configure
        // event.
        win_->LeftEdge = static_cast<WORD>(left);
        win_->TopEdge = static_cast<WORD>(top);
    }
    gtk_window_move(GTK_WINDOW(toplevel_), left, top);
    ApplyMinimum();
    gtk_widget_show_all(toplevel_);
}

// Detach goes first: destroying the toplevel would otherwise destroy the mirrors' widgets inside
// it and send signals to a view that is being torn down. The gesture and the accelerator group are
// references of this view's own.
GtkWindowView::~GtkWindowView()
{
    Detach();
    gtk_widget_destroy(toplevel_);
    if (focusClick_)
        g_object_unref(focusClick_);
    g_object_unref(accel_);
    if (shadow_)
        cairo_surface_destroy(shadow_);
    FreeBitMap(surface_);
}

// Can be called ahead of the destructor, whose own call then finds detached_ set and does nothing.
// The toplevel is only hidden here; it is destroyed with the view.
void GtkWindowView::Detach()
{
    if (detached_)
        return;
    detached_ = true;
    g_signal_handlers_disconnect_by_data(toplevel_, this);
    g_signal_handlers_disconnect_by_data(content_, this);
    if (focusClick_)
        g_signal_handlers_disconnect_by_data(focusClick_, this);
    // A waiting idle call holds a pointer to this view and would run after it is gone.
    if (userSizeSource_)
        g_source_remove(userSizeSource_);
    userSizeSource_ = 0;
    for (GtkMirror* m : placed_) {
        // A container destroys its children along with itself, so each widget is taken out while
        // the toplevel still stands.
        if (GtkWidget* widget = m->Widget()) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget))
                gtk_container_remove(GTK_CONTAINER(parent), widget);
        }
        m->ForgetPlace();
        m->SetView(nullptr);
    }
    placed_.clear();
    if (contextMenu_) {
        // A menu left open would keep its grab on the pointer.
        GtkWidget* menu = contextMenu_;
        // GTK would write null to this member's address when the menu dies, which can be later
        // than the view, so the weak pointer is taken back first.
        g_object_remove_weak_pointer(G_OBJECT(menu), reinterpret_cast<gpointer*>(&contextMenu_));
        contextMenu_ = nullptr;
        gtk_menu_popdown(GTK_MENU(menu));
    }
    gtk_widget_hide(toplevel_);
}

// The new bitmap is made before the old one is freed, so on failure the view keeps a surface it
// can draw on and the caller gets false. Sizes below 1 are raised to 1.
bool GtkWindowView::AllocateSurface(int width, int height)
{
    BitMap* fresh = AllocBitMap(static_cast<ULONG>(std::max(width, 1)), static_cast<ULONG>(std::max(height, 1)), 32,
                                BMF_CLEAR, nullptr);
    if (!fresh)
        return false;
    FreeBitMap(surface_);
    surface_ = fresh;
    // The port pointed at the freed bitmap. It is set up from scratch, so pens and modes set in it
    // earlier do not carry over.
    InitRastPort(&port_);
    AttachRastPort(&port_, surface_);
    if (shadow_)
        cairo_surface_destroy(shadow_);
    // Has the size of the surface, so that both use the same coordinates in PaintSurface.
    shadow_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface_->Width, surface_->Height);
    return true;
}

// Returns the port to draw with, or null if there was no memory for the surface, in which case the
// toplevel keeps its size.
RastPort* GtkWindowView::Resize(Window* window)
{
    win_ = window;
    if (!AllocateSurface(win_->Width, win_->Height))
        return nullptr;
    // Skipped when the content already has the size, as after the user dragged the border; the
    // window is then not asked to resize again.
    if (gtk_widget_get_allocated_width(content_) != win_->Width ||
        gtk_widget_get_allocated_height(content_) != win_->Height) {
        int menuHeight = menubar_ ? gtk_widget_get_allocated_height(menubar_) : 0;
        gtk_window_resize(GTK_WINDOW(toplevel_), win_->Width, win_->Height + menuHeight);
    }
    return &port_;
}

// The box includes the window manager's frame. Before the window is mapped there is no frame to
// measure, so the answer is false and box is left as it was.
bool GtkWindowView::FrameBox(GdkRectangle& box) const
{
    GdkWindow* window = gtk_widget_get_window(toplevel_);
    if (!window || !gtk_widget_get_mapped(toplevel_))
        return false;
    gdk_window_get_frame_extents(window, &box);
    return true;
}

// The height the toplevel has yet to gain before it matches win_: 500 for the content and 25 for
// the bar, with 480 allocated so far, gives 45. The result is negative while it still has to
// shrink.
int GtkWindowView::PendingGrowth() const
{
    const int menuHeight = menubar_ ? gtk_widget_get_allocated_height(menubar_) : 0;
    return win_->Height + menuHeight - gtk_widget_get_allocated_height(toplevel_);
}

void GtkWindowView::MoveFrameTo(int x, int y)
{
    gtk_window_move(GTK_WINDOW(toplevel_), x, y);
}

// Starts from the allocated height, menu bar included, and stops at 1 because GTK accepts only
// positive sizes.
void GtkWindowView::ShrinkBy(int pixels)
{
    const int width = gtk_widget_get_allocated_width(toplevel_);
    const int height = gtk_widget_get_allocated_height(toplevel_);
    gtk_window_resize(GTK_WINDOW(toplevel_), width, std::max(1, height - pixels));
}

bool GtkWindowView::Borderless() const
{
    const WindowData* w = WindowDataOf(obj_);
    return w && w->borderless;
}

// Gives 0, 0 while the layout is not realized and has no window yet.
void GtkWindowView::ContentOrigin(int& x, int& y) const
{
    x = y = 0;
    if (GdkWindow* bin = gtk_layout_get_bin_window(GTK_LAYOUT(content_)))
        gdk_window_get_origin(bin, &x, &y);
}

// Rounds down and not towards zero: with the origin at 0, a root position of -0.5 becomes -1,
// outside, where a plain cast would give 0, inside. With the origin at 120, 150.7 gives 30.
void GtkWindowView::ContentPoint(double rootX, double rootY, int& x, int& y) const
{
    int ox = 0, oy = 0;
    ContentOrigin(ox, oy);
    x = static_cast<int>(std::floor(rootX)) - ox;
    y = static_cast<int>(std::floor(rootY)) - oy;
}

void GtkWindowView::Present(const IBox& damage)
{
    // Runs over a copy, so that a change to placed_ during SurfaceChanged does not upset the loop.
    for (GtkMirror* m : std::vector<GtkMirror*>(placed_)) {
        AreaData* a = AreaOf(m->GetObject());
        if (!a)
            continue;
        const IBox& b = a->area.mad_Box;
        // Cuts the damage down to the mirror's box, both in window coordinates. A box from 10 to
        // 60 with damage from 40 to 140 leaves 40 to 60, 20 wide; boxes that merely touch leave 0
        // and are passed over.
        int x1 = std::max<int>(b.Left, damage.Left), y1 = std::max<int>(b.Top, damage.Top);
        int x2 = std::min<int>(b.Left + b.Width, damage.Left + damage.Width);
        int y2 = std::min<int>(b.Top + b.Height, damage.Top + damage.Height);
        if (x2 > x1 && y2 > y1)
            m->SurfaceChanged(IBox{static_cast<WORD>(x1), static_cast<WORD>(y1), static_cast<WORD>(x2 - x1),
                                   static_cast<WORD>(y2 - y1)});
    }
}

// The cairo origin is the corner of box, so the clip is moved by box.Left and box.Top to find the
// surface pixels to copy.
void GtkWindowView::PaintSurface(cairo_t* cr, const IBox& box)
{
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    int x = box.Left + static_cast<int>(std::floor(cx1));
    int y = box.Top + static_cast<int>(std::floor(cy1));
    // The extra pixel makes up for rounding the start down. A clip from 5.5 to 20.2 starts at
    // pixel 5 and is 14.7 wide; 15 pixels would end with pixel 19, but 16 include pixel 20, which
    // is partly visible.
    int w = static_cast<int>(std::ceil(cx2 - cx1)) + 1;
    int h = static_cast<int>(std::ceil(cy2 - cy1)) + 1;
    CopyToCairo(surface_, shadow_, x, y, w, h);
    // The negative offset puts the surface pixel at the corner of box onto the widget's 0, 0.
    cairo_set_source_surface(cr, shadow_, -box.Left, -box.Top);
    cairo_paint(cr);
}

void GtkWindowView::ApplyTitle()
{
    WindowData* w = WindowDataOf(obj_);
    std::string title = ToUtf8(w->title);
    gtk_window_set_title(GTK_WINDOW(toplevel_), title.empty() ? "Penumbrix" : title.c_str());
}

// Replaces the bar as a whole. The window's own strip wins; the application's is used only if the
// window has none, allows menus and has a frame. Without a strip, or with an empty one, menubar_
// stays null, which the height calculations count as 0.
void GtkWindowView::BuildMenus()
{
    if (menubar_) {
        gtk_widget_destroy(menubar_);
        menubar_ = nullptr;
    }
    WindowData* w = WindowDataOf(obj_);
    Object* strip = w->menustrip;
    if (!strip && !w->noMenus && !w->borderless) {
        if (Object* app = MUI_ApplicationOf(obj_))
            strip = reinterpret_cast<Object*>(XGET(app, MUIA_Application_Menustrip));
    }
    if (!strip || !FirstChild(strip))
        return;
    menubar_ = BuildMenuBar(strip, obj_, accel_);
    gtk_box_pack_start(GTK_BOX(column_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menubar_);
}

// The minimum is a size request on the content, to which GTK adds the menu bar by itself. The
// maximum is a hint on the whole toplevel, so the bar is added here: a root maximum of 600, a
// bottom border of 18 and a bar of 25 give 643.
void GtkWindowView::ApplyMinimum()
{
    WindowData* w = WindowDataOf(obj_);
    AreaData* root = w->root ? AreaOf(w->root) : nullptr;
    int right = win_->BorderRight, bottom = win_->BorderBottom;
    int minW = root ? root->minmax.MinWidth + right : 1;
    int minH = root ? root->minmax.MinHeight + bottom : 1;
    // GTK sizes a window that cannot be resized by its request, so the request has to be the
    // present size.
    if (!w->sizeGadget) {
        minW = win_->Width;
        minH = win_->Height;
    }
    gtk_widget_set_size_request(content_, std::max(minW, 1), std::max(minH, 1));
    if (root && w->sizeGadget) {
        int menuHeight = 0;
        if (menubar_)
            gtk_widget_get_preferred_height(menubar_, nullptr, &menuHeight);
        GdkGeometry hints{};
        // The maximum never falls below the minimum, whatever the root object reports.
        hints.max_width = std::max(root->minmax.MaxWidth + right, minW);
        hints.max_height = std::max(root->minmax.MaxHeight + bottom, minH) + menuHeight;
        gtk_window_set_geometry_hints(GTK_WINDOW(toplevel_), nullptr, &hints, GDK_HINT_MAX_SIZE);
    }
}

void GtkWindowView::WindowChanged(ULONG attr)
{
    WindowData* w = WindowDataOf(obj_);
    switch (attr) {
    case MUIA_Window_Title: ApplyTitle(); break;
    case MUIA_Window_Menustrip: BuildMenus(); break;
    case MUIA_Window_Activate:
        // Only becoming active is passed on, and only if GTK does not have the window active
        // already; giving up activity does nothing here.
        if (w->active && !gtk_window_is_active(GTK_WINDOW(toplevel_)))
            gtk_window_present(GTK_WINDOW(toplevel_));
        break;
    case MUIA_Window_PointerType:
    case MUIA_Window_Sleep: ApplyCursor(); break;
    default: break;
    }
}

// While busy, the toplevel and the mirrors that pass the pointer on show the wait cursor.
// Otherwise the toplevel has none of its own, and the window's pointer type goes to those mirrors
// only, so widgets that handle the pointer themselves keep their own shape, such as a text cursor.
void GtkWindowView::ApplyCursor()
{
    GdkDisplay* display = gtk_widget_get_display(toplevel_);
    WindowData* w = WindowDataOf(obj_);
    bool busy = backend_.Sleeping() || (w && w->sleep);
    GdkCursor* cursor = busy ? gdk_cursor_new_from_name(display, "wait") : MakeCursor(display, win_->PointerType);
    if (GdkWindow* top = gtk_widget_get_window(toplevel_)) {
        GdkCursor* topCursor = busy ? cursor : nullptr;
        if (gdk_window_get_cursor(top) != topCursor)
            gdk_window_set_cursor(top, topCursor);
    }
    for (GtkMirror* m : placed_) {
        GtkWidget* widget = m->Widget();
        // For a widget without a window of its own, GTK returns the parent's window, and the
        // cursor would end up on that.
        if (!widget || !m->PassesPointerInput() || !gtk_widget_get_has_window(widget))
            continue;
        if (GdkWindow* own = gtk_widget_get_window(widget)) {
            if (gdk_window_get_cursor(own) != cursor)
                gdk_window_set_cursor(own, cursor);
        }
    }
    // Each GDK window holds its own reference to the cursor, so the one made here is given back.
    if (cursor)
        g_object_unref(cursor);
}

// Runs for every mirror at each layout, so it acts only on what differs: a new size request makes
// GTK lay the window out again. x and y count from the container's corner, not the window's.
void GtkWindowView::Place(GtkMirror* mirror, GtkWidget* container, int x, int y, int w, int h, bool shown)
{
    GtkWidget* widget = mirror->Widget();
    if (!widget)
        return;
    mirror->SetView(this);
    g_object_set_data(G_OBJECT(widget), kMirrorKey, mirror);
    // The key keeps a second layout from connecting the handler again, which would report each
    // entry twice.
    if (mirror->PassesPointerInput() && !g_object_get_data(G_OBJECT(widget), kEnterKey)) {
        // Crossing events go to the widget's own window only, never up.
        g_object_set_data(G_OBJECT(widget), kEnterKey, GINT_TO_POINTER(1));
        gtk_widget_add_events(widget, GDK_ENTER_NOTIFY_MASK);
        // The handler gets the mirror and not this view, because the widget may later be placed in
        // another view; View() gives the one it has at that time, or null.
        g_signal_connect(widget, "enter-notify-event", G_CALLBACK(OnMirrorEnter), mirror);
    }
    // A GTK widget has one parent, so it leaves the old container before entering the new one. The
    // remembered place belonged to the old container and is forgotten.
    if (gtk_widget_get_parent(widget) != container) {
        if (GtkWidget* parent = gtk_widget_get_parent(widget))
            gtk_container_remove(GTK_CONTAINER(parent), widget);
        gtk_layout_put(GTK_LAYOUT(container), widget, x, y);
        mirror->ForgetPlace();
    }
    if (!mirror->PlacedAt(container, x, y, w, h)) {
        gtk_layout_move(GTK_LAYOUT(container), widget, x, y);
        gtk_widget_set_size_request(widget, std::max(w, 1), std::max(h, 1));
        mirror->RememberPlace(container, x, y, w, h);
    }
    // The size request is at least 1 by 1, so a widget whose area is empty has to be hidden to
    // take no space on the screen.
    bool visible = shown && w > 0 && h > 0;
    mirror->ShowOnce();
    if (gtk_widget_get_visible(widget) != visible)
        gtk_widget_set_visible(widget, visible);
}

// Walks the objects depth first. A mirror with a container of its own takes in the mirrors below
// it, and their positions then count from its box: a child at 130 inside a mirror at 100 is put at
// 30. An object without a mirror hands its parent's container on, and one that is no area ends its
// branch.
void GtkWindowView::PlaceTree(Object* obj, GtkWidget* container, int originX, int originY,
                              std::vector<GtkMirror*>& placed)
{
    AreaData* a = AreaOf(obj);
    if (!a)
        return;
    if (KindOf(obj) == WidgetKind::Popstring)
        backend_.NotePopup(obj);
    if (GtkMirror* m = backend_.MirrorFor(obj)) {
        const IBox& b = a->area.mad_Box;
        Place(m, container, b.Left - originX, b.Top - originY, b.Width, b.Height, (a->area.mad_Flags & MADF_SHOWN) != 0);
        placed.push_back(m);
        if (GtkWidget* inner = m->ChildContainer()) {
            container = inner;
            originX = b.Left;
            originY = b.Top;
        }
    }
    for (Object* c = FirstChild(obj); c; c = NextSibling(c))
        PlaceTree(c, container, originX, originY, placed);
}

// The new tree is placed before the old list is compared with it, so a mirror that stays keeps its
// widget in place, and only those no longer found are taken out. The cursor is applied last
// because it goes by the new placed_.
void GtkWindowView::LayoutChanged()
{
    std::vector<GtkMirror*> placed;
    WindowData* w = WindowDataOf(obj_);
    if (w->root)
        PlaceTree(w->root, content_, 0, 0, placed);
    for (GtkMirror* old : placed_) {
        if (std::find(placed.begin(), placed.end(), old) != placed.end())
            continue;
        if (GtkWidget* widget = old->Widget()) {
            if (GtkWidget* parent = gtk_widget_get_parent(widget))
                gtk_container_remove(GTK_CONTAINER(parent), widget);
        }
        old->ForgetPlace();
        old->SetView(nullptr);
    }
    placed_ = std::move(placed);
    ApplyMinimum();
    ApplyCursor();
}

// Drops the mirror from the list without touching its widget, so later loops no longer reach it.
void GtkWindowView::Forget(GtkMirror* mirror)
{
    placed_.erase(std::remove(placed_.begin(), placed_.end(), mirror), placed_.end());
}

// The nearest mirror at or above the widget decides. Reaching the content or the toplevel without
// meeting one means the pointer belongs to the layer.
bool GtkWindowView::PassesPointer(GtkWidget* eventWidget) const
{
    for (GtkWidget* w = eventWidget; w && w != content_ && w != toplevel_; w = gtk_widget_get_parent(w)) {
        if (GtkMirror* m = MirrorOfWidget(w))
            return m->PassesPointerInput();
    }
    return true;
}

// Unlike for the pointer, a focused widget that belongs to no mirror keeps its keys; the layer
// gets them if nothing has the focus or the mirror around it lets input pass.
bool GtkWindowView::KeysGoToLayer() const
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel_));
    if (!focus)
        return true;
    for (GtkWidget* w = focus; w && w != content_; w = gtk_widget_get_parent(w)) {
        if (GtkMirror* m = MirrorOfWidget(w))
            return m->PassesPointerInput();
    }
    return false;
}

void GtkWindowView::Deliver(ULONG cls, UWORD code, UWORD qualifier, int x, int y)
{
    IntuiMessage m{};
    m.Class = cls;
    m.Code = code;
    m.Qualifier = qualifier;
    // The message holds 16-bit positions: 40000 would wrap round to -25536 and land on the wrong
    // side, so far points are held at 32000.
    m.MouseX = static_cast<WORD>(std::clamp(x, -32000, 32000));
    m.MouseY = static_cast<WORD>(std::clamp(y, -32000, 32000));
    StampTime(m);
    GtkBackend& backend = backend_;
    // The layer may close this window while it handles the message.
    DeliverInput(obj_, m);
    backend.InputArrived();
}

void GtkWindowView::ShowContextMenu(GdkEventButton* event, Object* strip)
{
    Object* windowObject = obj_;
    // The callback takes the window object and not the view, since the choice can arrive after the
    // window was closed; IsAlive then stops it.
    GtkWidget* menu = BuildContextMenu(strip, [windowObject](Object* item) {
        if (!IsAlive(windowObject))
            return;
        ContextMenuClosed(windowObject, item);
        if (GtkBackend* backend = GtkBackend::Current())
            backend->InputArrived();
    });
    gtk_menu_attach_to_widget(GTK_MENU(menu), toplevel_, nullptr);
    // The old menu has to let go of contextMenu_ first, or its end would set the pointer to the
    // new menu to null.
    if (contextMenu_)
        g_object_remove_weak_pointer(G_OBJECT(contextMenu_), reinterpret_cast<gpointer*>(&contextMenu_));
    contextMenu_ = menu;
    g_object_add_weak_pointer(G_OBJECT(menu), reinterpret_cast<gpointer*>(&contextMenu_));
    gtk_menu_popup_at_pointer(GTK_MENU(menu), reinterpret_cast<GdkEvent*>(event));
}

gboolean GtkWindowView::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    if (!view->backend_.InputBlocked()) {
        GtkBackend& backend = view->backend_;
        WindowCloseClicked(view->obj_);
        backend.InputArrived();
    }
    return TRUE;   // the window closes only when the program says so
}

// A click in a window gives it the keyboard. A window manager does that by
// itself; without one the keys would stay with the window that had them.
void GtkWindowView::OnPressedAnywhere(GtkGestureMultiPress*, gint, gdouble, gdouble, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    GtkWindow* top = GTK_WINDOW(view->toplevel_);
    if (view->backend_.InputBlocked() || gtk_window_is_active(top))
        return;
    // With the time of the click, a window manager that guards against focus stealing can tell
    // that the user asked for this.
    gtk_window_present_with_time(top, gtk_get_current_event_time());
}

gboolean GtkWindowView::OnButton(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    if (view->backend_.InputBlocked())
        return FALSE;
    // GDK sends the second press of a double click as a plain press and then again under this
    // type. The layer has had the plain one already.
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS)
        return TRUE;
    // The handler sits on the toplevel, so the widget under the pointer has to be found from the
    // event.
    GtkWidget* target = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event));
    if (!view->PassesPointer(target))
        return FALSE;
    UWORD code = ButtonCode(event->button);
    if (!code)
        return FALSE;
    int x = 0, y = 0;
    view->ContentPoint(event->x_root, event->y_root, x, y);
    bool press = event->type == GDK_BUTTON_PRESS;
    if (press) {
        // The layer's areas take the keys after a click into them.
        GtkMirror* m = target ? MirrorOfWidget(target) : nullptr;
        // With the focus cleared, an entry that had it loses the keys and KeysGoToLayer answers
        // true.
        if (m && gtk_widget_get_can_focus(target))
            gtk_widget_grab_focus(target);
        else
            gtk_window_set_focus(GTK_WINDOW(view->toplevel_), nullptr);
    }
    // A right press is first offered as a context menu. If the layer has no strip for that point,
    // it goes on as an ordinary press of the menu button.
    if (press && event->button == 3) {
        if (Object* strip = OpenContextMenu(view->obj_, x, y)) {
            view->ShowContextMenu(event, strip);
            return TRUE;
        }
    }
    // GDK gives the state from before the event: a left press does not show the left button yet,
    // and its release still does. The bit for the button is therefore set or cleared by hand.
    UWORD qualifier = QualifierFromState(event->state);
    if (press)
        qualifier |= ButtonQualifier(event->button);
    else
        qualifier &= static_cast<UWORD>(~ButtonQualifier(event->button));
    view->Deliver(IDCMP_MOUSEBUTTONS, press ? code : static_cast<UWORD>(code | IECODE_UP_PREFIX), qualifier, x, y);
    return TRUE;
}

void GtkWindowView::PointerMoved(double xRoot, double yRoot, guint state)
{
    if (backend_.InputBlocked())
        return;
    int x = 0, y = 0;
    ContentPoint(xRoot, yRoot, x, y);
    // No point on a screen has this value, so the next poll outside the window reports its
    // position even if it was the last one polled.
    polledX_ = polledY_ = -100000;
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, QualifierFromState(state), x, y);
}

gboolean GtkWindowView::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    static_cast<GtkWindowView*>(self)->PointerMoved(event->x_root, event->y_root, event->state);
    return FALSE;
}

// A move that takes the pointer from one part of the window into another
// (off a tool bar button onto the canvas) comes from GDK as crossing events
// only, without a motion: the layer learns of it from the enter.
gboolean GtkWindowView::OnEnter(GtkWidget*, GdkEventCrossing* event, gpointer self)
{
    static_cast<GtkWindowView*>(self)->PointerMoved(event->x_root, event->y_root, event->state);
    return FALSE;
}

gboolean GtkWindowView::OnMirrorEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer mirror)
{
    GtkWindowView* view = static_cast<GtkMirror*>(mirror)->View();
    return view ? OnEnter(widget, event, view) : FALSE;
}

// The layer takes the wheel as raw key codes, one for each event, whatever the size of a smooth
// step.
gboolean GtkWindowView::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    if (view->backend_.InputBlocked() || !view->PassesPointer(gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event))))
        return FALSE;
    bool up = event->direction == GDK_SCROLL_UP;
    bool down = event->direction == GDK_SCROLL_DOWN;
    if (event->direction == GDK_SCROLL_SMOOTH) {
        up = event->delta_y < 0;
        down = event->delta_y > 0;
    }
    // Sideways scrolling, or a smooth event without vertical movement, is left to GTK.
    if (!up && !down)
        return FALSE;
    int x = 0, y = 0;
    view->ContentPoint(event->x_root, event->y_root, x, y);
    view->Deliver(IDCMP_RAWKEY, up ? RAWKEY_WHEEL_UP : RAWKEY_WHEEL_DOWN, QualifierFromState(event->state), x, y);
    return TRUE;
}

gboolean GtkWindowView::OnKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    if (view->backend_.InputBlocked())
        return FALSE;
    bool press = event->type == GDK_KEY_PRESS;
    // Menu shortcuts come first, as they do on the original screen.
    if (press && gtk_window_activate_key(GTK_WINDOW(view->toplevel_), event)) {
        // Remembered by the hardware key, because the key value at the release can differ if Shift
        // was let go in between.
        view->shortcutKeys_.insert(event->hardware_keycode);
        return TRUE;
    }
    // The release of a shortcut belongs to the menu as well.
    if (!press && view->shortcutKeys_.erase(event->hardware_keycode))
        return TRUE;
    if (!view->KeysGoToLayer())
        return FALSE;
    UWORD code = 0;
    if (!RawKeyCode(event, code))
        return FALSE;
    UWORD qualifier = QualifierFromState(event->state);
    if (event->keyval >= GDK_KEY_KP_Space && event->keyval <= GDK_KEY_KP_9)
        qualifier |= IEQUALIFIER_NUMERICPAD;
    if (press) {
        // A further press of a key still in the set, with no release in between, is the keyboard's
        // auto-repeat.
        if (!view->heldKeys_.insert(event->hardware_keycode).second)
            qualifier |= IEQUALIFIER_REPEAT;
    } else {
        view->heldKeys_.erase(event->hardware_keycode);
        code |= IECODE_UP_PREFIX;
    }
    // A GDK key event has no position, so the message takes the one held in win_.
    view->Deliver(IDCMP_RAWKEY, code, qualifier, view->win_->MouseX, view->win_->MouseY);
    return TRUE;
}

gboolean GtkWindowView::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    int x = 0, y = 0;
    // Asked of GTK and not read from the event, since this position is the kind gtk_window_move
    // takes. Returning FALSE lets GTK's own handler see the event as well.
    gtk_window_get_position(GTK_WINDOW(view->toplevel_), &x, &y);
    view->win_->LeftEdge = static_cast<WORD>(x);
    view->win_->TopEdge = static_cast<WORD>(y);
    return FALSE;
}

// Runs both when activity is gained and when it is lost. All that is needed is copied first,
// because WindowActivated may close the window; pop-ups hear only of the loss.
void GtkWindowView::OnActive(GObject*, GParamSpec*, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    GtkBackend& backend = view->backend_;
    Object* windowObject = view->obj_;
    bool active = gtk_window_is_active(GTK_WINDOW(view->toplevel_)) != FALSE;
    WindowActivated(windowObject, active);
    if (!active)
        backend.PopupDeactivated(windowObject);
    backend.InputArrived();
}

void GtkWindowView::OnContentAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    // An allocation of 1 by 1 is a placeholder before the real layout, and one that equals win_
    // needs no answer from the layer.
    if (allocation->width <= 1 || allocation->height <= 1)
        return;
    if (allocation->width == view->win_->Width && allocation->height == view->win_->Height)
        return;
    // The layer lays the window out again once GTK is done with this round.
    view->userWidth_ = allocation->width;
    view->userHeight_ = allocation->height;
    // Several allocations in a row share one idle call, which reads the content's size anew when
    // it runs.
    if (!view->userSizeSource_)
        view->userSizeSource_ = g_idle_add(ApplyUserSize, view);
}

gboolean GtkWindowView::ApplyUserSize(gpointer self)
{
    auto* view = static_cast<GtkWindowView*>(self);
    // Cleared first: the source ends with this call, so Detach must not try to remove it, and the
    // view may be gone once WindowResized returns.
    view->userSizeSource_ = 0;
    int width = gtk_widget_get_allocated_width(view->content_);
    int height = gtk_widget_get_allocated_height(view->content_);
    if (width > 1 && height > 1 && (width != view->win_->Width || height != view->win_->Height)) {
        GtkBackend& backend = view->backend_;
        WindowResized(view->obj_, width, height);
        backend.InputArrived();
    }
    return G_SOURCE_REMOVE;
}

// Reports the pointer while it is outside the active window, from where GTK sends no motion.
// Losing activity clears polledInside_, so the first poll inside after coming back is reported
// again.
void GtkWindowView::PollPointer()
{
    GdkWindow* top = gtk_widget_get_window(toplevel_);
    if (!top || !gtk_window_is_active(GTK_WINDOW(toplevel_))) {
        polledInside_ = false;
        return;
    }
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(top));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return;
    int rootX = 0, rootY = 0;
    gdk_device_get_position(pointer, nullptr, &rootX, &rootY);
    int x = 0, y = 0;
    ContentPoint(rootX, rootY, x, y);
    bool inside = x >= 0 && y >= 0 && x < win_->Width && y < win_->Height;
    // Inside, the window's own moves tell where the pointer is, but not over
    // widgets that keep them (buttons) and not from before the window became
    // active (a click into it): the first tick that finds it inside tells
    // once, so that what waits for the pointer to come back (auto-activation)
    // learns it did.
    if (inside && polledInside_)
        return;
    polledInside_ = inside;
    // A pointer resting outside is told once: at -5, 10 the first poll delivers a move, and the
    // next ones stay silent until it goes elsewhere.
    if (!inside && x == polledX_ && y == polledY_)
        return;
    polledX_ = x;
    polledY_ = y;
    GdkModifierType mask{};
    // There is no event here to take the state from, so buttons and modifiers are asked of the
    // device.
    gdk_window_get_device_position(top, pointer, nullptr, nullptr, &mask);
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, QualifierFromState(mask), x, y);
}

} // namespace gtk
} // namespace mui
