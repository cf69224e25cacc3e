// The object system: classes, objects, dispatch, the root and Notify
// classes, family links and notifications.
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

using namespace mui::internal;

namespace {

// Instance data starts on this boundary, so a class may keep any standard scalar type in it.
constexpr ULONG kAlign = alignof(std::max_align_t);

// Rounds up to the next multiple: with an alignment of 16, 20 becomes 32 and 32 stays 32.
ULONG AlignUp(ULONG n)
{
    return (n + kAlign - 1) / kAlign * kAlign;
}

// The list is created on first use, so a class can be registered while other static objects are
// still being set up.
std::vector<IClass*>& AllClasses()
{
    static std::vector<IClass*> classes;
    return classes;
}

// Holds each object from the root class's OM_NEW to its OM_DISPOSE. IsAlive looks here, so that
// notifications can tell whether a call has disposed of an object.
std::unordered_set<Object*>& LiveObjects()
{
    static std::unordered_set<Object*> objects;
    return objects;
}

// Compares the text of the names, not the pointers. Classes without a name are passed over, so a
// private class is not found this way.
IClass* FindRegistered(ClassID name)
{
    if (!name)
        return nullptr;
    for (IClass* cl : AllClasses()) {
        if (cl->cl_ID && std::strcmp(cl->cl_ID, name) == 0)
            return cl;
    }
    return nullptr;
}

// ------------------------------------------------------------ root class
IPTR RootDispatcher(IClass*, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // No object exists yet during OM_NEW: NewObjectA passes the class in the place of the
        // object, and the dispatchers hand it up unchanged. So the most derived class arrives
        // here.
        IClass* trueClass = reinterpret_cast<IClass*>(obj);
        // Offsets add up along the chain, so the end of the true class's data is also the end of
        // the whole object.
        size_t size = trueClass->cl_InstOffset + trueClass->cl_InstSize;
        void* memory = ::operator new(size, std::align_val_t(kAlign));
        std::memset(memory, 0, size);
        Object* created = static_cast<Object*>(memory);
        created->o_Class = trueClass;
        created->o_Runtime = new ObjectRuntime();
        // Counts the object in its class and in all superclasses, so FreeClass refuses each class
        // that the object still depends on.
        for (IClass* cl = trueClass; cl; cl = cl->cl_Super)
            ++cl->cl_ObjectCount;
        LiveObjects().insert(created);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE: {
        // The chain is read from the object, so the counts must go down before the memory is
        // freed.
        for (IClass* cl = obj->o_Class; cl; cl = cl->cl_Super)
            --cl->cl_ObjectCount;
        // From here on IsAlive answers false, and a notification still under way will skip the
        // object.
        LiveObjects().erase(obj);
        delete obj->o_Runtime;
        obj->o_Runtime = nullptr;
        ::operator delete(obj, std::align_val_t(kAlign));
        return 0;
    }
    default:
        return 0;
    }
}

// ------------------------------------------------------------ Notify class
void ParseNotifyTags(Object* obj, TagItem* tags)
{
    TagItem* state = tags;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_UserData)
            obj->o_Runtime->userData = tag->ti_Data;
        else if (tag->ti_Tag == MUIA_ObjectID)
            obj->o_Runtime->objectID = static_cast<ULONG>(tag->ti_Data);
    }
}

// Copies the message to be sent out of the caller's memory, because the notification outlives this
// call.
IPTR NotifyAdd(Object* obj, MUIP_Notify* msg)
{
    auto entry = std::make_shared<NotifyEntry>();
    entry->attr = static_cast<ULONG>(msg->TrigAttr);
    entry->value = msg->TrigVal;
    entry->target = msg->DestObj;
    // The count includes the method ID: MUIM_Set with an attribute and a value counts as 3.
    IPTR count = msg->FollowParams;
    // Skips MethodID, TrigAttr, TrigVal, DestObj and FollowParams, which take one IPTR each.
    const IPTR* words = reinterpret_cast<const IPTR*>(msg) + 5;   // the method and its arguments
    entry->message.assign(words, words + count);
    // With a count of 0 there is no method to call, so nothing is added.
    if (entry->message.empty())
        return 0;
    obj->o_Runtime->notifies.push_back(std::move(entry));
    return 0;
}

// Removes every match, not just the first. Targets are compared as they were given, so an entry
// made with MUIV_Notify_Self is found by that same constant and not by the object's address.
IPTR NotifyKill(Object* obj, ULONG attr, Object* dest, bool anyDest)
{
    auto& list = obj->o_Runtime->notifies;
    for (auto& entry : list) {
        if (entry->attr == attr && (anyDest || entry->target == dest))
            entry->killed = true;
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->killed; }), list.end());
    return 0;
}

