#include "panels/ObjectListtree.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_TYPE = 44,
    TXT_NAME = 45,
};

constexpr IPTR kTailNode = static_cast<IPTR>(MUIV_Listtree_Insert_PrevNode_Tail);
// The drag report scrolls when the pointer comes this close to an edge.
constexpr LONG kBottomScrollZone = 10;
constexpr LONG kTopScrollZone = 20;
constexpr LONG kScrollStep = 10;
constexpr WORD kMinWidth = 200;
// Deeper than any drawing; ends a walk up a parent chain that loops.
constexpr int kMaxDepth = 100000;

ObjectListtreeData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ObjectListtreeData*>(INST_DATA(cl, obj));
}

GL_Object* ObjectOf(MUIS_Listtree_TreeNode* node)
{
    return node ? static_cast<GL_Object*>(node->tn_User) : nullptr;
}

MUIS_Listtree_TreeNode* ActiveEntry(Object* obj)
{
    return reinterpret_cast<MUIS_Listtree_TreeNode*>(
        DoMethod(obj, MUIM_Listtree_GetEntry, nullptr, MUIV_Listtree_GetEntry_Position_Active, 0));
}

bool IsList(GL_Object* obj)
{
    return obj && (obj->GetKind() & OBJKIND_LIST);
}

bool IsLayer(GL_Object* obj)
{
    return obj && obj->GetType() == OBJTYPE_LAYER && IsList(obj);
}

bool IsGroupOrPath(GL_Object* obj)
{
    if (!obj)
        return false;
    int32_t type = obj->GetType();
    return type == OBJTYPE_COMPOUND || type == OBJTYPE_PATH;
}

// True when obj is ancestor itself or lies somewhere below it.
bool IsAtOrBelow(GL_Object* obj, GL_Object* ancestor)
{
    int depth = 0;
    for (GL_Object* o = obj; o && depth < kMaxDepth; o = o->GetParent(), ++depth) {
        if (o == ancestor)
            return true;
    }
    return false;
}

// Groups and paths keep the box of their members: after a member came or
// went, every enclosing group and path takes its box anew.
void UpdateEnclosingBoxes(GL_Object* from)
{
    int depth = 0;
    for (GL_Object* o = from; IsGroupOrPath(o) && depth < kMaxDepth; o = o->GetParent(), ++depth)
        o->UpdateBBox();
}

// The list a drop on the project row fills: the active list, unless the
// dragged object is that list or holds it, or the list cannot take it; then
// the layer of the active list.
GL_List* ActiveListFor(GL_Project* project, GL_Object* dragged)
{
    GL_List* active = project->GetActiveLayer();
    if (IsAtOrBelow(active, dragged) || !ObjectListtree::CanHold(active, dragged))
        return dynamic_cast<GL_List*>(active->GetLayer());
    return active;
}

} // namespace

MUI_CustomClass* CreateObjectListtreeClass()
{
    return ObjectListtree::CreateClass();
}

MUI_CustomClass* ObjectListtree::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Listtree, nullptr, sizeof(ObjectListtreeData), Dispatcher);
}

