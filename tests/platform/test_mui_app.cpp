// Settings kept by object id, menus, context menus and requesters.
#include "test_mui_support.h"

#include "platform/MuiHeadless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace muitest;
namespace fs = std::filesystem;

namespace {

// Tests the layer without a screen, by calling the entry points a real backend would call and
// checking what comes back. The settings tests point both settings folders at a temporary tree,
// change gadgets with SetValues, save or load, and compare with Expect. The menu tests pass a
// choice in directly, while a hook or a class dispatcher records the item's state at the moment it
// is told. The requester test installs its answers before asking. The headless state is shared, so
// each test starts from mui::headless::Reset, called in SetUp or by the test itself.
class TempSettingsFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs side by side, and tests within a run, out of
        // each other's files.
        root_ = fs::temp_directory_path() / ("mui-settings-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folders are not
        // created here, so a test that saves nothing finds no file in either.
        fs::remove_all(root_);
        setenv("PENUMBRIX_ENV_DIR", (root_ / "env").c_str(), 1);
        setenv("PENUMBRIX_ENVARC_DIR", (root_ / "envarc").c_str(), 1);
        mui::headless::Reset();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the variables must not go on naming a
        // deleted tree.
        unsetenv("PENUMBRIX_ENV_DIR");
        unsetenv("PENUMBRIX_ENVARC_DIR");
        fs::remove_all(root_);
    }
    fs::path root_;
};

// Four gadgets with the ids 1 to 4 in one window of one application. Only app is disposed of: it
// owns the tree below it, so the gadget pointers are good just as long as app is.
struct SettingsApp {
    Object* app = nullptr;
    Object* slider = nullptr;
    Object* radio = nullptr;
    Object* string = nullptr;
    Object* check = nullptr;

    SettingsApp()
    {
        // The null ends the list, which leaves 0 and 1 as the valid values for the radio's active
        // entry.
        static const char* entries[] = {"Only active layer", "Whole drawing", nullptr};
        slider = MUI_NewObject(MUIC_Slider, MUIA_ObjectID, 1, MUIA_Numeric_Max, 10, TAG_DONE);
        radio = MUI_NewObject(MUIC_Radio, MUIA_ObjectID, 2, MUIA_Radio_Entries, entries, TAG_DONE);
        string = MUI_NewObject(MUIC_String, MUIA_ObjectID, 3, TAG_DONE);
        check = MUI_MakeObject(MUIO_Checkmark, "c");
        set(check, MUIA_ObjectID, 4);
        // Has no object id and so no key to be saved under; saving and loading must cope with such
        // a gadget in the tree.
        Object* unsaved = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Max, 10, TAG_DONE);
        Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, slider, MUIA_Group_Child, radio, MUIA_Group_Child,
                                     string, MUIA_Group_Child, check, MUIA_Group_Child, unsaved, TAG_DONE);
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_ID, 0x50524546, MUIA_Window_RootObject, root, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "TESTAPP", MUIA_Application_Window, window, TAG_DONE);
    }
    ~SettingsApp() { MUI_DisposeObject(app); }

    void SetValues(LONG s, LONG r, const char* text, BOOL c)
    {
        set(slider, MUIA_Numeric_Value, s);
        set(radio, MUIA_Radio_Active, r);
        set(string, MUIA_String_Contents, text);
        set(check, MUIA_Selected, c);
    }
    // XGET gives an unsigned IPTR, so numbers are cast back to the parameter's type before they
    // are compared. The string comes back as a pointer and is compared by content.
    void Expect(LONG s, LONG r, const char* text, BOOL c)
    {
        EXPECT_EQ(static_cast<LONG>(XGET(slider, MUIA_Numeric_Value)), s);
        EXPECT_EQ(static_cast<LONG>(XGET(radio, MUIA_Radio_Active)), r);
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(string, MUIA_String_Contents)), text);
        EXPECT_EQ(static_cast<BOOL>(XGET(check, MUIA_Selected)), c);
    }
};

} // namespace

using MuiSettings = TempSettingsFolders;

TEST_F(MuiSettings, SaveAndLoadRoundTripThroughTheSessionFolder)
{
    SettingsApp s;
    ASSERT_NE(s.app, nullptr);
    s.SetValues(5, 1, "hello world", TRUE);
    EXPECT_TRUE(DoMethod(s.app, MUIM_Application_Save, MUIV_Application_Save_ENV));
    EXPECT_TRUE(fs::exists(root_ / "env" / "TESTAPP.prefs"));

    // Loading sets the gadgets with notifications, so linked settings follow.
    Object* listener = NewRecorder();
    DoMethod(s.slider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, listener, 2, METHOD_Record, MUIV_TriggerValue);
    // Moves every gadget off its saved value, so that Expect can pass only if the load worked. It
    // also makes the listener record 2, so the 5 found at the end has to come from the load.
    s.SetValues(2, 0, "other", FALSE);
    EXPECT_TRUE(DoMethod(s.app, MUIM_Application_Load, MUIV_Application_Load_ENV));
    s.Expect(5, 1, "hello world", TRUE);
    EXPECT_EQ(Recorder(listener)->lastRecorded, 5u);
    // The listener is in no application tree, so nothing else disposes of it.
    MUI_DisposeObject(listener);
}

