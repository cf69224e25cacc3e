// Cycle.mui and Radio.mui: one entry of a list of texts is active. A click
// on a cycle gadget steps to the next entry, a click on a radio entry
// makes it active.
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cstdlib>

using namespace mui::internal;

namespace {

// Used both for the height asked for in MUIM_AskMinMax and for turning a click into an entry; the
// two must agree or clicks would hit the wrong row.
constexpr int kRadioRow = 16;

// Instance data of both classes. While there are entries, active is a valid index into them; with
// an empty list it is 0. Code that changes entries or active has to go through Resolve to keep
// this true.
struct ChoiceData {
    std::vector<std::string> entries;
    LONG active = 0;
    bool horiz = false;
    bool isRadio = false;
    std::vector<const char*> entryArray;   // answer of OM_GET of the entries, null-ended
};

// The entries as the null-ended array they were given as, for a backend
// that shows them.
IPTR EntryArray(ChoiceData* d)
{
    // The array points into the strings of d->entries and is rebuilt on every call, so an answer
    // holds only until the next get of the entries or until they are replaced. It is kept in the
    // object so that it outlives this call.
    d->entryArray.clear();
    for (const std::string& e : d->entries)
        d->entryArray.push_back(e.c_str());
    d->entryArray.push_back(nullptr);
    return reinterpret_cast<IPTR>(d->entryArray.data());
}

// Turns a requested value into a valid index. With 3 entries and active 2, Next gives (2 + 1) % 3
// = 0; a plain 7 is clamped to 2.
LONG Resolve(const ChoiceData* d, LONG value)
{
    LONG count = static_cast<LONG>(d->entries.size());
    if (count == 0)
        return 0;
    if (value == MUIV_Cycle_Active_Next)
        return (d->active + 1) % count;
    // Adding count keeps the left side from going negative, as % would keep the minus sign: from 0
    // with 3 entries this gives 2 % 3 = 2.
    if (value == MUIV_Cycle_Active_Prev)
        return (d->active + count - 1) % count;
    return std::clamp<LONG>(value, 0, count - 1);
}

ULONG ActiveAttr(const ChoiceData* d)
{
    return d->isRadio ? MUIA_Radio_Active : MUIA_Cycle_Active;
}

ULONG EntriesAttr(const ChoiceData* d)
{
    return d->isRadio ? MUIA_Radio_Entries : MUIA_Cycle_Entries;
}

IPTR ChoiceNew(IClass* cl, Object* obj, opSet* msg, bool isRadio)
{
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created)
        return 0;
    ChoiceData* d = Construct<ChoiceData>(cl, created);
    // Must be set before the tags are read, because EntriesAttr and ActiveAttr choose their tag by
    // it.
    d->isRadio = isRadio;
    TagItem* tags = msg->ops_AttrList;
    d->entries = TextArray(GetTagData(EntriesAttr(d), 0, tags));
    d->horiz = GetTagData(MUIA_Group_Horiz, FALSE, tags) != 0;
    // Comes after the entries, since Resolve needs their number; with an empty list every value
    // would end as 0.
    d->active = Resolve(d, static_cast<LONG>(GetTagData(ActiveAttr(d), 0, tags)));
    MUI_RequestIDCMP(created, IDCMP_MOUSEBUTTONS);
    return reinterpret_cast<IPTR>(created);
}

IPTR ChoiceSet(IClass* cl, Object* obj, opSet* msg)
{
    ChoiceData* d = Data<ChoiceData>(cl, obj);
    return WalkSet(cl, obj, msg, [&](TagItem* tag) {
        if (tag->ti_Tag == ActiveAttr(d)) {
            LONG v = Resolve(d, static_cast<LONG>(tag->ti_Data));
            // Only a plain index equal to the current one stops here. A relative or out-of-range
            // value that lands on the current entry goes on, but fires no notification below.
            if (v == d->active && static_cast<LONG>(tag->ti_Data) == v)
                return TagResult::Unchanged;
            bool same = v == d->active;
            d->active = v;
            Changed(obj, ActiveAttr(d));
            if (static_cast<LONG>(tag->ti_Data) != v) {
                // A relative or out-of-range value: listeners see the entry it chose.
                if (!same && !HasNoNotify(msg->ops_AttrList)) {
                    // With 3 entries and active 2, a Next request has v = 0, and listeners are
                    // told 0 instead of the Next constant. Unchanged is returned afterwards
                    // because the notification has already been sent from here.
                    TagItem chosen[] = {{ActiveAttr(d), static_cast<IPTR>(v)}, {TAG_DONE, 0}};
                    FireNotifications(obj, chosen);
                }
                return TagResult::Unchanged;
            }
            return TagResult::Changed;
        }
        if (tag->ti_Tag == EntriesAttr(d)) {
            d->entries = TextArray(tag->ti_Data);
            // The old index is kept where it still fits: active 4 becomes 1 when only two entries
            // remain.
            d->active = Resolve(d, d->active);
            Changed(obj, EntriesAttr(d));
            return TagResult::Changed;
        }
        return TagResult::NotMine;
    });
}

