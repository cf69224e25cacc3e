// The settings window: the two settings in their globals, kept across runs
// through the application's settings in ENV: and ENVARC:.
#include "test_application_support.h"

#include "ui/ClassRegistry.h"
#include "app/PrefsWindow.h"
#include "ui/PrivateIds.h"
#include "app/SteppedSlider.h"
#include "platform/MuiHeadless.h"

#include <filesystem>

namespace {

using apptest::GuiTest;

// Drives the settings window through its gadgets and checks the two globals it writes, then
// disposes of the application and starts again to see which values come back by way of the env and
// envarc folders. Choose plays the user and Restart the next run of the program. The globals
// outlive the application, so they are set to known values before every start. The later tests
// make a window or a slider without an application and dispose of it themselves.
class PrefsWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // 7 differs from the 0 of a fresh start, so a test that reads 0 knows the start wrote it.
        renderDelaySetting = 7;
        editScopeSetting = 1;
    }

    // What the start-up does: the settings window made, added, and the
    // settings of ENV: restored into it.
    Object* StartWithPrefsWindow()
    {
        if (!app)
            MakeApplication();
        Object* window = NewObject(FindClass("PrefsWindow"), nullptr, TAG_DONE);
        if (!window)
            return nullptr;
        // The window has to be a member before the load, which reaches the objects through the
        // application's own tree. From here on the application owns the window and disposes of it,
        // so the tests that start this way never do.
        DoMethod(app, OM_ADDMEMBER, window);
        DoMethod(app, MUIM_Application_Load, MUIV_Application_Load_ENV);
        return window;
    }

    // A second start of the program: a new application and settings window.
    Object* Restart()
    {
        // The old window goes with its application: pointers to it or its gadgets are dead after
        // this call, and a test that goes on needs the returned window.
        DisposeApplication();
        // Without this the globals would still hold the last run's choice, and a load that did
        // nothing would pass for one that worked.
        renderDelaySetting = 7;
        editScopeSetting = 1;
        return StartWithPrefsWindow();
    }

    // The data is found by the class's offset in the object, so the object must be a PrefsWindow,
    // and the result lasts only as long as the window.
    static PrefsWindowData* Data(Object* window)
    {
        return static_cast<PrefsWindowData*>(INST_DATA(FindClass("PrefsWindow"), window));
    }

    // The user opens the window, moves the gadgets and releases a button.
    void Choose(Object* window, LONG delay, LONG scope, Object* button)
    {
        set(window, MUIA_Window_Open, TRUE);
        set(Data(window)->delaySlider, MUIA_Numeric_Value, delay);
        set(Data(window)->editRadio, MUIA_Radio_Active, scope);
        // The globals follow the gadgets at once, before any button, which is what gives Cancel
        // something to undo. A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(delay, renderDelaySetting);
        ASSERT_EQ(scope, editScopeSetting);
        // A null button leaves the window open with the choice pending, for a test that closes it
        // another way.
        if (button) {
            set(button, MUIA_Pressed, TRUE);
            set(button, MUIA_Pressed, FALSE);
        }
    }

    bool StoredIn(const apptest::TempFolder& folder) const
    {
        return std::filesystem::exists(folder.Path() + "/PENUMBRIX.prefs");
    }
};

TEST_F(PrefsWindowTest, AFreshSystemStartsWithNoDelayAndTheActiveLayer)
{
    Object* window = StartWithPrefsWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_ActiveLayer, editScopeSetting);
    EXPECT_EQ(0u, XGET(Data(window)->delaySlider, MUIA_Numeric_Value));
}

