// One open window of the layer on a GtkWindow: its menu bar, a content area
// of exactly the layer's window size where every mirror's widget sits at
// its object's box, and the window's surface: a bitmap of bytes A, R, G, B
// that the RastPort and WritePixelArray write into synchronously. Drawing
// areas (custom areas, colour fields) paint their part of that surface when
// GTK asks them to draw; Present invalidates the damaged part, converting
// only what is painted (to cairo's native RGB24) at draw time.
//
// GDK events become the layer's input messages with window coordinates
// (the content area's top left corner is (0, 0)).
#pragma once

#include "platform/RastPort.h"
#include "platform/Mui.h"

#include <gtk/gtk.h>

#include <set>
#include <vector>

namespace mui {
namespace gtk {

class GtkBackend;
class GtkMirror;

class GtkWindowView {
public:
    GtkWindowView(GtkBackend& backend, Object* windowObject, Window* window);
    ~GtkWindowView();
    GtkWindowView(const GtkWindowView&) = delete;
    GtkWindowView& operator=(const GtkWindowView&) = delete;

    RastPort* Port() { return &port_; }
    // A new surface for the window's new size; null when it cannot be had.
    RastPort* Resize(Window* window);
    void Present(const IBox& damage);
    void WindowChanged(ULONG attr);
    // Places every mirror of the window's tree at its object's box.
    void LayoutChanged();
    // The mirror goes away: its widget leaves the window.
    void Forget(GtkMirror* mirror);
    // The window closed: the widgets leave it and no input comes from it
    // any more; the GTK window itself goes with the view.
    void Detach();

    // Paints the window-coordinates box of the surface into cr, whose
    // origin is the box's top left corner.
    void PaintSurface(cairo_t* cr, const IBox& box);
    // A drawing area of the window was realised: it gets the window's pointer.
    void ApplyCursor();
    // Reports the pointer while it is outside the active window (ticks).
    void PollPointer();

    GtkWindow* Toplevel() const { return GTK_WINDOW(toplevel_); }
    // The window with its frame on the screen; false before it is shown.
    bool FrameBox(GdkRectangle& box) const;
    // How much taller the window is about to be than it is now (its frame
    // grows by as much): the size the layer gave it against the shown one.
    int PendingGrowth() const;
    void MoveFrameTo(int x, int y);
    // As if the user made the window shorter (never below its minimum).
    void ShrinkBy(int pixels);
    bool Borderless() const;
    Object* WindowObject() const { return obj_; }
    Window* WindowStruct() const { return win_; }
    const BitMap* Surface() const { return surface_; }
    // The content area's origin on the screen.
    void ContentOrigin(int& x, int& y) const;

private:
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnPressedAnywhere(GtkGestureMultiPress*, gint presses, gdouble x, gdouble y, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnEnter(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean OnMirrorEnter(GtkWidget*, GdkEventCrossing* event, gpointer mirror);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void OnActive(GObject*, GParamSpec*, gpointer self);
    static void OnContentAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static gboolean ApplyUserSize(gpointer self);

    bool AllocateSurface(int width, int height);
    void Deliver(ULONG cls, UWORD code, UWORD qualifier, int x, int y);
    void PointerMoved(double xRoot, double yRoot, guint state);
    void ContentPoint(double rootX, double rootY, int& x, int& y) const;
    // Whether a pointer event on this widget belongs to the layer (it did
    // not land on a native widget that handles the pointer itself).
    bool PassesPointer(GtkWidget* eventWidget) const;
    bool KeysGoToLayer() const;
    void BuildMenus();
    void ApplyMinimum();
    void ApplyTitle();
    void Place(GtkMirror* mirror, GtkWidget* container, int x, int y, int w, int h, bool shown);
    void PlaceTree(Object* obj, GtkWidget* container, int originX, int originY, std::vector<GtkMirror*>& placed);
    void ShowContextMenu(GdkEventButton* event, Object* strip);

    GtkBackend& backend_;
    Object* obj_;
    Window* win_;
    GtkWidget* toplevel_ = nullptr;
    GtkWidget* column_ = nullptr;
    GtkWidget* menubar_ = nullptr;
    GtkWidget* content_ = nullptr;
    GtkAccelGroup* accel_ = nullptr;
    GtkGesture* focusClick_ = nullptr;   // gives the window the keyboard on a click
    BitMap* surface_ = nullptr;
    RastPort port_{};
    cairo_surface_t* shadow_ = nullptr;
    std::vector<GtkMirror*> placed_;
    std::set<guint16> heldKeys_;
    std::set<guint16> shortcutKeys_;
    guint userSizeSource_ = 0;
    int userWidth_ = 0;
    int userHeight_ = 0;
    int polledX_ = -100000;
    int polledY_ = -100000;
    bool polledInside_ = false;
    bool detached_ = false;
    GtkWidget* contextMenu_ = nullptr;   // weak: the open context menu
};

} // namespace gtk
} // namespace mui
