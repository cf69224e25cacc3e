// The seam between the GUI layer and what puts it on a screen.
//
// The layer keeps all state in its objects and does the layout itself (every
// object gets its box from the layer); a backend shows that state and feeds
// the user's actions back in. The headless backend (the default, used by the
// tests) keeps windows as software surfaces. The GTK backend registers a
// factory; the application picks it when it is created while a display is
// there (see ChooseBackend).
#pragma once

#include "platform/Mui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mui {

// What a built-in object is, for a backend that shows native widgets.
enum class WidgetKind {
    None,          // not an area (application, menus, ...)
    Window,
    Group,
    Register,
    Virtgroup,
    Scrollgroup,
    Space,         // Rectangle: spaces, bars, bar titles
    Text,
    String,
    Numeric,
    Slider,
    Knob,
    Cycle,
    Radio,
    Image,         // also check marks and pop-up buttons
    Bitmap,
    Dtpic,
    Prop,
    Scrollbar,
    Popstring,
    Coloradjust,
    Colorfield,
    List,
    Listtree,
    Filepanel,
    CustomArea,    // an Area subclass that draws itself into the window's RastPort
};

// The built-in class an object belongs to (its nearest built-in ancestor).
WidgetKind KindOf(Object* obj);

struct RequestInfo {
    Object* application = nullptr;
    Object* window = nullptr;
    std::string title;
    std::string text;
    std::vector<std::string> gadgets; // without the "*" mark
    int defaultGadget = -1;           // index of the gadget marked with "*", -1 for none
};
// A requester answer: the index of the gadget pressed, or RequestClosed.
constexpr int RequestClosed = -1;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    // The screen windows open on.
    virtual void ScreenSize(int& width, int& height) = 0;

    // A window opens at window->LeftEdge/TopEdge/Width/Height. Returns the
    // surface the objects draw into (owned by the backend), or null when the
    // window cannot open.
    virtual RastPort* OpenWindow(Object* windowObject, Window* window) = 0;
    // The window changed its size (after the layer's layout); returns the new surface.
    virtual RastPort* ResizeWindow(Object* windowObject, Window* window) = 0;
    virtual void CloseWindow(Object* windowObject, Window* window) = 0;
    // Pixels of the window's surface changed inside the box (window coordinates).
    virtual void Present(Object* windowObject, const IBox& damage) = 0;
    // The window's own state changed: MUIA_Window_Title, _ScreenTitle,
    // _Activate, _Menustrip, _Sleep, _PointerType.
    virtual void WindowChanged(Object* windowObject, ULONG attr) = 0;
    // Every object of the window has its box again (after opening, a size
    // change or a change of the window's contents).
    virtual void LayoutChanged(Object* windowObject) = 0;

    // A backend that shows native widgets raises an object's sizes to what
    // its widget needs; called right after MUIM_AskMinMax, before the fixed
    // sizes of the object apply. The headless backend keeps the layer's own.
    virtual void AdjustMinMax(Object* obj, MUI_MinMax& minmax)
    {
        (void)obj;
        (void)minmax;
    }

    // A built-in object's shown state changed (contents, value, entries,
    // disabled, shown, selected ...); the backend reads it back with get().
    virtual void ObjectChanged(Object* obj, ULONG attr) = 0;
    virtual void ObjectDisposed(Object* obj) = 0;

    // A question; answers the gadget index or RequestClosed.
    virtual int Request(const RequestInfo& request) = 0;
    // The application sleeps (busy pointer, no input) or wakes.
    virtual void ApplicationSleep(Object* application, bool sleeping) = 0;
    // A configuration window of the toolkit was asked for.
    virtual void OpenConfigWindow(Object* application) = 0;

    // One input round: handle what the system has queued without blocking
    // and hand it to the layer. Returns the signal mask the main loop should
    // wait for before the next round (0: call again at once).
    virtual ULONG PumpInput(Object* application) = 0;
};

// The backend in use; the headless one until another is chosen.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
std::unique_ptr<Backend> MakeHeadlessBackend();

