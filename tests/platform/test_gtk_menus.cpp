// Menus on GTK: a window's menu bar from its strip, a pick reaching
// MUIA_Application_MenuAction, Ctrl shortcuts, check items, and context
// menus built fresh on each opening.
#include "test_gtk_support.h"

#include "platform/MuiInternal.h"

#include <gdk/gdkkeysyms.h>

using namespace gtktest;

namespace {

// Opens a window with a menu strip and follows each pick from the GTK menu item to the
// application's menu action. OpenWithMenu has to run first: it links MUIA_Application_MenuAction
// to the user data of actions_, where the tests read the code of the last pick. Item finds the GTK
// widget behind a label, and the context menu test reads the probe's own count and choice instead.
class GtkMenuTest : public GtkTest {
protected:
    Object* OpenWithMenu()
    {
        // The last field of an item is the code its pick reports: 3 for New, 4 for Open, 9 for
        // Quit and 20 for Grid.
        static NewMenu table[] = {
            {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
            {NM_ITEM, "New", "N", 0, 0, reinterpret_cast<APTR>(3)},
            {NM_ITEM, "Open...", "O", 0, 0, reinterpret_cast<APTR>(4)},
            {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
            {NM_ITEM, "Quit", "Q", 0, 0, reinterpret_cast<APTR>(9)},
            {NM_TITLE, "Settings", nullptr, 0, 0, nullptr},
            {NM_ITEM, "Grid", nullptr, CHECKIT | MENUTOGGLE, 0, reinterpret_cast<APTR>(20)},
            {NM_END, nullptr, nullptr, 0, 0, nullptr},
        };
        Object* strip = MUI_MakeObject(MUIO_MenustripNM, table, 0);
        window_ = OpenWindowWith(nullptr, 0, strip);
        EXPECT_TRUE(Mapped(window_));
        probe_ = reinterpret_cast<Object*>(XGET(window_, MUIA_Window_RootObject));
        actions_ = MUI_NewObject(MUIC_Notify, TAG_DONE);
        // The 3 counts the arguments that follow it. MUIV_TriggerValue is replaced by the new
        // value of the attribute, so picking Quit sets the user data to 9.
        DoMethod(app_, MUIM_Notify, MUIA_Application_MenuAction, MUIV_EveryTime, actions_, 3, MUIM_Set, MUIA_UserData,
                 MUIV_TriggerValue);
        return window_;
    }

    void TearDown() override
    {
        // actions_ was never added to a parent, so nothing else disposes of it.
        MUI_DisposeObject(actions_);
        GtkTest::TearDown();
    }

    // The menu item with the label, searched through the window's menu bar.
    GtkWidget* Item(const char* label)
    {
        // The way down is window, column, menu bar, title, submenu, item. Items inside a further
        // submenu are not searched.
        GtkWidget* column = gtk_bin_get_child(GTK_BIN(View(window_)->Toplevel()));
        GList* rows = gtk_container_get_children(GTK_CONTAINER(column));
        GtkWidget* found = nullptr;
        for (GList* r = rows; r && !found; r = r->next) {
            if (!GTK_IS_MENU_BAR(r->data))
                continue;
            // GTK returns a new list each time, whose links must be freed while the widgets stay
            // with their container. The loops therefore end through found and not by an early
            // return, which would skip the frees.
            GList* titles = gtk_container_get_children(GTK_CONTAINER(r->data));
            for (GList* t = titles; t && !found; t = t->next) {
                GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
                // A title without a submenu gives a null list, which the loop below passes over.
                GList* items = menu ? gtk_container_get_children(GTK_CONTAINER(menu)) : nullptr;
                for (GList* i = items; i && !found; i = i->next) {
                    const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data));
                    if (text && g_strcmp0(text, label) == 0)
                        found = GTK_WIDGET(i->data);
                }
                g_list_free(items);
            }
            g_list_free(titles);
        }
        g_list_free(rows);
        return found;
    }

