// The object window: what a click on a row shows and activates, the name
// field, the template and "Lock Attributes" for new objects, adding and
// deleting entries, and the rebuild of the tree.
#include "test_object_window_support.h"

#include <cstring>

#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/ModelHooks.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

using namespace objwintest;

namespace {

// Sits at file scope because the hook below receives nothing but a model object and has to find
// the panel by itself. The tests that set it dispose of the group themselves and then clear the
// pointer.
Object* pagePanel = nullptr;

// Ignores its argument and returns the same panel for every object, so a test can compare the
// window's propertiesGroup with its own pointer.
Object* PagePanelOf(GL_Object*)
{
    return pagePanel;
}

// A drawing with a second layer, a group and a path in the first:
//   L1: R1, G { M1 }, Path { S1, S2 }
//   L2: R2
struct Drawing {
    // Plain pointers that own nothing. NewProject() registers the project for teardown, and the
    // other objects are reached from there through the child lists; an object that a test takes
    // out of its list has to go to Own() instead.
    GL_Project* project;
    GL_Layer* l1;
    GL_Layer* l2;
    GL_Rectangle* r1;
    TestCompound* group;
    GL_Rectangle* m1;
    TestPath* path;
    GL_Line* s1;
    GL_Line* s2;
    GL_Rectangle* r2;
};

class ObjectWindowClicks : public ObjectWindowTest {
protected:
    // Builds, shows and returns the drawing above. Add() of the project puts an object into the
    // active layer, so the order counts: R1, G and P go in before AddNewLayer(), R2 after it. L2
    // is therefore the active layer when a test starts.
    Drawing Build()
    {
        Drawing d{};
        d.project = NewProject();
        d.l1 = static_cast<GL_Layer*>(d.project->GetActiveLayer());
        d.r1 = Rect("R1");
        d.group = new TestCompound();
        d.group->SetName("G");
        d.m1 = Rect("M1");
        d.path = new TestPath();
        d.path->SetName("P");
        d.s1 = Line("S1", 0, 0, 10, 0);
        d.s2 = Line("S2", 10, 0, 10, 10);
        d.r2 = Rect("R2");
        d.project->Add(d.r1);
        d.project->Add(d.group);
        d.group->Add(d.m1);
        d.project->Add(d.path);
        d.path->Add(d.s1);
        d.path->Add(d.s2);
        d.project->AddNewLayer();
        d.l2 = static_cast<GL_Layer*>(d.project->GetActiveLayer());
        d.project->Add(d.r2);
        // Cleared after the last Add(), so that an IsModified() of 1 later in a test comes from
        // the action under test and not from the building.
        d.project->SetModified(0);
        Show(d.project);
        return d;
    }

    // Collects the objects whose rows are bold by walking the visible entries. The result is a
    // set, as the tests ask which rows are marked and not in what order.
    std::set<GL_Object*> BoldRows()
    {
        std::set<GL_Object*> bold;
        for (GL_Object* o : EntryObjects()) {
            if (IsBoldRow(o))
                bold.insert(o);
        }
        return bold;
    }
};

// The alternatives that a click chooses between; the test below checks that the expected one is
// shown and the other two are hidden.
enum class Page { Register, Placeholder, Properties };

} // namespace

