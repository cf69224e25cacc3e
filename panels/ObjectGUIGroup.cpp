/*
 * Shows and edits the page format of a project through one shared panel, kept in pageSizePanel and
 * built on first request. PagePanelFor sets the project as an attribute, Set remembers it and
 * Refresh fills the widgets from its page format. A change of the cycle or radio gadget, or Return
 * in a size string, sends MUIM_ObjectGUIGroup_Apply; Apply reads the widgets, stores the format in
 * the project, refreshes the panel and tells the active display. The widgets are not kept in the
 * instance data but looked up by their user data numbers.
 */
#include "panels/ObjectGUIGroup.h"

#include <cstdio>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Project.h"
#include "model/ModelHooks.h"
#include "model/ObjectTypes.h"
#include "model/PageFormat.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_SIZE = 145,
    TXT_FIRST_PAGE_SIZE = 146, // "European A0 size"; the sizes A1 ... A8 follow in order
    TXT_PORTRAIT = 155,
    TXT_LANDSCAPE = 156,
    TXT_PRESET_WIDTH = 157,
    TXT_PRESET_HEIGHT = 158,
    TXT_CUSTOM_SIZE = 159,
    TXT_CUSTOM_WIDTH = 160,
    TXT_CUSTOM_HEIGHT = 161,
};

// The ending zero byte counts in MUIA_String_MaxLen, which leaves room for 11 characters.
constexpr LONG kFieldLength = 12;
constexpr int kColumns = 5;

// Shared by all projects; the dispatcher clears it when the panel dies, whoever disposes of it.
Object* pageSizePanel = nullptr;

// Filled from the catalog on the first build; the index of an entry is its
// PageSize value or landscape flag.
const char* PageSizeNames[PAGESIZE_CUSTOM + 2] = {};
// One slot more than there are texts; the null in it ends the list for the radio gadget.
const char* OrientationNames[3] = {};

void FillEntries()
{
    if (PageSizeNames[0])
        return;
    // The catalog id is the first id plus the PageSize value, so size 4 takes text 150 and size 8
    // takes 154, the last before TXT_PORTRAIT.
    for (int32_t size = PAGESIZE_A0; size <= PAGESIZE_A8; ++size)
        PageSizeNames[size] = GetString(TXT_FIRST_PAGE_SIZE + size);
    PageSizeNames[PAGESIZE_CUSTOM] = GetString(TXT_CUSTOM_SIZE);
    OrientationNames[0] = GetString(TXT_PORTRAIT);
    OrientationNames[1] = GetString(TXT_LANDSCAPE);
}

ObjectGUIGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ObjectGUIGroupData*>(INST_DATA(cl, obj));
}

// The type test comes before the cast, so null and objects of other types give null and callers
// need just one check.
GL_Project* AsProject(GL_Object* obj)
{
    return obj && obj->GetType() == OBJTYPE_PROJECT ? static_cast<GL_Project*>(obj) : nullptr;
}

// MUI searches the panel and its children for the number, so each number may be used once in the
// panel.
Object* Find(Object* panel, IPTR userData)
{
    return reinterpret_cast<Object*>(DoMethod(panel, MUIM_FindUData, userData));
}

Object* Label(int catalogId)
{
    return MUI_MakeObject(MUIO_Label, GetString(catalogId), 0);
}

Object* Space()
{
    return MUI_MakeObject(MUIO_HSpace, 0);
}

Object* Text(const char* contents)
{
    return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, contents, TAG_DONE);
}

// "\33r" is MUI's code for right-aligned text, to match the right-aligned strings of the custom
// group.
Object* PresetText(IPTR userData, const char* initial)
{
    return MUI_NewObject(MUIC_Text, MUIA_UserData, userData, MUIA_Frame, MUIV_Frame_Text, MUIA_Text_PreParse,
                         "\33r", MUIA_Text_Contents, initial, TAG_DONE);
}

