// Popstring.mui (a string with a pop-up button), Popobject.mui (pops up an
// object in a window of its own), Poplist.mui (a list of texts) and
// Popasl.mui (the file requester).
#include "platform/Asl.h"
#include "platform/Dos.h"
#include "platform/GroupClass.h"
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace {

// Implements a family of pop-up classes over one shared state struct, which belongs to the
// Popstring class and is reached from the subclasses through Pop(). Creation runs from subclass to
// base: Popstring puts string and button into a horizontal group and constructs the struct, then
// each subclass fills in its own fields. Releasing the button sends MUIM_Popstring_Open, and
// PopDispatcher picks the way to open by PopKind: a hook, a window around an object, or the file
// requester. The isOpen flag ties opening and closing together. The pop-up object has one owner at
// a time, first the Popobject and later its window.
struct PopData {
    Object* string = nullptr;
    Object* button = nullptr;
    Hook* openHook = nullptr;
    Hook* closeHook = nullptr;
    bool isOpen = false;
    // Popobject
    Object* object = nullptr;
    Object* window = nullptr;
    Hook* strObjHook = nullptr;
    Hook* objStrHook = nullptr;
    Hook* windowHook = nullptr;
    // Poplist
    Object* list = nullptr;
    // Popasl
    std::string title;
};

// Tells the shared PopDispatcher which class called it. Object and List open and close in the same
// way; String and Asl part at opening.
enum class PopKind { String, Object, List, Asl };

// Looks the data up under PopstringClass(), whatever the object's real class is. The subclasses
// are registered with a data size of 0, so using their own class pointer here would not find the
// struct.
PopData* Pop(Object* obj)
{
    return Data<PopData>(PopstringClass(), obj);
}

IPTR PopstringNew(IClass* cl, Object* obj, opSet* msg)
{
    TagItem* tags = msg->ops_AttrList;
    auto* string = reinterpret_cast<Object*>(GetTagData(MUIA_Popstring_String, 0, tags));
    auto* button = reinterpret_cast<Object*>(GetTagData(MUIA_Popstring_Button, 0, tags));
    // A missing string or button becomes TAG_IGNORE, which keeps the array's shape fixed without
    // adding an empty child. The caller's tags follow through TAG_MORE.
    TagItem kids[] = {{MUIA_Group_Horiz, TRUE},
                      {string ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), reinterpret_cast<IPTR>(string)},
                      {button ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), reinterpret_cast<IPTR>(button)},
                      {MUIA_Group_Spacing, 1},
                      {TAG_MORE, reinterpret_cast<IPTR>(tags)}};
    opSet withKids{OM_NEW, kids, nullptr};
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withKids)));
    if (!created)
        return 0;
    PopData* d = Construct<PopData>(cl, created);
    d->string = string;
    d->button = button;
    d->openHook = reinterpret_cast<Hook*>(GetTagData(MUIA_Popstring_OpenHook, 0, tags));
    d->closeHook = reinterpret_cast<Hook*>(GetTagData(MUIA_Popstring_CloseHook, 0, tags));
    // Pressed turning FALSE means that the button was let go, so the pop-up opens on release. The
    // 1 is the number of values that follow for the notification, here just the method ID.
    if (button)
        DoMethod(button, MUIM_Notify, MUIA_Pressed, FALSE, created, 1, MUIM_Popstring_Open);
    return reinterpret_cast<IPTR>(created);
}

