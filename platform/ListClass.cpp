// List.mui: rows of entries shown through MUIM_List_Display (a display hook
// or a subclass), an active row, images in rows, and Listview.mui, the
// group that holds a list.
#include "platform/GroupClass.h"
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cstring>

using namespace mui::internal;

namespace {

// The smallest row height in pixels. It also stands in as the default when a list gives no
// MUIA_List_MinLineHeight.
constexpr int kMinLineHeight = 16;

// The handle that MUIM_List_CreateImage gives out. The list owns this record but not the object in
// it: deleting the image or disposing of the list frees the record alone.
struct ListImage {
    Object* object;
    ULONG flags;
};

// The state of one list, built by ListNew once the superclass has made the object and destroyed in
// ListDispose. The active and first fields are indexes into entries, so code that inserts or
// removes entries has to keep active in step.
struct ListData {
    std::vector<APTR> entries;
    LONG active = MUIV_List_Active_Off;
    LONG first = 0;
    Hook* constructHook = nullptr;
    Hook* destructHook = nullptr;
    Hook* displayHook = nullptr;
    // Set when the hook tag carried the string constant instead of a Hook pointer; constructHook
    // is then null and ConstructEntry copies the text itself.
    bool constructStrings = false;
    bool destructStrings = false;
    bool title = false;
    bool quiet = false;
    bool showDropMarks = false;
    bool dragSortable = false;
    // Makes the default height in MUIM_AskMinMax follow the number of entries instead of six rows.
    bool showEveryEntry = false;
    LONG dropMark = -1;
    LONG minLineHeight = kMinLineHeight;
    std::string format;
    std::vector<ListImage*> images;
};

// Valid only for objects of List.mui or its subclasses, so callers that get an arbitrary object
// check IsA first.
ListData* ListOf(Object* obj)
{
    return Data<ListData>(ListClass(), obj);
}

// The result is at least 16 whatever the attribute says (10 gives 16, 24 gives 24), so the
// divisions by it elsewhere never meet zero.
int LineHeight(const ListData* d)
{
    return std::max<LONG>(d->minLineHeight, kMinLineHeight);
}

// Turns the caller's entry into the one the list stores. In string mode that is a private copy,
// with null becoming an empty string; otherwise the object's own MUIM_List_Construct decides, so
// that a subclass can override it.
APTR ConstructEntry(Object* obj, ListData* d, APTR entry)
{
    if (d->constructStrings) {
        const char* text = static_cast<const char*>(entry);
        size_t n = text ? std::strlen(text) : 0;
        char* copy = new char[n + 1];
        if (text)
            std::memcpy(copy, text, n);
        copy[n] = 0;
        return copy;
    }
    return reinterpret_cast<APTR>(DoMethod(obj, MUIM_List_Construct, entry, nullptr));
}

// The counterpart of ConstructEntry. The delete[] matches its new char[], so string destruction
// relies on entries that were made in string mode.
void DestructEntry(Object* obj, ListData* d, APTR entry)
{
    if (d->destructStrings)
        delete[] static_cast<char*>(entry);
    else
        DoMethod(obj, MUIM_List_Destruct, entry, nullptr);
}

// Answers an index from 0 to the entry count. Inserting at the active row puts the entry before
// it, or at the end when no row is active; any other position out of range appends, so with 3
// entries position 7 becomes 3.
LONG InsertPosition(const ListData* d, LONG pos)
{
    LONG count = static_cast<LONG>(d->entries.size());
    if (pos == MUIV_List_Insert_Top)
        return 0;
    if (pos == MUIV_List_Insert_Active)
        return d->active >= 0 ? d->active : count;
    if (pos < 0 || pos > count)
        return count;
    return pos;
}

// Goes through set() rather than the field, so the value is resolved and reported by ListTag like
// one set from outside.
void SetActive(Object* obj, ListData* d, LONG active)
{
    if (active != d->active)
        set(obj, MUIA_List_Active, active);
}

// Inserts a block of entries in their given order and answers the index of the first. A null array
// changes nothing and also answers 0.
IPTR InsertEntries(Object* obj, ListData* d, APTR* entries, LONG count, LONG pos)
{
    if (!entries)
        return 0;
    // A negative count means that the array ends with a null pointer.
    if (count < 0) {
        count = 0;
        while (entries[count])
            ++count;
    }
    LONG at = InsertPosition(d, pos);
    for (LONG i = 0; i < count; ++i)
        d->entries.insert(d->entries.begin() + at + i, ConstructEntry(obj, d, entries[i]));
    // The same entry stays active, only its index moves: with row 2 active, three entries inserted
    // at 1 make it row 5. The field is written directly because the selection itself did not
    // change.
    if (d->active >= at && count > 0)
        d->active += count;
    // Quiet holds back only the redraw; the change of the entry count is reported regardless.
    Changed(obj, MUIA_List_Entries);
    if (!d->quiet)
        MUI_Redraw(obj, MADF_DRAWOBJECT);
    return static_cast<IPTR>(at);
}

// Translates the special positions of MUIM_List_GetEntry. The result is not range checked (the
// last row of an empty list is -1), so the caller must do that.
LONG ResolveRow(const ListData* d, LONG pos)
{
    LONG count = static_cast<LONG>(d->entries.size());
    if (pos == MUIV_List_GetEntry_Active)
        return d->active;
    if (pos == MUIV_List_Remove_Last)
        return count - 1;
    return pos;
}

// Removes one entry and answers TRUE, or 0 when the position names no row, as when the active
// entry is asked for and there is none.
IPTR RemoveEntry(Object* obj, ListData* d, LONG pos)
{
    LONG count = static_cast<LONG>(d->entries.size());
    LONG row = pos == MUIV_List_Remove_Active ? d->active : (pos == MUIV_List_Remove_Last ? count - 1 : pos);
    if (row < 0 || row >= count)
        return 0;
    APTR entry = d->entries[row];
    // The entry leaves the vector before it is destructed, so a destruct hook that looks at the
    // list no longer finds it.
    d->entries.erase(d->entries.begin() + row);
    DestructEntry(obj, d, entry);
    Changed(obj, MUIA_List_Entries);
    // When the active entry goes, its successor slides into the same index; only the last row has
    // to step back. With 3 entries and row 2 active, row 1 becomes active.
    if (d->active == row)
        SetActive(obj, d, row < count - 1 ? row : row - 1);
    else if (d->active > row)
        d->active -= 1;
    if (!d->quiet)
        MUI_Redraw(obj, MADF_DRAWOBJECT);
    return TRUE;
}

IPTR ClearEntries(Object* obj, ListData* d)
{
    // Swapping the entries out first means destruct hooks see an empty list, and no freed entry
    // can be reached through it.
    std::vector<APTR> old;
    old.swap(d->entries);
    for (APTR entry : old)
        DestructEntry(obj, d, entry);
    SetActive(obj, d, MUIV_List_Active_Off);
    d->first = 0;
    Changed(obj, MUIA_List_Entries);
    return 0;
}

// Turns a special value or a plain index into a row that exists. Movements stop at the first and
// last row, while a plain index out of range means no active row.
LONG ResolveActive(Object* obj, const ListData* d, LONG value)
{
    LONG count = static_cast<LONG>(d->entries.size());
    // A page is the number of rows that fit the object's height, at least one. A height of 100
    // with 16 pixel rows gives 6, so page up from row 10 leads to row 4.
    LONG page = std::max(1, static_cast<int>(obj->o_Area->mad_Box.Height) / LineHeight(d));
    switch (value) {
    case MUIV_List_Active_Off: return MUIV_List_Active_Off;
    case MUIV_List_Active_Top: return count ? 0 : MUIV_List_Active_Off;
    case MUIV_List_Active_Bottom: return count - 1;
    case MUIV_List_Active_Up: return count ? std::max<LONG>(d->active - 1, 0) : MUIV_List_Active_Off;
    case MUIV_List_Active_Down: return count ? std::min<LONG>(d->active + 1, count - 1) : MUIV_List_Active_Off;
    case MUIV_List_Active_PageUp: return count ? std::max<LONG>(d->active - page, 0) : MUIV_List_Active_Off;
    case MUIV_List_Active_PageDown: return count ? std::min<LONG>(d->active + page, count - 1) : MUIV_List_Active_Off;
    default: return value >= 0 && value < count ? value : MUIV_List_Active_Off;
    }
}

IPTR ListNew(IClass* cl, Object* obj, opSet* msg)
{
    // The defaults come ahead of the caller's tags, and TAG_MORE carries on into that list, so no
    // TAG_DONE is needed here.
    TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_InputList)},
                          {MUIA_Background, static_cast<IPTR>(MUII_ListBack)},
                          {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    opSet withDefaults{OM_NEW, defaults, nullptr};
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults)));
    if (!created)
        return 0;
    // Instance data lies inside the object, so it can be built only after the superclass has
    // succeeded.
    ListData* d = Construct<ListData>(cl, created);
    TagItem* tags = msg->ops_AttrList;
    IPTR construct = GetTagData(MUIA_List_ConstructHook, 0, tags);
    IPTR destruct = GetTagData(MUIA_List_DestructHook, 0, tags);
    d->constructStrings = static_cast<LONG>(construct) == MUIV_List_ConstructHook_String;
    d->destructStrings = static_cast<LONG>(destruct) == MUIV_List_DestructHook_String;
    d->constructHook = d->constructStrings ? nullptr : reinterpret_cast<Hook*>(construct);
    d->destructHook = d->destructStrings ? nullptr : reinterpret_cast<Hook*>(destruct);
    d->displayHook = reinterpret_cast<Hook*>(GetTagData(MUIA_List_DisplayHook, 0, tags));
    d->title = GetTagData(MUIA_List_Title, FALSE, tags) != 0;
    d->format = TextOf(GetTagData(MUIA_List_Format, 0, tags));
    d->showDropMarks = GetTagData(MUIA_List_ShowDropMarks, FALSE, tags) != 0;
    d->dragSortable = GetTagData(MUIA_List_DragSortable, FALSE, tags) != 0;
    d->minLineHeight = static_cast<LONG>(GetTagData(MUIA_List_MinLineHeight, kMinLineHeight, tags));
    // This has to follow the hook setup above, since each entry is constructed on insertion. The
    // count of -1 makes the null pointer end the array.
    if (IPTR source = GetTagData(MUIA_List_SourceArray, 0, tags))
        InsertEntries(created, d, reinterpret_cast<APTR*>(source), -1, MUIV_List_Insert_Bottom);
    // Resolved after the source array is in, because an index is checked against the entries
    // present.
    d->active = ResolveActive(created, d, static_cast<LONG>(GetTagData(MUIA_List_Active, static_cast<IPTR>(MUIV_List_Active_Off), tags)));
    // Button events are the one input class ListHandleInput reacts to.
    MUI_RequestIDCMP(created, IDCMP_MOUSEBUTTONS);
    return reinterpret_cast<IPTR>(created);
}

