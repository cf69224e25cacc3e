#pragma once

#include <string>

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

class GL_Filler;
class GL_Object;

// The "Fill" page of the object window: the fill mode of the current object
// (no fill, one colour, a picture; a gradient from a loaded file is shown in
// the gradient editor), the colour with alpha and the picture file. The
// object window shows the current object's own filler without notification:
//     nnset(page, MUIA_FillGroup_Filler, object->GetFiller(0));
// A new fill mode replaces the object's filler through the window's
// MUIA_ObjectWindow_Filler; every other edit changes the object's filler in
// place. Each change ends with MUIM_Display_Refresh to the application's
// active canvas. The page keeps no filler of its own: it always works on
// the filler the window's current object holds at the moment of the edit.
// Made through the class registry (superclass Group); it needs the
// "Palette", "GradientFill" and "GradientStop" classes.

// Method messages; every word is IPTR wide.
struct MUIP_FillGroup_ModeChanged {
    IPTR MethodID;
    IPTR mode; // a FillType: 0 none, 1 one colour, 2 picture, 3 gradient
};
struct MUIP_FillGroup_ColorChanged {
    IPTR MethodID;
    IPTR color; // 0xAARRGGBB
};
struct MUIP_FillGroup_PictureChosen {
    IPTR MethodID;
    const char* text;
};

struct FillGroupData {
    Object* modeCycle = nullptr;
    Object* pageGroup = nullptr;
    Object* contentGroup = nullptr;
    Object* palette = nullptr;
    Object* colorAdjuster = nullptr;
    Object* alphaSlider = nullptr;
    Object* filePopup = nullptr;
    Object* cropLeftSlider = nullptr;
    Object* cropTopSlider = nullptr;
    Object* cropRightSlider = nullptr;
    Object* cropBottomSlider = nullptr;
    Object* fileString = nullptr;
    Object* angleSlider = nullptr;
    Object* angleZeroButton = nullptr;
    Object* anglePlusButton = nullptr;
    Object* angleMinusButton = nullptr;
    Object* gradientEditor = nullptr;
};

class FillGroup {
public:
    static MUI_CustomClass* CreateClass();

    // The cycle's entries, null-ended; entry i makes a filler of FillType i.
    static const char* FillModeNames[5];

    // The pages of the page group, in order.
    enum Page : LONG { PAGE_NONE = 0, PAGE_COLOR = 1, PAGE_PICTURE = 2, PAGE_GRADIENT = 3 };

    // The picture file a name typed or picked stands for: a bare file name
    // is looked up in the current directory.
    static std::string PicturePath(const char* text);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static void Connect(Object* obj, FillGroupData* d);

    static GL_Object* CurrentObject(Object* obj);
    static void ShowFiller(FillGroupData* d, GL_Filler* filler);
    static void ShowPage(FillGroupData* d, LONG mode, Page page);
    static void ModeChanged(Object* obj, FillGroupData* d, IPTR mode);
    static void ColorChanged(Object* obj, uint32_t color);
    static void PictureChosen(Object* obj, FillGroupData* d, const char* text);
    static void PictureSetting(Object* obj, FillGroupData* d, Tag attr, LONG value);
    static void ResetCropSliders(FillGroupData* d, LONG width, LONG height);
    static void Changed(Object* obj, GL_Object* object);
    static void Tell(Object* obj, const std::string& text);
    static void RefreshCanvas(Object* obj);
};
