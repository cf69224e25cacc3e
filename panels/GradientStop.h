#pragma once

#include "ui/PrivateIds.h"
#include "model/GL_GradientFiller.h"
#include "platform/Mui.h"

// One colour stop of the gradient editor: a colour field that pops up a
// colour adjuster with an alpha slider, and a knob for the offset (0 ... 100
// per cent along the gradient vector). A click on the group selects it.
//
//     Object* stop = NewObject(FindClass("GradientStop"), nullptr,
//                              MUIA_GradientStop_Stop, &colorStop, TAG_DONE);
//     nnset(stop, MUIA_GradientStop_Stop, &colorStop);   // show a stop
//     auto* s = (const ColorStop*)XGET(stop, MUIA_GradientStop_Stop);
// Every edit of its widgets rebuilds the stop and sets MUIA_GradientStop_Stop
// on the stop itself with notification, which is what the editor listens to.
// Made through the class registry (superclass Group).

struct GradientStopData {
    Object* self = nullptr;
    Object* colorField = nullptr; // also the button of the pop-up
    Object* colorAdjuster = nullptr;
    Object* alphaSlider = nullptr;
    Object* offsetLabel = nullptr;
    Object* popup = nullptr;
    Object* offsetKnob = nullptr;
    // Called when the pop-up window opens; owned. It lives on the heap
    // because the pop-up must know it before the instance exists.
    Hook* popupHook = nullptr;
    ColorStop stop;
};

class GradientStop {
public:
    static MUI_CustomClass* CreateClass();

    // The knob position that shows an offset: the nearest whole per cent,
    // 0 ... 100 (offsets outside or not a number are shown at the edge or 0).
    static LONG KnobValueFor(double offset);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static void Connect(GradientStopData* d);
    // Shows the values of the stop attributes given at creation or set later.
    static void ApplyAttributes(GradientStopData* d, TagItem* attributes);

    static void ShowStop(GradientStopData* d, const ColorStop& stop);
    static void ValuesChanged(GradientStopData* d);
    static void PopupDeactivated(GradientStopData* d);
    static IPTR PopupWindowHook(Hook* hook, APTR popupObject, APTR window);
};