TEST_F(PrefsWindowTest, SaveKeepsTheSettingsForTheSessionAndForGood)
{
    Object* window = StartWithPrefsWindow();
    ASSERT_NE(nullptr, window);
    Choose(window, 5, MUIV_PrefsWindow_EditScope_Drawing, Data(window)->saveButton);
    EXPECT_FALSE(XGET(window, MUIA_Window_Open));
    EXPECT_TRUE(StoredIn(env));
    EXPECT_TRUE(StoredIn(envarc));

    Restart();
    // Restart put 7 in the global, so the 5 can only come from the stored settings.
    EXPECT_EQ(5, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);

    // After a restart of the system ENV: is empty; ENVARC: still has them.
    env.Empty();
    Restart();
    EXPECT_EQ(5, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);
}

TEST_F(PrefsWindowTest, UseKeepsTheSettingsForTheSessionOnly)
{
    Object* window = StartWithPrefsWindow();
    ASSERT_NE(nullptr, window);
    // Saves 2 first, so that ENVARC: holds something other than the 9 that Use sets below.
    Choose(window, 2, MUIV_PrefsWindow_EditScope_Drawing, Data(window)->saveButton);
    window = Restart();
    Choose(window, 9, MUIV_PrefsWindow_EditScope_ActiveLayer, Data(window)->useButton);
    EXPECT_FALSE(XGET(window, MUIA_Window_Open));

    Restart();
    EXPECT_EQ(9, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_ActiveLayer, editScopeSetting);

    // Until here ENV: gave 9; with it emptied, the 2 left in ENVARC: has to show again.
    env.Empty();
    Restart();
    EXPECT_EQ(2, renderDelaySetting) << "the last values saved for good";
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);
}

TEST_F(PrefsWindowTest, CancelAndTheCloseGadgetGoBackToTheSessionsSettings)
{
    Object* window = StartWithPrefsWindow();
    ASSERT_NE(nullptr, window);
    // Use makes 3 the session's value, the one both ways of leaving must return to.
    Choose(window, 3, MUIV_PrefsWindow_EditScope_Drawing, Data(window)->useButton);

    Choose(window, 8, MUIV_PrefsWindow_EditScope_ActiveLayer, Data(window)->cancelButton);
    EXPECT_FALSE(XGET(window, MUIA_Window_Open));
    EXPECT_EQ(3, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);
    // The gadget has to go back along with the global, or the reopened window would show 8 while 3
    // is in force.
    EXPECT_EQ(3u, XGET(Data(window)->delaySlider, MUIA_Numeric_Value));

    Choose(window, 6, MUIV_PrefsWindow_EditScope_ActiveLayer, nullptr);
    mui::WindowCloseClicked(window);
    EXPECT_FALSE(XGET(window, MUIA_Window_Open));
    EXPECT_EQ(3, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);
}

TEST_F(PrefsWindowTest, CancelWithNothingEverStoredGoesBackToTheStartValues)
{
    Object* window = StartWithPrefsWindow();
    ASSERT_NE(nullptr, window);
    Choose(window, 4, MUIV_PrefsWindow_EditScope_Drawing, Data(window)->cancelButton);
    EXPECT_EQ(0, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_ActiveLayer, editScopeSetting);
    // Going back must not itself store anything.
    EXPECT_FALSE(StoredIn(env));
}

TEST_F(PrefsWindowTest, SettingsGivenAtCreationReachTheGlobals)
{
    Object* window = NewObject(FindClass("PrefsWindow"), nullptr, MUIA_PrefsWindow_RenderDelay, 4,
                               MUIA_PrefsWindow_EditScope, MUIV_PrefsWindow_EditScope_Drawing, TAG_DONE);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(4, renderDelaySetting);
    EXPECT_EQ(MUIV_PrefsWindow_EditScope_Drawing, editScopeSetting);
    MUI_DisposeObject(window);
}

