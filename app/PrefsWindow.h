#pragma once

#include <cstdint>

#include "model/SnapEngine.h" // editScopeSetting
#include "platform/Mui.h"

// PrefsWindow (class "PrefsWindow" on Window.mui): the settings window. It
// keeps the program's two settings in globals that the canvas and the
// snapping engine read, and lets the application's settings keep them across
// runs (the render delay slider has object id 1, the edit scope radio id 2):
// "Save" stores them for good (ENVARC:) and for this session (ENV:), "Use"
// for this session only, "Cancel" and the close gadget go back to what ENV:
// holds (to the start values when nothing was ever stored).
//
// MUIA_PrefsWindow_EditScope (set): editScopeSetting = value.
// MUIA_PrefsWindow_RenderDelay (set): renderDelaySetting = value, kept
// within 0 ... RENDERDELAY_MAX.

// The canvas lets one mouse move through per renderDelaySetting x 100 ms.
extern int32_t renderDelaySetting;

constexpr int32_t RENDERDELAY_MAX = 10;
// Milliseconds of throttle per step of renderDelaySetting; the slider shows
// the delay in these units.
constexpr int32_t RENDERDELAY_STEP_MS = 100;

// Object ids under which the application's settings keep the two gadgets.
enum : ULONG {
    PREFS_OBJECTID_RENDERDELAY = 1,
    PREFS_OBJECTID_EDITSCOPE = 2,
};

struct PrefsWindowData {
    Object* saveButton;
    Object* useButton;
    Object* cancelButton;
    Object* delaySlider; // SteppedSlider
    Object* editRadio;
    Hook revertHook;     // "Cancel" and the close gadget
};

// Makes the class; registered as "PrefsWindow" (app/ClassTable.h).
MUI_CustomClass* CreatePrefsWindowClass();