// In each case but the project's, the list active before the click differs from the one expected
// after it, so a click that changes nothing fails. For the project the two are the same: its row
// must leave L2 active.
TEST_F(ObjectWindowClicks, AClickShowsTheRightPageActivatesTheRightListAndMovesTheBoldMark)
{
    Drawing d = Build();
    // The test owns this group and the window only borrows it, as a child of propertiesContainer
    // while the project's page is shown. The space object just gives it some content.
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    pagePanel = group;
    SetPropertiesGroupHook(PagePanelOf);
    struct Case {
        const char* what;
        GL_Object* clicked;
        GL_Object* activeBefore;
        Page page;
        GL_Object* active;
        std::set<GL_Object*> bold;
        bool deleteEnabled;
    };
    // Bold marks the active list together with the lists around it. Clicking M1 activates G, which
    // lies in L1, so both G and L1 are bold; clicking G itself activates L1, and only L1 is bold.
    const Case cases[] = {
        {"layer", d.l2, d.l1, Page::Placeholder, d.l2, {d.l2}, true},
        {"path", d.path, d.l2, Page::Register, d.l1, {d.l1}, true},
        // The path's members are its segments: new objects go beside the path.
        {"path member", d.s1, d.l2, Page::Placeholder, d.l1, {d.l1}, true},
        {"group member", d.m1, d.l2, Page::Register, d.group, {d.group, d.l1}, true},
        {"group", d.group, d.l2, Page::Register, d.l1, {d.l1}, true},
        {"project", d.project, d.l2, Page::Properties, d.l2, {d.l2}, false},
        {"object after the project", d.r1, d.l2, Page::Register, d.l1, {d.l1}, true},
    };
    ObjectWindowData* w = Data();
    // The cases run in this order on one window, so each also checks that the page of the case
    // before is left. The last one follows the project to see the borrowed panel taken out again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.project->SetActiveLayer(c.activeBefore);
        ClickRow(c.clicked);
        EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), reinterpret_cast<IPTR>(c.clicked));
        // The click has to reach the application too, not only the window's own attribute.
        EXPECT_EQ(App(app)->selectedObject, c.clicked);
        EXPECT_EQ(Shown(w->attributeRegister), c.page == Page::Register);
        EXPECT_EQ(Shown(w->lockRow), c.page == Page::Register);
        EXPECT_EQ(Shown(w->placeholder), c.page == Page::Placeholder);
        EXPECT_EQ(Shown(w->propertiesContainer), c.page == Page::Properties);
        EXPECT_EQ(w->propertiesGroup, c.page == Page::Properties ? group : nullptr);
        // Holds both ways: the panel hangs in the container for the project and must not hang
        // there for any other row.
        EXPECT_EQ(MUI_ParentOf(group) == w->propertiesContainer, c.page == Page::Properties);
        EXPECT_EQ(d.project->GetActiveLayer(), c.active);
        EXPECT_EQ(BoldRows(), c.bold);
        // MUIA_Disabled is zero for a button that can be pressed. Only the project's row turns the
        // delete button off.
        EXPECT_EQ(XGET(w->deleteButton, MUIA_Disabled) == 0, c.deleteEnabled);
        EXPECT_FALSE(Shown(w->mergeRow));
    }
    // The last case showed R1, so the panel has no parent by now. It is therefore not disposed of
    // a second time when teardown disposes of the application and its window.
    MUI_DisposeObject(group);
    pagePanel = nullptr;
}

// Follows a typed name to the object, to its row and to the modified flag, then checks the two
// situations in which the field must not rename anything.
TEST_F(ObjectWindowClicks, TheNameFieldRenamesWithEveryKeystrokeAndIsClosedForPathMembers)
{
    Drawing d = Build();
    ObjectWindowData* w = Data();
    ClickRow(d.r1);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(w->nameField, MUIA_String_Contents)), "R1");
    EXPECT_EQ(XGET(w->nameField, MUIA_Disabled), 0u);
    mui::UserTyped(w->nameField, "Roof");
    EXPECT_STREQ(d.r1->GetName(), "Roof");
    // Index 1 is the name column; index 0 holds the type.
    EXPECT_EQ(mui::TreeRowTexts(Tree(), RowOf(d.r1))[1], "Roof");
    EXPECT_EQ(d.project->IsModified(), 1) << "a new name must be saved";

    // S1 does have a name in the model, but for a member of a path both the field and the row stay
    // empty and the field is disabled.
    ClickRow(d.s1);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(w->nameField, MUIA_String_Contents)), "");
    EXPECT_NE(XGET(w->nameField, MUIA_Disabled), 0u);
    EXPECT_EQ(mui::TreeRowTexts(Tree(), RowOf(d.s1))[1], "");

    // Selecting an object that has no row (the canvas may pick one) leaves
    // no row active, so the field cannot rename the object clicked before.
    GL_Rectangle* outside = Own(Rect("Outside"));
    ClickRow(d.r2);
    nnset(window, MUIA_ObjectWindow_Object, outside);
    EXPECT_EQ(XGET(Tree(), MUIA_Listtree_Active), 0u);
    mui::UserTyped(w->nameField, "Typed");
    // R2 was the row clicked last. If its row had stayed active, the typed text would have ended
    // up here.
    EXPECT_STREQ(d.r2->GetName(), "R2");
}

