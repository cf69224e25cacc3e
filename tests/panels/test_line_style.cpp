#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Layer.h"
#include "panels/DashList.h"
#include "panels/LineStyleGroup.h"
#include "panels/Palette.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"
#include "test_object_window_support.h"

namespace {

using objwintest::Display;

void ExpectSameStyle(const LineStyle& actual, const LineStyle& expected, const char* what)
{
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.join, expected.join) << what;
    EXPECT_EQ(actual.cap, expected.cap) << what;
    EXPECT_EQ(actual.color, expected.color) << what;
    EXPECT_EQ(actual.dashCount, expected.dashCount) << what;
    // Dashes end at the first 0, so for 3 1 0 the entries 0 to 2 are compared, the 0 among them,
    // and whatever lies behind it is ignored. The bound includes kMaxDashes to leave room for the
    // 0 after a full pattern.
    for (int i = 0; i <= LineStyle::kMaxDashes; ++i) {
        EXPECT_EQ(actual.dashes[i], expected.dashes[i]) << what << ": dash " << i;
        if (expected.dashes[i] == 0.0)
            break;
    }
}

// The line page inside an object window that shows a rectangle of a
// drawing; style changes redraw a stand-in canvas the way the application
// connects them.
class LineStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        // The process id keeps test processes running side by side out of each other's folder.
        folder = std::filesystem::path(PENUMBRIX_BINARY_DIR) /
                 ("line_style_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything can read it. Its lines become rows 1 and 2 of the dash list, behind the solid
        // line in row 0.
        std::ofstream(folder / "linepattern") << "2 2 0\n3 1 0\n";
        setenv("PENUMBRIX_PROGDIR", folder.c_str(), 1);

        static const ClassEntry table[] = {{"ObjectWindow", CreateObjectWindowClass},
                                           {"ObjectListtree", CreateObjectListtreeClass},
                                           {"LineStyleGroup", CreateLineStyleGroupClass},
                                           {"Palette", CreatePaletteClass},
                                           {"DashList", CreateDashListClass}};
        CreateClassesFrom(table, 5);
        window = NewObject(FindClass("ObjectWindow"), nullptr, TAG_DONE);
        ASSERT_NE(window, nullptr);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);

        project = new GL_Project("Test.svg", 210.0, 297.0);
        rect = objwintest::Rect("R");
        project->Add(rect);
        display = objwintest::NewStandInDisplay(project);
        // One style change of the window is one refresh of the display; the counts in the tests
        // rest on this link. The window keeps the display as its target, so TearDown disposes of
        // the application, and the window with it, first.
        DoMethod(window, MUIM_Notify, MUIA_ObjectWindow_Style, MUIV_EveryTime, display, 1, MUIM_Display_Refresh);
        DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);

        page = WindowData()->lineStylePage;
        ASSERT_NE(FindClass("LineStyleGroup"), nullptr);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        if (app)
            MUI_DisposeObject(app);
        if (display)
            MUI_DisposeObject(display);
        DeleteDrawing();
        DeleteClasses();
        unsetenv("PENUMBRIX_PROGDIR");
        std::filesystem::remove_all(folder);
    }

    ObjectWindowData* WindowData()
    {
        return static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), window));
    }
    LineStyleGroupData* Page() { return static_cast<LineStyleGroupData*>(INST_DATA(FindClass("LineStyleGroup"), page)); }
    std::string WidthText() { return reinterpret_cast<const char*>(XGET(Page()->widthField, MUIA_String_Contents)); }

    // The rectangle gets the style and becomes the window's current object,
    // as when the canvas selects it; nothing is modified or redrawn yet.
    void Select(const LineStyle& style)
    {
        LineStyle copy = style;
        rect->SetStyle(copy);
        nnset(window, MUIA_ObjectWindow_Object, rect);
        project->SetModified(0);
        Display(display)->refreshCount = 0;
    }

    // The edits tested below have to be real changes from this style: its join is neither flat nor
    // sharp, its cap is not round, and its dashes 3 1 are row 2, while the cases choose rows 0 and
    // 1.
    static LineStyle ShownStyle()
    {
        LineStyle s = LineStyleGroup::InitialStyle();
        s.width = 1.5;
        s.join = LINEJOIN_ROUND;
        s.cap = LINECAP_FLAT;
        s.color = 0xff0000ff; // a cell of its own
        s.dashCount = 2;
        s.dashes[0] = 3;
        s.dashes[1] = 1;
        s.dashes[2] = 0;
        return s;
    }

    void DeleteDrawing()
    {
        if (!project)
            return;
        // A set, so that an object reached in two ways, as the rectangle might be through the
        // children, is deleted once.
        std::set<GL_Object*> all{project, rect};
        for (GL_Object* layer : project->GetChildren())
            all.insert(layer);
        // Runs over all objects before the first delete, so every object is still alive while the
        // fillers go. The qualified name calls the GL_Object version even where a subclass
        // overrides it.
        for (GL_Object* o : all)
            o->GL_Object::DeleteFiller();
        for (GL_Object* o : all)
            delete o;
        project = nullptr;
    }

    std::filesystem::path folder;
    Object* app = nullptr;
    Object* window = nullptr;
    Object* display = nullptr;
    Object* page = nullptr;
    GL_Project* project = nullptr;
    GL_Rectangle* rect = nullptr;
};

