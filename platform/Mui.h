// The GUI toolkit layer: built-in classes (application, windows, groups,
// gadgets, lists, menus, pop-ups), custom classes on top of them,
// notifications, input, requesters. Include this one header in GUI code.
//
// Class names for MUI_NewObject and MUI_CreateCustomClass are the MUIC_
// strings below; ids are in platform/MuiIds.h. See platform/README.md for
// how a call travels through the layer.
#pragma once

#include "platform/Intuition.h"
#include "platform/MuiIds.h"
#include "platform/Utility.h"

// ---------------------------------------------------------------- class names
#define MUIC_Notify "Notify.mui"
#define MUIC_Family "Family.mui"
#define MUIC_Application "Application.mui"
#define MUIC_Window "Window.mui"
#define MUIC_Area "Area.mui"
#define MUIC_Rectangle "Rectangle.mui"
#define MUIC_Group "Group.mui"
#define MUIC_Virtgroup "Virtgroup.mui"
#define MUIC_Scrollgroup "Scrollgroup.mui"
#define MUIC_Register "Register.mui"
#define MUIC_Text "Text.mui"
#define MUIC_String "String.mui"
#define MUIC_Numeric "Numeric.mui"
#define MUIC_Slider "Slider.mui"
#define MUIC_Knob "Knob.mui"
#define MUIC_Cycle "Cycle.mui"
#define MUIC_Radio "Radio.mui"
#define MUIC_Image "Image.mui"
#define MUIC_Bitmap "Bitmap.mui"
#define MUIC_Dtpic "Dtpic.mui"
#define MUIC_Prop "Prop.mui"
#define MUIC_Scrollbar "Scrollbar.mui"
#define MUIC_Menustrip "Menustrip.mui"
#define MUIC_Menu "Menu.mui"
#define MUIC_Menuitem "Menuitem.mui"
#define MUIC_Popstring "Popstring.mui"
#define MUIC_Popobject "Popobject.mui"
#define MUIC_Poplist "Poplist.mui"
#define MUIC_Popasl "Popasl.mui"
#define MUIC_Coloradjust "Coloradjust.mui"
#define MUIC_Colorfield "Colorfield.mui"
#define MUIC_List "List.mui"
#define MUIC_Listview "Listview.mui"
#define MUIC_Filepanel "Filepanel.mui"
#define MUIC_Listtree "Listtree.mcc"
#define MUIC_Aboutbox "Aboutbox.mcc"

// ---------------------------------------------------------------- special values
enum : ULONG {
    MUIV_EveryTime = 0x7e510001,       // notification on any value
    MUIV_TriggerValue = 0x7e510002,    // argument replaced by the new value
    MUIV_NotTriggerValue = 0x7e510003, // argument replaced by !new value
};

// Notification targets resolved when the notification fires.
#define MUIV_Notify_Self ((Object*)1)
#define MUIV_Notify_Window ((Object*)2)
#define MUIV_Notify_Application ((Object*)3)
#define MUIV_Notify_Parent ((Object*)4)

enum : LONG {
    MUIV_Application_ReturnID_Quit = -1,
    MUIV_Application_Save_ENV = 0,
    MUIV_Application_Save_ENVARC = -1,
    MUIV_Application_Load_ENV = 0,
    MUIV_Application_Load_ENVARC = -1,
};

enum : LONG {
    MUIV_Frame_None = 0,
    MUIV_Frame_Button = 1,
    MUIV_Frame_ImageButton = 2,
    MUIV_Frame_Text = 3,
    MUIV_Frame_String = 4,
    MUIV_Frame_ReadList = 5,
    MUIV_Frame_InputList = 6,
    MUIV_Frame_Prop = 7,
    MUIV_Frame_Gauge = 8,
    MUIV_Frame_Group = 9,
    MUIV_Frame_PopUp = 10,
    MUIV_Frame_Virtual = 11,
    MUIV_Frame_Slider = 12,
    MUIV_Frame_Knob = 13,
};