TEST_F(ObjectWindowClicks, RenamingToTheSameTextChangesNothing)
{
    Drawing d = Build();
    ClickRow(d.r1);
    set(Tree(), MUIA_ObjectListtree_Name, "R1");
    // Build() left the flag at 0, and writing "R1" over "R1" must not raise it, or the drawing
    // would count as changed without a change.
    EXPECT_EQ(d.project->IsModified(), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(Tree(), MUIA_ObjectListtree_Name)), "R1");
    // With no active row the tree has no object to name: the set below is dropped, and reading the
    // name gives a null pointer, not an empty string.
    nnset(Tree(), MUIA_Listtree_Active, nullptr);
    set(Tree(), MUIA_ObjectListtree_Name, "Nobody");
    EXPECT_EQ(XGET(Tree(), MUIA_ObjectListtree_Name), 0u);
    EXPECT_STREQ(d.r1->GetName(), "R1");
}

TEST_F(ObjectWindowTest, TheTemplateForNewObjectsIsASharpSolidBlackLineOfOneMillimetre)
{
    // The pointer is kept across the edit further down, so the last two checks read the same
    // struct again and would notice if the edit had written into the template.
    auto* style = reinterpret_cast<LineStyle*>(
        DoMethod(window, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->width, 1.0);
    EXPECT_EQ(style->join, LINEJOIN_SHARP);
    EXPECT_EQ(style->cap, LINECAP_FLAT);
    EXPECT_EQ(style->color, 0xff000000u);
    // A first dash length of zero is what makes the line solid.
    EXPECT_EQ(style->dashes[0], 0.0);
    // An id other than the one for new objects gets a null pointer, so a caller has to check
    // before reading the style.
    EXPECT_EQ(DoMethod(window, MUIM_ObjectWindow_GetTemplate, 1), 0u);

    // Editing the current object's style leaves the template alone.
    GL_Project* p = NewProject();
    GL_Rectangle* r = Rect("R");
    p->Add(r);
    Show(p);
    ClickRow(r);
    // A local copy of the default style: changing its colour and width here does not touch the
    // template.
    LineStyle red = ObjectWindow::NewObjectStyle();
    red.color = 0xffff0000;
    red.width = 3.0;
    set(window, MUIA_ObjectWindow_Style, &red);
    EXPECT_EQ(r->GetStyle().color, 0xffff0000u);
    EXPECT_EQ(p->IsModified(), 1) << "a new style must be saved";
    EXPECT_EQ(style->color, 0xff000000u);
    EXPECT_EQ(style->width, 1.0);
}

// No row is clicked after Show(), so there is no current object. Both attributes have to be
// dropped without reaching for an object and without marking the drawing as changed.
TEST_F(ObjectWindowTest, StyleAndFillerWithoutACurrentObjectAreIgnored)
{
    GL_Project* p = NewProject();
    Show(p);
    LineStyle red = ObjectWindow::NewObjectStyle();
    red.color = 0xffff0000;
    set(window, MUIA_ObjectWindow_Style, &red);
    set(window, MUIA_ObjectWindow_Filler, nullptr);
    EXPECT_EQ(p->IsModified(), 0);
}

// The lock makes a new object look like the current one. Style travels through the template before
// the object is added; the fill is settled when the window is told of the object.
TEST_F(ObjectWindowTest, LockAttributesGivesNewObjectsTheCurrentStyleAndACopyOfItsFill)
{
    struct Case {
        const char* what;
        bool lock;
        bool currentFilled;
        uint32_t expectColor;
        bool expectFilled;
    };
    // The second case matters most: a locked, unfilled current object must take away the fill that
    // the new object came with. Without the lock, the new object keeps its own fill and gets the
    // default style.
    const Case cases[] = {
        {"locked, filled current", true, true, 0xffff0000, true},
        {"locked, unfilled current", true, false, 0xffff0000, false},
        {"not locked", false, true, 0xff000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own project in the same window. The earlier projects stay alive until
        // teardown, which deletes them all.
        GL_Project* p = NewProject();
        GL_Rectangle* current = Rect("Current");
        LineStyle red = ObjectWindow::NewObjectStyle();
        red.color = 0xffff0000;
        red.width = 2.5;
        red.join = LINEJOIN_ROUND;
        current->SetStyle(red);
        if (c.currentFilled)
            current->SetFiller((new GL_Filler())->SetColor(0xff00ff00));
        p->Add(current);
        Show(p);
        ClickRow(current);
        set(Data()->lockCheck, MUIA_Selected, c.lock ? TRUE : FALSE);
        // Setting the check mark must reach the window's data at once, as the template and the
        // added object depend on it.
        EXPECT_EQ(Data()->lockAttributes, c.lock ? 1 : 0);

        // As the canvas does: the template's style, then into the drawing.
        GL_Rectangle* made = Rect("New");
        // The new object starts with a fill of its own, in a colour that the current object never
        // has. With the lock and a filled current object it must end as 0xff00ff00.
        made->SetFiller((new GL_Filler())->SetColor(0xff0000ff));
        LineStyle style = *reinterpret_cast<LineStyle*>(
            DoMethod(window, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject));
        made->SetStyle(style);
        // The object has to be in the drawing before the window is told: its row is placed by
        // where it stands in its list.
        p->Add(made);
        DoMethod(window, MUIM_ObjectWindow_ObjectAdded, made);

        EXPECT_EQ(made->GetStyle().color, c.expectColor);
        // The join is checked besides the colour to show that the whole style is taken over, not
        // the colour alone.
        EXPECT_EQ(made->GetStyle().join, c.lock ? LINEJOIN_ROUND : LINEJOIN_SHARP);
        EXPECT_EQ(made->GetFiller(0) != nullptr, c.expectFilled);
        if (c.lock && c.currentFilled) {
            // Its own copy: changing one fill leaves the other as it was.
            ASSERT_NE(made->GetFiller(0), current->GetFiller(0));
            EXPECT_EQ(made->GetFiller(0)->GetColor(), 0xff00ff00u);
            made->GetFiller(0)->SetColor(0xffffffff);
            EXPECT_EQ(current->GetFiller(0)->GetColor(), 0xff00ff00u);
        }
        // The added object becomes the current one in every case, locked or not.
        EXPECT_EQ(Data()->currentObject, made);
        EXPECT_NE(NodeOf(made), nullptr);
    }
}

TEST_F(ObjectWindowTest, ANewObjectsRowStandsWhereTheObjectStandsInItsList)
{
    GL_Project* p = NewProject();
    GL_Layer* layer = static_cast<GL_Layer*>(p->GetActiveLayer());
    GL_Rectangle* a = Rect("A");
    GL_Rectangle* c = Rect("C");
    p->Add(a);
    p->Add(c);
    Show(p);

    GL_Rectangle* b = Rect("B");
    // The list is now A, B, C. A row simply appended at the end would give A, C, B and fail the
    // comparison below.
    layer->InsertBefore(b, c);
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, b);
    GL_Rectangle* first = Rect("First");
    layer->AddFront(first);
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, first);
    // A group made by a tool comes with its members.
    auto* group = new TestCompound();
    GL_Rectangle* member = Rect("Member");
    group->Add(member);
    p->Add(group);
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, group);
    // Told twice, the object keeps its one row.
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, group);

    // The entries come depth first, a list ahead of its members: the group is followed by Member,
    // though only the group was reported. A second row for the group would make the vector longer.
    EXPECT_EQ(EntryObjects(), (std::vector<GL_Object*>{p, layer, first, a, b, c, group, member}));

    // An object of a list that has no row gets none.
    auto* lonely = Own(new TestCompound());
    // Only the outer group is passed to Own(); teardown finds this rectangle through the group's
    // child list.
    GL_Rectangle* inLonely = Rect("X");
    lonely->Add(inLonely);
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, inLonely);
    EXPECT_EQ(NodeOf(inLonely), nullptr);
    // A null object is accepted and changes nothing.
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, nullptr);

    // This message takes away the row only. B stays in the layer's list, so it is still deleted
    // with the project and needs no Own().
    DoMethod(window, MUIM_ObjectWindow_ObjectRemoved, b);
    EXPECT_EQ(NodeOf(b), nullptr);
    EXPECT_EQ(EntryObjects(), (std::vector<GL_Object*>{p, layer, first, a, c, group, member}));
    // A second report finds no row any more and must be harmless.
    DoMethod(window, MUIM_ObjectWindow_ObjectRemoved, b);
}

