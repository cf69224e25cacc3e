// Family.mui and the menus on it: Menustrip.mui holds Menu.mui objects,
// which hold Menuitem.mui objects. Also the menu picks and context menus
// that a backend reports.
#include "platform/MuiInternal.h"
#include "platform/WindowData.h"

using namespace mui::internal;

namespace {

// Children named in the creation tags belong to the family from here on, even when creation fails.
// They are collected before the superclass runs so that they can be disposed if it gives no
// object. A child tag with value 0 stands for a child whose own creation failed and makes the
// whole family fail: with children A, 0, B both A and B are disposed and the answer is 0. Nested
// creation calls therefore fail as a whole without leaking siblings.
IPTR FamilyNew(IClass* cl, Object* obj, opSet* msg)
{
    std::vector<Object*> kids;
    bool failed = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag != MUIA_Family_Child && tag->ti_Tag != MUIA_Group_Child)
            continue;
        if (tag->ti_Data)
            kids.push_back(reinterpret_cast<Object*>(tag->ti_Data));
        else
            failed = true;
    }
    Object* created = failed ? nullptr : reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created) {
        for (Object* k : kids)
            DisposeObject(k);
        return 0;
    }
    for (Object* k : kids)
        FamilyAppend(created, k);
    return reinterpret_cast<IPTR>(created);
}

IPTR FamilyDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return FamilyNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        for (Object* child : Children(obj)) {
            // Each child leaves the family before it is disposed, so the list does not keep a
            // pointer to a dead object. This must happen before the superclass disposes of the
            // parent itself.
            FamilyUnlink(child);
            DisposeObject(child);
        }
        return DoSuperMethodA(cl, obj, msg);
    case OM_ADDMEMBER:
    case MUIM_Family_AddTail:
        // MUIP_Family_AddTail has its object right behind the method id, as opMember does, so one
        // cast serves both methods.
        FamilyAppend(obj, reinterpret_cast<opMember*>(msg)->opam_Object);
        return TRUE;
    case MUIM_Family_AddHead:
        FamilyPrepend(obj, reinterpret_cast<opMember*>(msg)->opam_Object);
        return TRUE;
    case MUIM_Family_Insert: {
        auto* m = reinterpret_cast<MUIP_Family_Insert*>(msg);
        FamilyInsertAfter(obj, m->obj, m->pred);
        return TRUE;
    }
    case OM_REMMEMBER:
    case MUIM_Family_Remove: {
        Object* child = reinterpret_cast<opMember*>(msg)->opam_Object;
        // A null object or a child of another family is ignored, though the answer is still TRUE.
        // A removed child is only unlinked, not disposed; it is the caller's again.
        if (child && child->o_Runtime->parent == obj)
            FamilyUnlink(child);
        return TRUE;
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        // The answer is the address of the object's own list, not a copy. It reflects later
        // additions and removals and is valid only as long as the object.
        if (m->opg_AttrID == MUIA_Family_List) {
            *m->opg_Storage = reinterpret_cast<IPTR>(&obj->o_Runtime->children);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_FindUData: {
        // The superclass answers for this object first, then the children are asked in order with
        // the same message. Children that are families search their own children too, so the
        // search is depth first and the first match wins.
        if (IPTR found = DoSuperMethodA(cl, obj, msg))
            return found;
        for (Object* child : Children(obj)) {
            if (IPTR found = DoMethodA(child, msg))
                return found;
        }
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

struct MenuData {
    std::string title;
    bool enabled = true;
};

// Serves both the strip and the titled menu, which differ only in the attribute ids passed in. A
// titleTag of 0 means the class has no title; the set and get branches test for it so that id 0 is
// never taken for a title.
IPTR MenuDispatcher(IClass* cl, Object* obj, Msg msg, Tag titleTag, Tag enabledTag)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        // The instance data lies inside the object, so the superclass has to create that first.
        // The std::string member needs a real constructor call.
        MenuData* d = Construct<MenuData>(cl, created);
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        d->title = TextOf(GetTagData(titleTag, 0, tags));
        d->enabled = GetTagData(enabledTag, TRUE, tags) != 0;
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The reverse of creation: the data is destroyed while the object's memory still exists,
        // then the superclass disposes of the object.
        Destroy<MenuData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        MenuData* d = Data<MenuData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            if (titleTag && tag->ti_Tag == titleTag)
                d->title = TextOf(tag->ti_Data);
            else if (tag->ti_Tag == enabledTag)
                d->enabled = tag->ti_Data != 0;
            else
                return TagResult::NotMine;
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        MenuData* d = Data<MenuData>(cl, obj);
        // The pointer leads into the stored string, so it holds only until the title is set again
        // or the object is disposed.
        if (titleTag && m->opg_AttrID == titleTag) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->title.c_str());
            return TRUE;
        }
        if (m->opg_AttrID == enabledTag) {
            *m->opg_Storage = d->enabled;
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR MenustripDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return MenuDispatcher(cl, obj, msg, 0, MUIA_Menustrip_Enabled);
}

IPTR MenuTitleDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return MenuDispatcher(cl, obj, msg, MUIA_Menu_Title, MUIA_Menu_Enabled);
}

