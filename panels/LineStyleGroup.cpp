/*
 * Builds a page of line-style widgets and keeps them in step with one LineStyle held in the
 * instance data. The helpers make the rows and note the widgets in a LineStyleGroupData; New
 * copies that into the created object, and Connect then turns widget changes into messages to the
 * page. Control runs two ways: Set passes a style to ShowStyle, which fills the widgets silently,
 * while a user's edit comes through Dispatcher, changes shownStyle and leaves through SendStyle.
 * Both ways must keep shownStyle right, because SendStyle hands over the whole of it.
 */
#include "panels/LineStyleGroup.h"

#include <cstdio>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "panels/Palette.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_WIDTH = 48,
    TXT_JOIN = 50,
    TXT_JOIN_SHARP = 51,
    TXT_JOIN_ROUND = 52,
    TXT_JOIN_FLAT = 53,
    TXT_CAP = 54,
    TXT_CAP_FLAT = 55,
    TXT_CAP_ROUND = 56,
    TXT_ALPHA = 57,
};

// MUI counts the ending zero byte in MUIA_String_MaxLen, so the field takes at most 11 characters.
constexpr LONG kWidthFieldLength = 12;
constexpr LONG kAlphaWeight = 1000;

// Filled from the catalog on the first creation and kept.
const char* JoinEntries[4] = {nullptr, nullptr, nullptr, nullptr};
// The last slot of both arrays stays null, which ends the list for the cycle gadget. They are
// static because the gadget goes on pointing at them.
const char* CapEntries[3] = {nullptr, nullptr, nullptr};

void FillCycleEntries()
{
    if (JoinEntries[0])
        return;
    JoinEntries[0] = GetString(TXT_JOIN_SHARP);
    JoinEntries[1] = GetString(TXT_JOIN_ROUND);
    JoinEntries[2] = GetString(TXT_JOIN_FLAT);
    CapEntries[0] = GetString(TXT_CAP_FLAT);
    CapEntries[1] = GetString(TXT_CAP_ROUND);
}

LineStyleGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<LineStyleGroupData*>(INST_DATA(cl, obj));
}

Object* NewRegistered(const char* name)
{
    IClass* cl = FindClass(name);
    return cl ? NewObject(cl, nullptr, TAG_DONE) : nullptr;
}

Object* Label(int catalogId)
{
    return MUI_MakeObject(MUIO_Label, GetString(catalogId), 0);
}

// d may be left out: TAG_IGNORE then makes MUI skip the last pair, whereas MUIA_Group_Child with
// null would make the group fail.
Object* Row(Object* a, Object* b, Object* c, Object* d = nullptr)
{
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, a, MUIA_Group_Child, b,
                         MUIA_Group_Child, c, d ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), d, TAG_DONE);
}

Object* PopButton()
{
    return MUI_MakeObject(MUIO_PopButton, MUII_PopUp);
}

// The width is typed in millimetres or taken from the presets.
Object* WidthRow(LineStyleGroupData& parts)
{
    parts.widthField = MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt, "111111",
                                     MUIA_String_MaxLen, kWidthFieldLength, MUIA_String_Format,
                                     MUIV_String_Format_Right, MUIA_String_Accept, "1234567890.,",
                                     MUIA_String_Contents, "1.0", MUIA_CycleChain, TRUE, TAG_DONE);
    // A chosen preset is written into widthField, so it reaches WidthChanged by the same
    // notification as typed text.
    Object* presets = MUI_NewObject(MUIC_Poplist, MUIA_Poplist_Array, LineStyleGroup::LineWidthPresets,
                                    MUIA_Popstring_String, parts.widthField, MUIA_Popstring_Button, PopButton(),
                                    TAG_DONE);
    return Row(Label(TXT_WIDTH), presets, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "mm", TAG_DONE));
}

Object* JoinCapRow(LineStyleGroupData& parts)
{
    // The place of an entry is its LINEJOIN value: ShowStyle sets the gadget from style.join and
    // the dispatcher stores the index back unchanged. Reordering JoinEntries would change what is
    // stored; CapEntries is bound to LINECAP in the same way.
    parts.joinCycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, JoinEntries, MUIA_Cycle_Active, LINEJOIN_ROUND,
                                    MUIA_CycleChain, TRUE, TAG_DONE);
    parts.capCycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, CapEntries, MUIA_Cycle_Active, LINECAP_FLAT,
                                   MUIA_CycleChain, TRUE, TAG_DONE);
    return Row(Label(TXT_JOIN), parts.joinCycle, Label(TXT_CAP), parts.capCycle);
}