TEST_F(ObjectWindowTest, TheRebuiltTreeShowsTheProjectThenEveryOpenedLayerWithoutConstructionLines)
{
    GL_Project* p = NewProject();
    GL_Layer* l1 = static_cast<GL_Layer*>(p->GetActiveLayer());
    GL_Rectangle* r = Rect("R");
    p->Add(r);
    // The line goes into the layer's separate list of construction lines, so the layer should show
    // R as its only row.
    p->AddConstructionLine(new GL_Line());
    p->AddNewLayer();
    GL_List* l2 = p->GetActiveLayer();
    Show(p);
    EXPECT_EQ(EntryObjects(), (std::vector<GL_Object*>{p, l1, r, l2}));
    std::vector<std::vector<std::string>> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // Each row reads as type, then name. The project shows its file name, and a layer without a
    // name shows an empty text.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Project", "Test.svg"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Layer", ""}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Rectangle", "R"}));
    // L2 was added last and is active, so its type text starts with the bold code; the text of L1
    // above has none.
    EXPECT_EQ(rows[3], (std::vector<std::string>{MUIX_B "Layer", ""}));
    EXPECT_EQ(mui::TreeRowTexts(Tree(), -1), (std::vector<std::string>{"Type", "Name"}));
    // Layers stand at the project's level.
    EXPECT_EQ(DoMethod(Tree(), MUIM_Listtree_GetEntry, NodeOf(l1), MUIV_Listtree_GetEntry_Position_Parent, 0), 0u);
    // Fetched to check that it has no row, and handed to Own() so that teardown deletes it.
    // Teardown gathers objects in a set, so one that is reached twice is still deleted once.
    GL_Object* construction = l1->GetConstructionLines()->GetChild(0);
    Own(construction);
    EXPECT_EQ(NodeOf(construction), nullptr);

    // Rebuilding from nothing empties the tree and forgets its rows.
    DoMethod(window, MUIM_ObjectWindow_RefreshTree, nullptr);
    // Only the rows go. The project and R still exist, and asking for the node of R must give
    // null, not a node of the old tree.
    EXPECT_TRUE(EntryObjects().empty());
    EXPECT_EQ(NodeOf(r), nullptr);
}

