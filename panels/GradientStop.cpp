/*
 * Builds and runs one colour stop of a gradient: a row with a colour field that pops up an
 * adjuster and an alpha slider, and a knob for the offset in percent. The stop in the instance
 * data is the master copy: ShowStop spreads it over the controls and ValuesChanged rebuilds it
 * from them. After an edit ValuesChanged sets the object's own stop attribute, so the superclass
 * notifies whoever is linked to it. The pop-up window is reached through a hook that points back
 * to the instance data.
 */
#include "panels/GradientStop.h"

#include <cmath>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "panels/Palette.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_ALPHA = 77,
    TXT_OFFSET = 78,
};

// Ten times MUI's default weight of 100, so that the slider takes most of the row's width.
constexpr LONG kAlphaWeight = 1000;
constexpr LONG kKnobMin = 0;
constexpr LONG kKnobMax = 100;

GradientStopData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<GradientStopData*>(INST_DATA(cl, obj));
}

Object* SpacerRow()
{
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0),
                         MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
}

// The adjuster and the alpha slider the colour field pops up.
Object* ColorEditor(GradientStopData& parts)
{
    parts.colorAdjuster = MUI_NewObject(MUIC_Coloradjust, TAG_DONE);
    parts.alphaSlider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 255, MUIA_Numeric_Value,
                                      255, MUIA_Weight, kAlphaWeight, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* alphaRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child,
                                     MUI_MakeObject(MUIO_Label, GetString(TXT_ALPHA), 0), MUIA_Group_Child,
                                     parts.alphaSlider, TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Frame, MUIV_Frame_Group, MUIA_Group_Child, parts.colorAdjuster,
                         MUIA_Group_Child, SpacerRow(), MUIA_Group_Child, alphaRow, TAG_DONE);
}

} // namespace

MUI_CustomClass* CreateGradientStopClass()
{
    return GradientStop::CreateClass();
}

MUI_CustomClass* GradientStop::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(GradientStopData), Dispatcher);
}

// Rounded, not cut: an offset stored from knob position 29 is 0.29, whose
// product with 100 falls just below 29; cutting it would move the knob to
// 28 and the next edit of the stop would store 0.28.
LONG GradientStop::KnobValueFor(double offset)
{
    // NaN and the infinities go to the low end. The limits are compared as doubles, before the
    // cast, so a huge offset cannot overflow LONG: 1.7 gives 100 and -0.2 gives 0.
    if (!std::isfinite(offset))
        return kKnobMin;
    double percent = std::round(offset * 100.0);
    if (percent <= kKnobMin)
        return kKnobMin;
    if (percent >= kKnobMax)
        return kKnobMax;
    return static_cast<LONG>(percent);
}

