#pragma once

#include "ui/PrivateIds.h"
#include "core/LineStyle.h"
#include "platform/Mui.h"

// The "Lines" page of the object window: width, join, cap, colour with
// alpha and dash pattern of the current object's outline. The object window
// pushes the style in without notification:
//     nnset(page, MUIA_LineStyleGroup_Style, &style);
// and the page keeps its own copy; every user edit changes one member of
// the copy and hands the whole style back by setting the window's
// MUIA_ObjectWindow_Style, which gives it to the current object.
// Made through the class registry (superclass Group); it needs the
// "Palette" and "DashList" classes.

// Method messages; every word is IPTR wide.
struct MUIP_LineStyleGroup_WidthChanged {
    IPTR MethodID;
    const char* text;
};
struct MUIP_LineStyleGroup_Index {
    IPTR MethodID;
    IPTR index; // join, cap or dash list row
};
struct MUIP_LineStyleGroup_ColorChanged {
    IPTR MethodID;
    IPTR color; // 0xAARRGGBB
};

struct LineStyleGroupData {
    Object* alphaSlider = nullptr;
    Object* colorAdjuster = nullptr;
    Object* palette = nullptr;
    Object* widthField = nullptr;
    Object* contentGroup = nullptr;
    Object* capCycle = nullptr;
    Object* joinCycle = nullptr;
    Object* dashList = nullptr;
    LineStyle shownStyle;
};

class LineStyleGroup {
public:
    static MUI_CustomClass* CreateClass();

    // The texts of the width pop-up, null-ended.
    static const char* const LineWidthPresets[];

    // The style a page shows before any object: 1 mm, round join, flat cap,
    // opaque black, solid.
    static LineStyle InitialStyle();

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static void Connect(Object* obj, LineStyleGroupData* d);

    static void ShowStyle(LineStyleGroupData* d, const LineStyle& style);
    static void SendStyle(Object* obj, LineStyleGroupData* d);
    static void WidthChanged(Object* obj, LineStyleGroupData* d, const char* text);
    static void DashChanged(Object* obj, LineStyleGroupData* d, IPTR index);
};