enum : LONG {
    MUIV_InputMode_None = 0,
    MUIV_InputMode_RelVerify = 1,
    MUIV_InputMode_Immediate = 2,
    MUIV_InputMode_Toggle = 3,
};

// Image and background specs (MUIA_Image_Spec, MUIA_Background).
enum : LONG {
    MUII_WindowBack = 0,
    MUII_RequesterBack = 1,
    MUII_ButtonBack = 2,
    MUII_TextBack = 3,
    MUII_GroupBack = 4,
    MUII_CheckMark = 5,
    MUII_RadioButton = 6,
    MUII_PopUp = 7,
    MUII_PopFile = 8,
    MUII_PopDrawer = 9,
    MUII_ArrowUp = 10,
    MUII_ArrowDown = 11,
    MUII_ArrowLeft = 12,
    MUII_ArrowRight = 13,
    MUII_Fill = 14,
    MUII_ListBack = 15,
    MUII_SelectedBack = 16,
};

enum : LONG {
    MUIV_Prop_UseWinBorder_None = 0,
    MUIV_Prop_UseWinBorder_Left = 1,
    MUIV_Prop_UseWinBorder_Right = 2,
    MUIV_Prop_UseWinBorder_Bottom = 3,
};

enum : LONG {
    MUIV_String_Format_Left = 0,
    MUIV_String_Format_Center = 1,
    MUIV_String_Format_Right = 2,
};

enum : LONG {
    MUIV_Cycle_Active_Next = -1,
    MUIV_Cycle_Active_Prev = -2,
    MUIV_Group_ActivePage_First = 0,
    MUIV_Group_ActivePage_Last = -1,
    MUIV_Group_ActivePage_Prev = -2,
    MUIV_Group_ActivePage_Next = -3,
    MUIV_Group_ActivePage_Advance = -4,
    MUIV_Window_ActiveObject_None = 0,
    MUIV_Window_ActiveObject_Next = -1,
    MUIV_Window_ActiveObject_Prev = -2,
    MUIV_Window_LeftEdge_Centered = -1,
    MUIV_Window_LeftEdge_Moused = -2,
    MUIV_Window_TopEdge_Centered = -1,
    MUIV_Window_TopEdge_Moused = -2,
    MUIV_Window_Width_Default = -1,
    MUIV_Window_Height_Default = -1,
};
// A size p percent of the way from the root's minimum to its maximum.
#define MUIV_Window_Width_MinMax(p) (-100 - (p))
#define MUIV_Window_Height_MinMax(p) (-100 - (p))
// A size of p percent of the screen.
#define MUIV_Window_Width_Screen(p) (-300 - (p))
#define MUIV_Window_Height_Screen(p) (-300 - (p))

enum : LONG {
    MUIV_DragQuery_Refuse = 0,
    MUIV_DragQuery_Accept = 1,
    MUIV_DragReport_Abort = 0,
    MUIV_DragReport_Continue = 1,
    MUIV_DragReport_Lock = 2,
    MUIV_DragReport_Refresh = 3,
    MUIV_Listview_DragType_None = 0,
    MUIV_Listview_DragType_Immediate = 1,
};

enum : LONG {
    MUIV_List_Insert_Top = 0,
    MUIV_List_Insert_Active = -1,
    MUIV_List_Insert_Sorted = -2,
    MUIV_List_Insert_Bottom = -3,
    MUIV_List_Active_Off = -1,
    MUIV_List_Active_Top = -2,
    MUIV_List_Active_Bottom = -3,
    MUIV_List_Active_Up = -4,
    MUIV_List_Active_Down = -5,
    MUIV_List_Active_PageUp = -6,
    MUIV_List_Active_PageDown = -7,
    MUIV_List_GetEntry_Active = -1,
    MUIV_List_Remove_First = 0,
    MUIV_List_Remove_Active = -1,
    MUIV_List_Remove_Last = -2,
    MUIV_List_Jump_Active = -1,
    MUIV_List_Redraw_Active = -1,
    MUIV_List_Redraw_All = -2,
    MUIV_List_ConstructHook_String = -1,
    MUIV_List_DestructHook_String = -1,
};

