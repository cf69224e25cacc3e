#pragma once

#include "platform/Mui.h"

// ToolButton (class "ToolButton" on Dtpic.mui): a picture button for the tool
// bars. Creation tags: MUIA_Dtpic_Name (a "PROGDIR:images/" file),
// MUIA_ToolButton_Group (radio group, 0 for none), MUIA_ToolButton_Index,
// MUIA_Selected and MUIA_InputMode; a button is an immediate button with a
// button frame unless the tags say otherwise.
//
// The picture is blended over the button's background. When the picture
// cannot be read the button shows its name (the file part of the picture
// name) as text instead, so that no button is ever blank; MUIA_Bitmap_Bitmap
// then answers that text picture.
struct ToolButtonLabel;

struct ToolButtonData {
    LONG group;               // radio group, 0 = none
    LONG index;               // 1-based position in its bar, 0 = not numbered
    ToolButtonLabel* label;   // the name as a picture while the file is missing; owned
};

// Makes the class; registered as "ToolButton" (app/ClassTable.h).
MUI_CustomClass* CreateToolButtonClass();
