// Application.mui: owns the windows, runs the input rounds (pushed methods,
// return ids), keeps the active window, and saves and loads the values of
// every object with an object id.
#include "platform/MuiInternal.h"
#include "platform/WindowData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace mui::internal;

namespace {

// Runs the application object from one dispatcher over one AppData record: it adopts windows,
// passes attribute changes on to them and works off queued calls and return ids. An input round
// pumps the backend, then runs the calls queued so far, then hands out at most one id, so an id
// queued by one of those calls can leave in the same round. Saving gathers values by sending
// MUIM_Export down the windows, adds the remembered window boxes and writes text lines; loading
// reads them back and sends MUIM_Import. Windows report activation and boxes through the internal
// functions near the end.
constexpr size_t kMaxPushedWords = 64;

// Only the words of the message are copied. A pointer among the arguments must stay valid until
// the round that runs the call.
struct PushedCall {
    Object* target;
    std::vector<IPTR> message;
};

struct AppData {
    std::string title, version, copyright, author, base, description;
    Object* menustrip = nullptr;
    IPTR menuAction = 0;
    // Sleep requests nest, and the backend hears only of the step away from zero and the step back
    // to it.
    int sleepCount = 0;
    std::deque<ULONG> returnIDs;
    std::deque<PushedCall> pushed;
    Object* activeWindow = nullptr;
    // Keyed by window id. Entries come from windows and from loaded settings, so the box of a
    // window that was not opened this session is still written by the next save.
    std::map<ULONG, IBox> windowBoxes;
};

// Reaches the record where no class pointer is at hand. The object must be an application, since
// nothing here checks it.
AppData* App(Object* app)
{
    return Data<AppData>(ApplicationClass(), app);
}

bool AddWindow(Object* app, Object* window)
{
    if (!IsA(window, WindowClass()))
        return false;
    // A window has one parent at a time, so it leaves its old family before it joins this one.
    if (window->o_Runtime->parent)
        FamilyUnlink(window);
    FamilyAppend(app, window);
    return true;
}

// Shared by creation and OM_SET. Texts are copied into the record, so the caller's buffers may go
// afterwards, and a null text is stored as an empty one.
void ParseAppTag(Object* app, AppData* d, const TagItem* tag)
{
    const char* text = reinterpret_cast<const char*>(tag->ti_Data);
    switch (tag->ti_Tag) {
    case MUIA_Application_Title: d->title = text ? text : ""; break;
    case MUIA_Application_Version: d->version = text ? text : ""; break;
    case MUIA_Application_Copyright: d->copyright = text ? text : ""; break;
    case MUIA_Application_Author: d->author = text ? text : ""; break;
    case MUIA_Application_Base: d->base = text ? text : ""; break;
    case MUIA_Application_Description: d->description = text ? text : ""; break;
    case MUIA_Application_Menustrip:
        d->menustrip = reinterpret_cast<Object*>(tag->ti_Data);
        // The application becomes the parent of the strip and disposes of it in AppDispose.
        SetParent(d->menustrip, app);
        break;
    case MUIA_Application_MenuAction: d->menuAction = tag->ti_Data; break;
    default: break;
    }
}

IPTR AppNew(IClass* cl, Object* obj, opSet* msg)
{
    mui::ChooseBackend();
    // The windows are collected before the superclass runs, so that the failure path knows what it
    // has to dispose of.
    std::vector<Object*> windows;
    bool failed = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag != MUIA_Application_Window)
            continue;
        // A zero here means that the window could not be created. The application then fails as a
        // whole instead of starting without it.
        if (tag->ti_Data)
            windows.push_back(reinterpret_cast<Object*>(tag->ti_Data));
        else
            failed = true;
    }
    Object* created = failed ? nullptr : reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created) {
        // The caller handed over its windows and menu strip in the tag list, so a failed creation
        // has to dispose of them here.
        for (Object* w : windows)
            DisposeObject(w);
        DisposeObject(reinterpret_cast<Object*>(GetTagData(MUIA_Application_Menustrip, 0, msg->ops_AttrList)));
        return 0;
    }
    // The record can be built only once the superclass has made the object, hence the second pass
    // over the tags.
    AppData* d = Construct<AppData>(cl, created);
    state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state))
        ParseAppTag(created, d, tag);
    for (Object* w : windows)
        AddWindow(created, w);
    return reinterpret_cast<IPTR>(created);
}