Object* CustomString(IPTR userData, const char* initial)
{
    return MUI_NewObject(MUIC_String, MUIA_UserData, userData, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt,
                         "1111111", MUIA_String_MaxLen, kFieldLength, MUIA_String_Accept, "1234567890.,",
                         MUIA_String_Format, MUIV_String_Format_Right, MUIA_String_Contents, initial,
                         MUIA_CycleChain, TRUE, TAG_DONE);
}

// Five columns: spacer, label, value, "mm", spacer; one row for each side.
Object* SizeGroup(IPTR userData, int widthLabel, Object* width, int heightLabel, Object* height)
{
    return MUI_NewObject(MUIC_Group, MUIA_UserData, userData, MUIA_Group_Columns, kColumns, MUIA_Group_Child,
                         Space(), MUIA_Group_Child, Label(widthLabel), MUIA_Group_Child, width, MUIA_Group_Child,
                         Text("mm"), MUIA_Group_Child, Space(), MUIA_Group_Child, Space(), MUIA_Group_Child,
                         Label(heightLabel), MUIA_Group_Child, height, MUIA_Group_Child, Text("mm"),
                         MUIA_Group_Child, Space(), TAG_DONE);
}

void ShowSide(Object* widget, IPTR attr, double millimetres)
{
    char text[32];
    // The cast cuts the fraction off instead of rounding: 148.5 is shown as 148.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(millimetres));
    nnset(widget, attr, text);
}

// Returns false and leaves value alone when the text does not begin with a number, for example
// when it is empty.
bool ReadNumber(Object* string, double& value)
{
    const char* text = reinterpret_cast<const char*>(XGET(string, MUIA_String_Contents));
    return text && std::sscanf(text, "%lf", &value) == 1;
}

bool SamePage(const PageFormat& a, const PageFormat& b)
{
    return a.GetFormat() == b.GetFormat() && a.GetLandscape() == b.GetLandscape() &&
           a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

} // namespace

MUI_CustomClass* CreateObjectGUIGroupClass()
{
    return ObjectGUIGroup::CreateClass();
}

MUI_CustomClass* ObjectGUIGroup::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(ObjectGUIGroupData), Dispatcher);
}