enum : LONG {
    MUIV_Listtree_Insert_ListNode_Root = 0,
    MUIV_Listtree_Insert_ListNode_Active = -2,
    MUIV_Listtree_Insert_PrevNode_Head = 0,
    MUIV_Listtree_Insert_PrevNode_Tail = -1,
    MUIV_Listtree_Insert_PrevNode_Active = -2,
    MUIV_Listtree_Insert_PrevNode_Sorted = -4,
    MUIV_Listtree_GetEntry_ListNode_Root = 0,
    MUIV_Listtree_GetEntry_ListNode_Active = -2,
    MUIV_Listtree_GetEntry_Position_Head = 0,
    MUIV_Listtree_GetEntry_Position_Tail = -1,
    MUIV_Listtree_GetEntry_Position_Active = -2,
    MUIV_Listtree_GetEntry_Position_Next = -3,
    MUIV_Listtree_GetEntry_Position_Previous = -4,
    MUIV_Listtree_GetEntry_Position_Parent = -5,
    MUIV_Listtree_GetEntry_Flags_SameLevel = 1 << 15,
    MUIV_Listtree_GetEntry_Flags_Visible = 1 << 14,
    MUIV_Listtree_Remove_ListNode_Root = 0,
    MUIV_Listtree_Remove_ListNode_Active = -2,
    MUIV_Listtree_Remove_TreeNode_Head = 0,
    MUIV_Listtree_Remove_TreeNode_Tail = -1,
    MUIV_Listtree_Remove_TreeNode_Active = -2,
    MUIV_Listtree_Remove_TreeNode_All = -3,
    MUIV_Listtree_Open_ListNode_Root = 0,
    MUIV_Listtree_Open_ListNode_Parent = -1,
    MUIV_Listtree_Open_ListNode_Active = -2,
    MUIV_Listtree_Open_TreeNode_Head = 0,
    MUIV_Listtree_Open_TreeNode_Tail = -1,
    MUIV_Listtree_Open_TreeNode_Active = -2,
    MUIV_Listtree_Open_TreeNode_All = -3,
    MUIV_Listtree_Close_ListNode_Root = 0,
    MUIV_Listtree_Close_ListNode_Parent = -1,
    MUIV_Listtree_Close_ListNode_Active = -2,
    MUIV_Listtree_Close_TreeNode_Head = 0,
    MUIV_Listtree_Close_TreeNode_Tail = -1,
    MUIV_Listtree_Close_TreeNode_Active = -2,
    MUIV_Listtree_Close_TreeNode_All = -3,
    MUIV_Listtree_Active_Off = 0,
    MUIV_Listtree_FindName_ListNode_Root = 0,
    MUIV_Listtree_SetDropMark_Entry_None = -1,
    MUIV_Listtree_SetDropMark_Values_None = 0,
    MUIV_Listtree_SetDropMark_Values_Above = 1,
    MUIV_Listtree_SetDropMark_Values_Below = 2,
    MUIV_Listtree_SetDropMark_Values_Onto = 3,
    MUIV_Listtree_SetDropMark_Values_Sorted = 4,
    MUIV_Listtree_TestPos_Result_None = 0,
    MUIV_Listtree_TestPos_Result_Above = 1,
    MUIV_Listtree_TestPos_Result_Below = 2,
    MUIV_Listtree_TestPos_Result_Onto = 3,
    MUIV_Listtree_TestPos_Result_Sorted = 4,
};

// Listtree node flags.
enum : UWORD {
    TNF_OPEN = 1 << 0,
    TNF_LIST = 1 << 1,
    TNF_FROZEN = 1 << 2,
    TNF_NOSIGN = 1 << 3,
};

