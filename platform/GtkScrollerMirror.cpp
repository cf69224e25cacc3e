/*
 * Keeps a GTK scroll bar and a Prop object in step through one adjustment. DoRefresh carries
 * entries, visible and first from the object to the bar, and OnValueChanged carries the user's
 * position back as the new first entry, then tells the backend that input arrived.
 */
#include "platform/GtkScrollerMirror.h"

#include "platform/GtkBackend.h"

#include <algorithm>
#include <cmath>

namespace mui {
namespace gtk {

GtkScrollerMirror::GtkScrollerMirror(Object* obj) : GtkMirror(obj)
{
    adjustment_ = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
    bool horiz = XGET(obj, MUIA_Prop_Horiz) != 0;
    GtkWidget* bar = gtk_scrollbar_new(horiz ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, adjustment_);
    g_signal_connect(adjustment_, "value-changed", G_CALLBACK(OnValueChanged), this);
    SetWidget(bar);
}

void GtkScrollerMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    double entries = static_cast<LONG>(XGET(obj, MUIA_Prop_Entries));
    double visible = static_cast<LONG>(XGET(obj, MUIA_Prop_Visible));
    double first = static_cast<LONG>(XGET(obj, MUIA_Prop_First));
    // The page must fit the range: 3 entries with 10 visible give upper 10 and page 10, so the
    // knob fills the bar.
    double upper = std::max({entries, visible, 1.0});
    double page = std::clamp(visible, 1.0, upper);
    double step = std::max(1.0, page / 10);
    if (gtk_adjustment_get_upper(adjustment_) != upper || gtk_adjustment_get_page_size(adjustment_) != page ||
        gtk_adjustment_get_value(adjustment_) != first)
        gtk_adjustment_configure(adjustment_, first, 0, upper, step, page, page);
}

void GtkScrollerMirror::OnValueChanged(GtkAdjustment* adjustment, gpointer self)
{
    auto* m = static_cast<GtkScrollerMirror*>(self);
    // Changes made while the mirror is quiet are not sent back to the object.
    if (m->Quiet())
        return;
    set(m->GetObject(), MUIA_Prop_First, static_cast<LONG>(std::lround(gtk_adjustment_get_value(adjustment))));
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

} // namespace gtk
} // namespace mui
