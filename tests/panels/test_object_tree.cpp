// The object tree: its columns, the object lookup, and the rules of drag
// and drop, driven through the layer's drag and drop on an open window.
#include "test_object_window_support.h"

#include <algorithm>

#include "model/GL_Layer.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

using namespace objwintest;

namespace {

// P
//   L1: R1, G { M1, M2 }, Path { S1, S2 }, R2, Ln
//   L2: R3
struct Drawing {
    GL_Project* project;
    GL_Layer* l1;
    GL_Layer* l2;
    GL_Rectangle* r1;
    TestCompound* group;
    GL_Rectangle* m1;
    GL_Rectangle* m2;
    TestPath* path;
    GL_Line* s1;
    GL_Line* s2;
    GL_Rectangle* r2;
    GL_Line* ln;
    GL_Rectangle* r3;
};

// The order of the values matters: Pick uses a value as an index into its array, so P is 0, L1 is
// 1 and R3 is 12. NONE stands last and has no entry there. A new object needs its place in both
// lists at once, or the cases would silently act on the wrong one.
enum Obj { P, L1, L2, R1, G, M1, M2, PATH, S1, S2, R2, LN, R3, NONE };

class ObjectTreeDrop : public ObjectWindowTest {
protected:
    // Builds the drawing anew and shows it in the window. The order of the Add calls fixes the
    // child indexes the cases count on: in L1 these are R1 0, G 1, Path 2, R2 3 and Ln 4.
    Drawing Build()
    {
        Drawing d{};
        d.project = NewProject();
        d.l1 = static_cast<GL_Layer*>(d.project->GetActiveLayer());
        d.r1 = Rect("R1");
        d.group = new TestCompound();
        d.m1 = Rect("M1");
        d.m2 = Rect("M2");
        d.path = new TestPath();
        d.s1 = Line("S1", 0, 0, 10, 0);
        d.s2 = Line("S2", 10, 0, 10, 10);
        d.r2 = Rect("R2");
        d.ln = Line("Ln", 5, 5, 6, 6);
        d.r3 = Rect("R3");
        d.project->Add(d.r1);
        d.project->Add(d.group);
        d.group->Add(d.m1);
        d.group->Add(d.m2);
        d.project->Add(d.path);
        d.path->Add(d.s1);
        d.path->Add(d.s2);
        d.project->Add(d.r2);
        d.project->Add(d.ln);
        // The new layer becomes the active one, so L1 had to be read before this call, and R3,
        // added after it, lands in L2. L2 also stays the active list for cases that choose no
        // other.
        d.project->AddNewLayer();
        d.l2 = static_cast<GL_Layer*>(d.project->GetActiveLayer());
        d.project->Add(d.r3);
        // Building marks the drawing as changed. The mark is cleared here so that a later 1 can
        // only come from the drag under test.
        d.project->SetModified(0);
        Show(d.project);
        return d;
    }

    static GL_Object* Pick(const Drawing& d, Obj o)
    {
        // The entries stand in the order of Obj. NONE is caught before the array is indexed,
        // because its value lies one past the last entry.
        GL_Object* all[] = {d.project, d.l1, d.l2, d.r1, d.group, d.m1, d.m2, d.path, d.s1, d.s2, d.r2, d.ln, d.r3};
        return o == NONE ? nullptr : all[o];
    }

    // The user grabs the row of `dragged` and lets it go over `target`.
    bool Drag(GL_Object* dragged, GL_Object* target, bool upperHalf)
    {
        // The tree drags its active entry, so the row is made active first. nnset does so without
        // notifying, which keeps the effects of a click out of the test.
        nnset(Tree(), MUIA_Listtree_Active, NodeOf(dragged));
        return mui::DragAndDrop(window, Tree(), RowX(), RowY(RowOf(target), upperHalf));
    }

    // Gives the position among the direct children, or -1 when the object is not one of them. The
    // cast is unchecked, so the first argument must be a GL_List.
    static LONG IndexIn(GL_Object* list, GL_Object* obj)
    {
        const GL_List::Children& kids = static_cast<GL_List*>(list)->GetChildren();
        auto it = std::find(kids.begin(), kids.end(), obj);
        return it == kids.end() ? -1 : static_cast<LONG>(std::distance(kids.begin(), it));
    }

    // Every list of the drawing with its children, to see that a refused
    // drop changed nothing.
    static std::vector<std::vector<GL_Object*>> Shape(const Drawing& d)
    {
        // The children are copied as pointers, so two shapes are equal when the same objects stand
        // in the same order in the same lists. The lists themselves must outlive the comparison.
        std::vector<std::vector<GL_Object*>> shape;
        for (GL_List* list : std::vector<GL_List*>{d.project, d.l1, d.l2, d.group, d.path})
            shape.emplace_back(list->GetChildren().begin(), list->GetChildren().end());
        return shape;
    }
};

} // namespace