IPTR GradientStop::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    // Sent by the controls themselves through the links made in Connect, and below by the pop-up
    // window.
    case MUIM_GradientStop_ValuesChanged: ValuesChanged(DataOf(cl, obj)); return 0;
    case MUIM_GradientStop_PopupDeactivated: PopupDeactivated(DataOf(cl, obj)); return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR GradientStop::New(IClass* cl, Object* obj, opSet* msg)
{
    GradientStopData parts;
    // The pop-up object needs the hook's address when it is made, but the instance data does not
    // exist yet. The data pointer stays null until then, and the hook function returns early on
    // null.
    parts.popupHook = new Hook{nullptr, &GradientStop::PopupWindowHook, nullptr, nullptr};
    parts.colorField = MUI_NewObject(MUIC_Colorfield, MUIA_Frame, MUIV_Frame_Button, MUIA_InputMode,
                                     MUIV_InputMode_RelVerify, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* editor = ColorEditor(parts);
    parts.popup = MUI_NewObject(MUIC_Popobject, MUIA_Popstring_Button, parts.colorField, MUIA_Popobject_Object,
                                editor, MUIA_Popobject_WindowHook, parts.popupHook, TAG_DONE);
    parts.offsetLabel =
        MUI_NewObject(MUIC_Text, MUIA_Text_Contents, GetString(TXT_OFFSET), MUIA_ShowSelState, FALSE, TAG_DONE);
    parts.offsetKnob = MUI_NewObject(MUIC_Knob, MUIA_Numeric_Min, kKnobMin, MUIA_Numeric_Max, kKnobMax,
                                     MUIA_Numeric_Format, "%3ld %%", MUIA_ShowSelState, FALSE, MUIA_CycleChain, TRUE,
                                     TAG_DONE);
    // A part that could not be made makes the stop fail; the group disposes
    // of what was made with it.
    Object* created = DoSuperNew(cl, obj, MUIA_Group_Horiz, TRUE, MUIA_InputMode, MUIV_InputMode_Immediate,
                                 MUIA_Group_Child, parts.popup, MUIA_Group_Child, parts.offsetLabel, MUIA_Group_Child,
                                 parts.offsetKnob, TAG_MORE, msg->ops_AttrList);
    if (!created) {
        // The hook is plain heap memory that no group owns, so it has to be freed here by hand.
        delete parts.popupHook;
        return 0;
    }
    GradientStopData* d = new (INST_DATA(cl, created)) GradientStopData(parts);
    // Connect names this object as the target of its links, so it must be stored first.
    d->self = created;
    d->popupHook->h_Data = d;
    Connect(d);
    // The creation values are shown as a later set would show them.
    ApplyAttributes(d, msg->ops_AttrList);
    return reinterpret_cast<IPTR>(created);
}

IPTR GradientStop::Dispose(IClass* cl, Object* obj, Msg msg)
{
    GradientStopData* d = DataOf(cl, obj);
    // The pointer is saved because the data is gone after the superclass call. The hook itself is
    // freed last, since the pop-up object refers to it until the superclass has disposed of the
    // children.
    Hook* hook = d->popupHook;
    d->~GradientStopData();
    IPTR result = DoSuperMethodA(cl, obj, msg);
    delete hook;
    return result;
}

void GradientStop::Connect(GradientStopData* d)
{
    // The field follows the adjuster directly while a colour is being picked; the second link on
    // the same attribute takes the new colour into the stop.
    DoMethod(d->colorAdjuster, MUIM_Notify, MUIA_Coloradjust_RGB, MUIV_EveryTime, d->colorField, 3, MUIM_Set,
             MUIA_Colorfield_RGB, MUIV_TriggerValue);
    DoMethod(d->colorAdjuster, MUIM_Notify, MUIA_Coloradjust_RGB, MUIV_EveryTime, d->self, 1,
             MUIM_GradientStop_ValuesChanged);
    DoMethod(d->alphaSlider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, d->self, 1,
             MUIM_GradientStop_ValuesChanged);
    DoMethod(d->offsetKnob, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, d->self, 1,
             MUIM_GradientStop_ValuesChanged);
}

void GradientStop::ApplyAttributes(GradientStopData* d, TagItem* attributes)
{
    // Used for creation and for later sets alike. Tags take effect in list order.
    TagItem* state = attributes;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_GradientStop_Stop:
            // A null stop is ignored and leaves the one shown.
            if (tag->ti_Data)
                ShowStop(d, *reinterpret_cast<const ColorStop*>(tag->ti_Data));
            break;
        // Given in whole percents. It moves only the knob: the held stop takes the new offset at
        // the next ValuesChanged, which reads the knob.
        case MUIA_GradientStop_Offset: nnset(d->offsetKnob, MUIA_Numeric_Value, tag->ti_Data); break;
        case MUIA_GradientStop_OffsetMin: set(d->offsetKnob, MUIA_Numeric_Min, tag->ti_Data); break;
        case MUIA_GradientStop_OffsetMax: set(d->offsetKnob, MUIA_Numeric_Max, tag->ti_Data); break;
        default: break;
        }
    }
}