IPTR AppDispose(IClass* cl, Object* obj, Msg msg)
{
    AppData* d = Data<AppData>(cl, obj);
    // All windows close before the first one is disposed of, while the family and AppData still
    // exist for whatever closing them reports back.
    for (Object* w : Children(obj))
        SetAttrs(w, MUIA_Window_Open, FALSE, TAG_DONE);
    for (Object* w : Children(obj)) {
        FamilyUnlink(w);
        DisposeObject(w);
    }
    DisposeObject(d->menustrip);
    // Comes after the windows and the menu strip, because the strip's pointer lives in this
    // record.
    Destroy<AppData>(cl, obj);
    return DoSuperMethodA(cl, obj, msg);
}

IPTR AppSet(IClass* cl, Object* obj, opSet* msg)
{
    AppData* d = Data<AppData>(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_Application_Sleep) {
            bool wasSleeping = d->sleepCount > 0;
            // Two TRUE and two FALSE requests take the count through 1, 2, 1 and 0, and the
            // backend is called on the first and the last. A FALSE at zero leaves it at zero.
            d->sleepCount += tag->ti_Data ? 1 : (d->sleepCount > 0 ? -1 : 0);
            if (wasSleeping != (d->sleepCount > 0))
                mui::CurrentBackend().ApplicationSleep(obj, d->sleepCount > 0);
        } else {
            ParseAppTag(obj, d, tag);
        }
    }
    // The program's own attributes set on the application reach every
    // window and, through its root, every member.
    for (Object* w : Children(obj))
        ForwardSet(w, msg->ops_AttrList);
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR AppGet(IClass* cl, Object* obj, opGet* msg)
{
    AppData* d = Data<AppData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    // Answers a pointer into the stored string, which holds only until that attribute is set again
    // or the application is disposed of.
    auto str = [store](const std::string& s) { *store = reinterpret_cast<IPTR>(s.c_str()); return TRUE; };
    switch (msg->opg_AttrID) {
    case MUIA_Application_WindowList: *store = reinterpret_cast<IPTR>(&obj->o_Runtime->children); return TRUE;
    case MUIA_Application_MenuAction: *store = d->menuAction; return TRUE;
    case MUIA_Application_Sleep: *store = d->sleepCount > 0; return TRUE;
    case MUIA_Application_Menustrip: *store = reinterpret_cast<IPTR>(d->menustrip); return TRUE;
    case MUIA_Application_Title: return str(d->title);
    case MUIA_Application_Version: return str(d->version);
    case MUIA_Application_Copyright: return str(d->copyright);
    case MUIA_Application_Author: return str(d->author);
    case MUIA_Application_Base: return str(d->base);
    case MUIA_Application_Description: return str(d->description);
    case MUIA_Application_Active: *store = d->activeWindow != nullptr; return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

IPTR RunPushed(Object* app)
{
    // Only what was pushed before this round: methods pushed by these calls
    // wait for the next one.
    std::deque<PushedCall> round;
    round.swap(App(app)->pushed);
    for (PushedCall& call : round) {
        // A pushed call may dispose of the application. The round is a local queue, so the loop
        // can stop without touching AppData.
        if (!IsAlive(app))
            return 0;
        RunMessage(call.target, call.message);
    }
    return 0;
}

IPTR AppNewInput(Object* obj, MUIP_Application_NewInput* msg)
{
    ULONG signals = mui::CurrentBackend().PumpInput(obj);
    RunPushed(obj);
    AppData* d = App(obj);
    // Calls pushed during this round are still waiting. With no signals to wait for, the caller's
    // loop comes straight back instead of sleeping on them.
    if (!d->pushed.empty())
        signals = 0;
    if (msg->signal)
        *msg->signal = signals;
    if (d->returnIDs.empty())
        return 0;
    // Ids leave in the order they came, one a call: with 5 and 7 queued, three calls answer 5, 7
    // and 0, where 0 also means that nothing is queued.
    ULONG id = d->returnIDs.front();
    d->returnIDs.pop_front();
    return id;
}

IPTR AppPushMethod(Object* obj, Msg msg)
{
    // Words: method id, target, count, then the method and its arguments.
    const IPTR* words = reinterpret_cast<const IPTR*>(msg);
    size_t count = words[2];
    // The count covers the method id and its arguments, not the target or itself. A method with
    // two arguments has count 3 and takes words[3] to words[5]. The limit bounds how far the
    // caller's message is read: 64 words pass, 65 are refused.
    if (count == 0 || count > kMaxPushedWords)
        return FALSE;
    PushedCall call;
    call.target = reinterpret_cast<Object*>(words[1]);
    call.message.reserve(count);
    for (size_t i = 0; i < count; ++i)
        call.message.push_back(words[3 + i]);
    App(obj)->pushed.push_back(std::move(call));
    return TRUE;
}

// The name is either one of two special values or a pointer to a path, which is used as it stands.
// AppLoad passes its own constants through here too, so the Load and Save values must agree.
std::string SettingsPath(Object* app, IPTR name)
{
    std::string base = App(app)->base.empty() ? "application" : App(app)->base;
    if (static_cast<LONG>(name) == MUIV_Application_Save_ENV)
        return mui::EnvDirectory() + "/" + base + ".prefs";
    if (static_cast<LONG>(name) == MUIV_Application_Save_ENVARC)
        return mui::EnvArcDirectory() + "/" + base + ".prefs";
    return reinterpret_cast<const char*>(name);
}

bool MakeDirectories(const std::string& path)
{
    // Makes each leading part in turn, as mkdir creates one level only: "/a/b" gives "/a" and then
    // "/a/b". Starting at 1 keeps a leading slash from yielding an empty part. A level that exists
    // already is no failure.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// The settings file holds one value a line, so a line break inside a value must not reach it.
// Backslashes are doubled to keep a typed backslash and n apart from an escaped line break.
std::string Escape(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. Before any character but
        // n, the backslash is dropped and the character stays.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            out += value[i] == 'n' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
    return out;
}

IPTR AppSave(Object* obj, MUIP_Application_Save* msg)
{
    MUI_Dataspace space;
    AppData* d = App(obj);
    for (const auto& [id, box] : d->windowBoxes) {
        space.windows[id] = std::to_string(box.Left) + " " + std::to_string(box.Top) + " " + std::to_string(box.Width) +
                            " " + std::to_string(box.Height);
    }
    // Goes through the application's own dispatcher, so the superclass and every window add their
    // values to the same dataspace.
    DoMethod(obj, MUIM_Export, &space);
    std::string path = SettingsPath(obj, reinterpret_cast<IPTR>(msg->name));
    size_t slash = path.rfind('/');
    // A bare file name, or one directly under the root, has no folder to make.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
        std::fprintf(stderr, "Cannot make the settings folder for %s\n", path.c_str());
        return FALSE;
    }
    std::string temp = path + ".new";
    {
        // The stream lives in this inner block so that it is flushed and closed before the rename.
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [id, value] : space.values)
            out << "v " << id << ' ' << Escape(value) << '\n';
        for (const auto& [id, value] : space.windows)
            out << "w " << id << ' ' << value << '\n';
        if (!out.good()) {
            std::fprintf(stderr, "Cannot write the settings file %s\n", path.c_str());
            std::remove(temp.c_str());
            return FALSE;
        }
    }
    // Written beside and renamed, so a failed write never leaves half a file.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "Cannot write the settings file %s\n", path.c_str());
        std::remove(temp.c_str());
        return FALSE;
    }
    return TRUE;
}

