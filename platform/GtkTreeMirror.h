// Listtree.mcc as a tree view: lists open and close with their expanders,
// a click makes an entry active, and a row dragged onto, above or below
// another is dropped through the layer's drag and drop (MUIM_DragQuery,
// MUIM_DragReport, MUIM_DragDrop), which the program's tree class decides.
// Pointer positions handed to the layer are in the layer's row geometry
// (its line height, its first shown row), so its own position tests find
// the row the user pointed at.
//
// The view reads the tree's entries where they stand (GtkTreeRowModel): a
// change of the tree is shown as the one row it inserted, removed, opened or
// closed, and only the rows on the screen are ever asked for their texts.
#pragma once

#include "platform/GtkMirror.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

class GtkTreeMirror : public GtkMirror {
public:
    explicit GtkTreeMirror(Object* obj);
    ~GtkTreeMirror() override;

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnSelection(GtkTreeSelection* selection, gpointer self);
    static void OnExpanded(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self);
    static void OnCollapsed(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer self);
    static void MeasureCell(GtkTreeViewColumn* column, GtkCellRenderer* cell, GtkTreeModel*, GtkTreeIter* iter,
                            gpointer self);
    static gboolean WidenColumns(gpointer self);

    void UseFixedColumns();
    void WidenForTitles();
    void ShowChanges();
    void Rebuild();
    void ShowInserted(const TreeChange& change);
    void ShowRemoved(const TreeChange& change);
    void ShowOpened(APTR node);
    void ExpandOpenBelow(APTR list, GtkTreePath* path);
    void ChildrenCameOrWent(APTR list);
    bool IsExpanded(APTR node);
    void ShowActive();
    void ShowDropMark();
    void ScrollToFirst();
    APTR NodeAt(GtkTreePath* path) const;
    // The layer's window point for a view point; false off the rows.
    bool LayerPoint(int viewX, int viewY, int& x, int& y, LONG& row, double& within);
    void DragTo(int viewX, int viewY, bool drop);

    GtkWidget* view_;
    GtkWidget* scroller_;
    GtkTreeModel* model_;
    int columns_;
    int rowHeight_;
    bool built_ = false;
    std::vector<std::string> titles_;
    // Widths the leading columns need for the rows drawn so far.
    std::vector<int> wantedWidths_;
    guint widenSource_ = 0;
    // Drag state.
    bool pressed_ = false;
    bool dragging_ = false;
    double pressX_ = 0, pressY_ = 0;
    double lastWithin_ = 0.5;
};

} // namespace gtk
} // namespace mui
