/*
 * Carries out what concerns the program as a whole: it builds the menus, opens and counts drawing
 * windows, and ties the active canvas to the object window. Messages enter through Dispatcher,
 * which hands the instance data to the matching function and leaves unknown methods to the
 * superclass. Drawing windows come in through AddDisplayWindow and go out through
 * DisplayWindowClosed; the count these two share decides when the input loop is told to quit. The
 * DisplayWindow class and defaultScreen must both exist before NewDisplayWindow can make anything.
 */
#include "app/Application.h"

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "app/FileRequest.h"
#include "ui/PrivateIds.h"
#include "app/RenderCompose.h"
#include "platform/Dos.h"

#include <vector>

// Referenced by the start-up, so the text stays in the program.
const char versionText[] = "$VER: Penumbrix 1.0 (21.12.2026)";

Object* appObject = nullptr;
Screen* defaultScreen = nullptr;

namespace {

// Catalog ids of the menu texts.
enum : int32_t {
    // Each text id is one above the command code of the same entry (TXT_SAVE is 7, MENUCMD_SAVE is
    // 6), so mixing up the two sets picks a neighbouring entry without any error.
    TXT_PROJECT = 2,
    TXT_ABOUT = 3,
    TXT_NEW = 4,
    TXT_OPEN = 5,
    TXT_OPEN_NEW_WINDOW = 6,
    TXT_SAVE = 7,
    TXT_SAVE_AS = 8,
    TXT_EXPORT_PNG = 9,
    TXT_QUIT = 10,
    TXT_SETTINGS = 11,
    TXT_PENUMBRIX_SETTINGS = 12,
    TXT_MUI_SETTINGS = 13,
};

// Ticks (1/50 s) a new drawing window is given before its first refresh.
constexpr ULONG kFirstRefreshDelay = 5;

IClass* applicationClass = nullptr;

// One entry of the menus; the tables below pick from it.
struct MenuEntry {
    UBYTE type;
    int32_t text;
    // Null leaves the entry without a shortcut.
    const char* key;
    // Travels in the item's user data, so a choice is known by its code and not by its place in
    // the menu.
    MenuCommand code;
    bool inAppMenu;
};

// The order of both menus. The shortcut letters become Ctrl + letter.
constexpr MenuEntry kMenuEntries[] = {
    {NM_TITLE, TXT_PROJECT, nullptr, MENUCMD_PROJECT_TITLE, true},
    {NM_ITEM, TXT_NEW, "N", MENUCMD_NEW, true},
    {NM_ITEM, TXT_OPEN, "O", MENUCMD_OPEN, false},
    {NM_ITEM, TXT_OPEN_NEW_WINDOW, nullptr, MENUCMD_OPEN_NEW_WINDOW, false},
    {NM_ITEM, TXT_SAVE, "S", MENUCMD_SAVE, false},
    {NM_ITEM, TXT_SAVE_AS, nullptr, MENUCMD_SAVE_AS, false},
    {NM_ITEM, TXT_EXPORT_PNG, nullptr, MENUCMD_EXPORT_PNG, false},
    {NM_ITEM, TXT_ABOUT, nullptr, MENUCMD_ABOUT, true},
    {NM_ITEM, TXT_QUIT, "Q", MENUCMD_QUIT, true},
    {NM_TITLE, TXT_SETTINGS, nullptr, MENUCMD_SETTINGS_TITLE, true},
    {NM_ITEM, TXT_PENUMBRIX_SETTINGS, nullptr, MENUCMD_SETTINGS, true},
    {NM_ITEM, TXT_MUI_SETTINGS, nullptr, MENUCMD_MUI_SETTINGS, true},
};
constexpr size_t kMenuEntryCount = sizeof(kMenuEntries) / sizeof(kMenuEntries[0]);

// Room for every entry and the end marker.
NewMenu appMenu[kMenuEntryCount + 1];
NewMenu windowMenu[kMenuEntryCount + 1];

// A static table starts zeroed, and NM_END is 0, so an untouched table reads as unfilled; once a
// title stands in front, later calls return at once. With appOnly 7 of the 12 entries are taken
// and the end marker lands at index 7; without it all 12 are taken and the marker uses the extra
// slot at index 12.
void FillMenu(NewMenu* table, bool appOnly)
{
    if (table[0].nm_Type != NM_END)
        return;
    size_t n = 0;
    for (const MenuEntry& entry : kMenuEntries) {
        if (appOnly && !entry.inAppMenu)
            continue;
        // The pointer from GetString is stored as it is, so the text must stay valid as long as
        // the table is used.
        table[n++] = NewMenu{entry.type, GetString(entry.text), entry.key, 0, 0,
                             reinterpret_cast<APTR>(static_cast<IPTR>(entry.code))};
    }
    table[n] = NewMenu{NM_END, nullptr, nullptr, 0, 0, nullptr};
}

ApplicationData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ApplicationData*>(INST_DATA(cl, obj));
}

