#include "test_object_window_support.h"

#include <new>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Layer.h"
#include "model/ModelHooks.h"
#include "platform/MuiHeadless.h"

namespace objwintest {

namespace {

// The application's part of the protocol: the active canvas, and the
// selected object passed back to the object window without notification.
IPTR AppDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclass creates the object first, since the instance data exists only afterwards.
        // That data is raw memory, so the record is constructed in place before its members are
        // used.
        auto* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (created)
            new (INST_DATA(cl, created)) AppRecord();
        return reinterpret_cast<IPTR>(created);
    }
    case OM_SET: {
        auto* d = static_cast<AppRecord*>(INST_DATA(cl, obj));
        // NextTagItem() moves this local pointer along; the message itself is unchanged when it
        // goes on to the superclass.
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state)) {
            if (tag->ti_Tag == MUIA_Application_SelectedObject) {
                d->selectedObject = reinterpret_cast<GL_Object*>(tag->ti_Data);
                ++d->selectedCount;
                // Null until SetUp() has stored the window. Passing the selection back without
                // notification keeps the two from setting each other in an endless round.
                if (d->objectWindow)
                    nnset(d->objectWindow, MUIA_ObjectWindow_Object, d->selectedObject);
            } else if (tag->ti_Tag == MUIA_Application_ActiveDisplay) {
                d->activeDisplay = reinterpret_cast<Object*>(tag->ti_Data);
            }
        }
        // The superclass sees every set, including the attributes handled above.
        return DoSuperMethodA(cl, obj, msg);
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Application_ActiveDisplay) {
            *m->opg_Storage = reinterpret_cast<IPTR>(static_cast<AppRecord*>(INST_DATA(cl, obj))->activeDisplay);
            // TRUE says that the attribute is known and its value stored.
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR DisplayDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        auto* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (created)
            new (INST_DATA(cl, created)) DisplayRecord();
        return reinterpret_cast<IPTR>(created);
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Display_Project) {
            *m->opg_Storage = reinterpret_cast<IPTR>(static_cast<DisplayRecord*>(INST_DATA(cl, obj))->project);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Display_Refresh: ++static_cast<DisplayRecord*>(INST_DATA(cl, obj))->refreshCount; return 0;
    case MUIM_Display_Forget:
        // The message is an array of IPTR with the method id first, so element 1 is the object.
        // Every call is kept in order, which lets a test see repeated ones.
        static_cast<DisplayRecord*>(INST_DATA(cl, obj))
            ->forgotten.push_back(reinterpret_cast<GL_Object*>(reinterpret_cast<IPTR*>(msg)[1]));
        return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

MUI_CustomClass* AppClass()
{
    // Made at the first call and kept for the rest of the process, unlike the classes that SetUp()
    // and TearDown() make and delete for each test.
    static MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(AppRecord), AppDispatcher);
    return mcc;
}

MUI_CustomClass* DisplayClass()
{
    static MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(DisplayRecord), DisplayDispatcher);
    return mcc;
}

// Gathers an object and everything below it. A failed insert means that the object was met before,
// which ends the recursion and keeps it in the set only once.
void CollectTree(GL_Object* obj, std::set<GL_Object*>& all)
{
    if (!obj || !all.insert(obj).second)
        return;
    if (auto* list = dynamic_cast<GL_List*>(obj)) {
        for (GL_Object* child : list->GetChildren())
            CollectTree(child, all);
    }
}

} // namespace

// The project may be null; SetUp() starts that way and Show() fills it in later.
Object* NewStandInDisplay(GL_Project* project)
{
    Object* display = NewObject(DisplayClass()->mcc_Class, nullptr, TAG_DONE);
    Display(display)->project = project;
    return display;
}

DisplayRecord* Display(Object* display)
{
    return static_cast<DisplayRecord*>(INST_DATA(DisplayClass()->mcc_Class, display));
}

AppRecord* App(Object* app)
{
    return static_cast<AppRecord*>(INST_DATA(AppClass()->mcc_Class, app));
}

// A rectangle from (10, 10) to (20, 30), so 10 wide and 20 high. The caller has to add it to a
// drawing or pass it to Own().
GL_Rectangle* Rect(const char* name)
{
    auto* r = new GL_Rectangle();
    r->SetP1(10, 10);
    r->SetP2(20, 30);
    r->SetName(name);
    return r;
}

GL_Line* Line(const char* name, double x1, double y1, double x2, double y2)
{
    auto* l = new GL_Line();
    l->SetStart(x1, y1);
    l->SetEnd(x2, y2);
    l->SetName(name);
    return l;
}