// The palette is the visible part; its pop-up edits the selected cell.
Object* ColorPopup(LineStyleGroupData& parts)
{
    parts.palette = NewRegistered("Palette");
    parts.colorAdjuster = MUI_NewObject(MUIC_Coloradjust, TAG_DONE);
    parts.alphaSlider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 255, MUIA_Numeric_Value,
                                      255, MUIA_Weight, kAlphaWeight, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* spacers = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child,
                                    MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child,
                                    MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* alphaRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, Label(TXT_ALPHA),
                                     MUIA_Group_Child, parts.alphaSlider, TAG_DONE);
    Object* editor = MUI_NewObject(MUIC_Group, MUIA_Frame, MUIV_Frame_Group, MUIA_Group_Child, parts.colorAdjuster,
                                   MUIA_Group_Child, spacers, MUIA_Group_Child, alphaRow, TAG_DONE);
    return MUI_NewObject(MUIC_Popobject, MUIA_Popstring_String, parts.palette, MUIA_Popstring_Button, PopButton(),
                         MUIA_Popobject_Object, editor, TAG_DONE);
}

} // namespace

// sscanf skips leading blanks, so " 0.5" is read as 0.5 and "   0" as 0.
const char* const LineStyleGroup::LineWidthPresets[] = {"   0", " 0.1", " 0.2", " 0.5", " 1.0",
                                                        " 2.0", " 5.0", "10.0", nullptr};

MUI_CustomClass* CreateLineStyleGroupClass()
{
    return LineStyleGroup::CreateClass();
}

// MUI reserves the instance data as raw memory, so New has to construct the C++ object in it and
// Dispose has to destroy it.
MUI_CustomClass* LineStyleGroup::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(LineStyleGroupData), Dispatcher);
}

// New does not call ShowStyle, so these values must agree with what the row helpers give the
// widgets: "1.0", round, flat and alpha 255. Otherwise the first edit would send members that
// differ from what the page shows.
LineStyle LineStyleGroup::InitialStyle()
{
    LineStyle style;
    style.width = 1.0;
    style.join = LINEJOIN_ROUND;
    style.cap = LINECAP_FLAT;
    style.color = 0xff000000;
    style.dashCount = 0;
    style.dashes[0] = 0.0;
    return style;
}