TEST_F(ObjectWindowClicks, ShowingAnotherDrawingLeavesNoPageOnTheDrawingShownBefore)
{
    Drawing d = Build();
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    pagePanel = group;
    SetPropertiesGroupHook(PagePanelOf);
    ClickRow(d.project);
    // Makes sure that the panel really is in the window; otherwise the checks after the change of
    // drawing would pass without testing anything.
    ASSERT_EQ(Data()->propertiesGroup, group);

    GL_Project* other = NewProject("Other.svg");
    // No row of the new drawing is clicked, so the window must have no current object at all, not
    // even the new project.
    Show(other);
    EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), 0u);
    EXPECT_EQ(Data()->propertiesGroup, nullptr);
    EXPECT_EQ(MUI_ParentOf(group), nullptr);
    EXPECT_FALSE(Shown(Data()->propertiesContainer));
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(Data()->nameField, MUIA_String_Contents)), "");
    // No edit reaches the drawing that is no longer shown.
    LineStyle red = ObjectWindow::NewObjectStyle();
    red.color = 0xffff0000;
    set(window, MUIA_ObjectWindow_Style, &red);
    // R1 still has the default colour it was built with, and the flag of the old drawing stays at
    // 0.
    EXPECT_EQ(d.r1->GetStyle().color, 0xff000000u);
    EXPECT_EQ(d.project->IsModified(), 0);
    MUI_DisposeObject(group);
    pagePanel = nullptr;
}

