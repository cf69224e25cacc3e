// The edit tool with the object window's tree showing the drawing: every
// step of a modification restores the object from its saved copy, and the
// tree, which holds the members of groups and paths, must go on finding
// them. Run in the sanitizer build, a member freed under the tree fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/CatalogTextLookup.h"
#include "app/ClassTable.h"
#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/GL_Line.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_Path.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/SnapEngine.h"
#include "panels/ObjectListtree.h"
#include "panels/ObjectWindow.h"
#include "platform/MuiBackend.h"
#include "platform/Utility.h"
#include "tools/EditTool.h"
#include "tools/EditorHook.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

struct TreeCanvasData {
    SnapEngine* engine;
};

IPTR TreeCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<TreeCanvasData*>(INST_DATA(cl, obj));
    if (msg->MethodID == OM_GET) {
        auto* get = reinterpret_cast<opGet*>(msg);
        if (get->opg_AttrID == MUIA_Display_SnapEngine) {
            *get->opg_Storage = reinterpret_cast<IPTR>(d->engine);
            return TRUE;
        }
    }
    return DoSuperMethodA(cl, obj, msg);
}

GL_Rectangle* NewRectangle(double x1, double y1, double x2, double y2, const char* name)
{
    auto* r = new GL_Rectangle;
    r->SetCorner1(x1, y1);
    r->SetCorner2(x2, y2);
    r->SetName(name);
    return r;
}

GL_Line* NewLine(double x1, double y1, double x2, double y2)
{
    auto* l = new GL_Line;
    l->SetStart(x1, y1);
    l->SetEnd(x2, y2);
    return l;
}

// The drawing: a filled group of two rectangles round (30, 30) and a path of
// two lines round (100, 100), shown in an open object window.
class EditToolTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureToolClasses();
        RegisterEditorHook();
        RegisterCatalogTextLookup();
        group->SetFiller((new GL_Filler)->SetColor(0xff00ff00));
        group->Add(NewRectangle(20, 20, 30, 30, "first"));
        group->Add(NewRectangle(30, 30, 40, 40, "second"));
        project->Add(group);
        path->SetCollecting(1);
        for (GL_Line* segment : {NewLine(90, 90, 110, 90), NewLine(110, 90, 110, 110)}) {
            project->Add(segment);
            path->Add(segment);
        }
        for (GL_Object* segment : path->GetChildren())
            static_cast<GL_List*>(segment->GetParent())->Remove(segment);
        path->AdoptSegments();
        path->SetCollecting(0);
        project->Add(path);

        window = NewObject(FindClass("ObjectWindow"), nullptr, TAG_DONE);
        ASSERT_NE(window, nullptr);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "PENUMBRIXEDITTREE", MUIA_Application_Window,
                            window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
        DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);

        static MUI_CustomClass* mcc =
            MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(TreeCanvasData), TreeCanvasDispatcher);
        canvas = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        static_cast<TreeCanvasData*>(INST_DATA(mcc->mcc_Class, canvas))->engine = &engine;
        engine.SetFilter(&tool);
        engine.SetKindMask(tool.Activate(canvas).kindMask());
    }

    void TearDown() override
    {
        tool.Break(nullptr);
        DisposeObject(canvas);
        MUI_DisposeObject(app);
        // The project links its layers but deletes none of them.
        std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
        project->RemoveAll();
        layers.push_back(project->GetActiveLayer()); // the fresh one RemoveAll leaves
        for (GL_Object* layer : layers) {
            member_list::DeleteMembers(static_cast<GL_List*>(layer));
            delete layer;
        }
        delete project;
    }

    ToolResult Send(ToolEvent e)
    {
        last = e;
        SnapCandidate* caught = engine.Snap(&last);
        return tool.HandleInput(&last, caught);
    }

    Object* Tree() { return static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), window))->tree; }

    // The objects of every entry, and the texts of every row, as the tree
    // formats them.
    std::vector<GL_Object*> EntryObjects()
    {
        std::vector<GL_Object*> objects;
        for (LONG i = 0;; ++i) {
            auto* node =
                reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(Tree(), MUIM_Listtree_GetEntry, nullptr, i, 0));
            if (!node)
                return objects;
            objects.push_back(static_cast<GL_Object*>(node->tn_User));
        }
    }
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        for (LONG r = 0;; ++r) {
            std::vector<std::string> texts = mui::TreeRowTexts(Tree(), r);
            if (texts.empty())
                return rows;
            rows.push_back(texts);
        }
    }
    // Every object of the drawing, walked from the project.
    std::set<GL_Object*> InDrawing()
    {
        std::set<GL_Object*> all;
        std::vector<GL_Object*> open{project};
        while (!open.empty()) {
            GL_Object* o = open.back();
            open.pop_back();
            all.insert(o);
            if (o->GetKind() & OBJKIND_LIST)
                for (GL_Object* child : static_cast<GL_List*>(o)->GetChildren())
                    open.push_back(child);
        }
        return all;
    }

    // Grabs the object's centre handle and drags it by (dx, dy) in steps.
    void Drag(GL_Object* object, double dx, double dy)
    {
        const Point c = object->GetCentre();
        Send(MoveTo(c.x, c.y));
        ASSERT_EQ(tool.GetPointerType(), POINTERTYPE_MOVE);
        Send(Click(c.x, c.y));
        ASSERT_EQ(tool.GetPhase(), EditTool::EDITPHASE_MODIFYING);
        for (int step = 1; step <= 4; ++step) {
            Send(MoveTo(c.x + dx * step / 4, c.y + dy * step / 4));
            Rows();
        }
        Send(Click(c.x + dx, c.y + dy));
    }

    GL_Project* project = new GL_Project("tree.svg", 210.0, 297.0);
    GL_Compound* group = new GL_Compound;
    GL_Path* path = new GL_Path;
    SnapEngine engine{project};
    EditTool tool;
    Object* app = nullptr;
    Object* window = nullptr;
    Object* canvas = nullptr;
    ToolEvent last;
};