// The windows of the application, taken before anything acts on them, so
// that what a window does when asked cannot disturb the walk.
std::vector<Object*> WindowsOf(Object* app)
{
    std::vector<Object*> windows;
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(app, MUIA_Application_WindowList));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* window = NextObject(&cstate))
        windows.push_back(window);
    return windows;
}

// ------------------------------------------------------------ attributes
void SetActiveDisplay(ApplicationData* d, Object* display)
{
    if (display == d->activeDisplay)
        return;
    d->activeDisplay = display;
    // The canvas is remembered even without an object window; only the tree and the style
    // notification need one.
    if (!d->objectWindow)
        return;
    auto* project = display ? reinterpret_cast<GL_Project*>(XGET(display, MUIA_Display_Project)) : nullptr;
    DoMethod(d->objectWindow, MUIM_ObjectWindow_RefreshTree, project);
    // A style change in the panels redraws the drawing now active.
    DoMethod(d->objectWindow, MUIM_KillNotify, MUIA_ObjectWindow_Style);
    // The notification for the previous canvas has just been removed. Without that step the
    // notifications would pile up, and one style change would refresh every canvas activated so
    // far. The 1 counts what follows the target: just the method id.
    if (display)
        DoMethod(d->objectWindow, MUIM_Notify, MUIA_ObjectWindow_Style, MUIV_EveryTime, display, 1,
                 MUIM_Display_Refresh);
}

// Without notification: the canvas's own notification on its object must
// not send it back here.
void SetSelectedObject(ApplicationData* d, GL_Object* object)
{
    if (d->objectWindow)
        nnset(d->objectWindow, MUIA_ObjectWindow_Object, object);
    if (d->activeDisplay)
        nnset(d->activeDisplay, MUIA_Display_Object, object);
}

// Tags take effect in list order. If one list brings both the first object window and the active
// canvas, the window has to come first, or the canvas is stored without the tree being refreshed.
// The superclass gets the whole message afterwards for its own attributes and for notification.
IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    ApplicationData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_Application_ToolWindow: d->toolWindow = reinterpret_cast<Object*>(tag->ti_Data); break;
        case MUIA_Application_ObjectWindow: d->objectWindow = reinterpret_cast<Object*>(tag->ti_Data); break;
        case MUIA_Application_ActiveDisplay: SetActiveDisplay(d, reinterpret_cast<Object*>(tag->ti_Data)); break;
        case MUIA_Application_SelectedObject:
            SetSelectedObject(d, reinterpret_cast<GL_Object*>(tag->ti_Data));
            break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_Application_ActiveDisplay) {
        *msg->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->activeDisplay);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// ------------------------------------------------------------ windows
void AddDisplayWindow(Object* app, ApplicationData* d, Object* window)
{
    if (!window)
        return;
    d->displayWindowCount += 1;
    // MUI can open a window only when it belongs to an application, so the window is added before
    // it is opened.
    DoMethod(app, OM_ADDMEMBER, window);
    set(window, MUIA_Window_Open, TRUE);
    auto* display = reinterpret_cast<Object*>(XGET(window, MUIA_DisplayWindow_Display));
    // Holds up the whole program for 5 ticks, 0.1 s, between opening the window and refreshing its
    // canvas.
    Delay(kFirstRefreshDelay);
    if (display)
        DoMethod(display, MUIM_Display_Refresh);
}