// Entries go first, while the hooks and the instance data still exist. Unless they are strings,
// each one sends MUIM_List_Destruct to the object, so a subclass must still be able to answer it
// after passing OM_DISPOSE on. The superclass call comes last.
IPTR ListDispose(IClass* cl, Object* obj, Msg msg)
{
    ListData* d = Data<ListData>(cl, obj);
    for (APTR entry : d->entries)
        DestructEntry(obj, d, entry);
    d->entries.clear();
    for (ListImage* image : d->images)
        delete image;
    Destroy<ListData>(cl, obj);
    return DoSuperMethodA(cl, obj, msg);
}

// Handles one tag of an OM_SET. Setting the active or first row to its current value answers
// Unchanged and reports nothing, which keeps two objects that set each other from looping.
TagResult ListTag(Object* obj, ListData* d, TagItem* tag)
{
    switch (tag->ti_Tag) {
    case MUIA_List_Active: {
        LONG v = ResolveActive(obj, d, static_cast<LONG>(tag->ti_Data));
        if (v == d->active)
            return TagResult::Unchanged;
        d->active = v;
        Changed(obj, MUIA_List_Active);
        return TagResult::Changed;
    }
    case MUIA_List_First: {
        // Limited to existing rows: with 10 entries, 12 becomes 9. An empty list gives 0.
        LONG v = std::clamp<LONG>(static_cast<LONG>(tag->ti_Data), 0, std::max<LONG>(0, static_cast<LONG>(d->entries.size()) - 1));
        if (v == d->first)
            return TagResult::Unchanged;
        d->first = v;
        Changed(obj, MUIA_List_First);
        return TagResult::Changed;
    }
    case MUIA_List_Quiet:
        // Leaving quiet mode draws once to catch up on the redraws that were held back.
        d->quiet = tag->ti_Data != 0;
        if (!d->quiet)
            MUI_Redraw(obj, MADF_DRAWOBJECT);
        return TagResult::Changed;
    case MUIA_List_DisplayHook: d->displayHook = reinterpret_cast<Hook*>(tag->ti_Data); return TagResult::Changed;
    case MUIA_List_Title: d->title = tag->ti_Data != 0; return TagResult::Changed;
    case MUIA_List_Format: d->format = TextOf(tag->ti_Data); return TagResult::Changed;
    case MUIA_List_DropMark: d->dropMark = static_cast<LONG>(tag->ti_Data); return TagResult::Changed;
    case MUIA_List_ShowDropMarks: d->showDropMarks = tag->ti_Data != 0; return TagResult::Changed;
    case MUIA_List_MinLineHeight: d->minLineHeight = static_cast<LONG>(tag->ti_Data); return TagResult::Changed;
    default: return TagResult::NotMine;
    }
}

