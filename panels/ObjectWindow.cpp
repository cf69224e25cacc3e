#include "panels/ObjectWindow.h"

#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Filler.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"
#include "panels/ObjectListtree.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_OBJECTS = 40,
    TXT_ADD_LAYER = 41,
    TXT_DELETE = 42,
    TXT_ATTRIBUTES = 43,
    TXT_LOCK_ATTRIBUTES = 46,
    TXT_LINES = 47,
    TXT_MERGE_OBJECTS = 58,
    TXT_FILL = 59,
    TXT_POSITION_SIZE = 162,
};

constexpr ULONG kWindowId = ('O' << 24) | ('B' << 16) | ('J' << 8) | 'E';
constexpr IPTR kRootList = 0;
const APTR kHead = reinterpret_cast<APTR>(static_cast<IPTR>(MUIV_Listtree_Insert_PrevNode_Head));
const APTR kTail = reinterpret_cast<APTR>(static_cast<IPTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)));
// Enough for the longest name an object keeps (GL_Object::kMaxNameLength).
constexpr LONG kNameFieldLength = 300;

// Filled from the catalog on the first creation and kept.
const char* AttributePageTitles[4] = {nullptr, nullptr, nullptr, nullptr};

ObjectWindowData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ObjectWindowData*>(INST_DATA(cl, obj));
}

bool IsList(GL_Object* obj)
{
    return obj && (obj->GetKind() & OBJKIND_LIST);
}

bool IsLayer(GL_Object* obj)
{
    return IsList(obj) && obj->GetType() == OBJTYPE_LAYER;
}

template <typename... A>
Object* NewRegistered(const char* name, A... tags)
{
    IClass* cl = FindClass(name);
    return cl ? NewObject(cl, nullptr, tags...) : nullptr;
}

// A page whose class is not there yet keeps its place as an empty group.
Object* NewPage(const char* className)
{
    if (Object* page = NewRegistered(className, TAG_DONE))
        return page;
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_VSpace, 0), TAG_DONE);
}

Object* HRow(Object* a, Object* b = nullptr, Object* c = nullptr, Object* d = nullptr, Object* e = nullptr)
{
    Object* kids[] = {a, b, c, d, e};
    // A row keeps its height; the tree and the pages take the room.
    Object* row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_VertWeight, 0, TAG_DONE);
    for (Object* kid : kids) {
        if (kid)
            DoMethod(row, OM_ADDMEMBER, kid);
    }
    return row;
}

Object* Space()
{
    return MUI_MakeObject(MUIO_HSpace, 0);
}

Object* Checkmark(BOOL selected)
{
    Object* check = MUI_MakeObject(MUIO_Checkmark, "");
    if (check)
        nnset(check, MUIA_Selected, selected);
    return check;
}

Object* Label(int catalogId)
{
    return MUI_MakeObject(MUIO_Label, GetString(catalogId), MUIO_Label_LeftAligned);
}

void Show(Object* obj, bool shown)
{
    if (obj)
        set(obj, MUIA_ShowMe, shown ? TRUE : FALSE);
}

void FillPageTitles()
{
    if (AttributePageTitles[0])
        return;
    AttributePageTitles[0] = GetString(TXT_LINES);
    AttributePageTitles[1] = GetString(TXT_FILL);
    AttributePageTitles[2] = GetString(TXT_POSITION_SIZE);
}

} // namespace

MUI_CustomClass* CreateObjectWindowClass()
{
    return ObjectWindow::CreateClass();
}

MUI_CustomClass* ObjectWindow::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(ObjectWindowData), Dispatcher);
}

LineStyle ObjectWindow::NewObjectStyle()
{
    LineStyle style;
    style.width = 1.0;
    style.join = LINEJOIN_SHARP;
    style.cap = LINECAP_FLAT;
    style.color = 0xff000000;
    style.dashCount = 0;
    style.dashes[0] = 0.0;
    return style;
}

GL_Object* ObjectWindow::ActiveListFor(GL_Object* obj)
{
    if (!obj)
        return nullptr;
    if (IsLayer(obj))
        return obj;
    GL_Object* holder = obj->GetParent();
    while (holder && holder->GetType() == OBJTYPE_PATH)
        holder = holder->GetParent();
    if (holder && IsList(holder) && (holder->GetType() == OBJTYPE_LAYER || holder->GetType() == OBJTYPE_COMPOUND))
        return holder;
    return obj->GetLayer();
}