struct ItemData {
    std::string title;
    bool bar = false;
    std::string shortcut;
    bool checkit = false;
    bool checked = false;
    bool toggle = false;
    // A bit mask of sibling positions under the same parent: bit 0 is the first child, bit 1 the
    // second.
    LONG exclude = 0;
    bool enabled = true;
};

// Stores one attribute, for creation and for later changes alike. NotMine leaves the tag to the
// superclass, such as the child tags that FamilyNew handles.
TagResult ItemTag(ItemData* d, TagItem* tag, bool creating)
{
    IPTR v = tag->ti_Data;
    switch (tag->ti_Tag) {
    case MUIA_Menuitem_Title:
        // NM_BARLABEL is the pointer value -1, not a string, so it must be recognised before
        // TextOf could read from it.
        d->bar = reinterpret_cast<CONST_STRPTR>(v) == NM_BARLABEL;
        d->title = d->bar ? "" : TextOf(v);
        return TagResult::Changed;
    case MUIA_Menuitem_Shortcut: d->shortcut = TextOf(v); return TagResult::Changed;
    case MUIA_Menuitem_Checkit: d->checkit = v != 0; return TagResult::Changed;
    case MUIA_Menuitem_Checked:
        // Setting the mark to the state it already has is reported as unchanged; the other
        // attributes here report a change each time.
        if (!creating && d->checked == (v != 0))
            return TagResult::Unchanged;
        d->checked = v != 0;
        return TagResult::Changed;
    case MUIA_Menuitem_Toggle: d->toggle = v != 0; return TagResult::Changed;
    case MUIA_Menuitem_Exclude: d->exclude = static_cast<LONG>(v); return TagResult::Changed;
    case MUIA_Menuitem_Enabled: d->enabled = v != 0; return TagResult::Changed;
    // Nothing is stored: every set counts as a change, so picking the same item twice triggers
    // twice. ItemGet answers this attribute with the item itself.
    case MUIA_Menuitem_Trigger: return TagResult::Changed;
    default: return TagResult::NotMine;
    }
}

// FALSE means the attribute is not one of the item's, and the dispatcher then asks the superclass.
// A separator gives back NM_BARLABEL and an empty shortcut reads as null.
IPTR ItemGet(ItemData* d, Object* obj, opGet* m)
{
    IPTR* store = m->opg_Storage;
    switch (m->opg_AttrID) {
    case MUIA_Menuitem_Title: *store = d->bar ? reinterpret_cast<IPTR>(NM_BARLABEL) : reinterpret_cast<IPTR>(d->title.c_str()); return TRUE;
    case MUIA_Menuitem_Shortcut: *store = reinterpret_cast<IPTR>(d->shortcut.empty() ? nullptr : d->shortcut.c_str()); return TRUE;
    case MUIA_Menuitem_Checkit: *store = d->checkit; return TRUE;
    case MUIA_Menuitem_Checked: *store = d->checked; return TRUE;
    case MUIA_Menuitem_Toggle: *store = d->toggle; return TRUE;
    case MUIA_Menuitem_Exclude: *store = static_cast<IPTR>(d->exclude); return TRUE;
    case MUIA_Menuitem_Enabled: *store = d->enabled; return TRUE;
    case MUIA_Menuitem_Trigger: *store = reinterpret_cast<IPTR>(obj); return TRUE;
    default: return FALSE;
    }
}

IPTR MenuitemDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        ItemData* d = Construct<ItemData>(cl, created);
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state))
            ItemTag(d, tag, true);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<ItemData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        ItemData* d = Data<ItemData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* t) { return ItemTag(d, t, false); });
    }
    case OM_GET:
        if (IPTR r = ItemGet(Data<ItemData>(cl, obj), obj, reinterpret_cast<opGet*>(msg)))
            return r;
        return DoSuperMethodA(cl, obj, msg);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A chosen check item changes its mark before anyone is told of the choice;