// With nothing selected the page shows what the next new object gets.
TEST_F(LineStyleTest, WithNothingSelectedThePageShowsTheStyleOfNewObjects)
{
    const LineStyle* made = reinterpret_cast<const LineStyle*>(
        DoMethod(window, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject));
    ASSERT_NE(made, nullptr);
    auto expectShown = [&](const char* when) {
        EXPECT_EQ(XGET(Page()->joinCycle, MUIA_Cycle_Active), IPTR(made->join)) << when;
        EXPECT_EQ(XGET(Page()->capCycle, MUIA_Cycle_Active), IPTR(made->cap)) << when;
        EXPECT_EQ(Page()->shownStyle.join, made->join) << when;
        EXPECT_DOUBLE_EQ(Page()->shownStyle.width, made->width) << when;
        EXPECT_EQ(Page()->shownStyle.color, made->color) << when;
    };
    expectShown("after the tree was filled");
    LineStyle round = LineStyleGroup::InitialStyle();
    round.join = LINEJOIN_ROUND;
    round.width = 3.0;
    Select(round);
    // Makes sure the page has left the template's style; otherwise the second expectShown could
    // pass on a page that never changed.
    ASSERT_EQ(XGET(Page()->joinCycle, MUIA_Cycle_Active), IPTR(LINEJOIN_ROUND));
    // Another drawing shown: nothing is selected again.
    DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);
    expectShown("after another drawing was shown");
    EXPECT_EQ(rect->GetStyle().join, LINEJOIN_ROUND) << "showing sends nothing to the object";

    // This window is not added to the application, so it has to be disposed of here, before
    // TearDown deletes the classes.
    Object* fresh = NewObject(FindClass("ObjectWindow"), nullptr, TAG_DONE);
    ASSERT_NE(fresh, nullptr);
    auto* freshData = static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), fresh));
    auto* freshPage =
        static_cast<LineStyleGroupData*>(INST_DATA(FindClass("LineStyleGroup"), freshData->lineStylePage));
    EXPECT_EQ(XGET(freshPage->joinCycle, MUIA_Cycle_Active), IPTR(LINEJOIN_SHARP)) << "a new window";
    MUI_DisposeObject(fresh);
}

