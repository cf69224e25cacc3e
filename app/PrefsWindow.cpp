/*
 * Builds a MUI settings window whose gadgets write straight through to two globals. A change in
 * the radio or the slider is sent by notification to the window as an attribute, and the window's
 * OM_SET copies it into the global, so a setting takes effect at once and not only when a button
 * is pressed. The buttons therefore only decide what is stored or reloaded: they save the gadgets'
 * states by object id, or put the gadgets back, which runs the same path again. Construction has
 * to fill the instance data before the notifications are connected.
 */
#include "app/PrefsWindow.h"

#include "app/Application.h"
#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"

#include <algorithm>

int32_t renderDelaySetting = 0;

namespace {

// Catalog ids of the window's texts.
enum : int32_t {
    // GetString finds the texts by these numbers, so each must stay equal to its id in the
    // catalog.
    TXT_SETTINGS = 31,
    TXT_EDIT = 32,
    TXT_ONLY_ACTIVE_LAYER = 33,
    TXT_WHOLE_DRAWING = 34,
    TXT_RENDERENGINE = 35,
    TXT_RENDER_DELAY = 36,
    TXT_SAVE = 37,
    TXT_USE = 38,
    TXT_CANCEL = 39,
};

constexpr IPTR kWindowWidth = 360;

PrefsWindowData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<PrefsWindowData*>(INST_DATA(cl, obj));
}

// Taken from the catalog on the first window and kept for the run: the radio
// refers to them for as long as it lives.
const char** EditScopeEntries()
{
    // The third entry stays null and ends the list for the radio; the first doubles as the sign
    // that the texts were fetched.
    static const char* entries[3] = {nullptr, nullptr, nullptr};
    if (!entries[0]) {
        entries[0] = GetString(TXT_ONLY_ACTIVE_LAYER);
        entries[1] = GetString(TXT_WHOLE_DRAWING);
    }
    return entries;
}

struct Gadgets {
    Object* radio;
    Object* slider;
    Object* save;
    Object* use;
    Object* cancel;
};

// The slider counts steps, not milliseconds: it runs from 0 to 10, and position 3 stands for 300
// ms. Answers null when the SteppedSlider class is not found, which makes the row holding it fail.
Object* MakeDelaySlider()
{
    IClass* stepped = FindClass("SteppedSlider");
    if (!stepped)
        return nullptr;
    return NewObject(stepped, nullptr, MUIA_ObjectID, PREFS_OBJECTID_RENDERDELAY, MUIA_Numeric_Min, 0,
                     MUIA_Numeric_Value, 0, MUIA_Numeric_Max, RENDERDELAY_MAX, MUIA_SteppedSlider_Step,
                     RENDERDELAY_STEP_MS, MUIA_Numeric_Format, "%ld ms", MUIA_CycleChain, TRUE, TAG_DONE);
}

Object* MakeContents(Gadgets& g)
{
    g.radio = MUI_NewObject(MUIC_Radio, MUIA_ObjectID, PREFS_OBJECTID_EDITSCOPE, MUIA_Radio_Entries,
                            EditScopeEntries(), MUIA_CycleChain, TRUE, TAG_DONE);
    g.slider = MakeDelaySlider();
    g.save = MUI_MakeObject(MUIO_Button, GetString(TXT_SAVE));
    g.use = MUI_MakeObject(MUIO_Button, GetString(TXT_USE));
    g.cancel = MUI_MakeObject(MUIO_Button, GetString(TXT_CANCEL));
    Object* delayRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child,
                                     MUI_MakeObject(MUIO_Label, GetString(TXT_RENDER_DELAY), 0), MUIA_Group_Child,
                                     g.slider, TAG_DONE);
    Object* buttonRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, g.save,
                                      MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child, g.use,
                                      MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child, g.cancel,
                                      TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_BarTitle, GetString(TXT_EDIT)),
                         MUIA_Group_Child, g.radio, MUIA_Group_Child,
                         MUI_MakeObject(MUIO_BarTitle, GetString(TXT_RENDERENGINE)), MUIA_Group_Child, delayRow,
                         MUIA_Group_Child, buttonRow, TAG_DONE);
}

// "Cancel" and the close gadget: the settings go back to those of ENV:. When
// nothing was ever stored there (nor in ENVARC:, which ENV: falls back to),
// they go back to the values every start begins with.
IPTR Revert(Hook* hook, APTR object, APTR message)
{
    (void)message;
    // MUIM_CallHook hands over the object it was called on, here the window. Only the gadgets are
    // set below, never the globals: their notifications carry the values on to OM_SET.
    auto* window = static_cast<Object*>(object);
    auto* d = static_cast<PrefsWindowData*>(hook->h_Data);
    Object* app = _app(window);
    if (app && DoMethod(app, MUIM_Application_Load, MUIV_Application_Load_ENV))
        return 0;
    set(d->delaySlider, MUIA_Numeric_Value, 0);
    set(d->editRadio, MUIA_Radio_Active, MUIV_PrefsWindow_EditScope_ActiveLayer);
    return 0;
}

