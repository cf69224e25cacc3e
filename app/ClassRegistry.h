#pragma once

#include <cstddef>

#include "platform/Exec.h"
#include "platform/Mui.h"

// The program's own GUI classes, created once at start-up before any object
// exists, and found by name whenever an object is made:
//     Object* canvas = NewObject(FindClass("Display"), nullptr, ..., TAG_DONE);
//
// Adding a class: write its creator in the class's own file,
//     MUI_CustomClass* CreateDisplayClass()
//     { return MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(DisplayData), DisplayDispatcher); }
// and put that creator into its line of `classTable` in ClassRegistry.cpp,
// which is the only place to edit. The lines stand in the fixed creation
// order; a class not yet written keeps a null creator and is left out. The
// creators' names are declared below so that the table can refer to them.

// Makes one class; null when it cannot be made (for instance when a
// superclass it needs is missing).
using ClassCreator = MUI_CustomClass* (*)();

struct ClassEntry {
    const char* name;     // registry name, matched exactly (case counts)
    ClassCreator create;  // null: not part of this build
};

// The node of one registered class; node.ln_Name is the registry name.
struct ClassNode {
    Node node;
    MUI_CustomClass* mcc;
};

// The registered classes in registration order.
extern List classRegistry;

// The program's classes, in creation order.
extern const ClassEntry classTable[];
extern const size_t classTableSize;

// Appends a node for mcc under name; a null mcc is skipped. name must outlive
// the registry (a string literal).
void RegisterClass(const char* name, MUI_CustomClass* mcc);

// Deletes whatever is registered, then creates and registers every class of
// classTable in order. A class whose creator fails is reported on stderr and
// left out; the others are still registered.
void CreateClasses();

// CreateClasses over another table (tests, partial start-ups).
void CreateClassesFrom(const ClassEntry* entries, size_t count);

// The class registered under exactly name, for NewObject; null when there is
// none.
IClass* FindClass(const char* name);

// The custom class registered under exactly name; null when there is none.
MUI_CustomClass* FindCustomClass(const char* name);

// Deletes every registered class in registration order and empties the
// registry. Call only once every object made of them is gone.
void DeleteClasses();

// Creators of the program's classes, each defined in its class's file.
MUI_CustomClass* CreateApplicationClass();
MUI_CustomClass* CreateDisplayWindowClass();
MUI_CustomClass* CreatePrefsWindowClass();
MUI_CustomClass* CreatePNGExportWindowClass();
MUI_CustomClass* CreateToolWindowClass();
MUI_CustomClass* CreateObjectWindowClass();
MUI_CustomClass* CreateDisplayClass();
MUI_CustomClass* CreateToolButtonClass();
MUI_CustomClass* CreateToolBarClass();
MUI_CustomClass* CreateObjectListtreeClass();
MUI_CustomClass* CreateLineStyleGroupClass();
MUI_CustomClass* CreatePositionSizeGroupClass();
MUI_CustomClass* CreateActionTipGroupClass();
MUI_CustomClass* CreateFillGroupClass();
MUI_CustomClass* CreatePaletteClass();
MUI_CustomClass* CreateDashListClass();
MUI_CustomClass* CreatePositionGroupClass();
MUI_CustomClass* CreateMagnetDisplayClass();
MUI_CustomClass* CreateGradientFillClass();
MUI_CustomClass* CreateGradientStopClass();
MUI_CustomClass* CreateSteppedSliderClass();
MUI_CustomClass* CreateAutoActivateClass();
MUI_CustomClass* CreateObjectGUIGroupClass();
