/*
 * Checks how one option bar serves several tools and canvases, using two small tool classes that
 * do nothing but show a bar or show none. Activating a tool on a canvas builds the bar if needed
 * and links the canvas to it; a pressed button then reaches the bar's own tool where that tool is
 * current, and the canvas log collects the button numbers. The two bars live as long as the
 * process, so the fixture resets their selection before each test and requires that no canvas is
 * still linked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tools/BaseTool.h"
#include "tools/OptionBar.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// Buttons count from 1: 1 and 2 are radio buttons with 1 preselected, 3 is a toggle and 4 is a
// disabled radio button. The bar is built on the first call and not deleted, so later tests get
// the same object.
OptionBar& ProbeBar()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("rect_2p", true),
        OptionButton::Radio("rect_mp"),
        OptionButton::Toggle("rect_sq"),
        OptionButton::Radio("tangentep").Disabled(),
    };
    return *bar;
}

OptionBar& OtherBar()
{
    static OptionBar* const bar = new OptionBar{OptionButton::Radio("kite", true), OptionButton::Radio("rhombus")};
    return *bar;
}

// A tool class with an option bar, as every tool with options is made.
class BarTool : public BaseTool {
public:
    explicit BarTool(OptionBar& options) : bar(options) {}
    // Ends the canvas links of this tool; SetUp relies on it when it asserts a canvas count of 0.
    ~BarTool() override { OptionBar::Forget(this); }
    ToolResult Activate(Object* canvas) override
    {
        bar.Show(this, canvas);
        return {};
    }
    OptionBar& bar;
};

// A tool class without options.
class PlainTool : public BaseTool {
public:
    ~PlainTool() override { OptionBar::Forget(this); }
    ToolResult Activate(Object* canvas) override
    {
        OptionBar::ShowNone(this, canvas);
        return {};
    }
};

class OptionBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureToolClasses();
        // A null canvas builds the bar without adding a canvas link, so the count below can be 0.
        // The bar must exist before its buttons can be set.
        BarTool builder(ProbeBar());
        builder.Activate(nullptr);
        ASSERT_NE(ProbeBar().Bar(), nullptr);
        ASSERT_EQ(ProbeBar().CanvasCount(), 0u) << "every test's tools are gone with it";
        // The bars are shared by every test: back to the preselected option.
        for (OptionBar* bar : {&ProbeBar(), &OtherBar()}) {
            // Clear comes first because the toggle or another radio button may still be selected
            // from the test before. OtherBar may have no buttons yet, hence the check for null.
            bar->Clear();
            if (bar->Button(1))
                nnset(bar->Button(1), MUIA_Selected, TRUE);
        }
    }
};

using Options = std::vector<int32_t>;

TEST_F(OptionBarTest, ButtonsFollowTheirDescriptions)
{
    OptionBar& bar = ProbeBar();
    EXPECT_EQ(bar.Button(0), nullptr);
    EXPECT_EQ(bar.Button(5), nullptr);
    EXPECT_EQ(XGET(bar.Button(1), MUIA_ToolButton_Group), 1u);
    EXPECT_EQ(XGET(bar.Button(3), MUIA_ToolButton_Group), 0u);
    EXPECT_EQ(XGET(bar.Button(3), MUIA_InputMode), IPTR(MUIV_InputMode_Toggle));
    EXPECT_EQ(XGET(bar.Button(4), MUIA_Disabled), IPTR(TRUE));
    EXPECT_EQ(XGET(bar.Button(2), MUIA_Disabled), IPTR(FALSE));
    EXPECT_EQ(XGET(bar.Bar(), MUIA_Background), 137u);
}

TEST_F(OptionBarTest, TheSelectedRadioOfAGroupIsFound)
{
    OptionBar& bar = ProbeBar();
    nnset(bar.Button(1), MUIA_Selected, FALSE);
    nnset(bar.Button(2), MUIA_Selected, TRUE);
    // SelectedIn takes a group and returns a button number, or 0 when no radio button of that
    // group is selected.
    EXPECT_EQ(bar.SelectedIn(1), 2);
    EXPECT_EQ(bar.SelectedIn(2), 0);
    bar.Clear();
    EXPECT_EQ(bar.SelectedIn(1), 0);
}

TEST_F(OptionBarTest, EachCanvasIsNotifiedOnce)
{
    FakeCanvas a, b;
    // The tools are declared after the canvases, so they are destroyed first and Forget runs while
    // the canvas objects still exist.
    BarTool toolA(ProbeBar()), toolB(ProbeBar());
    toolA.Activate(a.obj);
    toolA.Activate(a.obj);
    EXPECT_EQ(ProbeBar().CanvasCount(), 1u);
    Press(ProbeBar().Button(2));
    EXPECT_EQ(a.log.options, Options{2}) << "activating twice adds no second notification";

    toolB.Activate(b.obj);
    EXPECT_EQ(ProbeBar().CanvasCount(), 2u);
    Press(ProbeBar().Button(1));
    EXPECT_EQ(a.log.options, (Options{2, 1})) << "the shared bar keeps every canvas's tool in line";
    EXPECT_EQ(b.log.options, Options{1});
}

TEST_F(OptionBarTest, OnlyTheBarsOwnToolHearsOfIt)
{
    FakeCanvas a, b;
    BarTool probeA(ProbeBar()), probeB(ProbeBar()), otherA(OtherBar());
    PlainTool plainA;
    probeA.Activate(a.obj);
    probeB.Activate(b.obj);

    plainA.Activate(a.obj);
    Press(ProbeBar().Button(2));
    EXPECT_TRUE(a.log.options.empty()) << "a tool without options is current in a";
    EXPECT_EQ(b.log.options, Options{2});

    otherA.Activate(a.obj);
    Press(ProbeBar().Button(3));
    EXPECT_TRUE(a.log.options.empty()) << "another class's tool is current in a";
    Press(OtherBar().Button(2));
    EXPECT_EQ(a.log.options, Options{2}) << "its own bar does reach it";

    probeA.Activate(a.obj);
    // The 2 in the log came from OtherBar; button 3 is heard because probeA has become current in
    // a once more.
    Press(ProbeBar().Button(3));
    EXPECT_EQ(a.log.options, (Options{2, 3}));
}

TEST_F(OptionBarTest, ClearingTheBarIsNoOption)
{
    FakeCanvas a;
    BarTool tool(ProbeBar());
    tool.Activate(a.obj);
    Press(ProbeBar().Button(2));
    Press(ProbeBar().Button(3));
    ProbeBar().Clear();
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_FALSE(ProbeBar().IsSelected(i));
    EXPECT_EQ(a.log.options, (Options{2, 3})) << "index 0 reaches no tool";
}

TEST_F(OptionBarTest, ForgottenToolsHearNothingAndFreeTheirCanvasLink)
{
    FakeCanvas a, c;
    {
        BarTool gone(ProbeBar());
        gone.Activate(a.obj);
    }
    Press(ProbeBar().Button(2));
    EXPECT_TRUE(a.log.options.empty());
    EXPECT_EQ(ProbeBar().CanvasCount(), 0u);

    BarTool fresh(ProbeBar());
    fresh.Activate(c.obj);
    Press(ProbeBar().Button(1));
    EXPECT_EQ(c.log.options, Options{1});
    EXPECT_TRUE(a.log.options.empty());
}

TEST_F(OptionBarTest, ADisposedBarIsBuiltAnew)
{
    FakeCanvas a;
    BarTool tool(ProbeBar());
    tool.Activate(a.obj);
    // Only the MUI object goes. The OptionBar itself stays usable, answers null and 0, and builds
    // new buttons at the next Activate.
    DisposeObject(ProbeBar().Bar());
    EXPECT_EQ(ProbeBar().Bar(), nullptr);
    EXPECT_EQ(ProbeBar().Button(1), nullptr);
    EXPECT_EQ(ProbeBar().CanvasCount(), 0u);

    tool.Activate(a.obj);
    ASSERT_NE(ProbeBar().Bar(), nullptr);
    EXPECT_TRUE(ProbeBar().IsSelected(1)) << "built as new, with its preselected button";
    Press(ProbeBar().Button(2));
    EXPECT_EQ(a.log.options, Options{2});
}

TEST_F(OptionBarTest, ActivationShowsTheBarOrClosesTheToolWindow)
{
    tooltest::BarRecordingApp shown;
    ASSERT_NE(shown.app, nullptr);
    Object* canvasObject = shown.canvas;
    {
        BarTool probe(ProbeBar());
        PlainTool plain;
        probe.Activate(canvasObject);
        plain.Activate(canvasObject);
    }
    EXPECT_EQ(shown.bars, (std::vector<Object*>{ProbeBar().Bar(), nullptr}));
}

} // namespace
