#include "app/ClassTable.h"

// The fixed creation and registration order. Each class's line gets its
// creator when the class is written; until then the null creator leaves it
// out of the registry.
const ClassEntry classTable[] = {
    {"Application", CreateApplicationClass},
    {"DisplayWindow", CreateDisplayWindowClass},
    {"PrefsWindow", CreatePrefsWindowClass},
    {"PNGExportWindow", CreatePNGExportWindowClass},
    {"ToolWindow", CreateToolWindowClass},
    {"ObjectWindow", CreateObjectWindowClass},
    {"Display", CreateDisplayClass},
    {"ToolButton", CreateToolButtonClass},
    {"ToolBar", CreateToolBarClass},
    {"ObjectListtree", CreateObjectListtreeClass},
    {"LineStyleGroup", CreateLineStyleGroupClass},
    {"PositionSizeGroup", CreatePositionSizeGroupClass},
    {"ActionTipGroup", CreateActionTipGroupClass},
    {"FillGroup", CreateFillGroupClass},
    {"Palette", CreatePaletteClass},
    {"DashList", CreateDashListClass},
    {"PositionGroup", CreatePositionGroupClass},
    {"MagnetDisplay", CreateMagnetDisplayClass},
    {"GradientFill", CreateGradientFillClass},
    {"GradientStop", CreateGradientStopClass},
    {"SteppedSlider", CreateSteppedSliderClass},
    {"AutoActivate", CreateAutoActivateClass},
    {"ObjectGUIGroup", CreateObjectGUIGroupClass},
};

const size_t classTableSize = sizeof(classTable) / sizeof(classTable[0]);

void CreateClasses()
{
    CreateClassesFrom(classTable, classTableSize);
}
