/*
 * Runs the gradient editor on the headless platform and checks that a filler's stops and angle
 * appear in its gadgets and that edits in the gadgets arrive in the filler. The fixture builds the
 * classes, the editor and a canvas that counts refreshes; Show then puts a new filler into the
 * editor and zeroes that count. From there a test acts on gadgets found in the instance data, or
 * sends the editor a method, and compares filler, stop objects and count. The filler belongs to
 * the test, while the editor works on it through a plain pointer.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_GradientFiller.h"
#include "model/Geometry.h"
#include "panels/GradientFill.h"
#include "panels/GradientStop.h"
#include "platform/MuiHeadless.h"

#include "panel_test_support.h"

namespace {

using namespace panel_test;

// The gradient editor alone in an open window of an application whose
// active canvas records its refreshes; the test owns the filler shown.
class GradientEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"GradientFill", CreateGradientFillClass},
                                           {"GradientStop", CreateGradientStopClass}};
        CreateClassesFrom(table, 2);
        editor = NewObject(FindClass("GradientFill"), nullptr, TAG_DONE);
        ASSERT_NE(editor, nullptr);
        // The editor becomes the window's root object and the window a child of the application,
        // so disposing of the application disposes of all three. The canvas stays outside that
        // tree and needs its own disposal.
        window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, 400, MUIA_Window_Height, 600, MUIA_Window_RootObject,
                               editor, TAG_DONE);
        app = NewObject(AppClass()->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
        canvas = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
        activeCanvas = canvas;
    }
    void TearDown() override
    {
        // The global is cleared before its canvas goes, so that nothing done during disposal can
        // reach a canvas through it. The classes go last, because a class cannot be deleted while
        // it still has objects.
        activeCanvas = nullptr;
        if (app)
            MUI_DisposeObject(app);
        if (canvas)
            MUI_DisposeObject(canvas);
        DeleteClasses();
    }

    GradientFillData* Data() { return static_cast<GradientFillData*>(INST_DATA(FindClass("GradientFill"), editor)); }
    static GradientStopData* StopData(Object* stop)
    {
        return static_cast<GradientStopData*>(INST_DATA(FindClass("GradientStop"), stop));
    }
    int Refreshes() { return static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->refreshCount; }
    void ResetRefreshes() { static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->refreshCount = 0; }

    // A filler of the given stops, shown in the editor as the fill page
    // shows one.
    void Show(const std::vector<ColorStop>& stops)
    {
        filler = std::make_unique<GL_GradientFiller>();
        for (size_t i = 0; i < stops.size(); ++i)
            filler->SetStop(static_cast<unsigned>(i), &stops[i]);
        // Stops a new filler brings along beyond the given ones are cut off. The index stays the
        // same on each turn, as a removal moves the later stops down by one.
        while (filler->GetStopCount() > static_cast<int32_t>(stops.size()))
            filler->RemoveStop(static_cast<unsigned>(stops.size()));
        nnset(editor, MUIA_GradientFill_Filler, filler.get());
        ResetRefreshes();
    }
    static std::vector<ColorStop> BlackToWhite() { return {{0xff000000, 0.0}, {0xffffffff, 1.0}}; }

    Object* Stop(size_t i) { return Data()->stops.at(i); }
    const ColorStop& Shown(size_t i)
    {
        return *reinterpret_cast<const ColorStop*>(XGET(Stop(i), MUIA_GradientStop_Stop));
    }
    LONG Knob(size_t i) { return static_cast<LONG>(XGET(StopData(Stop(i))->offsetKnob, MUIA_Numeric_Value)); }
    // What the user does: a click on a stop selects it.
    void ClickStop(size_t i) { set(Stop(i), MUIA_Selected, TRUE); }
    bool LooksSelected(size_t i) { return XGET(Stop(i), MUIA_Selected) != 0; }
    void Add() { DoMethod(editor, MUIM_GradientFill_AddStop); }
    void Delete() { DoMethod(editor, MUIM_GradientFill_DeleteStop); }

    // Every stop object shows the filler's stop of its index, in the order
    // of the stop group's children.
    void ExpectStopsInStep(const std::string& what)
    {
        // A failed ASSERT leaves this helper but not the test that called it. It is needed before
        // the loop, which uses one index for both the objects and the filler.
        ASSERT_EQ(static_cast<int32_t>(Data()->stops.size()), filler->GetStopCount()) << what;
        auto* children = reinterpret_cast<MUI_ChildList*>(XGET(Data()->stopGroup, MUIA_Group_ChildList));
        Object* cstate = children->lh_Head;
        for (size_t i = 0; i < Data()->stops.size(); ++i) {
            EXPECT_EQ(NextObject(&cstate), Stop(i)) << what << ": child " << i;
            EXPECT_EQ(Shown(i).colour, filler->GetStop(static_cast<unsigned>(i)).colour) << what << ": stop " << i;
            EXPECT_EQ(Shown(i).offset, filler->GetStop(static_cast<unsigned>(i)).offset) << what << ": stop " << i;
        }
    }

    Object* app = nullptr;
    Object* window = nullptr;
    Object* editor = nullptr;
    Object* canvas = nullptr;
    std::unique_ptr<GL_GradientFiller> filler;
};

TEST_F(GradientEditorTest, ShowsEveryStopAndTheAngleWithoutWritingThem)
{
    EXPECT_EQ(Data()->stops.size(), 2u) << "made with two stops";
    Show({{0x80ff0000, 0.0}, {0xff00ff00, 0.29}, {0x4000ff80, 0.7}, {0xffffffff, 1.0}});
    ExpectStopsInStep("four stops");
    // The knob has whole percents. In doubles 0.29 * 100 comes out just below 29, so the value
    // needs rounding; cutting off the fraction would show 28.
    const LONG knobs[] = {0, 29, 70, 100};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Knob(i), knobs[i]) << i;
    GradientStopData* second = StopData(Stop(1));
    EXPECT_EQ(XGET(second->alphaSlider, MUIA_Numeric_Value), 0xffu);
    // Each component is a 32-bit value with the colour byte at its top: the green byte 0xff of
    // 0xff00ff00 reads as 0xff000000. The alpha byte has no place here and goes to the slider.
    auto* rgb = reinterpret_cast<const ULONG*>(XGET(second->colorField, MUIA_Colorfield_RGB));
    EXPECT_EQ(rgb[0], 0u);
    EXPECT_EQ(rgb[1], 0xff000000u);
    EXPECT_EQ(rgb[2], 0u);
    EXPECT_EQ(XGET(StopData(Stop(2))->alphaSlider, MUIA_Numeric_Value), 0x40u);
    EXPECT_EQ(XGET(editor, MUIA_GradientFill_Filler), reinterpret_cast<IPTR>(filler.get()));

    // Fewer stops take stop objects away; a selected one that goes is no
    // longer selected.
    ClickStop(3);
    Show(BlackToWhite());
    ExpectStopsInStep("two stops");
    EXPECT_EQ(Data()->selectedStop, nullptr);
    EXPECT_EQ(Refreshes(), 0);

    struct Angle {
        GradientVector vector;
        LONG shown;
    };
    // The angle follows from x2 - x1 and y2 - y1: differences of 1 and 1 give 45 degrees, 0 and 1
    // give 90, and a vector without length gives 0.
    const Angle angles[] = {
        {{0, 0.5, 1, 0.5}, 0}, {{0, 0, 1, 1}, 45}, {{0.5, 0, 0.5, 1}, 90},
        {{1, 0.5, 0, 0.5}, 90}, // pointing at 180 degrees
        {{0.5, 0.5, 0.5, 0.5}, 0},
    };
    for (const Angle& a : angles) {
        filler->SetVector(&a.vector);
        // The pointer is the same each time and just the vector behind it differs, so the editor
        // has to read the filler again even when it is handed the one it has.
        nnset(editor, MUIA_GradientFill_Filler, filler.get());
        EXPECT_EQ(static_cast<LONG>(XGET(Data()->angleSlider, MUIA_Numeric_Value)), a.shown)
            << a.vector.x2 - a.vector.x1 << ", " << a.vector.y2 - a.vector.y1;
        EXPECT_EQ(filler->GetVector().x2, a.vector.x2);
    }
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(GradientEditorTest, TheAngleTurnsTheGradientVector)
{
    Show(BlackToWhite());
    struct Case {
        const char* what;
        std::function<void(GradientFillData*)> edit;
        LONG degrees;
    };
    // The cases share one filler, each starting at the angle the last one left: 0 to 45, 90, 0 and
    // then 200. Every step is a real change, so every step has something to refresh.
    const Case cases[] = {
        {"45 button", [](GradientFillData* d) { mui::headless::Click(d->angle45Button); }, 45},
        {"90 button", [](GradientFillData* d) { mui::headless::Click(d->angle90Button); }, 90},
        {"0 button", [](GradientFillData* d) { mui::headless::Click(d->angle0Button); }, 0},
        {"slider", [](GradientFillData* d) { set(d->angleSlider, MUIA_Numeric_Value, 200); }, 200},
    };
    for (const Case& c : cases) {
        ResetRefreshes();
        c.edit(Data());
        // The constant must have the digits the filler's angle is computed with: EXPECT_DOUBLE_EQ
        // allows four units in the last place, and a longer pi would differ in about the tenth
        // digit.
        double radians = c.degrees * 3.141592654 / 180.0;
        EXPECT_EQ(static_cast<LONG>(XGET(Data()->angleSlider, MUIA_Numeric_Value)), c.degrees) << c.what;
        EXPECT_DOUBLE_EQ(filler->GetAngle(), radians) << c.what;
        GradientVector expected = GradientVectorForAngle(radians, 1, 1);
        EXPECT_DOUBLE_EQ(filler->GetVector().x1, expected.x1) << c.what;
        EXPECT_DOUBLE_EQ(filler->GetVector().y2, expected.y2) << c.what;
        // A button press also moves the slider, and the two together must still come to one
        // refresh.
        EXPECT_EQ(Refreshes(), 1) << c.what;
    }
    EXPECT_NEAR(0.785398, 45 * 3.141592654 / 180.0, 1e-6);
}

TEST_F(GradientEditorTest, AddColorGoesBeforeTheSelectedStopAtTheMiddleOfItsNeighbours)
{
    Show(BlackToWhite());
    Add();
    EXPECT_EQ(filler->GetStop(1).colour, 0xff00ff00u);
    // The middle of 0.0 and 1.0. The next stop goes to index 1 again, between 0.0 and 0.5, and
    // gets 0.25; both values are exact in binary, hence the plain comparison.
    EXPECT_EQ(filler->GetStop(1).offset, 0.5);
    Add();
    EXPECT_EQ(filler->GetStop(1).colour, 0xff0000ffu);
    EXPECT_EQ(filler->GetStop(1).offset, 0.25);
    ExpectStopsInStep("two added");
    EXPECT_EQ(Refreshes(), 2);

    // With the last stop selected the new one goes before it.
    Show({{0xff000000, 0.0}, {0xff808080, 0.4}, {0xffffffff, 1.0}});
    ClickStop(2);
    Add();
    ASSERT_EQ(filler->GetStopCount(), 4);
    // The colour goes with the number of stops present, not with the calls made so far: three
    // stops give the same colour as the second Add above, which also found three.
    EXPECT_EQ(filler->GetStop(2).colour, 0xff0000ffu);
    EXPECT_DOUBLE_EQ(filler->GetStop(2).offset, 0.7);
    EXPECT_EQ(filler->GetStop(3).offset, 1.0);
    ExpectStopsInStep("before the last");
    EXPECT_EQ(Data()->selectedStop, Stop(3)) << "the selection stays on its stop";

    // The first stop selected counts as none; the colours go round.
    Show(BlackToWhite());
    ClickStop(0);
    std::vector<uint32_t> colours;
    // Starting at two stops, turn i takes entry i of ten colours, and turn 10 is back at entry 0.
    // Each new stop halves the offset, down to 1/2048, far finer than the knob, yet the check
    // after the loop compares offsets exactly.
    for (int i = 0; i < 11; ++i) {
        Add();
        colours.push_back(filler->GetStop(1).colour);
    }
    EXPECT_EQ(colours.front(), GradientFill::NewStopColors[0]);
    EXPECT_EQ(colours[9], GradientFill::NewStopColors[9]);
    EXPECT_EQ(colours[10], GradientFill::NewStopColors[0]);
    ExpectStopsInStep("eleven added");
}

TEST_F(GradientEditorTest, DeleteColorRemovesTheSelectedStopButNeverBelowTwo)
{
    Show({{0xff000000, 0.0}, {0xff808080, 0.4}, {0xffffffff, 1.0}});
    Delete();
    EXPECT_EQ(filler->GetStopCount(), 3) << "nothing selected";
    ClickStop(1);
    Delete();
    ASSERT_EQ(filler->GetStopCount(), 2);
    EXPECT_EQ(filler->GetStop(1).colour, 0xffffffffu);
    EXPECT_EQ(Data()->selectedStop, nullptr);
    ExpectStopsInStep("middle deleted");
    EXPECT_EQ(Refreshes(), 1);

    // The stop that followed now answers to its new index.
    set(StopData(Stop(1))->alphaSlider, MUIA_Numeric_Value, 0x20);
    // This stop had index 2 before the deletion. If its object kept that number, the alpha would
    // miss stop 1; the count below shows that no third stop came of the edit.
    EXPECT_EQ(filler->GetStop(1).colour, 0x20ffffffu);
    EXPECT_EQ(filler->GetStop(0).colour, 0xff000000u);
    EXPECT_EQ(filler->GetStopCount(), 2);

    Show(BlackToWhite());
    ClickStop(1);
    Delete();
    EXPECT_EQ(filler->GetStopCount(), 2);
    EXPECT_EQ(Data()->stops.size(), 2u);
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(GradientEditorTest, EditingAStopWritesItIntoTheFiller)
{
    ULONG red[3] = {0xff000000u, 0, 0};
    struct Case {
        const char* what;
        std::function<void(GradientStopData*)> edit;
        ColorStop expected;
        LONG knob;
        int refreshes;
    };
    // An offset stored from the knob shows the knob where it was set.
    const Case cases[] = {
        {"offset 29", [](GradientStopData* d) { set(d->offsetKnob, MUIA_Numeric_Value, 29); }, {0xffffffff, 0.29}, 29, 1},
        {"offset 58", [](GradientStopData* d) { set(d->offsetKnob, MUIA_Numeric_Value, 58); }, {0xffffffff, 0.58}, 58, 1},
        {"alpha 128", [](GradientStopData* d) { set(d->alphaSlider, MUIA_Numeric_Value, 128); }, {0x80ffffff, 1.0}, 100, 1},
        {"red", [&](GradientStopData* d) { set(d->colorAdjuster, MUIA_Coloradjust_RGB, red); }, {0xffff0000, 1.0}, 100, 1},
        // The knob keeps offsets inside the gradient: at its end already, it
        // does not move.
        {"offset 150", [](GradientStopData* d) { set(d->offsetKnob, MUIA_Numeric_Value, 150); }, {0xffffffff, 1.0}, 100, 0},
    };
    for (const Case& c : cases) {
        Show(BlackToWhite());
        set(Stop(1), MUIA_GradientStop_Offset, 100);
        c.edit(StopData(Stop(1)));
        EXPECT_EQ(filler->GetStop(1).colour, c.expected.colour) << c.what;
        EXPECT_DOUBLE_EQ(filler->GetStop(1).offset, c.expected.offset) << c.what;
        EXPECT_EQ(filler->GetStop(0).colour, 0xff000000u) << c.what;
        // 58 is stored as 0.58, and 0.58 * 100 falls just below 58 in doubles. Cutting off the
        // fraction would put the knob back to 57 right after it was set.
        EXPECT_EQ(Knob(1), c.knob) << c.what;
        EXPECT_EQ(Refreshes(), c.refreshes) << c.what;
    }
    // Shown offsets from a file are rounded to the knob and kept within it.
    EXPECT_EQ(GradientStop::KnobValueFor(0.29), 29);
    EXPECT_EQ(GradientStop::KnobValueFor(0.295), 30);
    EXPECT_EQ(GradientStop::KnobValueFor(-0.5), 0);
    EXPECT_EQ(GradientStop::KnobValueFor(7.0), 100);
    // NaN fails every ordered comparison, so a range check alone can let it through, and
    // converting it to an integer is undefined; it needs its own answer, 0.
    EXPECT_EQ(GradientStop::KnobValueFor(std::nan("")), 0);
}

// An edit changes only what was edited: an offset finer than the knob's
// whole percents survives a change of colour or alpha.
TEST_F(GradientEditorTest, EditingAStopsColourKeepsItsExactOffset)
{
    ULONG green[3] = {0, 0xffffffffu, 0};
    struct Case {
        const char* what;
        std::function<void(GradientStopData*)> edit;
        uint32_t colour;
        double offset;
    };
    // 0.333 shows as 33 on the knob. Rebuilding the whole stop from the gadgets would store 0.33,
    // so the first two cases expect 0.333 and the third, which moves the knob, 0.5.
    const Case cases[] = {
        {"alpha", [](GradientStopData* d) { set(d->alphaSlider, MUIA_Numeric_Value, 64); }, 0x40808080u, 0.333},
        {"colour", [&](GradientStopData* d) { set(d->colorAdjuster, MUIA_Coloradjust_RGB, green); }, 0xff00ff00u,
         0.333},
        {"offset", [](GradientStopData* d) { set(d->offsetKnob, MUIA_Numeric_Value, 50); }, 0xff808080u, 0.5},
    };
    for (const Case& c : cases) {
        Show({{0xff000000, 0.0}, {0xff808080, 0.333}, {0xffffffff, 1.0}});
        c.edit(StopData(Stop(1)));
        EXPECT_EQ(filler->GetStop(1).colour, c.colour) << c.what;
        EXPECT_DOUBLE_EQ(filler->GetStop(1).offset, c.offset) << c.what;
    }
}

TEST_F(GradientEditorTest, OneStopLooksSelectedAtATime)
{
    Show(BlackToWhite());
    ClickStop(0);
    EXPECT_TRUE(LooksSelected(0));
    ClickStop(1);
    EXPECT_EQ(Data()->selectedStop, Stop(1));
    EXPECT_FALSE(LooksSelected(0));
    EXPECT_TRUE(LooksSelected(1));

    // Stops added later, or made for a longer gradient, can be selected too.
    Add();
    // Stop 1 was selected when Add ran, so it moved to index 2 and index 1 is the new stop;
    // clicking it must take the selected look from stop 2.
    ClickStop(1);
    EXPECT_EQ(Data()->selectedStop, Stop(1));
    EXPECT_FALSE(LooksSelected(2));
    Show({{0, 0.0}, {0, 0.2}, {0, 0.4}, {0, 0.6}, {0, 1.0}});
    ClickStop(4);
    EXPECT_EQ(Data()->selectedStop, Stop(4));
    EXPECT_FALSE(LooksSelected(1));
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(GradientEditorTest, TheColourPopupClosesWhenItsWindowLosesActivation)
{
    Show(BlackToWhite());
    GradientStopData* d = StopData(Stop(0));
    ASSERT_TRUE(DoMethod(d->popup, MUIM_Popstring_Open));
    EXPECT_NE(XGET(d->popup, MUIA_Popasl_Active), 0u);
    DoMethod(Stop(0), MUIM_GradientStop_PopupDeactivated);
    EXPECT_EQ(XGET(d->popup, MUIA_Popasl_Active), 0u);
}

TEST_F(GradientEditorTest, WithoutAFillerNothingChanges)
{
    Show(BlackToWhite());
    // The cast gives the variadic call a full pointer-sized null. The editor keeps its two stop
    // objects without a filler, so the gadgets used below still exist, and the test's own filler
    // shows whether an edit reached it all the same.
    nnset(editor, MUIA_GradientFill_Filler, static_cast<GL_GradientFiller*>(nullptr));
    EXPECT_EQ(XGET(editor, MUIA_GradientFill_Filler), 0u);
    ClickStop(0);
    Add();
    Delete();
    set(Data()->angleSlider, MUIA_Numeric_Value, 45);
    set(StopData(Stop(1))->alphaSlider, MUIA_Numeric_Value, 1);
    EXPECT_EQ(Data()->stops.size(), 2u);
    EXPECT_EQ(filler->GetStopCount(), 2);
    EXPECT_EQ(filler->GetAngle(), 0.0);
    EXPECT_EQ(filler->GetStop(1).colour, 0xffffffffu);
    EXPECT_EQ(Refreshes(), 0);
}

} // namespace