IPTR ObjectListtree::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Listtree_Insert: return Insert(cl, obj, msg);
    case MUIM_ObjectListtree_FindNode:
        return FindNode(DataOf(cl, obj), reinterpret_cast<GL_Object*>(reinterpret_cast<IPTR*>(msg)[1]));
    case MUIM_DragQuery: return DragQuery(obj, reinterpret_cast<MUIP_DragQuery*>(msg));
    case MUIM_DragReport: return DragReport(obj, reinterpret_cast<MUIP_DragReport*>(msg));
    case MUIM_DragDrop: return DragDrop(obj, reinterpret_cast<MUIP_DragDrop*>(msg));
    case MUIM_AskMinMax: return AskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR ObjectListtree::New(IClass* cl, Object* obj, opSet* msg)
{
    Object* created = DoSuperNew(cl, obj, MUIA_Listtree_Format, "MINWIDTH=60 BAR,MINWIDTH=20", MUIA_Listtree_Title,
                                 TRUE, MUIA_List_Title, TRUE, MUIA_List_ShowDropMarks, TRUE, MUIA_Listview_DragType,
                                 MUIV_Listview_DragType_Immediate, TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    auto* data = new (INST_DATA(cl, created)) ObjectListtreeData();
    data->displayHook.h_Entry = FormatEntry;
    data->displayHook.h_Data = data;
    data->destructHook.h_Entry = EntryGone;
    data->destructHook.h_Data = data;
    data->typeTitle = GetString(TXT_TYPE);
    data->nameTitle = GetString(TXT_NAME);
    SetAttrs(created, MUIA_Listtree_DisplayHook, &data->displayHook, MUIA_Listtree_DestructHook, &data->destructHook,
             TAG_DONE);
    return reinterpret_cast<IPTR>(created);
}

// The object's memory goes with the superclass, so the data goes first;
// the entries the superclass deletes then no longer report to the map.
IPTR ObjectListtree::Dispose(IClass* cl, Object* obj, Msg msg)
{
    SetAttrs(obj, MUIA_Listtree_DestructHook, nullptr, MUIA_Listtree_DisplayHook, nullptr, TAG_DONE);
    DataOf(cl, obj)->~ObjectListtreeData();
    return DoSuperMethodA(cl, obj, msg);
}

// Wide enough for the longest type name beside a short name, so that the
// window (as narrow as its content allows) keeps both columns readable.
IPTR ObjectListtree::AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    MUI_MinMax* mm = msg->MinMaxInfo;
    mm->MinWidth = std::max<WORD>(mm->MinWidth, kMinWidth);
    mm->DefWidth = std::max(mm->DefWidth, mm->MinWidth);
    mm->MaxWidth = std::max(mm->MaxWidth, mm->DefWidth);
    return 0;
}

IPTR ObjectListtree::Set(IClass* cl, Object* obj, opSet* msg)
{
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_ObjectListtree_Name)
            Rename(obj, reinterpret_cast<const char*>(tag->ti_Data));
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR ObjectListtree::Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID != MUIA_ObjectListtree_Name)
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    GL_Object* object = ObjectOf(ActiveEntry(obj));
    *msg->opg_Storage = reinterpret_cast<IPTR>(object ? object->GetName() : nullptr);
    return TRUE;
}

IPTR ObjectListtree::Insert(IClass* cl, Object* obj, Msg msg)
{
    IPTR node = DoSuperMethodA(cl, obj, msg);
    auto* m = reinterpret_cast<MUIP_Listtree_Insert*>(msg);
    if (node && m->User)
        DataOf(cl, obj)->nodes[static_cast<GL_Object*>(m->User)] = reinterpret_cast<MUIS_Listtree_TreeNode*>(node);
    return node;
}

IPTR ObjectListtree::FindNode(ObjectListtreeData* data, GL_Object* object)
{
    auto it = data->nodes.find(object);
    return it == data->nodes.end() ? 0 : reinterpret_cast<IPTR>(it->second);
}

IPTR ObjectListtree::EntryGone(Hook* hook, APTR unused, APTR object)
{
    (void)unused;
    static_cast<ObjectListtreeData*>(hook->h_Data)->nodes.erase(static_cast<GL_Object*>(object));
    return 0;
}

// Renaming is a change of the drawing like any other: it must be saved.
void ObjectListtree::Rename(Object* obj, const char* text)
{
    GL_Object* object = ObjectOf(ActiveEntry(obj));
    if (!text)
        text = "";
    if (!object || std::strcmp(object->GetName(), text) == 0)
        return;
    object->SetName(text);
    object->MarkModified();
    MUI_Redraw(obj, MADF_DRAWOBJECT);
}

GL_Object* ObjectListtree::ActiveObject(Object* obj)
{
    return ObjectOf(ActiveEntry(obj));
}

// ---------------------------------------------------------------- columns

bool ObjectListtree::IsBold(GL_Object* object)
{
    if (!IsList(object))
        return false;
    auto* project = dynamic_cast<GL_Project*>(object->GetProject());
    // A project without layers would make one when asked for its active
    // list; drawing a row must never change the drawing.
    if (!project || project->Count() == 0)
        return false;
    GL_List* active = project->GetActiveLayer();
    return object == active || object == active->GetLayer();
}

IPTR ObjectListtree::FormatEntry(Hook* hook, APTR columns, APTR entry)
{
    auto* data = static_cast<ObjectListtreeData*>(hook->h_Data);
    auto** texts = static_cast<STRPTR*>(columns);
    static char empty[] = "";
    if (!entry) {
        texts[0] = data->typeTitle.data();
        texts[1] = data->nameTitle.data();
        return 0;
    }
    GL_Object* object = ObjectOf(static_cast<MUIS_Listtree_TreeNode*>(entry));
    if (!object) {
        texts[0] = texts[1] = empty;
        return 0;
    }
    data->typeText = IsBold(object) ? MUIX_B : "";
    data->typeText += object->GetTypeName();
    texts[0] = data->typeText.data();
    texts[1] = const_cast<STRPTR>(object->GetName());
    return 0;
}

