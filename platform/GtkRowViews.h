// What the list and tree mirrors share: tree views whose rows show the
// columns a list's display method gives (text codes as markup, list images
// from MUIM_List_CreateImage as pictures), at the row height the layer
// counts with, so that positions the program computes from rows agree with
// what the user sees.
#pragma once

#include "platform/Mui.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace mui {
namespace gtk {

constexpr int kMaxRowColumns = 16;

// Columns of a list format ("A,B,C": three); at least one.
int FormatColumns(Object* list);
// Model column types: a picture and a markup text per column.
std::vector<GType> RowColumnTypes(int columns);
// A tree view over model with the given columns, each row rowHeight high.
GtkWidget* MakeRowView(GtkTreeModel* model, int columns, int rowHeight);
// Column headers from the title row's texts (empty: no header).
void SetRowTitles(GtkWidget* view, const std::vector<std::string>& titles);
// The picture of a list image: the bitmap of the object it was made from
// (a new reference, or null).
GdkPixbuf* ListImagePixbuf(APTR handle);
// Writes the texts of one row into the model row (columns beyond texts stay empty).
void FillRow(GtkTreeModel* model, GtkTreeIter* iter, const std::vector<std::string>& texts, int columns);

} // namespace gtk
} // namespace mui