IPTR ObjectGUIGroup::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        auto* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        // The superclass hands over raw memory; the data must be constructed before the first
        // OM_SET reads it.
        if (created)
            new (INST_DATA(cl, created)) ObjectGUIGroupData();
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // A window that holds the panel disposes of it with its other children. Without this the
        // next PagePanelFor would use a dead object; now it builds a new one.
        if (obj == pageSizePanel)
            pageSizePanel = nullptr;
        DataOf(cl, obj)->~ObjectGUIGroupData();
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_ObjectGUIGroup_Apply: Apply(obj, DataOf(cl, obj)); return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR ObjectGUIGroup::Set(IClass* cl, Object* obj, opSet* msg)
{
    ObjectGUIGroupData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        // A null object is skipped, so the panel keeps the project it had.
        if (tag->ti_Tag != MUIA_ObjectGUIGroup_Object || !tag->ti_Data)
            continue;
        d->object = reinterpret_cast<GL_Object*>(tag->ti_Data);
        Refresh(obj, d->object);
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

Object* ObjectGUIGroup::PagePanelFor(GL_Object* project)
{
    if (!AsProject(project))
        return nullptr;
    if (!pageSizePanel)
        pageSizePanel = BuildPanel();
    // Done on each request, also for the same project, because Set then calls Refresh and the
    // widgets show the current format.
    if (pageSizePanel)
        set(pageSizePanel, MUIA_ObjectGUIGroup_Object, project);
    return pageSizePanel;
}

void ObjectGUIGroup::RegisterPagePanelHook()
{
    SetPropertiesGroupHook(PagePanelFor);
}

void ObjectGUIGroup::DisposePagePanel()
{
    if (pageSizePanel)
        MUI_DisposeObject(pageSizePanel);
    // The dispatcher has already cleared the pointer during the disposal; this line keeps that
    // true without relying on it.
    pageSizePanel = nullptr;
}

Object* ObjectGUIGroup::PagePanel()
{
    return pageSizePanel;
}

Object* ObjectGUIGroup::BuildPanel()
{
    IClass* cl = FindClass("ObjectGUIGroup");
    if (!cl)
        return nullptr;
    // Must run before the gadgets are made, as they take their entries from these arrays.
    FillEntries();
    Object* sizeCycle = MUI_NewObject(MUIC_Cycle, MUIA_UserData, PAGEUD_SIZECYCLE, MUIA_Cycle_Entries, PageSizeNames,
                                      MUIA_Cycle_Active, PAGESIZE_A4, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* orientation = MUI_NewObject(MUIC_Radio, MUIA_UserData, PAGEUD_ORIENTATION, MUIA_Radio_Entries,
                                        OrientationNames, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* sizeRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 4),
                                    MUIA_Group_Child, Label(TXT_SIZE), MUIA_Group_Child, sizeCycle, MUIA_Group_Child,
                                    MUI_MakeObject(MUIO_HSpace, 4), TAG_DONE);
    Object* orientationRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, Space(),
                                           MUIA_Group_Child, orientation, MUIA_Group_Child, Space(), TAG_DONE);
    Object* preset = SizeGroup(PAGEUD_PRESETGROUP, TXT_PRESET_WIDTH, PresetText(PAGEUD_PRESETWIDTH, "100"),
                               TXT_PRESET_HEIGHT, PresetText(PAGEUD_PRESETHEIGHT, "147"));
    Object* custom = SizeGroup(PAGEUD_CUSTOMGROUP, TXT_CUSTOM_WIDTH, CustomString(PAGEUD_CUSTOMWIDTH, "100"),
                               TXT_CUSTOM_HEIGHT, CustomString(PAGEUD_CUSTOMHEIGHT, "147"));
    Object* panel = NewObject(cl, nullptr, MUIA_Group_Child, MUI_MakeObject(MUIO_VSpace, 0), MUIA_Group_Child,
                              sizeRow, MUIA_Group_Child, orientationRow, MUIA_Group_Child, preset, MUIA_Group_Child,
                              custom, MUIA_Group_Child, MUI_MakeObject(MUIO_VSpace, 0), TAG_DONE);
    // A null child makes the group fail, so past this point the size rows and gadgets exist and
    // the lookups below find them.
    if (!panel)
        return nullptr;
    // Nothing to show until a project arrives.
    nnset(custom, MUIA_ShowMe, FALSE);
    DoMethod(sizeCycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, panel, 1, MUIM_ObjectGUIGroup_Apply);
    DoMethod(orientation, MUIM_Notify, MUIA_Radio_Active, MUIV_EveryTime, panel, 1, MUIM_ObjectGUIGroup_Apply);
    // Acknowledge comes with Return and not with each key, so a half-typed size is not applied.
    DoMethod(Find(panel, PAGEUD_CUSTOMWIDTH), MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, panel, 1,
             MUIM_ObjectGUIGroup_Apply);
    DoMethod(Find(panel, PAGEUD_CUSTOMHEIGHT), MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, panel, 1,
             MUIM_ObjectGUIGroup_Apply);
    return panel;
}

// Without notification, so that showing the page never stores it.
void ObjectGUIGroup::Refresh(Object* obj, GL_Object* object)
{
    GL_Project* project = AsProject(object);
    if (!project)
        return;
    PageFormat format = project->GetPageFormat();
    nnset(Find(obj, PAGEUD_SIZECYCLE), MUIA_Cycle_Active, format.GetFormat());
    // The radio index is the landscape flag itself: 0 is portrait, 1 landscape.
    nnset(Find(obj, PAGEUD_ORIENTATION), MUIA_Radio_Active, format.GetLandscape());
    bool custom = format.GetFormat() == PAGESIZE_CUSTOM;
    set(Find(obj, PAGEUD_PRESETGROUP), MUIA_ShowMe, custom ? FALSE : TRUE);
    set(Find(obj, PAGEUD_CUSTOMGROUP), MUIA_ShowMe, custom ? TRUE : FALSE);
    // Just the visible group is filled. The hidden one keeps old texts, which is why Apply refills
    // the custom strings when it opens them.
    if (custom) {
        ShowSide(Find(obj, PAGEUD_CUSTOMWIDTH), MUIA_String_Contents, format.GetWidth());
        ShowSide(Find(obj, PAGEUD_CUSTOMHEIGHT), MUIA_String_Contents, format.GetHeight());
    } else {
        ShowSide(Find(obj, PAGEUD_PRESETWIDTH), MUIA_Text_Contents, format.GetWidth());
        ShowSide(Find(obj, PAGEUD_PRESETHEIGHT), MUIA_Text_Contents, format.GetHeight());
    }
}