TEST_F(ObjectTreeDrop, ADropMovesTheObjectByTheRulesOfLayersPathsAndHalves)
{
    struct Case {
        const char* what;
        Obj dragged;
        Obj target;
        bool upperHalf;
        Obj activeList;    // made the active list before the drag (NONE: as built)
        Obj newParent;     // NONE: refused
        LONG newIndex;
    };
    // The expected index is the one after the move, when the dragged object has left its old
    // place. R1 dropped on the lower half of R2 shows this: without R1 the layer reads G 0, Path
    // 1, R2 2, Ln 3, so directly after R2 is index 3, not 4. R2 dropped below Path leaves the
    // layer as it was, at index 3 again, and still counts as a move.
    const Case cases[] = {
        {"object onto a layer row: at its end", R1, L2, false, NONE, L2, 1},
        {"object onto the upper half of a layer row: at its end too", R1, L2, true, NONE, L2, 1},
        {"object onto a group row: at the group's end", R1, G, false, NONE, G, 2},
        {"upper half of a plain row: directly before it", R2, R1, true, NONE, L1, 0},
        {"lower half of a plain row: directly after it", R1, R2, false, NONE, L1, 3},
        {"lower half of the row just above the dragged one: stays after it", R2, PATH, false, NONE, L1, 3},
        {"layer on the upper half of a layer: before it", L2, L1, true, NONE, P, 0},
        {"layer on the lower half of a layer: after it", L1, L2, false, NONE, P, 1},
        {"layer on an object of another layer: before that layer", L2, R1, true, NONE, P, 0},
        {"layer on an object of another layer: after that layer", L1, R3, false, NONE, P, 1},
        {"layer on the project row", L2, P, false, NONE, NONE, 0},
        {"no segment into a path: beside the path", R1, PATH, false, NONE, L1, 2},
        {"a segment onto a path row joins the path", LN, PATH, false, NONE, PATH, 2},
        {"no segment among the segments: before the path", R2, S1, true, NONE, L1, 2},
        {"a segment among the segments: before one", LN, S1, true, NONE, PATH, 0},
        {"a segment out of its path", S2, R1, false, NONE, L1, 1},
        {"a group onto its own member", G, M1, true, NONE, NONE, 0},
        {"a group onto itself", G, G, false, NONE, NONE, 0},
        {"a member onto its own group: to its end", M1, G, false, NONE, G, 1},
        {"onto the project row: into the active list", R1, P, false, L2, L2, 1},
        {"the active group onto the project row: into its layer", G, P, false, G, L1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d = Build();
        GL_Object* dragged = Pick(d, c.dragged);
        GL_Object* target = Pick(d, c.target);
        // Needed for the drops on the project row, which go by the active list. With G active and
        // G itself dragged, the list cannot take the object, so the layer around it does: R1,
        // Path, R2, Ln, then G at index 4.
        if (c.activeList != NONE)
            d.project->SetActiveLayer(Pick(d, c.activeList));
        auto before = Shape(d);
        // The count is kept to compare differences, so refreshes from building and showing the
        // drawing do not disturb the result.
        int refreshes = Display(display)->refreshCount;

        // This must hold for the refused cases too: the drag itself takes place, and the refusal
        // shows afterwards in a drawing that has not changed.
        ASSERT_TRUE(Drag(dragged, target, c.upperHalf));

        // A refused drop must leave no trace: the same children in the same order, no mark for
        // saving and no redraw of the canvas.
        if (c.newParent == NONE) {
            EXPECT_EQ(Shape(d), before);
            EXPECT_EQ(d.project->IsModified(), 0);
            EXPECT_EQ(Display(display)->refreshCount, refreshes);
            continue;
        }
        GL_Object* parent = Pick(d, c.newParent);
        EXPECT_EQ(dragged->GetParent(), parent);
        EXPECT_EQ(IndexIn(parent, dragged), c.newIndex);
        EXPECT_EQ(d.project->IsModified(), 1) << "a move must be saved";
        // A segment reads as a member exactly while it is in a path.
        EXPECT_EQ(dragged->TestFlags(OBJFLAG_PATHMEMBER) != 0, parent == d.path);
        // The tree shows the new order at once, the moved object current.
        ASSERT_NE(NodeOf(dragged), nullptr);
        EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), reinterpret_cast<IPTR>(dragged));
        // The active node is looked up again after the drop, since the move may have given the
        // object another node than the one that was dragged.
        EXPECT_EQ(XGET(Tree(), MUIA_Listtree_Active), reinterpret_cast<IPTR>(NodeOf(dragged)));
        EXPECT_EQ(Display(display)->refreshCount, refreshes + 1);
        auto parentEntry = DoMethod(Tree(), MUIM_Listtree_GetEntry, NodeOf(dragged),
                                    MUIV_Listtree_GetEntry_Position_Parent, 0);
        // Layers are children of the project in the model but stand beside its row in the tree. A
        // moved layer therefore has P as its parent object and yet no parent node, which reads as
        // 0.
        EXPECT_EQ(parentEntry, c.newParent == P ? 0u : reinterpret_cast<IPTR>(NodeOf(parent)));
    }
}