void ObjectWindowTest::SetUp()
{
    mui::headless::Reset();
    // Room for every row of the test drawings, so that no click or drop
    // lands near the edges where the tree scrolls.
    mui::headless::SetScreenSize(1280, 1600);
    RegisterCatalogTextLookup();
    static const ClassEntry table[] = {{"ObjectWindow", CreateObjectWindowClass},
                                       {"ObjectListtree", CreateObjectListtreeClass},
                                       {"PositionSizeGroup", CreatePositionSizeGroupClass}};
    // The count has to match the number of entries in the table above.
    CreateClassesFrom(table, 3);
    window = NewObject(FindClass("ObjectWindow"), nullptr, MUIA_Window_Height, 1500, TAG_DONE);
    ASSERT_NE(window, nullptr);
    app = NewObject(AppClass()->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
    ASSERT_NE(app, nullptr);
    App(app)->objectWindow = window;
    set(window, MUIA_Window_Open, TRUE);
    display = NewStandInDisplay(nullptr);
    App(app)->activeDisplay = display;
}

// The order matters: the window goes first because it points at model objects, then the drawings,
// and the classes only when their objects are gone. The application is null if a test has disposed
// of it already.
void ObjectWindowTest::TearDown()
{
    if (app)
        MUI_DisposeObject(app);
    MUI_DisposeObject(display);
    DeleteDrawings();
    DeleteClasses();
    SetPropertiesGroupHook(nullptr);
}

void ObjectWindowTest::DeleteDrawings()
{
    // One set for projects and owned objects together, so an object reached from both is deleted
    // once.
    std::set<GL_Object*> all;
    for (GL_Project* p : projects)
        CollectTree(p, all);
    for (GL_Object* o : owned)
        CollectTree(o, all);
    // Fillers first, while every object still exists (lists walk their children).
    for (GL_Object* o : all)
        o->GL_Object::DeleteFiller();
    for (GL_Object* o : all)
        delete o;
}

GL_Project* ObjectWindowTest::NewProject(const char* name)
{
    auto* p = new GL_Project(name, 210.0, 297.0);
    projects.push_back(p);
    return p;
}

// The canvas gets the project before the tree is rebuilt, so that both speak of the same drawing
// when a method asks the active display for its project.
void ObjectWindowTest::Show(GL_Project* project)
{
    Display(display)->project = project;
    DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);
}

ObjectWindowData* ObjectWindowTest::Data()
{
    return static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), window));
}

MUIS_Listtree_TreeNode* ObjectWindowTest::NodeOf(GL_Object* obj)
{
    return reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(Tree(), MUIM_ObjectListtree_FindNode, obj));
}

// Gives -1 for an object without a row.
LONG ObjectWindowTest::RowOf(GL_Object* obj)
{
    MUIS_Listtree_TreeNode* node = NodeOf(obj);
    return node ? static_cast<LONG>(DoMethod(Tree(), MUIM_Listtree_GetNr, node, 0)) : -1;
}

int ObjectWindowTest::RowX()
{
    return _mleft(Tree()) + 10;
}

// Counts from the first visible row, below the title. With a line height of 20 and nothing
// scrolled, row 2 starts 60 below the top margin; the upper half gives 62 and the lower half 77.
int ObjectWindowTest::RowY(LONG row, bool upperHalf)
{
    int height = static_cast<int>(XGET(Tree(), MUIA_Listtree_LineHeight));
    int first = static_cast<int>(XGET(Tree(), MUIA_List_First));
    // Below the title row.
    return _mtop(Tree()) + height * (1 + row - first) + (upperHalf ? 2 : height - 3);
}

void ObjectWindowTest::ClickRow(GL_Object* obj)
{
    LONG row = RowOf(obj);
    // A failure here ends only this helper, and the test itself goes on.
    ASSERT_GE(row, 0);
    mui::headless::MouseButton(window, RowX(), RowY(row, true), SELECTDOWN);
    mui::headless::MouseButton(window, RowX(), RowY(row, true), SELECTUP);
}

std::vector<std::vector<std::string>> ObjectWindowTest::Rows()
{
    std::vector<std::vector<std::string>> rows;
    for (LONG r = 0;; ++r) {
        // The row count is not asked for: the first row without texts ends the loop.
        std::vector<std::string> texts = mui::TreeRowTexts(Tree(), r);
        if (texts.empty())
            return rows;
        rows.push_back(texts);
    }
}

std::vector<GL_Object*> ObjectWindowTest::EntryObjects()
{
    std::vector<GL_Object*> objects;
    for (LONG i = 0;; ++i) {
        // Walks the entries by position from the root until none is left, which gives lists and
        // their members in the order of the tree.
        auto* node = reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(Tree(), MUIM_Listtree_GetEntry, nullptr, i, 0));
        if (!node)
            return objects;
        objects.push_back(static_cast<GL_Object*>(node->tn_User));
    }
}

bool ObjectWindowTest::IsBoldRow(GL_Object* obj)
{
    // An object without a row gives -1, which reads the title row. That text does not start with
    // the bold code, so the answer is false.
    std::vector<std::string> texts = mui::TreeRowTexts(Tree(), RowOf(obj));
    return !texts.empty() && texts[0].rfind(MUIX_B, 0) == 0;
}

bool ObjectWindowTest::Shown(Object* obj)
{
    return XGET(obj, MUIA_ShowMe) != 0;
}

} // namespace objwintest
