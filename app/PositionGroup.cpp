/*
 * Builds a row with an X and a Y field in millimetres and shows coordinates in them on request.
 * Creation keeps both field pointers in the instance data; the two setter methods share Show,
 * which formats the value into the instance's buffer for that axis and sets the field from it.
 * Nothing here reads the fields back.
 */
#include "app/PositionGroup.h"

#include "ui/PrivateIds.h"

#include <cstdio>

namespace {

constexpr LONG kFieldMaxLen = 13; // at most 12 characters

PositionGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<PositionGroupData*>(INST_DATA(cl, obj));
}

// Both fields show "1.0" until their first coordinate arrives, which then appears with two
// decimals.
Object* MakeField()
{
    return MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt, "1111111", MUIA_String_MaxLen,
                         kFieldMaxLen, MUIA_String_Format, MUIV_String_Format_Right, MUIA_String_Contents, "1.0",
                         TAG_DONE);
}

Object* MakeUnit()
{
    // Kept at its own width by weight, not by a maximum: the width the
    // screen's font needs may be more than the measured one.
    return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "mm", MUIA_HorizWeight, 0, TAG_DONE);
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    Object* xField = MakeField();
    Object* yField = MakeField();
    TagItem own[] = {{MUIA_Group_Horiz, TRUE},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(MUI_MakeObject(MUIO_Label, "X:", 0))},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(xField)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(MakeUnit())},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(MUI_MakeObject(MUIO_Label, "Y:", 0))},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(yField)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(MakeUnit())},
                     {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    opSet withOwn{OM_NEW, own, nullptr};
    Object* group = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!group)
        return 0;
    // The object returned by the superclass is used, not obj, which is no instance yet during
    // OM_NEW.
    PositionGroupData* d = DataOf(cl, group);
    d->xField = xField;
    d->yField = yField;
    return reinterpret_cast<IPTR>(group);
}

IPTR Show(Object* field, char* buffer, const MUIP_PositionGroup_SetCoordinate* msg)
{
    // The coordinate comes as a pointer, and null leaves the buffer and the field as they are.
    if (!msg->value)
        return 0;
    FormatPosition(*msg->value, buffer, POSITIONGROUP_TEXT_SIZE);
    set(field, MUIA_String_Contents, buffer);
    return 0;
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    // The cast is made for every message, but the result is used only by the two methods that
    // carry a coordinate.
    auto* coordinate = reinterpret_cast<MUIP_PositionGroup_SetCoordinate*>(msg);
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_PositionGroup_SetX: return Show(DataOf(cl, obj)->xField, DataOf(cl, obj)->xText, coordinate);
    case MUIM_PositionGroup_SetY: return Show(DataOf(cl, obj)->yField, DataOf(cl, obj)->yText, coordinate);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

void FormatPosition(double millimetres, char* buffer, size_t size)
{
    // 7.5 becomes "7.50". A text longer than the buffer is cut to size - 1 characters and still
    // ends with 0.
    std::snprintf(buffer, size, "%.2f", millimetres);
}

MUI_CustomClass* CreatePositionGroupClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(PositionGroupData), Dispatcher);
}