// With two windows counted, the first close brings the count to 1, closes that window and forgets
// the active canvas. The second brings it to 0, sends the quit id and returns before closing
// anything. The count stops at 0, so a surplus call cannot make it negative; it only sends the
// quit id again.
void DisplayWindowClosed(Object* app, ApplicationData* d, Object* window)
{
    if (d->displayWindowCount > 0)
        d->displayWindowCount -= 1;
    if (d->displayWindowCount == 0) {
        // The last window stays open until the program ends.
        DoMethod(app, MUIM_Application_ReturnID, MUIV_Application_ReturnID_Quit);
        return;
    }
    if (window)
        set(window, MUIA_Window_Open, FALSE);
    // Written directly, not through SetActiveDisplay, so the next canvas activated counts as a
    // change even if it is the same one as before.
    d->activeDisplay = nullptr;
}

// The window is opened and refreshed with its new drawing before the file is loaded into it. A
// null path leaves that new drawing in place.
void OpenInNewWindow(Object* app, ApplicationData* d, const char* path)
{
    Object* window = NewDisplayWindow();
    if (!window)
        return;
    AddDisplayWindow(app, d, window);
    auto* display = reinterpret_cast<Object*>(XGET(window, MUIA_DisplayWindow_Display));
    if (display && path)
        DoMethod(display, MUIM_Display_Load, path);
}

void ShowToolOptions(ApplicationData* d, Object* bar)
{
    if (!d->toolWindow)
        return;
    if (bar) {
        set(d->toolWindow, MUIA_Window_Open, TRUE);
        set(d->toolWindow, MUIA_ToolWindow_OptionBar, bar);
    } else {
        set(d->toolWindow, MUIA_Window_Open, FALSE);
    }
}

// Every open window is asked to close; the drawing windows' canvases ask
// about unsaved changes, and the last one to close ends the program.
void Quit(Object* app, ApplicationData* d)
{
    // Quitting runs through the last drawing window that closes, so with none counted there is
    // nobody to ask.
    if (d->displayWindowCount == 0)
        return;
    // Setting the close request only raises the window's notification. A window may stay open
    // after it, so this loop does not by itself end the program.
    for (Object* window : WindowsOf(app)) {
        if (XGET(window, MUIA_Window_Open))
            set(window, MUIA_Window_CloseRequest, TRUE);
    }
}

void OpenWindow(Object* window)
{
    if (window)
        set(window, MUIA_Window_Open, TRUE);
}

// Codes that belong to a canvas, such as MENUCMD_SAVE, and the two title codes fall through to
// default and do nothing.
IPTR MenuCommand(Object* app, ApplicationData* d, int32_t code)
{
    switch (code) {
    case MENUCMD_ABOUT: OpenWindow(d->aboutWindow); break;
    case MENUCMD_NEW: AddDisplayWindow(app, d, NewDisplayWindow()); break;
    case MENUCMD_OPEN_NEW_WINDOW: FileRequest(app, FILEREQ_OPEN_NEW_WINDOW); break;
    case MENUCMD_QUIT: Quit(app, d); break;
    case MENUCMD_SETTINGS: OpenWindow(d->prefsWindow); break;
    case MENUCMD_MUI_SETTINGS: DoMethod(app, MUIM_Application_OpenConfigWindow, 0); break;
    default: break;
    }
    return 0;
}

void ActivateDisplay(ApplicationData* d)
{
    if (!d->activeDisplay)
        return;
    if (Object* window = _win(d->activeDisplay))
        set(window, MUIA_Window_Activate, TRUE);
}

// Sends on the very message that came in, so method id and arguments reach the object window
// unchanged and its result goes back to the caller.
IPTR RelayToObjectWindow(ApplicationData* d, Msg msg)
{
    return d->objectWindow ? DoMethodA(d->objectWindow, msg) : 0;
}

// ------------------------------------------------------------ life
IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    // The instance data exists only after the superclass has made the object. It then starts with
    // null pointers and a count of 0; the creation tags are not searched here for the attributes
    // that Set handles.
    Object* app = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!app)
        return 0;
    *DataOf(cl, app) = ApplicationData{};
    return reinterpret_cast<IPTR>(app);
}

