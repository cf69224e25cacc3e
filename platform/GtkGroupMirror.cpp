/*
 * Gives each kind of group its GTK widget and carries tab, scroll and selection state between the
 * two sides. The constructor picks the widgets by kind_, and the later methods depend on that
 * choice. State flows to GTK through DoRefresh, and for scroll groups also when the surface
 * changes. User scrolling is passed on at once, whereas a tab change waits in pendingPage_ for an
 * idle callback, because the notebook is still switching when it reports it.
 */
#include "platform/GtkGroupMirror.h"

#include "platform/GroupClass.h"
#include "platform/GtkBackend.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cmath>

namespace mui {
namespace gtk {

GtkGroupMirror::GtkGroupMirror(Object* obj) : GtkMirror(obj), kind_(KindOf(obj))
{
    internal::AreaData* a = internal::AreaOf(obj);
    switch (kind_) {
    case WidgetKind::Register: {
        GtkWidget* notebook = gtk_notebook_new();
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
        g_signal_connect(notebook, "switch-page", G_CALLBACK(OnSwitchPage), this);
        SetWidget(notebook);
        break;
    }
    case WidgetKind::Virtgroup:
        // The layout is both the group's own widget and the container for its children.
        inner_ = gtk_layout_new(nullptr, nullptr);
        SetWidget(inner_);
        break;
    case WidgetKind::Scrollgroup: {
        GtkWidget* grid = gtk_grid_new();
        inner_ = gtk_layout_new(nullptr, nullptr);
        gtk_widget_set_hexpand(inner_, TRUE);
        gtk_widget_set_vexpand(inner_, TRUE);
        // Both adjustments exist even if the sideways scroll bar is left out below, because
        // RefreshScrollers and OnScroll use the pair. The real ranges come with the first refresh
        // of the scrollers.
        horiz_ = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
        vert_ = gtk_adjustment_new(0, 0, 1, 1, 1, 1);
        g_signal_connect(horiz_, "value-changed", G_CALLBACK(OnScroll), this);
        g_signal_connect(vert_, "value-changed", G_CALLBACK(OnScroll), this);
        gtk_grid_attach(GTK_GRID(grid), inner_, 0, 0, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, vert_), 1, 0, 1, 1);
        // The layer keeps room for a sideways scroller only where the contents may scroll so.
        const internal::GroupData* g = internal::GroupOf(obj);
        if (!g || g->bottomReserve > 0)
            gtk_grid_attach(GTK_GRID(grid), gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, horiz_), 0, 1, 1, 1);
        SetWidget(grid);
        break;
    }
    default: {
        GtkWidget* frame = gtk_frame_new(nullptr);
        if (!a->frameTitle.empty())
            gtk_frame_set_label(GTK_FRAME(frame), ToUtf8(a->frameTitle).c_str());
        // A frame of kind None or Virtual still gets a frame widget, only without a visible
        // border.
        bool framed = a->frame != MUIV_Frame_None && a->frame != MUIV_Frame_Virtual;
        gtk_frame_set_shadow_type(GTK_FRAME(frame), framed ? GTK_SHADOW_ETCHED_IN : GTK_SHADOW_NONE);
        SetWidget(frame);
        break;
    }
    }
}

void GtkGroupMirror::NativeMinimum(int& width, int& height)
{
    // The children's own sizes decide; what the group adds is drawn around them.
    width = height = 0;
}

void GtkGroupMirror::SurfaceChanged(const IBox&)
{
    // The visible part depends on the group's size, so the scroll ranges have to be worked out
    // again.
    if (kind_ == WidgetKind::Scrollgroup)
        RefreshScrollers();
}

// The first child of a scroll group is the one that scrolls; null if there is none.
Object* GtkGroupMirror::Contents() const
{
    return internal::FirstChild(GetObject());
}

void GtkGroupMirror::RefreshTabs()
{
    Object* obj = GetObject();
    std::vector<std::string> titles = internal::TextArray(XGET(obj, MUIA_Register_Titles));
    GtkNotebook* notebook = GTK_NOTEBOOK(Widget());
    // The tabs are rebuilt only when the titles differ from those last shown, so an ordinary
    // refresh leaves the pages in place.
    if (titles != titles_) {
        titles_ = titles;
        while (gtk_notebook_get_n_pages(notebook) > 0)
            gtk_notebook_remove_page(notebook, -1);
        for (const std::string& t : titles) {
            // The page is an empty box that just carries the tab. It must be shown before use,
            // because GtkNotebook refuses to switch to a page whose child is hidden.
            GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
            gtk_widget_show(page);
            gtk_notebook_append_page(notebook, page, gtk_label_new(TextCodesToMarkup(t).plain.c_str()));
        }
    }
    LONG active = static_cast<LONG>(XGET(obj, MUIA_Group_ActivePage));
    // The range check matters, as GTK would read a negative number as the last page.
    if (active >= 0 && active < gtk_notebook_get_n_pages(notebook) && gtk_notebook_get_current_page(notebook) != active)
        gtk_notebook_set_current_page(notebook, active);
}