// The GTK backend registers itself here; the application then chooses it at
// creation when a display is present and PENUMBRIX_HEADLESS is not set.
void RegisterDisplayBackendFactory(std::function<std::unique_ptr<Backend>()> factory);
void ChooseBackend();

// ---------------------------------------------------------------- input into the layer
// A backend (and the tests) hand the user's actions to the layer through
// these calls; each runs synchronously, notifications included.

// A mouse or key message for a window: MouseX/MouseY relative to the window.
// Reaches the window's event handlers (by priority and IDCMP mask), areas that
// asked for MUI_RequestIDCMP, and the built-in gadgets under the pointer.
void DeliverInput(Object* windowObject, const IntuiMessage& message);
// A timer tick: to the active window only, with the last pointer position.
void DeliverTick(Object* application);
void WindowCloseClicked(Object* windowObject);
void WindowActivated(Object* windowObject, bool active);
void WindowResized(Object* windowObject, int width, int height);
// A menu item was picked in a window's menu (the window's strip or the application's).
void MenuPicked(Object* windowObject, Object* menuitem);
// Right button over a window: the object under the point that has
// MUIA_ContextMenu builds its menu strip (MUIM_ContextMenuAdd). Returns the
// strip (owned by the layer until ContextMenuClosed) or null.
Object* OpenContextMenu(Object* windowObject, int x, int y);
// A context-menu item was chosen (null: the menu closed without a choice);
// check items toggle first, then the object gets MUIM_ContextMenuChoice.
void ContextMenuClosed(Object* windowObject, Object* item);

// The user typed into a string gadget (the accepted characters and the
// maximum length apply) or pressed Return in it.
void UserTyped(Object* stringObject, const std::string& text);
void UserAcknowledged(Object* stringObject);
// Drag and drop inside a window: the object under the point (or a parent)
// that accepts the source (MUIM_DragQuery) gets MUIM_DragReport and then
// MUIM_DragDrop (with screen coordinates). False when nobody accepts it.
bool DragAndDrop(Object* windowObject, Object* source, int x, int y);

// The texts of a list row (row -1: the title row), as the list's display
// method gives them; the same for a tree row counted among the shown rows.
std::vector<std::string> RowTexts(Object* list, LONG row);
std::vector<std::string> TreeRowTexts(Object* tree, LONG row);

// A tree read where it stands, for a backend that shows its entries without
// copying them: children by place (list null: the root level), the parent
// (null at the root level) and a node's place among its siblings, none of
// them walking the tree; the texts of one entry (null: the title row).
LONG TreeChildCount(Object* tree, APTR list);
APTR TreeChildAt(Object* tree, APTR list, LONG index);
APTR TreeParentOf(Object* tree, APTR node);
LONG TreeIndexOf(Object* tree, APTR node);
std::vector<std::string> TreeEntryTexts(Object* tree, APTR node);

// What changed in a tree's entries since a watching backend last asked: one
// entry inserted (node, under parent at index), one removed (it was at index
// under parent; it is gone), a list opened or closed (node), or Everything
// (several changes, or changes while the tree was quiet).
struct TreeChange {
    enum Kind { None, Inserted, Removed, Opened, Closed, Everything };
    Kind kind = None;
    APTR node = nullptr;
    APTR parent = nullptr;
    LONG index = 0;
};
void WatchTreeChanges(Object* tree, bool watch);
TreeChange TakeTreeChange(Object* tree);
// The object behind a list image handle (MUIM_List_CreateImage).
Object* ListImageObject(APTR handle);

// The object whose box holds the window point, deepest first; null for none.
Object* ObjectAt(Object* windowObject, int x, int y);
// The window's surface (null while it is closed).
RastPort* WindowRastPort(Object* windowObject);
Window* WindowStruct(Object* windowObject);

// ---------------------------------------------------------------- settings folders
// Where MUIM_Application_Save/Load keep the objects' values: "ENV:" is a
// folder for this session, "ENVARC:" one that lasts. PENUMBRIX_ENV_DIR and
// PENUMBRIX_ENVARC_DIR override them (tests).
std::string EnvDirectory();
std::string EnvArcDirectory();

} // namespace mui
