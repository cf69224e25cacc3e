/*
 * The slider's text comes from a product, while its value is left alone: creation and OM_SET pick
 * the step out of their tag lists into the instance data, and MUIM_Numeric_Stringify multiplies by
 * it before the superclass formats. Other methods go to the superclass unchanged.
 */
#include "app/SteppedSlider.h"

#include "ui/PrivateIds.h"

namespace {

SteppedSliderData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<SteppedSliderData*>(INST_DATA(cl, obj));
}

// A list without the tag leaves the stored step as it was, so setting other attributes does not
// reset it.
void TakeStep(SteppedSliderData* d, TagItem* tags)
{
    if (TagItem* step = FindTagItem(MUIA_SteppedSlider_Step, tags))
        d->step = static_cast<LONG>(step->ti_Data);
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    Object* slider = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!slider)
        return 0;
    SteppedSliderData* d = DataOf(cl, slider);
    d->step = STEPPEDSLIDER_DEFAULT_STEP;
    TakeStep(d, msg->ops_AttrList);
    return reinterpret_cast<IPTR>(slider);
}

IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    // Stored before the superclass runs, so that any text it makes during this call already uses
    // the new step.
    TakeStep(DataOf(cl, obj), msg->ops_AttrList);
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// The slider's own format makes the text, of the stepped value.
IPTR Stringify(IClass* cl, Object* obj, MUIP_Numeric_Stringify* msg)
{
    LONG value = static_cast<LONG>(msg->value);
    // With step 100 a value of 7 is formatted as 700. The cast through intptr_t keeps the sign of
    // a negative product.
    MUIP_Numeric_Stringify stepped{MUIM_Numeric_Stringify, static_cast<IPTR>(static_cast<intptr_t>(
                                                               value * DataOf(cl, obj)->step))};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&stepped));
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_Numeric_Stringify: return Stringify(cl, obj, reinterpret_cast<MUIP_Numeric_Stringify*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreateSteppedSliderClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Slider, nullptr, sizeof(SteppedSliderData), Dispatcher);
}
