// A tree on GTK shows its entries where they stand: an edit asks only the
// rows on the screen for their texts, and after any sequence of inserts,
// removals, openings and closings the view holds exactly the tree's rows,
// opened as the tree has them.
#include "test_gtk_support.h"

#include "platform/MuiHeadless.h"

#include <random>
#include <vector>

using namespace gtktest;

namespace {

// Counts title and entry rows alike; a test sets it to 0 once the first filling is over.
int hookCalls = 0;

// A null entry asks for the title row. The name is handed out by pointer into the tree's node, not
// copied.
IPTR CountingDisplay(Hook*, APTR columns, APTR entry)
{
    ++hookCalls;
    auto** texts = static_cast<STRPTR*>(columns);
    auto* node = static_cast<MUIS_Listtree_TreeNode*>(entry);
    static char title[] = "Name";
    texts[0] = node ? node->tn_Name : title;
    return 0;
}

Hook countingHook{nullptr, CountingDisplay, nullptr, nullptr};

// A null list means the root; prev is a sibling to stand behind, or the constant for head or tail.
// Null comes back when nothing was inserted.
APTR Insert(Object* tree, const char* name, APTR list, APTR prev, UWORD flags = 0)
{
    return reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, name, nullptr, list, prev, flags));
}

// Counts the direct children of one list, open or closed, and gives null past the end; the loops
// below rely on that to stop.
APTR Child(Object* tree, APTR list, LONG i)
{
    return reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_GetEntry, list, i, MUIV_Listtree_GetEntry_Flags_SameLevel));
}

// Compares two accounts of the same rows: the tree's, asked through MUIM_Listtree_GetEntry, and
// those of GTK's model and view. MakeTree has to come first, as the other helpers use tree_ and
// view_.
class GtkTreeRowsTest : public GtkTest {
protected:
    Object* MakeTree()
    {
        tree_ = MUI_NewObject(MUIC_Listtree, MUIA_List_Title, TRUE, MUIA_Listtree_DisplayHook, &countingHook, TAG_DONE);
        window_ = OpenWindowWith(tree_);
        // The tree's widget is a container; the GtkTreeView is its child.
        view_ = gtk_bin_get_child(GTK_BIN(WidgetOf(tree_)));
        return tree_;
    }
    // Lets the view catch up with the edits before it is compared or measured. It gives up quietly
    // at RunUntil's limit.
    void Settle()
    {
        RunUntil([] { return !g_main_context_pending(nullptr); });
    }
    GtkTreeModel* Model() { return gtk_tree_view_get_model(GTK_TREE_VIEW(view_)); }

    // The model's entries below iter (null: the root) are the tree's, in
    // order, and a list is shown open exactly when the tree has it open
    // with entries (and every list around it is shown open).
    void ExpectSameRows(APTR list, GtkTreeIter* iter, GtkTreePath* path, bool shown, const std::string& where)
    {
        GtkTreeModel* model = Model();
        LONG count = gtk_tree_model_iter_n_children(model, iter);
        LONG i = 0;
        for (;; ++i) {
            APTR node = Child(tree_, list, i);
            GtkTreeIter child;
            bool inModel = gtk_tree_model_iter_nth_child(model, &child, iter, i);
            // Both sides must end at the same index, so a missing row and a surplus row both fail
            // here. A fatal failure leaves only this call of the helper, which is why the caller
            // asks HasFailure.
            ASSERT_EQ(node != nullptr, inModel) << where << " entry " << i;
            if (!node)
                break;
            GtkTreePath* childPath = gtk_tree_model_get_path(model, &child);
            gchar* text = nullptr;
            // Column 1 holds the entry's name; the model hands out a copy that has to be freed.
            gtk_tree_model_get(model, &child, 1, &text, -1);
            auto* tn = static_cast<MUIS_Listtree_TreeNode*>(node);
            EXPECT_STREQ(text, tn->tn_Name) << where << " entry " << i;
            g_free(text);
            // GTK cannot expand a row without children, so an open but empty list counts as
            // closed. An open list inside a closed one does too, because shown is false there.
            bool open = shown && (tn->tn_Flags & TNF_LIST) && (tn->tn_Flags & TNF_OPEN) && Child(tree_, node, 0);
            EXPECT_EQ(gtk_tree_view_row_expanded(GTK_TREE_VIEW(view_), childPath) != 0, open)
                << where << " " << tn->tn_Name;
            // Entries that are no lists go through this as well: both sides must then have no
            // children.
            ExpectSameRows(node, &child, childPath, open, where);
            gtk_tree_path_free(childPath);
        }
        // The model's own child count, taken before the walk, must agree with the entries met.
        EXPECT_EQ(count, i) << where;
        (void)path;
    }

