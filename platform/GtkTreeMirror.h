// Listtree.mcc as a tree view: lists open and close with their expanders,
// a click makes an entry active, and a row dragged onto, above or below
// another is dropped through the layer's drag and drop (MUIM_DragQuery,
// MUIM_DragReport, MUIM_DragDrop), which the program's tree class decides.
// Pointer positions handed to the layer are in the layer's row geometry
// (its line height, its first shown row), so its own position tests find
// the row the user pointed at.
#pragma once

#include "platform/GtkMirror.h"

#include <map>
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
    struct Row {
        APTR node;
        std::vector<std::string> texts;
        int depth;
        bool open;
        bool hasChildren;
    };

    static void OnSelection(GtkTreeSelection* selection, gpointer self);
    static void OnExpanded(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self);
    static void OnCollapsed(GtkTreeView*, GtkTreeIter*, GtkTreePath* path, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);

    std::vector<Row> CollectRows();
    void CollectBelow(APTR list, int depth, std::vector<Row>& rows, LONG& visible);
    void Rebuild(const std::vector<Row>& rows);
    void ShowActive();
    void ShowDropMark();
    void ScrollToFirst();
    APTR NodeAt(GtkTreePath* path) const;
    // The layer's window point for a view point; false off the rows.
    bool LayerPoint(int viewX, int viewY, int& x, int& y, LONG& row, double& within);
    void DragTo(int viewX, int viewY, bool drop);

    GtkWidget* view_;
    GtkWidget* scroller_;
    GtkTreeStore* store_;
    int columns_;
    int rowHeight_;
    std::vector<Row> rows_;
    std::vector<std::string> paths_;      // tree path of each shown row, by row number
    std::vector<std::string> titles_;
    // Drag state.
    bool pressed_ = false;
    bool dragging_ = false;
    double pressX_ = 0, pressY_ = 0;
    double lastWithin_ = 0.5;
};

} // namespace gtk
} // namespace mui