// The last getter in the chain: for an unknown attribute it returns FALSE and leaves the storage
// alone. Window and application are looked up through the parents at each call, so they follow the
// object when it moves.
IPTR NotifyGet(Object* obj, opGet* msg)
{
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    case MUIA_UserData: *store = obj->o_Runtime->userData; return TRUE;
    case MUIA_ObjectID: *store = obj->o_Runtime->objectID; return TRUE;
    case MUIA_Parent: *store = reinterpret_cast<IPTR>(obj->o_Runtime->parent); return TRUE;
    case MUIA_ApplicationObject: *store = reinterpret_cast<IPTR>(MUI_ApplicationOf(obj)); return TRUE;
    case MUIA_WindowObject: *store = reinterpret_cast<IPTR>(MUI_WindowOf(obj)); return TRUE;
    case MUIA_Version: *store = 20; return TRUE;
    case MUIA_Revision: *store = 0; return TRUE;
    default: return FALSE;
    }
}

IPTR NotifyDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (created)
            ParseNotifyTags(created, reinterpret_cast<opSet*>(msg)->ops_AttrList);
        return reinterpret_cast<IPTR>(created);
    }
    // Subclasses pass their OM_SET up to here, and this is where listeners are told. Old and new
    // values are not compared, so a subclass has to take unchanged tags out first, as
    // SetSuperWithout does.
    case OM_SET: {
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        ParseNotifyTags(obj, tags);
        if (!HasNoNotify(tags))
            FireNotifications(obj, tags);
        return 0;
    }
    case OM_GET:
        return NotifyGet(obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Notify:
        return NotifyAdd(obj, reinterpret_cast<MUIP_Notify*>(msg));
    case MUIM_KillNotify:
        return NotifyKill(obj, static_cast<ULONG>(reinterpret_cast<MUIP_KillNotify*>(msg)->TrigAttr), nullptr, true);
    case MUIM_KillNotifyObj: {
        auto* m = reinterpret_cast<MUIP_KillNotifyObj*>(msg);
        return NotifyKill(obj, static_cast<ULONG>(m->TrigAttr), m->dest, false);
    }
    case MUIM_Set: {
        auto* m = reinterpret_cast<MUIP_Set*>(msg);
        // Starts again at the object's true class, so that subclasses see the attribute too.
        SetAttrs(obj, static_cast<ULONG>(m->Attr), m->Val, TAG_DONE);
        return 0;
    }
    case MUIM_NoNotifySet: {
        auto* m = reinterpret_cast<MUIP_NoNotifySet*>(msg);
        SetAttrNoNotify(obj, static_cast<ULONG>(m->Attr), m->Val);
        return 0;
    }
    case MUIM_CallHook: {
        auto* m = reinterpret_cast<MUIP_CallHook*>(msg);
        // The hook gets the address of the first parameter and can read the others behind it.
        return CallHookPkt(m->hook, obj, &m->param1);
    }
    // This and the two user data methods below answer for this object alone; they do not search
    // its children.
    case MUIM_FindUData: {
        auto* m = reinterpret_cast<MUIP_FindUData*>(msg);
        return obj->o_Runtime->userData == m->udata ? reinterpret_cast<IPTR>(obj) : 0;
    }
    case MUIM_GetUData: {
        auto* m = reinterpret_cast<MUIP_GetUData*>(msg);
        // FALSE tells the caller that this object does not match, and the storage is not written.
        if (obj->o_Runtime->userData != m->udata)
            return FALSE;
        return GetAttr(static_cast<ULONG>(m->attr), obj, m->storage);
    }
    case MUIM_SetUData:
    case MUIM_SetUDataOnce: {
        auto* m = reinterpret_cast<MUIP_SetUData*>(msg);
        if (obj->o_Runtime->userData == m->udata)
            SetAttrs(obj, static_cast<ULONG>(m->attr), m->val, TAG_DONE);
        return 0;
    }
    // Ends the way up for subclasses that pass these methods on; a plain Notify object has nothing
    // to save.
    case MUIM_Export:
    case MUIM_Import:
        return 0;
    default:
        return DoSuperMethodA(cl, obj, msg);
    }
}

