/*
 * Turns a menu strip into GTK menus, with MakeMenu and MakeItem calling each other down the tree
 * and the widgets of all items but bars carrying their object as GObject data. A pick in the menu
 * bar goes straight to MenuPicked. A pick in a context menu is just noted in a ContextState; the
 * menu's deactivation schedules FinishContext, which destroys the menu and then calls closed with
 * the choice.
 */
#include "platform/GtkMenus.h"

#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

#include <cctype>

namespace mui {
namespace gtk {

namespace {

constexpr const char* kItemKey = "penumbrix-item";
// Set on a check item while SyncItems writes its mark: gtk_check_menu_item_set_active emits
// "activate" when the mark changes, and both item handlers ignore it by this key. Without that,
// opening a menu could count as a pick.
constexpr const char* kSyncingKey = "penumbrix-syncing";

Object* ItemOf(GtkWidget* widget)
{
    return static_cast<Object*>(g_object_get_data(G_OBJECT(widget), kItemKey));
}

bool IsBar(Object* item)
{
    // NM_BARLABEL is a marker address and no string, so pointers are compared, and MakeItem asks
    // this before it reads the title.
    return reinterpret_cast<CONST_STRPTR>(XGET(item, MUIA_Menuitem_Title)) == NM_BARLABEL;
}

std::string TitleOf(Object* obj, ULONG attr)
{
    const char* title = reinterpret_cast<const char*>(XGET(obj, attr));
    return title ? ToUtf8(title) : std::string();
}

// Checks and enabled states may have changed since the menu was built.
void SyncItems(GtkWidget* menu, gpointer)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = children; l; l = l->next) {
        GtkWidget* widget = GTK_WIDGET(l->data);
        Object* item = ItemOf(widget);
        // Bars carry no object, and an item may have been disposed of since the menu was built, so
        // the check comes before the first XGET.
        if (!item || !internal::IsAlive(item))
            continue;
        gtk_widget_set_sensitive(widget, XGET(item, MUIA_Menuitem_Enabled) != 0);
        if (GTK_IS_CHECK_MENU_ITEM(widget)) {
            g_object_set_data(G_OBJECT(widget), kSyncingKey, GINT_TO_POINTER(1));
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), XGET(item, MUIA_Menuitem_Checked) != 0);
            g_object_set_data(G_OBJECT(widget), kSyncingKey, nullptr);
        }
    }
    g_list_free(children);
}

using ItemHandler = void (*)(GtkMenuItem*, gpointer);

GtkWidget* MakeItem(Object* item, GtkAccelGroup* accel, ItemHandler onActivate, gpointer data);

GtkWidget* MakeMenu(Object* parent, GtkAccelGroup* accel, ItemHandler onActivate, gpointer data)
{
    GtkWidget* menu = gtk_menu_new();
    if (accel)
        gtk_menu_set_accel_group(GTK_MENU(menu), accel);
    for (Object* item : internal::Children(parent)) {
        if (GtkWidget* widget = MakeItem(item, accel, onActivate, data))
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    }
    // Submenus are built here too, so each level syncs its own items when it shows.
    g_signal_connect(menu, "show", G_CALLBACK(SyncItems), nullptr);
    return menu;
}

GtkWidget* MakeItem(Object* item, GtkAccelGroup* accel, ItemHandler onActivate, gpointer data)
{
    if (IsBar(item))
        return gtk_separator_menu_item_new();
    std::string title = TitleOf(item, MUIA_Menuitem_Title);
    GtkWidget* widget = XGET(item, MUIA_Menuitem_Checkit) ? gtk_check_menu_item_new_with_label(title.c_str())
                                                          : gtk_menu_item_new_with_label(title.c_str());
    g_object_set_data(G_OBJECT(widget), kItemKey, item);
    gtk_widget_set_sensitive(widget, XGET(item, MUIA_Menuitem_Enabled) != 0);
    // No syncing mark is needed here, as the handler is connected further down.
    if (GTK_IS_CHECK_MENU_ITEM(widget))
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), XGET(item, MUIA_Menuitem_Checked) != 0);
    const char* shortcut = reinterpret_cast<const char*>(XGET(item, MUIA_Menuitem_Shortcut));
    // Just the first character counts, in lower case: "Q" gives Ctrl+q. The casts to unsigned char
    // keep the ctype calls defined for characters above 127.
    if (accel && shortcut && std::isalnum(static_cast<unsigned char>(shortcut[0]))) {
        guint key = gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(shortcut[0]))));
        gtk_widget_add_accelerator(widget, "activate", accel, key, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
    }
    // An item with children opens them and gets no handler, so it is never reported as a pick
    // itself.
    if (internal::FirstChild(item))
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), MakeMenu(item, accel, onActivate, data));
    else
        g_signal_connect(widget, "activate", G_CALLBACK(onActivate), data);
    return widget;
}

