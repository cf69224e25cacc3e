#pragma once

// What the tests of the drawing tools share: a canvas that breaks its tool
// the way the real one does when its context menu's "Break" is chosen, and
// a driver that keeps the objects a tool hands out.

#include <gtest/gtest.h>

#include <vector>

#include "model/GL_Object.h"
#include "tools/BaseTool.h"
#include "tools/ToolMenu.h"
#include "ToolTestSupport.h"

namespace drawtest {

struct BreakingCanvasData {
    BaseTool* tool;
    std::vector<ToolResult>* applied;
    int* refreshes;
};

inline IPTR BreakingCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<BreakingCanvasData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_ContextMenuChoice:
        d->applied->push_back(
            ChooseToolMenuItem(d->tool, obj, reinterpret_cast<MUIP_ContextMenuChoice*>(msg)->item));
        return 0;
    case MUIM_Display_Refresh: ++*d->refreshes; return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A canvas whose current tool is the given one; it keeps the results its
// context menu's choices gave.
class BreakingCanvas {
public:
    explicit BreakingCanvas(BaseTool* tool)
    {
        static MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr,
                                                            sizeof(BreakingCanvasData), BreakingCanvasDispatcher);
        obj = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        auto* d = static_cast<BreakingCanvasData*>(INST_DATA(mcc->mcc_Class, obj));
        d->tool = tool;
        d->applied = &applied;
        d->refreshes = &refreshes;
    }
    ~BreakingCanvas() { DisposeObject(obj); }
    BreakingCanvas(const BreakingCanvas&) = delete;
    BreakingCanvas& operator=(const BreakingCanvas&) = delete;

    Object* obj = nullptr;
    std::vector<ToolResult> applied;
    int refreshes = 0;
};

// Sends events to a tool and deletes, at the end, every object it created.
class Driver {
public:
    explicit Driver(BaseTool& t) : tool(t) {}
    ~Driver()
    {
        for (GL_Object* o : made)
            delete o;
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    ToolResult Send(ToolEvent e)
    {
        ToolResult r = tool.HandleInput(&e, &nothing);
        if (r.Has(TOOLRES_CREATED))
            made.push_back(r.object());
        return r;
    }
    ToolResult Click(double x, double y) { return Send(tooltest::Click(x, y)); }
    ToolResult Move(double x, double y) { return Send(tooltest::MoveTo(x, y)); }
    // A move to the point, then a click on it, as a hand would do it.
    ToolResult MoveClick(double x, double y)
    {
        Move(x, y);
        return Click(x, y);
    }

    BaseTool& tool;
    SnapCandidate nothing;
    std::vector<GL_Object*> made;
};

// Presses the option bar's button and tells the tool, as the canvas does.
template <class Tool>
void Choose(Tool& tool, int32_t option)
{
    tooltest::Press(Tool::Options().Button(option));
    tool.OptionChanged(option);
}

// Brings a shared bar back to its first radio button with every toggle off.
template <class Tool>
void ResetBar(int32_t buttons)
{
    tooltest::EnsureToolClasses();
    Tool builder;
    builder.Activate(nullptr);
    for (int32_t i = 1; i <= buttons; ++i)
        nnset(Tool::Options().Button(i), MUIA_Selected, i == 1 ? TRUE : FALSE);
}

// The item of a menu with this code, or null.
inline Object* ItemWithCode(Object* menu, IPTR code)
{
    for (Object* item : tooltest::Members(menu))
        if (XGET(item, MUIA_UserData) == code)
            return item;
    return nullptr;
}

// Chooses the menu item with this code the way the canvas does: a check item
// toggles first.
inline void ChooseMenuItem(BaseTool& tool, IPTR code)
{
    Object* menu = tool.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    Object* item = ItemWithCode(menu, code);
    ASSERT_NE(item, nullptr);
    if (XGET(item, MUIA_Menuitem_Checkit))
        set(item, MUIA_Menuitem_Checked, XGET(item, MUIA_Menuitem_Checked) ? FALSE : TRUE);
    tool.MenuChoice(item);
    DisposeObject(menu);
}

inline void ExpectPoint(const Point& actual, const Point& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace drawtest