// Called when a notification fires, not when it is added, so a target such as the window may be
// named before the object has one. The result is null when no such parent exists, and the caller
// then drops the message.
Object* ResolveTarget(Object* source, Object* target)
{
    if (target == MUIV_Notify_Self)
        return source;
    if (target == MUIV_Notify_Window)
        return MUI_WindowOf(source);
    if (target == MUIV_Notify_Application)
        return MUI_ApplicationOf(source);
    if (target == MUIV_Notify_Parent)
        return source->o_Runtime->parent;
    return target;
}

} // namespace

// ------------------------------------------------------------ public calls
IClass* MakeClass(ClassID name, ClassID superName, IClass* superClass, ULONG instSize, ClassDispatcher dispatcher)
{
    // A superclass given by pointer wins over a name and needs no lookup. The built-in classes are
    // made that way, so creating them does not call for their registration again.
    IClass* super = superClass ? superClass : (superName ? FindPublicClass(superName) : nullptr);
    // A superclass name that is not found is an error. Only when neither name nor pointer is given
    // may the class stand without a superclass, as the root class does.
    if ((!super && superName) || !dispatcher)
        return nullptr;
    if (name && FindRegistered(name))
        return nullptr; // a public name is taken once
    auto* cl = new IClass{};
    cl->cl_Super = super;
    // Only the pointer is kept, so the name must live as long as the class.
    cl->cl_ID = name;
    cl->cl_Dispatcher = dispatcher;
    // Each class's data begins behind that of its superclass. With an alignment of 16, a
    // superclass at offset 16 with 20 bytes ends at 36, so this class starts at 48.
    cl->cl_InstOffset = super ? AlignUp(super->cl_InstOffset + super->cl_InstSize) : AlignUp(sizeof(Object));
    cl->cl_InstSize = instSize;
    if (super)
        ++super->cl_SubclassCount;
    AllClasses().push_back(cl);
    return cl;
}

// Refuses while objects or subclasses remain, because they hold pointers to the class. Nothing is
// changed in that case, so the call can be repeated later.
BOOL FreeClass(IClass* cl)
{
    if (!cl || cl->cl_ObjectCount != 0 || cl->cl_SubclassCount != 0)
        return FALSE;
    auto& classes = AllClasses();
    classes.erase(std::remove(classes.begin(), classes.end(), cl), classes.end());
    if (cl->cl_Super)
        --cl->cl_Super->cl_SubclassCount;
    delete cl;
    return TRUE;
}

// Registers the built-in classes before looking, so their names are found even if this is the
// first call into the system.
IClass* FindPublicClass(ClassID name)
{
    RegisterBuiltinClasses();
    return FindRegistered(name);
}

// A class pointer wins over the name. Returns null when the class is not found or a dispatcher
// refuses the object.
Object* NewObjectA(IClass* cl, ClassID name, TagItem* tags)
{
    if (!cl)
        cl = FindPublicClass(name);
    if (!cl)
        return nullptr;
    opSet msg{OM_NEW, tags, nullptr};
    // The class goes in as the object too, because the root class needs to know which class to
    // allocate for.
    return reinterpret_cast<Object*>(cl->cl_Dispatcher(cl, reinterpret_cast<Object*>(cl), reinterpret_cast<Msg>(&msg)));
}

// The message climbs from the true class to the root class, which frees the memory, so obj must
// not be used afterwards. Null is ignored.
void DisposeObject(Object* obj)
{
    if (!obj)
        return;
    _Msg msg{OM_DISPOSE};
    DoMethodA(obj, &msg);
}

// Begins at the object's true class, so the most derived dispatcher sees the message first. A null
// object or message gives 0.
IPTR DoMethodA(Object* obj, Msg msg)
{
    if (!obj || !msg)
        return 0;
    IClass* cl = obj->o_Class;
    return cl->cl_Dispatcher(cl, obj, msg);
}

// cl must be the class whose dispatcher is running, not the object's true class; otherwise a class
// in the middle of the chain would be called over and over. The object is not looked into, which
// lets this work during OM_NEW as well.
IPTR DoSuperMethodA(IClass* cl, Object* obj, Msg msg)
{
    if (!cl || !obj || !cl->cl_Super)
        return 0;
    IClass* super = cl->cl_Super;
    return super->cl_Dispatcher(super, obj, msg);
}

// Enters the chain at the given class. That class has to belong to the object, since its data
// offset is applied to it.
IPTR CoerceMethodA(IClass* cl, Object* obj, Msg msg)
{
    if (!cl || !obj)
        return 0;
    return cl->cl_Dispatcher(cl, obj, msg);
}