IPTR ObjectWindow::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    IPTR* words = reinterpret_cast<IPTR*>(msg);
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_ObjectWindow_RefreshTree:
        RefreshTree(obj, DataOf(cl, obj), reinterpret_cast<MUIP_ObjectWindow_RefreshTree*>(msg)->project);
        return 0;
    case MUIM_ObjectWindow_ObjectAdded:
        ObjectAdded(DataOf(cl, obj), reinterpret_cast<MUIP_ObjectWindow_ObjectAdded*>(msg)->object);
        return 0;
    case MUIM_ObjectWindow_ObjectRemoved:
        ObjectRemoved(obj, DataOf(cl, obj), reinterpret_cast<MUIP_ObjectWindow_ObjectRemoved*>(msg)->object);
        return 0;
    case MUIM_ObjectWindow_GetTemplate:
        return static_cast<LONG>(words[1]) == MUIV_ObjectWindow_GetTemplate_NewObject
                   ? reinterpret_cast<IPTR>(&DataOf(cl, obj)->newObjectStyle)
                   : 0;
    case MUIM_ObjectWindow_TreeActiveChanged:
        TreeActiveChanged(obj, DataOf(cl, obj), reinterpret_cast<MUIP_ObjectWindow_TreeActiveChanged*>(msg)->entry);
        return 0;
    case MUIM_ObjectWindow_AddLayer: AddLayer(obj, DataOf(cl, obj)); return 0;
    case MUIM_ObjectWindow_DeleteEntry: DeleteEntry(obj, DataOf(cl, obj)); return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// ---------------------------------------------------------------- creation

