/*
 * Mirrors a Listtree object in a GTK tree view. DoRefresh flattens the object's nodes into rows,
 * rebuilds the store only if they differ from the last set, and then shows the scroll position,
 * active row and drop mark. rows_ and paths_ run in parallel: an index is the line number the
 * object counts with, and leads to the GTK path. Selection, expansion and scrolling go back to the
 * object unless the mirror is quiet. Press, motion and release drive a drag through pressed_ and
 * dragging_.
 */
#include "platform/GtkTreeMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkRowViews.h"
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cmath>

namespace mui {
namespace gtk {

namespace {

// A move of 3 by 5 pixels (about 5.8) is still a click; 4 by 5 (about 6.4) starts a drag.
constexpr int kDragThreshold = 6;

void Arrived()
{
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

// The position counts siblings within the given list. CollectBelow takes a null result as the end
// of the list.
APTR EntryAt(Object* tree, APTR list, LONG position)
{
    return reinterpret_cast<APTR>(
        DoMethod(tree, MUIM_Listtree_GetEntry, list, position, MUIV_Listtree_GetEntry_Flags_SameLevel));
}

// A pointer position in the coordinates of the view's rows.
void BinPoint(GtkWidget* view, double rootX, double rootY, int& x, int& y)
{
    // The bin window holds the rows and starts below the headers; gtk_tree_view_get_path_at_pos
    // expects its coordinates. Before the view is realized there is no bin window and the offset
    // stays zero.
    int ox = 0, oy = 0;
    if (GdkWindow* bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(view)))
        gdk_window_get_origin(bin, &ox, &oy);
    x = static_cast<int>(std::floor(rootX)) - ox;
    y = static_cast<int>(std::floor(rootY)) - oy;
}

std::string PathString(GtkTreePath* path)
{
    gchar* text = gtk_tree_path_to_string(path);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

} // namespace

GtkTreeMirror::GtkTreeMirror(Object* obj) : GtkMirror(obj)
{
    columns_ = FormatColumns(obj);
    // Pixel positions are turned into lines by dividing by this height, so the minimum also rules
    // out zero.
    rowHeight_ = std::max<int>(16, static_cast<LONG>(XGET(obj, MUIA_Listtree_LineHeight)));
    std::vector<GType> types = RowColumnTypes(columns_);
    // The node sits behind the cell columns at index 2 * columns_: with two columns the cells use
    // 0 to 3 and the node 4. Rebuild, NodeAt and OnSelection rely on this.
    types.push_back(G_TYPE_POINTER);   // the node of the row
    store_ = gtk_tree_store_newv(static_cast<gint>(types.size()), types.data());
    view_ = MakeRowView(GTK_TREE_MODEL(store_), columns_, rowHeight_);
    gtk_tree_view_set_expander_column(GTK_TREE_VIEW(view_), gtk_tree_view_get_column(GTK_TREE_VIEW(view_), 0));
    gtk_widget_add_events(view_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroller_), view_);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    g_signal_connect(selection, "changed", G_CALLBACK(OnSelection), this);
    g_signal_connect(view_, "row-expanded", G_CALLBACK(OnExpanded), this);
    g_signal_connect(view_, "row-collapsed", G_CALLBACK(OnCollapsed), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_)), "value-changed",
                     G_CALLBACK(OnScrolled), this);
    SetWidget(scroller_);
}

GtkTreeMirror::~GtkTreeMirror()
{
    // The view holds a reference of its own; this gives back the one from creation.
    g_object_unref(store_);
}

void GtkTreeMirror::CollectBelow(APTR list, int depth, std::vector<Row>& rows, LONG& visible)
{
    Object* tree = GetObject();
    for (LONG i = 0;; ++i) {
        APTR node = EntryAt(tree, list, i);
        if (!node)
            break;
        auto* tn = static_cast<MUIS_Listtree_TreeNode*>(node);
        bool isList = (tn->tn_Flags & TNF_LIST) != 0;
        bool open = isList && (tn->tn_Flags & TNF_OPEN);
        // TreeRowTexts takes the line number rather than the node, so the counter must advance
        // once per row. The last field notes children of a closed list too, though they are not
        // collected.
        rows.push_back(Row{node, TreeRowTexts(tree, visible++), depth, open, isList && EntryAt(tree, node, 0)});
        if (open)
            CollectBelow(node, depth + 1, rows, visible);
    }
}

