// A GtkTreeModel over a Listtree's entries where they stand: nothing is
// copied, an iterator is the entry itself, and a row's texts are asked of
// the tree's display hook only when the view shows that row. So showing a
// tree of any size costs the rows on the screen, and a change costs the rows
// it changed (the tree mirror tells the view which, through the model's
// row signals).
//
// Columns as the other row views have them (GtkRowViews.h): a picture and a
// markup text for each column of the list format.
#pragma once

#include "platform/Mui.h"

#include <gtk/gtk.h>

namespace mui {
namespace gtk {

class GtkTreeRowModel {
public:
    // A new model (one reference, the caller's) over the tree's entries.
    static GtkTreeModel* Create(Object* tree, int columns);
    // The tree is going away: the model shows no rows from now on.
    static void Detach(GtkTreeModel* model);
    // The entries' texts may have changed: rows are asked again when drawn.
    static void ForgetTexts(GtkTreeModel* model);

    static APTR NodeOf(GtkTreeModel* model, GtkTreeIter* iter);
    static void IterOf(GtkTreeModel* model, APTR node, GtkTreeIter* iter);
    // The path of an entry (null: the root, an empty path); freed by the caller.
    static GtkTreePath* PathOf(GtkTreeModel* model, APTR node);
};

} // namespace gtk
} // namespace mui