IPTR ObjectWindow::New(IClass* cl, Object* obj, opSet* msg)
{
    FillPageTitles();
    ObjectWindowData parts;
    parts.tree = NewRegistered("ObjectListtree", MUIA_Weight, 40, TAG_DONE);
    parts.nameField = MUI_NewObject(MUIC_String, MUIA_String_MaxLen, kNameFieldLength, MUIA_String_AttachedList,
                                    parts.tree, MUIA_CycleChain, TRUE, TAG_DONE);
    parts.addLayerButton = MUI_MakeObject(MUIO_Button, GetString(TXT_ADD_LAYER));
    parts.deleteButton = MUI_MakeObject(MUIO_Button, GetString(TXT_DELETE));
    parts.propertiesContainer = MUI_NewObject(MUIC_Group, MUIA_ShowMe, FALSE, TAG_DONE);
    parts.placeholder = MUI_NewObject(MUIC_Group, MUIA_ShowMe, FALSE, MUIA_Group_Child,
                                      MUI_MakeObject(MUIO_VSpace, 0), MUIA_Group_Child, Space(), TAG_DONE);
    parts.mergeCheck = Checkmark(FALSE);
    parts.mergeRow = HRow(Space(), parts.mergeCheck, Label(TXT_MERGE_OBJECTS), Space());
    if (parts.mergeRow)
        nnset(parts.mergeRow, MUIA_ShowMe, FALSE);
    parts.lineStylePage = NewPage("LineStyleGroup");
    parts.fillPage = NewPage("FillGroup");
    parts.positionSizePage = NewPage("PositionSizeGroup");
    parts.attributeRegister = MUI_NewObject(MUIC_Register, MUIA_Register_Titles, AttributePageTitles, MUIA_Weight,
                                            100, MUIA_Group_Child, parts.lineStylePage, MUIA_Group_Child,
                                            parts.fillPage, MUIA_Group_Child, parts.positionSizePage, TAG_DONE);
    parts.lockCheck = Checkmark(FALSE);
    parts.lockRow = HRow(Space(), parts.lockCheck, Label(TXT_LOCK_ATTRIBUTES), Space());

    Object* topRow = HRow(Space(), NewRegistered("AutoActivate", TAG_DONE));
    Object* buttonRow = HRow(Space(), parts.addLayerButton, Space(), parts.deleteButton, Space());
    Object* root = MUI_NewObject(
        MUIC_Group, MUIA_Group_Child, topRow, MUIA_Group_Child, parts.tree, MUIA_Group_Child, parts.nameField,
        MUIA_Group_Child, buttonRow, MUIA_Group_Child, MUI_MakeObject(MUIO_BarTitle, GetString(TXT_ATTRIBUTES)),
        MUIA_Group_Child, parts.propertiesContainer, MUIA_Group_Child, parts.placeholder, MUIA_Group_Child,
        parts.mergeRow, MUIA_Group_Child, parts.attributeRegister, MUIA_Group_Child, parts.lockRow, TAG_DONE);
    // Without the tree (or any other part) the root could not be made; the
    // window then fails and takes whatever was made with it.
    Object* created = DoSuperNew(cl, obj, MUIA_Window_ID, kWindowId, MUIA_Window_Title, GetString(TXT_OBJECTS),
                                 MUIA_Window_CloseGadget, FALSE, MUIA_Window_DepthGadget, FALSE,
                                 MUIA_Window_LeftEdge, 30, MUIA_Window_TopEdge, 150, MUIA_Window_Width,
                                 MUIV_Window_Width_MinMax(0), MUIA_Window_Height, MUIV_Window_Height_MinMax(55),
                                 MUIA_Window_RootObject, root, TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    ObjectWindowData* d = new (INST_DATA(cl, created)) ObjectWindowData(parts);
    d->newObjectStyle = NewObjectStyle();
    ShowNewObjectStyle(d);
    Connect(created, d);
    return reinterpret_cast<IPTR>(created);
}

void ObjectWindow::Connect(Object* obj, ObjectWindowData* d)
{
    DoMethod(d->tree, MUIM_Notify, MUIA_Listtree_Active, MUIV_EveryTime, obj, 2, MUIM_ObjectWindow_TreeActiveChanged,
             MUIV_TriggerValue);
    DoMethod(d->nameField, MUIM_Notify, MUIA_String_Contents, MUIV_EveryTime, d->tree, 3, MUIM_Set,
             MUIA_ObjectListtree_Name, MUIV_TriggerValue);
    DoMethod(d->addLayerButton, MUIM_Notify, MUIA_Pressed, FALSE, obj, 1, MUIM_ObjectWindow_AddLayer);
    DoMethod(d->deleteButton, MUIM_Notify, MUIA_Pressed, FALSE, obj, 1, MUIM_ObjectWindow_DeleteEntry);
    DoMethod(obj, MUIM_Notify, MUIA_ObjectWindow_Object, MUIV_EveryTime, d->lineStylePage, 3, MUIM_Set,
             MUIA_LineStyleGroup_Object, MUIV_TriggerValue);
    DoMethod(d->lockCheck, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, obj, 3, MUIM_Set,
             MUIA_ObjectWindow_LockAttributes, MUIV_TriggerValue);
    DoMethod(d->attributeRegister, MUIM_Notify, MUIA_ShowMe, MUIV_EveryTime, d->lockRow, 3, MUIM_Set, MUIA_ShowMe,
             MUIV_TriggerValue);
    DoMethod(obj, MUIM_Notify, MUIA_ObjectWindow_Object, MUIV_EveryTime, d->positionSizePage, 3, MUIM_Set,
             MUIA_ObjectWindow_Object, MUIV_TriggerValue);
}

// The properties group shown for the project belongs to the model's side
// and is shared by every drawing: it must not go down with the window.
IPTR ObjectWindow::Dispose(IClass* cl, Object* obj, Msg msg)
{
    ObjectWindowData* d = DataOf(cl, obj);
    TakeOutProperties(d);
    d->~ObjectWindowData();
    return DoSuperMethodA(cl, obj, msg);
}

IPTR ObjectWindow::Set(IClass* cl, Object* obj, opSet* msg)
{
    ObjectWindowData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_ObjectWindow_Style:
            // A style is only ever sent by the user's edit on the line page:
            // the drawing has changed and must be saved.
            if (d->currentObject && tag->ti_Data) {
                LineStyle style = *reinterpret_cast<LineStyle*>(tag->ti_Data);
                d->currentObject->SetStyle(style);
                d->currentObject->MarkModified();
            }
            break;
        case MUIA_ObjectWindow_Filler:
            if (d->currentObject) {
                d->currentObject->SetFiller(reinterpret_cast<GL_Filler*>(tag->ti_Data));
                d->currentObject->MarkModified();
            }
            break;
        case MUIA_ObjectWindow_Object: MakeCurrent(d, reinterpret_cast<GL_Object*>(tag->ti_Data)); break;
        case MUIA_ObjectWindow_LockAttributes: d->lockAttributes = tag->ti_Data ? 1 : 0; break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR ObjectWindow::Get(IClass* cl, Object* obj, opGet* msg)
{
    switch (msg->opg_AttrID) {
    case MUIA_ObjectWindow_Object: *msg->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->currentObject); return TRUE;
    case MUIA_ObjectWindow_Style: return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// ---------------------------------------------------------------- the current object

void ObjectWindow::MakeCurrent(ObjectWindowData* d, GL_Object* object)
{
    if (object != d->currentObject) {
        d->currentObject = object;
        if (object)
            ShowName(d, object);
    }
    if (!object)
        return;
    DoMethod(d->attributeRegister, MUIM_Group_InitChange);
    if (object->GetParent())
        ShowAttributes(d, object);
    else
        ShowProperties(d, object);
    DoMethod(d->attributeRegister, MUIM_Group_ExitChange);
    SelectEntry(d, object);
}

// A path member has no name of its own: its field is empty and cannot be
// typed into.
void ObjectWindow::ShowName(ObjectWindowData* d, GL_Object* object)
{
    bool pathMember = object->TestFlags(OBJFLAG_PATHMEMBER) != 0;
    nnset(d->nameField, MUIA_String_Contents, pathMember ? "" : object->GetName());
    set(d->nameField, MUIA_Disabled, pathMember ? TRUE : FALSE);
}

void ObjectWindow::ShowAttributes(ObjectWindowData* d, GL_Object* object)
{
    DoMethod(d->propertiesContainer, MUIM_Group_InitChange);
    TakeOutProperties(d);
    DoMethod(d->propertiesContainer, MUIM_Group_ExitChange);
    if (auto* project = dynamic_cast<GL_Project*>(object->GetProject()))
        project->SetActiveLayer(ActiveListFor(object));
    if (object->GetAttributeLock(1) & ATTRLOCK_CONTAINER) {
        Show(d->attributeRegister, false);
        Show(d->placeholder, true);
    } else {
        Show(d->attributeRegister, true);
        Show(d->placeholder, false);
        LineStyle style = object->GetStyle();
        nnset(d->lineStylePage, MUIA_LineStyleGroup_Style, &style);
        nnset(d->fillPage, MUIA_FillGroup_Filler, object->GetFiller(0));
    }
    if (object->GetAttributeLock(0) & ATTRLOCK_MERGE) {
        Show(d->mergeRow, true);
        Show(d->placeholder, false);
    } else {
        Show(d->mergeRow, false);
    }
    set(d->deleteButton, MUIA_Disabled, FALSE);
}

void ObjectWindow::ShowProperties(ObjectWindowData* d, GL_Object* project)
{
    DoMethod(d->propertiesContainer, MUIM_Group_InitChange);
    TakeOutProperties(d);
    d->propertiesGroup = project->GetPropertiesGroup();
    if (d->propertiesGroup) {
        DoMethod(d->propertiesContainer, OM_ADDMEMBER, d->propertiesGroup);
        Show(d->placeholder, false);
        Show(d->propertiesContainer, true);
    } else {
        Show(d->placeholder, true);
        Show(d->propertiesContainer, false);
    }
    DoMethod(d->propertiesContainer, MUIM_Group_ExitChange);
    Show(d->attributeRegister, false);
    set(d->deleteButton, MUIA_Disabled, TRUE);
}

void ObjectWindow::TakeOutProperties(ObjectWindowData* d)
{
    if (!d->propertiesGroup)
        return;
    DoMethod(d->propertiesContainer, OM_REMMEMBER, d->propertiesGroup);
    Show(d->propertiesContainer, false);
    d->propertiesGroup = nullptr;
}

// The row of the object becomes the tree's active entry, and the whole tree
// is drawn again so that the bold mark follows the active list. An object
// without a row (a construction line the canvas picked) leaves no row
// active, so that typing a name never renames another object.
void ObjectWindow::SelectEntry(ObjectWindowData* d, GL_Object* object)
{
    MUIS_Listtree_TreeNode* node = FindNode(d, object);
    nnset(d->tree, MUIA_Listtree_Active, node);
    if (node)
        MUI_Redraw(d->tree, MADF_DRAWOBJECT);
}

// With no object shown the line page shows the style the next new object gets.
void ObjectWindow::ShowNewObjectStyle(ObjectWindowData* d)
{
    LineStyle shown = d->newObjectStyle;
    nnset(d->lineStylePage, MUIA_LineStyleGroup_Style, &shown);
}

// When another drawing is shown, no page may go on editing an object of the
// drawing shown before.
void ObjectWindow::ForgetShownObject(Object* obj, ObjectWindowData* d)
{
    d->currentObject = nullptr;
    DoMethod(d->propertiesContainer, MUIM_Group_InitChange);
    bool hadProperties = d->propertiesGroup != nullptr;
    TakeOutProperties(d);
    if (hadProperties)
        Show(d->placeholder, true);
    DoMethod(d->propertiesContainer, MUIM_Group_ExitChange);
    nnset(d->fillPage, MUIA_FillGroup_Filler, nullptr);
    ShowNewObjectStyle(d);
    nnset(d->nameField, MUIA_String_Contents, "");
    set(obj, MUIA_ObjectWindow_Object, nullptr);
}

// ---------------------------------------------------------------- the tree

MUIS_Listtree_TreeNode* ObjectWindow::FindNode(ObjectWindowData* d, GL_Object* object)
{
    if (!object)
        return nullptr;
    return reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(d->tree, MUIM_ObjectListtree_FindNode, object));
}

MUIS_Listtree_TreeNode* ObjectWindow::InsertEntry(ObjectWindowData* d, GL_Object* object, APTR listNode, APTR prevNode)
{
    UWORD flags = IsList(object) ? TNF_LIST | TNF_OPEN : 0;
    return reinterpret_cast<MUIS_Listtree_TreeNode*>(
        DoMethod(d->tree, MUIM_Listtree_Insert, " ", object, listNode, prevNode, flags));
}

void ObjectWindow::InsertChildren(ObjectWindowData* d, GL_List* list, MUIS_Listtree_TreeNode* listNode)
{
    for (GL_Object* child : list->GetChildren()) {
        MUIS_Listtree_TreeNode* node = InsertEntry(d, child, listNode, kTail);
        auto* childList = IsList(child) ? dynamic_cast<GL_List*>(child) : nullptr;
        if (node && childList)
            InsertChildren(d, childList, node);
    }
}

// The project's row first, then its layers at the same level, each opened
// with its objects below. Construction lines live in a list of their own
// beside the layer's objects and get no rows.
void ObjectWindow::RefreshTree(Object* obj, ObjectWindowData* d, GL_Project* project)
{
    ForgetShownObject(obj, d);
    set(d->tree, MUIA_Listtree_Quiet, TRUE);
    DoMethod(d->tree, MUIM_Listtree_Remove, kRootList,
             static_cast<IPTR>(static_cast<intptr_t>(MUIV_Listtree_Remove_TreeNode_All)), 0);
    // Without a drawing the tree stays empty: rows of the drawing shown
    // before would let a click edit it.
    if (project) {
        DoMethod(d->tree, MUIM_Listtree_Insert, " ", project, kRootList, kTail, 0);
        InsertChildren(d, project, nullptr);
    }
    set(d->tree, MUIA_Listtree_Quiet, FALSE);
}

void ObjectWindow::ObjectAdded(ObjectWindowData* d, GL_Object* object)
{
    if (!object)
        return;
    set(d->positionSizePage, MUIA_PositionSizeGroup_Object, object);
    TakeOverAttributes(d, object);
    d->currentObject = object;
    AddEntryFor(d, object);
}

// With "Lock Attributes" a new object looks like the current one: its style
// and a filler of its own like the current object's (none when that has
// none). The pages show what the new object now has.
void ObjectWindow::TakeOverAttributes(ObjectWindowData* d, GL_Object* object)
{
    if (d->lockAttributes && d->currentObject) {
        LineStyle style = d->currentObject->GetStyle();
        object->SetStyle(style);
        GL_Filler* filler = d->currentObject->GetFiller(0);
        object->SetFiller(filler ? filler->Clone() : nullptr);
    }
    LineStyle shown = object->GetStyle();
    set(d->lineStylePage, MUIA_LineStyleGroup_Style, &shown);
    set(d->fillPage, MUIA_FillGroup_Filler, object->GetFiller(0));
}

// A new row goes where the object stands in its list: after its previous
// sibling, or first when it has none. A group or path made by a tool comes
// with its members.
void ObjectWindow::AddEntryFor(ObjectWindowData* d, GL_Object* object)
{
    GL_Object* parent = object->GetParent();
    MUIS_Listtree_TreeNode* parentNode = FindNode(d, parent);
    if (!parentNode)
        return;
    DoMethod(d->tree, MUIM_Listtree_Open, kRootList, parentNode, 0);
    if (FindNode(d, object))
        return;
    auto* list = dynamic_cast<GL_List*>(parent);
    GL_Object* previous = list ? list->GetPreviousChild(object) : nullptr;
    APTR after = previous ? static_cast<APTR>(FindNode(d, previous)) : nullptr;
    if (!after)
        after = previous ? kTail : kHead;
    // The project's layers stand at the root level, after the project's row.
    APTR listNode = parentNode;
    if (parent->GetType() == OBJTYPE_PROJECT) {
        listNode = nullptr;
        if (after == kHead)
            after = parentNode;
    }
    MUIS_Listtree_TreeNode* node = InsertEntry(d, object, listNode, after);
    auto* childList = IsList(object) ? dynamic_cast<GL_List*>(object) : nullptr;
    if (node && childList)
        InsertChildren(d, childList, node);
}

// A removed object may be deleted next: no row and no page may keep it (or
// anything inside it). The position page may show an object the window does
// not, the one a tool changed last.
void ObjectWindow::ObjectRemoved(Object* obj, ObjectWindowData* d, GL_Object* object)
{
    if (!object)
        return;
    if (MUIS_Listtree_TreeNode* node = FindNode(d, object))
        DoMethod(d->tree, MUIM_Listtree_Remove, kRootList, node, 0);
    if (d->currentObject && d->currentObject->IsWithin(object))
        ForgetShownObject(obj, d);
    auto* shown = reinterpret_cast<GL_Object*>(XGET(d->positionSizePage, MUIA_PositionSizeGroup_Object));
    if (shown && shown->IsWithin(object))
        nnset(d->positionSizePage, MUIA_PositionSizeGroup_Object, nullptr);
}

void ObjectWindow::TreeActiveChanged(Object* obj, ObjectWindowData* d, MUIS_Listtree_TreeNode* entry)
{
    GL_Object* object = entry ? static_cast<GL_Object*>(entry->tn_User) : nullptr;
    if (!object)
        return;
    // Making it current also makes the list it belongs to (a layer: the
    // layer itself) the one that receives new objects.
    set(obj, MUIA_ObjectWindow_Object, object);
    if (Object* app = _app(obj))
        set(app, MUIA_Application_SelectedObject, object);
    if (!object->TestFlags(OBJFLAG_PATHMEMBER))
        nnset(d->nameField, MUIA_String_Contents, object->GetName());
}

Object* ObjectWindow::ActiveDisplay(Object* obj)
{
    Object* app = _app(obj);
    return app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr;
}

GL_Project* ObjectWindow::ActiveProject(Object* obj)
{
    Object* display = ActiveDisplay(obj);
    return display ? reinterpret_cast<GL_Project*>(XGET(display, MUIA_Display_Project)) : nullptr;
}

void ObjectWindow::AddLayer(Object* obj, ObjectWindowData* d)
{
    GL_Project* project = ActiveProject(obj);
    if (!project)
        return;
    project->AddNewLayer();
    InsertEntry(d, project->GetActiveLayer(), nullptr, kTail);
}

// Whatever was deleted, new objects must go into a list that is still in
// the drawing (the project falls back to its first layer, or makes one),
// and that list has a row.
void ObjectWindow::EnsureActiveLayerEntry(ObjectWindowData* d, GL_Project* project)
{
    GL_List* active = project->GetActiveLayer();
    if (active && !FindNode(d, active) && IsLayer(active))
        InsertEntry(d, active, nullptr, kTail);
    MUI_Redraw(d->tree, MADF_DRAWOBJECT);
}

// The object leaves the drawing but stays in memory (there is no undo). The
// pages and the canvas let go of it: whoever was editing it stops, and its
// frame and handles go from the canvas.
void ObjectWindow::DeleteEntry(Object* obj, ObjectWindowData* d)
{
    auto* entry = reinterpret_cast<MUIS_Listtree_TreeNode*>(
        DoMethod(d->tree, MUIM_Listtree_GetEntry, nullptr, MUIV_Listtree_GetEntry_Position_Active, 0));
    GL_Object* object = entry ? static_cast<GL_Object*>(entry->tn_User) : nullptr;
    if (!object || object->GetProject() == object)
        return;
    auto* project = dynamic_cast<GL_Project*>(object->GetProject());
    ObjectRemoved(obj, d, object);
    if (auto* parent = dynamic_cast<GL_List*>(object->GetParent()))
        parent->Remove(object);
    if (project)
        EnsureActiveLayerEntry(d, project);
    if (Object* display = ActiveDisplay(obj)) {
        DoMethod(display, MUIM_Display_Forget, object);
        DoMethod(display, MUIM_Display_Refresh);
    }
}
