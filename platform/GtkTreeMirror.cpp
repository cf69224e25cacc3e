/*
 * Shows a list tree object as a GTK tree view in a scrolled window, over a row model that reads
 * the tree itself. Changes of the object come in through DoRefresh, which takes the reported tree
 * change and passes on just that insertion, removal, opening or closing, or rebuilds the view. The
 * user's selecting, opening, closing, scrolling and dragging go back as attributes and methods of
 * the object. The selection, expander and scroll handlers do nothing while Quiet() holds, so a
 * refresh is not sent back as input.
 */
#include "platform/GtkTreeMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkRowViews.h"
#include "platform/GtkTreeRowModel.h"
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cmath>

namespace mui {
namespace gtk {

namespace {

// Distance in pixels from the press at which a held button becomes a drag: a move by 3 and 4
// (distance 5) is still a click, one by 4 and 5 (about 6.4) drags.
constexpr int kDragThreshold = 6;
// Column widths: at least this, and room beyond the text for the cell's
// padding and the column's separator; the expander column adds each
// level's expander and its padding.
constexpr int kMinColumnWidth = 20;
constexpr int kColumnSlack = 8;
constexpr int kExpanderPadding = 4;
constexpr int kTitleSlack = 16;

void Arrived()
{
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

// A pointer position in the coordinates of the view's rows.
void BinPoint(GtkWidget* view, double rootX, double rootY, int& x, int& y)
{
    // Rows are looked up in the coordinates of the bin window, which leaves out the column
    // headers. Its root origin is subtracted from the pointer's root position: 410.7 with an
    // origin of 300 gives 110.
    int ox = 0, oy = 0;
    if (GdkWindow* bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(view)))
        gdk_window_get_origin(bin, &ox, &oy);
    x = static_cast<int>(std::floor(rootX)) - ox;
    y = static_cast<int>(std::floor(rootY)) - oy;
}

} // namespace

GtkTreeMirror::GtkTreeMirror(Object* obj) : GtkMirror(obj)
{
    // Column count and row height are read once and kept for the mirror's life; Rebuild makes its
    // new model with the same count. A line height below 16 is raised to 16.
    columns_ = FormatColumns(obj);
    rowHeight_ = std::max<int>(16, static_cast<LONG>(XGET(obj, MUIA_Listtree_LineHeight)));
    WatchTreeChanges(obj, true);
    model_ = GtkTreeRowModel::Create(obj, columns_);
    view_ = MakeRowView(model_, columns_, rowHeight_);
    gtk_tree_view_set_expander_column(GTK_TREE_VIEW(view_), gtk_tree_view_get_column(GTK_TREE_VIEW(view_), 0));
    UseFixedColumns();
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
    g_signal_connect(view_, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_)), "value-changed",
                     G_CALLBACK(OnScrolled), this);
    // The scrolled window is the widget placed at the object's box; the tree view lives inside it
    // as its child.
    SetWidget(scroller_);
}

GtkTreeMirror::~GtkTreeMirror()
{
    // The pending idle call holds a bare pointer to this mirror and would run on freed memory if
    // it stayed.
    if (widenSource_)
        g_source_remove(widenSource_);
    // The tree may be gone already (its mirror goes when it is disposed):
    // the model answers nothing from now on, whoever still asks it.
    GtkTreeRowModel::Detach(model_);
    // These handlers also carry the mirror as their data. They go before the model is taken from
    // the view, since that can change the selection and would call OnSelection in the middle of
    // the destruction.
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(GTK_TREE_VIEW(view_)), this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), nullptr);
    // The view gave up its reference when its model was unset; this is the mirror's own.
    g_object_unref(model_);
}

// Every row is as high as the layer counts, and the columns keep their
// widths: the view then never measures rows it does not draw. The leading
// columns grow to what the rows drawn so far need.
void GtkTreeMirror::UseFixedColumns()
{
    wantedWidths_.assign(static_cast<size_t>(columns_), kMinColumnWidth);
    for (int i = 0; i < columns_; ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view_), i);
        gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
        gtk_tree_view_column_set_fixed_width(column, kMinColumnWidth);
        // The last column expands into the width that is left and cuts its text with an ellipsis,
        // so it is not measured.
        if (i == columns_ - 1)
            continue;
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
        for (GList* c = cells; c; c = c->next) {
            if (GTK_IS_CELL_RENDERER_TEXT(c->data))
                gtk_tree_view_column_set_cell_data_func(column, GTK_CELL_RENDERER(c->data), MeasureCell, this,
                                                        nullptr);
        }
        g_list_free(cells);
    }
    // Fixed height mode needs every column to have fixed sizing, so it is switched on only after
    // the loop.
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view_), TRUE);
}