void CloseOnRelease(Object* button, Object* window)
{
    // The 3 counts what follows the target: the method, the attribute and its value. It must
    // change with them.
    DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, window, 3, MUIM_Set, MUIA_Window_Open, FALSE);
}

// Expects every gadget in d to be filled in. The notifications keep the address of revertHook, so
// the hook lives in the window's instance data and not on the stack.
void Connect(Object* window, PrefsWindowData* d)
{
    d->revertHook.h_Entry = &Revert;
    d->revertHook.h_Data = d;
    // MUI only reports a click on the close gadget; without this the window would stay open.
    DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, window, 3, MUIM_Set, MUIA_Window_Open, FALSE);
    CloseOnRelease(d->saveButton, window);
    CloseOnRelease(d->useButton, window);
    CloseOnRelease(d->cancelButton, window);
    DoMethod(d->saveButton, MUIM_Notify, MUIA_Pressed, FALSE, MUIV_Notify_Application, 2, MUIM_Application_Save,
             MUIV_Application_Save_ENVARC);
    // "Save" writes ENV: as well, because a later "Cancel" reloads from there and would otherwise
    // bring back older values.
    DoMethod(d->saveButton, MUIM_Notify, MUIA_Pressed, FALSE, MUIV_Notify_Application, 2, MUIM_Application_Save,
             MUIV_Application_Save_ENV);
    DoMethod(d->useButton, MUIM_Notify, MUIA_Pressed, FALSE, MUIV_Notify_Application, 2, MUIM_Application_Save,
             MUIV_Application_Save_ENV);
    DoMethod(d->cancelButton, MUIM_Notify, MUIA_Pressed, FALSE, window, 3, MUIM_CallHook, &d->revertHook, 0);
    DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, window, 3, MUIM_CallHook, &d->revertHook, 0);
    // MUIV_TriggerValue is replaced by the gadget's new value: moving the slider to 4 sets the
    // window's RenderDelay to 4.
    DoMethod(d->delaySlider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, window, 3, MUIM_Set,
             MUIA_PrefsWindow_RenderDelay, MUIV_TriggerValue);
    DoMethod(d->editRadio, MUIM_Notify, MUIA_Radio_Active, MUIV_EveryTime, window, 3, MUIM_Set,
             MUIA_PrefsWindow_EditScope, MUIV_TriggerValue);
}

void ApplySettings(TagItem* tags)
{
    // NextTagItem advances this copy, so the caller's list can still go to the superclass.
    TagItem* state = tags;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_PrefsWindow_EditScope)
            editScopeSetting = static_cast<int32_t>(tag->ti_Data);
        else if (tag->ti_Tag == MUIA_PrefsWindow_RenderDelay)
            renderDelaySetting = std::clamp(static_cast<int32_t>(tag->ti_Data), 0, RENDERDELAY_MAX);
    }
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    // Each new window starts from these values, whatever the globals held before.
    editScopeSetting = MUIV_PrefsWindow_EditScope_ActiveLayer;
    renderDelaySetting = 0;
    Gadgets g{};
    Object* contents = MakeContents(g);
    TagItem own[] = {{MUIA_Window_ID, WindowId("PREF")},
                     {MUIA_Window_Title, reinterpret_cast<IPTR>(GetString(TXT_SETTINGS))},
                     {MUIA_Window_RootObject, reinterpret_cast<IPTR>(contents)},
                     // Room for the slider to travel; the window remembers a
                     // size the user gives it.
                     {MUIA_Window_Width, kWindowWidth},
                     {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    opSet withOwn{OM_NEW, own, nullptr};
    // A gadget that could not be made fails its group and so the window (which
    // disposes of whatever was made): no window whose render delay cannot be
    // set.
    Object* window = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!window)
        return 0;
    // Instance data exists only once the superclass has made the object, which is why the gadgets
    // waited in g.
    PrefsWindowData* d = DataOf(cl, window);
    *d = PrefsWindowData{g.save, g.use, g.cancel, g.slider, g.radio, Hook{}};
    // OM_NEW does not pass through ApplySettings; this sends the creation tags through OM_SET, so
    // that settings among them reach the globals.
    SetAttrsA(window, msg->ops_AttrList);
    Connect(window, d);
    return reinterpret_cast<IPTR>(window);
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_SET:
        ApplySettings(reinterpret_cast<opSet*>(msg)->ops_AttrList);
        // The whole list goes on, since it may also hold attributes of the window class, such as
        // MUIA_Window_Open.
        return DoSuperMethodA(cl, obj, msg);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreatePrefsWindowClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(PrefsWindowData), Dispatcher);
}
