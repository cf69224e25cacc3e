/*
 * Keeps the option bars of the tools in one window and shows one at a time. Creation builds a root
 * group holding an AutoActivate object and a content group, and remembers the latter in the
 * instance data. Setting MUIA_ToolWindow_OptionBar then makes ShowBar switch that group to the
 * given bar, adding it on first use.
 */
#include "app/ToolWindow.h"

#include "app/Application.h"
#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"

namespace {

ToolWindowData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ToolWindowData*>(INST_DATA(cl, obj));
}

Object* MakeAutoActivate()
{
    IClass* autoActivate = FindClass("AutoActivate");
    return autoActivate ? NewObject(autoActivate, nullptr, TAG_DONE) : nullptr;
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    // The space is an ordinary child that fills the group until a bar arrives; ShowBar then hides
    // it like any other child that is not the wanted bar.
    Object* content =
        MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* root =
        MUI_NewObject(MUIC_Group, MUIA_Group_Child, MakeAutoActivate(), MUIA_Group_Child, content, TAG_DONE);
    // Opened at every tool change, the window must not take activation (and
    // with it the pointer) from the drawing window the user works in.
    TagItem own[] = {{MUIA_Window_ID, WindowId("TOOL")},
                     {MUIA_Window_Activate, FALSE},
                     {MUIA_Window_SizeGadget, FALSE},
                     {MUIA_Window_CloseGadget, FALSE},
                     {MUIA_Window_DepthGadget, FALSE},
                     {MUIA_Window_LeftEdge, 30},
                     {MUIA_Window_TopEdge, 30},
                     {MUIA_Window_RootObject, reinterpret_cast<IPTR>(root)},
                     {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    // The caller's tags are chained on through TAG_MORE, so the superclass sees one list with this
    // class's tags in front.
    opSet withOwn{OM_NEW, own, nullptr};
    Object* window = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!window)
        return 0;
    // A borrowed pointer: the group belongs to the window's object tree and goes with it.
    DataOf(cl, window)->contentGroup = content;
    return reinterpret_cast<IPTR>(window);
}

// Bars shown earlier stay in the group, hidden, so returning to one only flips MUIA_ShowMe. With
// the space and bar A present, asking for bar B hides both and appends B.
void ShowBar(Object* content, Object* bar)
{
    bool present = false;
    // InitChange and ExitChange must enclose the changes to the children, so that the group is
    // laid out once at the end.
    DoMethod(content, MUIM_Group_InitChange);
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(content, MUIA_Group_ChildList));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* child = NextObject(&cstate)) {
        present = present || child == bar;
        set(child, MUIA_ShowMe, child == bar ? TRUE : FALSE);
    }
    if (!present)
        DoMethod(content, MUIM_Family_AddTail, bar);
    DoMethod(content, MUIM_Group_ExitChange);
}

IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    ToolWindowData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        // A null bar is ignored and the current one stays.
        if (tag->ti_Tag == MUIA_ToolWindow_OptionBar && tag->ti_Data)
            ShowBar(d->contentGroup, reinterpret_cast<Object*>(tag->ti_Data));
    }
    // The superclass comes last, so other attributes in the same list are handled with the new bar
    // already in place.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreateToolWindowClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(ToolWindowData), Dispatcher);
}