// ---------------------------------------------------------------- drop rules

bool ObjectListtree::IsSegment(GL_Object* obj)
{
    return obj && obj->GetKind() == OBJKIND_SINGLE && obj->GetFirstPoint() && obj->GetLastPoint();
}

bool ObjectListtree::CanHold(GL_Object* list, GL_Object* obj)
{
    if (!IsList(list) || !obj || !dynamic_cast<GL_List*>(list))
        return false;
    switch (list->GetType()) {
    case OBJTYPE_PROJECT: return IsLayer(obj);
    case OBJTYPE_LAYER:
    case OBJTYPE_COMPOUND: return !IsLayer(obj) && obj->GetType() != OBJTYPE_PROJECT;
    case OBJTYPE_PATH: return IsSegment(obj);
    default: return false;   // construction lines, selections, text
    }
}

TreeDrop ObjectListtree::PlanDrop(GL_Object* dragged, GL_Object* target, bool upperHalf)
{
    TreeDrop refused;
    if (!dragged || !target || !dragged->GetParent() || IsAtOrBelow(target, dragged))
        return refused;
    bool targetIsProject = !target->GetParent();
    if (!IsLayer(dragged) && IsList(target)) {
        if (targetIsProject) {
            auto* project = dynamic_cast<GL_Project*>(target);
            GL_List* list = project ? ActiveListFor(project, dragged) : nullptr;
            return list ? TreeDrop{TreeDrop::Into, list, nullptr} : refused;
        }
        if (CanHold(target, dragged))
            return TreeDrop{TreeDrop::Into, static_cast<GL_List*>(target), nullptr};
    }
    if (targetIsProject)
        return refused;
    // Next to the target, or next to the nearest list above it that can
    // take the dragged object: a layer dropped among the objects of another
    // layer lands beside that layer, an object that is no segment dropped
    // among the segments of a path lands beside the path.
    GL_Object* reference = target;
    GL_Object* holder = target->GetParent();
    for (int depth = 0; holder && !CanHold(holder, dragged) && depth < kMaxDepth; ++depth) {
        reference = holder;
        holder = holder->GetParent();
    }
    if (!holder || !CanHold(holder, dragged))
        return refused;
    return TreeDrop{upperHalf ? TreeDrop::Before : TreeDrop::After, static_cast<GL_List*>(holder), reference};
}

bool ObjectListtree::ApplyDrop(GL_Object* dragged, const TreeDrop& drop)
{
    auto* from = dynamic_cast<GL_List*>(dragged ? dragged->GetParent() : nullptr);
    if (drop.where == TreeDrop::Refused || !drop.container || !from)
        return false;
    from->Remove(dragged);
    UpdateEnclosingBoxes(from);
    GL_List* to = drop.container;
    GL_Object* before = nullptr;
    if (drop.where == TreeDrop::Before)
        before = drop.reference;
    else if (drop.where == TreeDrop::After)
        // Asked only now: before the removal the next sibling may have been
        // the dragged object itself.
        before = to->GetNextChild(drop.reference);
    if (before)
        to->InsertBefore(dragged, before);
    else if (to->GetType() == OBJTYPE_PROJECT)
        // A plain move: the project's own Add would also make the layer
        // active and could drop a bare default layer.
        to->GL_List::Add(dragged);
    else
        to->Add(dragged);
    // Only a path's segments read as members (no name of their own).
    if (to->GetType() == OBJTYPE_PATH)
        dragged->SetFlags(OBJFLAG_PATHMEMBER);
    else
        dragged->ClearFlags(OBJFLAG_PATHMEMBER);
    UpdateEnclosingBoxes(to);
    dragged->MarkModified();
    return true;
}

// ---------------------------------------------------------------- drag and drop

IPTR ObjectListtree::DragQuery(Object* obj, MUIP_DragQuery* msg)
{
    GL_Object* dragged = ActiveObject(obj);
    if (msg->obj != obj || !dragged || dragged->GetType() == OBJTYPE_PROJECT)
        return MUIV_DragQuery_Refuse;
    return MUIV_DragQuery_Accept;
}

