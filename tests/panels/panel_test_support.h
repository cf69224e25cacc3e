#pragma once

// What the panel tests share: a canvas that counts what it is asked to do,
// an application that names it as the active canvas, and the clean-up of a
// drawing (the model leaves its layers and objects to whoever made them).

#include "platform/Mui.h"

class GL_Project;

namespace panel_test {

struct CanvasRecord {
    int refreshCount = 0; // MUIM_Display_Refresh
    int pageUpdates = 0;  // MUIM_Display_UpdatePageSize
};

MUI_CustomClass* CanvasClass();
MUI_CustomClass* AppClass();
// The canvas AppClass's application answers as its active display.
extern Object* activeCanvas;

void DeleteDrawing(GL_Project* project);

} // namespace panel_test
