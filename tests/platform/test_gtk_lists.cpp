// Trees and pop-up lists on GTK: a row dragged in the tree view reaches the
// tree's drop handling at the row the user pointed at, onto, above or below
// it; a pop-up list opens its window and a click on an entry chooses it.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <cmath>
#include <cstdio>

using namespace gtktest;

namespace {

// What the tree's dispatcher found at the latest drop. The count tells a new drop from values left
// by an earlier one.
struct DropSeen {
    MUIS_Listtree_TreeNode* node = nullptr;
    UWORD flags = 0;
    int drops = 0;
};
// Global because the dispatcher is a plain function that cannot reach the fixture. It is not
// reset, so tests compare the count before and after a drop.
DropSeen dropSeen;

// Takes drags from itself; a drop asks the tree where it landed.
IPTR DropTreeDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case MUIM_DragQuery:
        // Only a drag that started in this same tree is accepted.
        return reinterpret_cast<MUIP_DragQuery*>(msg)->obj == obj ? MUIV_DragQuery_Accept : MUIV_DragQuery_Refuse;
    case MUIM_DragDrop: {
        auto* m = reinterpret_cast<MUIP_DragDrop*>(msg);
        Window* win = mui::WindowStruct(_win(obj));
        MUIS_Listtree_TestPos_Result res{};
        // The drop comes in screen coordinates and TestPos wants them relative to the window: x
        // 340 with the window's left edge at 300 asks about 40. The casts keep the difference
        // signed.
        DoMethod(obj, MUIM_Listtree_TestPos, static_cast<LONG>(m->x) - win->LeftEdge, static_cast<LONG>(m->y) - win->TopEdge, &res);
        dropSeen.node = res.tpr_TreeNode;
        dropSeen.flags = res.tpr_Flags;
        ++dropSeen.drops;
        // The drop is not passed to the superclass, so the tree keeps its order and every case of
        // the test starts from the same rows.
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// The helpers open a pop-up list and send pointer events to tree view rows. RowArea and PutOnRows
// use the same coordinates, so a point taken from one can go straight into the other.
class GtkListTest : public GtkTest {
protected:
    // A pop-up list of the entries around string, opened by its button;
    // answers the tree view of its rows once they are on the screen (null
    // when they never came).
    GtkWidget* OpenPopupList(const char* const* entries, Object*& string, Object*& pop)
    {
        string = MUI_NewObject(MUIC_String, MUIA_String_Contents, "100", TAG_DONE);
        Object* button = MUI_MakeObject(MUIO_PopButton, MUII_PopUp);
        pop = MUI_NewObject(MUIC_Poplist, MUIA_Popstring_String, string, MUIA_Popstring_Button, button,
                            MUIA_Poplist_Array, entries, TAG_DONE);
        Object* window = OpenWindowWith(pop);
        if (!Mapped(window))
            return nullptr;
        // Emits the button's clicked signal directly, with no pointer involved.
        gtk_button_clicked(GTK_BUTTON(WidgetOf(button)));
        Drain();
        Object* list = reinterpret_cast<Object*>(XGET(pop, MUIA_Popobject_Object));
        // The list's widget may not exist yet, so each check asks for it again before asking
        // whether it is mapped.
        if (!list || !RunUntil([&] { return WidgetOf(list) && gtk_widget_get_mapped(WidgetOf(list)); }))
            return nullptr;
        // The list's widget is a container with a single child, the tree view.
        return gtk_bin_get_child(GTK_BIN(WidgetOf(list)));
    }

    // A pointer event on the tree view's rows, at a point of its rows.
    void PutOnRows(GtkWidget* view, GdkEventType type, int x, int y)
    {
        // The window that holds only the rows, without the column titles, so y 0 is the top of the
        // rows whether or not there is a title.
        GdkWindow* bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(view));
        int ox = 0, oy = 0;
        gdk_window_get_origin(bin, &ox, &oy);
        GdkEvent* e = gdk_event_new(type);
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
        // GdkEvent is a union, and motion and button events lay out their fields differently, so
        // each kind has to be filled through its own member.
        if (type == GDK_MOTION_NOTIFY) {
            e->motion.window = GDK_WINDOW(g_object_ref(bin));
            e->motion.x = x;
            e->motion.y = y;
            e->motion.x_root = ox + x;
            e->motion.y_root = oy + y;
            e->motion.state = GDK_BUTTON1_MASK;
        } else {
            e->button.window = GDK_WINDOW(g_object_ref(bin));
            e->button.x = x;
            e->button.y = y;
            e->button.x_root = ox + x;
            e->button.y_root = oy + y;
            e->button.button = 1;
            // The state tells which buttons were down before the event: none for the press, button
            // 1 for the release.
            e->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
        }
        gdk_event_set_device(e, pointer);
        gtk_main_do_event(e);
        gdk_event_free(e);
        Drain();
    }

    // The background area takes in the full height of the row, spacing included, so a fraction of
    // it is a fraction of the whole row.
    GdkRectangle RowArea(GtkWidget* view, const char* path)
    {
        GtkTreePath* p = gtk_tree_path_new_from_string(path);
        GdkRectangle area{};
        gtk_tree_view_get_background_area(GTK_TREE_VIEW(view), p, nullptr, &area);
        gtk_tree_path_free(p);
        return area;
    }
};

TEST_F(GtkListTest, DraggedRowDropsOntoAboveOrBelowTheRowPointedAt)
{
    // Static, so the class is created once and kept for the rest of the process.
    static MUI_CustomClass* dropTree = MUI_CreateCustomClass(nullptr, MUIC_Listtree, nullptr, 0, DropTreeDispatcher);
    Object* tree = NewObject(dropTree->mcc_Class, nullptr, MUIA_List_Title, TRUE, TAG_DONE);
    Object* window = OpenWindowWith(tree);
    // The node is inserted open, so its entries are rows on the screen: path 0 is the layer, 0:0
    // is first and 0:1 is second.
    APTR layer = reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "Layer", nullptr, nullptr,
                                                 MUIV_Listtree_Insert_PrevNode_Tail, TNF_LIST | TNF_OPEN));
    APTR first = reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "first", nullptr, layer,
                                                 MUIV_Listtree_Insert_PrevNode_Tail, 0));
    APTR second = reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "second", nullptr, layer,
                                                  MUIV_Listtree_Insert_PrevNode_Tail, 0));
    ASSERT_TRUE(Mapped(window));
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(WidgetOf(tree)));
    ASSERT_TRUE(GTK_IS_TREE_VIEW(view));
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(view));
    GtkTreeIter root;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &root));
    EXPECT_EQ(gtk_tree_model_iter_n_children(model, &root), 2) << "the open layer shows its entries";

    struct Case {
        const char* target;
        double within;   // where in the row the pointer is
        APTR node;
        UWORD flags;
    } cases[] = {
        {"0:1", 0.1, second, MUIV_Listtree_TestPos_Result_Above},
        {"0:1", 0.9, second, MUIV_Listtree_TestPos_Result_Below},
        {"0", 0.5, layer, MUIV_Listtree_TestPos_Result_Onto},
    };
    for (const Case& c : cases) {
        GdkRectangle from = RowArea(view, "0:0");
        GdkRectangle to = RowArea(view, c.target);
        // With a row of height 24 at y 48, 0.1 gives 2.4, rounded to 2, so y 50 near the top; 0.9
        // gives 21.6, rounded to 22, so y 70 near the bottom.
        int toY = to.y + static_cast<int>(std::lround(c.within * to.height));
        PutOnRows(view, GDK_BUTTON_PRESS, from.x + 40, from.y + from.height / 2);
        // The press alone has to make the row active, which shows that the drag picks up first and
        // not another row.
        EXPECT_EQ(XGET(tree, MUIA_Listtree_Active), reinterpret_cast<IPTR>(first));
        // A short move begins the drag before the pointer goes to the target. Its 10 pixels exceed
        // GTK's default drag threshold of 8.
        PutOnRows(view, GDK_MOTION_NOTIFY, from.x + 40, from.y + from.height / 2 + 10);
        PutOnRows(view, GDK_MOTION_NOTIFY, to.x + 40, toY);
        int before = dropSeen.drops;
        PutOnRows(view, GDK_BUTTON_RELEASE, to.x + 40, toY);
        // Must stop the test on failure: without a new drop, node and flags would still be those
        // of the round before.
        ASSERT_EQ(dropSeen.drops, before + 1) << c.target;
        EXPECT_EQ(dropSeen.node, c.node) << c.target << " at " << c.within;
        EXPECT_EQ(dropSeen.flags, c.flags) << c.target << " at " << c.within;
    }
}