std::vector<GtkTreeMirror::Row> GtkTreeMirror::CollectRows()
{
    std::vector<Row> rows;
    LONG visible = 0;
    CollectBelow(nullptr, 0, rows, visible);
    return rows;
}

void GtkTreeMirror::Rebuild(const std::vector<Row>& rows)
{
    rows_ = rows;
    paths_.clear();
    gtk_tree_store_clear(store_);
    std::vector<GtkTreeIter> parents;
    std::vector<std::string> openPaths;
    for (const Row& row : rows_) {
        // The stack is cut to the row's ancestors, so its last element is the parent. For depths
        // 0, 1, 2, 1 the last row shrinks it from three to one, leaving the row of depth 0. This
        // needs rows in the order of CollectBelow, where depth grows by one at a time.
        parents.resize(static_cast<size_t>(row.depth));
        GtkTreeIter iter;
        gtk_tree_store_append(store_, &iter, parents.empty() ? nullptr : &parents.back());
        FillRow(GTK_TREE_MODEL(store_), &iter, row.texts, columns_);
        gtk_tree_store_set(store_, &iter, 2 * columns_, row.node, -1);
        GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store_), &iter);
        // Rows are only appended behind their siblings, so a path noted here stays right while the
        // rest is added.
        paths_.push_back(PathString(path));
        gtk_tree_path_free(path);
        if (row.hasChildren && !row.open) {
            // Closed lists keep their children to themselves; a stand-in shows the expander.
            GtkTreeIter standIn;
            gtk_tree_store_append(store_, &standIn, &iter);
        }
        if (row.open)
            openPaths.push_back(paths_.back());
        parents.push_back(iter);
    }
    // GTK can expand a row only once its children exist and its ancestors are expanded. Hence the
    // separate pass, in which parents come before their children; an open list without children
    // stays unexpanded.
    for (const std::string& p : openPaths) {
        GtkTreePath* path = gtk_tree_path_new_from_string(p.c_str());
        gtk_tree_view_expand_row(GTK_TREE_VIEW(view_), path, FALSE);
        gtk_tree_path_free(path);
    }
}

// An active node inside a closed list has no row, so the selection is cleared, as it is when
// nothing is active. A row already selected is left alone, which avoids a needless change.
void GtkTreeMirror::ShowActive()
{
    APTR active = reinterpret_cast<APTR>(XGET(GetObject(), MUIA_Listtree_Active));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].node != active)
            continue;
        GtkTreePath* path = gtk_tree_path_new_from_string(paths_[i].c_str());
        if (!gtk_tree_selection_path_is_selected(selection, path))
            gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
        return;
    }
    gtk_tree_selection_unselect_all(selection);
}

void GtkTreeMirror::ShowDropMark()
{
    LONG mark = static_cast<LONG>(XGET(GetObject(), MUIA_List_DropMark));
    // Outside a drag, or with a mark that names no row, the null path removes the highlight.
    if (!dragging_ || mark < 0 || mark >= static_cast<LONG>(rows_.size())) {
        gtk_tree_view_set_drag_dest_row(GTK_TREE_VIEW(view_), nullptr, GTK_TREE_VIEW_DROP_BEFORE);
        return;
    }
    auto* tn = static_cast<MUIS_Listtree_TreeNode*>(rows_[mark].node);
    // A list takes the drop into itself; on another node the half under the pointer decides: 0.3
    // marks the gap before it, 0.7 the gap after.
    GtkTreeViewDropPosition where = (tn->tn_Flags & TNF_LIST) ? GTK_TREE_VIEW_DROP_INTO_OR_BEFORE
                                    : lastWithin_ < 0.5       ? GTK_TREE_VIEW_DROP_BEFORE
                                                              : GTK_TREE_VIEW_DROP_AFTER;
    GtkTreePath* path = gtk_tree_path_new_from_string(paths_[mark].c_str());
    gtk_tree_view_set_drag_dest_row(GTK_TREE_VIEW(view_), path, where);
    gtk_tree_path_free(path);
}

