// MUI_MakeObject: the ready-made objects (labels, buttons, spaces, bar
// titles, check marks, menu strips from a NewMenu table ...).
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace {

// Zero becomes an empty string, because the callers build a std::string from the result or hand it
// on as text, and a null pointer must not reach the std::string.
CONST_STRPTR Text(IPTR value)
{
    return value ? reinterpret_cast<CONST_STRPTR>(value) : "";
}

// Builds the label as a Text object. Weight 0 and MUIA_Text_SetMax keep it at the size of its
// text, so the gadget beside it gets the spare room.
Object* MakeLabel(CONST_STRPTR label, LONG flags)
{
    // The alignment code has to stand in front of the text it aligns. Centered is tested first, so
    // it wins when both flags are set; with neither flag the label is right-aligned.
    std::string text = (flags & MUIO_Label_Centered) ? MUIX_C : (flags & MUIO_Label_LeftAligned) ? MUIX_L : MUIX_R;
    text += label;
    // A framed label lines up with a framed gadget beside it.
    LONG frame = (flags & (MUIO_Label_SingleFrame | MUIO_Label_DoubleFrame)) ? MUIV_Frame_Text : MUIV_Frame_None;
    // The contents pointer refers to a local string that ends with this function, so it is good
    // only while the object is being built.
    return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, text.c_str(), MUIA_Frame, frame, MUIA_Weight, 0,
                         MUIA_Text_SetMax, TRUE, TAG_DONE);
}

// Uses one set of rules for both directions by swapping the attributes. MakeSpace(8, true) gives
// FixWidth 8 and VertWeight 0, MakeSpace(8, false) gives FixHeight 8 and HorizWeight 0.
Object* MakeSpace(LONG space, bool horiz)
{
    // A space of one direction takes no extra room in the other.
    Tag across = horiz ? MUIA_VertWeight : MUIA_HorizWeight;
    // Only a positive size is fixed. Any negative value, not just -1, ends up with weight 0 below.
    if (space > 0) {
        return MUI_NewObject(MUIC_Rectangle, horiz ? MUIA_FixWidth : MUIA_FixHeight, space, across, 0, TAG_DONE);
    }
    // 0: a space that takes what is left; -1: one that stays as small as it can.
    return MUI_NewObject(MUIC_Rectangle, horiz ? MUIA_HorizWeight : MUIA_VertWeight, space == 0 ? 100 : 0, across, 0,
                         TAG_DONE);
}

// Each flag bit is turned into a plain TRUE or FALSE. Enabled is the reverse of NM_ITEMDISABLED,
// so an entry without flags gives an enabled item.
Object* MakeMenuitem(const NewMenu& entry)
{
    return MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, entry.nm_Label, MUIA_Menuitem_Shortcut, entry.nm_CommKey,
                         MUIA_Menuitem_Checkit, (entry.nm_Flags & CHECKIT) ? TRUE : FALSE, MUIA_Menuitem_Checked,
                         (entry.nm_Flags & CHECKED) ? TRUE : FALSE, MUIA_Menuitem_Toggle,
                         (entry.nm_Flags & MENUTOGGLE) ? TRUE : FALSE, MUIA_Menuitem_Exclude, entry.nm_MutualExclude,
                         MUIA_Menuitem_Enabled, (entry.nm_Flags & NM_ITEMDISABLED) ? FALSE : TRUE, MUIA_UserData,
                         entry.nm_UserData, TAG_DONE);
}

// Builds the tree in one pass: menu and item remember the latest parent of each level. TITLE,
// ITEM, SUB, ITEM, END gives one menu with two items, the first of them with one sub-item.
Object* MakeMenustrip(const NewMenu* table)
{
    Object* strip = MUI_NewObject(MUIC_Menustrip, TAG_DONE);
    // Without a table the caller still gets an empty strip; null is returned only when the strip
    // itself could not be made.
    if (!strip || !table)
        return strip;
    Object* menu = nullptr;
    Object* item = nullptr;
    // NM_END is the only stop, so the table must end with such an entry.
    for (const NewMenu* entry = table; entry->nm_Type != NM_END; ++entry) {
        if (entry->nm_Type == NM_TITLE) {
            menu = MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, entry->nm_Label, MUIA_Menu_Enabled,
                                 (entry->nm_Flags & NM_MENUDISABLED) ? FALSE : TRUE, MUIA_UserData,
                                 entry->nm_UserData, TAG_DONE);
            DoMethod(strip, OM_ADDMEMBER, menu);
            // Forgets the item of the menu before, so that an NM_SUB directly after a title is
            // skipped and not hung under another menu's item.
            item = nullptr;
        } else if (entry->nm_Type == NM_ITEM && menu) {
            item = MakeMenuitem(*entry);
            DoMethod(menu, OM_ADDMEMBER, item);
        } else if (entry->nm_Type == NM_SUB && item) {
            // item stays as it is, so the NM_SUB entries that follow become siblings under the
            // same item.
            DoMethod(item, OM_ADDMEMBER, MakeMenuitem(*entry));
        }
    }
    return strip;
}

