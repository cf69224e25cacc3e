#pragma once

#include "platform/Mui.h"

// SteppedSlider (class "SteppedSlider" on Slider.mui): a slider whose text
// shows its value multiplied by a step, so that a slider over 0 ... 10 can
// read in larger units (0 ms ... 1000 ms). The value itself, what is stored
// and notified, stays the slider's own.
//
// MUIA_SteppedSlider_Step (creation, set): the factor; a slider made without
// it shows its value as it is (step 1).
struct SteppedSliderData {
    LONG step;
};

// Makes the class; registered as "SteppedSlider" (app/ClassTable.h).
MUI_CustomClass* CreateSteppedSliderClass();

// The step a slider made without MUIA_SteppedSlider_Step uses.
constexpr LONG STEPPEDSLIDER_DEFAULT_STEP = 1;
