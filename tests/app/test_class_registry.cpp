/*
 * Checks how custom MUI classes are made from a table, registered by name, found again and
 * deleted. One small factory makes area subclasses that add no behaviour and another fails on
 * purpose, so tables built from both exercise success and failure without the program's real
 * classes. The registry is one global list shared by the tests, so the fixture empties it after
 * each of them. The last test turns to the program's own table and compares its names and their
 * order with a fixed list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "platform/Mui.h"

namespace {

// Dispatcher without methods of its own: each message, creation and disposal included, goes on to
// the superclass, so objects of these classes behave like plain MUI areas.
IPTR PassEverythingOn(IClass* cl, Object* obj, Msg msg)
{
    return DoSuperMethodA(cl, obj, msg);
}

MUI_CustomClass* MakeAreaClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, 16, PassEverythingOn);
}

MUI_CustomClass* FailToMakeClass()
{
    return nullptr;
}

// The names come out in list order, so comparing the result with a vector checks the order as well
// as the content, and a name registered twice would show up twice.
std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    for (Node* node = classRegistry.lh_Head; node; node = node->ln_Succ)
        names.push_back(node->ln_Name);
    return names;
}

class ClassRegistry : public ::testing::Test {
protected:
    void TearDown() override { DeleteClasses(); }
};

TEST_F(ClassRegistry, FindsAClassByItsExactNameOnly)
{
    MUI_CustomClass* display = MakeAreaClass();
    ASSERT_NE(nullptr, display);
    RegisterClass("Display", display);

    EXPECT_EQ(display->mcc_Class, FindClass("Display"));
    EXPECT_EQ(display, FindCustomClass("Display"));
    // Near misses by case, by length and by a trailing blank: the lookup must compare whole names
    // exactly.
    for (const char* other : {"display", "DISPLAY", "Displa", "Display ", "DisplayWindow", ""})
        EXPECT_EQ(nullptr, FindClass(other)) << '"' << other << '"';
    EXPECT_EQ(nullptr, FindClass(nullptr));
}

TEST_F(ClassRegistry, ObjectsAreMadeOfTheClassFound)
{
    RegisterClass("Display", MakeAreaClass());
    IClass* cl = FindClass("Display");
    ASSERT_NE(nullptr, cl);
    Object* obj = NewObject(cl, nullptr, TAG_DONE);
    ASSERT_NE(nullptr, obj);
    EXPECT_EQ(cl, OCLASS(obj));
    DisposeObject(obj);
}

TEST_F(ClassRegistry, ANullClassIsNotRegistered)
{
    RegisterClass("ObjectListtree", nullptr);
    EXPECT_TRUE(IsListEmpty(&classRegistry));
    EXPECT_EQ(nullptr, FindClass("ObjectListtree"));
}

TEST_F(ClassRegistry, AClassThatFailsIsSkippedAndTheOthersStillRegisterInOrder)
{
    // Two ways to have no class: a maker that runs and returns null, and an entry with no maker at
    // all. Neither may stop the entries behind it.
    const ClassEntry table[] = {
        {"Application", MakeAreaClass},
        {"ObjectListtree", FailToMakeClass},
        {"Display", MakeAreaClass},
        {"Palette", nullptr}, // not part of this build
        {"ObjectGUIGroup", MakeAreaClass},
    };
    testing::internal::CaptureStderr();
    CreateClassesFrom(table, sizeof(table) / sizeof(table[0]));
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ((std::vector<std::string>{"Application", "Display", "ObjectGUIGroup"}), RegisteredNames());
    EXPECT_EQ(nullptr, FindClass("ObjectListtree"));
    EXPECT_NE(nullptr, FindClass("Display"));
    EXPECT_NE(std::string::npos, log.find("\"ObjectListtree\"")) << log;
}

TEST_F(ClassRegistry, CreatingAgainReplacesTheRegistryInsteadOfGrowingIt)
{
    const ClassEntry table[] = {{"Display", MakeAreaClass}, {"ToolBar", MakeAreaClass}};
    CreateClassesFrom(table, 2);
    CreateClassesFrom(table, 2); // the first run's classes are deleted, not leaked
    // A second run that only appended would give Display, ToolBar, Display, ToolBar here.
    EXPECT_EQ((std::vector<std::string>{"Display", "ToolBar"}), RegisteredNames());
    EXPECT_NE(nullptr, FindClass("Display"));
}

TEST_F(ClassRegistry, DeleteClassesEmptiesTheRegistry)
{
    const ClassEntry table[] = {{"Display", MakeAreaClass}, {"ToolBar", MakeAreaClass}};
    CreateClassesFrom(table, 2);
    DeleteClasses();
    EXPECT_TRUE(IsListEmpty(&classRegistry));
    EXPECT_EQ(nullptr, FindClass("Display"));
    DeleteClasses(); // twice is harmless
}

TEST_F(ClassRegistry, TheProgramsClassesAreMadeInTheirFixedOrder)
{
    const std::vector<std::string> order = {
        "Application",    "DisplayWindow",     "PrefsWindow",    "PNGExportWindow", "ToolWindow",
        "ObjectWindow",   "Display",           "ToolButton",     "ToolBar",         "ObjectListtree",
        "LineStyleGroup", "PositionSizeGroup", "ActionTipGroup", "FillGroup",       "Palette",
        "DashList",       "PositionGroup",     "MagnetDisplay",  "GradientFill",    "GradientStop",
        "SteppedSlider",  "AutoActivate",      "ObjectGUIGroup",
    };
    std::vector<std::string> names;
    for (size_t i = 0; i < classTableSize; ++i)
        names.push_back(classTable[i].name);
    EXPECT_EQ(order, names);

    // Whatever part of the table this build holds registers in that order.
    CreateClasses();
    // The expectation is the table's order filtered by what can be found, so it holds for builds
    // with few or many classes.
    std::vector<std::string> expected;
    for (size_t i = 0; i < classTableSize; ++i)
        if (FindClass(classTable[i].name))
            expected.push_back(classTable[i].name);
    EXPECT_EQ(expected, RegisteredNames());
}

} // namespace