TEST_F(LineStyleTest, ShowingAStyleFillsTheWidgetsAndSendsNothingBack)
{
    LineStyle s = ShownStyle();
    s.width = 2.5;
    s.join = LINEJOIN_FLAT;
    s.cap = LINECAP_ROUND;
    s.color = 0x80ff0000;
    s.dashes[0] = 2;
    s.dashes[1] = 2;
    Select(s);

    EXPECT_EQ(WidthText(), "2.5\n");
    EXPECT_EQ(XGET(Page()->joinCycle, MUIA_Cycle_Active), static_cast<IPTR>(LINEJOIN_FLAT));
    EXPECT_EQ(XGET(Page()->capCycle, MUIA_Cycle_Active), static_cast<IPTR>(LINECAP_ROUND));
    EXPECT_EQ(XGET(Page()->palette, MUIA_Palette_Color), 0x80ff0000u);
    EXPECT_EQ(XGET(Page()->dashList, MUIA_List_Active), 1u);
    ExpectSameStyle(Page()->shownStyle, s, "shown");

    // Showing it again (the window does on every selection) changes nothing.
    nnset(window, MUIA_ObjectWindow_Object, rect);
    EXPECT_EQ(project->IsModified(), 0);
    EXPECT_EQ(Display(display)->refreshCount, 0);
    ExpectSameStyle(rect->GetStyle(), s, "object");

    // A dash pattern the list lacks selects its last row and is kept.
    s.dashes[2] = 1;
    s.dashes[3] = 0;
    Select(s);
    // 2 2 1 begins like row 1, which is 2 2, so a pattern matches just when its closing 0 is in
    // the same place too. Row 2 is the fallback, and selecting it must not send its 3 1 to the
    // rectangle.
    EXPECT_EQ(XGET(Page()->dashList, MUIA_List_Active), 2u);
    ExpectSameStyle(rect->GetStyle(), s, "object keeps its dashes");
    EXPECT_EQ(Display(display)->refreshCount, 0);
}

TEST_F(LineStyleTest, EachEditWritesOneMemberIntoTheObjectAndRedraws)
{
    // Uses set and not nnset, so the widget notifies as it would for a user. The value is an IPTR
    // so that numbers, strings and arrays pass through one lambda.
    auto setTo = [](Object* o, ULONG attr, IPTR value) { set(o, attr, value); };
    struct Case {
        const char* what;
        std::function<void(LineStyleGroupData*)> edit;
        std::function<void(LineStyle&)> change;
    };
    // Each case pairs an edit with the change it must make. Text counts as a number up to the
    // first character that does not fit: "3,5" gives 3, while "." gives none and keeps 1.5. Typing
    // "-x2.75 mm" leaves "2.75" in the field. Presets go by row, so row 0 is width 0 and row 1 is
    // 0.1.
    const Case cases[] = {
        {"width typed", [&](LineStyleGroupData* d) { setTo(d->widthField, MUIA_String_Contents, IPTR("2.25")); },
         [](LineStyle& s) { s.width = 2.25; }},
        // Only digits, '.' and ',' reach the field.
        {"width typed by the user", [&](LineStyleGroupData* d) { mui::UserTyped(d->widthField, "-x2.75 mm"); },
         [](LineStyle& s) { s.width = 2.75; }},
        {"width with a comma stops there",
         [&](LineStyleGroupData* d) { setTo(d->widthField, MUIA_String_Contents, IPTR("3,5")); },
         [](LineStyle& s) { s.width = 3.0; }},
        {"width without a number", [&](LineStyleGroupData* d) { setTo(d->widthField, MUIA_String_Contents, IPTR(".")); },
         [](LineStyle&) {}},
        {"width preset 0", [&](LineStyleGroupData* d) { DoMethod(_parent(d->widthField), MUIM_Poplist_Choose, 0); },
         [](LineStyle& s) { s.width = 0.0; }},
        {"width preset 0.1", [&](LineStyleGroupData* d) { DoMethod(_parent(d->widthField), MUIM_Poplist_Choose, 1); },
         [](LineStyle& s) { s.width = 0.1; }},
        {"join flat", [&](LineStyleGroupData* d) { setTo(d->joinCycle, MUIA_Cycle_Active, LINEJOIN_FLAT); },
         [](LineStyle& s) { s.join = LINEJOIN_FLAT; }},
        {"join sharp", [&](LineStyleGroupData* d) { setTo(d->joinCycle, MUIA_Cycle_Active, LINEJOIN_SHARP); },
         [](LineStyle& s) { s.join = LINEJOIN_SHARP; }},
        {"cap round", [&](LineStyleGroupData* d) { setTo(d->capCycle, MUIA_Cycle_Active, LINECAP_ROUND); },
         [](LineStyle& s) { s.cap = LINECAP_ROUND; }},
        {"alpha slider", [&](LineStyleGroupData* d) { setTo(d->alphaSlider, MUIA_Numeric_Value, 128); },
         [](LineStyle& s) { s.color = 0x800000ff; }},
        {"colour adjuster",
         [&](LineStyleGroupData* d) {
             // The top byte of each value counts: 0x12, 0x34 and 0x56 make 0x123456, and the alpha
             // 0xff of the style stays.
             static ULONG rgb[3] = {0x12000000u, 0x34000000u, 0x56000000u};
             setTo(d->colorAdjuster, MUIA_Coloradjust_RGB, reinterpret_cast<IPTR>(rgb));
         },
         [](LineStyle& s) { s.color = 0xff123456; }},
        {"dash pattern", [&](LineStyleGroupData* d) { setTo(d->dashList, MUIA_List_Active, 1); },
         [](LineStyle& s) {
             s.dashes[0] = 2;
             s.dashes[1] = 2;
             s.dashes[2] = 0;
         }},
        {"solid line", [&](LineStyleGroupData* d) { setTo(d->dashList, MUIA_List_Active, 0); },
         [](LineStyle& s) { s.dashes[0] = 0; }},
    };
    for (const Case& c : cases) {
        Select(ShownStyle());
        c.edit(Page());
        LineStyle expected = ShownStyle();
        c.change(expected);
        ExpectSameStyle(rect->GetStyle(), expected, c.what);
        // Expected for "." as well, where the style stays as it was: the edit still marks the
        // project and redraws.
        EXPECT_EQ(project->IsModified(), 1) << c.what;
        EXPECT_EQ(Display(display)->refreshCount, 1) << c.what;
    }
}