// the items it excludes lose theirs.
void ToggleCheckItem(Object* item)
{
    // The caller must have checked that item is a Menuitem, since its data is fetched without a
    // test.
    ItemData* d = Data<ItemData>(MenuitemClass(), item);
    if (!d->checkit)
        return;
    set(item, MUIA_Menuitem_Checked, d->checked ? FALSE : TRUE);
    // The mark is read again after the set. Only an item that has just become checked clears
    // others; unchecking one leaves its siblings alone.
    if (!d->checked || !d->exclude)
        return;
    // Every child advances the index, separators included, so positions match the mask. With
    // exclude 6 (binary 110), checking the first item clears the second and third. The item's own
    // bit is ignored.
    LONG index = 0;
    for (Object* sibling = FirstChild(MUI_ParentOf(item)); sibling; sibling = NextSibling(sibling), ++index) {
        if (sibling != item && (d->exclude & (1 << index)) && IsA(sibling, MenuitemClass()))
            set(sibling, MUIA_Menuitem_Checked, FALSE);
    }
}

// Climbs from the object under the point through its parents, so the innermost one with a context
// menu wins. Parents without area data are passed over.
Object* ContextMenuOwner(Object* windowObject, int x, int y)
{
    for (Object* o = mui::ObjectAt(windowObject, x, y); o; o = MUI_ParentOf(o)) {
        AreaData* a = AreaOf(o);
        if (a && a->contextMenu)
            return o;
    }
    return nullptr;
}

} // namespace

namespace mui {

// Reports a pick from a regular menu. The order matters: the mark changes first, so whoever reacts
// to the trigger, the window's action or the application's action already reads the new state.
void MenuPicked(Object* windowObject, Object* menuitem)
{
    if (!internal::IsA(menuitem, internal::MenuitemClass()) || !internal::IsA(windowObject, internal::WindowClass()))
        return;
    ToggleCheckItem(menuitem);
    set(menuitem, MUIA_Menuitem_Trigger, menuitem);
    IPTR code = XGET(menuitem, MUIA_UserData);
    set(windowObject, MUIA_Window_MenuAction, code);
    if (Object* app = MUI_ApplicationOf(windowObject))
        set(app, MUIA_Application_MenuAction, code);
}

// Asks the owner under the point to fill a fresh strip. The returned strip stays the window's: the
// caller shows it and ends it with ContextMenuClosed, not by disposing of it. Null means there is
// nothing to show.
Object* OpenContextMenu(Object* windowObject, int x, int y)
{
    WindowData* w = internal::WindowDataOf(windowObject);
    if (!w || !w->open)
        return nullptr;
    // A window has one context menu at a time; one still open is closed as if nothing had been
    // chosen.
    ContextMenuClosed(windowObject, nullptr);
    Object* owner = ContextMenuOwner(windowObject, x, y);
    if (!owner)
        return nullptr;
    Object* strip = MUI_NewObject(MUIC_Menustrip, TAG_DONE);
    DoMethod(owner, MUIM_ContextMenuAdd, strip);
    // An owner that adds no entries gets no menu, and the unused strip is disposed at once.
    if (!FirstChild(strip)) {
        DisposeObject(strip);
        return nullptr;
    }
    internal::SetParent(strip, windowObject);
    w->contextObject = owner;
    w->contextStrip = strip;
    return strip;
}

// Ends the open context menu; a null item means it was closed without a choice. A choice goes to
// the owner alone, not to the menu actions that MenuPicked sets.
void ContextMenuClosed(Object* windowObject, Object* item)
{
    WindowData* w = internal::WindowDataOf(windowObject);
    if (!w || !w->contextStrip)
        return;
    Object* owner = w->contextObject;
    Object* strip = w->contextStrip;
    // Cleared before the choice is reported, so that a handler opening another context menu in
    // this window does not dispose of this strip a second time. The local pointers keep it for the
    // rest of the call.
    w->contextObject = nullptr;
    w->contextStrip = nullptr;
    // The owner may have been disposed while the menu was open; the choice is then dropped.
    if (item && internal::IsA(item, internal::MenuitemClass()) && internal::IsAlive(owner)) {
        ToggleCheckItem(item);
        DoMethod(owner, MUIM_ContextMenuChoice, item);
    }
    internal::SetParent(strip, nullptr);
    // The strip goes last because the chosen item belongs to it and is still in use while the
    // owner handles the choice.
    DisposeObject(strip);
}

namespace internal {

// Each class is made on the first call and the same pointer is returned afterwards. Asking for a
// subclass makes its superclass first, through the call in its arguments.
IClass* FamilyClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Family, NotifyClass(), 0, FamilyDispatcher);
    return cl;
}

IClass* MenustripClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Menustrip, FamilyClass(), sizeof(MenuData), MenustripDispatcher);
    return cl;
}

IClass* MenuClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Menu, FamilyClass(), sizeof(MenuData), MenuTitleDispatcher);
    return cl;
}

IClass* MenuitemClass()
{
    // The size must be that of the type the dispatcher constructs in the object, here ItemData.
    // With Family as superclass an item can hold items of its own.
    static IClass* cl = MakeBuiltinClass(MUIC_Menuitem, FamilyClass(), sizeof(ItemData), MenuitemDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
