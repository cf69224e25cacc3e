#include "platform/GtkMirror.h"

#include "platform/GtkTextMarkup.h"

namespace mui {
namespace gtk {

bool EffectivelyDisabled(Object* obj)
{
    for (Object* o = obj; o; o = MUI_ParentOf(o)) {
        if (o->o_Area && XGET(o, MUIA_Disabled))
            return true;
    }
    return false;
}

GtkMirror::GtkMirror(Object* obj) : obj_(obj) {}

GtkMirror::~GtkMirror()
{
    if (!widget_)
        return;
    // GTK may hold the widget a little longer (inside an event): it forgets us.
    g_object_set_data(G_OBJECT(widget_), "penumbrix-mirror", nullptr);
    if (GtkWidget* parent = gtk_widget_get_parent(widget_))
        gtk_container_remove(GTK_CONTAINER(parent), widget_);
    g_object_unref(widget_);
}

void GtkMirror::SetWidget(GtkWidget* widget)
{
    widget_ = widget;
    g_object_ref_sink(widget_);
}

void GtkMirror::Refresh(ULONG attr)
{
    ++quiet_;
    DoRefresh(attr);
    RefreshCommon();
    --quiet_;
}

void GtkMirror::RefreshCommon()
{
    if (!widget_)
        return;
    gtk_widget_set_sensitive(widget_, !EffectivelyDisabled(obj_));
    const char* help = reinterpret_cast<const char*>(XGET(obj_, MUIA_ShortHelp));
    std::string tip = help ? ToUtf8(help) : std::string();
    gchar* shown = gtk_widget_get_tooltip_text(widget_);
    bool same = (shown ? std::string(shown) : std::string()) == tip;
    g_free(shown);
    if (!same)
        gtk_widget_set_tooltip_text(widget_, tip.empty() ? nullptr : tip.c_str());
}

void GtkMirror::SurfaceChanged(const IBox&)
{
    Refresh(0);
}

void GtkMirror::NativeMinimum(int& width, int& height)
{
    GtkRequisition minimum{}, natural{};
    MeasureOwnSize(minimum, natural);
    width = minimum.width;
    height = minimum.height;
}

void GtkMirror::MeasureOwnSize(GtkRequisition& minimum, GtkRequisition& natural)
{
    minimum = natural = GtkRequisition{};
    if (!widget_)
        return;
    // The size request the view set would count as a minimum of its own.
    int requestW = -1, requestH = -1;
    gtk_widget_get_size_request(widget_, &requestW, &requestH);
    gtk_widget_set_size_request(widget_, -1, -1);
    // Hidden widgets measure nothing: show them for the measure.
    bool wasVisible = gtk_widget_get_visible(widget_);
    ShowOnce();
    gtk_widget_show(widget_);
    gtk_widget_get_preferred_size(widget_, &minimum, &natural);
    // The request goes back while the widget is still shown: GTK keeps the
    // size it measured here for a hidden widget, and the layout would give
    // that (a squeezed list, labels cut to "...") to the widget when its page
    // is shown again.
    gtk_widget_set_size_request(widget_, requestW, requestH);
    gtk_widget_set_visible(widget_, wasVisible);
}

void GtkMirror::ShowOnce()
{
    // The parts inside the widget show from the start; the view shows and
    // hides the widget itself.
    if (!widget_ || g_object_get_data(G_OBJECT(widget_), "penumbrix-shown-once"))
        return;
    g_object_set_data(G_OBJECT(widget_), "penumbrix-shown-once", GINT_TO_POINTER(1));
    bool wasVisible = gtk_widget_get_visible(widget_);
    gtk_widget_show_all(widget_);
    gtk_widget_set_visible(widget_, wasVisible);
    AfterShowAll();
}

bool GtkMirror::PlacedAt(GtkWidget* container, int x, int y, int w, int h) const
{
    return container == placeContainer_ && x == placeX_ && y == placeY_ && w == placeW_ && h == placeH_;
}

void GtkMirror::RememberPlace(GtkWidget* container, int x, int y, int w, int h)
{
    placeContainer_ = container;
    placeX_ = x;
    placeY_ = y;
    placeW_ = w;
    placeH_ = h;
}

} // namespace gtk
} // namespace mui