void GtkGroupMirror::RefreshScrollers()
{
    Object* contents = Contents();
    if (!contents || !contents->o_Area)
        return;
    Object* obj = GetObject();
    double vw = static_cast<LONG>(XGET(contents, MUIA_Virtgroup_Width));
    double vh = static_cast<LONG>(XGET(contents, MUIA_Virtgroup_Height));
    double left = static_cast<LONG>(XGET(contents, MUIA_Virtgroup_Left));
    double top = static_cast<LONG>(XGET(contents, MUIA_Virtgroup_Top));
    // The scroll bars take room from the view, so the contents may go further.
    const internal::GroupData* g = internal::GroupOf(obj);
    // With a width of 200 and a reserve of 16, 184 remain visible. The lower bound of 1 keeps the
    // page size positive for a group that is tiny or not yet laid out.
    double shownW = std::max(1, _width(obj) - (g ? g->rightReserve : 16));
    double shownH = std::max(1, _height(obj) - (g ? g->bottomReserve : 16));
    // Contents 300 wide with 184 visible can scroll from 0 to 116, since GTK stops at upper minus
    // page size. Contents narrower than the view get the view's width as upper, which leaves
    // nothing to scroll. Setting all values in one call avoids clamping against a half-updated
    // range.
    gtk_adjustment_configure(horiz_, left, 0, std::max(vw, shownW), 8, shownW, shownW);
    gtk_adjustment_configure(vert_, top, 0, std::max(vh, shownH), 8, shownH, shownH);
}

void GtkGroupMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    if (kind_ == WidgetKind::Register) {
        RefreshTabs();
    } else if (kind_ == WidgetKind::Scrollgroup) {
        RefreshScrollers();
    } else if (kind_ == WidgetKind::Group) {
        // Selection is shown by a style class, so its look is up to the CSS that applies. Virtual
        // groups have nothing to refresh.
        GtkStyleContext* style = gtk_widget_get_style_context(Widget());
        if (XGET(obj, MUIA_Selected))
            gtk_style_context_add_class(style, "penumbrix-selected");
        else
            gtk_style_context_remove_class(style, "penumbrix-selected");
    }
}

void GtkGroupMirror::OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer self)
{
    auto* m = static_cast<GtkGroupMirror*>(self);
    if (m->Quiet())
        return;
    // The notebook is still switching: the layer shows the page afterwards.
    m->pendingPage_ = static_cast<LONG>(page);
    // One idle callback is enough for several quick switches: it applies the page stored last.
    if (!m->pageSource_)
        m->pageSource_ = g_idle_add(ApplyPage, m);
}

gboolean GtkGroupMirror::ApplyPage(gpointer self)
{
    auto* m = static_cast<GtkGroupMirror*>(self);
    // The source is cleared first, so that a switch during the calls below can schedule a new
    // callback and the destructor won't remove a source that has ended.
    m->pageSource_ = 0;
    set(m->GetObject(), MUIA_Group_ActivePage, m->pendingPage_);
    // The notebook is brought back to the page the object really has, in case it did not take the
    // requested one.
    m->Refresh(MUIA_Group_ActivePage);
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
    return G_SOURCE_REMOVE;
}

GtkGroupMirror::~GtkGroupMirror()
{
    // The waiting callback holds a bare pointer to this mirror and must not run after it is gone.
    if (pageSource_)
        g_source_remove(pageSource_);
}

void GtkGroupMirror::OnScroll(GtkAdjustment*, gpointer self)
{
    auto* m = static_cast<GtkGroupMirror*>(self);
    Object* contents = m->Contents();
    if (m->Quiet() || !contents)
        return;
    // Both adjustments share this handler, so both offsets are sent whichever moved. They are
    // rounded to whole pixels: 12.6 becomes 13.
    SetAttrs(contents, MUIA_Virtgroup_Left, static_cast<LONG>(std::lround(gtk_adjustment_get_value(m->horiz_))),
             MUIA_Virtgroup_Top, static_cast<LONG>(std::lround(gtk_adjustment_get_value(m->vert_))), TAG_DONE);
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

} // namespace gtk
} // namespace mui
