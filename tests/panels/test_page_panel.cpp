#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ModelHooks.h"
#include "panels/ObjectGUIGroup.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

#include "panel_test_support.h"

namespace {

using namespace panel_test;


// What the panel and the project hold after an action.
struct PageState {
    int32_t format;
    int32_t landscape;
    // Width and height are the sides after orientation is applied, so A4 landscape is written as
    // 297 by 210.
    double width;
    double height;
};

// Tests start from an unmodified 210 x 297 drawing with its panel open. The canvas is kept apart
// from the window, so it is disposed on its own.
class PagePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"ObjectGUIGroup", CreateObjectGUIGroupClass}};
        CreateClassesFrom(table, 1);
        // The hook has to be in place before the project is asked for its properties group below,
        // because that call is where the panel comes from.
        ObjectGUIGroup::RegisterPagePanelHook();
        project = new GL_Project("Test.svg", 210.0, 297.0);
        // Cleared so that IsModified answers for the test's own actions and not for building the
        // project.
        project->SetModified(0);
        panel = project->GetPropertiesGroup();
        ASSERT_NE(panel, nullptr);
        // The panel sits in a window the way the object window seats it.
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject,
                               MUI_NewObject(MUIC_Group, MUIA_Group_Child, panel, TAG_DONE), TAG_DONE);
        app = NewObject(AppClass()->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
        canvas = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
        activeCanvas = canvas;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, hence the null checks.
        // Disposing the application takes the window and the seated panel with it. The classes go
        // last, because a class must outlive its objects.
        activeCanvas = nullptr;
        SetPropertiesGroupHook(nullptr);
        if (app)
            MUI_DisposeObject(app);
        ObjectGUIGroup::DisposePagePanel();
        if (canvas)
            MUI_DisposeObject(canvas);
        DeleteDrawing(project);
        DeleteDrawing(second);
        DeleteClasses();
    }

    // Looks the widget up in the panel's object tree on each call. The PAGEUD_ number has to
    // belong to a widget in the panel, otherwise the lookup yields null.
    Object* Widget(IPTR userData) { return reinterpret_cast<Object*>(DoMethod(panel, MUIM_FindUData, userData)); }
    // The caller names the attribute because the custom sides are string fields and the preset
    // sides are plain texts. A null text is read as an empty one.
    std::string Contents(IPTR userData, ULONG attr)
    {
        const char* text = reinterpret_cast<const char*>(XGET(Widget(userData), attr));
        return text ? text : "";
    }
    bool Shown(IPTR userData) { return XGET(Widget(userData), MUIA_ShowMe) != 0; }
    // The count runs on for the whole test, so tests with several actions compare it with a value
    // taken beforehand.
    int PageUpdates() { return static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->pageUpdates; }

    // The user's actions.
    void ChooseSize(int32_t index) { set(Widget(PAGEUD_SIZECYCLE), MUIA_Cycle_Active, index); }
    void ChooseOrientation(int32_t landscape) { set(Widget(PAGEUD_ORIENTATION), MUIA_Radio_Active, landscape); }
    void EnterCustom(const std::string& width, const std::string& height)
    {
        // Both sides are typed, but Return is pressed once, in the height field. That one Return
        // must store both values and costs one page update.
        Object* w = Widget(PAGEUD_CUSTOMWIDTH);
        Object* h = Widget(PAGEUD_CUSTOMHEIGHT);
        mui::UserTyped(w, width);
        mui::UserTyped(h, height);
        mui::UserAcknowledged(h);
    }
    // Typing that the field's accepted characters would stop.
    void SetCustomContents(const char* width, const char* height)
    {
        set(Widget(PAGEUD_CUSTOMWIDTH), MUIA_String_Contents, width);
        set(Widget(PAGEUD_CUSTOMHEIGHT), MUIA_String_Contents, height);
        // Return is pressed in the width field here, while EnterCustom uses the height field, so
        // between them both fields are shown to apply the pair.
        mui::UserAcknowledged(Widget(PAGEUD_CUSTOMWIDTH));
    }

    void ExpectPage(GL_Project* p, const PageState& expected, const std::string& what)
    {
        PageFormat f = p->GetPageFormat();
        EXPECT_EQ(f.GetFormat(), expected.format) << what;
        EXPECT_EQ(f.GetLandscape(), expected.landscape) << what;
        EXPECT_DOUBLE_EQ(f.GetWidth(), expected.width) << what;
        EXPECT_DOUBLE_EQ(f.GetHeight(), expected.height) << what;
    }
    // The panel shows the page p holds.
    void ExpectShown(const PageState& expected, const std::string& what)
    {
        EXPECT_EQ(static_cast<int32_t>(XGET(Widget(PAGEUD_SIZECYCLE), MUIA_Cycle_Active)), expected.format) << what;
        EXPECT_EQ(static_cast<int32_t>(XGET(Widget(PAGEUD_ORIENTATION), MUIA_Radio_Active)), expected.landscape)
            << what;
        // The custom fields and the preset texts exclude each other: exactly one of the two groups
        // may be shown.
        bool custom = expected.format == PAGESIZE_CUSTOM;
        EXPECT_EQ(Shown(PAGEUD_CUSTOMGROUP), custom) << what;
        EXPECT_EQ(Shown(PAGEUD_PRESETGROUP), !custom) << what;
        // The panel shows whole numbers with the fraction cut off, not rounded. A page of 123.7 x
        // 456.2 is stored as such but appears as "123" and "456".
        std::string width = std::to_string(static_cast<long>(expected.width));
        std::string height = std::to_string(static_cast<long>(expected.height));
        if (custom) {
            EXPECT_EQ(Contents(PAGEUD_CUSTOMWIDTH, MUIA_String_Contents), width) << what;
            EXPECT_EQ(Contents(PAGEUD_CUSTOMHEIGHT, MUIA_String_Contents), height) << what;
        } else {
            EXPECT_EQ(Contents(PAGEUD_PRESETWIDTH, MUIA_Text_Contents), width) << what;
            EXPECT_EQ(Contents(PAGEUD_PRESETHEIGHT, MUIA_Text_Contents), height) << what;
        }
    }

    Object* app = nullptr;
    Object* window = nullptr;
    Object* panel = nullptr;
    Object* canvas = nullptr;
    GL_Project* project = nullptr;
    GL_Project* second = nullptr;
};