// Choosing "Custom size" opens the page's own size for editing and changes
// nothing yet: the strings would otherwise turn the page into whatever size
// they held last. A typed size that the page cannot take leaves the page as
// it was and is replaced by the page's size again.
void ObjectGUIGroup::Apply(Object* obj, ObjectGUIGroupData* d)
{
    GL_Project* project = AsProject(d->object);
    if (!project)
        return;
    // Kept unchanged to refill the strings after a refused size and to tell at the end whether
    // anything changed.
    const PageFormat current = project->GetPageFormat();
    PageFormat format = current;
    auto index = static_cast<int32_t>(XGET(Find(obj, PAGEUD_SIZECYCLE), MUIA_Cycle_Active));
    auto landscape = static_cast<int32_t>(XGET(Find(obj, PAGEUD_ORIENTATION), MUIA_Radio_Active));
    Object* customGroup = Find(obj, PAGEUD_CUSTOMGROUP);
    Object* customWidth = Find(obj, PAGEUD_CUSTOMWIDTH);
    Object* customHeight = Find(obj, PAGEUD_CUSTOMHEIGHT);
    if (index == PAGESIZE_CUSTOM) {
        // The visibility of the custom group tells the two cases apart. Going from A4 to "Custom
        // size" finds it hidden, so the strings are filled with the A4 sides and the page stays
        // A4. Return in a string then finds it visible, and the typed size is read.
        bool editing = XGET(customGroup, MUIA_ShowMe) != 0;
        double width = 0.0;
        double height = 0.0;
        // The tests stop at the first failure, so a side may still be 0.0 afterwards; the next
        // condition checks readable first and does not look at the sides then.
        bool readable = editing && ReadNumber(customWidth, width) && ReadNumber(customHeight, height);
        if (!readable || !PageFormat::IsAcceptableSide(width) || !PageFormat::IsAcceptableSide(height)) {
            set(Find(obj, PAGEUD_PRESETGROUP), MUIA_ShowMe, FALSE);
            set(customGroup, MUIA_ShowMe, TRUE);
            ShowSide(customWidth, MUIA_String_Contents, current.GetWidth());
            ShowSide(customHeight, MUIA_String_Contents, current.GetHeight());
            // Leaves without Refresh, which would set the cycle back to the project's stored size
            // and hide the strings just opened.
            return;
        }
        format.SetFormat(PAGESIZE_CUSTOM);
        format.SetFromSize(width, height);
    } else {
        // The cycle index is the PageSize value, given by the order of PageSizeNames.
        format.SetFormat(index);
    }
    // Comes after the size in both branches, so the orientation shown by the radio gadget is
    // applied last.
    format.SetLandscape(landscape);
    project->SetPageFormat(format);
    // The page is part of the saved drawing.
    if (!SamePage(format, current))
        project->SetModified(1);
    // Shows what the project now holds and swaps the two groups if needed. The gadgets are set
    // without notification, so this does not lead back into Apply.
    Refresh(obj, project);
    Object* app = _app(obj);
    // With no active display the format is stored all the same; there is just no canvas to update.
    Object* display = app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr;
    if (display)
        DoMethod(display, MUIM_Display_UpdatePageSize);
}
