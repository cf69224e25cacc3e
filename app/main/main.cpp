// Penumbrix: start-up, the input loop and the orderly shutdown.
//
// The program takes no arguments. It ends with 0, or with 20 when it cannot
// start; why it could not is written out first.
#include "app/Application.h"
#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "app/FontList.h"
#include "ui/PrivateIds.h"
#include "model/ModelHooks.h"
#include "panels/ObjectGUIGroup.h"
#include "app/PixelCopyHook.h"
#include "app/ProgramServices.h"
#include "platform/Cybergraphics.h"
#include "platform/Exec.h"
#include "platform/GtkBackend.h"
#include "platform/Mui.h"
#include "platform/WindowOverlays.h"
#include "tools/EditorHook.h"
#include "tools/StandardTools.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int RETURN_OK = 0;
constexpr int RETURN_FAIL = 20;

constexpr ULONG kMuiMasterVersion = 20;

Library* muiMasterBase = nullptr;

// The system libraries the program needs before anything else, and the
// version it needs of each.
struct NeededLibrary {
    const char* name;
    ULONG version;
};
constexpr NeededLibrary kSystemLibraries[] = {
    {"intuition.library", 39}, {"graphics.library", 39}, {"cybergraphics.library", 41},
    {"utility.library", 39},   {"locale.library", 38},   {"keymap.library", 37},
    {"datatypes.library", 39}, {"asl.library", 38},      {"timer.device", 0},
};
constexpr ULONG kFontconfigVersion = 1;

std::vector<Library*> systemLibraries;

void CloseSystemLibraries()
{
    for (Library* library : systemLibraries)
        CloseLibrary(library);
    systemLibraries.clear();
}

[[noreturn]] void Exit(int code)
{
    CloseLibrary(muiMasterBase);
    muiMasterBase = nullptr;
    CloseSystemLibraries();
    std::exit(code);
}

// Ends the program: with a message, written with a line end to standard
// output, the return code is 20; without one it is 0.
[[noreturn]] void Shutdown(Object* application, const char* message)
{
    if (application)
        MUI_DisposeObject(application);
    if (message) {
        std::fprintf(stdout, "%s\n", message);
        std::fflush(stdout);
    }
    Exit(message ? RETURN_FAIL : RETURN_OK);
}

// A start that got as far as the application object fails: everything made
// so far goes, in the order of the orderly shutdown.
[[noreturn]] void FailStart(const char* message)
{
    Object* application = appObject;
    appObject = nullptr;
    if (application)
        MUI_DisposeObject(application);
    DeleteClasses();
    CloseAppCatalog();
    CloseFontLibrary();
    Shutdown(nullptr, message);
}

[[noreturn]] void MissingLibrary(const char* text)
{
    // There is no window yet that could show a requester to anyone: the
    // terminal is told as well.
    std::fprintf(stderr, "Penumbrix: %s\n", text);
    MUI_Request(nullptr, nullptr, 0, nullptr, "Abort", "%s", text);
    Exit(RETURN_FAIL);
}

void OpenSystemLibraries()
{
    char text[128];
    for (const NeededLibrary& needed : kSystemLibraries) {
        Library* library = OpenLibrary(needed.name, needed.version);
        if (!library) {
            std::snprintf(text, sizeof text, "Need version %.10lu of %.32s", static_cast<unsigned long>(needed.version),
                          needed.name);
            MissingLibrary(text);
        }
        systemLibraries.push_back(library);
    }
    Library* fontconfig = OpenLibrary("fontconfig.library", kFontconfigVersion);
    if (!fontconfig) {
        std::snprintf(text, sizeof text, "Need version %.10ld of fontconfig.library", static_cast<long>(kFontconfigVersion));
        MissingLibrary(text);
    }
    systemLibraries.push_back(fontconfig);
}

// The program shows windows: with no display to show them on it says so
// instead of starting. PENUMBRIX_HEADLESS runs it without one, on the
// layer's own surfaces (for checking the start-up and the shutdown).
void RequireDisplay()
{
    const char* headless = std::getenv("PENUMBRIX_HEADLESS");
    if (headless && *headless)
        return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        std::fprintf(stderr, "Penumbrix needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                             "Start it from a desktop session (or under Xvfb).\n");
        Exit(RETURN_FAIL);
    }
    if (!mui::gtk::GtkAvailable()) {
        std::fprintf(stderr, "Penumbrix cannot open the display \"%s\".\n", (x11 && *x11) ? x11 : wayland);
        Exit(RETURN_FAIL);
    }
    // Starting GTK takes on the user's locale in every category; numbers
    // must keep '.' as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
}

void OpenMUI()
{
    muiMasterBase = OpenLibrary("muimaster.library", kMuiMasterVersion);
    if (!muiMasterBase)
        Shutdown(nullptr, "Failed to open muimaster.library.");
    RequireDisplay();
    CreateClasses();
    // The project's row in the object window shows the page panel.
    ObjectGUIGroup::RegisterPagePanelHook();
}

// What the layer and the model need before any window exists.
void ConnectServices()
{
    ConnectProgramServices();
}