void OnBarItem(GtkMenuItem* widget, gpointer windowObject)
{
    if (g_object_get_data(G_OBJECT(widget), kSyncingKey))
        return;
    Object* item = ItemOf(GTK_WIDGET(widget));
    if (item && internal::IsAlive(item))
        MenuPicked(static_cast<Object*>(windowObject), item);
}

// One opening of a context menu. The menu widget owns it as object data; chosen stays null when
// the menu is dismissed without a pick.
struct ContextState {
    std::function<void(Object*)> closed;
    Object* chosen = nullptr;
    bool scheduled = false;
    bool done = false;
    GtkWidget* menu = nullptr;
};

void OnContextItem(GtkMenuItem* widget, gpointer data)
{
    if (g_object_get_data(G_OBJECT(widget), kSyncingKey))
        return;
    static_cast<ContextState*>(data)->chosen = ItemOf(GTK_WIDGET(widget));
}

gboolean FinishContext(gpointer menuWidget)
{
    auto* state = static_cast<ContextState*>(g_object_get_data(G_OBJECT(menuWidget), "penumbrix-context"));
    if (state && !state->done) {
        state->done = true;
        GtkWidget* menu = state->menu;
        // Moved out first, because the state goes with the menu; closed runs last, after the
        // destroy.
        std::function<void(Object*)> closed = std::move(state->closed);
        Object* chosen = state->chosen;
        gtk_widget_destroy(menu);   // frees the state with it
        if (closed)
            closed(chosen);
    }
    return G_SOURCE_REMOVE;
}

// The item's activation comes after the menu's deactivation: the choice is
// known only once the main loop is idle again.
void OnContextDeactivate(GtkMenuShell*, gpointer data)
{
    auto* state = static_cast<ContextState*>(data);
    if (state->scheduled)
        return;
    state->scheduled = true;
    // The idle keeps the menu (and so the state) alive until it ran.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, FinishContext, g_object_ref(state->menu), g_object_unref);
}

void FreeContextState(gpointer data)
{
    delete static_cast<ContextState*>(data);
}

} // namespace

GtkWidget* BuildMenuBar(Object* strip, Object* windowObject, GtkAccelGroup* accel)
{
    GtkWidget* bar = gtk_menu_bar_new();
    for (Object* menu : internal::Children(strip)) {
        GtkWidget* title = gtk_menu_item_new_with_label(TitleOf(menu, MUIA_Menu_Title).c_str());
        gtk_widget_set_sensitive(title, XGET(menu, MUIA_Menu_Enabled) != 0);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), MakeMenu(menu, accel, OnBarItem, windowObject));
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
    }
    return bar;
}

GtkWidget* BuildContextMenu(Object* strip, std::function<void(Object*)> closed)
{
    // Made before the menu, since the item handlers receive it as their data; its menu pointer is
    // filled in below.
    auto* state = new ContextState{std::move(closed)};
    std::vector<Object*> menus = internal::Children(strip);
    GtkWidget* menu = nullptr;
    if (menus.size() == 1) {
        menu = MakeMenu(menus.front(), nullptr, OnContextItem, state);
    } else {
        // An empty strip also ends here, with a menu that has no items.
        menu = gtk_menu_new();
        for (Object* m : menus) {
            GtkWidget* title = gtk_menu_item_new_with_label(TitleOf(m, MUIA_Menu_Title).c_str());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), MakeMenu(m, nullptr, OnContextItem, state));
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), title);
        }
    }
    state->menu = menu;
    g_object_set_data_full(G_OBJECT(menu), "penumbrix-context", state, FreeContextState);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnContextDeactivate), state);
    // For a GtkMenu this shows the items but not the menu itself; popping it up is left to the
    // caller.
    gtk_widget_show_all(menu);
    return menu;
}

} // namespace gtk
} // namespace mui
