/*
 * Builds the tree views that show text-coded rows, and fills their model rows. Display column i
 * takes two model columns, the picture at 2 * i and the markup text at 2 * i + 1; RowColumnTypes,
 * MakeRowView and FillRow all rely on that pairing and have to change together. Nothing is kept
 * between calls: the model and the view carry the state.
 */
#include "platform/GtkRowViews.h"

#include "platform/GtkPixels.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiBackend.h"
#include "platform/MuiInternal.h"

#include <algorithm>

namespace mui {
namespace gtk {

GdkPixbuf* ListImagePixbuf(APTR handle)
{
    // The object is asked for attributes only after IsAlive has confirmed it; an unknown or dead
    // one gives no picture.
    Object* image = ListImageObject(handle);
    if (!image || !internal::IsAlive(image))
        return nullptr;
    const BitMap* bitmap = reinterpret_cast<const BitMap*>(XGET(image, MUIA_Bitmap_Bitmap));
    if (!bitmap)
        return nullptr;
    int width = bitmap->Width, height = bitmap->Height;
    // A Bitmap object's own width and height replace those of its bitmap where they are not zero:
    // a bitmap 32 pixels wide with MUIA_Bitmap_Width 24 gives a picture 24 wide.
    if (KindOf(image) == WidgetKind::Bitmap) {
        if (LONG w = static_cast<LONG>(XGET(image, MUIA_Bitmap_Width)))
            width = w;
        if (LONG h = static_cast<LONG>(XGET(image, MUIA_Bitmap_Height)))
            height = h;
    }
    return PixbufFromBitMap(bitmap, width, height, true);
}

int FormatColumns(Object* list)
{
    const char* format = reinterpret_cast<const char*>(XGET(list, MUIA_List_Format));
    int count = 1;
    // Commas are counted, so empty parts count too ("A,,B" gives 3), and a null format gives 1.
    for (const char* p = format; p && *p; ++p) {
        if (*p == ',')
            ++count;
    }
    return std::min(count, kMaxRowColumns);
}

std::vector<GType> RowColumnTypes(int columns)
{
    std::vector<GType> types;
    for (int i = 0; i < columns; ++i) {
        types.push_back(GDK_TYPE_PIXBUF);
        types.push_back(G_TYPE_STRING);
    }
    return types;
}

GtkWidget* MakeRowView(GtkTreeModel* model, int columns, int rowHeight)
{
    GtkWidget* view = gtk_tree_view_new_with_model(model);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), FALSE);
    int separator = 0;
    gtk_widget_style_get(view, "vertical-separator", &separator, nullptr);
    for (int i = 0; i < columns; ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_column_new();
        GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
        GtkCellRenderer* text = gtk_cell_renderer_text_new();
        gtk_cell_renderer_set_padding(text, 2, 0);
        gtk_cell_renderer_set_padding(picture, 0, 0);
        // The tree view adds its vertical separator to the cell height: for rows of 20 and a
        // separator of 2 the cell is set to 18.
        gtk_cell_renderer_set_fixed_size(text, -1, std::max(1, rowHeight - separator));
        // Only the last, expanding column gives way: an ellipsized text asks
        // for almost no width, which would squeeze the leading columns to "...".
        if (i == columns - 1)
            g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        gtk_tree_view_column_pack_start(column, picture, FALSE);
        gtk_tree_view_column_pack_start(column, text, TRUE);
        gtk_tree_view_column_add_attribute(column, picture, "pixbuf", 2 * i);
        gtk_tree_view_column_add_attribute(column, text, "markup", 2 * i + 1);
        gtk_tree_view_column_set_resizable(column, TRUE);
        gtk_tree_view_column_set_expand(column, i == columns - 1);
        gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
    }
    return view;
}

void SetRowTitles(GtkWidget* view, const std::vector<std::string>& titles)
{
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), !titles.empty());
    for (size_t i = 0; i < titles.size(); ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view), static_cast<gint>(i));
        // Titles beyond the view's last column are dropped.
        if (!column)
            break;
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_markup(GTK_LABEL(label), TextCodesToMarkup(titles[i]).markup.c_str());
        gtk_widget_show(label);
        gtk_tree_view_column_set_widget(column, label);
    }
}

void FillRow(GtkTreeModel* model, GtkTreeIter* iter, const std::vector<std::string>& texts, int columns)
{
    for (int i = 0; i < columns; ++i) {
        MarkupText cell = TextCodesToMarkup(i < static_cast<int>(texts.size()) ? texts[i] : std::string());
        // Only the first image of a text is shown; a column without a text gets empty markup and
        // no picture.
        GdkPixbuf* picture = cell.images.empty() ? nullptr : ListImagePixbuf(cell.images.front());
        if (GTK_IS_LIST_STORE(model))
            gtk_list_store_set(GTK_LIST_STORE(model), iter, 2 * i, picture, 2 * i + 1, cell.markup.c_str(), -1);
        else
            gtk_tree_store_set(GTK_TREE_STORE(model), iter, 2 * i, picture, 2 * i + 1, cell.markup.c_str(), -1);
        // The store holds its own reference to the picture, so the one from ListImagePixbuf is
        // released here.
        if (picture)
            g_object_unref(picture);
    }
}

} // namespace gtk
} // namespace mui