TEST_F(GtkListTest, PopupListChoosesTheEntryClicked)
{
    static const char* presets[] = {" 10", " 25", "100", nullptr};
    Object* string = nullptr;
    Object* pop = nullptr;
    GtkWidget* view = OpenPopupList(presets, string, pop);
    ASSERT_NE(view, nullptr);
    // Index 1 is the second entry, " 25"; the -1 ends the argument list.
    GtkTreePath* path = gtk_tree_path_new_from_indices(1, -1);
    // Stands in for the click by changing the selection, which the backend has to take as the
    // choice.
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), path);
    gtk_tree_path_free(path);
    EXPECT_TRUE(RunUntil([&] { return !XGET(pop, MUIA_Popasl_Active); })) << "the pop-up closes";
    // The choice must reach both the string object and its GTK entry, with the leading space kept.
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(string, MUIA_String_Contents)), " 25");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(WidgetOf(string))), " 25");
}

TEST_F(GtkListTest, PopupListShowsEveryEntryWithoutScrolling)
{
    static const char* presets[] = {" 10", " 25", " 50", "100", "200", "300", "400", nullptr};
    Object* string = nullptr;
    Object* pop = nullptr;
    GtkWidget* view = OpenPopupList(presets, string, pop);
    ASSERT_NE(view, nullptr);
    GdkRectangle last{};
    // GTK measures rows while idle, so the height of the last row, index 6 of seven, can be 0 at
    // first.
    ASSERT_TRUE(RunUntil([&] {
        GtkTreePath* path = gtk_tree_path_new_from_indices(6, -1);
        gtk_tree_view_get_background_area(GTK_TREE_VIEW(view), path, nullptr, &last);
        gtk_tree_path_free(path);
        return last.height > 0;
    }));
    // The last row lies wholly inside the shown part of the rows.
    EXPECT_LE(last.y + last.height, gtk_widget_get_allocated_height(view));
    GtkAdjustment* rows = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    // Nothing can be scrolled when all the rows together are no taller than the page shown. The
    // half pixel allows for the adjustment's fractional values.
    EXPECT_LE(gtk_adjustment_get_upper(rows), gtk_adjustment_get_page_size(rows) + 0.5);
    // The test chose no entry, so it closes the pop-up itself; FALSE means that nothing was
    // picked.
    DoMethod(pop, MUIM_Popstring_Close, FALSE);
}