IPTR SetAttrsA(Object* obj, TagItem* tags)
{
    opSet msg{OM_SET, tags, nullptr};
    return DoMethodA(obj, reinterpret_cast<Msg>(&msg));
}

// The dummy lets a caller without storage ask just whether the attribute is known, and spares the
// getters a null test.
ULONG GetAttr(ULONG attrID, Object* obj, IPTR* storage)
{
    IPTR dummy = 0;
    opGet msg{OM_GET, attrID, storage ? storage : &dummy};
    return static_cast<ULONG>(DoMethodA(obj, reinterpret_cast<Msg>(&msg)));
}

void SetAttrNoNotify(Object* obj, ULONG attr, IPTR value)
{
    // HasNoNotify searches the whole list, so one such tag silences all attributes beside it.
    TagItem tags[] = {{MUIA_NoNotify, TRUE}, {attr, value}, {TAG_DONE, 0}};
    SetAttrsA(obj, tags);
}

IPTR CallHookPkt(Hook* hook, APTR object, APTR message)
{
    if (!hook || !hook->h_Entry)
        return 0;
    return hook->h_Entry(hook, object, message);
}

// Moves the state on before it returns the object, so the caller may unlink or dispose of that
// object inside the loop.
Object* NextObject(Object** cstate)
{
    if (!cstate || !*cstate)
        return nullptr;
    Object* current = *cstate;
    *cstate = current->o_Runtime->nextSibling;
    return current;
}

// Makes a class without a public name, reachable only through the returned structure. superMcc
// wins over superName. A negative size, a missing superclass or a missing dispatcher gives null.
MUI_CustomClass* MUI_CreateCustomClass(APTR, ClassID superName, MUI_CustomClass* superMcc, LONG dataSize,
                                       ClassDispatcher dispatcher)
{
    IClass* super = superMcc ? superMcc->mcc_Class : FindPublicClass(superName);
    if (!super || dataSize < 0)
        return nullptr;
    IClass* cl = MakeClass(nullptr, nullptr, super, static_cast<ULONG>(dataSize), dispatcher);
    if (!cl)
        return nullptr;
    return new MUI_CustomClass{nullptr, super, cl};
}

BOOL MUI_DeleteCustomClass(MUI_CustomClass* mcc)
{
    if (!mcc)
        return FALSE;
    // When the class is still in use, mcc stays valid and the caller can try again after disposing
    // of the objects.
    if (!FreeClass(mcc->mcc_Class))
        return FALSE;
    delete mcc;
    return TRUE;
}

IClass* MUI_GetClass(ClassID name)
{
    return FindPublicClass(name);
}

Object* MUI_NewObjectA(ClassID name, TagItem* tags)
{
    return NewObjectA(nullptr, name, tags);
}

void MUI_DisposeObject(Object* obj)
{
    DisposeObject(obj);
}

Object* MUI_ParentOf(Object* obj)
{
    return obj ? obj->o_Runtime->parent : nullptr;
}

// The search begins with the object itself, so a window is its own answer. Null means that no
// window is found among the parents.
Object* MUI_WindowOf(Object* obj)
{
    for (Object* o = obj; o; o = o->o_Runtime->parent) {
        if (IsA(o, WindowClass()))
            return o;
    }
    return nullptr;
}

// The same climb as in MUI_WindowOf, up to the application.
Object* MUI_ApplicationOf(Object* obj)
{
    for (Object* o = obj; o; o = o->o_Runtime->parent) {
        if (IsA(o, ApplicationClass()))
            return o;
    }
    return nullptr;
}