// The caller must pass the Popstring class as cl, as PopDispatcher does. The data lookup depends
// on it, and attributes not listed here then go straight on to the group class.
IPTR PopGet(IClass* cl, Object* obj, opGet* msg)
{
    PopData* d = Data<PopData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    case MUIA_Popstring_String: *store = reinterpret_cast<IPTR>(d->string); return TRUE;
    case MUIA_Popstring_Button: *store = reinterpret_cast<IPTR>(d->button); return TRUE;
    case MUIA_Popobject_Object: *store = reinterpret_cast<IPTR>(d->object); return TRUE;
    case MUIA_Popasl_Active: *store = d->isOpen; return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// Popobject: the pop-up window is made on first use and joins the
// application while it is open.
Object* PopupWindow(Object* obj, PopData* d)
{
    if (!d->window && d->object) {
        // As root object the pop-up object now belongs to the window, which changes what
        // OM_DISPOSE has to release. The window is kept after closing and used again at the next
        // opening.
        d->window = MUI_NewObject(MUIC_Window, MUIA_Window_Borderless, TRUE, MUIA_Window_RootObject, d->object, TAG_DONE);
        if (!d->window)
            d->object = nullptr;   // disposed of with the window that failed
    }
    (void)obj;
    return d->window;
}

IPTR PopobjectOpen(Object* obj, PopData* d)
{
    if (d->isOpen)
        return TRUE;
    // This hook can prepare the object from the string before anything is shown. If it returns 0
    // the opening is called off, with no window made and isOpen still false.
    if (d->strObjHook && !CallHookPkt(d->strObjHook, d->object, d->string))
        return FALSE;
    Object* window = PopupWindow(obj, d);
    Object* app = MUI_ApplicationOf(obj);
    if (!window || !app)
        return FALSE;
    // A window must belong to an application before it can open, so it joins first. The window
    // hook then runs between joining and opening and can still set the window up before it
    // appears.
    DoMethod(app, OM_ADDMEMBER, window);
    d->isOpen = true;
    if (d->windowHook)
        CallHookPkt(d->windowHook, d->object, window);
    set(window, MUIA_Window_Open, TRUE);
    return TRUE;
}

IPTR PopobjectClose(Object* obj, PopData* d, bool success)
{
    if (!d->isOpen)
        return 0;
    // Cleared before the hook runs, so a hook that closes the pop-up again returns at the check
    // above and is not called twice.
    d->isOpen = false;
    // The object's value is carried back to the string only when the caller reports success; a
    // cancelled pop-up leaves the string alone.
    if (success && d->objStrHook)
        CallHookPkt(d->objStrHook, d->object, d->string);
    if (Object* app = MUI_ApplicationOf(d->window))
        DoMethod(app, OM_REMMEMBER, d->window);
    (void)obj;
    return 0;
}

IPTR PopaslOpen(Object* obj, PopData* d)
{
    std::string contents = d->string ? TextOf(XGET(d->string, MUIA_String_Contents)) : "";
    // Both strings must outlive the allocation call below, which receives pointers into them. For
    // contents "Work:Pics/a.png" the file field starts as "a.png", because FilePart points at the
    // part after the last separator.
    std::string drawer = DrawerOf(contents);
    FileRequester* request = AllocAslRequestTags(ASL_FileRequest, ASLFR_TitleText, d->title.c_str(),
                                                 ASLFR_InitialDrawer, drawer.c_str(), ASLFR_InitialFile,
                                                 FilePart(contents.c_str()), TAG_DONE);
    if (!request)
        return FALSE;
    // The flag is true just while the requester is up, which is what MUIA_Popasl_Active reports. A
    // failed allocation has returned before this, so neither the flag nor the sleep state needs
    // undoing.
    d->isOpen = true;
    Object* app = MUI_ApplicationOf(obj);
    if (app)
        set(app, MUIA_Application_Sleep, TRUE);
    // This call blocks until the user answers. The application sleeps meanwhile, and is woken
    // whether a file was chosen or not.
    BOOL chosen = AslRequest(request, nullptr);
    if (app)
        set(app, MUIA_Application_Sleep, FALSE);
    d->isOpen = false;
    if (chosen && d->string) {
        // The path is joined before the requester is freed, as fr_Drawer and fr_File belong to it.
        // Cancelling skips this block and keeps the old contents. Setting the acknowledge
        // attribute afterwards makes a choice look like Return pressed in the string, so
        // notifications on it fire.
        std::string path = JoinPath(request->fr_Drawer, request->fr_File);
        set(d->string, MUIA_String_Contents, path.c_str());
        set(d->string, MUIA_String_Acknowledge, XGET(d->string, MUIA_String_Contents));
    }
    FreeAslRequest(request);
    return chosen;
}

IPTR PopDispatcher(IClass* cl, Object* obj, Msg msg, PopKind kind)
{
    switch (msg->MethodID) {
    // The Popstring class replaces cl here because PopGet finds the data through it, even when a
    // subclass dispatcher made the call.
    case OM_GET: return PopGet(PopstringClass(), obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Popstring_Open: {
        PopData* d = Pop(obj);
        if (kind == PopKind::Asl)
            return PopaslOpen(obj, d);
        if (kind == PopKind::Object || kind == PopKind::List)
            return PopobjectOpen(obj, d);
        // For a plain Popstring the hook does the opening, and its result decides whether the
        // pop-up counts as open. Without a hook the flag keeps its value and is returned as it is.
        if (d->openHook)
            d->isOpen = CallHookPkt(d->openHook, obj, d->string) != 0;
        return d->isOpen;
    }
    case MUIM_Popstring_Close: {
        PopData* d = Pop(obj);
        bool success = reinterpret_cast<MUIP_Popstring_Close*>(msg)->result != 0;
        if (kind == PopKind::Object || kind == PopKind::List)
            return PopobjectClose(obj, d, success);
        // The close hook runs only for a pop-up that is open, and before the flag is cleared, so
        // closing twice calls it once.
        if (d->isOpen && d->closeHook)
            CallHookPkt(d->closeHook, obj, d->string);
        d->isOpen = false;
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR PopstringDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return PopstringNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        Destroy<PopData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    default: return PopDispatcher(cl, obj, msg, PopKind::String);
    }
}

IPTR PopobjectDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        auto* object = reinterpret_cast<Object*>(GetTagData(MUIA_Popobject_Object, 0, tags));
        // A tag that is present with a null value means that creating the nested object failed.
        // String and button are disposed of here because the superclass, which would have taken
        // them over, is never called. When the tag is absent, creation goes on without an object.
        if (FindTagItem(MUIA_Popobject_Object, tags) && !object) {
            DisposeObject(reinterpret_cast<Object*>(GetTagData(MUIA_Popstring_String, 0, tags)));
            DisposeObject(reinterpret_cast<Object*>(GetTagData(MUIA_Popstring_Button, 0, tags)));
            return 0;
        }
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created) {
            // The superclass does not take this object as a child, so it has to be released here
            // when creation fails.
            DisposeObject(object);
            return 0;
        }
        PopData* d = Pop(created);
        d->object = object;
        d->strObjHook = reinterpret_cast<Hook*>(GetTagData(MUIA_Popobject_StrObjHook, 0, tags));
        d->objStrHook = reinterpret_cast<Hook*>(GetTagData(MUIA_Popobject_ObjStrHook, 0, tags));
        d->windowHook = reinterpret_cast<Hook*>(GetTagData(MUIA_Popobject_WindowHook, 0, tags));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE: {
        PopData* d = Pop(obj);
        // Once the window exists it owns the object as its root, and disposing of both would free
        // the object twice. Before the first opening there is no window, so the object is released
        // directly.
        if (d->window) {
            if (Object* app = MUI_ApplicationOf(d->window))
                DoMethod(app, OM_REMMEMBER, d->window);
            DisposeObject(d->window);
        } else {
            DisposeObject(d->object);
        }
        d->window = d->object = nullptr;
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return PopDispatcher(cl, obj, msg, PopKind::Object);
    }
}

IPTR PoplistDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        IPTR array = GetTagData(MUIA_Poplist_Array, 0, m->ops_AttrList);
        Object* list = MUI_NewObject(MUIC_List, MUIA_List_SourceArray, array, MUIA_List_ConstructHook,
                                     MUIV_List_ConstructHook_String, MUIA_List_DestructHook,
                                     MUIV_List_DestructHook_String, TAG_DONE);
        TagItem tags[] = {{MUIA_Popobject_Object, reinterpret_cast<IPTR>(list)}, {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withList{OM_NEW, tags, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withList)));
        if (created) {
            Pop(created)->list = list;
            ListShowEveryEntry(list);
        }
        return reinterpret_cast<IPTR>(created);
    }
    case MUIM_Poplist_Choose: {
        // The chosen text goes into the string and is taken at once, as if
        // acknowledged: a pick is the user's whole answer.
        PopData* d = Pop(obj);
        LONG index = static_cast<LONG>(reinterpret_cast<MUIP_Poplist_Choose*>(msg)->index);
        APTR entry = nullptr;
        DoMethod(d->list, MUIM_List_GetEntry, index, &entry);
        if (d->list)
            set(d->list, MUIA_List_Active, index);
        PopobjectClose(obj, d, false);
        if (entry && d->string) {
            set(d->string, MUIA_String_Contents, static_cast<const char*>(entry));
            set(d->string, MUIA_String_Acknowledge, XGET(d->string, MUIA_String_Contents));
        }
        return entry != nullptr;
    }
    default: return PopDispatcher(cl, obj, msg, PopKind::List);
    }
}

IPTR PopaslDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        // The title is copied into the shared struct, since it is needed at each opening, long
        // after the creation tags are gone.
        if (created)
            Pop(created)->title = TextOf(GetTagData(ASLFR_TitleText, 0, reinterpret_cast<opSet*>(msg)->ops_AttrList));
        return reinterpret_cast<IPTR>(created);
    }
    return PopDispatcher(cl, obj, msg, PopKind::Asl);
}

} // namespace

namespace mui {
namespace internal {

IClass* PopstringClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Popstring, GroupClass(), sizeof(PopData), PopstringDispatcher);
    return cl;
}

IClass* PopobjectClass()
{
    // The size is 0 because the state lies in the Popstring part of the object. Asking for the
    // superclass here makes it first, so creating Poplist brings up Popobject, Popstring and the
    // group class in turn.
    static IClass* cl = MakeBuiltinClass(MUIC_Popobject, PopstringClass(), 0, PopobjectDispatcher);
    return cl;
}

IClass* PoplistClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Poplist, PopobjectClass(), 0, PoplistDispatcher);
    return cl;
}

IClass* PopaslClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Popasl, PopstringClass(), 0, PopaslDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