IPTR LineStyleGroup::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_LineStyleGroup_WidthChanged:
        WidthChanged(obj, DataOf(cl, obj), reinterpret_cast<MUIP_LineStyleGroup_WidthChanged*>(msg)->text);
        return 0;
    case MUIM_LineStyleGroup_JoinChanged:
        DataOf(cl, obj)->shownStyle.join = static_cast<int32_t>(reinterpret_cast<MUIP_LineStyleGroup_Index*>(msg)->index);
        SendStyle(obj, DataOf(cl, obj));
        return 0;
    case MUIM_LineStyleGroup_CapChanged:
        DataOf(cl, obj)->shownStyle.cap = static_cast<int32_t>(reinterpret_cast<MUIP_LineStyleGroup_Index*>(msg)->index);
        SendStyle(obj, DataOf(cl, obj));
        return 0;
    case MUIM_LineStyleGroup_ColorChanged:
        DataOf(cl, obj)->shownStyle.color =
            static_cast<uint32_t>(reinterpret_cast<MUIP_LineStyleGroup_ColorChanged*>(msg)->color);
        SendStyle(obj, DataOf(cl, obj));
        return 0;
    case MUIM_LineStyleGroup_DashChanged:
        DashChanged(obj, DataOf(cl, obj), reinterpret_cast<MUIP_LineStyleGroup_Index*>(msg)->index);
        return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR LineStyleGroup::New(IClass* cl, Object* obj, opSet* msg)
{
    FillCycleEntries();
    // The widgets must exist before the superclass makes the object, but the instance data exists
    // only after it. They are therefore gathered in a local and copied over.
    LineStyleGroupData parts;
    parts.shownStyle = InitialStyle();
    Object* widthRow = WidthRow(parts);
    Object* joinCapRow = JoinCapRow(parts);
    Object* colorPopup = ColorPopup(parts);
    parts.dashList = NewRegistered("DashList");
    // Without a list dashView is null, and a null child makes contentGroup fail and with it the
    // page.
    Object* dashView = parts.dashList ? MUI_NewObject(MUIC_Listview, MUIA_Listview_List, parts.dashList, TAG_DONE)
                                      : nullptr;
    parts.contentGroup = MUI_NewObject(MUIC_Group, MUIA_Group_Child, widthRow, MUIA_Group_Child, joinCapRow,
                                       MUIA_Group_Child, colorPopup, MUIA_Group_Child, dashView, TAG_DONE);
    // A part that could not be made (or a class not registered) makes the
    // whole page fail; the groups dispose of what was made with them.
    Object* created = DoSuperNew(cl, obj, MUIA_Group_Child, parts.contentGroup, TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    // Must come before Connect, since a notification that fires leads to methods that read this
    // data.
    LineStyleGroupData* d = new (INST_DATA(cl, created)) LineStyleGroupData(parts);
    Connect(created, d);
    return reinterpret_cast<IPTR>(created);
}

IPTR LineStyleGroup::Dispose(IClass* cl, Object* obj, Msg msg)
{
    // Destroyed first, because the superclass frees the memory it lies in.
    DataOf(cl, obj)->~LineStyleGroupData();
    return DoSuperMethodA(cl, obj, msg);
}

void LineStyleGroup::Connect(Object* obj, LineStyleGroupData* d)
{
    // The adjuster and the slider get no notification to the page; they are tied to the palette,
    // and the page listens to the palette's colour.
    Palette::ConnectEditors(d->palette, d->colorAdjuster, d->alphaSlider);
    // Every user edit reaches the style.
    DoMethod(d->palette, MUIM_Notify, MUIA_Palette_Color, MUIV_EveryTime, obj, 2, MUIM_LineStyleGroup_ColorChanged,
             MUIV_TriggerValue);
    // The 2 counts the words that follow, method id and value, which is the layout of the MUIP_
    // structs. MUI replaces MUIV_TriggerValue by the new contents.
    DoMethod(d->widthField, MUIM_Notify, MUIA_String_Contents, MUIV_EveryTime, obj, 2,
             MUIM_LineStyleGroup_WidthChanged, MUIV_TriggerValue);
    DoMethod(d->joinCycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, obj, 2, MUIM_LineStyleGroup_JoinChanged,
             MUIV_TriggerValue);
    DoMethod(d->capCycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, obj, 2, MUIM_LineStyleGroup_CapChanged,
             MUIV_TriggerValue);
    DoMethod(d->dashList, MUIM_Notify, MUIA_List_Active, MUIV_EveryTime, obj, 2, MUIM_LineStyleGroup_DashChanged,
             MUIV_TriggerValue);
}

IPTR LineStyleGroup::Set(IClass* cl, Object* obj, opSet* msg)
{
    LineStyleGroupData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        // The current object itself is never read here: the window pushes
        // its style in.
        if (tag->ti_Tag == MUIA_LineStyleGroup_Style && tag->ti_Data)
            ShowStyle(d, *reinterpret_cast<const LineStyle*>(tag->ti_Data));
    }
    // The list may hold Group attributes too, so it goes on to the superclass in full.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Without notification, so that showing a style never writes it back.
void LineStyleGroup::ShowStyle(LineStyleGroupData* d, const LineStyle& style)
{
    // The whole style is kept, so members without a widget here go back unchanged with the next
    // edit.
    d->shownStyle = style;
    char widthText[32];
    // The text is rounded but shownStyle is not: a width of 0.17 shows as 0.2, and a change of the
    // join still sends 0.17.
    std::snprintf(widthText, sizeof widthText, "%2.1f\n", style.width);
    nnset(d->widthField, MUIA_String_Contents, widthText);
    nnset(d->joinCycle, MUIA_Cycle_Active, style.join);
    nnset(d->capCycle, MUIA_Cycle_Active, style.cap);
    nnset(d->palette, MUIA_Palette_Color, style.color);
    // Points into the page's own copy, not into the caller's style, which may be gone after this
    // call.
    nnset(d->dashList, MUIA_DashList_Pattern, d->shownStyle.dashes);
}

void LineStyleGroup::SendStyle(Object* obj, LineStyleGroupData* d)
{
    Object* window = _win(obj);
    if (!window)
        return;
    // The window gets the address of a local, valid only until set returns. Should it push a style
    // back meanwhile, ShowStyle overwrites shownStyle but not the data being read.
    LineStyle copy = d->shownStyle;
    set(window, MUIA_ObjectWindow_Style, &copy);
}

// Text that holds no number leaves the width as it was; the style goes out
// all the same.
void LineStyleGroup::WidthChanged(Object* obj, LineStyleGroupData* d, const char* text)
{
    // Read into a local first: an empty field makes sscanf return EOF, and the old width stays.
    // The notification comes with each change of the text, so typing 2.5 sends 2 on the way.
    double width = 0.0;
    if (text && std::sscanf(text, "%lf", &width) == 1)
        d->shownStyle.width = width;
    SendStyle(obj, d);
}

void LineStyleGroup::DashChanged(Object* obj, LineStyleGroupData* d, IPTR index)
{
    const auto* values = reinterpret_cast<const double*>(DoMethod(d->dashList, MUIM_DashList_GetPattern, index));
    // Unlike unreadable width text, a missing pattern sends nothing.
    if (!values)
        return;
    // The lengths end at the first 0.0: a pattern 4.0, 2.0, 0.0 stops with n = 2. A solid line
    // starts with 0.0, so nothing is copied and dashes[0] becomes 0.0, as in InitialStyle.
    int n = 0;
    for (; n < LineStyle::kMaxDashes && values[n] != 0.0; ++n)
        d->shownStyle.dashes[n] = values[n];
    d->shownStyle.dashes[n] = 0.0;
    SendStyle(obj, d);
}
