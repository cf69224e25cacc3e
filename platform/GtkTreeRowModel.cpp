/*
 * Answers a GTK tree view's questions about rows by asking the tree object, through a GObject type
 * that implements GtkTreeModel. The state hangs off the instance and is reached by StateOf; NodeIn
 * and SetIter go between iterators and nodes. A null node stands for the root, so top-level rows
 * and children take the same route through IterNthChild and IterNChildren. Once Detach has cleared
 * the tree pointer, the functions that would ask the tree turn back before doing so.
 */
#include "platform/GtkTreeRowModel.h"

#include "platform/GtkRowViews.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiBackend.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

namespace {

// Allocated on its own because it has C++ members: GObject only zero-fills an instance and runs no
// constructors, so InitInstance makes it and Finalize deletes it.
struct RowsState {
    Object* tree = nullptr;
    int columns = 1;
    gint stamp = 1;
    // The texts of the row asked last: the view asks a row's columns one
    // after the other.
    APTR textsOf = nullptr;
    bool textsValid = false;
    std::vector<MarkupText> texts;
};

// GObject treats the instance as its first member, so parent has to stay in front.
struct TreeRows {
    GObject parent;
    RowsState* state;
};

struct TreeRowsClass {
    GObjectClass parent;
};

GObjectClass* parentClass = nullptr;

RowsState* StateOf(GtkTreeModel* model)
{
    return reinterpret_cast<TreeRows*>(model)->state;
}

APTR NodeIn(const GtkTreeIter* iter)
{
    return iter ? iter->user_data : nullptr;
}

// Returns whether there is a node, so callers can hand the result on as their own answer to GTK.
gboolean SetIter(RowsState* s, GtkTreeIter* iter, APTR node)
{
    iter->stamp = s->stamp;
    iter->user_data = node;
    iter->user_data2 = nullptr;
    iter->user_data3 = nullptr;
    return node != nullptr;
}

// Asking all the columns of one row calls TreeEntryTexts once. The returned reference is good only
// until another row is asked, which refills the same vector.
const std::vector<MarkupText>& TextsOf(RowsState* s, APTR node)
{
    // The node alone does not settle it: after ForgetTexts the same node may have other texts.
    if (!s->textsValid || s->textsOf != node) {
        s->texts.clear();
        for (const std::string& text : TreeEntryTexts(s->tree, node))
            s->texts.push_back(TextCodesToMarkup(text));
        s->textsOf = node;
        s->textsValid = true;
    }
    return s->texts;
}

// Iterators persist because they carry the node itself and not a position that an insertion would
// shift.
GtkTreeModelFlags GetFlags(GtkTreeModel*)
{
    return GTK_TREE_MODEL_ITERS_PERSIST;
}

gint GetNColumns(GtkTreeModel* model)
{
    return 2 * StateOf(model)->columns;
}

// Pictures are in the even columns and markup in the odd ones: list column 1 is model columns 2
// and 3.
GType GetColumnType(GtkTreeModel*, gint index)
{
    return index % 2 == 0 ? GDK_TYPE_PIXBUF : G_TYPE_STRING;
}

// Goes down one level for each index: path 2:0 takes the root's third child, then that node's
// first child.
gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path)
{
    RowsState* s = StateOf(model);
    // The view walks on from an iterator it asked for even when there was
    // none: it must lead nowhere.
    SetIter(s, iter, nullptr);
    gint depth = 0;
    gint* indices = gtk_tree_path_get_indices_with_depth(path, &depth);
    APTR node = nullptr;
    for (gint i = 0; i < depth && s->tree; ++i) {
        node = TreeChildAt(s->tree, node, indices[i]);
        if (!node)
            return FALSE;
    }
    // An empty path means the root, which is no row, so it gives FALSE.
    return depth > 0 && SetIter(s, iter, node);
}

GtkTreePath* GetPath(GtkTreeModel* model, GtkTreeIter* iter)
{
    return GtkTreeRowModel::PathOf(model, NodeIn(iter));
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value)
{
    RowsState* s = StateOf(model);
    // The value gets its type before any early return, so a row without a text or picture still
    // yields a valid, empty value.
    g_value_init(value, GetColumnType(model, column));
    if (!s->tree)
        return;
    const std::vector<MarkupText>& texts = TextsOf(s, NodeIn(iter));
    size_t at = static_cast<size_t>(column / 2);
    if (at >= texts.size())
        return;
    // The string is copied into the value, while take_object gives it the pixbuf's reference, so
    // nothing is released here. Only the first image of a text is shown.
    if (column % 2 == 1)
        g_value_set_string(value, texts[at].markup.c_str());
    else if (!texts[at].images.empty())
        g_value_take_object(value, ListImagePixbuf(texts[at].images.front()));
}