// ---------------------------------------------------------------- text codes
// Escapes understood by every text the layer shows (Text, List columns,
// labels, buttons).
#define MUIX_R "\33r"   // right-aligned
#define MUIX_C "\33c"   // centred
#define MUIX_L "\33l"   // left-aligned
#define MUIX_N "\33n"   // normal
#define MUIX_B "\33b"   // bold
#define MUIX_I "\33i"   // italic
#define MUIX_U "\33u"   // underlined
#define MUIX_PT "\0332" // text pen
#define MUIX_PH "\0338" // highlight pen
// "\33O[<hex handle>]" shows a list image made by MUIM_List_CreateImage.

// ---------------------------------------------------------------- MUI_MakeObject
enum : LONG {
    MUIO_Label = 1,         // label text, flags
    MUIO_Button = 2,        // label text
    MUIO_Checkmark = 3,     // label text
    MUIO_Cycle = 4,         // label text, entries
    MUIO_Radio = 5,         // label text, entries
    MUIO_Slider = 6,        // label text, min, max
    MUIO_String = 7,        // label text, max length
    MUIO_PopButton = 8,     // image kind
    MUIO_HSpace = 9,        // space (0 = weighted filler, -1 = none, n = fixed n pixels)
    MUIO_VSpace = 10,       // space
    MUIO_HBar = 11,         // space
    MUIO_VBar = 12,         // space
    MUIO_MenustripNM = 13,  // NewMenu table, flags
    MUIO_Menuitem = 14,     // label text, shortcut, flags, user data
    MUIO_BarTitle = 15,     // label text
    MUIO_NumericButton = 16,// label text, min, max, format
};

enum : LONG {
    MUIO_Label_SingleFrame = 1 << 8,
    MUIO_Label_DoubleFrame = 1 << 9,
    MUIO_Label_LeftAligned = 1 << 10,
    MUIO_Label_Centered = 1 << 11,
    MUIO_Label_FreeVert = 1 << 12,
};

// A menu table for MUIO_MenustripNM, ended by an NM_END entry.
struct NewMenu {
    UBYTE nm_Type;
    CONST_STRPTR nm_Label;
    CONST_STRPTR nm_CommKey;
    UWORD nm_Flags;
    LONG nm_MutualExclude;
    APTR nm_UserData;
};

enum : UBYTE { NM_END = 0, NM_TITLE = 1, NM_ITEM = 2, NM_SUB = 3 };
#define NM_BARLABEL ((CONST_STRPTR)-1)
enum : UWORD {
    CHECKIT = 1 << 0,
    CHECKED = 1 << 1,
    MENUTOGGLE = 1 << 2,
    NM_ITEMDISABLED = 1 << 3,
    NM_MENUDISABLED = 1 << 4,
};

// ---------------------------------------------------------------- records
struct IBox {
    WORD Left;
    WORD Top;
    WORD Width;
    WORD Height;
};

#define MUI_MAXMAX 10000

struct MUI_MinMax {
    WORD MinWidth;
    WORD MinHeight;
    WORD MaxWidth;
    WORD MaxHeight;
    WORD DefWidth;
    WORD DefHeight;
};

// Pens of the screen, index into mri_Pens; the values are RastPort pens.
enum { MPEN_SHINE, MPEN_HALFSHINE, MPEN_BACKGROUND, MPEN_HALFSHADOW, MPEN_SHADOW, MPEN_TEXT, MPEN_FILL, MPEN_MARK, MPEN_COUNT };

// What an object needs to draw; valid between MUIM_Setup and MUIM_Cleanup.
struct MUI_RenderInfo {
    Object* mri_WindowObject;
    Screen* mri_Screen;
    UWORD* mri_Pens;
    Window* mri_Window;     // null until the window is open
    RastPort* mri_RastPort; // the window's surface, null until the window is open
    ULONG mri_Flags;
};

// The area part of every object of Area.mui or a subclass (obj->o_Area).
struct MUI_AreaData {
    MUI_RenderInfo* mad_RenderInfo; // null outside setup
    IBox mad_Box;                   // the object's box in window coordinates
    BYTE mad_addleft;               // frame and spacing: inner box = box minus these
    BYTE mad_addtop;
    BYTE mad_subwidth;
    BYTE mad_subheight;
    ULONG mad_Flags;                // MADF_* state
};