    Object* window_ = nullptr;
    Object* probe_ = nullptr;
    Object* actions_ = nullptr;
};

TEST_F(GtkMenuTest, PickReachesTheApplicationsMenuAction)
{
    OpenWithMenu();
    GtkWidget* open = Item("Open...");
    ASSERT_NE(open, nullptr);
    gtk_menu_item_activate(GTK_MENU_ITEM(open));
    Drain();
    EXPECT_EQ(XGET(actions_, MUIA_UserData), 4u);
}

TEST_F(GtkMenuTest, CtrlShortcutsPickTheirItems)
{
    OpenWithMenu();
    struct Case {
        guint key;
        IPTR code;
    } cases[] = {{GDK_KEY_n, 3}, {GDK_KEY_o, 4}, {GDK_KEY_q, 9}};
    for (const Case& c : cases) {
        set(actions_, MUIA_UserData, 0);
        Key(WidgetOf(probe_), c.key, GDK_CONTROL_MASK);
        EXPECT_EQ(XGET(actions_, MUIA_UserData), c.code) << gdk_keyval_name(c.key);
    }
    // The shortcut is the menu's: the area sees no raw key for it.
    for (const RecordedInput& in : ProbeInput(probe_))
        EXPECT_NE(in.cls, static_cast<ULONG>(IDCMP_RAWKEY));
}

TEST_F(GtkMenuTest, CheckItemFollowsTheObject)
{
    OpenWithMenu();
    GtkWidget* grid = Item("Grid");
    ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(grid));
    // Activating a check item both toggles it and reports the pick, so the object's checked state
    // and the action are tested together.
    gtk_menu_item_activate(GTK_MENU_ITEM(grid));
    Drain();
    EXPECT_EQ(XGET(actions_, MUIA_UserData), 20u);
    Object* strip = reinterpret_cast<Object*>(XGET(window_, MUIA_Window_Menustrip));
    // Finds the menu object by the code from the table, as its user data is the same 20.
    Object* item = reinterpret_cast<Object*>(DoMethod(strip, MUIM_FindUData, 20));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(XGET(item, MUIA_Menuitem_Checked));
    // The program unchecks it; the menu shows that when it opens next.
    set(item, MUIA_Menuitem_Checked, FALSE);
    // Showing the submenu stands in for the user opening it, the moment when the state is taken
    // from the object.
    gtk_widget_show(gtk_widget_get_parent(grid));
    EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(grid)));
    EXPECT_EQ(XGET(actions_, MUIA_UserData), 20u) << "showing the state picks nothing";
}

TEST_F(GtkMenuTest, ContextMenuIsBuiltAtEveryOpeningAndReportsTheChoice)
{
    OpenWithMenu();
    GtkWidget* area = WidgetOf(probe_);
    // The first round chooses an item and the second closes the menu without choosing.
    for (int opening = 1; opening <= 2; ++opening) {
        Click(area, 20, 20, 3);
        EXPECT_EQ(ProbeContextMenus(probe_), opening);
        GtkWidget* menu = nullptr;
        GList* tops = gtk_window_list_toplevels();
        for (GList* l = tops; l; l = l->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
            // An open GTK menu sits in a top-level window of its own. The menu bar's submenus do
            // so too, so only a visible one counts.
            if (child && GTK_IS_MENU(child) && gtk_widget_get_visible(child))
                menu = child;
        }
        g_list_free(tops);
        ASSERT_NE(menu, nullptr);
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        ASSERT_NE(items, nullptr);
        EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(items->data)), "Break");
        if (opening == 1) {
            // TRUE also closes the menu shell after the item is activated.
            gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), GTK_WIDGET(items->data), TRUE);
        } else {
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
        }
        g_list_free(items);
        // The choice may be delivered by callbacks still queued, so the loop runs empty before it
        // is read.
        ASSERT_TRUE(RunUntil([&] { return !g_main_context_pending(nullptr); }));
        Drain();
        Object* choice = ProbeContextChoice(probe_);
        if (opening == 1) {
            ASSERT_NE(choice, nullptr);
            // Reset through the returned reference; otherwise the second round would find this
            // choice again.
            ProbeContextChoice(probe_) = nullptr;
        } else {
            EXPECT_EQ(choice, nullptr) << "a menu closed without a choice chooses nothing";
        }
    }
}

} // namespace
