/*
 * Copies a list's rows into a GTK list store and carries the active entry and the scroll position
 * between list and view. DoRefresh calls Rebuild unless only the active entry changed, then
 * selects the active row. In the other direction, OnSelection and OnScrolled write the user's
 * actions into the object, and both do nothing while Quiet() holds. In a pop-up list, a selection
 * also queues ChoosePopupEntry, which runs from the main loop once the selection handler has
 * returned.
 */
#include "platform/GtkListMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkRowViews.h"
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cmath>

namespace mui {
namespace gtk {

GtkListMirror::GtkListMirror(Object* obj) : GtkMirror(obj)
{
    columns_ = FormatColumns(obj);
    // A line height of 0 or 10 becomes 16, while 24 stays. OnScrolled divides by this value, so it
    // must not be zero.
    rowHeight_ = std::max<int>(16, static_cast<LONG>(XGET(obj, MUIA_List_LineHeight)));
    std::vector<GType> types = RowColumnTypes(columns_);
    store_ = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    view_ = MakeRowView(GTK_TREE_MODEL(store_), columns_, rowHeight_);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(scroller), view_);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(OnSelection), this);
    g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)), "value-changed",
                     G_CALLBACK(OnScrolled), this);
    SetWidget(scroller);
}

GtkListMirror::~GtkListMirror()
{
    // A queued choice holds a bare pointer to this mirror and must not run after it is gone.
    if (chooseSource_)
        g_source_remove(chooseSource_);
    // Gives up the reference from gtk_list_store_newv; a tree view holds its own on its model.
    g_object_unref(store_);
}

void GtkListMirror::NativeMinimum(int& width, int& height)
{
    GtkMirror::NativeMinimum(width, height);
    if (!internal::ListShowsEveryEntry(GetObject()) || rows_.empty())
        return;
    // The view measures its rows only once shown; a row's cells tell it now.
    GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view_), 0);
    GtkTreeIter iter;
    if (!column || !gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store_), &iter))
        return;
    // Loads the first row into the cells, as the size asked for next depends on what they hold.
    // That row stands for all the others.
    gtk_tree_view_column_cell_set_cell_data(column, GTK_TREE_MODEL(store_), &iter, FALSE, FALSE);
    int cellHeight = 0, separator = 0;
    gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &cellHeight);
    gtk_widget_style_get(view_, "vertical-separator", &separator, nullptr);
    // A capital and a letter with a descender give the font's line height, a floor for rows whose
    // cells measure less.
    PangoLayout* layout = gtk_widget_create_pango_layout(view_, "Xg");
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    g_object_unref(layout);
    // Five rows with cells 18 high, text 17 high and a separator of 2 make 5 * (18 + 2) = 100, and
    // 106 with the frame.
    const int rows = static_cast<int>(rows_.size()) * (std::max(cellHeight, textHeight) + separator);
    // The frame around the rows (shadow in) takes a few pixels.
    height = std::max(height, rows + 6);
}

void GtkListMirror::Rebuild()
{
    Object* obj = GetObject();
    std::vector<std::vector<std::string>> rows;
    LONG count = static_cast<LONG>(XGET(obj, MUIA_List_Entries));
    for (LONG row = 0; row < count; ++row)
        rows.push_back(RowTexts(obj, row));
    // Row -1 asks for the column titles instead of an entry.
    std::vector<std::string> titles = XGET(obj, MUIA_List_Title) ? RowTexts(obj, -1) : std::vector<std::string>();
    if (titles != titles_) {
        titles_ = titles;
        SetRowTitles(view_, titles_);
    }
    // Clearing the store would lose the selection and scroll position, so equal rows leave it
    // alone.
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    gtk_list_store_clear(store_);
    for (const std::vector<std::string>& texts : rows_) {
        GtkTreeIter iter;
        gtk_list_store_append(store_, &iter);
        FillRow(GTK_TREE_MODEL(store_), &iter, texts, columns_);
    }
}

void GtkListMirror::DoRefresh(ULONG attr)
{
    Object* obj = GetObject();
    if (attr != MUIA_List_Active)
        Rebuild();
    LONG active = static_cast<LONG>(XGET(obj, MUIA_List_Active));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    // The range is checked against rows_, which matches the store. With three rows, 0 to 2 select
    // a row, while -1 or 3 clears the selection.
    if (active >= 0 && active < static_cast<LONG>(rows_.size())) {
        GtkTreePath* path = gtk_tree_path_new_from_indices(active, -1);
        // A row that is already selected, as after the user's own click, is not scrolled to, so
        // the view does not jump.
        if (!gtk_tree_selection_path_is_selected(selection, path)) {
            gtk_tree_selection_select_path(selection, path);
            gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view_), path, nullptr, FALSE, 0, 0);
        }
        gtk_tree_path_free(path);
    } else {
        gtk_tree_selection_unselect_all(selection);
    }
}

void GtkListMirror::OnSelection(GtkTreeSelection* selection, gpointer self)
{
    auto* m = static_cast<GtkListMirror*>(self);
    if (m->Quiet())
        return;
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    // The signal also comes when the selection is cleared; the object's active entry then stays as
    // it is.
    if (!gtk_tree_selection_get_selected(selection, &model, &iter))
        return;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    LONG row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    set(m->GetObject(), MUIA_List_Active, row);
    if (GtkBackend* backend = GtkBackend::Current()) {
        Object* owner = backend->PopupOwner(m->GetObject());
        if (owner && XGET(owner, MUIA_Popobject_Object) == reinterpret_cast<IPTR>(m->GetObject()) &&
            internal::IsA(owner, MUI_GetClass(MUIC_Poplist)) && !m->chooseSource_) {
            // Choosing closes the pop-up with this list in it: not while GTK is in here.
            m->chosen_ = row;
            m->chooseSource_ = g_idle_add(ChoosePopupEntry, m);
        }
        backend->InputArrived();
    }
}

gboolean GtkListMirror::ChoosePopupEntry(gpointer self)
{
    auto* m = static_cast<GtkListMirror*>(self);
    // The source ends with this call, so its id is cleared before the choice can close the pop-up
    // and destroy the mirror. For the same reason m is not touched after DoMethod.
    m->chooseSource_ = 0;
    if (GtkBackend* backend = GtkBackend::Current()) {
        if (Object* owner = backend->PopupOwner(m->GetObject())) {
            DoMethod(owner, MUIM_Poplist_Choose, m->chosen_);
            backend->InputArrived();
        }
    }
    return G_SOURCE_REMOVE;
}

void GtkListMirror::OnScrolled(GtkAdjustment* adjustment, gpointer self)
{
    auto* m = static_cast<GtkListMirror*>(self);
    if (m->Quiet())
        return;
    // Turns pixels into a row number, rounded down: 50 with a row height of 20 gives row 2. It is
    // set without notification.
    nnset(m->GetObject(), MUIA_List_First, static_cast<LONG>(gtk_adjustment_get_value(adjustment) / m->rowHeight_));
}

} // namespace gtk
} // namespace mui