Object* MakeButton(CONST_STRPTR label)
{
    std::string text = MUIX_C;
    text += label;
    return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, text.c_str(), MUIA_Frame, MUIV_Frame_Button, MUIA_Background,
                         MUII_ButtonBack, MUIA_InputMode, MUIV_InputMode_RelVerify, MUIA_CycleChain, TRUE, TAG_DONE);
}

} // namespace

// How many words of p are read, and what they mean, depends on type: MUIO_HSpace reads p[0] alone,
// MUIO_NumericButton reads p[1] to p[3]. The caller must supply at least those. An unknown type
// gives null.
Object* MUI_MakeObjectA(LONG type, IPTR* p)
{
    switch (type) {
    case MUIO_Label: return MakeLabel(Text(p[0]), static_cast<LONG>(p[1]));
    case MUIO_Button: return MakeButton(Text(p[0]));
    case MUIO_Checkmark:
        return MUI_NewObject(MUIC_Image, MUIA_Image_Spec, MUII_CheckMark, MUIA_Frame, MUIV_Frame_ImageButton,
                             MUIA_InputMode, MUIV_InputMode_Toggle, MUIA_ShowSelState, FALSE, MUIA_CycleChain, TRUE,
                             TAG_DONE);
    case MUIO_Cycle: return MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, p[1], MUIA_CycleChain, TRUE, TAG_DONE);
    case MUIO_Radio: return MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, p[1], MUIA_CycleChain, TRUE, TAG_DONE);
    case MUIO_Slider:
        return MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, p[1], MUIA_Numeric_Max, p[2], MUIA_CycleChain, TRUE, TAG_DONE);
    case MUIO_NumericButton:
        return MUI_NewObject(MUIC_Numeric, MUIA_Numeric_Min, p[1], MUIA_Numeric_Max, p[2], MUIA_Numeric_Format, p[3],
                             MUIA_Frame, MUIV_Frame_Button, TAG_DONE);
    case MUIO_String: return MUI_NewObject(MUIC_String, MUIA_String_MaxLen, p[1], MUIA_CycleChain, TRUE, TAG_DONE);
    case MUIO_PopButton:
        return MUI_NewObject(MUIC_Image, MUIA_Image_Spec, p[0], MUIA_Frame, MUIV_Frame_ImageButton, MUIA_InputMode,
                             MUIV_InputMode_RelVerify, MUIA_Background, MUII_ButtonBack, TAG_DONE);
    case MUIO_HSpace: return MakeSpace(static_cast<LONG>(p[0]), true);
    case MUIO_VSpace: return MakeSpace(static_cast<LONG>(p[0]), false);
    case MUIO_HBar: return MUI_NewObject(MUIC_Rectangle, MUIA_Rectangle_HBar, TRUE, MUIA_FixHeight, 2, TAG_DONE);
    case MUIO_VBar: return MUI_NewObject(MUIC_Rectangle, MUIA_Rectangle_VBar, TRUE, MUIA_FixWidth, 2, TAG_DONE);
    case MUIO_BarTitle: return MUI_NewObject(MUIC_Rectangle, MUIA_Rectangle_BarTitle, Text(p[0]), TAG_DONE);
    case MUIO_MenustripNM: return MakeMenustrip(reinterpret_cast<const NewMenu*>(p[0]));
    // Puts the parameters into a temporary NewMenu so that a single item gets the same flag
    // handling as one from a table. The shortcut does not go through Text, so a zero stays null
    // and is not turned into an empty string.
    case MUIO_Menuitem: {
        NewMenu entry{NM_ITEM, Text(p[0]), reinterpret_cast<CONST_STRPTR>(p[1]), static_cast<UWORD>(p[2]), 0,
                      reinterpret_cast<APTR>(p[3])};
        return MakeMenuitem(entry);
    }
    default: return nullptr;
    }
}
