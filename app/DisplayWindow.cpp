/*
 * Builds the window of one drawing as a subclass of the MUI window class and wires its parts
 * together. On OM_NEW the Make functions create the object tree from the leaves up and note in a
 * Parts record the objects needed later. The superclass then makes the window around that tree,
 * and only afterwards are the noted pointers copied into the instance data. From there the
 * notifications set up in Connect carry scrolling, zoom, tool choice and status between controls,
 * canvas and application. OM_GET hands out the canvas; other methods go to the superclass.
 */
#include "app/DisplayWindow.h"

#include "app/Application.h"
#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "tools/DisplayTools.h"
#include "ui/PrivateIds.h"

namespace {

// app/FileRequest.cpp uses the same catalog id, so the title of a new window and the name first
// offered for its drawing come from one text.
constexpr int32_t TXT_UNNAMED = 14;

// Slot 0 holds the picture of tool 1, and MakeToolBar adds the buttons in this order. Raising the
// count without adding a name here leaves a null entry.
constexpr const char* kToolImages[DISPLAYWINDOW_TOOL_COUNT] = {
    "PROGDIR:images/rect", "PROGDIR:images/circle",   "PROGDIR:images/bezier",    "PROGDIR:images/arc",
    "PROGDIR:images/line", "PROGDIR:images/poly",     "PROGDIR:images/edit",      "PROGDIR:images/compound",
    "PROGDIR:images/construct", "PROGDIR:images/align",
};

// The leading blanks line the short ones up in the list.
const char* const kZoomPresets[] = {" 10", " 25", " 50", "100", "200", "300", "400", nullptr};

// Valid only for an object the superclass has already created: during OM_NEW, obj is not yet an
// instance and has no data to point at.
DisplayWindowData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<DisplayWindowData*>(INST_DATA(cl, obj));
}

// What the window is made of, before the window exists.
struct Parts {
    // The pointers own nothing. Once a group has taken an object as its child, the group disposes
    // of it.
    Object* display = nullptr;
    Object* toolBar = nullptr;
    Object* zoomString = nullptr;
    Object* zoomField = nullptr;
    Object* horizScroller = nullptr;
    Object* vertScroller = nullptr;
    Object* positionGroup = nullptr;
    Object* magnetDisplay = nullptr;
    Object* statusText = nullptr;
};

// Null both for an unregistered class and for a failed creation. Callers needn't tell them apart,
// since a null child makes the enclosing group fail.
Object* NewOf(const char* className)
{
    IClass* cl = FindClass(className);
    return cl ? NewObject(cl, nullptr, TAG_DONE) : nullptr;
}

// A scroller with MUIA_Prop_UseWinBorder lives in the window frame, which works only because New
// also sets the matching border scroller tags on the window. Entries and Visible are starting
// values; the canvas replaces them through the notifications in Connect.
Object* MakeScroller(bool horizontal)
{
    return MUI_NewObject(MUIC_Scrollbar, MUIA_Prop_Horiz, horizontal ? TRUE : FALSE, MUIA_Prop_UseWinBorder,
                         horizontal ? MUIV_Prop_UseWinBorder_Bottom : MUIV_Prop_UseWinBorder_Right,
                         MUIA_Prop_ReportWhileDragging, TRUE, MUIA_Prop_Visible, horizontal ? 10 : 1000,
                         MUIA_Prop_Entries, 2000, TAG_DONE);
}