void GtkTreeMirror::ScrollToFirst()
{
    LONG first = static_cast<LONG>(XGET(GetObject(), MUIA_List_First));
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_));
    double wanted = static_cast<double>(first) * rowHeight_;
    // Whole lines are compared, so a position within a line survives: at height 16 and value 40
    // the first line is 2, and only another value moves the view, such as 5 to 80.
    if (std::floor(gtk_adjustment_get_value(adjustment) / rowHeight_) != first)
        gtk_adjustment_set_value(adjustment, wanted);
}

void GtkTreeMirror::DoRefresh(ULONG attr)
{
    Object* obj = GetObject();
    // These two attributes change no rows, so the walk over the tree is saved; other values, 0
    // included, refresh everything.
    if (attr != MUIA_Listtree_Active && attr != MUIA_List_DropMark) {
        std::vector<std::string> titles = XGET(obj, MUIA_List_Title) ? TreeRowTexts(obj, -1) : std::vector<std::string>();
        if (titles != titles_) {
            titles_ = titles;
            SetRowTitles(view_, titles_);
        }
        std::vector<Row> rows = CollectRows();
        // An unchanged tree keeps its store. The comparison covers what Rebuild uses, so a field
        // added to Row belongs here as well, or its changes would not show.
        bool same = rows.size() == rows_.size();
        for (size_t i = 0; same && i < rows.size(); ++i)
            same = rows[i].node == rows_[i].node && rows[i].texts == rows_[i].texts && rows[i].open == rows_[i].open &&
                   rows[i].depth == rows_[i].depth && rows[i].hasChildren == rows_[i].hasChildren;
        if (!same)
            Rebuild(rows);
        ScrollToFirst();
    }
    // These look up rows_ and paths_, so they must follow the rebuild.
    ShowActive();
    ShowDropMark();
}

APTR GtkTreeMirror::NodeAt(GtkTreePath* path) const
{
    GtkTreeIter iter;
    if (!gtk_tree_model_get_iter(GTK_TREE_MODEL(store_), &iter, path))
        return nullptr;
    gpointer node = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, 2 * columns_, &node, -1);
    return node;
}

void GtkTreeMirror::OnSelection(GtkTreeSelection* selection, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    // An empty selection leaves the object's active entry as it was.
    if (!gtk_tree_selection_get_selected(selection, &model, &iter))
        return;
    gpointer node = nullptr;
    gtk_tree_model_get(model, &iter, 2 * m->columns_, &node, -1);
    if (!node)
        return;
    set(m->GetObject(), MUIA_Listtree_Active, node);
    Arrived();
}

void GtkTreeMirror::OnExpanded(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    if (APTR node = m->NodeAt(path)) {
        DoMethod(m->GetObject(), MUIM_Listtree_Open, nullptr, node, 0);
        m->Refresh(0);
        Arrived();
    }
}

void GtkTreeMirror::OnCollapsed(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    if (APTR node = m->NodeAt(path)) {
        DoMethod(m->GetObject(), MUIM_Listtree_Close, nullptr, node, 0);
        m->Refresh(0);
        Arrived();
    }
}

void GtkTreeMirror::OnScrolled(GtkAdjustment* adjustment, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    // The value is cut to a whole line, 40 at height 16 giving 2, and set without notification.
    nnset(m->GetObject(), MUIA_List_First, static_cast<LONG>(gtk_adjustment_get_value(adjustment) / m->rowHeight_));
}

