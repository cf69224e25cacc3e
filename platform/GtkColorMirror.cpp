/*
 * Edits an object's colour with three sliders and shows the result in a swatch. DoRefresh carries
 * the object's colour to the sliders and keeps it in shown_, which the draw handler reads. A
 * slider movement goes the other way: the object gets a new colour, then a refresh brings the
 * display in line with what it holds.
 */
#include "platform/GtkColorMirror.h"

#include "platform/GtkBackend.h"

#include <cmath>

namespace mui {
namespace gtk {

GtkColorMirror::GtkColorMirror(Object* obj) : GtkMirror(obj)
{
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 4);
    static const char* const names[3] = {"R", "G", "B"};
    // Row i holds component i, so the sliders, shown_ and the object's array share one index
    // order: red, green, blue.
    for (int i = 0; i < 3; ++i) {
        scales_[i] = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 255, 1);
        gtk_scale_set_digits(GTK_SCALE(scales_[i]), 0);
        gtk_scale_set_value_pos(GTK_SCALE(scales_[i]), GTK_POS_RIGHT);
        gtk_widget_set_hexpand(scales_[i], TRUE);
        g_signal_connect(scales_[i], "value-changed", G_CALLBACK(OnValueChanged), this);
        gtk_grid_attach(GTK_GRID(grid), gtk_label_new(names[i]), 0, i, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), scales_[i], 1, i, 1, 1);
    }
    swatch_ = gtk_drawing_area_new();
    gtk_widget_set_size_request(swatch_, 24, -1);
    g_signal_connect(swatch_, "draw", G_CALLBACK(OnDrawSwatch), this);
    // The swatch takes the third column and spans all three slider rows.
    gtk_grid_attach(GTK_GRID(grid), swatch_, 2, 0, 1, 3);
    SetWidget(grid);
}

void GtkColorMirror::DoRefresh(ULONG)
{
    const ULONG* rgb = reinterpret_cast<const ULONG*>(XGET(GetObject(), MUIA_Coloradjust_RGB));
    // Without a colour array the sliders and the swatch keep their last state.
    if (!rgb)
        return;
    for (int i = 0; i < 3; ++i) {
        shown_[i] = rgb[i];
        // The top byte is the slider value: 0x80808080 >> 24 gives 128.
        double value = rgb[i] >> 24;
        if (gtk_range_get_value(GTK_RANGE(scales_[i])) != value)
            gtk_range_set_value(GTK_RANGE(scales_[i]), value);
    }
    gtk_widget_queue_draw(swatch_);
}

void GtkColorMirror::OnValueChanged(GtkRange*, gpointer self)
{
    auto* m = static_cast<GtkColorMirror*>(self);
    // While Quiet() holds, a slider change is not written back to the object.
    if (m->Quiet())
        return;
    ULONG rgb[3];
    // The attribute takes the whole colour, so all three sliders are read whichever one moved. 128
    // * 0x01010101 gives 0x80808080.
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<ULONG>(std::lround(gtk_range_get_value(GTK_RANGE(m->scales_[i])))) * 0x01010101u;
    set(m->GetObject(), MUIA_Coloradjust_RGB, rgb);
    m->Refresh(MUIA_Coloradjust_RGB);
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

gboolean GtkColorMirror::OnDrawSwatch(GtkWidget* widget, cairo_t* cr, gpointer self)
{
    auto* m = static_cast<GtkColorMirror*>(self);
    // Cairo wants components from 0 to 1, so a top byte of 255 becomes 1.0.
    cairo_set_source_rgb(cr, (m->shown_[0] >> 24) / 255.0, (m->shown_[1] >> 24) / 255.0, (m->shown_[2] >> 24) / 255.0);
    cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    cairo_fill(cr);
    return TRUE;
}

} // namespace gtk
} // namespace mui
