#pragma once

#include <cstdint>

#include "platform/Mui.h"
#include "tools/ToolResult.h"

class BaseTool;

// Context menus of the tools: each opening builds a fresh menu. A tool's
// BuildContextMenu makes one with NewToolMenu and its items; the canvas asks
// BuildToolContextMenu, which falls back to the "Tool" menu and always ends
// with "Break", and hands a choice to ChooseToolMenuItem.

// The user data of the "Break" item the canvas appends.
constexpr IPTR MENUID_BREAK = 0x10000001;

// Catalog ids of the canvas's own menu texts.
enum : int32_t {
    CATALOG_MENU_TOOL = 90,  // "Tool"
    CATALOG_MENU_BREAK = 91, // "Break"
};

// A new Menu.mui titled with the catalog text of titleId; null on failure.
Object* NewToolMenu(int32_t titleId);
// Appends a plain item (catalog text, user data code); null when it could not
// be made or there is no menu.
Object* AddMenuItem(Object* menu, int32_t titleId, IPTR code);
// Appends a check item showing checked.
Object* AddCheckItem(Object* menu, int32_t titleId, IPTR code, bool checked);
// The user data of an item (0 for none); whether its check mark is set.
IPTR MenuItemCode(Object* item);
bool MenuItemChecked(Object* item);

// The canvas's context menu for its current tool: the tool's own menu or,
// without one, a "Tool" menu; "Break" (MENUID_BREAK) is appended either way.
Object* BuildToolContextMenu(BaseTool* tool);
// A chosen item: the tool's MenuChoice sees it first, whatever it is; for
// "Break" the tool's Break follows, and its result is what the canvas must
// apply. Other items answer {0, 0}.
ToolResult ChooseToolMenuItem(BaseTool* tool, Object* canvas, Object* item);
