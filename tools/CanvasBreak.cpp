/*
 * Sends the canvas a menu choice made from a temporary item, disposed of once the call returns.
 */
#include "tools/CanvasBreak.h"

#include "platform/Mui.h"
#include "tools/ToolMenu.h"

void BreakInCanvas(Object* canvas)
{
    if (!canvas)
        return;
    Object* item = MUI_NewObject(MUIC_Menuitem, MUIA_UserData, MENUID_BREAK, TAG_DONE);
    if (!item)
        return;
    DoMethod(canvas, MUIM_ContextMenuChoice, item);
    MUI_DisposeObject(item);
}
