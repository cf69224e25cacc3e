#pragma once

#include "platform/Mui.h"

// ToolBar (class "ToolBar" on Group.mui): a group of ToolButtons. At creation
// it numbers the buttons 1, 2, 3 ... in child order (a button that came with
// an index keeps it and uses no number) and watches them: whenever a button
// is selected or deselected the bar sets its MUIA_ToolBar_Active to that
// button's index, with notifications, and a selected button of a radio group
// (MUIA_ToolButton_Group other than 0) silently deselects the other buttons
// of its group. Setting MUIA_ToolBar_Active to 0 silently deselects every
// button.
struct ToolBarData {
    LONG active; // index of the button last changed, 0 = none
    LONG count;  // buttons numbered so far
};

// MUIM_ToolBar_ButtonChanged: a button's MUIA_Selected changed.
struct MUIP_ToolBar_ButtonChanged {
    IPTR MethodID;
    IPTR selected;
    Object* button;
};

// Makes the class; registered as "ToolBar" (app/ClassTable.h).
MUI_CustomClass* CreateToolBarClass();

// Told of every tool bar just before it is disposed of, so that whoever keeps
// a bar beyond its window (the tools' option bars) can forget it. One
// listener; null removes it.
using ToolBarDisposeFn = void (*)(Object* bar);
void SetToolBarDisposeHook(ToolBarDisposeFn fn);
