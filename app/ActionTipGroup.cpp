/*
 * Builds a horizontal virtual group of three fixed texts with a space between neighbours. New
 * makes the children first, hands them to the superclass as creation tags and then keeps the text
 * pointers in the instance data. Everything else ends in the superclass unchanged.
 */
#include "app/ActionTipGroup.h"

#include "ui/PrivateIds.h"

namespace {

// ISO 8859-1, like every text the program shows.
constexpr const char* kTips[3] = {
    MUIX_B "klick" MUIX_N " mich",
    MUIX_B "dr\xfc" "ck" MUIX_N " mich auch",
    MUIX_B "knuddel" MUIX_N " mich bitte",
};

ActionTipGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ActionTipGroupData*>(INST_DATA(cl, obj));
}

// Makes a new object on every call, because a MUI object can have only one parent and the row
// needs two spaces.
Object* Space()
{
    return MUI_MakeObject(MUIO_HSpace, 0);
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    Object* tips[3];
    for (int i = 0; i < 3; ++i)
        tips[i] = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, kTips[i], TAG_DONE);
    // TAG_MORE continues with the caller's list, so the superclass reads these six tags first and
    // the caller's after them.
    TagItem own[] = {{MUIA_Group_Horiz, TRUE},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(tips[0])},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(Space())},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(tips[1])},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(Space())},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(tips[2])},
                     {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    // A message of its own carries the joined list, and the caller's message stays untouched.
    opSet withOwn{OM_NEW, own, nullptr};
    Object* group = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!group)
        return 0;
    // During OM_NEW obj is not yet an object, so the instance data is reached through the group
    // that the superclass returned.
    ActionTipGroupData* d = DataOf(cl, group);
    for (int i = 0; i < 3; ++i)
        d->tips[i] = tips[i];
    return reinterpret_cast<IPTR>(group);
}

// The tips are fixed; a set of one is taken and changes nothing, so that
// whoever sets them need not know.
IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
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

MUI_CustomClass* CreateActionTipGroupClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Virtgroup, nullptr, sizeof(ActionTipGroupData), Dispatcher);
}
