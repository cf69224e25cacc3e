/*
 * Builds tool bars from short button plans, presses the buttons and checks which stay selected and
 * what the bar reports through MUIA_ToolBar_Active. MakeBar turns the plans into button objects
 * and hands them to the bar as children; Bar keeps pointers to them in the same order, so States
 * can be compared position by position. Logs are attached after the bar is built and record what
 * happens from then on. Other tests cover a button's defaults, its picture or name label, the
 * report of a bar's disposal and real clicks in a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ToolBar.h"
#include "app/ToolButton.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// A bar made for one test and disposed of with it.
struct Bar {
    Object* bar = nullptr;
    // Borrowed pointers in child order: the buttons belong to the bar and go with it. With
    // automatic numbering, the button at position 0 has index 1.
    std::vector<Object*> buttons;

    // Copying a Bar would dispose of one object twice, so it is passed by reference. The pointer
    // is null when the bar has been given to an application.
    ~Bar() { DisposeObject(bar); }
};

struct ButtonPlan {
    LONG group;
    LONG inputMode;
    LONG index; // 0: let the bar number it
    const char* picture;
};

// The index tag is passed even when it is 0, so a plan without a number goes through the same path
// as one with a number.
Object* MakeButton(const ButtonPlan& plan)
{
    return NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name, plan.picture, MUIA_ToolButton_Group,
                     plan.group, MUIA_InputMode, plan.inputMode, MUIA_ToolButton_Index, plan.index, TAG_DONE);
}

void MakeBar(Bar& made, std::initializer_list<ButtonPlan> plans)
{
    // The number of children is known only at run time, so the tag list is built as an array and
    // passed to NewObjectA.
    std::vector<TagItem> tags;
    for (const ButtonPlan& plan : plans) {
        made.buttons.push_back(MakeButton(plan));
        tags.push_back({MUIA_Group_Child, reinterpret_cast<IPTR>(made.buttons.back())});
    }
    // The list has no length of its own; without this end mark NewObjectA would read past the
    // array.
    tags.push_back({TAG_DONE, 0});
    made.bar = NewObjectA(FindClass("ToolBar"), nullptr, tags.data());
}

constexpr LONG kRadio = MUIV_InputMode_Immediate;
constexpr LONG kToggle = MUIV_InputMode_Toggle;
constexpr const char* kPicture = "PROGDIR:images/rect";

std::vector<bool> States(const Bar& b)
{
    std::vector<bool> states;
    for (Object* button : b.buttons)
        states.push_back(Selected(button));
    return states;
}

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureToolClasses(); }
};

TEST_F(ToolBarTest, ButtonsAreNumberedInChildOrder)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {1, kRadio, 7, kPicture}, {1, kRadio, 0, kPicture}, {0, kToggle, 0, kPicture}});
    ASSERT_NE(b.bar, nullptr);
    std::vector<IPTR> indexes;
    for (Object* button : b.buttons)
        indexes.push_back(XGET(button, MUIA_ToolButton_Index));
    // The given indexes 0, 7, 0, 0 become 1, 7, 2, 3: the count moves on only at buttons that it
    // numbers itself.
    EXPECT_EQ(indexes, (std::vector<IPTR>{1, 7, 2, 3})) << "a button that came with an index uses no number";
    EXPECT_EQ(XGET(b.bar, MUIA_ToolBar_Active), 0u);
}

TEST_F(ToolBarTest, RadioButtonsOfAGroupExcludeOneAnother)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {1, kRadio, 0, kPicture}, {1, kRadio, 0, kPicture}});
    AttributeLog active(b.bar, MUIA_ToolBar_Active);
    Press(b.buttons[0]);
    Press(b.buttons[2]);
    EXPECT_EQ(States(b), (std::vector<bool>{false, false, true}));
    Press(b.buttons[1]);
    EXPECT_EQ(States(b), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(XGET(b.bar, MUIA_ToolBar_Active), 2u);
    Press(b.buttons[1]);
    EXPECT_EQ(States(b), (std::vector<bool>{false, true, false})) << "pressed again it stays selected";
    // Four presses give three reports: 1, then 3, then 2. The buttons switched off along the way
    // and the second press on button 2 add nothing.
    EXPECT_EQ(active.values, (std::vector<LONG>{1, 3, 2})) << "silent deselections and repeats report nothing";
}

TEST_F(ToolBarTest, ButtonsOfGroupZeroAreIndependent)
{
    Bar b;
    MakeBar(b, {{0, kToggle, 0, kPicture}, {0, kToggle, 0, kPicture}, {1, kRadio, 0, kPicture}});
    Press(b.buttons[0]);
    Press(b.buttons[1]);
    Press(b.buttons[2]);
    // The two toggles share group 0 and both stay on, so 0 means no group rather than a group of
    // its own.
    EXPECT_EQ(States(b), (std::vector<bool>{true, true, true}));
}

TEST_F(ToolBarTest, TogglesOfOneGroupExcludeOneAnotherButMayAllBeOff)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {2, kToggle, 0, kPicture}, {2, kToggle, 0, kPicture}});
    Press(b.buttons[0]);
    Press(b.buttons[1]);
    Press(b.buttons[2]);
    EXPECT_EQ(States(b), (std::vector<bool>{true, false, true}));
    // A toggle pressed while on goes off and leaves its group with nothing selected; a radio
    // button in the same position would stay on.
    Press(b.buttons[2]);
    EXPECT_EQ(States(b), (std::vector<bool>{true, false, false}));
}

// Whoever hears of the change reads the group's buttons: the other button
// of the group is already off by then.
TEST_F(ToolBarTest, AReportSeesTheGroupAlreadySettled)
{
    struct Snapshots {
        const Bar* bar;
        std::vector<std::vector<bool>> seen;
        // A hook entry is a plain function pointer, so this is static and finds its object through
        // h_Data.
        static IPTR Entry(Hook* h, APTR, APTR)
        {
            auto* self = static_cast<Snapshots*>(h->h_Data);
            self->seen.push_back(States(*self->bar));
            return 0;
        }
    };
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {2, kToggle, 0, kPicture}, {2, kToggle, 0, kPicture}});
    Snapshots snapshots{&b, {}};
    Hook hook{};
    hook.h_Entry = &Snapshots::Entry;
    hook.h_Data = &snapshots;
    // The 2 counts the parameters that follow it, MUIM_CallHook and the hook's address. The hook
    // and the snapshots have to stay alive while buttons are pressed.
    DoMethod(b.bar, MUIM_Notify, MUIA_ToolBar_Active, MUIV_EveryTime, MUIV_Notify_Self, 2, MUIM_CallHook, &hook);
    Press(b.buttons[1]);
    Press(b.buttons[2]);
    ASSERT_EQ(snapshots.seen.size(), 2u);
    // If the report came before the other toggle was switched off, this snapshot would read false,
    // true, true.
    EXPECT_EQ(snapshots.seen[1], (std::vector<bool>{false, false, true})) << "pie after chord reads as pie";
}

TEST_F(ToolBarTest, DeselectingAToggleReportsItsIndex)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {1, kRadio, 0, kPicture}, {0, kToggle, 0, kPicture}});
    AttributeLog active(b.bar, MUIA_ToolBar_Active);
    Press(b.buttons[2]);
    Press(b.buttons[2]);
    EXPECT_FALSE(Selected(b.buttons[2]));
    // Both presses report index 3, once for on and once for off, so a listener has to read the
    // button to learn which it was.
    EXPECT_EQ(active.values, (std::vector<LONG>{3, 3}));
}

TEST_F(ToolBarTest, ActiveZeroDeselectsEveryButtonSilently)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {1, kRadio, 0, kPicture}, {0, kToggle, 0, kPicture}});
    Press(b.buttons[1]);
    Press(b.buttons[2]);
    // Held by pointer so that each log keeps its address while the vector grows.
    std::vector<std::unique_ptr<AttributeLog>> buttonLogs;
    for (Object* button : b.buttons)
        buttonLogs.push_back(std::make_unique<AttributeLog>(button, MUIA_Selected));
    // The logs start after the presses above, so what they hold can come only from setting the
    // bar's attribute.
    AttributeLog active(b.bar, MUIA_ToolBar_Active);

    set(b.bar, MUIA_ToolBar_Active, 0);
    EXPECT_EQ(States(b), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(XGET(b.bar, MUIA_ToolBar_Active), 0u);
    for (const auto& log : buttonLogs)
        EXPECT_TRUE(log->values.empty()) << "no button reports its deselection";

    set(b.bar, MUIA_ToolBar_Active, 2);
    EXPECT_EQ(States(b), (std::vector<bool>{false, false, false})) << "a nonzero value selects nothing";
    // The value is stored although no button changed, so the attribute alone does not prove that a
    // button is selected.
    EXPECT_EQ(XGET(b.bar, MUIA_ToolBar_Active), 2u);
}

TEST_F(ToolBarTest, ButtonDefaultsAndOverrides)
{
    Object* plain = NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name, kPicture, TAG_DONE);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(XGET(plain, MUIA_InputMode), IPTR(MUIV_InputMode_Immediate));
    EXPECT_EQ(XGET(plain, MUIA_Frame), IPTR(MUIV_Frame_Button));
    EXPECT_EQ(XGET(plain, MUIA_Background), IPTR(MUII_ButtonBack));
    EXPECT_EQ(XGET(plain, MUIA_ToolButton_Group), 0u);
    // Numbers are handed out by a bar, and this button was never put into one.
    EXPECT_EQ(XGET(plain, MUIA_ToolButton_Index), 0u);
    EXPECT_FALSE(Selected(plain));

    Object* toggle = NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name, kPicture, MUIA_InputMode,
                               MUIV_InputMode_Toggle, MUIA_ToolButton_Group, 2, MUIA_Selected, TRUE, TAG_DONE);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(XGET(toggle, MUIA_InputMode), IPTR(MUIV_InputMode_Toggle));
    EXPECT_EQ(XGET(toggle, MUIA_ToolButton_Group), 2u);
    EXPECT_TRUE(Selected(toggle));
    set(toggle, MUIA_ToolButton_Index, 5);
    EXPECT_EQ(XGET(toggle, MUIA_ToolButton_Index), 5u);
    DisposeObject(plain);
    DisposeObject(toggle);
}

// Fetched anew at each use, since setting another name changes the bitmap that the button shows.
BitMap* PictureOf(Object* button)
{
    return reinterpret_cast<BitMap*>(XGET(button, MUIA_Bitmap_Bitmap));
}

// Looks at the first of the four bytes of each pixel. Rows start BytesPerRow apart: with 96 bytes
// a row, the pixel at x 3, y 2 starts at 2 * 96 + 3 * 4 = 204.
int InkedPixels(const BitMap* bm)
{
    int inked = 0;
    for (LONG y = 0; y < bm->Height; ++y)
        for (LONG x = 0; x < bm->Width; ++x)
            if (bm->Pixels[ptrdiff_t(y) * bm->BytesPerRow + ptrdiff_t(x) * 4] > 0x80)
                ++inked;
    return inked;
}

TEST_F(ToolBarTest, AButtonShowsItsPictureOrElseItsName)
{
    Object* found = NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name, kPicture, TAG_DONE);
    ASSERT_NE(PictureOf(found), nullptr) << "the pictures are drawn by the build";
    EXPECT_EQ(PictureOf(found)->Width, 24);
    EXPECT_EQ(PictureOf(found)->Height, 24);

    Object* shortName = NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name, "PROGDIR:images/no-such", TAG_DONE);
    Object* longName = NewObject(FindClass("ToolButton"), nullptr, MUIA_Dtpic_Name,
                                 "PROGDIR:images/missing-picture-name", TAG_DONE);
    Object* noName = NewObject(FindClass("ToolButton"), nullptr, TAG_DONE);
    for (Object* missing : {shortName, longName, noName}) {
        BitMap* label = PictureOf(missing);
        ASSERT_NE(label, nullptr) << "a missing picture leaves no blank button";
        EXPECT_EQ(label->Height, 24);
        EXPECT_GE(InkedPixels(label), 5) << "at least one letter";
    }
    // A label grows with its text, unlike a picture, so its width tells whether the name was cut.
    EXPECT_GT(PictureOf(longName)->Width, PictureOf(shortName)->Width) << "the whole name is shown";

    set(shortName, MUIA_Dtpic_Name, kPicture);
    EXPECT_EQ(PictureOf(shortName)->Width, 24) << "a picture found later replaces the name";
    for (Object* o : {found, shortName, longName, noName})
        DisposeObject(o);
}

TEST_F(ToolBarTest, DisposalIsReported)
{
    // Static, so the lambda can reach it without a capture; it is cleared because it keeps its
    // contents if the test is repeated in one process.
    static std::vector<Object*> disposed;
    disposed.clear();
    SetToolBarDisposeHook([](Object* bar) { disposed.push_back(bar); });
    Object* bar = nullptr;
    {
        Bar b;
        MakeBar(b, {{1, kRadio, 0, kPicture}});
        bar = b.bar;
    }
    // Comes after the inner scope, whose end disposes of the bar, and keeps later bars from being
    // recorded. The saved address is only compared, not used.
    SetToolBarDisposeHook(nullptr);
    EXPECT_EQ(disposed, std::vector<Object*>{bar});
}

// The whole way from a click in a window to the bar.
TEST_F(ToolBarTest, ClicksInAWindowDriveTheBar)
{
    Bar b;
    MakeBar(b, {{1, kRadio, 0, kPicture}, {1, kRadio, 0, kPicture}, {0, kToggle, 0, kPicture}});
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, b.bar, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    ASSERT_NE(app, nullptr);
    Object* bar = b.bar;
    b.bar = nullptr; // the application disposes of it
    AttributeLog active(bar, MUIA_ToolBar_Active);
    set(window, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(XGET(window, MUIA_Window_Open));

    mui::headless::Click(b.buttons[0]);
    mui::headless::Click(b.buttons[1]);
    mui::headless::Click(b.buttons[2]);
    mui::headless::Click(b.buttons[2]);
    EXPECT_EQ(States(b), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(active.values, (std::vector<LONG>{1, 2, 3, 3}));
    set(window, MUIA_Window_Open, FALSE);
    // Takes the window, the bar and its buttons along, so the states have to be read before this.
    MUI_DisposeObject(app);
}

} // namespace
