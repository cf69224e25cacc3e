// The status widgets of a drawing window: the pointer position and what the
// snapping engine caught.
#include "test_application_support.h"

#include "ui/ClassRegistry.h"
#include "app/MagnetDisplay.h"
#include "app/PositionGroup.h"
#include "ui/PrivateIds.h"
#include "model/GL_Rectangle.h"
#include "model/SnapCandidate.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using apptest::GuiTest;
using apptest::StringOf;
using apptest::TextOf;

// Each case prints one value in millimetres with two decimals. 12.345 is expected to round up to
// "12.35", -3.004 loses its last digit and gives "-3.00", and 1e6 shows that large values get
// neither an exponent nor a thousands separator.
TEST(PositionText, HasTwoDecimalsRounded)
{
    struct Case {
        double mm;
        const char* text;
    };
    for (Case c : {Case{12.345, "12.35"}, Case{0.0, "0.00"}, Case{-3.004, "-3.00"}, Case{210.0, "210.00"},
                   Case{1e6, "1000000.00"}}) {
        char text[POSITIONGROUP_TEXT_SIZE];
        FormatPosition(c.mm, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.mm;
    }
}

// Two decimals of 1e300 need over 300 characters, so an 8-byte buffer must end up with 7
// characters and the terminator. The same buffer then takes "nan", which shows that a shorter
// result ends where it should and leaves no digits of the earlier text behind.
TEST(PositionText, NeverRunsPastItsBuffer)
{
    char text[8];
    FormatPosition(1e300, text, sizeof text);
    EXPECT_EQ(7u, std::strlen(text));
    FormatPosition(std::numeric_limits<double>::quiet_NaN(), text, sizeof text);
    EXPECT_STREQ("nan", text);
}

// Makes a fresh group for each test. The base SetUp runs before the object is created and the base
// TearDown after it is disposed of, so the object exists only while the base fixture is up. If
// creation fails, the ASSERT keeps the test body from running, so Data() isn't used there on a
// null object.
class PositionGroupTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        group = NewObject(FindClass("PositionGroup"), nullptr, TAG_DONE);
        ASSERT_NE(nullptr, group);
    }
    void TearDown() override
    {
        MUI_DisposeObject(group);
        GuiTest::TearDown();
    }
    // INST_DATA finds the part of the object that belongs to the given class, so the class named
    // here must be the one the object was created from.
    PositionGroupData* Data() { return static_cast<PositionGroupData*>(INST_DATA(FindClass("PositionGroup"), group)); }
    Object* group = nullptr;
};

TEST_F(PositionGroupTest, ShowsThePointerInMillimetres)
{
    // The starting text has one decimal, whereas FormatPosition would give "1.00". A field still
    // showing "1.0" has therefore not been updated.
    EXPECT_EQ("1.0", StringOf(Data()->xField));
    EXPECT_EQ("1.0", StringOf(Data()->yField));
    double x = 12.345, y = 297.0;
    DoMethod(group, MUIM_PositionGroup_SetX, &x);
    DoMethod(group, MUIM_PositionGroup_SetY, &y);
    EXPECT_EQ("12.35", StringOf(Data()->xField));
    EXPECT_EQ("297.00", StringOf(Data()->yField));
}

TEST_F(PositionGroupTest, FollowsTheValueBehindThePointer)
{
    // The canvas hands the address of its event's coordinates; each event
    // changes the value and sends the same address again.
    double x = 1.0;
    DoMethod(group, MUIM_PositionGroup_SetX, &x);
    x = 2.5;
    // The pointer equals the one sent before and only the value behind it differs. Skipping the
    // update because the address is unchanged would leave "1.00" here.
    DoMethod(group, MUIM_PositionGroup_SetX, &x);
    EXPECT_EQ("2.50", StringOf(Data()->xField));
    // DoMethod takes variable arguments, so the null is cast to be passed as a pointer. The y
    // field was not set earlier in this test and must keep its starting text.
    DoMethod(group, MUIM_PositionGroup_SetY, static_cast<double*>(nullptr));
    EXPECT_EQ("1.0", StringOf(Data()->yField)) << "no value, no change";
}

class MagnetDisplayTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        display = NewObject(FindClass("MagnetDisplay"), nullptr, TAG_DONE);
        ASSERT_NE(nullptr, display);
    }
    void TearDown() override
    {
        MUI_DisposeObject(display);
        GuiTest::TearDown();
    }
    MagnetDisplayData* Data() { return static_cast<MagnetDisplayData*>(INST_DATA(FindClass("MagnetDisplay"), display)); }
    void Show(SnapCandidate* c) { DoMethod(display, MUIM_MagnetDisplay_ShowCandidate, c); }
    Object* display = nullptr;
};

// Blank texts that ShowCandidate leaves in a column: 23 spaces for the target and 25 for the type.
// The starting blanks are 28 and 18 wide, so a comparison can tell a column that was written blank
// from one never touched.
const std::string kBlank23(23, ' ');
const std::string kBlank25(25, ' ');

TEST_F(MagnetDisplayTest, StartsWithBlankColumns)
{
    EXPECT_EQ(" 0/0 ", TextOf(Data()->countText));
    EXPECT_EQ(std::string(18, ' '), TextOf(Data()->typeText));
    EXPECT_EQ(std::string(28, ' '), TextOf(Data()->targetText));
    EXPECT_EQ(std::string(23, ' '), TextOf(Data()->stateText));
}

TEST_F(MagnetDisplayTest, NothingCaughtShowsNone)
{
    SnapCandidate empty;
    // A null pointer and a default-constructed candidate must give the same display. The cast
    // gives both list elements one type, which the loop needs.
    for (SnapCandidate* c : {static_cast<SnapCandidate*>(nullptr), &empty}) {
        Show(c);
        EXPECT_EQ("none", TextOf(Data()->stateText));
        EXPECT_EQ(kBlank23, TextOf(Data()->targetText));
        EXPECT_EQ(kBlank25, TextOf(Data()->typeText));
    }
}