enum : ULONG {
    MADF_DRAWOBJECT = 1,  // draw the whole object
    MADF_DRAWUPDATE = 2,  // draw what changed
    MADF_SETUP = 1 << 8,  // state: between setup and cleanup
    MADF_SHOWN = 1 << 9,  // state: between show and hide
};

#define muiAreaData(obj) ((obj)->o_Area)
#define muiRenderInfo(obj) ((obj)->o_Area->mad_RenderInfo)
#define _left(obj) (muiAreaData(obj)->mad_Box.Left)
#define _top(obj) (muiAreaData(obj)->mad_Box.Top)
#define _width(obj) (muiAreaData(obj)->mad_Box.Width)
#define _height(obj) (muiAreaData(obj)->mad_Box.Height)
#define _right(obj) (_left(obj) + _width(obj) - 1)
#define _bottom(obj) (_top(obj) + _height(obj) - 1)
#define _addleft(obj) (muiAreaData(obj)->mad_addleft)
#define _addtop(obj) (muiAreaData(obj)->mad_addtop)
#define _subwidth(obj) (muiAreaData(obj)->mad_subwidth)
#define _subheight(obj) (muiAreaData(obj)->mad_subheight)
#define _mleft(obj) (_left(obj) + _addleft(obj))
#define _mtop(obj) (_top(obj) + _addtop(obj))
#define _mwidth(obj) (_width(obj) - _subwidth(obj))
#define _mheight(obj) (_height(obj) - _subheight(obj))
#define _mright(obj) (_mleft(obj) + _mwidth(obj) - 1)
#define _mbottom(obj) (_mtop(obj) + _mheight(obj) - 1)
#define _rp(obj) (muiRenderInfo(obj)->mri_RastPort)
#define _window(obj) (muiRenderInfo(obj)->mri_Window)
#define _screen(obj) (muiRenderInfo(obj)->mri_Screen)
#define _pens(obj) (muiRenderInfo(obj)->mri_Pens)
// The window object and the application of any object, found through its
// family links (valid as soon as the object is a member, not only in setup).
#define _win(obj) MUI_WindowOf(obj)
#define _app(obj) MUI_ApplicationOf(obj)
#define _parent(obj) MUI_ParentOf(obj)

// Input handler of an area (MUIM_Window_AddEventHandler).
struct MUI_EventHandlerNode {
    UWORD ehn_Reserved;
    BYTE ehn_Priority;   // higher first
    UWORD ehn_Flags;
    Object* ehn_Object;
    IClass* ehn_Class;   // when set, MUIM_HandleEvent goes to the object through this class
    ULONG ehn_Events;    // IDCMP_* mask
};
#define MUI_EventHandlerRC_Eat 1  // result of MUIM_HandleEvent that stops passing the event on
#define MUIKEY_NONE (-1)

struct MUI_CustomClass {
    APTR mcc_UserData;
    IClass* mcc_Super;
    IClass* mcc_Class;
};

// The children of a group or the windows of an application; walk with NextObject:
//     MUI_ChildList* list = (MUI_ChildList*)XGET(group, MUIA_Group_ChildList);
//     Object* cstate = list->lh_Head; Object* child;
//     while ((child = NextObject(&cstate))) ...
struct MUI_ChildList {
    Object* lh_Head;
};
Object* NextObject(Object** cstate);

struct MUIS_Listtree_TreeNode {
    APTR tn_Private1;
    APTR tn_Private2;
    STRPTR tn_Name;
    UWORD tn_Flags;   // TNF_*
    APTR tn_User;
};

struct MUIS_Listtree_TestPos_Result {
    MUIS_Listtree_TreeNode* tpr_TreeNode; // the entry under the point, or null
    UWORD tpr_Flags;                      // MUIV_Listtree_TestPos_Result_*: where in the entry
    LONG tpr_ListEntry;                   // its row number among the shown rows
    UWORD tpr_ListFlags;
};