bool ReadSettings(const std::string& path, MUI_Dataspace& space)
{
    std::ifstream in(path);
    // Only a file that cannot be opened counts as not found. An empty one is found, so AppLoad
    // does not fall back for it.
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        unsigned long id = 0;
        // A line without a kind and a numeric id is skipped, and reading goes on with the next.
        if (!(fields >> kind >> id))
            continue;
        std::string rest;
        std::getline(fields, rest);
        // Removes just the one separator AppSave wrote, so a value that begins with spaces keeps
        // them.
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        if (kind == "v")
            space.values[static_cast<ULONG>(id)] = Unescape(rest);
        else if (kind == "w")
            space.windows[static_cast<ULONG>(id)] = rest;
    }
    return true;
}

IPTR AppLoad(Object* obj, MUIP_Application_Load* msg)
{
    MUI_Dataspace space;
    IPTR name = reinterpret_cast<IPTR>(msg->name);
    bool found = ReadSettings(SettingsPath(obj, name), space);
    // The session's settings fall back to the lasting ones.
    if (!found && static_cast<LONG>(name) == MUIV_Application_Load_ENV)
        found = ReadSettings(SettingsPath(obj, static_cast<IPTR>(static_cast<intptr_t>(MUIV_Application_Load_ENVARC))), space);
    if (!found)
        return FALSE;
    AppData* d = App(obj);
    for (const auto& [id, value] : space.windows) {
        int l = 0, t = 0, w = 0, h = 0;
        // A box needs all four numbers and a positive size: "10 20 300 200" is taken, while "10 20
        // 0 200" is dropped and leaves an earlier entry for that id in place.
        if (std::sscanf(value.c_str(), "%d %d %d %d", &l, &t, &w, &h) == 4 && w > 0 && h > 0)
            d->windowBoxes[id] = IBox{static_cast<WORD>(l), static_cast<WORD>(t), static_cast<WORD>(w), static_cast<WORD>(h)};
    }
    // Sent after the boxes are stored, so a window that asks for its box while importing gets the
    // loaded one.
    DoMethod(obj, MUIM_Import, &space);
    return TRUE;
}