// GTK calls this for a text cell after the row's attributes are set on it, so the preferred width
// is that of this row's text. It only notes the width; WidenColumns applies it.
void GtkTreeMirror::MeasureCell(GtkTreeViewColumn* column, GtkCellRenderer* cell, GtkTreeModel*, GtkTreeIter* iter,
                                gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    int index = 0;
    while (index < m->columns_ && gtk_tree_view_get_column(GTK_TREE_VIEW(m->view_), index) != column)
        ++index;
    if (index >= m->columns_)
        return;
    int natural = 0;
    gtk_cell_renderer_get_preferred_width(cell, m->view_, nullptr, &natural);
    int need = natural + kColumnSlack;
    if (column == gtk_tree_view_get_expander_column(GTK_TREE_VIEW(m->view_))) {
        // The expander column also holds the indentation, one expander per level. A top entry has
        // depth 1; an entry two lists down has depth 3, so with an expander size of 14 it adds 3 *
        // (14 + 4) = 54 to its text's need.
        int depth = 1;
        for (APTR n = TreeParentOf(m->GetObject(), GtkTreeRowModel::NodeOf(m->model_, iter)); n;
             n = TreeParentOf(m->GetObject(), n))
            ++depth;
        int expander = 0;
        gtk_widget_style_get(m->view_, "expander-size", &expander, nullptr);
        need += depth * (expander + kExpanderPadding);
    }
    // Wanted widths only grow, so columns do not jump back and forth as rows scroll in and out.
    if (need <= m->wantedWidths_[static_cast<size_t>(index)])
        return;
    // Noted at once, so that later cells of the same drawing compare with the new width; one idle
    // call then serves them all.
    m->wantedWidths_[static_cast<size_t>(index)] = need;
    // Not while the view draws: the new width takes effect after it.
    if (!m->widenSource_)
        m->widenSource_ = g_idle_add(WidenColumns, m);
}

gboolean GtkTreeMirror::WidenColumns(gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    m->widenSource_ = 0;
    // The last column is left out here as well; with a single column the loop does nothing.
    for (int i = 0; i + 1 < m->columns_; ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(m->view_), i);
        int wanted = m->wantedWidths_[static_cast<size_t>(i)];
        if (gtk_tree_view_column_get_fixed_width(column) < wanted)
            gtk_tree_view_column_set_fixed_width(column, wanted);
    }
    return G_SOURCE_REMOVE;
}

// A column with a fixed width holds at least its title.
void GtkTreeMirror::WidenForTitles()
{
    // Without a title widget the natural width stays 0, and 0 + 16 is below the minimum of 20, so
    // nothing changes; a title 50 wide asks for 66.
    for (int i = 0; i + 1 < columns_; ++i) {
        GtkWidget* title = gtk_tree_view_column_get_widget(gtk_tree_view_get_column(GTK_TREE_VIEW(view_), i));
        int natural = 0;
        if (title)
            gtk_widget_get_preferred_width(title, nullptr, &natural);
        int& wanted = wantedWidths_[static_cast<size_t>(i)];
        wanted = std::max(wanted, natural + kTitleSlack);
    }
    WidenColumns(this);
}

bool GtkTreeMirror::IsExpanded(APTR node)
{
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, node);
    bool expanded = gtk_tree_view_row_expanded(GTK_TREE_VIEW(view_), path);
    gtk_tree_path_free(path);
    return expanded;
}

// Open lists below list (whose row is at path; null: the root) are shown
// open, down to their deepest open list.
void GtkTreeMirror::ExpandOpenBelow(APTR list, GtkTreePath* path)
{
    // The path is shared through the whole recursion: an index is appended here, stepped along
    // with i, and removed at the end, so the caller gets its path back unchanged. For a list at 2
    // the loop visits 2:0, 2:1 and so on, and a nested call for 2:1 returns with 2:1.
    Object* tree = GetObject();
    LONG count = TreeChildCount(tree, list);
    gtk_tree_path_append_index(path, 0);
    for (LONG i = 0; i < count; ++i, gtk_tree_path_next(path)) {
        auto* node = static_cast<MUIS_Listtree_TreeNode*>(TreeChildAt(tree, list, i));
        // GTK cannot expand a row without children, so an empty open list waits until ShowInserted
        // gives it one. Closed lists are not entered: their rows are not in the view.
        if (!(node->tn_Flags & TNF_LIST) || !(node->tn_Flags & TNF_OPEN) || TreeChildCount(tree, node) == 0)
            continue;
        // The row opens by one level before the recursion, because rows inside it can be expanded
        // only once it is open itself.
        gtk_tree_view_expand_row(GTK_TREE_VIEW(view_), path, FALSE);
        ExpandOpenBelow(node, path);
    }
    gtk_tree_path_up(path);
}