TEST_F(EditToolTreeTest, DraggingAGroupOrPathKeepsItsMembers)
{
    for (GL_List* moved : {static_cast<GL_List*>(group), static_cast<GL_List*>(path)}) {
        SCOPED_TRACE(moved->GetTypeName());
        const std::vector<GL_Object*> members(moved->GetChildren().begin(), moved->GetChildren().end());
        const Point before = members.front()->GetCentre();
        const std::vector<std::vector<std::string>> rows = Rows();
        Drag(moved, 5, 7);
        EXPECT_EQ(std::vector<GL_Object*>(moved->GetChildren().begin(), moved->GetChildren().end()), members)
            << "the very same members";
        EXPECT_NEAR(members.front()->GetCentre().x, before.x + 5, 1e-9);
        EXPECT_NEAR(members.front()->GetCentre().y, before.y + 7, 1e-9);
        for (GL_Object* member : members)
            EXPECT_EQ(member->GetParent(), moved);
        EXPECT_EQ(Rows(), rows) << "the tree shows what it showed";
        const std::set<GL_Object*> drawing = InDrawing();
        for (GL_Object* entry : EntryObjects())
            EXPECT_TRUE(drawing.count(entry)) << "every entry stands for an object of the drawing";
    }
}

// Members keep what makes them themselves: their names, styles, the group's
// fill, and their own fills' settings come back from the copy.
TEST_F(EditToolTreeTest, ARestoredMemberKeepsItsNameStyleAndFill)
{
    GL_Object* first = group->GetChild(0);
    LineStyle thick = first->GetStyle();
    thick.width = 3.0;
    first->SetStyle(thick);
    Drag(group, 10, 0);
    EXPECT_STREQ(first->GetName(), "first");
    EXPECT_DOUBLE_EQ(first->GetStyle().width, 3.0);
    EXPECT_EQ(first->GetFiller(0), &sharedParentFiller) << "still filled by its group";
    EXPECT_EQ(group->GetFiller(0)->GetColor(), 0xff00ff00u);
    EXPECT_FALSE(first->TestFlags(OBJFLAG_SELECTED));
    EXPECT_TRUE(path->GetChild(0)->TestFlags(OBJFLAG_PATHMEMBER));
}

} // namespace
