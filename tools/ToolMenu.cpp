/*
 * Builds the tools' context menus from MUI objects and carries the user's choice back to the tool.
 * An item's code travels in its MUIA_UserData, which is how the break entry appended to each
 * tool's menu is recognised when it is chosen.
 */
#include "tools/ToolMenu.h"

#include "ui/Catalog.h"
#include "tools/BaseTool.h"

namespace {

Object* AddItem(Object* menu, int32_t titleId, IPTR code, bool checkit, bool checked)
{
    // Checked before the item is made, so a failed menu leaves no item without a parent.
    if (!menu)
        return nullptr;
    Object* item = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, GetString(titleId), MUIA_UserData, code,
                                 MUIA_Menuitem_Checkit, checkit ? TRUE : FALSE, MUIA_Menuitem_Checked,
                                 checked ? TRUE : FALSE, TAG_DONE);
    // Once added, the item is disposed of together with its menu.
    if (item)
        DoMethod(menu, OM_ADDMEMBER, item);
    return item;
}

} // namespace

Object* NewToolMenu(int32_t titleId)
{
    return MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, GetString(titleId), TAG_DONE);
}

Object* AddMenuItem(Object* menu, int32_t titleId, IPTR code)
{
    return AddItem(menu, titleId, code, false, false);
}

Object* AddCheckItem(Object* menu, int32_t titleId, IPTR code, bool checked)
{
    return AddItem(menu, titleId, code, true, checked);
}

IPTR MenuItemCode(Object* item)
{
    return item ? XGET(item, MUIA_UserData) : 0;
}

bool MenuItemChecked(Object* item)
{
    return item && XGET(item, MUIA_Menuitem_Checked) != 0;
}

Object* BuildToolContextMenu(BaseTool* tool)
{
    Object* menu = tool ? tool->BuildContextMenu() : nullptr;
    // A tool without a menu of its own, such as TextTool, still gets one holding just the break
    // entry.
    if (!menu)
        menu = NewToolMenu(CATALOG_MENU_TOOL);
    AddMenuItem(menu, CATALOG_MENU_BREAK, MENUID_BREAK);
    return menu;
}

ToolResult ChooseToolMenuItem(BaseTool* tool, Object* canvas, Object* item)
{
    if (!tool || !item)
        return {};
    // The tool sees every choice first, the break entry included.
    tool->MenuChoice(item);
    if (MenuItemCode(item) != MENUID_BREAK)
        return {};
    return tool->Break(canvas);
}