// The view shows every entry anew: reading the tree once, in order.
void GtkTreeMirror::Rebuild()
{
    // The view walks its old rows through the old model when it lets go of
    // it; that model no longer matches them and answers none.
    GtkTreeRowModel::Detach(model_);
    // Unsetting the model loses the expanded rows and the selection. ExpandOpenBelow restores the
    // first from the nodes' open flags, ShowActive the second later in the same refresh.
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), nullptr);
    g_object_unref(model_);
    model_ = GtkTreeRowModel::Create(GetObject(), columns_);
    gtk_tree_view_set_model(GTK_TREE_VIEW(view_), model_);
    GtkTreePath* path = gtk_tree_path_new();
    ExpandOpenBelow(nullptr, path);
    gtk_tree_path_free(path);
}

// A list that gained its first entry or lost its last one shows or hides
// its expander.
void GtkTreeMirror::ChildrenCameOrWent(APTR list)
{
    // The root has no row and so no expander. After an insertion a count of 1 means the list was
    // empty before; from 2 on the expander is there already. ShowRemoved calls this only at a
    // count of 0.
    if (!list || TreeChildCount(GetObject(), list) > 1)
        return;
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, list);
    GtkTreeIter iter;
    GtkTreeRowModel::IterOf(model_, list, &iter);
    gtk_tree_model_row_has_child_toggled(model_, path, &iter);
    gtk_tree_path_free(path);
}

// An open list (and the lists around it) shows its rows: from the outermost
// one the view shows closed, down through its open lists.
void GtkTreeMirror::ShowOpened(APTR node)
{
    // Walking up from the node, the last list found closed in the view is the outermost. With A
    // expanded, B in A closed and C in B, opening C starts at B, as GTK cannot expand C inside a
    // closed row.
    Object* tree = GetObject();
    APTR outermost = nullptr;
    for (APTR n = node; n; n = TreeParentOf(tree, n)) {
        if (!IsExpanded(n))
            outermost = n;
    }
    auto* top = static_cast<MUIS_Listtree_TreeNode*>(outermost);
    // Nothing is expanded when the view shows the whole chain open already, or when the object
    // itself has the outermost list closed.
    if (!top || !(top->tn_Flags & TNF_OPEN) || TreeChildCount(tree, top) == 0)
        return;
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, top);
    gtk_tree_view_expand_row(GTK_TREE_VIEW(view_), path, FALSE);
    ExpandOpenBelow(top, path);
    gtk_tree_path_free(path);
}

void GtkTreeMirror::ShowInserted(const TreeChange& change)
{
    // The model reads the tree, which holds the new node by now, so its path and iterator can be
    // looked up; row_inserted only tells the view about it.
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, change.node);
    GtkTreeIter iter;
    GtkTreeRowModel::IterOf(model_, change.node, &iter);
    gtk_tree_model_row_inserted(model_, path, &iter);
    gtk_tree_path_free(path);
    // The parent can be expanded only after the view knows its new row and that the parent has
    // children, so these steps come last and in this order.
    ChildrenCameOrWent(change.parent);
    if (change.parent)
        ShowOpened(change.parent);
}

void GtkTreeMirror::ShowRemoved(const TreeChange& change)
{
    // The removed node can no longer be looked up, so its old path is made from the parent's path
    // and the index it had: parent 1 and index 2 give 1:2.
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, change.parent);
    gtk_tree_path_append_index(path, change.index);
    gtk_tree_model_row_deleted(model_, path);
    gtk_tree_path_free(path);
    if (change.parent && TreeChildCount(GetObject(), change.parent) == 0)
        ChildrenCameOrWent(change.parent);
}

void GtkTreeMirror::ShowChanges()
{
    // The change is taken on the first refresh too, although the Rebuild there reads the whole
    // tree and does not need it.
    TreeChange change = TakeTreeChange(GetObject());
    GtkTreeRowModel::ForgetTexts(model_);
    if (!built_) {
        built_ = true;
        Rebuild();
        return;
    }
    switch (change.kind) {
    case TreeChange::None: break;
    case TreeChange::Inserted: ShowInserted(change); break;
    case TreeChange::Removed: ShowRemoved(change); break;
    case TreeChange::Opened: ShowOpened(change.node); break;
    case TreeChange::Closed: {
        GtkTreePath* path = GtkTreeRowModel::PathOf(model_, change.node);
        gtk_tree_view_collapse_row(GTK_TREE_VIEW(view_), path);
        gtk_tree_path_free(path);
        break;
    }
    case TreeChange::Everything: Rebuild(); break;
    }
}