IPTR GradientStop::Set(IClass* cl, Object* obj, opSet* msg)
{
    GradientStopData* d = DataOf(cl, obj);
    // Done before the superclass call, which sends the notifications: a listener that reads the
    // stop back then gets the new one.
    ApplyAttributes(d, msg->ops_AttrList);
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR GradientStop::Get(IClass* cl, Object* obj, opGet* msg)
{
    GradientStopData* d = DataOf(cl, obj);
    switch (msg->opg_AttrID) {
    // The caller gets a pointer into the instance data, not a copy. It shows later edits and ends
    // with the object.
    case MUIA_GradientStop_Stop: *msg->opg_Storage = reinterpret_cast<IPTR>(&d->stop); return TRUE;
    case MUIA_GradientStop_Offset: *msg->opg_Storage = XGET(d->offsetKnob, MUIA_Numeric_Value); return TRUE;
    case MUIA_GradientStop_OffsetMin: *msg->opg_Storage = XGET(d->offsetKnob, MUIA_Numeric_Min); return TRUE;
    case MUIA_GradientStop_OffsetMax: *msg->opg_Storage = XGET(d->offsetKnob, MUIA_Numeric_Max); return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// Without notification, so that showing a stop never writes it back.
void GradientStop::ShowStop(GradientStopData* d, const ColorStop& stop)
{
    // When ValuesChanged sets the attribute, the reference is to this very member, so the
    // assignment copies the stop onto itself.
    d->stop = stop;
    ULONG rgb[3];
    Palette::SplitRGB(stop.colour, rgb);
    // Connect puts no link on the colour field, so the plain set that follows does not lead back
    // to ValuesChanged.
    nnset(d->colorAdjuster, MUIA_Coloradjust_RGB, rgb);
    set(d->colorField, MUIA_Colorfield_RGB, rgb);
    // The top byte is the alpha: 0x80ff0000 puts the slider at 128.
    nnset(d->alphaSlider, MUIA_Numeric_Value, static_cast<LONG>(stop.colour >> 24));
    nnset(d->offsetKnob, MUIA_Numeric_Value, KnobValueFor(stop.offset));
}

// Reads all the controls afresh, whichever of them changed, so one method serves the three links.
void GradientStop::ValuesChanged(GradientStopData* d)
{
    const auto* rgb = reinterpret_cast<const ULONG*>(XGET(d->colorAdjuster, MUIA_Coloradjust_RGB));
    uint32_t alpha = static_cast<uint32_t>(XGET(d->alphaSlider, MUIA_Numeric_Value)) & 0xffu;
    ColorStop rebuilt;
    // Without a colour from the adjuster the stop becomes black with the slider's alpha.
    rebuilt.colour = alpha << 24;
    if (rgb)
        rebuilt.colour = Palette::WithRGB(rebuilt.colour, rgb);
    // The knob shows whole percents: a knob left as it was keeps the offset
    // exact, so that editing the colour rounds nothing else.
    const LONG knob = static_cast<LONG>(XGET(d->offsetKnob, MUIA_Numeric_Value));
    // An offset of 0.333 shows as 33; while the knob stays at 33 the stop keeps 0.333, and moving
    // it to 40 stores 0.4.
    rebuilt.offset = knob == KnobValueFor(d->stop.offset) ? d->stop.offset : knob * 0.01;
    // Setting the own attribute runs ShowStop, which updates the controls without notification, so
    // this method is not entered again; the superclass then notifies the editor.
    d->stop = rebuilt;
    set(d->self, MUIA_GradientStop_Stop, &d->stop);
}

// A click on the colour field opens and closes the pop-up by itself; a click
// anywhere else closes it.
void GradientStop::PopupDeactivated(GradientStopData* d)
{
    Object* window = _win(d->self);
    // The window asked is the one the stop sits in, not the pop-up. With the pointer over none of
    // its objects the result is null, which closes the pop-up too.
    auto* under = window ? reinterpret_cast<Object*>(XGET(window, MUIA_Window_MouseObject)) : nullptr;
    if (under != d->colorField)
        DoMethod(d->popup, MUIM_Popstring_Close, TRUE);
}

// The pop-up window is made once and opened many times: one link is enough.
IPTR GradientStop::PopupWindowHook(Hook* hook, APTR, APTR window)
{
    auto* d = static_cast<GradientStopData*>(hook->h_Data);
    auto* popupWindow = static_cast<Object*>(window);
    if (!d || !popupWindow)
        return 0;
    // Removing the link before adding it leaves one even if the hook is called again for the same
    // window.
    DoMethod(popupWindow, MUIM_KillNotifyObj, MUIA_Window_Activate, d->self);
    DoMethod(popupWindow, MUIM_Notify, MUIA_Window_Activate, FALSE, d->self, 1, MUIM_GradientStop_PopupDeactivated);
    return 0;
}