struct MUI_List_TestPos_Result {
    LONG entry;    // row under the point, -1 for none
    WORD column;
    UWORD flags;
    WORD xoffset;
    WORD yoffset;
};

// ---------------------------------------------------------------- method messages
struct MUIP_Notify { IPTR MethodID; IPTR TrigAttr; IPTR TrigVal; Object* DestObj; IPTR FollowParams; /* method and arguments follow */ };
struct MUIP_KillNotify { IPTR MethodID; IPTR TrigAttr; };
struct MUIP_KillNotifyObj { IPTR MethodID; IPTR TrigAttr; Object* dest; };
struct MUIP_Set { IPTR MethodID; IPTR Attr; IPTR Val; };
struct MUIP_NoNotifySet { IPTR MethodID; IPTR Attr; IPTR Val; };
struct MUIP_CallHook { IPTR MethodID; struct Hook* hook; IPTR param1; /* more follow */ };
struct MUIP_FindUData { IPTR MethodID; IPTR udata; };
struct MUIP_GetUData { IPTR MethodID; IPTR udata; IPTR attr; IPTR* storage; };
struct MUIP_SetUData { IPTR MethodID; IPTR udata; IPTR attr; IPTR val; };
struct MUI_Dataspace;
struct MUIP_Export { IPTR MethodID; MUI_Dataspace* dataspace; };
struct MUIP_Import { IPTR MethodID; MUI_Dataspace* dataspace; };
struct MUIP_Family_AddTail { IPTR MethodID; Object* obj; };
struct MUIP_Family_AddHead { IPTR MethodID; Object* obj; };
struct MUIP_Family_Remove { IPTR MethodID; Object* obj; };
struct MUIP_Family_Insert { IPTR MethodID; Object* obj; Object* pred; };
struct MUIP_Application_NewInput { IPTR MethodID; ULONG* signal; };
struct MUIP_Application_ReturnID { IPTR MethodID; IPTR retid; };
struct MUIP_Application_PushMethod { IPTR MethodID; Object* dest; IPTR count; /* method and arguments follow */ };
struct MUIP_Application_Save { IPTR MethodID; STRPTR name; };
struct MUIP_Application_Load { IPTR MethodID; STRPTR name; };
struct MUIP_Application_OpenConfigWindow { IPTR MethodID; IPTR flags; };
struct MUIP_Window_AddEventHandler { IPTR MethodID; MUI_EventHandlerNode* ehnode; };
struct MUIP_Window_RemEventHandler { IPTR MethodID; MUI_EventHandlerNode* ehnode; };
struct MUIP_Setup { IPTR MethodID; MUI_RenderInfo* RenderInfo; };
struct MUIP_Cleanup { IPTR MethodID; };
struct MUIP_AskMinMax { IPTR MethodID; MUI_MinMax* MinMaxInfo; };
struct MUIP_Draw { IPTR MethodID; IPTR flags; };
struct MUIP_Show { IPTR MethodID; };
struct MUIP_Hide { IPTR MethodID; };
struct MUIP_HandleEvent { IPTR MethodID; IntuiMessage* imsg; IPTR muikey; };
struct MUIP_HandleInput { IPTR MethodID; IntuiMessage* imsg; IPTR muikey; };
struct MUIP_ContextMenuAdd { IPTR MethodID; Object* menustrip; };
struct MUIP_ContextMenuChoice { IPTR MethodID; Object* item; };
struct MUIP_DragQuery { IPTR MethodID; Object* obj; };
struct MUIP_DragReport { IPTR MethodID; Object* obj; IPTR x; IPTR y; IPTR update; };
struct MUIP_DragDrop { IPTR MethodID; Object* obj; IPTR x; IPTR y; };
struct MUIP_DragBegin { IPTR MethodID; Object* obj; };
struct MUIP_DragFinish { IPTR MethodID; Object* obj; };
struct MUIP_Numeric_Stringify { IPTR MethodID; IPTR value; };
struct MUIP_List_InsertSingle { IPTR MethodID; APTR entry; IPTR pos; };
struct MUIP_List_Insert { IPTR MethodID; APTR* entries; IPTR count; IPTR pos; };
struct MUIP_List_GetEntry { IPTR MethodID; IPTR pos; APTR* entry; };
struct MUIP_List_Remove { IPTR MethodID; IPTR pos; };
struct MUIP_List_Jump { IPTR MethodID; IPTR pos; };
struct MUIP_List_Redraw { IPTR MethodID; IPTR pos; };
struct MUIP_List_CreateImage { IPTR MethodID; Object* obj; IPTR flags; };
struct MUIP_List_DeleteImage { IPTR MethodID; APTR listimg; };
struct MUIP_List_TestPos { IPTR MethodID; IPTR x; IPTR y; MUI_List_TestPos_Result* res; };
// entry null asks for the title row; array receives one text per column.
struct MUIP_List_Display { IPTR MethodID; APTR entry; STRPTR* array; IPTR entry_pos; STRPTR* preparses; };
struct MUIP_List_Construct { IPTR MethodID; APTR entry; APTR pool; };
struct MUIP_List_Destruct { IPTR MethodID; APTR entry; APTR pool; };
struct MUIP_Listtree_Insert { IPTR MethodID; STRPTR Name; APTR User; APTR ListNode; APTR PrevNode; IPTR Flags; };
struct MUIP_Listtree_Remove { IPTR MethodID; APTR ListNode; APTR TreeNode; IPTR Flags; };
struct MUIP_Listtree_GetEntry { IPTR MethodID; APTR Node; IPTR Position; IPTR Flags; };
struct MUIP_Listtree_Open { IPTR MethodID; APTR ListNode; APTR TreeNode; IPTR Flags; };
struct MUIP_Listtree_Close { IPTR MethodID; APTR ListNode; APTR TreeNode; IPTR Flags; };
struct MUIP_Listtree_FindName { IPTR MethodID; APTR ListNode; STRPTR Name; IPTR Flags; };
struct MUIP_Listtree_Rename { IPTR MethodID; APTR TreeNode; STRPTR NewName; IPTR Flags; };
struct MUIP_Listtree_TestPos { IPTR MethodID; IPTR X; IPTR Y; APTR Result; };
struct MUIP_Listtree_SetDropMark { IPTR MethodID; IPTR Entry; IPTR Values; };
struct MUIP_Listtree_GetNr { IPTR MethodID; APTR TreeNode; IPTR Flags; };
struct MUIP_Popstring_Open { IPTR MethodID; };
struct MUIP_Popstring_Close { IPTR MethodID; IPTR result; };
struct MUIP_Poplist_Choose { IPTR MethodID; IPTR index; };