TEST_F(ObjectWindowClicks, TheSharedPagePanelOutlivesTheWindow)
{
    Drawing d = Build();
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    pagePanel = group;
    SetPropertiesGroupHook(PagePanelOf);
    ClickRow(d.project);
    ASSERT_EQ(MUI_ParentOf(group), Data()->propertiesContainer);
    // Disposing of the application takes its window along. It happens here and not in teardown
    // because the check is about what is left afterwards.
    MUI_DisposeObject(app);
    // Teardown skips a null application, which prevents a second disposal.
    app = nullptr;
    // Still ours to dispose of: the window took it out before it went.
    EXPECT_EQ(MUI_ParentOf(group), nullptr);
    MUI_DisposeObject(group);
    pagePanel = nullptr;
}

TEST_F(ObjectWindowTest, AddLayerAppendsAnActiveLayerAtTheEndOfTheTree)
{
    GL_Project* p = NewProject();
    Show(p);
    // The message carries no project: the window takes it from the application's active display,
    // which Show() has pointed at this drawing.
    DoMethod(window, MUIM_ObjectWindow_AddLayer);
    GL_List* added = p->GetActiveLayer();
    EXPECT_EQ(p->Count(), 2u);
    EXPECT_EQ(EntryObjects().back(), added);
    EXPECT_TRUE(IsBoldRow(added));
    EXPECT_EQ(p->IsModified(), 1);

    // Without an active canvas nothing happens.
    App(app)->activeDisplay = nullptr;
    // With no active display there is no project to add to, so the count stays at 2. The fixture
    // keeps its own pointer to the display and still disposes of it.
    DoMethod(window, MUIM_ObjectWindow_AddLayer);
    EXPECT_EQ(p->Count(), 2u);
}

TEST_F(ObjectWindowTest, DeletingTheActiveOrTheLastLayerLeavesALayerToDrawIn)
{
    GL_Project* p = NewProject();
    GL_List* l1 = p->GetActiveLayer();
    p->AddNewLayer();
    GL_List* l2 = p->GetActiveLayer();
    GL_Rectangle* r = Rect("R");
    p->Add(r);
    Show(p);

    // The active layer goes: the first remaining one takes its place.
    ClickRow(l2);
    // Deleted through the button this time and through the method further down, so the link
    // between button and method is covered as well.
    mui::headless::Click(Data()->deleteButton);
    // The window removes a layer from the drawing but does not free it. Own() hands it to
    // teardown, and R goes with it as its child.
    Own(l2);
    EXPECT_FALSE(p->Contains(l2, 0));
    EXPECT_EQ(p->GetActiveLayer(), l1);
    EXPECT_EQ(EntryObjects(), (std::vector<GL_Object*>{p, l1}));
    EXPECT_TRUE(IsBoldRow(l1));
    // One deletion asks the canvas for exactly one refresh.
    EXPECT_EQ(Display(display)->refreshCount, 1);

    // The last layer goes: a new one is made, with its row.
    ClickRow(l1);
    DoMethod(window, MUIM_ObjectWindow_DeleteEntry);
    Own(l1);
    ASSERT_EQ(p->Count(), 1u);
    GL_List* fresh = p->GetActiveLayer();
    // Comparing the addresses is sound only because L1 has not been freed; otherwise the new layer
    // could have been given the same address.
    EXPECT_NE(fresh, l1);
    EXPECT_EQ(EntryObjects(), (std::vector<GL_Object*>{p, fresh}));

    // So the next drawn object is part of the drawing and of the tree.
    GL_Rectangle* next = Rect("Next");
    p->Add(next);
    DoMethod(window, MUIM_ObjectWindow_ObjectAdded, next);
    EXPECT_EQ(next->GetParent(), fresh);
    EXPECT_NE(NodeOf(next), nullptr);
}