gboolean IterSibling(GtkTreeModel* model, GtkTreeIter* iter, int step)
{
    RowsState* s = StateOf(model);
    APTR node = NodeIn(iter);
    if (!s->tree || !node)
        return FALSE;
    // The index is looked up afresh at each step, so rows inserted since do not mislead it. From
    // the first child, a step of -1 gives index -1, which ends the walk without asking for a
    // child.
    LONG index = TreeIndexOf(s->tree, node) + step;
    return SetIter(s, iter, index < 0 ? nullptr : TreeChildAt(s->tree, TreeParentOf(s->tree, node), index));
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter)
{
    return IterSibling(model, iter, 1);
}

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter)
{
    return IterSibling(model, iter, -1);
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n)
{
    RowsState* s = StateOf(model);
    // No parent at all means the top level, but a parent iterator without a node is no row. Taken
    // for the root, it would show the top-level rows again beneath it.
    if (parent && !NodeIn(parent))
        return SetIter(s, iter, nullptr);
    return s->tree && SetIter(s, iter, TreeChildAt(s->tree, NodeIn(parent), n));
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent)
{
    return IterNthChild(model, iter, parent, 0);
}

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter)
{
    RowsState* s = StateOf(model);
    if (iter && !NodeIn(iter))
        return 0;
    return s->tree ? TreeChildCount(s->tree, NodeIn(iter)) : 0;
}

gboolean IterHasChild(GtkTreeModel* model, GtkTreeIter* iter)
{
    return IterNChildren(model, iter) > 0;
}

// A null parent node makes SetIter return FALSE, which tells GTK that the row is at the top level.
gboolean IterParent(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* child)
{
    RowsState* s = StateOf(model);
    return s->tree && SetIter(s, iter, TreeParentOf(s->tree, NodeIn(child)));
}

void InitModelInterface(gpointer gIface, gpointer)
{
    auto* iface = static_cast<GtkTreeModelIface*>(gIface);
    iface->get_flags = GetFlags;
    iface->get_n_columns = GetNColumns;
    iface->get_column_type = GetColumnType;
    iface->get_iter = GetIter;
    iface->get_path = GetPath;
    iface->get_value = GetValue;
    iface->iter_next = IterNext;
    iface->iter_previous = IterPrevious;
    iface->iter_children = IterChildren;
    iface->iter_has_child = IterHasChild;
    iface->iter_n_children = IterNChildren;
    iface->iter_nth_child = IterNthChild;
    iface->iter_parent = IterParent;
}

void Finalize(GObject* object)
{
    delete reinterpret_cast<TreeRows*>(object)->state;
    parentClass->finalize(object);
}

void InitClass(gpointer gClass, gpointer)
{
    parentClass = static_cast<GObjectClass*>(g_type_class_peek_parent(gClass));
    static_cast<GObjectClass*>(gClass)->finalize = Finalize;
}

void InitInstance(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<TreeRows*>(instance)->state = new RowsState();
}

GType TreeRowsType()
{
    // The lambda runs once, on the first call, since a type name can be registered only once. The
    // interface is added before an instance can be made.
    static GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(TreeRowsClass);
        info.class_init = InitClass;
        info.instance_size = sizeof(TreeRows);
        info.instance_init = InitInstance;
        GType made = g_type_register_static(G_TYPE_OBJECT, "PenumbrixTreeRows", &info, GTypeFlags(0));
        GInterfaceInfo model{};
        model.interface_init = InitModelInterface;
        g_type_add_interface_static(made, GTK_TYPE_TREE_MODEL, &model);
        return made;
    }();
    return type;
}

} // namespace

// The tree is held as a plain pointer, so Detach has to be called before the tree goes.
GtkTreeModel* GtkTreeRowModel::Create(Object* tree, int columns)
{
    auto* model = static_cast<GtkTreeModel*>(g_object_new(TreeRowsType(), nullptr));
    RowsState* s = StateOf(model);
    s->tree = tree;
    s->columns = columns;
    return model;
}

// The view may still hold a reference to the model, so the model lives on and only loses its tree.
void GtkTreeRowModel::Detach(GtkTreeModel* model)
{
    RowsState* s = StateOf(model);
    s->tree = nullptr;
    ++s->stamp;
    s->textsValid = false;
}

void GtkTreeRowModel::ForgetTexts(GtkTreeModel* model)
{
    StateOf(model)->textsValid = false;
}

APTR GtkTreeRowModel::NodeOf(GtkTreeModel*, GtkTreeIter* iter)
{
    return NodeIn(iter);
}

void GtkTreeRowModel::IterOf(GtkTreeModel* model, APTR node, GtkTreeIter* iter)
{
    SetIter(StateOf(model), iter, node);
}

GtkTreePath* GtkTreeRowModel::PathOf(GtkTreeModel* model, APTR node)
{
    RowsState* s = StateOf(model);
    GtkTreePath* path = gtk_tree_path_new();
    if (!s->tree)
        return path;
    // The climb meets the innermost index first, so each is put in front: for the second child of
    // the first top-level row it prepends 1, then 0, giving 0:1.
    for (APTR n = node; n; n = TreeParentOf(s->tree, n))
        gtk_tree_path_prepend_index(path, TreeIndexOf(s->tree, n));
    return path;
}

} // namespace gtk
} // namespace mui