namespace mui {
namespace internal {

// The end of each superclass chain: with no superclass of its own, DoSuperMethodA stops here and
// answers 0.
IClass* RootClass()
{
    static IClass* cl = MakeClass("rootclass", nullptr, nullptr, 0, RootDispatcher);
    return cl;
}

IClass* NotifyClass()
{
    static IClass* cl = MakeClass(MUIC_Notify, nullptr, RootClass(), 0, NotifyDispatcher);
    return cl;
}

IClass* MakeBuiltinClass(ClassID name, IClass* super, ULONG instSize, ClassDispatcher dispatcher)
{
    return MakeClass(name, nullptr, super, instSize, dispatcher);
}

// True for the object's own class and for each superclass of it, so a subclass of a window counts
// as a window.
bool IsA(Object* obj, IClass* cl)
{
    if (!obj || !cl)
        return false;
    for (IClass* c = obj->o_Class; c; c = c->cl_Super) {
        if (c == cl)
            return true;
    }
    return false;
}

// Looks up the address without reading the object, so it may be asked about one that has been
// disposed of.
bool IsAlive(Object* obj)
{
    return obj && LiveObjects().count(obj) != 0;
}

// ------------------------------------------------------------ family links
void SetParent(Object* child, Object* parent)
{
    // Sets only the way up. The child does not enter the parent's list, and FamilyUnlink has to
    // allow for that.
    if (child)
        child->o_Runtime->parent = parent;
}

// Takes the child out of the list and joins its neighbours. Without a parent there is nothing to
// do.
void FamilyUnlink(Object* child)
{
    ObjectRuntime* rt = child->o_Runtime;
    Object* parent = rt->parent;
    if (!parent)
        return;
    ObjectRuntime* prt = parent->o_Runtime;
    // The test against the head matters for a child whose parent was set by SetParent alone: it
    // has no neighbours but is not in the list, and without the test the parent would lose its
    // children. The end of the list is treated the same way.
    if (rt->prevSibling)
        rt->prevSibling->o_Runtime->nextSibling = rt->nextSibling;
    else if (prt->children.lh_Head == child)
        prt->children.lh_Head = rt->nextSibling;
    if (rt->nextSibling)
        rt->nextSibling->o_Runtime->prevSibling = rt->prevSibling;
    else if (prt->lastChild == child)
        prt->lastChild = rt->prevSibling;
    rt->prevSibling = rt->nextSibling = nullptr;
    rt->parent = nullptr;
}

// Inserts B after A in the list A, C to give A, B, C. A null pred, or one from another family,
// puts the child at the front.
void FamilyInsertAfter(Object* parent, Object* child, Object* pred)
{
    if (!parent || !child)
        return;
    // A child has one parent at a time, so it leaves its old list before its links are
    // overwritten.
    if (child->o_Runtime->parent)
        FamilyUnlink(child);
    ObjectRuntime* prt = parent->o_Runtime;
    ObjectRuntime* rt = child->o_Runtime;
    rt->parent = parent;
    if (!pred || pred->o_Runtime->parent != parent) {
        rt->prevSibling = nullptr;
        rt->nextSibling = prt->children.lh_Head;
        // In an empty list the new child is both head and last child.
        if (prt->children.lh_Head)
            prt->children.lh_Head->o_Runtime->prevSibling = child;
        else
            prt->lastChild = child;
        prt->children.lh_Head = child;
        return;
    }
    rt->prevSibling = pred;
    // Takes over the link of pred before pred is pointed at the child; the other way round the
    // rest of the list would be lost.
    rt->nextSibling = pred->o_Runtime->nextSibling;
    if (rt->nextSibling)
        rt->nextSibling->o_Runtime->prevSibling = child;
    else
        prt->lastChild = child;
    pred->o_Runtime->nextSibling = child;
}

void FamilyAppend(Object* parent, Object* child)
{
    // An empty family has no last child, so null goes in as pred and the child becomes the first
    // one.
    if (parent && child)
        FamilyInsertAfter(parent, child, parent->o_Runtime->lastChild);
}

void FamilyPrepend(Object* parent, Object* child)
{
    FamilyInsertAfter(parent, child, nullptr);
}

Object* FirstChild(Object* parent)
{
    return parent ? parent->o_Runtime->children.lh_Head : nullptr;
}

Object* NextSibling(Object* child)
{
    return child ? child->o_Runtime->nextSibling : nullptr;
}

// A snapshot in list order, so the caller can add or remove children while walking it.
std::vector<Object*> Children(Object* parent)
{
    std::vector<Object*> result;
    for (Object* c = FirstChild(parent); c; c = NextSibling(c))
        result.push_back(c);
    return result;
}

// ------------------------------------------------------------ tags and notifications
bool HasNoNotify(TagItem* tags)
{
    // A MUIA_NoNotify with the value 0 does not silence anything.
    TagItem* item = FindTagItem(MUIA_NoNotify, tags);
    return item && item->ti_Data;
}

// Flattens the list into one array: NextTagItem follows TAG_MORE and leaves out ignored tags. The
// data words are copied as they are, so pointers in them still lead to the caller's memory.
std::vector<TagItem> CopyTags(TagItem* tags)
{
    std::vector<TagItem> copy;
    TagItem* state = tags;
    while (TagItem* tag = NextTagItem(&state))
        copy.push_back(*tag);
    copy.push_back({TAG_DONE, 0});
    return copy;
}

// Passes the set on while hiding the attributes that did not change, so the Notify class fires
// nothing for them. It works on a copy, as the list belongs to the caller.
IPTR SetSuperWithout(IClass* cl, Object* obj, opSet* msg, const std::vector<Tag>& unchanged)
{
    if (unchanged.empty())
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    std::vector<TagItem> copy = CopyTags(msg->ops_AttrList);
    for (TagItem& tag : copy) {
        if (std::find(unchanged.begin(), unchanged.end(), tag.ti_Tag) != unchanged.end())
            tag.ti_Tag = TAG_IGNORE;
    }
    opSet filtered{OM_SET, copy.data(), msg->ops_GInfo};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&filtered));
}