// ---------------------------------------------------------------- calls
MUI_CustomClass* MUI_CreateCustomClass(APTR base, ClassID superName, MUI_CustomClass* superMcc, LONG dataSize,
                                       ClassDispatcher dispatcher);
BOOL MUI_DeleteCustomClass(MUI_CustomClass* mcc);
IClass* MUI_GetClass(ClassID name);

Object* MUI_NewObjectA(ClassID name, TagItem* tags);
void MUI_DisposeObject(Object* obj);
Object* MUI_MakeObjectA(LONG type, IPTR* params);

template <typename... A>
inline Object* MUI_NewObject(ClassID name, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return MUI_NewObjectA(name, pack.get());
}

template <typename... A>
inline Object* MUI_MakeObject(LONG type, A... params)
{
    IPTR words[] = {penumbrix_detail::ToIPTR(params)..., 0};
    return MUI_MakeObjectA(type, words);
}

// Draws the object at once (MUIM_Draw with MADF_DRAWOBJECT or MADF_DRAWUPDATE);
// nothing before setup or while the object is hidden.
void MUI_Redraw(Object* obj, ULONG flags);

// Old-style input: the area gets MUIM_HandleInput for these IDCMP classes.
void MUI_RequestIDCMP(Object* obj, ULONG flags);