// With stopAtFirst, the first nonzero answer wins, the superclass being asked before the windows.
// Otherwise every window gets the message and the answers are combined with OR.
IPTR ForEachWindow(IClass* cl, Object* obj, Msg msg, bool stopAtFirst)
{
    IPTR result = DoSuperMethodA(cl, obj, msg);
    if (stopAtFirst && result)
        return result;
    for (Object* w : Children(obj)) {
        IPTR r = DoMethodA(w, msg);
        if (stopAtFirst && r)
            return r;
        result |= r;
    }
    return stopAtFirst ? 0 : result;
}

IPTR AppDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return AppNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return AppDispose(cl, obj, msg);
    case OM_SET: return AppSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return AppGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case OM_ADDMEMBER: return AddWindow(obj, reinterpret_cast<opMember*>(msg)->opam_Object);
    case OM_REMMEMBER: {
        Object* w = reinterpret_cast<opMember*>(msg)->opam_Object;
        if (!w || w->o_Runtime->parent != obj)
            return FALSE;
        // The window closes while it is still linked to the application. Once unlinked it is no
        // longer a child, so AppDispose will not dispose of it.
        SetAttrs(w, MUIA_Window_Open, FALSE, TAG_DONE);
        FamilyUnlink(w);
        return TRUE;
    }
    case MUIM_Application_NewInput: return AppNewInput(obj, reinterpret_cast<MUIP_Application_NewInput*>(msg));
    case MUIM_Application_Input: return AppNewInput(obj, reinterpret_cast<MUIP_Application_NewInput*>(msg));
    case MUIM_Application_ReturnID:
        // Ids are not merged: one that is queued twice is answered twice.
        App(obj)->returnIDs.push_back(static_cast<ULONG>(reinterpret_cast<MUIP_Application_ReturnID*>(msg)->retid));
        return 0;
    case MUIM_Application_PushMethod: return AppPushMethod(obj, msg);
    case MUIM_Application_Save: return AppSave(obj, reinterpret_cast<MUIP_Application_Save*>(msg));
    case MUIM_Application_Load: return AppLoad(obj, reinterpret_cast<MUIP_Application_Load*>(msg));
    case MUIM_Application_OpenConfigWindow: mui::CurrentBackend().OpenConfigWindow(obj); return 0;
    case MUIM_Application_AboutMUI:
    case MUIM_Application_CheckRefresh:
    case MUIM_Application_InputBuffered: return 0;
    case MUIM_FindUData:
    case MUIM_GetUData: return ForEachWindow(cl, obj, msg, true);
    case MUIM_SetUData:
    case MUIM_SetUDataOnce:
    case MUIM_Export:
    case MUIM_Import: return ForEachWindow(cl, obj, msg, false);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A variable that is set but empty counts as unset, so the callers go on to their next choice.