TEST_F(ObjectTreeDrop, TheProjectRowAndForeignDragsAreRefused)
{
    Drawing d = Build();
    // The query depends on the active entry, not on the pointer. The project is not a thing to
    // move, so the tree refuses itself as the source, and DragAndDrop returns false without a
    // drop.
    nnset(Tree(), MUIA_Listtree_Active, NodeOf(d.project));
    EXPECT_EQ(DoMethod(Tree(), MUIM_DragQuery, Tree()), static_cast<IPTR>(MUIV_DragQuery_Refuse));
    EXPECT_FALSE(mui::DragAndDrop(window, Tree(), RowX(), RowY(RowOf(d.l2), true)));
    nnset(Tree(), MUIA_Listtree_Active, nullptr);
    EXPECT_EQ(DoMethod(Tree(), MUIM_DragQuery, Tree()), static_cast<IPTR>(MUIV_DragQuery_Refuse));

    // With a movable row active the same query is accepted, which shows that the refusals before
    // came from the choice of row. The stranger is then refused although that row is still active.
    nnset(Tree(), MUIA_Listtree_Active, NodeOf(d.r1));
    EXPECT_EQ(DoMethod(Tree(), MUIM_DragQuery, Tree()), static_cast<IPTR>(MUIV_DragQuery_Accept));
    Object* stranger = MUI_NewObject(MUIC_Text, TAG_DONE);
    EXPECT_EQ(DoMethod(Tree(), MUIM_DragQuery, stranger), static_cast<IPTR>(MUIV_DragQuery_Refuse));
    Window* win = mui::WindowStruct(window);
    // The drop is sent directly, past the query that refused it, so the drop method has to check
    // the source as well. The window's edges are added to the position here, while the drag
    // reports in the other tests take RowX() and RowY() as they are. Had the source been ignored,
    // the active R1 would have moved to L2.
    DoMethod(Tree(), MUIM_DragDrop, stranger, RowX() + win->LeftEdge, RowY(RowOf(d.l2), false) + win->TopEdge);
    EXPECT_EQ(d.r1->GetParent(), d.l1);
    MUI_DisposeObject(stranger);
}

TEST_F(ObjectTreeDrop, TheDropMarkShowsWhatTheDropWouldDo)
{
    Drawing d = Build();
    struct Case {
        const char* what;
        GL_Object* dragged;
        GL_Object* target;
        bool upperHalf;
        LONG mark;
    };
    const Case cases[] = {
        {"onto a layer", d.r1, d.l2, true, MUIV_Listtree_SetDropMark_Values_Onto},
        {"above a plain row", d.r2, d.r1, true, MUIV_Listtree_SetDropMark_Values_Above},
        {"below a plain row", d.r2, d.r1, false, MUIV_Listtree_SetDropMark_Values_Below},
        {"a layer beside a layer", d.l2, d.l1, false, MUIV_Listtree_SetDropMark_Values_Below},
        {"a group onto its member", d.group, d.m1, true, MUIV_Listtree_SetDropMark_Values_None},
    };
    // Reports only move the mark and never drop anything, so one drawing serves all the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nnset(Tree(), MUIA_Listtree_Active, NodeOf(c.dragged));
        LONG row = RowOf(c.target);
        EXPECT_EQ(DoMethod(Tree(), MUIM_DragReport, Tree(), RowX(), RowY(row, c.upperHalf), TRUE),
                  static_cast<IPTR>(MUIV_DragReport_Continue));
        // A refused target clears the mark, which reads as -1. Otherwise the attribute gives the
        // row's number, and that number alone does not tell onto, above and below apart.
        LONG expectRow = c.mark == MUIV_Listtree_SetDropMark_Values_None ? -1 : row;
        EXPECT_EQ(static_cast<LONG>(XGET(Tree(), MUIA_List_DropMark)), expectRow);
    }
    // Outside the rows: nothing to mark.
    EXPECT_EQ(DoMethod(Tree(), MUIM_DragReport, Tree(), _mright(Tree()) + 5, RowY(0, true), TRUE),
              static_cast<IPTR>(MUIV_DragReport_Continue));
}

