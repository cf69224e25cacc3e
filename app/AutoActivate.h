#pragma once

#include "platform/Mui.h"

// AutoActivate (class "AutoActivate" on Area.mui): put inside a floating
// window (the tool window, the object window), it gives the keyboard back
// to the drawing: when the pointer leaves that window, while it is the
// active one, by more than AUTOACTIVATE_MARGIN pixels, the drawing window of
// the active canvas is activated (MUIM_Application_ActivateDisplay), so the
// user draws and types on without a click.
//
// It asks once per excursion: after asking it waits until the pointer has
// come back within the margin. So a window system that refuses to activate
// the drawing window is not pestered on every move, and one that reports no
// pointer motion outside a window simply leaves the floating window active.
// The events are never consumed.
struct AutoActivateData {
    MUI_EventHandlerNode eventNode;
    BOOL asked; // activation asked for since the pointer left
};

constexpr int AUTOACTIVATE_MARGIN = 20;

// Whether a pointer at (x, y), relative to a window of width x height, lies
// beyond the margin.
bool PointerBeyondMargin(int x, int y, int width, int height);

// Makes the class; registered as "AutoActivate" (app/ClassTable.h).
MUI_CustomClass* CreateAutoActivateClass();