TEST_F(ObjectWindowClicks, DeleteNeverRemovesTheProjectAndNeedsAnActiveRow)
{
    Drawing d = Build();
    ClickRow(d.project);
    DoMethod(window, MUIM_ObjectWindow_DeleteEntry);
    // Both layers are still there, so the request was refused and not merely left undrawn.
    EXPECT_EQ(d.project->Count(), 2u);
    EXPECT_NE(NodeOf(d.project), nullptr);
    nnset(Tree(), MUIA_Listtree_Active, nullptr);
    DoMethod(window, MUIM_ObjectWindow_DeleteEntry);
    // All ten rows remain: the project, L1, R1, G, M1, P, S1, S2, L2 and R2.
    EXPECT_EQ(EntryObjects().size(), 10u);
    EXPECT_EQ(Display(display)->refreshCount, 0);

    // A group deleted while a list inside it is active: new objects go to
    // the first layer, not into the removed group.
    ClickRow(d.m1);
    ASSERT_EQ(d.project->GetActiveLayer(), d.group);
    ClickRow(d.group);
    // Clicking G has just made L1 active, so the group is activated again by hand to get the state
    // under test: the selected list is also the active one.
    d.project->SetActiveLayer(d.group);
    DoMethod(window, MUIM_ObjectWindow_DeleteEntry);
    Own(d.group);
    EXPECT_FALSE(d.l1->Contains(d.group, 0));
    // Removing a list takes the rows of its members away too.
    EXPECT_EQ(NodeOf(d.m1), nullptr);
    EXPECT_EQ(d.project->GetActiveLayer(), d.l1);
    EXPECT_EQ(d.project->IsModified(), 1);
}

// A deleted object stays in memory, but nothing may go on editing it: the
// canvas is told (its tools let go), and no page keeps it or a member of it.
TEST_F(ObjectWindowClicks, DeletingTellsTheCanvasAndEmptiesThePagesThatShowIt)
{
    Drawing d = Build();
    ClickRow(d.group);
    // A tool changed a member last: the position page shows it.
    set(Data()->positionSizePage, MUIA_PositionSizeGroup_Object, d.m1);
    DoMethod(window, MUIM_ObjectWindow_DeleteEntry);
    Own(d.group);
    // The canvas hears of G once and not of M1: the container stands for everything in it.
    EXPECT_EQ(Display(display)->forgotten, std::vector<GL_Object*>{d.group});
    // The page showed M1, not the deleted G, so the window has to look at the containers of the
    // shown object too.
    EXPECT_EQ(XGET(Data()->positionSizePage, MUIA_PositionSizeGroup_Object), 0u);
    EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), 0u);
    EXPECT_EQ(NodeOf(d.m1), nullptr);

    // A removal a tool reports empties the position page too.
    set(Data()->positionSizePage, MUIA_PositionSizeGroup_Object, d.r2);
    // A tool changes the drawing first and reports afterwards; the window is told here in the same
    // order.
    d.l1->Remove(d.r2);
    Own(d.r2);
    DoMethod(window, MUIM_ObjectWindow_ObjectRemoved, d.r2);
    EXPECT_EQ(XGET(Data()->positionSizePage, MUIA_PositionSizeGroup_Object), 0u);
}