TEST_F(PrefsWindowTest, TheRenderDelayStaysWithinItsRange)
{
    Object* window = NewObject(FindClass("PrefsWindow"), nullptr, TAG_DONE);
    ASSERT_NE(nullptr, window);
    struct Case {
        LONG asked;
        int32_t kept;
    };
    // Values past either end are clamped: 500 becomes 10. As -1 follows a kept 10, its 0 must have
    // been written by that call.
    for (Case c : {Case{0, 0}, Case{10, 10}, Case{11, 10}, Case{500, 10}, Case{-1, 0}}) {
        set(window, MUIA_PrefsWindow_RenderDelay, c.asked);
        EXPECT_EQ(c.kept, renderDelaySetting) << "asked " << c.asked;
    }
    MUI_DisposeObject(window);
}

// The slider's text says what the canvas's throttle does with the value:
// one mouse move per value x 100 ms.
TEST_F(PrefsWindowTest, TheDelaySliderShowsTheRealThrottle)
{
    Object* window = NewObject(FindClass("PrefsWindow"), nullptr, TAG_DONE);
    ASSERT_NE(nullptr, window);
    Object* slider = Data(window)->delaySlider;
    struct Case {
        LONG value;
        const char* text;
    };
    for (Case c : {Case{0, "0 ms"}, Case{1, "100 ms"}, Case{5, "500 ms"}, Case{10, "1000 ms"}}) {
        // The text is made from the value passed in, so the slider need not be moved: 5 gives 5 x
        // 100, "500 ms".
        const char* text = reinterpret_cast<const char*>(DoMethod(slider, MUIM_Numeric_Stringify, c.value));
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(c.text, text);
    }
    EXPECT_EQ(10u, XGET(slider, MUIA_Numeric_Max));
    MUI_DisposeObject(window);
}

TEST_F(PrefsWindowTest, ASteppedSliderShowsItsValueTimesTheStep)
{
    IClass* stepped = FindClass("SteppedSlider");
    ASSERT_NE(nullptr, stepped);
    struct Case {
        LONG step; // 0: made without a step
        LONG value;
        const char* text;
    };
    // With step 3 the value 7 reads "21 ms". A slider made without the attribute counts by 1, so 5
    // reads "5 ms". The values stay within the maximum of 10, so setting them clamps nothing.
    for (Case c : {Case{10, 5, "50 ms"}, Case{10, 0, "0 ms"}, Case{3, 7, "21 ms"}, Case{0, 5, "5 ms"}}) {
        Object* slider = c.step ? NewObject(stepped, nullptr, MUIA_Numeric_Max, 10, MUIA_Numeric_Format, "%ld ms",
                                            MUIA_SteppedSlider_Step, c.step, TAG_DONE)
                                : NewObject(stepped, nullptr, MUIA_Numeric_Max, 10, MUIA_Numeric_Format, "%ld ms",
                                            TAG_DONE);
        ASSERT_NE(nullptr, slider);
        set(slider, MUIA_Numeric_Value, c.value);
        const char* text = reinterpret_cast<const char*>(DoMethod(slider, MUIM_Numeric_Stringify, c.value));
        EXPECT_STREQ(c.text, text) << "step " << c.step << ", value " << c.value;
        // The step changes only the text: at step 10 a value of 5 reads "50 ms" but is still got
        // as 5.
        EXPECT_EQ(static_cast<IPTR>(c.value), XGET(slider, MUIA_Numeric_Value)) << "the value itself is unchanged";
        MUI_DisposeObject(slider);
    }
}

TEST_F(PrefsWindowTest, AStepSetLaterChangesTheText)
{
    Object* slider = NewObject(FindClass("SteppedSlider"), nullptr, MUIA_Numeric_Max, 10, MUIA_SteppedSlider_Step,
                               10, TAG_DONE);
    ASSERT_NE(nullptr, slider);
    set(slider, MUIA_SteppedSlider_Step, 100);
    // The new step replaces the one from creation: 3 x 100 gives "300", where the old step would
    // give "30". No format was given, so no unit follows.
    EXPECT_STREQ("300", reinterpret_cast<const char*>(DoMethod(slider, MUIM_Numeric_Stringify, 3)));
    MUI_DisposeObject(slider);
}

} // namespace
