#pragma once

#include "platform/Mui.h"

// DisplayWindow (class "DisplayWindow" on Window.mui): the window of one
// drawing. A tool bar of ten tool buttons on the left; above the canvas the
// zoom field (with its presets) and the pointer position; below it the snap
// status; the scrollers sit in the right and bottom borders. Notifications
// made at creation connect the parts with one another, with the canvas and
// with the application, so that nothing more is needed once it exists.
//
// Creation tags: MUIA_Display_BufferWidth and MUIA_Display_BufferHeight,
// which go to the canvas only (a canvas without them is not made, and then
// neither is the window).
// MUIA_DisplayWindow_Display (get): the canvas.
struct DisplayWindowData {
    Object* display;
    Object* toolBar;
    Object* zoomField;
    Object* horizScroller;
    Object* vertScroller;
    Object* positionGroup;
    Object* magnetDisplay;
    Object* zoomString; // the zoom field's string, which acknowledges
    Object* statusText; // what a tool has to tell the user
};

// The tool pictures, by tool index 1 ... DISPLAYWINDOW_TOOL_COUNT.
constexpr int DISPLAYWINDOW_TOOL_COUNT = 10;
const char* ToolImageName(int index);

// The zoom presets of the pop-up list, a null-ended array.
const char* const* ZoomPresets();

// Makes the class; registered as "DisplayWindow" (app/ClassTable.h).
MUI_CustomClass* CreateDisplayWindowClass();