std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : "";
}

} // namespace

namespace mui {

// The program's own variable names the folder itself; the runtime folder gets a subfolder. The
// last resort carries the user id, because /tmp is shared between users.
std::string EnvDirectory()
{
    std::string dir = FromEnvironment("PENUMBRIX_ENV_DIR");
    if (!dir.empty())
        return dir;
    dir = FromEnvironment("XDG_RUNTIME_DIR");
    if (!dir.empty())
        return dir + "/penumbrix";
    return "/tmp/penumbrix-" + std::to_string(getuid());
}

std::string EnvArcDirectory()
{
    std::string dir = FromEnvironment("PENUMBRIX_ENVARC_DIR");
    if (!dir.empty())
        return dir;
    dir = FromEnvironment("XDG_CONFIG_HOME");
    if (!dir.empty())
        return dir + "/penumbrix";
    // With XDG_CONFIG_HOME unset and HOME at "/home/u", the result is "/home/u/.config/penumbrix".
    std::string home = FromEnvironment("HOME");
    return (home.empty() ? std::string("/tmp") : home) + "/.config/penumbrix";
}

void DeliverTick(Object* application)
{
    if (!IsA(application, internal::ApplicationClass()))
        return;
    Object* window = App(application)->activeWindow;
    Window* win = WindowStruct(window);
    // The tick carries the window's mouse position, so without a Window structure there is nothing
    // to deliver.
    if (!win)
        return;
    IntuiMessage m{};
    m.Class = IDCMP_INTUITICKS;
    m.Code = 0;
    m.MouseX = win->MouseX;
    m.MouseY = win->MouseY;
    internal::StampTime(m);
    DeliverInput(window, m);
}

namespace internal {

IClass* ApplicationClass()
{
    // Made on the first call and kept. The size given reserves room for AppData in each object,
    // which AppNew constructs and AppDispose destroys.
    static IClass* cl = MakeBuiltinClass(MUIC_Application, NotifyClass(), sizeof(AppData), AppDispatcher);
    return cl;
}

void ApplicationWindowActivated(Object* app, Object* windowObject, bool active)
{
    AppData* d = App(app);
    if (active) {
        Object* previous = d->activeWindow;
        // Stored before the previous window is told. When A gives way to B, A's own report of
        // deactivation then finds B recorded and does not clear it.
        d->activeWindow = windowObject;
        // The remembered pointer may outlive its window, so it is checked before use.
        if (previous && previous != windowObject && IsAlive(previous))
            SetAttrs(previous, MUIA_Window_Activate, FALSE, TAG_DONE);
    } else if (d->activeWindow == windowObject) {
        d->activeWindow = nullptr;
    }
}

Object* ApplicationActiveWindow(Object* app)
{
    return IsA(app, ApplicationClass()) ? App(app)->activeWindow : nullptr;
}

void ApplicationRememberWindowBox(Object* app, ULONG windowID, const IBox& box)
{
    App(app)->windowBoxes[windowID] = box;
}

// Leaves box untouched when nothing is remembered for the id, so a caller can fill in its default
// beforehand.
bool ApplicationRecallWindowBox(Object* app, ULONG windowID, IBox& box)
{
    AppData* d = App(app);
    auto it = d->windowBoxes.find(windowID);
    if (it == d->windowBoxes.end())
        return false;
    box = it->second;
    return true;
}

} // namespace internal
} // namespace mui
