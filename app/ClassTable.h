#pragma once

#include <cstddef>

#include "ui/ClassRegistry.h"

// The program's own GUI classes, in their fixed creation order.
//
// Adding a class: write its creator in the class's own file,
//     MUI_CustomClass* CreateDisplayClass()
//     { return MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(DisplayData), DisplayDispatcher); }
// and put that creator into its line of `classTable` in ClassTable.cpp,
// which is the only place to edit. A class not yet written keeps a null
// creator and is left out. The creators' names are declared below so that
// the table can refer to them.

// The program's classes, in creation order.
extern const ClassEntry classTable[];
extern const size_t classTableSize;

// CreateClassesFrom(classTable): deletes whatever is registered, then
// creates and registers every class of the table in order.
void CreateClasses();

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