// The ten tool buttons in tool-index order, the rectangle tool selected. A
// null button (its class missing) makes the bar, and so the window, fail.
Object* MakeToolBar()
{
    IClass* button = FindClass("ToolButton");
    IClass* bar = FindClass("ToolBar");
    // The background takes slot 0, the buttons slots 1 to 10 and the end mark slot 11, hence the
    // count plus 2.
    TagItem tags[DISPLAYWINDOW_TOOL_COUNT + 2];
    tags[0] = TagItem{MUIA_Background, 137};
    for (int i = 0; i < DISPLAYWINDOW_TOOL_COUNT; ++i) {
        Object* b = button ? NewObject(button, nullptr, MUIA_Dtpic_Name, kToolImages[i], MUIA_ToolButton_Group, 1,
                                       MUIA_Selected, i == 0 ? TRUE : FALSE, TAG_DONE)
                           : nullptr;
        tags[i + 1] = TagItem{MUIA_Group_Child, reinterpret_cast<IPTR>(b)};
    }
    tags[DISPLAYWINDOW_TOOL_COUNT + 1] = TagItem{TAG_DONE, 0};
    if (bar)
        return NewObjectA(bar, nullptr, tags);
    // With no bar to own them, the buttons must be disposed of here. The loop starts at 1 because
    // slot 0 holds the background value, not an object.
    for (int i = 1; i <= DISPLAYWINDOW_TOOL_COUNT; ++i)
        MUI_DisposeObject(reinterpret_cast<Object*>(tags[i].ti_Data));
    return nullptr;
}

// The string is kept apart from the pop-up object around it because Connect needs it as the source
// of the acknowledge notification. MUIA_String_MaxLen counts the ending zero byte, so 9 allows
// eight characters.
Object* MakeZoomField(Parts& p)
{
    p.zoomString = MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt, "111111",
                                 MUIA_String_MaxLen, 9, MUIA_String_Contents, "100", MUIA_CycleChain, TRUE,
                                 TAG_DONE);
    return MUI_NewObject(MUIC_Poplist, MUIA_Popstring_String, p.zoomString, MUIA_Popstring_Button,
                         MUI_MakeObject(MUIO_PopButton, MUII_PopUp), MUIA_Poplist_Array, kZoomPresets, TAG_DONE);
}

// The spaces of size 0 stretch and push the pointer position to the right, while MUIA_Text_SetMax
// keeps the "%" from growing away from the zoom field.
Object* MakeTopRow(Parts& p)
{
    p.zoomField = MakeZoomField(p);
    p.positionGroup = NewOf("PositionGroup");
    // The rows above and below keep their height; the canvas takes the rest.
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_VertWeight, 0, MUIA_Group_Child,
                         MUI_MakeObject(MUIO_HSpace, -1),
                         MUIA_Group_Child, p.zoomField, MUIA_Group_Child,
                         MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "%", MUIA_Text_SetMax, TRUE, TAG_DONE),
                         MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child,
                         MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0),
                         MUIA_Group_Child, p.positionGroup, TAG_DONE);
}

Object* MakeBottomRow(Parts& p)
{
    IClass* magnet = FindClass("MagnetDisplay");
    // The weights 40 here and 60 below divide the row's spare width in that ratio between the snap
    // display and the status text.
    p.magnetDisplay = magnet ? NewObject(magnet, nullptr, MUIA_Weight, 40, TAG_DONE) : nullptr;
    p.statusText = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "", MUIA_Weight, 60, TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_VertWeight, 0, MUIA_Group_Child, p.magnetDisplay,
                         MUIA_Group_Child, p.statusText, TAG_DONE);
}

// The caller's list is passed on whole, without filtering.
Object* MakeCanvas(TagItem* callerTags)
{
    IClass* display = FindClass("Display");
    return display ? NewObjectA(display, nullptr, callerTags) : nullptr;
}

// The scrollers are children of the root group although they appear in the window borders; being
// in the tree is what gets them set up and disposed of with the window. The stretching space under
// the tool bar keeps the buttons at the top.
Object* MakeRoot(Parts& p, TagItem* callerTags)
{
    p.horizScroller = MakeScroller(true);
    p.vertScroller = MakeScroller(false);
    p.toolBar = MakeToolBar();
    Object* toolColumn = MUI_NewObject(MUIC_Group, MUIA_Group_Child, p.toolBar, MUIA_Group_Child,
                                       MUI_MakeObject(MUIO_VSpace, 0), TAG_DONE);
    Object* top = MakeTopRow(p);
    p.display = MakeCanvas(callerTags);
    Object* bottom = MakeBottomRow(p);
    Object* mainColumn = MUI_NewObject(MUIC_Group, MUIA_Group_Child, top, MUIA_Group_Child, p.display,
                                       MUIA_Group_Child, bottom, TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, p.horizScroller, MUIA_Group_Child,
                         p.vertScroller, MUIA_Group_Child, toolColumn, MUIA_Group_Child, mainColumn, TAG_DONE);
}