TEST_F(PagePanelTest, ANewDrawingShowsA4Portrait)
{
    ExpectShown({PAGESIZE_A4, 0, 210, 297}, "new drawing");
    EXPECT_STREQ(GetString(146 + PAGESIZE_A4), "European A4 size");
    EXPECT_STREQ(GetString(155), "Potrait");
    EXPECT_EQ(PageUpdates(), 0);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(PagePanelTest, OnlyTheProjectHasThePanel)
{
    // The rectangle lives on the stack and is never added to the project, so the drawing cannot
    // delete it.
    GL_Rectangle rect;
    EXPECT_EQ(ObjectGUIGroup::PagePanelFor(&rect), nullptr);
    EXPECT_EQ(ObjectGUIGroup::PagePanelFor(nullptr), nullptr);
    EXPECT_EQ(rect.GetPropertiesGroup(), nullptr);
    EXPECT_EQ(project->GetPropertiesGroup(), panel);
}

TEST_F(PagePanelTest, SizesAndOrientationsAreStoredAtOnce)
{
    // A step uses either value or the two texts: SIZE and ORIENTATION read value, CUSTOM reads
    // width and height.
    enum Action { SIZE, ORIENTATION, CUSTOM };
    struct Step {
        Action action;
        int32_t value;
        const char* width;
        const char* height;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The state after the last step. In "custom 297 x 210 portrait" the sides are recognised
        // as A4, the radio still says portrait, and the page ends as 210 x 297.
        PageState expected;
    } cases[] = {
        {"A3", {{SIZE, PAGESIZE_A3, "", ""}}, {PAGESIZE_A3, 0, 297, 420}},
        {"A0", {{SIZE, PAGESIZE_A0, "", ""}}, {PAGESIZE_A0, 0, 841, 1189}},
        {"A8", {{SIZE, PAGESIZE_A8, "", ""}}, {PAGESIZE_A8, 0, 52, 74}},
        {"landscape", {{ORIENTATION, 1, "", ""}}, {PAGESIZE_A4, 1, 297, 210}},
        {"A5 landscape", {{ORIENTATION, 1, "", ""}, {SIZE, PAGESIZE_A5, "", ""}}, {PAGESIZE_A5, 1, 210, 148}},
        {"custom 300 x 200", {{SIZE, PAGESIZE_CUSTOM, "", ""}, {CUSTOM, 0, "300", "200"}},
         {PAGESIZE_CUSTOM, 0, 300, 200}},
        {"custom 123.7 x 456.2", {{SIZE, PAGESIZE_CUSTOM, "", ""}, {CUSTOM, 0, "123.7", "456.2"}},
         {PAGESIZE_CUSTOM, 0, 123.7, 456.2}},
        // The radio overrides the orientation the size suggests.
        {"custom 297 x 210 portrait", {{SIZE, PAGESIZE_CUSTOM, "", ""}, {CUSTOM, 0, "297", "210"}},
         {PAGESIZE_A4, 0, 210, 297}},
        {"custom 420 x 297 landscape",
         {{ORIENTATION, 1, "", ""}, {SIZE, PAGESIZE_CUSTOM, "", ""}, {CUSTOM, 0, "420", "297"}},
         {PAGESIZE_A3, 1, 420, 297}},
        {"custom and back to A6",
         {{SIZE, PAGESIZE_CUSTOM, "", ""}, {CUSTOM, 0, "300", "200"}, {SIZE, PAGESIZE_A6, "", ""}},
         {PAGESIZE_A6, 0, 105, 148}},
    };
    for (const Case& c : cases) {
        // Each case starts again from a default page, which is A4 portrait, and shows the project
        // anew so that the widgets left by the previous case are brought back in line.
        PageFormat a4;
        project->SetPageFormat(a4);
        project->SetModified(0);
        set(panel, MUIA_ObjectGUIGroup_Object, static_cast<GL_Object*>(project));
        // Read after the project is shown, so that updates from the reset do not count towards the
        // case.
        int before = PageUpdates();
        int expectedUpdates = 0;
        for (const Step& step : c.steps) {
            if (step.action == SIZE) {
                ChooseSize(step.value);
                // Choosing the custom entry opens the fields without storing a page, so it adds no
                // update. "Custom and back to A6" therefore expects two: one for the entered size
                // and one for A6.
                expectedUpdates += step.value == PAGESIZE_CUSTOM ? 0 : 1;
            } else if (step.action == ORIENTATION) {
                ChooseOrientation(step.value);
                ++expectedUpdates;
            } else {
                EnterCustom(step.width, step.height);
                ++expectedUpdates;
            }
        }
        ExpectPage(project, c.expected, c.name);
        ExpectShown(c.expected, c.name);
        // Storing the page the drawing had already is no change to save.
        bool changed = c.expected.format != PAGESIZE_A4 || c.expected.landscape != 0;
        // The modified flag and the update count are independent. The case that ends on A4
        // portrait leaves the drawing unmodified, yet its entered size still counts as one page
        // update.
        EXPECT_EQ(project->IsModified() != 0, changed) << c.name;
        EXPECT_EQ(PageUpdates() - before, expectedUpdates) << c.name;
    }
}

TEST_F(PagePanelTest, ChoosingCustomOffersThePagesOwnSize)
{
    // Turning the page first makes the offered size telling: the fields must hold the turned
    // sides, 297 and 210, rather than A4's upright ones.
    ChooseOrientation(1);
    int before = PageUpdates();
    ChooseSize(PAGESIZE_CUSTOM);
    EXPECT_TRUE(Shown(PAGEUD_CUSTOMGROUP));
    EXPECT_FALSE(Shown(PAGEUD_PRESETGROUP));
    EXPECT_EQ(Contents(PAGEUD_CUSTOMWIDTH, MUIA_String_Contents), "297");
    EXPECT_EQ(Contents(PAGEUD_CUSTOMHEIGHT, MUIA_String_Contents), "210");
    // Nothing is stored until a size is entered.
    ExpectPage(project, {PAGESIZE_A4, 1, 297, 210}, "custom chosen");
    EXPECT_EQ(PageUpdates(), before);
    // A custom page shows its own size when the project is shown again.
    EnterCustom("500", "250");
    set(panel, MUIA_ObjectGUIGroup_Object, static_cast<GL_Object*>(project));
    ExpectShown({PAGESIZE_CUSTOM, 1, 500, 250}, "custom shown again");
}

TEST_F(PagePanelTest, SizesThePageCannotTakeLeaveItAsItWas)
{
    struct Case {
        const char* width;
        const char* height;
    } cases[] = {
        {"5", "200"},      // under the smallest side
        {"300", "0"},
        {"inf", "200"},    // not finite
        {"300", "nan"},
        {"200000", "300"}, // beyond the largest side
        {"1e9", "1e9"},
        {"", "200"},       // no number
        {"300", "mm"},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.width) + " x " + c.height;
        PageFormat custom;
        // The starting page is custom and has landscape 0 although it is wider than tall. The
        // checks below expect exactly this state back.
        custom.SetFromSize(300, 200);
        project->SetPageFormat(custom);
        project->SetModified(0);
        set(panel, MUIA_ObjectGUIGroup_Object, static_cast<GL_Object*>(project));
        int before = PageUpdates();
        // Sets the contents directly, which gets past the filter on typed characters, so that the
        // panel's own check of the numbers is what refuses them.
        SetCustomContents(c.width, c.height);
        ExpectPage(project, {PAGESIZE_CUSTOM, 0, 300, 200}, what);
        // The fields must go back to 300 and 200 as well. A refused text may not stay on display
        // as if it were the page's size.
        ExpectShown({PAGESIZE_CUSTOM, 0, 300, 200}, what);
        EXPECT_FALSE(project->IsModified()) << what;
        EXPECT_EQ(PageUpdates(), before) << what;
    }
    // The fields let no minus sign or letter through in the first place.
    EnterCustom("-400x", "30o0");
    ExpectPage(project, {PAGESIZE_CUSTOM, 0, 400, 300}, "typed");
}

TEST_F(PagePanelTest, TheSharedPanelFollowsTheProjectAskedLast)
{
    second = new GL_Project("Second.svg", 420.0, 297.0);
    second->SetModified(0);
    // Asking for the group has a side effect this test depends on: the shared panel now shows and
    // edits the second project.
    EXPECT_EQ(second->GetPropertiesGroup(), panel);
    ExpectShown({PAGESIZE_A3, 1, 420, 297}, "second drawing");
    ChooseOrientation(0);
    // Switching A3 from landscape to portrait swaps the sides from 420 x 297 to 297 x 420, in the
    // second project alone.
    ExpectPage(second, {PAGESIZE_A3, 0, 297, 420}, "second changed");
    ExpectPage(project, {PAGESIZE_A4, 0, 210, 297}, "first untouched");
    EXPECT_FALSE(project->IsModified());
    // Asking the first project again moves the panel back to it, with no attribute set by hand.
    EXPECT_EQ(project->GetPropertiesGroup(), panel);
    ExpectShown({PAGESIZE_A4, 0, 210, 297}, "first drawing again");
}

} // namespace