IPTR ListGet(IClass* cl, Object* obj, opGet* msg)
{
    ListData* d = Data<ListData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    // The title takes one row of the height: 100 pixels with a title and 16 pixel rows leave 84,
    // so 5 rows. The lower bound covers a box smaller than the title.
    LONG rows = std::max(0, (static_cast<int>(obj->o_Area->mad_Box.Height) - (d->title ? LineHeight(d) : 0)) / LineHeight(d));
    switch (msg->opg_AttrID) {
    // Widening through intptr_t keeps the sign, so negative values survive the trip through IPTR.
    case MUIA_List_Active: *store = static_cast<IPTR>(static_cast<intptr_t>(d->active)); return TRUE;
    case MUIA_List_Entries: *store = d->entries.size(); return TRUE;
    case MUIA_List_First: *store = static_cast<IPTR>(d->first); return TRUE;
    case MUIA_List_Visible: *store = static_cast<IPTR>(rows); return TRUE;
    case MUIA_List_Quiet: *store = d->quiet; return TRUE;
    case MUIA_List_Title: *store = d->title; return TRUE;
    // The pointer belongs to the list and holds only until the format is set again or the list is
    // disposed of.
    case MUIA_List_Format: *store = reinterpret_cast<IPTR>(d->format.c_str()); return TRUE;
    case MUIA_List_DropMark: *store = static_cast<IPTR>(static_cast<intptr_t>(d->dropMark)); return TRUE;
    case MUIA_List_LineHeight: *store = static_cast<IPTR>(LineHeight(d)); return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// The hook receives the column array as its object and the entry as its message. Without a hook
// the entry itself is taken as the text of the first column; a null entry, which stands for the
// title row, gives an empty text.
IPTR ListDisplay(ListData* d, MUIP_List_Display* m)
{
    if (d->displayHook)
        return CallHookPkt(d->displayHook, m->array, m->entry);
    if (m->array)
        m->array[0] = static_cast<STRPTR>(m->entry ? m->entry : const_cast<char*>(""));
    return 0;
}

// Answers the entry at a window y coordinate, or -1 on the title, above it or past the last entry.
// With the top at 20, a title, 16 pixel rows and first at 3, y 70 gives (70 - 36) / 16 + 3 = 5.
// The bottom edge is left to the caller.
LONG RowAt(Object* obj, ListData* d, int y)
{
    int top = _mtop(obj) + (d->title ? LineHeight(d) : 0);
    if (y < top)
        return -1;
    LONG row = (y - top) / LineHeight(d) + d->first;
    return row < static_cast<LONG>(d->entries.size()) ? row : -1;
}

// A left press on a row makes it active; one below the last entry leaves the active row as it was.
// The result is 0 in either case.
IPTR ListHandleInput(Object* obj, ListData* d, IntuiMessage* m)
{
    if (m->Class != IDCMP_MOUSEBUTTONS || m->Code != SELECTDOWN || AreaOf(obj)->disabled)
        return 0;
    if (m->MouseX < _mleft(obj) || m->MouseX > _mright(obj) || m->MouseY < _mtop(obj) || m->MouseY > _mbottom(obj))
        return 0;
    LONG row = RowAt(obj, d, m->MouseY);
    if (row >= 0)
        SetActive(obj, d, row);
    return 0;
}

IPTR ListDispatcher(IClass* cl, Object* obj, Msg msg)
{
    // In OM_NEW obj is really the class, so there is no instance data to fetch yet.
    ListData* d = msg->MethodID == OM_NEW ? nullptr : Data<ListData>(cl, obj);
    switch (msg->MethodID) {
    case OM_NEW: return ListNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return ListDispose(cl, obj, msg);
    case OM_SET: return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* t) { return ListTag(obj, d, t); });
    case OM_GET: return ListGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_List_InsertSingle: {
        auto* m = reinterpret_cast<MUIP_List_InsertSingle*>(msg);
        APTR one[] = {m->entry};
        return m->entry ? InsertEntries(obj, d, one, 1, static_cast<LONG>(m->pos)) : 0;
    }
    case MUIM_List_Insert: {
        auto* m = reinterpret_cast<MUIP_List_Insert*>(msg);
        return InsertEntries(obj, d, m->entries, static_cast<LONG>(m->count), static_cast<LONG>(m->pos));
    }
    case MUIM_List_Clear: return ClearEntries(obj, d);
    case MUIM_List_Remove: return RemoveEntry(obj, d, static_cast<LONG>(reinterpret_cast<MUIP_List_Remove*>(msg)->pos));
    case MUIM_List_GetEntry: {
        auto* m = reinterpret_cast<MUIP_List_GetEntry*>(msg);
        LONG row = ResolveRow(d, static_cast<LONG>(m->pos));
        // A row out of range yields null, both as the result and in the caller's storage, so a
        // loop over the rows can stop at null.
        APTR entry = row >= 0 && row < static_cast<LONG>(d->entries.size()) ? d->entries[row] : nullptr;
        if (m->entry)
            *m->entry = entry;
        return reinterpret_cast<IPTR>(entry);
    }
    case MUIM_List_Jump:
    case MUIM_List_Redraw:
        if (!d->quiet)
            MUI_Redraw(obj, MADF_DRAWOBJECT);
        return 0;
    case MUIM_List_CreateImage: {
        auto* m = reinterpret_cast<MUIP_List_CreateImage*>(msg);
        if (!m->obj)
            return 0;
        auto* image = new ListImage{m->obj, static_cast<ULONG>(m->flags)};
        d->images.push_back(image);
        return reinterpret_cast<IPTR>(image);
    }
    case MUIM_List_DeleteImage: {
        auto* image = static_cast<ListImage*>(reinterpret_cast<MUIP_List_DeleteImage*>(msg)->listimg);
        // The handle is looked up before it is touched, so null or one already deleted is ignored.
        auto it = std::find(d->images.begin(), d->images.end(), image);
        if (it != d->images.end()) {
            delete image;
            d->images.erase(it);
        }
        return 0;
    }
    case MUIM_List_Display: return ListDisplay(d, reinterpret_cast<MUIP_List_Display*>(msg));
    case MUIM_List_Construct: {
        auto* m = reinterpret_cast<MUIP_List_Construct*>(msg);
        // Without a hook the caller's pointer is stored as it is and destruction does nothing, so
        // the entry must outlive its place in the list.
        return d->constructHook ? CallHookPkt(d->constructHook, m->pool, m->entry) : reinterpret_cast<IPTR>(m->entry);
    }
    case MUIM_List_Destruct: {
        auto* m = reinterpret_cast<MUIP_List_Destruct*>(msg);
        return d->destructHook ? CallHookPkt(d->destructHook, m->pool, m->entry) : 0;
    }
    case MUIM_List_TestPos: {
        auto* m = reinterpret_cast<MUIP_List_TestPos*>(msg);
        // Only the row is worked out, from y alone; the other fields are zero.
        if (m->res)
            *m->res = MUI_List_TestPos_Result{RowAt(obj, d, static_cast<int>(static_cast<LONG>(m->y))), 0, 0, 0, 0};
        return 0;
    }
    case MUIM_HandleInput: return ListHandleInput(obj, d, reinterpret_cast<MUIP_HandleInput*>(msg)->imsg);
    case MUIM_DragQuery:
        // Only drags that start in this same list are accepted, and only when it is sortable.
        return reinterpret_cast<MUIP_DragQuery*>(msg)->obj == obj && d->dragSortable ? MUIV_DragQuery_Accept
                                                                                     : MUIV_DragQuery_Refuse;
    case MUIM_AskMinMax: {
        // The superclass fills in its sizes first; the list adds its own on top.
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        mm->MinWidth += 40;
        mm->DefWidth += 120;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MinHeight += static_cast<WORD>(LineHeight(d) * (d->title ? 2 : 1));
        // A pop-up's list is as tall as its entries, so none needs scrolling to.
        const size_t rows = d->showEveryEntry ? std::max<size_t>(d->entries.size(), 1) : 6;
        // Six rows of 16 pixels add 96; a list showing all of 10 entries adds 160, and an empty
        // one still gets one row.
        mm->DefHeight += static_cast<WORD>(LineHeight(d) * static_cast<int>(rows));
        mm->MaxHeight += MUI_MAXMAX;
        return 0;
    }
    case MUIM_Export: {
        auto* m = reinterpret_cast<MUIP_Export*>(msg);
        // The active row is saved as decimal text under the object's ID; an object whose ID is 0
        // saves none.
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace)
            m->dataspace->Set(id, std::to_string(d->active));
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A group around one list, with no data of its own. Creation fails without MUIA_Listview_List.
IPTR ListviewDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        opSet* m = reinterpret_cast<opSet*>(msg);
        Object* list = reinterpret_cast<Object*>(GetTagData(MUIA_Listview_List, 0, m->ops_AttrList));
        if (!list)
            return 0;
        // The list goes in ahead of any child from the caller's tags, which is why OM_GET can
        // answer with the first child.
        TagItem tags[] = {{MUIA_Group_Child, reinterpret_cast<IPTR>(list)}, {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withChild{OM_NEW, tags, nullptr};
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withChild));
    }
    if (msg->MethodID == OM_GET && reinterpret_cast<opGet*>(msg)->opg_AttrID == MUIA_Listview_List) {
        *reinterpret_cast<opGet*>(msg)->opg_Storage = reinterpret_cast<IPTR>(FirstChild(obj));
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, msg);
}

} // namespace