// Rows of a dash list: each shows a picture made from a bitmap object.
struct ImageRows {
    static IPTR Display(Hook* hook, APTR array, APTR entry)
    {
        auto* texts = static_cast<STRPTR*>(array);
        // MUI calls the hook with no entry to ask for column titles; this list gives none.
        if (!entry)
            return 0;
        // Static because the list reads the text after the hook has returned. Each call overwrites
        // the text of the one before.
        static char text[64];
        // Puts the image's address from h_Data into MUI's escape for a picture, followed by a
        // space and the entry's own text.
        std::snprintf(text, sizeof text, "\33O[%08lx] %s", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hook->h_Data)),
                      static_cast<const char*>(entry));
        texts[0] = text;
        return 0;
    }
};

TEST_F(GtkListTest, ListRowsShowTheirImages)
{
    BitMap* bitmap = AllocBitMap(20, 6, 32, BMF_CLEAR, nullptr);
    Object* picture = MUI_NewObject(MUIC_Bitmap, MUIA_Bitmap_Bitmap, bitmap, MUIA_Bitmap_Width, 20, MUIA_Bitmap_Height, 6, TAG_DONE);
    Hook display{};
    display.h_Entry = ImageRows::Display;
    Object* list = MUI_NewObject(MUIC_List, MUIA_List_DisplayHook, &display, TAG_DONE);
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, list, MUIA_Group_Child, picture, TAG_DONE);
    Object* window = OpenWindowWith(group);
    ASSERT_TRUE(Mapped(window));
    // CreateImage comes after the window is open, and the row is inserted only after that, because
    // the hook reads h_Data when it formats the row.
    display.h_Data = reinterpret_cast<APTR>(DoMethod(list, MUIM_List_CreateImage, picture, 0));
    ASSERT_NE(display.h_Data, nullptr);
    DoMethod(list, MUIM_List_InsertSingle, "solid", MUIV_List_Insert_Bottom);
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(WidgetOf(list)))));
    GtkTreeIter row;
    ASSERT_TRUE(gtk_tree_model_get_iter_first(model, &row));
    GdkPixbuf* shown = nullptr;
    gchar* text = nullptr;
    // Column 0 holds the picture and column 1 the text. Both come back owned by the caller, hence
    // the unref and the free below.
    gtk_tree_model_get(model, &row, 0, &shown, 1, &text, -1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(shown), 20);
    EXPECT_EQ(gdk_pixbuf_get_height(shown), 6);
    // The escape is gone from the text, but the space that followed it stays.
    EXPECT_STREQ(text, " solid");
    g_object_unref(shown);
    g_free(text);
    DoMethod(list, MUIM_List_DeleteImage, display.h_Data);
    // The picture object still refers to the bitmap, so the whole application goes first and the
    // bitmap after it. Clearing app_ leaves the fixture no pointer to a disposed object.
    MUI_DisposeObject(app_);
    app_ = nullptr;
    FreeBitMap(bitmap);
}

} // namespace