TEST_F(ObjectWindowTest, DraggingNearTheEdgesScrollsTheTree)
{
    GL_Project* p = NewProject();
    // Sixty rows are meant to overfill the list, so that there is something to scroll down to by
    // 10 twice.
    for (int i = 0; i < 60; ++i)
        p->Add(Rect("R"));
    Show(p);
    nnset(Tree(), MUIA_Listtree_Active, NodeOf(p->GetActiveLayer()->GetChild(0)));
    Object* t = Tree();
    int x = RowX();
    // The update flag splits a report into two steps: with FALSE the tree only says whether it
    // wants a refresh, with TRUE it may change what it shows. The position checks after the calls
    // rest on this split.
    auto report = [&](int y, BOOL update) { return DoMethod(t, MUIM_DragReport, t, x, y, update); };
    // Within 10 pixels of the bottom: the first report asks for a refresh,
    // the update scrolls on by 10.
    EXPECT_EQ(report(_mbottom(t) - 5, FALSE), static_cast<IPTR>(MUIV_DragReport_Refresh));
    EXPECT_EQ(XGET(t, MUIA_List_First), 0u);
    EXPECT_EQ(report(_mbottom(t) - 5, TRUE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 10u);
    EXPECT_EQ(report(_mbottom(t) - 5, TRUE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 20u);
    // Near the top it scrolls back, but only while it can go back by 10.
    EXPECT_EQ(report(_mtop(t) + 2, FALSE), static_cast<IPTR>(MUIV_DragReport_Refresh));
    EXPECT_EQ(report(_mtop(t) + 2, TRUE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 10u);
    EXPECT_EQ(report(_mtop(t) + 2, TRUE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 0u);
    // With the first row already on top there is nothing to scroll back to, so the answer is
    // Continue rather than Refresh.
    EXPECT_EQ(report(_mtop(t) + 2, FALSE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 0u);
    // In the middle it only marks.
    EXPECT_EQ(report(RowY(3, true), FALSE), static_cast<IPTR>(MUIV_DragReport_Continue));
    EXPECT_EQ(XGET(t, MUIA_List_First), 0u);
}

TEST_F(ObjectWindowTest, FindNodeFollowsEveryRowThatComesAndGoes)
{
    GL_Project* p = NewProject();
    GL_Rectangle* a = Rect("A");
    auto* group = new TestCompound();
    GL_Rectangle* inGroup = Rect("In");
    group->Add(inGroup);
    p->Add(a);
    p->Add(group);
    Show(p);
    // The lookup from object to node must agree with the tree's own entries, so each node found is
    // checked by the object it carries in tn_User.
    for (GL_Object* o : EntryObjects())
        EXPECT_EQ(NodeOf(o)->tn_User, o);
    EXPECT_EQ(NodeOf(nullptr), nullptr);
    // A list's row goes with the rows below it.
    DoMethod(Tree(), MUIM_Listtree_Remove, nullptr, NodeOf(group), 0);
    EXPECT_EQ(NodeOf(group), nullptr);
    EXPECT_EQ(NodeOf(inGroup), nullptr);
    // Removing the group's branch must not disturb the lookup of rows outside it.
    EXPECT_NE(NodeOf(a), nullptr);
    // Another drawing: none of the old rows is found.
    GL_Project* other = NewProject();
    Show(other);
    EXPECT_EQ(NodeOf(a), nullptr);
    EXPECT_EQ(NodeOf(p), nullptr);
    EXPECT_NE(NodeOf(other), nullptr);
}

TEST_F(ObjectWindowTest, TheTypeColumnIsBoldForTheActiveListAndItsLayer)
{
    GL_Project* p = NewProject();
    GL_List* layer = p->GetActiveLayer();
    auto* group = new TestCompound();
    auto* path = new TestPath();
    GL_Line* segment = Line("Seg", 0, 0, 1, 1);
    path->Add(segment);
    p->Add(group);
    p->Add(path);
    Show(p);
    EXPECT_TRUE(IsBoldRow(layer));
    EXPECT_FALSE(IsBoldRow(group));
    EXPECT_FALSE(IsBoldRow(p));
    // Only the model is told; the tree is not rebuilt. The bold mark has to follow the list that
    // is active when the row is read.
    p->SetActiveLayer(group);
    EXPECT_TRUE(IsBoldRow(group));
    EXPECT_TRUE(IsBoldRow(layer));
    EXPECT_FALSE(IsBoldRow(path));
    EXPECT_EQ(mui::TreeRowTexts(Tree(), RowOf(path)), (std::vector<std::string>{"Path", ""}));
    // The segment is named "Seg", yet its name column is empty: members of a path show no name.
    // The path above it is empty for another reason, as it was given none.
    EXPECT_EQ(mui::TreeRowTexts(Tree(), RowOf(segment)), (std::vector<std::string>{"Line", ""}));
    EXPECT_EQ(mui::TreeRowTexts(Tree(), RowOf(group)), (std::vector<std::string>{MUIX_B "Compound", ""}));
}
