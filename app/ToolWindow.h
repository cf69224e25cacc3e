#pragma once

#include "platform/Mui.h"

// ToolWindow (class "ToolWindow" on Window.mui): the one floating window that
// shows the option bar of the tool that became current last. It carries an
// AutoActivate, so leaving it gives the keyboard back to the drawing.
//
// MUIA_ToolWindow_OptionBar (set, Object* bar; null is ignored): that bar is
// shown and every other one hidden; a bar not yet in the window is added
// (and stays, hidden, until the window goes).
struct ToolWindowData {
    Object* contentGroup; // holds the option bars
};

// Makes the class; registered as "ToolWindow" (app/ClassTable.h).
MUI_CustomClass* CreateToolWindowClass();
