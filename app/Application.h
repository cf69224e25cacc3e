#pragma once

#include <cstdint>

#include "platform/Mui.h"

class GL_Object;
class GL_Project;
class RenderBuffer;

// Application (class "Application" on Application.mui): the one application
// object of the program. It owns the tool window, the object window, the
// settings window and the about window, counts the open drawing windows and
// asks to quit when the last one closes, carries out the menu commands that
// concern no single drawing, knows the active canvas and passes the selected
// object between canvas and object window, renders drawings for the
// canvases into their buffers, and passes the object window's methods on to
// it (MUIM_ObjectWindow_RefreshTree ... _GetTemplate; 0 without an object
// window).
//
// Attributes and methods (ids in ui/PrivateIds.h):
//   MUIA_Application_ToolWindow, _ObjectWindow (set): the windows it serves.
//   MUIA_Application_ActiveDisplay (set, get): the canvas of the drawing
//     window activated last. Setting another one rebuilds the object tree
//     from its drawing and points the style panel's refresh at it; setting
//     the same one again does nothing.
//   MUIA_Application_SelectedObject (set): given, without notification, to
//     the object window and to the active canvas.
//   MUIM_Application_ShowToolOptions (bar or null): the tool window shows
//     that option bar, or closes.
//   MUIM_Application_MenuCommand (code): see MenuCommand below.
//   MUIM_Application_AddDisplayWindow (window): adds, opens and refreshes it.
//   MUIM_Application_DisplayWindowClosed (window): counts it closed; the
//     last one ends the input loop.
//   MUIM_Application_OpenInNewWindow (path): a new drawing window loads it.
//   MUIM_Application_ActivateDisplay: the active canvas's window is activated.
//   MUIM_Application_CloseWindow (window): closes it.
//   MUIM_Application_AllocBuffers (width, height), MUIM_Application_Render
//     (canvas, project, object, mode): the render compose road (app/RenderCompose.h).

// The version text, in the form the system's version command looks for.
extern const char versionText[];
// The title screens show while one of the program's windows is active: the
// product, its version and the copyright notice.
const char* ScreenTitle();

// The one application object; null before start-up made it and after it
// was disposed of.
extern Object* appObject;
// The screen the tool window opened on; its size sizes every canvas's
// render buffer.
extern Screen* defaultScreen;

// Command codes: the user data of the menu items. The application carries
// out ABOUT, NEW, OPEN_NEW_WINDOW, QUIT, SETTINGS and MUI_SETTINGS; the canvas
// of the drawing window whose menu was used carries out OPEN, SAVE, SAVE_AS
// and EXPORT_PNG. 1 and 10 are the menu titles.
enum MenuCommand : int32_t {
    MENUCMD_PROJECT_TITLE = 1,
    MENUCMD_ABOUT = 2,
    MENUCMD_NEW = 3,
    MENUCMD_OPEN = 4,
    MENUCMD_OPEN_NEW_WINDOW = 5,
    MENUCMD_SAVE = 6,
    MENUCMD_SAVE_AS = 7,
    MENUCMD_EXPORT_PNG = 8,
    MENUCMD_QUIT = 9,
    MENUCMD_SETTINGS_TITLE = 10,
    MENUCMD_SETTINGS = 11,
    MENUCMD_MUI_SETTINGS = 12,
};

// The two menu tables, filled from the catalog on first use and kept for
// the run: the application's own (shown by the tool, object and settings
// windows) and that of every drawing window. Ready for
// MUI_MakeObject(MUIO_MenustripNM, table, 1).
const NewMenu* AppMenuStrip();
const NewMenu* WindowMenuStrip();
// Fill the tables now (start-up does it before the classes are made).
void BuildAppMenu();
void BuildWindowMenu();

struct ApplicationData {
    Object* toolWindow;
    Object* objectWindow;
    Object* aboutWindow;
    Object* prefsWindow;
    Object* activeDisplay;
    int32_t displayWindowCount;
    RenderBuffer* belowBuffer;
    RenderBuffer* aboveBuffer;
    RenderBuffer* objectBuffer;
};

// The instance data of an object of the Application class, null for any
// other object. Start-up fills in the about and settings windows through it.
ApplicationData* ApplicationDataOf(Object* application);

// A window id from four characters, as windows keep their places by id:
// WindowId("MAIN").
constexpr ULONG WindowId(const char (&id)[5])
{
    return (ULONG(UBYTE(id[0])) << 24) | (ULONG(UBYTE(id[1])) << 16) | (ULONG(UBYTE(id[2])) << 8) | ULONG(UBYTE(id[3]));
}

// A new drawing window whose canvas buffer has the size of defaultScreen;
// null when it cannot be made.
Object* NewDisplayWindow();

// Message layouts of the application's methods.
struct MUIP_Application_ShowToolOptions {
    IPTR MethodID;
    Object* bar;
};
struct MUIP_Application_MenuCommand {
    IPTR MethodID;
    IPTR code;
};
struct MUIP_Application_Window {
    IPTR MethodID;
    Object* window;
};
struct MUIP_Application_OpenInNewWindow {
    IPTR MethodID;
    const char* path;
};

// Makes the class; registered as "Application" (app/ClassTable.h).
MUI_CustomClass* CreateApplicationClass();
