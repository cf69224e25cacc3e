// How the layer sizes windows and shares a group's room: a window opens at
// a height worked out from its contents, never one as tall as the screen
// because a list could grow without end; spacers take extra room only in
// their own direction; children of a virtual group fill its visible width.
#include <gtest/gtest.h>

#include "platform/Mui.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A fixed-size area: a rectangle of fixed width and height.
Object* Block(LONG width, LONG height)
{
    return MUI_NewObject(MUIC_Rectangle, MUIA_FixWidth, width, MUIA_FixHeight, height, TAG_DONE);
}

Object* Label(const char* text)
{
    return MUI_MakeObject(MUIO_Label, text, 0);
}

class MuiLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        mui::headless::SetScreenSize(kScreenWidth, kScreenHeight);
    }
    void TearDown() override
    {
        if (app_)
            MUI_DisposeObject(app_);
        mui::headless::Reset();
    }

    // Opens a window around root, asked for the given height (a size or one
    // of the MUIV_Window_Height_* values).
    Object* Open(Object* root, LONG width, LONG height)
    {
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, width, MUIA_Window_Height, height,
                                       MUIA_Window_RootObject, root, TAG_DONE);
        app_ = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        set(window, MUIA_Window_Open, TRUE);
        return window;
    }

    Object* app_ = nullptr;
};

TEST_F(MuiLayout, WindowsWithListsOpenWellUnderTheScreensHeight)
{
    struct Case {
        const char* what;
        Object* (*make)();
        LONG height;
        int atMost;   // the window's height
    };
    const Case cases[] = {
        {"a list at its default height", [] { return MUI_NewObject(MUIC_List, TAG_DONE); }, MUIV_Window_Height_Default,
         kScreenHeight / 4},
        {"a tree at its default height", [] { return MUI_NewObject(MUIC_Listtree, TAG_DONE); },
         MUIV_Window_Height_Default, kScreenHeight / 4},
        {"a list at 55 % from minimum to maximum", [] { return MUI_NewObject(MUIC_List, TAG_DONE); },
         MUIV_Window_Height_MinMax(55), kScreenHeight * 2 / 3},
        {"a list and a tree at 55 %",
         [] {
             return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Listtree, TAG_DONE),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_List, TAG_DONE), TAG_DONE);
         },
         MUIV_Window_Height_MinMax(55), kScreenHeight * 2 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* window = Open(c.make(), 300, c.height);
        ASSERT_TRUE(XGET(window, MUIA_Window_Open));
        Window* win = mui::WindowStruct(window);
        EXPECT_LE(win->Height, c.atMost);
        EXPECT_GT(win->Height, 20) << "a list shows a few rows";
        // The window still grows to the screen's height when the user asks.
        mui::WindowResized(window, 300, kScreenHeight);
        EXPECT_EQ(win->Height, kScreenHeight);
        MUI_DisposeObject(app_);
        app_ = nullptr;
    }
}

TEST_F(MuiLayout, SpacersTakeExtraRoomOnlyInTheirOwnDirection)
{
    // A row of fixed-height widgets between horizontal spacers, a grid
    // headed by a row of horizontal spacers and a label, and a vertical
    // spacer that should take all the height left over.
    Object* first = Block(40, 20);
    Object* row = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child,
                                first, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 4), MUIA_Group_Child, Block(40, 20), MUIA_Group_Child,
                                MUI_MakeObject(MUIO_HSpace, 0), TAG_DONE);
    Object* field = Block(60, 20);
    Object* lock = Label("Lock");
    Object* grid = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 3, MUIA_Group_Child, MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child,
                                 MUI_MakeObject(MUIO_HSpace, 0), MUIA_Group_Child, lock, MUIA_Group_Child, Label("Left:"),
                                 MUIA_Group_Child, field, MUIA_Group_Child, Block(16, 16), TAG_DONE);
    Object* filler = MUI_MakeObject(MUIO_VSpace, 0);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, row, MUIA_Group_Child, grid, MUIA_Group_Child, filler,
                                 TAG_DONE);
    Open(root, 400, 600);
    // The header row is as high as its label; two pixels of group spacing
    // between the rows.
    const int header = _mheight(lock);
    ASSERT_GT(header, 0);
    ASSERT_LT(header, 40);
    struct Case {
        const char* what;
        Object* obj;
        int top, height;
    };
    const Case cases[] = {
        {"the row of fixed-height widgets", row, 0, 20},
        {"its first widget", first, 0, 20},
        {"the grid below it", grid, 22, header + 2 + 20},
        {"the grid's first field, under its header row", field, 22 + header + 2, 20},
        {"the vertical spacer", filler, 22 + header + 22 + 2, 600 - (22 + header + 22 + 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_mtop(c.obj), c.top) << c.what;
        EXPECT_EQ(_mheight(c.obj), c.height) << c.what;
    }
    // Across, the horizontal spacers share the row's extra width.
    EXPECT_EQ(_mwidth(row), 400);
    EXPECT_EQ(_mleft(first), (400 - 40 - 40 - 4 - 2 * 4) / 2 + 2);
}