Object* MakeAboutWindow()
{
    Object* about = MUI_NewObject(MUIC_Aboutbox, MUIA_Window_ID, WindowId("ABOU"), MUIA_Aboutbox_Credits,
                                  "A two-dimensional vector drawing program\nwith SVG files and PNG export.",
                                  TAG_DONE);
    if (about)
        DoMethod(about, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, about, 3, MUIM_Set, MUIA_Window_Open, FALSE);
    return about;
}

Object* MakeApplication(Object* menu, Object* about)
{
    IClass* cl = FindClass("Application");
    if (!cl) {
        MUI_DisposeObject(menu);
        MUI_DisposeObject(about);
        return nullptr;
    }
    return NewObject(cl, nullptr, MUIA_Application_Title, "Penumbrix ", MUIA_Application_Version, versionText,
                     MUIA_Application_Copyright, "\xa9 2026 The Penumbrix developers", MUIA_Application_Author,
                     "The Penumbrix developers", MUIA_Application_Base, "PENUMBRIX", MUIA_Application_Description,
                     "2D Drawing with SVG support", MUIA_Application_Menustrip, menu, MUIA_Application_Window, about,
                     TAG_DONE);
}

Object* NewOfClass(const char* name)
{
    IClass* cl = FindClass(name);
    return cl ? NewObject(cl, nullptr, TAG_DONE) : nullptr;
}

void OpenWithScreenTitle(Object* window)
{
    SetAttrs(window, MUIA_Window_Open, TRUE, MUIA_Window_ScreenTitle, ScreenTitle(), TAG_DONE);
}

// Steps 6 to 17 of the start: the application and its windows. Ends the
// program with 20 when something it cannot do without is missing.
void BuildApplication()
{
    Object* menu = MUI_MakeObject(MUIO_MenustripNM, AppMenuStrip(), 1);
    Object* about = MakeAboutWindow();
    appObject = MakeApplication(menu, about);
    if (!appObject)
        FailStart("Failed to create Application.");
    ApplicationData* data = ApplicationDataOf(appObject);
    data->aboutWindow = about;

    Object* toolWindow = NewOfClass("ToolWindow");
    if (!toolWindow)
        FailStart("Failed to create the tool window.");
    set(appObject, MUIA_Application_ToolWindow, toolWindow);
    DoMethod(appObject, OM_ADDMEMBER, toolWindow);

    Object* objectWindow = NewOfClass("ObjectWindow");
    if (!objectWindow)
        FailStart("Failed to create the object window.");
    set(appObject, MUIA_Application_ObjectWindow, objectWindow);

    DoMethod(appObject, MUIM_Notify, MUIA_Application_MenuAction, MUIV_EveryTime, appObject, 2,
             MUIM_Application_MenuCommand, MUIV_TriggerValue);
    DoMethod(appObject, OM_ADDMEMBER, objectWindow);
    OpenWithScreenTitle(toolWindow);
    OpenWithScreenTitle(objectWindow);

    if (Object* prefsWindow = NewOfClass("PrefsWindow")) {
        data->prefsWindow = prefsWindow;
        DoMethod(appObject, OM_ADDMEMBER, prefsWindow);
        set(prefsWindow, MUIA_Window_ScreenTitle, ScreenTitle());
        DoMethod(appObject, MUIM_Application_Load, MUIV_Application_Load_ENV);
    }

    defaultScreen = reinterpret_cast<Screen*>(XGET(toolWindow, MUIA_Window_Screen));
    if (!defaultScreen || defaultScreen->Width <= 0 || defaultScreen->Height <= 0)
        FailStart("Failed to find the screen to open the windows on.");
}

void OpenFirstDrawingWindow()
{
    Object* window = NewDisplayWindow();
    if (!window)
        FailStart("Failed to create the drawing window.");
    DoMethod(appObject, MUIM_Application_AddDisplayWindow, window);
    if (!XGET(window, MUIA_Window_Open))
        FailStart("Failed to open the drawing window.");
}

// Runs until the last drawing window closes or Ctrl-C arrives.
void RunInputLoop()
{
    ULONG signals = 0;
    for (;;) {
        if (static_cast<LONG>(DoMethod(appObject, MUIM_Application_NewInput, &signals)) ==
            MUIV_Application_ReturnID_Quit)
            return;
        if (signals) {
            signals = Wait(signals | SIGBREAKF_CTRL_C);
            if (signals & SIGBREAKF_CTRL_C)
                return;
        } else if (SetSignal(0, SIGBREAKF_CTRL_C) & SIGBREAKF_CTRL_C) {
            // Busy rounds never wait, so a Ctrl-C is looked for here too.
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    OpenSystemLibraries();
    ConnectServices();
    OpenAppCatalog(APP_CATALOG_NAME, APP_CATALOG_VERSION, APP_CATALOG_REVISION);
    std::setlocale(LC_NUMERIC, "C");
    BuildAppMenu();
    OpenMUI();
    BuildFontList();
    BuildApplication();
    OpenFirstDrawingWindow();
    RunInputLoop();

    MUI_DisposeObject(appObject);
    ObjectGUIGroup::DisposePagePanel();
    DeleteClasses();
    CloseAppCatalog();
    CloseFontLibrary();
    appObject = nullptr;
    Shutdown(nullptr, nullptr);
}
