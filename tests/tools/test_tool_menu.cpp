/*
 * Checks how a tool's context menu is built and how a chosen item travels back to the tool.
 * MenuTool stands in for a real tool: it offers a menu of its own or none, and logs the calls it
 * receives. The tests read the finished menu through Entries and Members, then pass items to
 * ChooseToolMenuItem and compare the log and the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/BaseTool.h"
#include "tools/ToolMenu.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// A tool that logs the calls the menu makes.
class MenuTool : public BaseTool {
public:
    explicit MenuTool(bool ownMenu) : hasMenu(ownMenu) {}
    Object* BuildContextMenu() override
    {
        // Null means the tool has no menu, and BuildToolContextMenu then makes one titled "Tool"
        // for Break alone.
        if (!hasMenu)
            return nullptr;
        Object* menu = NewToolMenu(96);
        AddCheckItem(menu, 97, 1, true);
        AddCheckItem(menu, 98, 2, false);
        return menu;
    }
    void MenuChoice(Object* item) override { log.push_back("choice " + std::to_string(MenuItemCode(item))); }
    ToolResult Break(Object* canvas) override
    {
        // Logs whether the caller's canvas arrived, not just that the call was made.
        log.push_back(canvas == expectedCanvas ? "break" : "break elsewhere");
        // An invented address that is never dereferenced; it only has to turn up again in the
        // result's value.
        return ToolResult::With(TOOLRES_DISCARD, reinterpret_cast<GL_Object*>(0x40));
    }
    bool hasMenu;
    Object* expectedCanvas = nullptr;
    std::vector<std::string> log;
};

const std::string kBreakCode = std::to_string(MENUID_BREAK);

TEST(ToolMenuTest, AToolWithoutAMenuGetsToolWithBreak)
{
    MenuTool tool(false);
    Object* menu = BuildToolContextMenu(&tool);
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Tool");
    EXPECT_EQ(Entries(menu), (std::vector<MenuEntry>{{"Break", MENUID_BREAK}}));
    DisposeObject(menu);
}

TEST(ToolMenuTest, BreakEndsTheToolsOwnMenu)
{
    MenuTool tool(true);
    Object* menu = BuildToolContextMenu(&tool);
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menu, MUIA_Menu_Title)), "Polygon");
    EXPECT_EQ(Entries(menu),
              (std::vector<MenuEntry>{{"Add point", 1}, {"End polygon", 2}, {"Break", MENUID_BREAK}}));
    std::vector<Object*> items = Members(menu);
    EXPECT_TRUE(MenuItemChecked(items[0]));
    EXPECT_FALSE(MenuItemChecked(items[1]));
    EXPECT_EQ(XGET(items[0], MUIA_Menuitem_Checkit), IPTR(TRUE));
    EXPECT_EQ(XGET(items[2], MUIA_Menuitem_Checkit), IPTR(FALSE)) << "Break is a plain item";
    DisposeObject(menu);
}

TEST(ToolMenuTest, BreakCallsTheMenuChoiceFirstAndItsResultIsHandedBack)
{
    MenuTool tool(true);
    FakeCanvas canvas;
    tool.expectedCanvas = canvas.obj;
    Object* menu = BuildToolContextMenu(&tool);
    std::vector<Object*> items = Members(menu);
    // An ordinary item reaches MenuChoice only, so there is nothing to hand back.
    ToolResult chosen = ChooseToolMenuItem(&tool, canvas.obj, items[1]);
    EXPECT_TRUE(chosen.IsEmpty());
    ToolResult broken = ChooseToolMenuItem(&tool, canvas.obj, items[2]);
    EXPECT_EQ(broken.flags, uint32_t(TOOLRES_DISCARD));
    EXPECT_EQ(broken.value, 0x40u);
    // Break is announced through MenuChoice before Break itself runs, so a tool sees the choice
    // while its drawing is still intact.
    EXPECT_EQ(tool.log, (std::vector<std::string>{"choice 2", "choice " + kBreakCode, "break"}));
    EXPECT_TRUE(ChooseToolMenuItem(&tool, canvas.obj, nullptr).IsEmpty()) << "a menu closed without a choice";
    EXPECT_EQ(tool.log.size(), 3u);
    DisposeObject(menu);
}

} // namespace