TEST_F(MuiLayout, ChildrenOfAVirtualGroupFillItsVisibleWidth)
{
    Object* slider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 360, TAG_DONE);
    Object* narrow = Block(30, 20);
    Object* wide = Block(500, 20);
    Object* contents = MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, slider, MUIA_Group_Child, narrow,
                                     MUIA_Group_Child, wide, TAG_DONE);
    Object* scroller = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_Contents, contents, TAG_DONE);
    Open(scroller, 300, 200);
    struct Case {
        const char* what;
        Object* obj;
        int width;
    };
    const Case cases[] = {
        {"a slider, free to grow", slider, _mwidth(contents)},
        {"a fixed-width area", narrow, 30},
        {"an area wider than what is visible, to be scrolled", wide, 500},
    };
    ASSERT_GT(_mwidth(contents), 200);
    for (const Case& c : cases)
        EXPECT_EQ(_width(c.obj), c.width) << c.what;
}

TEST_F(MuiLayout, AScrollgroupWithoutSidewaysScrollingIsAsWideAsItsContentsNeed)
{
    Object* wide = Block(350, 20);
    Object* contents = MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, wide, TAG_DONE);
    Object* scroller = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_FreeHoriz, FALSE, MUIA_Scrollgroup_Contents,
                                     contents, TAG_DONE);
    // Asked for the narrowest width, the window still shows the contents whole.
    Object* window = Open(scroller, MUIV_Window_Width_MinMax(0), 200);
    EXPECT_GE(mui::WindowStruct(window)->Width, 350);
    EXPECT_EQ(_mwidth(wide), 350);
    EXPECT_GE(_mwidth(contents), 350);
}

TEST_F(MuiLayout, AScrollgroupKeepsRoomForItsScrollersBesideTheContents)
{
    struct Case {
        const char* what;
        BOOL freeHoriz;
        bool roomBelow;
    };
    const Case cases[] = {
        {"scrolled both ways", TRUE, true},
        {"never scrolled sideways", FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* contents = MUI_NewObject(MUIC_Virtgroup, MUIA_Group_Child, Block(50, 20), TAG_DONE);
        Object* scroller = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_FreeHoriz, c.freeHoriz,
                                         MUIA_Scrollgroup_Contents, contents, TAG_DONE);
        Open(scroller, 300, 200);
        EXPECT_EQ(_mleft(contents), _mleft(scroller));
        EXPECT_EQ(_mtop(contents), _mtop(scroller));
        EXPECT_LT(_width(contents), _mwidth(scroller)) << "room for the vertical scroller";
        EXPECT_GT(_width(contents), _mwidth(scroller) - 30);
        EXPECT_EQ(_height(contents) < _mheight(scroller), c.roomBelow) << "room for a horizontal scroller";
        MUI_DisposeObject(app_);
        app_ = nullptr;
    }
}

} // namespace

namespace {

// Windows of one kind cascade: each opens offset from the last one of its
// kind still open, never exactly over it, and always inside the screen.
TEST_F(MuiLayout, WindowsOfOneKindOpenOffsetFromTheLastOne)
{
    app_ = MUI_NewObject(MUIC_Application, TAG_DONE);
    auto openAt = [&](ULONG id, LONG left, LONG top, LONG height) {
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_ID, id, MUIA_Window_LeftEdge, left,
                                       MUIA_Window_TopEdge, top, MUIA_Window_Width, 400, MUIA_Window_Height, height,
                                       MUIA_Window_RootObject, MUI_NewObject(MUIC_Rectangle, TAG_DONE), TAG_DONE);
        DoMethod(app_, OM_ADDMEMBER, window);
        set(window, MUIA_Window_Open, TRUE);
        return mui::WindowStruct(window);
    };
    const ULONG drawing = 0x4d41494e, other = 0x544f4f4c;
    Window* first = openAt(drawing, 310, 60, 300);
    Window* second = openAt(drawing, 310, 60, 300);
    Window* third = openAt(drawing, 310, 60, 300);
    Window* unlike = openAt(other, 310, 60, 300);
    EXPECT_EQ(first->LeftEdge, 310);
    EXPECT_EQ(first->TopEdge, 60);
    EXPECT_EQ(second->LeftEdge, 340);
    EXPECT_EQ(second->TopEdge, 90);
    EXPECT_EQ(third->LeftEdge, 370);
    EXPECT_EQ(third->TopEdge, 120);
    EXPECT_EQ(unlike->LeftEdge, 310) << "another kind of window keeps its place";
    // A step that would leave the screen is not taken along that axis.
    Window* tall = openAt(drawing, 310, 60, kScreenHeight - 130);
    EXPECT_EQ(tall->LeftEdge, 400);
    EXPECT_EQ(tall->TopEdge, 60);
    EXPECT_LE(tall->TopEdge + tall->Height, kScreenHeight);
}

} // namespace