// Windows are closed and work buffers freed while the instance data is still there; the superclass
// call releases it, so d must not be used after that.
IPTR Dispose(IClass* cl, Object* obj, Msg msg)
{
    ApplicationData* d = DataOf(cl, obj);
    for (Object* window : WindowsOf(obj))
        set(window, MUIA_Window_Open, FALSE);
    FreeWorkBuffers(*d);
    return DoSuperMethodA(cl, obj, msg);
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    // For OM_NEW there is no object yet, so INST_DATA on obj would give a meaningless address.
    ApplicationData* d = msg->MethodID == OM_NEW ? nullptr : DataOf(cl, obj);
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Application_ShowToolOptions:
        ShowToolOptions(d, reinterpret_cast<MUIP_Application_ShowToolOptions*>(msg)->bar);
        return 0;
    case MUIM_Application_Nop: return 0;
    case MUIM_Application_AllocBuffers: return AllocWorkBuffers(*d, msg);
    case MUIM_Application_Render: return ComposeRender(*d, msg);
    case MUIM_Application_ActivateDisplay: ActivateDisplay(d); return 0;
    case MUIM_Application_MenuCommand:
        return MenuCommand(obj, d, static_cast<int32_t>(reinterpret_cast<MUIP_Application_MenuCommand*>(msg)->code));
    case MUIM_Application_CloseWindow:
        if (Object* window = reinterpret_cast<MUIP_Application_Window*>(msg)->window)
            set(window, MUIA_Window_Open, FALSE);
        return 0;
    case MUIM_Application_DisplayWindowClosed:
        DisplayWindowClosed(obj, d, reinterpret_cast<MUIP_Application_Window*>(msg)->window);
        return 0;
    case MUIM_Application_AddDisplayWindow:
        AddDisplayWindow(obj, d, reinterpret_cast<MUIP_Application_Window*>(msg)->window);
        return 0;
    case MUIM_Application_OpenInNewWindow:
        OpenInNewWindow(obj, d, reinterpret_cast<MUIP_Application_OpenInNewWindow*>(msg)->path);
        return 0;
    case MUIM_ObjectWindow_RefreshTree:
    case MUIM_ObjectWindow_ObjectAdded:
    case MUIM_ObjectWindow_ObjectRemoved:
    case MUIM_ObjectWindow_GetTemplate: return RelayToObjectWindow(d, msg);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

const char* ScreenTitle()
{
    // ISO 8859-1, like every text the program shows.
    return "Penumbrix 1.0 \xa9 2026 The Penumbrix developers";
}

// Fills the table if that has not happened yet, so no earlier call of BuildAppMenu is required.
// The same static table is returned each time and must not be freed.
const NewMenu* AppMenuStrip()
{
    BuildAppMenu();
    return appMenu;
}

const NewMenu* WindowMenuStrip()
{
    BuildWindowMenu();
    return windowMenu;
}

void BuildAppMenu()
{
    FillMenu(appMenu, true);
}

void BuildWindowMenu()
{
    FillMenu(windowMenu, false);
}

// Climbs the superclass chain, so an object of a derived class is accepted too. The data is then
// taken at applicationClass, not at the object's own class, because each class in the chain has
// its own part of the instance data.
ApplicationData* ApplicationDataOf(Object* application)
{
    if (!application || !applicationClass)
        return nullptr;
    for (IClass* cl = OCLASS(application); cl; cl = cl->cl_Super) {
        if (cl == applicationClass)
            return DataOf(applicationClass, application);
    }
    return nullptr;
}

Object* NewDisplayWindow()
{
    IClass* displayWindow = FindClass("DisplayWindow");
    // Without the screen there is no size for the canvas buffer, so start-up must set
    // defaultScreen before the first drawing window is made.
    if (!displayWindow || !defaultScreen)
        return nullptr;
    return NewObject(displayWindow, nullptr, MUIA_Display_BufferWidth, LONG(defaultScreen->Width),
                     MUIA_Display_BufferHeight, LONG(defaultScreen->Height), TAG_DONE);
}

MUI_CustomClass* CreateApplicationClass()
{
    MUI_CustomClass* mcc =
        MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(ApplicationData), Dispatcher);
    // Kept for ApplicationDataOf, which recognises the application's objects by it. If the class
    // cannot be made it is null, and that function then answers null for everything.
    applicationClass = mcc ? mcc->mcc_Class : nullptr;
    return mcc;
}