void ChoiceClick(Object* obj, ChoiceData* d, IntuiMessage* m)
{
    // The test for an empty list also protects the clamp at the end, whose upper bound would be
    // -1.
    if (m->Class != IDCMP_MOUSEBUTTONS || m->Code != SELECTDOWN || d->entries.empty())
        return;
    if (m->MouseX < _left(obj) || m->MouseX > _right(obj) || m->MouseY < _top(obj) || m->MouseY > _bottom(obj))
        return;
    // A disabled parent blocks the click just as the gadget's own disabled state does.
    for (Object* o = obj; o; o = MUI_ParentOf(o)) {
        if (AreaOf(o) && AreaOf(o)->disabled)
            return;
    }
    // A cycle gadget steps on wherever it was hit. Going through set sends the change down the
    // ChoiceSet path, with its wrap-around and notifications.
    if (!d->isRadio) {
        set(obj, MUIA_Cycle_Active, MUIV_Cycle_Active_Next);
        return;
    }
    LONG count = static_cast<LONG>(d->entries.size());
    // A horizontal radio gives each entry an equal share of the inner width: offset 50 of 90 with
    // 3 entries gives 150 / 90 = 1. A vertical one counts rows: offset 35 gives 35 / 16 = 2. The
    // bounds test above used the outer box, so the index can fall outside the list and is clamped;
    // std::max avoids a division by zero.
    LONG index = d->horiz ? (m->MouseX - _mleft(obj)) * count / std::max(1, static_cast<int>(_mwidth(obj)))
                          : (m->MouseY - _mtop(obj)) / kRadioRow;
    set(obj, MUIA_Radio_Active, std::clamp<LONG>(index, 0, count - 1));
}

// Shared by both classes. The isRadio argument matters for OM_NEW, which stores it, and for the
// size; the attribute and click code reads the stored flag.
IPTR ChoiceDispatcher(IClass* cl, Object* obj, Msg msg, bool isRadio)
{
    switch (msg->MethodID) {
    case OM_NEW: return ChoiceNew(cl, obj, reinterpret_cast<opSet*>(msg), isRadio);
    case OM_DISPOSE:
        // The own data goes first, because the superclass call ends with the object's memory being
        // released.
        Destroy<ChoiceData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return ChoiceSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        ChoiceData* d = Data<ChoiceData>(cl, obj);
        if (m->opg_AttrID == ActiveAttr(d)) {
            *m->opg_Storage = static_cast<IPTR>(d->active);
            return TRUE;
        }
        if (m->opg_AttrID == EntriesAttr(d)) {
            *m->opg_Storage = EntryArray(d);
            return TRUE;
        }
        if (m->opg_AttrID == MUIA_Group_Horiz) {
            *m->opg_Storage = d->horiz;
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        // The superclass fills in its share first; the sizes below are added to it.
        DoSuperMethodA(cl, obj, msg);
        ChoiceData* d = Data<ChoiceData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        int widest = 0, total = 0, h = 14;
        for (const std::string& e : d->entries) {
            int w = 0;
            MeasureText(e, w, h);
            widest = std::max(widest, w);
            total += w + 24;
        }
        // An empty list still gets the height of one row.
        int n = std::max<int>(1, static_cast<int>(d->entries.size()));
        // For texts 40 and 60 pixels wide, a horizontal radio asks for 64 + 84 = 148, while a
        // vertical radio or a cycle asks for 60 + 24 = 84.
        int width = isRadio ? (d->horiz ? total : widest + 24) : widest + 24;
        int height = isRadio && !d->horiz ? n * kRadioRow : kRadioRow;
        mm->MinWidth += static_cast<WORD>(width);
        mm->DefWidth += static_cast<WORD>(width);
        // A radio has a fixed width, while a cycle gadget may be stretched.
        mm->MaxWidth += static_cast<WORD>(isRadio ? width : MUI_MAXMAX);
        mm->MinHeight += static_cast<WORD>(height);
        mm->DefHeight += static_cast<WORD>(height);
        mm->MaxHeight += static_cast<WORD>(height);
        return 0;
    }
    case MUIM_HandleInput:
        ChoiceClick(obj, Data<ChoiceData>(cl, obj), reinterpret_cast<MUIP_HandleInput*>(msg)->imsg);
        return 0;
    case MUIM_Export: {
        auto* m = reinterpret_cast<MUIP_Export*>(msg);
        // The active index is stored as decimal text under the object's ID; an object with ID 0 is
        // left out.
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace)
            m->dataspace->Set(id, std::to_string(Data<ChoiceData>(cl, obj)->active));
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Import: {
        auto* m = reinterpret_cast<MUIP_Import*>(msg);
        ChoiceData* d = Data<ChoiceData>(cl, obj);
        // Without a stored value the current entry stays. A stored index passes through set and
        // Resolve, so one that is too large for the present list picks the last entry, and text
        // without a number reads as 0.
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace) {
            if (const std::string* v = m->dataspace->Find(id))
                set(obj, ActiveAttr(d), static_cast<LONG>(std::strtol(v->c_str(), nullptr, 10)));
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR CycleDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return ChoiceDispatcher(cl, obj, msg, false);
}

IPTR RadioDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return ChoiceDispatcher(cl, obj, msg, true);
}

} // namespace

namespace mui {
namespace internal {

IClass* CycleClass()
{
    // The static makes the class on the first call only, and calling AreaClass() as an argument
    // ensures that the superclass exists by then.
    static IClass* cl = MakeBuiltinClass(MUIC_Cycle, AreaClass(), sizeof(ChoiceData), CycleDispatcher);
    return cl;
}

IClass* RadioClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Radio, AreaClass(), sizeof(ChoiceData), RadioDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