MUIS_Listtree_TreeNode* ObjectListtree::EntryAt(Object* obj, LONG x, LONG y, bool* upperHalf, LONG* row)
{
    MUIS_Listtree_TestPos_Result hit{};
    DoMethod(obj, MUIM_Listtree_TestPos, x, y, &hit);
    if (!hit.tpr_TreeNode)
        return nullptr;
    // The same entry half a row lower: the point is in its upper half.
    LONG halfRow = static_cast<LONG>(XGET(obj, MUIA_Listtree_LineHeight)) / 2;
    MUIS_Listtree_TestPos_Result lower{};
    DoMethod(obj, MUIM_Listtree_TestPos, x, y + halfRow, &lower);
    if (upperHalf)
        *upperHalf = lower.tpr_TreeNode == hit.tpr_TreeNode;
    if (row)
        *row = hit.tpr_ListEntry;
    return hit.tpr_TreeNode;
}

// Near the bottom edge the tree scrolls on, near the top edge back; the
// first report only asks for a refresh, the update that follows scrolls.
bool ObjectListtree::ScrollWhileDragging(Object* obj, MUIP_DragReport* msg, IPTR* answer)
{
    LONG y = static_cast<LONG>(msg->y);
    LONG first = static_cast<LONG>(XGET(obj, MUIA_List_First));
    LONG step = 0;
    if (y + kBottomScrollZone > _bottom(obj))
        step = kScrollStep;
    else if (y < _top(obj) + kTopScrollZone && first >= kScrollStep)
        step = -kScrollStep;
    if (step == 0)
        return false;
    if (!msg->update) {
        *answer = MUIV_DragReport_Refresh;
        return true;
    }
    set(obj, MUIA_List_First, first + step);
    *answer = MUIV_DragReport_Continue;
    return true;
}

IPTR ObjectListtree::DragReport(Object* obj, MUIP_DragReport* msg)
{
    LONG x = static_cast<LONG>(msg->x), y = static_cast<LONG>(msg->y);
    if (x < _mleft(obj) || x > _mright(obj) || y < _mtop(obj) || y > _mbottom(obj))
        return MUIV_DragReport_Continue;
    IPTR answer = MUIV_DragReport_Continue;
    if (ScrollWhileDragging(obj, msg, &answer))
        return answer;
    bool upperHalf = false;
    LONG row = -1;
    MUIS_Listtree_TreeNode* entry = EntryAt(obj, x, y, &upperHalf, &row);
    if (!entry)
        return MUIV_DragReport_Continue;
    // The mark shows what the drop would do, by the same rules.
    static const LONG marks[] = {MUIV_Listtree_SetDropMark_Values_None, MUIV_Listtree_SetDropMark_Values_Onto,
                                 MUIV_Listtree_SetDropMark_Values_Above, MUIV_Listtree_SetDropMark_Values_Below};
    TreeDrop drop = PlanDrop(ActiveObject(obj), ObjectOf(entry), upperHalf);
    DoMethod(obj, MUIM_Listtree_SetDropMark, drop.where == TreeDrop::Refused ? -1 : row, marks[drop.where]);
    return MUIV_DragReport_Continue;
}

IPTR ObjectListtree::DragDrop(Object* obj, MUIP_DragDrop* msg)
{
    if (msg->obj != obj)
        return 0;
    Object* window = _win(obj);
    LONG x = static_cast<LONG>(msg->x), y = static_cast<LONG>(msg->y);
    if (window) {
        x -= static_cast<LONG>(XGET(window, MUIA_Window_LeftEdge));
        y -= static_cast<LONG>(XGET(window, MUIA_Window_TopEdge));
    }
    DoMethod(obj, MUIM_Listtree_SetDropMark, -1, MUIV_Listtree_SetDropMark_Values_None);
    bool upperHalf = false;
    MUIS_Listtree_TreeNode* entry = EntryAt(obj, x, y, &upperHalf, nullptr);
    GL_Object* dragged = ActiveObject(obj);
    if (!entry || !dragged)
        return 0;
    if (!ApplyDrop(dragged, PlanDrop(dragged, ObjectOf(entry), upperHalf)))
        return 0;
    if (window) {
        DoMethod(window, MUIM_ObjectWindow_RefreshTree, dragged->GetProject());
        set(window, MUIA_ObjectWindow_Object, dragged);
    }
    Object* app = _app(obj);
    if (Object* display = app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr)
        DoMethod(display, MUIM_Display_Refresh);
    return 0;
}