TEST_F(LineStyleTest, PickingACellGivesItsColourAndMovesTheSlider)
{
    Select(ShownStyle());
    Object* palette = Page()->palette;
    ASSERT_EQ(XGET(palette, MUIA_Palette_Color), 0xff0000ffu) << "cell 3 shows the style";
    // A half transparent colour in the selected cell, where the pages put
    // one no cell holds ...
    nnset(palette, MUIA_Palette_Color, 0x80000000u);
    set(palette, MUIA_Palette_Color, 0xffffffffu); // the user moves on to cell 6
    // The move to white was itself an edit of the rectangle, so flag and count start again before
    // the click under test.
    project->SetModified(0);
    Display(display)->refreshCount = 0;
    // ... and picked again with the pointer.
    const int width = _mright(palette) - _mleft(palette);
    ASSERT_GT(width, 20);
    // Ten cells lie side by side. For a width of 200, 200 / 10 * 3 = 60 is the left edge of cell
    // 3, and 200 / 20 = 10 goes on to its middle, 70 from the left.
    const int x = _mleft(palette) + width / 10 * 3 + width / 20;
    mui::headless::MouseButton(window, x, _mtop(palette) + 2, SELECTDOWN);
    mui::headless::MouseButton(window, x, _mtop(palette) + 2, SELECTUP);
    EXPECT_EQ(rect->GetStyle().color, 0x80000000u);
    EXPECT_EQ(XGET(Page()->alphaSlider, MUIA_Numeric_Value), 0x80u);
    EXPECT_EQ(project->IsModified(), 1);
    // A lower bound, since the pick also moves the alpha slider and the number of redraws is left
    // open.
    EXPECT_GE(Display(display)->refreshCount, 1);
}

TEST_F(LineStyleTest, DashRowWithoutAPatternChangesNothing)
{
    Select(ShownStyle());
    // -1 is what a list reports when no row is active, and 99 lies beyond the three rows; neither
    // may be used as an index.
    DoMethod(page, MUIM_LineStyleGroup_DashChanged, static_cast<IPTR>(-1));
    DoMethod(page, MUIM_LineStyleGroup_DashChanged, 99);
    ExpectSameStyle(rect->GetStyle(), ShownStyle(), "unchanged");
    EXPECT_EQ(project->IsModified(), 0);
    EXPECT_EQ(Display(display)->refreshCount, 0);
}

TEST_F(LineStyleTest, PresetsAreTheEightWidths)
{
    // The blanks belong to the text, which is padded to four characters. The null entry ends the
    // array at index 8, and the loop stops there.
    const char* const expected[] = {"   0", " 0.1", " 0.2", " 0.5", " 1.0", " 2.0", " 5.0", "10.0", nullptr};
    for (int i = 0; i < 9; ++i) {
        if (!expected[i]) {
            EXPECT_EQ(LineStyleGroup::LineWidthPresets[i], nullptr);
            break;
        }
        EXPECT_STREQ(LineStyleGroup::LineWidthPresets[i], expected[i]);
    }
}

} // namespace