// A button of a tool the canvas does not have cannot be chosen.
void DisableMissingTools(Object* toolBar)
{
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(toolBar, MUIA_Group_ChildList));
    // NextObject moves this cursor on by itself, so it must start at the list head and not be
    // changed in the loop.
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* button = NextObject(&cstate)) {
        LONG index = static_cast<LONG>(XGET(button, MUIA_ToolButton_Index));
        if (!IsToolAvailable(index))
            set(button, MUIA_Disabled, TRUE);
    }
}

// The number after each target counts the values that follow it: 3 for MUIM_Set with attribute and
// value, 2 for a method with one argument, 1 for a bare method. A wrong count passes on too few or
// too many. New calls this only when the window exists, so the parts are not null.
void Connect(Object* window, const DisplayWindowData& d)
{
    Object* app = MUIV_Notify_Application;
    // Only TRUE triggers this, so deactivating a window leaves its canvas the active one.
    // MUIV_Notify_Application stands for whichever application the window belongs to when the
    // notification fires; at creation it has none yet.
    DoMethod(window, MUIM_Notify, MUIA_Window_Activate, TRUE, app, 3, MUIM_Set, MUIA_Application_ActiveDisplay,
             d.display);
    DoMethod(window, MUIM_Notify, MUIA_Window_MenuAction, MUIV_EveryTime, d.display, 2, MUIM_Display_MenuCommand,
             MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_Object, MUIV_EveryTime, app, 3, MUIM_Set,
             MUIA_Application_SelectedObject, MUIV_TriggerValue);
    DoMethod(d.toolBar, MUIM_Notify, MUIA_ToolBar_Active, MUIV_EveryTime, d.display, 2, MUIM_Display_SetTool,
             MUIV_TriggerValue);
    // The trigger value of MUIA_String_Acknowledge is a pointer to the text, so the canvas
    // receives the characters of "200", not the number 200.
    DoMethod(d.zoomString, MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, d.display, 3, MUIM_Set,
             MUIA_Display_Zoom, MUIV_TriggerValue);
    // Sizes flow from the canvas to the scrollers: the visible size sets the knob, the virtual
    // size the range. Positions flow the other way, from MUIA_Prop_First to the canvas.
    DoMethod(d.display, MUIM_Notify, MUIA_Display_VisibleWidth, MUIV_EveryTime, d.horizScroller, 3, MUIM_Set,
             MUIA_Prop_Visible, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_VisibleHeight, MUIV_EveryTime, d.vertScroller, 3, MUIM_Set,
             MUIA_Prop_Visible, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_VirtualWidth, MUIV_EveryTime, d.horizScroller, 3, MUIM_Set,
             MUIA_Prop_Entries, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_VirtualHeight, MUIV_EveryTime, d.vertScroller, 3, MUIM_Set,
             MUIA_Prop_Entries, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_PointerX, MUIV_EveryTime, d.positionGroup, 2,
             MUIM_PositionGroup_SetX, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_PointerY, MUIV_EveryTime, d.positionGroup, 2,
             MUIM_PositionGroup_SetY, MUIV_TriggerValue);
    DoMethod(d.horizScroller, MUIM_Notify, MUIA_Prop_First, MUIV_EveryTime, d.display, 3, MUIM_Set,
             MUIA_Display_ScrollX, MUIV_TriggerValue);
    DoMethod(d.vertScroller, MUIM_Notify, MUIA_Prop_First, MUIV_EveryTime, d.display, 3, MUIM_Set,
             MUIA_Display_ScrollY, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_SnapCandidate, MUIV_EveryTime, d.magnetDisplay, 2,
             MUIM_MagnetDisplay_ShowCandidate, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_MagnetDisplay_CandidateCount, MUIV_EveryTime, d.magnetDisplay, 3,
             MUIM_Set, MUIA_MagnetDisplay_CandidateCount, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_MagnetDisplay_Found, MUIV_EveryTime, d.magnetDisplay, 3, MUIM_Set,
             MUIA_MagnetDisplay_Found, MUIV_TriggerValue);
    DoMethod(d.display, MUIM_Notify, MUIA_Display_StatusText, MUIV_EveryTime, d.statusText, 3, MUIM_Set,
             MUIA_Text_Contents, MUIV_TriggerValue);
    // The close gadget closes nothing by itself. The canvas is asked, and
    // DocumentActions::CloseRequest may keep the window open when the user cancels or a save
    // fails.
    DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, d.display, 1, MUIM_Display_CloseRequest);
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    // Comes before WindowMenuStrip is used below.
    BuildWindowMenu();
    Parts p;
    Object* menu = MUI_MakeObject(MUIO_MenustripNM, WindowMenuStrip(), 1);
    Object* root = MakeRoot(p, msg->ops_AttrList);
    // The caller's tags are the canvas's; the window has its own.
    TagItem own[] = {{MUIA_Window_ID, WindowId("MAIN")},
                     {MUIA_Window_UseRightBorderScroller, TRUE},
                     {MUIA_Window_UseBottomBorderScroller, TRUE},
                     {MUIA_Window_ScreenTitle, reinterpret_cast<IPTR>(ScreenTitle())},
                     {MUIA_Window_Title, reinterpret_cast<IPTR>(GetString(TXT_UNNAMED))},
                     {MUIA_Window_LeftEdge, 310},
                     {MUIA_Window_TopEdge, 60},
                     {MUIA_Window_Width, 710},
                     {MUIA_Window_Height, 700},
                     {MUIA_Window_Menustrip, reinterpret_cast<IPTR>(menu)},
                     {MUIA_Window_RootObject, reinterpret_cast<IPTR>(root)},
                     {TAG_DONE, 0}};
    // This message replaces the caller's, so no tag of the caller reaches the window class.
    opSet withOwn{OM_NEW, own, nullptr};
    // A part that failed (the canvas above all) failed its group, and so the
    // root; the window then fails and disposes of what was made.
    Object* window = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!window)
        return 0;
    // The values are matched by position to the fields of DisplayWindowData. All are Object
    // pointers, so a changed field order would still compile and mix up the parts.
    DisplayWindowData* d = DataOf(cl, window);
    *d = DisplayWindowData{p.display,       p.toolBar,       p.zoomField,     p.horizScroller,
                           p.vertScroller,  p.positionGroup, p.magnetDisplay, p.zoomString,
                           p.statusText};
    DisableMissingTools(d->toolBar);
    Connect(window, *d);
    return reinterpret_cast<IPTR>(window);
}

// TRUE tells the asker that the attribute is known and the storage filled.
IPTR Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_DisplayWindow_Display) {
        *msg->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->display);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

const char* ToolImageName(int index)
{
    // Index 1 gives the rectangle picture and 10 the align picture; 0 and 11 give null.
    return index >= 1 && index <= DISPLAYWINDOW_TOOL_COUNT ? kToolImages[index - 1] : nullptr;
}

const char* const* ZoomPresets()
{
    return kZoomPresets;
}

// The size given here must be that of the struct DataOf casts to, as MUI reserves this much for
// each window.
MUI_CustomClass* CreateDisplayWindowClass()
{
    BuildWindowMenu();
    return MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(DisplayWindowData), Dispatcher);
}