    // The view's own rows agree: the last shown row stands where the
    // tree counts it.
    void ExpectShownRowsCounted(const std::string& where)
    {
        LONG shown = static_cast<LONG>(XGET(tree_, MUIA_List_Entries));
        if (shown == 0)
            return;
        APTR last = reinterpret_cast<APTR>(
            DoMethod(tree_, MUIM_Listtree_GetEntry, nullptr, shown - 1, MUIV_Listtree_GetEntry_Flags_Visible));
        ASSERT_NE(last, nullptr);
        GtkTreeIter iter;
        std::vector<gint> indices;
        // Climbs from the entry to the root and puts each index in front: the second child of the
        // first root entry gives 1, then 0 before it, so the path is {0, 1}.
        for (APTR n = last; n; n = reinterpret_cast<APTR>(DoMethod(tree_, MUIM_Listtree_GetEntry, n,
                                                                   MUIV_Listtree_GetEntry_Position_Parent, 0))) {
            APTR parent = reinterpret_cast<APTR>(
                DoMethod(tree_, MUIM_Listtree_GetEntry, n, MUIV_Listtree_GetEntry_Position_Parent, 0));
            gint i = 0;
            // Ends because n is one of its parent's children; a null parent searches the root
            // list.
            while (Child(tree_, parent, i) != n)
                ++i;
            indices.insert(indices.begin(), i);
        }
        GtkTreePath* path = gtk_tree_path_new_from_indicesv(indices.data(), indices.size());
        ASSERT_TRUE(gtk_tree_model_get_iter(Model(), &iter, path));
        int treeX = 0, treeY = 0;
        GdkRectangle area{};
        gtk_tree_view_get_background_area(GTK_TREE_VIEW(view_), path, nullptr, &area);
        // Bin window coordinates shift with scrolling, tree coordinates do not. With rows of one
        // height the quotient is the row's number: of five rows 18 pixels high, the last starts at
        // 72, and 72 / 18 is 4.
        gtk_tree_view_convert_bin_window_to_tree_coords(GTK_TREE_VIEW(view_), area.x, area.y, &treeX, &treeY);
        gtk_tree_path_free(path);
        ASSERT_GT(area.height, 0) << where;
        EXPECT_EQ(treeY / area.height, shown - 1) << where;
    }

    Object* tree_ = nullptr;
    Object* window_ = nullptr;
    GtkWidget* view_ = nullptr;
};

// Makes four single changes in a list of 20000 entries, settling after each so that none is merged
// with the next, then checks how many display calls and entry visits they cost.
TEST_F(GtkTreeRowsTest, AnEditAsksOnlyTheRowsOnTheScreen)
{
    constexpr int kEntries = 20000;
    Object* tree = MakeTree();
    ASSERT_TRUE(Mapped(window_));
    set(tree, MUIA_Listtree_Quiet, TRUE);
    APTR layer = Insert(tree, "layer", nullptr, reinterpret_cast<APTR>(MUIV_Listtree_Insert_PrevNode_Tail),
                        TNF_LIST | TNF_OPEN);
    std::vector<APTR> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back(Insert(tree, "entry", layer, reinterpret_cast<APTR>(MUIV_Listtree_Insert_PrevNode_Tail)));
    set(tree, MUIA_Listtree_Quiet, FALSE);
    Settle();
    // Both counts start only now, after the view has settled, so the mass insertion is left out of
    // them.
    hookCalls = 0;
    ULONG visitedBefore = mui::TreeEntriesVisited(tree);

    APTR added = Insert(tree, "added", layer, entries.back());
    Settle();
    // Entry 10000 of 0 to 19999 has 9999 siblings behind it, plus the added one: 10000 to number
    // again, against a bound of 10100 for the whole sequence.
    DoMethod(tree, MUIM_Listtree_Remove, layer, entries[kEntries / 2], 0);
    Settle();
    set(tree, MUIA_Listtree_Active, added);
    MUI_Redraw(tree, MADF_DRAWOBJECT);
    Settle();
    // The added entry is the last sibling, so nothing behind it needs a new number.
    DoMethod(tree, MUIM_Listtree_Remove, layer, added, 0);
    Settle();

    // A screenful of rows is some tens; every edit above may draw it again.
    EXPECT_LT(hookCalls, 2000) << "rows asked for their texts over " << kEntries << " entries";
    // Finding places among the siblings: numbering again below the middle
    // after the removal there, once.
    EXPECT_LT(mui::TreeEntriesVisited(tree) - visitedBefore, static_cast<ULONG>(kEntries / 2 + 100));
}

