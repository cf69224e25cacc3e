/*
 * Asks the user for a drawing file and passes the chosen path to the object that wanted it.
 * AskForDrawingFile turns the mode and a suggested name into a setup, runs the system requester
 * while the application sleeps, and joins the answer into one path. FileRequest adds the sending
 * step; callers that must know whether a file was chosen use AskForDrawingFile directly.
 */
#include "app/FileRequest.h"

#include "app/Application.h"
#include "ui/Catalog.h"
#include "ui/PrivateIds.h"
#include "platform/Asl.h"
#include "platform/Dos.h"

namespace {

// Catalog ids of the requester titles and the new drawing's name.
enum : int32_t {
    TXT_UNNAMED = 14,
    TXT_OPEN_DRAWING = 131,
    TXT_OPEN_DRAWING_NEW_WINDOW = 132,
    TXT_SAVE_DRAWING = 133,
};

bool IsKnownMode(int32_t mode)
{
    return mode == FILEREQ_OPEN || mode == FILEREQ_SAVE_AS || mode == FILEREQ_OPEN_NEW_WINDOW;
}

// Unknown modes would get the open title, but AskForDrawingFile has turned them away before.
int32_t TitleIdOf(int32_t mode)
{
    switch (mode) {
    case FILEREQ_SAVE_AS: return TXT_SAVE_DRAWING;
    case FILEREQ_OPEN_NEW_WINDOW: return TXT_OPEN_DRAWING_NEW_WINDOW;
    default: return TXT_OPEN_DRAWING;
    }
}

// A canvas offers the file its window shows; a new window offers the name
// of a new drawing.
std::string InitialTextFor(Object* target, int32_t mode)
{
    if (mode != FILEREQ_OPEN_NEW_WINDOW) {
        if (Object* window = _win(target)) {
            const char* title = reinterpret_cast<const char*>(XGET(window, MUIA_Window_Title));
            // The return copies the text into a string, so later title changes do not affect it.
            if (title && *title)
                return title;
        }
    }
    return GetString(TXT_UNNAMED);
}

// An object not attached to an application falls back to the global one.
Object* ApplicationOf(Object* target)
{
    Object* app = target ? _app(target) : nullptr;
    return app ? app : appObject;
}

void SendPath(Object* target, int32_t mode, const std::string& path)
{
    switch (mode) {
    case FILEREQ_OPEN: DoMethod(target, MUIM_Display_Load, path.c_str()); break;
    case FILEREQ_SAVE_AS: DoMethod(target, MUIM_Display_Save, path.c_str()); break;
    case FILEREQ_OPEN_NEW_WINDOW: DoMethod(target, MUIM_Application_OpenInNewWindow, path.c_str()); break;
    default: break;
    }
}

} // namespace

// A title "house.svg" gives that file and an empty drawer.
FileRequestSetup FileRequestSetupFor(int32_t mode, const std::string& initialText)
{
    FileRequestSetup setup;
    setup.title = GetString(TitleIdOf(mode));
    setup.file = FilePart(initialText.c_str());
    setup.drawer = DrawerOf(initialText);
    setup.saveMode = mode == FILEREQ_SAVE_AS;
    return setup;
}

// Drawer "Work:plans" and file "house.svg" give "Work:plans/house.svg".
std::string ChosenPath(const FileRequester& request, const std::string& initialDrawer)
{
    std::string path;
    if (!request.fr_Drawer.empty())
        path = request.fr_Drawer;
    else if (!GetCurrentDirName(path))
        path = initialDrawer;
    AddPart(path, request.fr_File);
    return path;
}

bool AskForDrawingFile(Object* target, int32_t mode, std::string& path)
{
    // Returning before the sleep below keeps sleep and wake paired.
    if (!target || !IsKnownMode(mode))
        return false;
    // Must outlive the requester call, which is given pointers into its strings.
    const FileRequestSetup setup = FileRequestSetupFor(mode, InitialTextFor(target, mode));
    Object* app = ApplicationOf(target);
    if (app)
        set(app, MUIA_Application_Sleep, TRUE);

    bool chosen = false;
    FileRequester* request = AllocAslRequestTags(ASL_FileRequest, ASLFR_TitleText, setup.title.c_str(),
                                                 ASLFR_InitialDrawer, setup.drawer.c_str(), ASLFR_InitialFile,
                                                 setup.file.c_str(), ASLFR_DoSaveMode, BOOL(setup.saveMode), TAG_DONE);
    if (request && AslRequest(request, nullptr)) {
        // The path is built before the requester, which holds the drawer and file, is freed.
        path = ChosenPath(*request, setup.drawer);
        chosen = true;
    }
    FreeAslRequest(request);

    // Waking comes before FileRequest sends the path, so a message shown by the load or save meets
    // an awake application.
    if (app)
        set(app, MUIA_Application_Sleep, FALSE);
    return chosen;
}

// The 0 says nothing about the outcome; a cancelled request looks the same.
IPTR FileRequest(Object* target, int32_t mode)
{
    std::string path;
    if (AskForDrawingFile(target, mode, path))
        SendPath(target, mode, path);
    return 0;
}