void GtkTreeMirror::ShowActive()
{
    APTR active = reinterpret_cast<APTR>(XGET(GetObject(), MUIA_Listtree_Active));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
    if (!active) {
        gtk_tree_selection_unselect_all(selection);
        return;
    }
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, active);
    if (!gtk_tree_selection_path_is_selected(selection, path))
        gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
}

void GtkTreeMirror::ShowDropMark()
{
    // The mark shows only during a drag from this view. It counts visible entries, so the node is
    // looked up with the visible flag; a negative mark means none.
    Object* tree = GetObject();
    LONG mark = static_cast<LONG>(XGET(tree, MUIA_List_DropMark));
    auto* node = dragging_ && mark >= 0 ? reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(
                                              tree, MUIM_Listtree_GetEntry, nullptr, mark,
                                              MUIV_Listtree_GetEntry_Flags_Visible))
                                        : nullptr;
    if (!node) {
        gtk_tree_view_set_drag_dest_row(GTK_TREE_VIEW(view_), nullptr, GTK_TREE_VIEW_DROP_BEFORE);
        return;
    }
    // A list takes the drop into itself. For other entries the pointer's height within the row
    // decides: 0.3 marks the upper edge, 0.7 the lower.
    GtkTreeViewDropPosition where = (node->tn_Flags & TNF_LIST) ? GTK_TREE_VIEW_DROP_INTO_OR_BEFORE
                                    : lastWithin_ < 0.5         ? GTK_TREE_VIEW_DROP_BEFORE
                                                                : GTK_TREE_VIEW_DROP_AFTER;
    GtkTreePath* path = GtkTreeRowModel::PathOf(model_, node);
    gtk_tree_view_set_drag_dest_row(GTK_TREE_VIEW(view_), path, where);
    gtk_tree_path_free(path);
}

void GtkTreeMirror::ScrollToFirst()
{
    // Whole rows are compared, not pixels, so a view scrolled partly into a row is not pulled back
    // at each refresh. With rows of 20 and a position of 47 the top row is 2: a first row of 2
    // leaves it at 47, a first row of 5 moves it to 100.
    LONG first = static_cast<LONG>(XGET(GetObject(), MUIA_List_First));
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_));
    double wanted = static_cast<double>(first) * rowHeight_;
    if (std::floor(gtk_adjustment_get_value(adjustment) / rowHeight_) != first)
        gtk_adjustment_set_value(adjustment, wanted);
}

// Whatever changed, the rows on the screen are drawn again: their texts
// (a name, the bold mark of the active layer) may have changed with it.
void GtkTreeMirror::DoRefresh(ULONG attr)
{
    // Tree changes come first: the selection and the drop mark are set by path, which must match
    // the rows the view knows. A change of only the active entry or the drop mark skips titles,
    // redraw and scrolling.
    Object* obj = GetObject();
    ShowChanges();
    if (attr != MUIA_Listtree_Active && attr != MUIA_List_DropMark) {
        std::vector<std::string> titles = XGET(obj, MUIA_List_Title) ? TreeEntryTexts(obj, nullptr)
                                                                      : std::vector<std::string>();
        // The header labels are made anew only when the texts differ, not at each refresh.
        if (titles != titles_) {
            titles_ = titles;
            SetRowTitles(view_, titles_);
            WidenForTitles();
        }
        gtk_widget_queue_draw(view_);
        ScrollToFirst();
    }
    ShowActive();
    ShowDropMark();
}

APTR GtkTreeMirror::NodeAt(GtkTreePath* path) const
{
    GtkTreeIter iter;
    if (!gtk_tree_model_get_iter(model_, &iter, path))
        return nullptr;
    return GtkTreeRowModel::NodeOf(model_, &iter);
}

void GtkTreeMirror::OnSelection(GtkTreeSelection* selection, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    GtkTreeIter iter;
    GtkTreeModel* model = nullptr;
    // A selection that became empty is not passed on; the object keeps its active entry.
    if (!gtk_tree_selection_get_selected(selection, &model, &iter))
        return;
    APTR node = GtkTreeRowModel::NodeOf(model, &iter);
    if (!node)
        return;
    set(m->GetObject(), MUIA_Listtree_Active, node);
    Arrived();
}