// A question with gadgets joined by "|", "*" before the default one. Answers
// 1 for the first gadget, 2 for the second ..., 0 for the last; a requester
// closed by the window manager answers 0 as well.
LONG MUI_Request(Object* app, Object* win, ULONG flags, CONST_STRPTR title, CONST_STRPTR gadgets,
                 CONST_STRPTR format, ...) __attribute__((format(printf, 6, 7)));

Object* MUI_WindowOf(Object* obj);
Object* MUI_ApplicationOf(Object* obj);
Object* MUI_ParentOf(Object* obj);

// ---------------------------------------------------------------- building shorthands
// Opt-in (define PENUMBRIX_MUI_SHORTHANDS before including), because names
// like Child, End and Label would clash with ordinary code.
#ifdef PENUMBRIX_MUI_SHORTHANDS
#define Child MUIA_Group_Child
#define End TAG_DONE)
#define GroupObject MUI_NewObject(MUIC_Group
#define VGroup MUI_NewObject(MUIC_Group
#define HGroup MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE
#define ColGroup(cols) MUI_NewObject(MUIC_Group, MUIA_Group_Columns, (cols)
#define RowGroup(rows) MUI_NewObject(MUIC_Group, MUIA_Group_Rows, (rows)
#define PageGroup MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE
#define VirtgroupObject MUI_NewObject(MUIC_Virtgroup
#define ScrollgroupObject MUI_NewObject(MUIC_Scrollgroup
#define RegisterObject MUI_NewObject(MUIC_Register
#define TextObject MUI_NewObject(MUIC_Text
#define StringObject MUI_NewObject(MUIC_String
#define SliderObject MUI_NewObject(MUIC_Slider
#define KnobObject MUI_NewObject(MUIC_Knob
#define NumericObject MUI_NewObject(MUIC_Numeric
#define CycleObject MUI_NewObject(MUIC_Cycle
#define RadioObject MUI_NewObject(MUIC_Radio
#define ImageObject MUI_NewObject(MUIC_Image
#define BitmapObject MUI_NewObject(MUIC_Bitmap
#define DtpicObject MUI_NewObject(MUIC_Dtpic
#define RectangleObject MUI_NewObject(MUIC_Rectangle
#define ScrollbarObject MUI_NewObject(MUIC_Scrollbar
#define PropObject MUI_NewObject(MUIC_Prop
#define ListObject MUI_NewObject(MUIC_List
#define ListviewObject MUI_NewObject(MUIC_Listview
#define ListtreeObject MUI_NewObject(MUIC_Listtree
#define PopobjectObject MUI_NewObject(MUIC_Popobject
#define PoplistObject MUI_NewObject(MUIC_Poplist
#define PopaslObject MUI_NewObject(MUIC_Popasl
#define ColoradjustObject MUI_NewObject(MUIC_Coloradjust
#define ColorfieldObject MUI_NewObject(MUIC_Colorfield
#define MenustripObject MUI_NewObject(MUIC_Menustrip
#define MenuObject MUI_NewObject(MUIC_Menu
#define MenuitemObject MUI_NewObject(MUIC_Menuitem
#define WindowObject MUI_NewObject(MUIC_Window
#define ApplicationObject MUI_NewObject(MUIC_Application
#define FilepanelObject MUI_NewObject(MUIC_Filepanel
#define HSpace(x) MUI_MakeObject(MUIO_HSpace, (x))
#define VSpace(x) MUI_MakeObject(MUIO_VSpace, (x))
#define Label(text) MUI_MakeObject(MUIO_Label, (text), 0)
#define Label2(text) MUI_MakeObject(MUIO_Label, (text), MUIO_Label_DoubleFrame)
#define SimpleButton(text) MUI_MakeObject(MUIO_Button, (text))
#endif // PENUMBRIX_MUI_SHORTHANDS