namespace {
bool TravelsDown(Tag tag)
{
    // Built-in attributes describe one object each; only the program's own
    // attributes and the disabled state reach the members of a family.
    if (tag == MUIA_Disabled || tag == MUIA_NoNotify)
        return true;
    // Compares the upper 16 bits only: 0x80510012 stays with the object, while 0x80420001 may go
    // on unless it is one of those named here. The early return lets the disabled state through
    // whatever its number.
    return (tag & 0xffff0000u) != 0x80510000u && tag != MUIA_Prop_ReportWhileDragging &&
           tag != MUIA_Area_DrawsOwnBackground && tag != MUIA_Filepanel_File && tag != MUIA_Filepanel_Drawer;
}
} // namespace

// Sends on what TravelsDown allows. A MUIA_NoNotify goes along but is no reason to send by itself.
void ForwardSet(Object* target, TagItem* tags)
{
    if (!target)
        return;
    std::vector<TagItem> copy = CopyTags(tags);
    bool any = false;
    for (TagItem& tag : copy) {
        // Without this stop the end mark would pass TravelsDown and count as an attribute, and an
        // empty set would be sent.
        if (tag.ti_Tag == TAG_DONE)
            break;
        if (!TravelsDown(tag.ti_Tag))
            tag.ti_Tag = TAG_IGNORE;
        else if (tag.ti_Tag != MUIA_NoNotify)
            any = true;
    }
    if (any)
        SetAttrsA(target, copy.data());
}

// Skips a target that has been disposed of since the message was stored.
void RunMessage(Object* target, const std::vector<IPTR>& message)
{
    if (!IsAlive(target) || message.empty())
        return;
    // The method gets a copy, so it can neither change the stored message nor lose it if the owner
    // goes away during the call.
    std::vector<IPTR> words = message;
    DoMethodA(target, reinterpret_cast<Msg>(words.data()));
}

// For each tag, finds the entries that wait for it and sends their messages in the order they were
// added. The called methods may do anything, even dispose of obj, so its state is checked again
// after each step.
void FireNotifications(Object* obj, TagItem* tags)
{
    if (obj->o_Runtime->notifies.empty())
        return;
    TagItem* state = tags;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_NoNotify)
            continue;
        // A snapshot, because a notification may add or kill notifications.
        std::vector<std::shared_ptr<NotifyEntry>> matching;
        for (const auto& entry : obj->o_Runtime->notifies) {
            if (entry->attr == tag->ti_Tag && (entry->value == MUIV_EveryTime || entry->value == tag->ti_Data))
                matching.push_back(entry);
        }
        for (const auto& entry : matching) {
            // An earlier message of this round may have killed the entry or disposed of obj. The
            // shared pointer keeps the entry readable even then.
            if (entry->killed || !IsAlive(obj))
                continue;
            // The placeholders are replaced in a copy, so the entry still has them the next time
            // it fires.
            std::vector<IPTR> words = entry->message;
            // Word 0 is the method ID and is left alone. With a trigger value of 5,
            // MUIV_TriggerValue becomes 5 and MUIV_NotTriggerValue becomes 0.
            for (size_t i = 1; i < words.size(); ++i) {
                if (words[i] == MUIV_TriggerValue)
                    words[i] = tag->ti_Data;
                else if (words[i] == MUIV_NotTriggerValue)
                    words[i] = tag->ti_Data ? 0 : 1;
            }
            Object* target = ResolveTarget(obj, entry->target);
            // Drops the message when the target is gone or ResolveTarget found none.
            if (IsAlive(target))
                DoMethodA(target, reinterpret_cast<Msg>(words.data()));
        }
        // Must come before the next tag, which would read the notification list of obj.
        if (!IsAlive(obj))
            return;
    }
}

} // namespace internal
} // namespace mui
