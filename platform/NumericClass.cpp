// Numeric.mui and its sliders and knobs: a whole number between a minimum
// and a maximum, shown through MUIM_Numeric_Stringify so that subclasses
// can change the text.
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace mui::internal;

namespace {

// Instance data of Numeric.mui, shared by sliders and knobs, which add none of their own. OM_NEW
// constructs it, so these defaults hold for whatever the tags leave out, and then brings value
// into the range.
struct NumericData {
    LONG min = 0;
    LONG max = 100;
    LONG value = 0;
    LONG defaultValue = 0;
    std::string format = "%ld";
    bool reverse = false;
    bool horiz = true;
    // Keeps the string alive after the method returns. The pointer handed out is good until the
    // next Stringify on the same object or until its disposal.
    std::string text;   // answer of the last MUIM_Numeric_Stringify
};

// std::clamp needs its lower bound first, so the two limits are sorted here and a reversed range
// works too: min 10, max 0 and v 15 give 10.
LONG Clamped(const NumericData* d, LONG v)
{
    return std::clamp(v, std::min(d->min, d->max), std::max(d->min, d->max));
}

// Stores a tag as it comes, without clamping or notifying. OM_NEW clamps after its last tag, and
// NumericSet handles the value itself and uses this for the other attributes.
void ParseNumeric(NumericData* d, const TagItem* tag)
{
    switch (tag->ti_Tag) {
    case MUIA_Numeric_Min: d->min = static_cast<LONG>(tag->ti_Data); break;
    case MUIA_Numeric_Max: d->max = static_cast<LONG>(tag->ti_Data); break;
    case MUIA_Numeric_Value: d->value = static_cast<LONG>(tag->ti_Data); break;
    case MUIA_Numeric_Default: d->defaultValue = static_cast<LONG>(tag->ti_Data); break;
    // A null format brings back the default.
    case MUIA_Numeric_Format: d->format = tag->ti_Data ? TextOf(tag->ti_Data) : "%ld"; break;
    case MUIA_Numeric_Reverse: d->reverse = tag->ti_Data != 0; break;
    case MUIA_Slider_Horiz:
    case MUIA_Group_Horiz: d->horiz = tag->ti_Data != 0; break;
    default: break;
    }
}

// Formats with the user's format, which expects one long argument.
std::string Format(const std::string& format, long value)
{
    // A longer result is cut to 255 characters and the terminator.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return buffer;
}

// Stores the attributes during the walk, but leaves the notification for a clamped value and the
// check against a new range until all tags have been seen.
IPTR NumericSet(IClass* cl, Object* obj, opSet* msg)
{
    NumericData* d = Data<NumericData>(cl, obj);
    bool rangeChanged = false;
    bool clamped = false;
    IPTR result = WalkSet(cl, obj, msg, [&](TagItem* tag) {
        switch (tag->ti_Tag) {
        case MUIA_Numeric_Value: {
            // The range in force when this tag is reached counts. With a range of 0 to 100, a list
            // with Value 150 before Max 200 stores 100, so the limits belong in front of the
            // value.
            LONG v = Clamped(d, static_cast<LONG>(tag->ti_Data));
            // Compares after clamping: asking for 150 when the value already stands at a maximum
            // of 100 changes nothing. This also ends the loop when two objects set each other's
            // values.
            if (v == d->value)
                return TagResult::Unchanged;
            d->value = v;
            Changed(obj, MUIA_Numeric_Value);
            if (v == static_cast<LONG>(tag->ti_Data))
                return TagResult::Changed;
            // Listeners see the clamped value, not the one asked for.
            clamped = true;
            // The tag still carries the value asked for, so it is not reported as a change; the
            // notification with the stored value follows after the walk.
            return TagResult::Unchanged;
        }
        case MUIA_Numeric_Min:
        case MUIA_Numeric_Max:
            ParseNumeric(d, tag);
            rangeChanged = true;
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        case MUIA_Numeric_Default:
        case MUIA_Numeric_Format:
        case MUIA_Numeric_Reverse:
            ParseNumeric(d, tag);
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        default: return TagResult::NotMine;
        }
    });
    // With a range of 0 to 100 and a value of 50, setting 150 stores 100 and the listeners get
    // 100. MUIA_NoNotify in the list silences this one as well.
    if (clamped && !HasNoNotify(msg->ops_AttrList)) {
        // The step through intptr_t keeps the sign of a negative value when it is widened to an
        // IPTR.
        TagItem value[] = {{MUIA_Numeric_Value, static_cast<IPTR>(static_cast<intptr_t>(d->value))}, {TAG_DONE, 0}};
        FireNotifications(obj, value);
    }
    // Waits until both limits are in, so that a value is not clamped to a half-changed range. A
    // value of 50 with the new limits 200 and 300 becomes 200. The set call starts at the object's
    // true class, so subclasses and listeners learn of it.
    if (rangeChanged) {
        LONG v = Clamped(d, d->value);
        if (v != d->value)
            set(obj, MUIA_Numeric_Value, v);
    }
    return result;
}

// Writes without testing the storage pointer; GetAttr supplies a dummy when its caller gives none.
IPTR NumericGet(IClass* cl, Object* obj, opGet* msg)
{
    NumericData* d = Data<NumericData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    case MUIA_Numeric_Value: *store = static_cast<IPTR>(static_cast<intptr_t>(d->value)); return TRUE;
    case MUIA_Numeric_Min: *store = static_cast<IPTR>(static_cast<intptr_t>(d->min)); return TRUE;
    case MUIA_Numeric_Max: *store = static_cast<IPTR>(static_cast<intptr_t>(d->max)); return TRUE;
    case MUIA_Numeric_Default: *store = static_cast<IPTR>(static_cast<intptr_t>(d->defaultValue)); return TRUE;
    // The pointer leads into the object's own string and is good only until the format changes or
    // the object goes.
    case MUIA_Numeric_Format: *store = reinterpret_cast<IPTR>(d->format.c_str()); return TRUE;
    case MUIA_Numeric_Reverse: *store = d->reverse; return TRUE;
    case MUIA_Slider_Horiz: *store = d->horiz; return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

IPTR NumericDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclasses come first, because the object does not exist before the root class has
        // allocated it. Until then obj is the class being instantiated.
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        NumericData* d = Construct<NumericData>(cl, created);
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state))
            ParseNumeric(d, tag);
        // One clamp after the last tag makes the order of Min, Max and Value in the creation list
        // unimportant.
        d->value = Clamped(d, d->value);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The data must be destroyed first, since the root class frees the memory it lives in.
        Destroy<NumericData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return NumericSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return NumericGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Numeric_Stringify: {
        NumericData* d = Data<NumericData>(cl, obj);
        // Formats the value from the message and not the stored one, so a caller can ask for the
        // text of another value.
        d->text = Format(d->format, static_cast<LONG>(reinterpret_cast<MUIP_Numeric_Stringify*>(msg)->value));
        return reinterpret_cast<IPTR>(d->text.c_str());
    }
    case MUIM_Numeric_Increase:
    case MUIM_Numeric_Decrease: {
        NumericData* d = Data<NumericData>(cl, obj);
        // The message is read as a Stringify message because only its value word is needed. The
        // sum goes through set, which clamps it and tells the listeners: 95 increased by 10 stops
        // at a maximum of 100.
        LONG step = static_cast<LONG>(reinterpret_cast<MUIP_Numeric_Stringify*>(msg)->value);
        set(obj, MUIA_Numeric_Value, d->value + (msg->MethodID == MUIM_Numeric_Increase ? step : -step));
        return 0;
    }
    case MUIM_Numeric_SetDefault:
        set(obj, MUIA_Numeric_Value, Data<NumericData>(cl, obj)->defaultValue);
        return 0;
    case MUIM_AskMinMax: {
        // The superclass fills in its share first; the sizes below are added to it.
        DoSuperMethodA(cl, obj, msg);
        NumericData* d = Data<NumericData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        int w = 0, h = 0;
        // Only the texts of the two limits are compared, by their number of characters. For -100
        // to 100 the lower one is longer and decides the width.
        std::string widest = Format(d->format, d->max);
        std::string lowest = Format(d->format, d->min);
        MeasureText(widest.size() > lowest.size() ? widest : lowest, w, h);
        mm->MinWidth += static_cast<WORD>(w + 8);
        mm->DefWidth += static_cast<WORD>(w + 40);
        // A horizontal object may grow without limit in width and keeps its text height; a
        // vertical one may grow in height.
        mm->MaxWidth += d->horiz ? MUI_MAXMAX : static_cast<WORD>(w + 8);
        mm->MinHeight += static_cast<WORD>(h);
        mm->DefHeight += static_cast<WORD>(h);
        mm->MaxHeight += d->horiz ? static_cast<WORD>(h) : MUI_MAXMAX;
        return 0;
    }
    // The value is saved as decimal text under the object ID. An object without an ID is not
    // saved.
    case MUIM_Export: {
        auto* m = reinterpret_cast<MUIP_Export*>(msg);
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace)
            m->dataspace->Set(id, std::to_string(Data<NumericData>(cl, obj)->value));
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Import: {
        auto* m = reinterpret_cast<MUIP_Import*>(msg);
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace) {
            // Without a saved entry the value stays as it is. A saved one goes through set, so one
            // outside the present range is clamped and listeners hear of the change.
            if (const std::string* v = m->dataspace->Find(id))
                set(obj, MUIA_Numeric_Value, static_cast<LONG>(std::strtol(v->c_str(), nullptr, 10)));
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// Puts a default frame in front of the caller's tags and links the rest with TAG_MORE, so a
// MUIA_Frame of the caller comes later in the walk than the default. Both the array and the
// message live only for this call.
IPTR SliderDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        opSet* m = reinterpret_cast<opSet*>(msg);
        TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_Slider)},
                              {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withDefaults{OM_NEW, defaults, nullptr};
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults));
    }
    return DoSuperMethodA(cl, obj, msg);
}

// Works like SliderDispatcher, with the knob's frame as the default.
IPTR KnobDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        opSet* m = reinterpret_cast<opSet*>(msg);
        TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_Knob)},
                              {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withDefaults{OM_NEW, defaults, nullptr};
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults));
    }
    return DoSuperMethodA(cl, obj, msg);
}

} // namespace

namespace mui {
namespace internal {

// The class is made on the first call and kept. SliderClass and KnobClass call this for their
// superclass, so it exists before they do, whatever the order of use.
IClass* NumericClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Numeric, AreaClass(), sizeof(NumericData), NumericDispatcher);
    return cl;
}

IClass* SliderClass()
{
    // Instance size 0, because the slider works on the NumericData of its superclass.
    static IClass* cl = MakeBuiltinClass(MUIC_Slider, NumericClass(), 0, SliderDispatcher);
    return cl;
}

IClass* KnobClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Knob, NumericClass(), 0, KnobDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
