// Menu strips (Menustrip.mui > Menu.mui > Menuitem.mui) as GTK menus: the
// menu bar of a window and the context menus built for one opening.
#pragma once

#include "platform/Mui.h"

#include <gtk/gtk.h>

#include <functional>

namespace mui {
namespace gtk {

// A menu bar for the strip; a pick reaches mui::MenuPicked(windowObject,
// item). Items with a shortcut letter get Ctrl + that letter in accel.
// Check marks and enabled states are read again whenever a menu opens.
GtkWidget* BuildMenuBar(Object* strip, Object* windowObject, GtkAccelGroup* accel);

// A pop-up menu of the strip's menus (one menu: its items; several: one
// submenu each). closed runs once, after the menu went away, with the
// chosen item or null; the menu destroys itself then.
GtkWidget* BuildContextMenu(Object* strip, std::function<void(Object*)> closed);

} // namespace gtk
} // namespace mui