// Makes 300 random changes and compares the whole tree with the view after each.
TEST_F(GtkTreeRowsTest, TheViewHoldsTheTreesRowsAfterEveryChange)
{
    Object* tree = MakeTree();
    ASSERT_TRUE(Mapped(window_));
    // The fixed seed and plain remainders, in place of library distributions, repeat the same
    // sequence on each run, so the step and kind in a message lead back to the failing change.
    std::mt19937 random(20261221);
    std::vector<APTR> nodes;   // every entry in the tree
    std::vector<std::string> names;
    auto tail = reinterpret_cast<APTR>(MUIV_Listtree_Insert_PrevNode_Tail);
    auto head = reinterpret_cast<APTR>(MUIV_Listtree_Insert_PrevNode_Head);
    auto parentOf = [&](APTR n) {
        return reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_GetEntry, n, MUIV_Listtree_GetEntry_Position_Parent, 0));
    };
    auto lists = [&] {
        // The null root comes first, so there is always a list to insert into, and real lists
        // start at index 1.
        std::vector<APTR> out{nullptr};
        for (APTR n : nodes) {
            if (static_cast<MUIS_Listtree_TreeNode*>(n)->tn_Flags & TNF_LIST)
                out.push_back(n);
        }
        return out;
    };
    // Must run before the entry is removed: it climbs the parents of entries still in the tree,
    // and afterwards nodes would hold pointers to entries that are gone.
    auto forget = [&](APTR gone) {
        // The entry and everything below it leave the tree.
        std::vector<APTR> kept;
        for (APTR n : nodes) {
            bool below = false;
            for (APTR p = n; p; p = parentOf(p))
                below = below || p == gone;
            if (!below)
                kept.push_back(n);
        }
        nodes = kept;
    };
    for (int step = 0; step < 300; ++step) {
        // Kinds 0 to 3 insert, 4 and 5 remove, 6 opens, 7 closes, 8 activates and 9 inserts and
        // removes in one quiet stretch.
        int what = static_cast<int>(random() % 10);
        std::vector<APTR> all = lists();
        APTR list = all[random() % all.size()];
        std::string where = "step " + std::to_string(step) + " kind " + std::to_string(what);
        names.push_back("e" + std::to_string(step));
        // An empty tree turns any kind into an insertion, so the branches below can draw from
        // nodes without a remainder by zero.
        if (what < 4 || nodes.empty()) {
            LONG count = 0;
            while (Child(tree, list, count))
                ++count;
            // Kind 0 goes to the head, 1 to the tail, 2 and 3 behind a random sibling. An empty
            // list has no sibling to choose, so there these take the tail.
            APTR prev = what == 0 ? head : (what == 1 || count == 0) ? tail : Child(tree, list, random() % count);
            // About one entry in three is a list, and about half of those start open.
            UWORD flags = random() % 3 == 0 ? TNF_LIST | (random() % 2 ? TNF_OPEN : 0) : 0;
            if (APTR made = Insert(tree, names.back().c_str(), list, prev, flags))
                nodes.push_back(made);
        } else if (what < 6) {
            APTR gone = nodes[random() % nodes.size()];
            forget(gone);
            DoMethod(tree, MUIM_Listtree_Remove, nullptr, gone, 0);
        } else if (what < 8) {
            // With the root alone there is nothing to open or close, and the remainder would be by
            // zero.
            if (all.size() > 1)
                DoMethod(tree, what == 6 ? MUIM_Listtree_Open : MUIM_Listtree_Close, nullptr,
                         all[1 + random() % (all.size() - 1)], 0);
        } else if (what == 8) {
            set(tree, MUIA_Listtree_Active, nodes[random() % nodes.size()]);
        } else {
            // Two changes before the view looks: it shows everything anew.
            set(tree, MUIA_Listtree_Quiet, TRUE);
            if (APTR made = Insert(tree, names.back().c_str(), list, tail))
                nodes.push_back(made);
            // The choice may fall on the entry just inserted, or on the list around it.
            APTR gone = nodes[random() % nodes.size()];
            forget(gone);
            DoMethod(tree, MUIM_Listtree_Remove, nullptr, gone, 0);
            set(tree, MUIA_Listtree_Quiet, FALSE);
        }
        Settle();
        GtkTreePath* root = gtk_tree_path_new();
        ExpectSameRows(nullptr, nullptr, root, true, where);
        gtk_tree_path_free(root);
        ExpectShownRowsCounted(where);
        // Stops at the first step that differs, since later steps would only repeat the mismatch.
        if (HasFailure())
            return;
    }
}

} // namespace
