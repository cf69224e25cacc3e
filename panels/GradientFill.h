#pragma once

#include <vector>

#include "ui/PrivateIds.h"
#include "model/GL_GradientFiller.h"
#include "platform/Mui.h"

// The gradient page of the fill panel: the direction of a linear gradient
// as an angle and its colour stops, one GradientStop group each, with "Add
// Color" and "Delete Color". It edits the filler it is shown in place:
//     nnset(editor, MUIA_GradientFill_Filler, gradientFiller);
// Every change is written straight into that filler (which belongs to the
// current object; the editor only refers to it) and ends with
// MUIM_Display_Refresh to the application's active canvas. Showing null
// leaves the editor without a filler: then no edit changes anything.
// Made through the class registry (superclass Group); it needs the
// "GradientStop" class.

// Method messages; every word is IPTR wide.
struct MUIP_GradientFill_StopChanged {
    IPTR MethodID;
    IPTR index;
};

struct GradientFillData {
    Object* addButton = nullptr;
    Object* deleteButton = nullptr;
    Object* angleSlider = nullptr;
    Object* angle0Button = nullptr;
    Object* angle45Button = nullptr;
    Object* angle90Button = nullptr;
    Object* scrollContent = nullptr;
    Object* stopGroup = nullptr;
    Object* selectedStop = nullptr;
    GL_GradientFiller* filler = nullptr; // not owned
    std::vector<Object*> stops;          // element i shows stop i
};

class GradientFill {
public:
    static MUI_CustomClass* CreateClass();

    // The colours given to added stops, in turn.
    static const uint32_t NewStopColors[10];

    // The angle the slider shows for a gradient vector: its direction to
    // the nearest whole degree, shown no higher than 90.
    static LONG ShownAngle(const GradientVector& v);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static void Connect(Object* obj, GradientFillData* d);

    static void LinkStop(Object* obj, Object* stop, size_t index);
    static void UnlinkStop(Object* obj, Object* stop);
    static void LinkAllStops(Object* obj, GradientFillData* d);
    static void UnlinkAllStops(Object* obj, GradientFillData* d);
    static Object* NewStop(const ColorStop* stop);
    static long IndexOf(const GradientFillData* d, Object* stop);

    static void ShowFiller(Object* obj, GradientFillData* d, GL_GradientFiller* filler);
    static void MatchStopCount(GradientFillData* d, size_t count);
    static void SelectStop(GradientFillData* d, Object* stop);
    static void SetAngle(Object* obj, GradientFillData* d, LONG degrees);
    static void StopChanged(Object* obj, GradientFillData* d, IPTR index);
    static void AddStop(Object* obj, GradientFillData* d);
    static void DeleteStop(Object* obj, GradientFillData* d);
    static void Changed(Object* obj, GradientFillData* d);
    static void RefreshCanvas(Object* obj);
};