// Each drawing asks the rows it shows anew: what a row shows may change
// with the drawing without a word to the tree (the bold active layer).
gboolean GtkTreeMirror::OnDraw(GtkWidget*, cairo_t*, gpointer self)
{
    GtkTreeRowModel::ForgetTexts(static_cast<GtkTreeMirror*>(self)->model_);
    // FALSE lets the view's own drawing follow, which then reads the texts anew.
    return FALSE;
}

void GtkTreeMirror::OnExpanded(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (m->Quiet())
        return;
    // GTK has opened the row already; the method brings the object into line, and the refresh
    // takes up the resulting change at once. The collapse handler mirrors this.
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
    // Set without notification. The division cuts down to the top row, partly visible or not,
    // which matches the comparison in ScrollToFirst: position 47 with rows of 20 gives 2.
    nnset(m->GetObject(), MUIA_List_First, static_cast<LONG>(gtk_adjustment_get_value(adjustment) / m->rowHeight_));
}

// Turns a point in the view into the point where the layer has the same row, by row number and not
// by pixel, since the two may be scrolled differently. It returns false when no row lies there.
bool GtkTreeMirror::LayerPoint(int viewX, int viewY, int& x, int& y, LONG& row, double& within)
{
    GtkTreePath* path = nullptr;
    int cellY = 0;
    if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(view_), viewX, viewY, &path, nullptr, nullptr, &cellY))
        return false;
    APTR node = NodeAt(path);
    GdkRectangle area{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(view_), path, nullptr, &area);
    gtk_tree_path_free(path);
    Object* obj = GetObject();
    row = node ? static_cast<LONG>(DoMethod(obj, MUIM_Listtree_GetNr, node, 0)) : -1;
    if (row < 0)
        return false;
    // The share of the row's height above the pointer stays below 1, so that the computed y cannot
    // slip into the next row.
    within = area.height > 0 ? std::clamp(static_cast<double>(cellY) / area.height, 0.0, 0.999) : 0.5;
    LONG first = static_cast<LONG>(XGET(obj, MUIA_List_First));
    int title = XGET(obj, MUIA_List_Title) ? rowHeight_ : 0;
    // Only the row matters to x, so it is a fixed spot near the left edge. For row 5, first row 2,
    // a title, rows of 20 and the pointer halfway down, y is the top + 20 + 60 + 10.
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
    // Beside the rows a release clears the object's mark, while a mere movement keeps the last
    // one.
    if (!LayerPoint(viewX, viewY, x, y, row, within)) {
        if (drop)
            DoMethod(tree, MUIM_Listtree_SetDropMark, MUIV_Listtree_SetDropMark_Entry_None, 0);
        return;
    }
    // Stored before the refresh below, where ShowDropMark uses it to choose between the upper and
    // lower edge.
    lastWithin_ = within;
    if (drop) {
        DragAndDrop(WindowObject(), tree, x, y);
    } else if (DoMethod(tree, MUIM_DragQuery, tree) == MUIV_DragQuery_Accept) {
        DoMethod(tree, MUIM_DragReport, tree, x, y, TRUE);
    }
    Refresh(MUIA_List_DropMark);
    Arrived();
}

gboolean GtkTreeMirror::OnButton(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    if (event->button != 1)
        return FALSE;
    // A press is only remembered and passed on, so GTK still selects the row or works the
    // expander.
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
    int bx = 0, by = 0;
    BinPoint(m->view_, event->x_root, event->y_root, bx, by);
    // dragging_ stays true until the drop is done; the refresh after clearing it then takes the
    // mark off the view. TRUE keeps this release from the view's own handling.
    m->DragTo(bx, by, true);
    m->dragging_ = false;
    m->Refresh(0);
    return TRUE;
}

gboolean GtkTreeMirror::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    auto* m = static_cast<GtkTreeMirror*>(self);
    // The button state is tested as well, since the release may not have reached this view and
    // pressed_ would still be set.
    if (!m->pressed_ || !(event->state & GDK_BUTTON1_MASK))
        return FALSE;
    if (!m->dragging_) {
        if (std::hypot(event->x - m->pressX_, event->y - m->pressY_) < kDragThreshold)
            return FALSE;
        Object* tree = m->GetObject();
        if (DoMethod(tree, MUIM_DragQuery, tree) != MUIV_DragQuery_Accept) {
            // A refusal ends the attempt, so the tree is not asked again until the next press.
            m->pressed_ = false;
            return FALSE;
        }
        m->dragging_ = true;
    }
    int bx = 0, by = 0;
    BinPoint(m->view_, event->x_root, event->y_root, bx, by);
    m->DragTo(bx, by, false);
    return TRUE;
}

} // namespace gtk
} // namespace mui