TEST_F(ObjectWindowClicks, NewObjectsGoOnlyIntoLayersAndGroups)
{
    Drawing d = Build();
    // A path inside a group, so that the search for a fitting list has to climb past the path
    // before it reaches G.
    auto* pathInGroup = new TestPath();
    GL_Line* memberInGroupPath = Line("Deep", 0, 0, 1, 1);
    pathInGroup->Add(memberInGroupPath);
    d.group->Add(pathInGroup);
    d.project->SetActiveLayer(d.l1);
    d.project->AddConstructionLine(Own(new GL_Line()));
    GL_Object* guide = d.l1->GetConstructionLines()->GetChild(0);
    struct Case {
        const char* what;
        GL_Object* current;
        GL_Object* list;
    };
    // The search goes outwards until it meets a layer or a group. For Deep it passes the path and
    // stops at G; S2 passes P and ends at L1; the project lies in no list and gives null.
    const Case cases[] = {
        {"a layer", d.l2, d.l2},
        {"an object of a layer", d.r2, d.l2},
        {"a member of a group", d.m1, d.group},
        {"a path", d.path, d.l1},
        {"a member of a path", d.s2, d.l1},
        {"a member of a path in a group", memberInGroupPath, d.group},
        {"a construction line", guide, d.l1},
        {"the project", d.project, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ObjectWindow::ActiveListFor(c.current), c.list);
        // Made current from outside the tree (the canvas picked it).
        d.project->SetActiveLayer(c.list == d.l2 ? d.l1 : d.l2);
        // Starts from a layer other than the expected list, so a change can be seen. Where the
        // expected list is null, this value must survive.
        GL_List* before = d.project->GetActiveLayer();
        nnset(window, MUIA_ObjectWindow_Object, c.current);
        EXPECT_EQ(d.project->GetActiveLayer(), c.list ? c.list : before);
    }
}

TEST_F(ObjectWindowClicks, RemovingTheCurrentObjectOrItsContainerLeavesNoPageOnIt)
{
    using Pick = GL_Object* (*)(const Drawing&);
    // The table holds functions, not objects, because every case builds a drawing of its own and
    // the objects do not exist yet when the table is made.
    struct Case {
        const char* what;
        Pick current;
        Pick removed;
        bool forgotten;
    };
    const Case cases[] = {
        {"the current object itself", [](const Drawing& d) -> GL_Object* { return d.r1; },
         [](const Drawing& d) -> GL_Object* { return d.r1; }, true},
        {"the path holding the current member", [](const Drawing& d) -> GL_Object* { return d.s1; },
         [](const Drawing& d) -> GL_Object* { return d.path; }, true},
        {"another object", [](const Drawing& d) -> GL_Object* { return d.r1; },
         [](const Drawing& d) -> GL_Object* { return d.r2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d = Build();
        GL_Object* current = c.current(d);
        ClickRow(current);
        ASSERT_EQ(XGET(window, MUIA_ObjectWindow_Object), reinterpret_cast<IPTR>(current));
        // Only the message is sent and the object stays in its list. Teardown can still reach
        // everything through the project, and no Own() is needed.
        DoMethod(window, MUIM_ObjectWindow_ObjectRemoved, c.removed(d));
        EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object) == 0, c.forgotten);
        LineStyle red = ObjectWindow::NewObjectStyle();
        red.color = 0xffff0000;
        set(window, MUIA_ObjectWindow_Style, &red);
        // Shows that forgetting has an effect: the style reaches the object only if it is still
        // the current one. S1 keeps its colour after its path is reported, while R1 turns red
        // after R2 is.
        EXPECT_EQ(current->GetStyle().color == 0xffff0000u, !c.forgotten);
    }
}
