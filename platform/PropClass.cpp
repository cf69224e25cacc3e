// Prop.mui and Scrollbar.mui: a scroller over Entries positions showing
// Visible of them from First on. With MUIA_Prop_UseWinBorder it sits in the
// window's border instead of its group.
#include "platform/MuiInternal.h"

#include <algorithm>

using namespace mui::internal;

namespace {

// State of one scroller. first is only written through Clamped, so it stays between 0 and the last
// position that still fills the view; the win-border side is not here but in the area's own data.
struct PropData {
    LONG entries = 0;
    LONG visible = 0;
    LONG first = 0;
    bool horiz = false;
    bool reportWhileDragging = false;
};

// The highest first is entries minus visible: with 100 entries and 20 visible it is 80, so 95
// becomes 80. With 5 entries and 20 visible the difference is -15, and the inner max raises it to
// 0, because std::clamp needs its upper bound not to lie below the lower one.
LONG Clamped(const PropData* d, LONG first)
{
    return std::clamp<LONG>(first, 0, std::max<LONG>(0, d->entries - d->visible));
}

IPTR PropDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The new object is what the superclass returns, so the lines below work on created and
        // not on obj.
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        PropData* d = Construct<PropData>(cl, created);
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        d->entries = static_cast<LONG>(GetTagData(MUIA_Prop_Entries, 0, tags));
        d->visible = static_cast<LONG>(GetTagData(MUIA_Prop_Visible, 0, tags));
        d->horiz = GetTagData(MUIA_Prop_Horiz, FALSE, tags) != 0;
        d->reportWhileDragging = GetTagData(MUIA_Prop_ReportWhileDragging, FALSE, tags) != 0;
        // Read after entries and visible, because Clamped needs both to know the range.
        d->first = Clamped(d, static_cast<LONG>(GetTagData(MUIA_Prop_First, 0, tags)));
        AreaOf(created)->borderSide = static_cast<LONG>(GetTagData(MUIA_Prop_UseWinBorder, 0, tags));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The members go before the superclass call, which ends the object and the memory they
        // live in.
        Destroy<PropData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        PropData* d = Data<PropData>(cl, obj);
        bool rangeChanged = false;
        IPTR result = WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            switch (tag->ti_Tag) {
            case MUIA_Prop_First: {
                // Clamping comes before the comparison: at position 80 of at most 80, a request
                // for 95 counts as unchanged and nobody is told.
                LONG v = Clamped(d, static_cast<LONG>(tag->ti_Data));
                if (v == d->first)
                    return TagResult::Unchanged;
                d->first = v;
                Changed(obj, MUIA_Prop_First);
                return TagResult::Changed;
            }
            case MUIA_Prop_Entries:
            case MUIA_Prop_Visible: {
                // One body serves both attributes; the reference picks the field to compare and
                // write.
                LONG& field = tag->ti_Tag == MUIA_Prop_Entries ? d->entries : d->visible;
                if (field == static_cast<LONG>(tag->ti_Data))
                    return TagResult::Unchanged;
                field = static_cast<LONG>(tag->ti_Data);
                // Only noted here and acted on after the walk, so Entries and Visible given
                // together are judged by their final values. The set that follows carries First
                // alone, so it cannot start another round.
                rangeChanged = true;
                Changed(obj, tag->ti_Tag);
                return TagResult::Changed;
            }
            case MUIA_Prop_Horiz: d->horiz = tag->ti_Data != 0; return TagResult::Changed;
            case MUIA_Prop_ReportWhileDragging: d->reportWhileDragging = tag->ti_Data != 0; return TagResult::Changed;
            default: return TagResult::NotMine;
            }
        });
        // A smaller range can push the shown part back; listeners hear of it.
        if (rangeChanged && Clamped(d, d->first) != d->first)
            set(obj, MUIA_Prop_First, Clamped(d, d->first));
        return result;
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        PropData* d = Data<PropData>(cl, obj);
        switch (m->opg_AttrID) {
        case MUIA_Prop_Entries: *m->opg_Storage = static_cast<IPTR>(d->entries); return TRUE;
        case MUIA_Prop_Visible: *m->opg_Storage = static_cast<IPTR>(d->visible); return TRUE;
        case MUIA_Prop_First: *m->opg_Storage = static_cast<IPTR>(d->first); return TRUE;
        case MUIA_Prop_Horiz: *m->opg_Storage = d->horiz; return TRUE;
        case MUIA_Prop_UseWinBorder: *m->opg_Storage = static_cast<IPTR>(AreaOf(obj)->borderSide); return TRUE;
        case MUIA_Prop_ReportWhileDragging: *m->opg_Storage = d->reportWhileDragging; return TRUE;
        default: return DoSuperMethodA(cl, obj, msg);
        }
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        PropData* d = Data<PropData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // The scroller stretches without limit along its direction from 40 up and is always 16
        // thick across it. These are added to what the superclass has already put in.
        WORD along = 40, across = 16;
        mm->MinWidth += d->horiz ? along : across;
        mm->DefWidth += d->horiz ? along : across;
        mm->MaxWidth += d->horiz ? MUI_MAXMAX : across;
        mm->MinHeight += d->horiz ? across : along;
        mm->DefHeight += d->horiz ? across : along;
        mm->MaxHeight += d->horiz ? across : MUI_MAXMAX;
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A scrollbar adds nothing of its own: each method, creation included, runs in PropDispatcher.
IPTR ScrollbarDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return DoSuperMethodA(cl, obj, msg);
}

} // namespace

namespace mui {
namespace internal {

IClass* PropClass()
{
    // Built on the first call and shared from then on; asking for AreaClass as an argument makes
    // sure the superclass exists first.
    static IClass* cl = MakeBuiltinClass(MUIC_Prop, AreaClass(), sizeof(PropData), PropDispatcher);
    return cl;
}

IClass* ScrollbarClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Scrollbar, PropClass(), 0, ScrollbarDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