TEST_F(MuiSettings, SessionSettingsFallBackToTheLastingOnes)
{
    SettingsApp s;
    s.SetValues(9, 1, "kept", TRUE);
    EXPECT_TRUE(DoMethod(s.app, MUIM_Application_Save, MUIV_Application_Save_ENVARC));
    // With no session file written, the load below can get the 9 only from the lasting settings.
    EXPECT_FALSE(fs::exists(root_ / "env" / "TESTAPP.prefs"));
    s.SetValues(0, 0, "", FALSE);
    EXPECT_TRUE(DoMethod(s.app, MUIM_Application_Load, MUIV_Application_Load_ENV));
    s.Expect(9, 1, "kept", TRUE);

    // Once the session has its own, they win.
    s.SetValues(3, 0, "session", FALSE);
    DoMethod(s.app, MUIM_Application_Save, MUIV_Application_Save_ENV);
    // Now the lasting file holds 9 and the session file 3, while the gadget shows 0. The 3
    // expected afterwards tells which of them was read.
    s.SetValues(0, 1, "", TRUE);
    DoMethod(s.app, MUIM_Application_Load, MUIV_Application_Load_ENV);
    s.Expect(3, 0, "session", FALSE);
}

TEST_F(MuiSettings, NothingSavedLeavesTheValuesAlone)
{
    SettingsApp s;
    s.SetValues(4, 1, "as is", TRUE);
    // With no file in either folder the load reports FALSE and must not put defaults in place of
    // the current values.
    EXPECT_FALSE(DoMethod(s.app, MUIM_Application_Load, MUIV_Application_Load_ENV));
    s.Expect(4, 1, "as is", TRUE);
}

namespace {

struct MenuProbe {
    Object* item = nullptr;
    // 99 is neither TRUE nor FALSE, so a hook that never ran fails the comparison.
    IPTR checkedAtChoice = 99;
    IPTR code = 0;
};
// Leads the hook to the probe, which is a local of the running test; it is set before the first
// choice and cleared before the probe goes.
MenuProbe* gProbe = nullptr;

// message points at the parameters that follow the hook in MUIM_CallHook. Here that is the trigger
// value alone, the user data of the chosen item.
IPTR ProbeHook(Hook*, APTR, APTR message)
{
    gProbe->code = *static_cast<IPTR*>(message);
    gProbe->checkedAtChoice = XGET(gProbe->item, MUIA_Menuitem_Checked);
    return 0;
}

} // namespace

TEST(MuiMenus, ACheckItemIsToggledBeforeTheChoiceIsReported)
{
    mui::headless::Reset();
    static NewMenu table[] = {
        {NM_TITLE, "Project", nullptr, 0, 0, reinterpret_cast<APTR>(1)},
        {NM_ITEM, "New", "N", 0, 0, reinterpret_cast<APTR>(3)},
        {NM_ITEM, "Tilted", nullptr, CHECKIT, 0, reinterpret_cast<APTR>(21)},
        {NM_END, nullptr, nullptr, 0, 0, nullptr},
    };
    Object* strip = MUI_MakeObject(MUIO_MenustripNM, table, 0);
    ASSERT_NE(strip, nullptr);
    Object* menu = reinterpret_cast<MUI_ChildList*>(XGET(strip, MUIA_Family_List))->lh_Head;
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Project");
    MenuProbe probe;
    // Finds the item by the user data in its table row, the same 21 that the hook and the
    // application later report.
    probe.item = reinterpret_cast<Object*>(DoMethod(strip, MUIM_FindUData, 21));
    ASSERT_NE(probe.item, nullptr);
    gProbe = &probe;

    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Menustrip, strip, MUIA_Window_RootObject,
                                   MUI_NewObject(MUIC_Rectangle, TAG_DONE), TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    Hook hook{nullptr, ProbeHook, nullptr, nullptr};
    DoMethod(window, MUIM_Notify, MUIA_Window_MenuAction, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook, &hook,
             MUIV_TriggerValue);

    // The item starts unchecked, so the first choice must show the hook TRUE and the second FALSE.
    // A toggle made after the report would give the opposite values.
    mui::MenuPicked(window, probe.item);
    EXPECT_EQ(probe.code, 21u);
    EXPECT_EQ(probe.checkedAtChoice, static_cast<IPTR>(TRUE));
    EXPECT_EQ(XGET(app, MUIA_Application_MenuAction), 21u);
    mui::MenuPicked(window, probe.item);
    EXPECT_EQ(probe.checkedAtChoice, static_cast<IPTR>(FALSE));
    gProbe = nullptr;
    MUI_DisposeObject(app);
}