// Turns a point in the view into the object's own coordinates, and gives the row with the fraction
// of its height. The vertical position is rebuilt from line number and row height, so it follows
// the object's count of lines even if the view is scrolled partway into a row. Returns false where
// there is no known row.
bool GtkTreeMirror::LayerPoint(int viewX, int viewY, int& x, int& y, LONG& row, double& within)
{
    GtkTreePath* path = nullptr;
    int cellY = 0;
    if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(view_), viewX, viewY, &path, nullptr, nullptr, &cellY))
        return false;
    std::string key = PathString(path);
    GdkRectangle area{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(view_), path, nullptr, &area);
    gtk_tree_path_free(path);
    auto it = std::find(paths_.begin(), paths_.end(), key);
    if (it == paths_.end())
        return false;
    row = static_cast<LONG>(it - paths_.begin());
    within = area.height > 0 ? std::clamp(static_cast<double>(cellY) / area.height, 0.0, 0.999) : 0.5;
    Object* obj = GetObject();
    LONG first = static_cast<LONG>(XGET(obj, MUIA_List_First));
    int title = XGET(obj, MUIA_List_Title) ? rowHeight_ : 0;
    x = _mleft(obj) + 4;
    y = _mtop(obj) + title + static_cast<int>((row - first) * rowHeight_ + within * rowHeight_);
    return true;
}

void GtkTreeMirror::DragTo(int viewX, int viewY, bool drop)
{
    Object* tree = GetObject();
    int x = 0, y = 0;
    LONG row = -1;
    double within = 0.5;
    // Off the rows a move keeps the last mark, while a release clears it and drops nothing.
    if (!LayerPoint(viewX, viewY, x, y, row, within)) {
        if (drop)
            DoMethod(tree, MUIM_Listtree_SetDropMark, MUIV_Listtree_SetDropMark_Entry_None, 0);
        return;
    }
    // ShowDropMark reads this during the refresh below, so it has to be stored first.
    lastWithin_ = within;
    if (drop) {
        // The tree is source and target at once: entries are moved within the same object.
        DragAndDrop(WindowObject(), tree, x, y);
    } else if (DoMethod(tree, MUIM_DragQuery, tree) == MUIV_DragQuery_Accept) {
        DoMethod(tree, MUIM_DragReport, tree, x, y, TRUE);
    }
    Refresh(MUIA_List_DropMark);
    Arrived();
}

// Serves both press and release. The press only notes where a drag could start and returns FALSE,
// so GTK still selects and expands rows.
gboolean GtkTreeMirror::OnButton(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (event->button != 1)
        return FALSE;
    if (event->type == GDK_BUTTON_PRESS) {
        m->pressed_ = true;
        m->dragging_ = false;
        m->pressX_ = event->x;
        m->pressY_ = event->y;
        return FALSE;
    }
    if (event->type != GDK_BUTTON_RELEASE)
        return FALSE;
    bool wasDragging = m->dragging_;
    m->pressed_ = false;
    if (!wasDragging)
        return FALSE;
    // dragging_ stays set through DragTo, whose refresh would otherwise hide the mark, and is
    // cleared before the full refresh, which then removes it and shows the new order. Returning
    // TRUE keeps GTK from treating the release as a click.
    int bx = 0, by = 0;
    BinPoint(m->view_, event->x_root, event->y_root, bx, by);
    m->DragTo(bx, by, true);
    m->dragging_ = false;
    m->Refresh(0);
    return TRUE;
}

gboolean GtkTreeMirror::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    // The button state is checked as well, since the release may have gone to another window.
    if (!m->pressed_ || !(event->state & GDK_BUTTON1_MASK))
        return FALSE;
    if (!m->dragging_) {
        if (std::hypot(event->x - m->pressX_, event->y - m->pressY_) < kDragThreshold)
            return FALSE;
        Object* tree = m->GetObject();
        if (DoMethod(tree, MUIM_DragQuery, tree) != MUIV_DragQuery_Accept) {
            // After a refusal the object is not asked again until the next press.
            m->pressed_ = false;
            return FALSE;
        }
        m->dragging_ = true;
    }
    int bx = 0, by = 0;
    // Root coordinates give the same result whichever of the view's windows reported the event.
    BinPoint(m->view_, event->x_root, event->y_root, bx, by);
    m->DragTo(bx, by, false);
    return TRUE;
}

} // namespace gtk
} // namespace mui