TEST_F(MagnetDisplayTest, TellsTheTypeTargetAndStateOfACatch)
{
    GL_Rectangle rectangle;
    struct Case {
        int32_t kind;
        int32_t id;
        int32_t state;
        // Null means that the target column is expected to be blank.
        const char* target;
        const char* stateText;
    };
    // Points and lines show the same target whatever their id, while for handles the id picks the
    // name. State 9 is not a known one and reads "none" like SNAPSTATE_NONE. Handle id 0x103 has
    // no name, so its target is blank though the state still shows. "\33b" is the MUI code for
    // bold text.
    const Case cases[] = {
        {SNAPKIND_POINT, 1, SNAPSTATE_NEW, "Point", "New"},
        {SNAPKIND_LINE, 2, SNAPSTATE_CATCH, "Line", "Catch"},
        {SNAPKIND_POINT, 3, SNAPSTATE_LOCKED, "Point", "\33bLocked"},
        {SNAPKIND_LINE, 1, SNAPSTATE_NONE, "Line", "none"},
        {SNAPKIND_LINE, 1, 9, "Line", "none"},
        {SNAPKIND_GRID, 0, SNAPSTATE_CATCH, nullptr, "Catch"},
        {SNAPKIND_HANDLE, HANDLE_TOP_LEFT, SNAPSTATE_CATCH, "Top Left", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_TOP_RIGHT, SNAPSTATE_CATCH, "Top Right", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_TOP_MID, SNAPSTATE_CATCH, "Top Mid", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_MID_LEFT, SNAPSTATE_CATCH, "Mid Left", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_MID_RIGHT, SNAPSTATE_CATCH, "Mid Right", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_MID, SNAPSTATE_CATCH, "Mid", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_BOTTOM_LEFT, SNAPSTATE_CATCH, "Bottom Left", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_BOTTOM_RIGHT, SNAPSTATE_CATCH, "Bottom Right", "Catch"},
        {SNAPKIND_HANDLE, HANDLE_BOTTOM_MID, SNAPSTATE_CATCH, "Bottom Mid", "Catch"},
        {SNAPKIND_HANDLE, 0x103, SNAPSTATE_CATCH, nullptr, "Catch"},
    };
    for (const Case& c : cases) {
        SnapCandidate candidate;
        candidate.owner = &rectangle;
        candidate.kind = c.kind;
        candidate.id = c.id;
        candidate.state = c.state;
        Show(&candidate);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", id " << std::hex << c.id);
        EXPECT_EQ(c.target ? std::string(c.target) : kBlank23, TextOf(Data()->targetText));
        EXPECT_EQ(c.stateText, TextOf(Data()->stateText));
        // The type text comes from the owner, so it is the same for every row, even where the
        // target is blank.
        EXPECT_EQ("Rectangle", TextOf(Data()->typeText));
    }
}

// Differs from the empty candidate above in having a kind and a state: the state is shown, and
// only the type stays blank for want of an owner.
TEST_F(MagnetDisplayTest, ACatchWithoutOwnerLeavesTheTypeBlank)
{
    SnapCandidate grid;
    grid.kind = SNAPKIND_GRID;
    grid.state = SNAPSTATE_NEW;
    Show(&grid);
    EXPECT_EQ(kBlank25, TextOf(Data()->typeText));
    EXPECT_EQ("New", TextOf(Data()->stateText));
}

TEST_F(MagnetDisplayTest, CountsFoundOverCandidates)
{
    SetAttrs(display, MUIA_MagnetDisplay_CandidateCount, 4, MUIA_MagnetDisplay_Found, 1, TAG_DONE);
    EXPECT_EQ("1/4", TextOf(Data()->countText));
    set(display, MUIA_MagnetDisplay_CandidateCount, 0);
    // Setting one count keeps the other, and the two are not checked against each other: after 1
    // of 4, a candidate count of 0 gives "1/0".
    EXPECT_EQ("1/0", TextOf(Data()->countText));
    set(display, MUIA_MagnetDisplay_Found, 0);
    EXPECT_EQ("0/0", TextOf(Data()->countText));
}

// The marker replaces the text behind the display's back. It survives the second SetAttrs only if
// the display compares the new counts with those it holds and skips the rewrite when both are
// equal.
TEST_F(MagnetDisplayTest, TheSameCountsAgainLeaveTheTextAlone)
{
    SetAttrs(display, MUIA_MagnetDisplay_CandidateCount, 3, MUIA_MagnetDisplay_Found, 1, TAG_DONE);
    set(Data()->countText, MUIA_Text_Contents, "marker");
    SetAttrs(display, MUIA_MagnetDisplay_CandidateCount, 3, MUIA_MagnetDisplay_Found, 1, TAG_DONE);
    EXPECT_EQ("marker", TextOf(Data()->countText));
}

TEST_F(GuiTest, TheActionTipsTakeAnyTip)
{
    Object* tips = NewObject(FindClass("ActionTipGroup"), nullptr, TAG_DONE);
    ASSERT_NE(nullptr, tips);
    // The middle tip is null between two real strings. No text is read back, so the test only asks
    // that the group accepts the mix and can be disposed of afterwards.
    SetAttrs(tips, MUIA_ActionTipGroup_Tip1, "a", MUIA_ActionTipGroup_Tip2, 0, MUIA_ActionTipGroup_Tip3, "c",
             TAG_DONE);
    MUI_DisposeObject(tips);
}

} // namespace
