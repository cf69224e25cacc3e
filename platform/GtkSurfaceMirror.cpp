/*
 * Shows one object's box of the window surface in a drawing area. Damage reported for the surface
 * becomes a queued redraw, and the later draw signal has the window view paint the box, so nothing
 * is painted at the time of the damage.
 */
#include "platform/GtkSurfaceMirror.h"

#include "platform/GtkWindowView.h"

namespace mui {
namespace gtk {

GtkSurfaceMirror::GtkSurfaceMirror(Object* obj) : GtkMirror(obj)
{
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    // Without this the area could not take the focus, and key events would not reach it.
    gtk_widget_set_can_focus(area, TRUE);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(area, "realize", G_CALLBACK(OnRealize), this);
    SetWidget(area);
}

void GtkSurfaceMirror::NativeMinimum(int& width, int& height)
{
    width = height = 0;   // the object's own size is all it needs
}

void GtkSurfaceMirror::SurfaceChanged(const IBox& damage)
{
    Object* obj = GetObject();
    // Damage is in window coordinates, the redraw in the widget's: damage at 110 in an object at
    // 100 starts at 10.
    gtk_widget_queue_draw_area(Widget(), damage.Left - _left(obj), damage.Top - _top(obj), damage.Width, damage.Height);
}

gboolean GtkSurfaceMirror::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    auto* mirror = static_cast<GtkSurfaceMirror*>(self);
    if (GtkWindowView* view = mirror->View())
        view->PaintSurface(cr, muiAreaData(mirror->GetObject())->mad_Box);
    return TRUE;
}

void GtkSurfaceMirror::OnRealize(GtkWidget*, gpointer self)
{
    // A widget has its GDK window only once realized, so the cursor is applied here.
    if (GtkWindowView* view = static_cast<GtkSurfaceMirror*>(self)->View())
        view->ApplyCursor();
}

} // namespace gtk
} // namespace mui