namespace {

struct ContextData {
    Object* item;
    IPTR checkedAtChoice;
    Object* chosen;
};

IPTR ContextAreaDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<ContextData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_ContextMenuAdd: {
        // Ownership passes upwards: the item joins the menu and the menu joins the strip that came
        // with the message. d->item is kept only so that the test can name its choice.
        Object* menu = MUI_NewObject(MUIC_Menu, MUIA_Menu_Title, "Tool", TAG_DONE);
        d->item = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "360", MUIA_Menuitem_Checkit, TRUE,
                                MUIA_Menuitem_Checked, FALSE, MUIA_UserData, 4, TAG_DONE);
        DoMethod(menu, OM_ADDMEMBER, d->item);
        DoMethod(reinterpret_cast<MUIP_ContextMenuAdd*>(msg)->menustrip, OM_ADDMEMBER, menu);
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_ContextMenuChoice:
        d->chosen = reinterpret_cast<MUIP_ContextMenuChoice*>(msg)->item;
        // The item was created unchecked, so reading TRUE here means it was toggled before this
        // message was sent.
        d->checkedAtChoice = XGET(d->chosen, MUIA_Menuitem_Checked);
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_AskMinMax: {
        // The superclass fills in MinMaxInfo first; the 50 pixels are added to its figures and
        // would be lost if the order were turned round.
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        mm->MinWidth += 50;
        mm->MinHeight += 50;
        mm->DefWidth += 50;
        mm->DefHeight += 50;
        mm->MaxWidth += 50;
        mm->MaxHeight += 50;
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

TEST(MuiMenus, ContextMenuIsBuiltByTheObjectAndItsChoiceComesBack)
{
    mui::headless::Reset();
    MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(ContextData), ContextAreaDispatcher);
    Object* area = NewObject(mcc->mcc_Class, nullptr, MUIA_ContextMenu, TRUE, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, area, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    set(window, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(XGET(window, MUIA_Window_Open));

    Object* strip = mui::OpenContextMenu(window, _left(area) + 5, _top(area) + 5);
    ASSERT_NE(strip, nullptr);
    auto* d = static_cast<ContextData*>(INST_DATA(mcc->mcc_Class, area));
    mui::ContextMenuClosed(window, d->item);
    EXPECT_NE(d->chosen, nullptr);
    EXPECT_EQ(d->checkedAtChoice, static_cast<IPTR>(TRUE));
    MUI_DisposeObject(app);
    // A class can go only after its last object, so the application is disposed of first.
    MUI_DeleteCustomClass(mcc);
}

TEST(MuiRequest, AnswersByGadgetPositionTheLastOneAndAClosedRequesterBeingZero)
{
    mui::headless::Reset();
    struct Case {
        const char* gadgets;
        int pressed;
        LONG expected;
    };
    // The answer is the gadget's index plus one, except that the last gadget gives 0. Of three,
    // index 0 gives 1, index 1 gives 2 and index 2 gives 0; a lone "Ok" is also the last and gives
    // 0.
    const Case cases[] = {
        {"Save|Discard|*Cancel", 0, 1},
        {"Save|Discard|*Cancel", 1, 2},
        {"Save|Discard|*Cancel", 2, 0},
        {"Save|Discard|*Cancel", mui::RequestClosed, 0},
        {"Discard|*Cancel", mui::RequestClosed, 0},
        {"Ok", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gadgets) + " pressed " + std::to_string(c.pressed));
        // Captures c by reference, so this responder serves its own round only; it is replaced
        // before the next request is made.
        mui::headless::SetRequestResponder([&](const mui::RequestInfo&) { return c.pressed; });
        EXPECT_EQ(MUI_Request(nullptr, nullptr, 0, nullptr, c.gadgets, "%s", "The drawing has changed"), c.expected);
    }
    auto asked = mui::headless::TakeRequests();
    ASSERT_EQ(asked.size(), std::size(cases));
    EXPECT_EQ(asked[0].text, "The drawing has changed");
    // The star marks the default and is not part of the label. "*Cancel" is shown as "Cancel", and
    // defaultGadget counts from zero, hence 2.
    EXPECT_EQ(asked[0].gadgets, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
    EXPECT_EQ(asked[0].defaultGadget, 2);

    // Without a responder the default gadget answers.
    mui::headless::SetRequestResponder(nullptr);
    // The starred gadget is first of two here and gives 1; in the next request it is the last and
    // gives 0.
    EXPECT_EQ(MUI_Request(nullptr, nullptr, 0, nullptr, "*Ok|Cancel", "x"), 1);
    EXPECT_EQ(MUI_Request(nullptr, nullptr, 0, nullptr, "Discard|*Cancel", "x"), 0);
}