namespace mui {

// The column texts of a row as the list would display them. A negative row asks for the title by
// passing a null entry; a row past the end, or an object that is no list, gives no texts.
std::vector<std::string> RowTexts(Object* list, LONG row)
{
    std::vector<std::string> texts;
    if (!internal::IsA(list, internal::ListClass()))
        return texts;
    ListData* d = ListOf(list);
    APTR entry = nullptr;
    if (row >= 0) {
        if (row >= static_cast<LONG>(d->entries.size()))
            return texts;
        entry = d->entries[row];
    }
    // Zeroed, so that columns the display method leaves alone come out as empty texts. A display
    // hook has room for 16 columns here.
    STRPTR columns[16] = {};
    STRPTR preparses[16] = {};
    DoMethod(list, MUIM_List_Display, entry, columns, row, preparses);
    // Columns are counted by the commas in the format: "a,b,c" gives 3 and an empty format gives
    // 1.
    size_t count = 1 + std::count(d->format.begin(), d->format.end(), ',');
    for (size_t i = 0; i < std::min<size_t>(count, 16); ++i)
        texts.emplace_back(columns[i] ? columns[i] : "");
    return texts;
}

// The handle must be one from MUIM_List_CreateImage that has not been deleted; apart from null it
// is not checked.
Object* ListImageObject(APTR handle)
{
    return handle ? static_cast<ListImage*>(handle)->object : nullptr;
}

namespace internal {

// The class is made on the first call and shared from then on.
IClass* ListClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_List, AreaClass(), sizeof(ListData), ListDispatcher);
    return cl;
}

IClass* ListviewClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Listview, GroupClass(), 0, ListviewDispatcher);
    return cl;
}

// Null and objects of other classes are ignored. The flag is read when sizes are next asked for;
// setting it starts no new layout.
void ListShowEveryEntry(Object* list)
{
    if (list && IsA(list, ListClass()))
        ListOf(list)->showEveryEntry = true;
}

bool ListShowsEveryEntry(Object* list)
{
    return list && IsA(list, ListClass()) && ListOf(list)->showEveryEntry;
}

} // namespace internal
} // namespace mui
