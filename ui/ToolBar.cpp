/*
 * Turns selection changes of a group's child buttons into one active index on the bar. Creation
 * attaches a notification to each child that sends the bar a method call. Its handler settles the
 * radio group, then sets the bar's own attribute, which passes through Set and on to the
 * superclass. Deselections made here use nnset, so they don't re-enter that handler.
 */
#include "ui/ToolBar.h"

#include "ui/PrivateIds.h"

namespace {

// One pointer shared by all bars; a later registration replaces the earlier one.
ToolBarDisposeFn disposeHook = nullptr;

ToolBarData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ToolBarData*>(INST_DATA(cl, obj));
}

// Walks the bar's children; f may change their attributes but not the list.
template <typename F>
void ForEachChild(Object* bar, F f)
{
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(bar, MUIA_Group_ChildList));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* child = NextObject(&cstate))
        f(child);
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    // The superclass must run first: during OM_NEW obj is not yet the instance, so data and
    // children are reached through bar.
    Object* bar = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!bar)
        return 0;
    ToolBarData* d = DataOf(cl, bar);
    *d = ToolBarData{0, 0};
    ForEachChild(bar, [&](Object* child) {
        DoMethod(child, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, bar, 3, MUIM_ToolBar_ButtonChanged,
                 MUIV_TriggerValue, child);
        // Children arriving with indexes 0, 7, 0 end up as 1, 7, 2.
        if (XGET(child, MUIA_ToolButton_Index) == 0)
            set(child, MUIA_ToolButton_Index, ++d->count);
    });
    return reinterpret_cast<IPTR>(bar);
}

IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    ToolBarData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag != MUIA_ToolBar_Active)
            continue;
        d->active = LONG(tag->ti_Data);
        if (d->active == 0)
            ForEachChild(obj, [](Object* child) { nnset(child, MUIA_Selected, FALSE); });
    }
    // The value is stored before this call, so a listener notified by the superclass reads the new
    // index.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_ToolBar_Active) {
        *msg->opg_Storage = IPTR(DataOf(cl, obj)->active);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Every change is reported, deselections too; the receiver reads the
// buttons' own MUIA_Selected when it needs the state, so the other buttons
// of the group are turned off before the report goes out.
IPTR ButtonChanged(Object* bar, MUIP_ToolBar_ButtonChanged* msg)
{
    Object* button = msg->button;
    LONG group = LONG(XGET(button, MUIA_ToolButton_Group));
    // Turning a button off, or changing one in group 0, leaves the others alone; switching off
    // button 3 still sets the active index to 3.
    if (group != 0 && msg->selected == 1) {
        ForEachChild(bar, [&](Object* child) {
            if (child != button && LONG(XGET(child, MUIA_ToolButton_Group)) == group)
                nnset(child, MUIA_Selected, FALSE);
        });
    }
    set(bar, MUIA_ToolBar_Active, LONG(XGET(button, MUIA_ToolButton_Index)));
    return 0;
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // Runs before the superclass frees the object, so the listener must drop its pointer
        // during this call.
        if (disposeHook)
            disposeHook(obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_ToolBar_ButtonChanged:
        return ButtonChanged(obj, reinterpret_cast<MUIP_ToolBar_ButtonChanged*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreateToolBarClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(ToolBarData), Dispatcher);
}

void SetToolBarDisposeHook(ToolBarDisposeFn fn)
{
    disposeHook = fn;
}
