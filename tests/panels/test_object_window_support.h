#pragma once

// The object window in a headless application, with stand-ins for the
// application and the canvas that record what reaches them, and minimal
// groups and paths of the model for the tree to show.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GL_Line.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "panels/ObjectListtree.h"
#include "panels/ObjectWindow.h"
#include "platform/Mui.h"

namespace objwintest {

// A group of objects as the tree sees one: a list of type "compound".
class TestCompound : public GL_List {
public:
    int32_t GetType() override { return OBJTYPE_COMPOUND; }
};

// A path as the tree sees one: its members are segments and answer the
// path's attribute lock.
class TestPath : public GL_List {
public:
    int32_t GetType() override { return OBJTYPE_PATH; }
    int32_t GetAttributeLock(int16_t) override { return ATTRLOCK_PATH; }
    void Add(GL_Object* segment) override
    {
        GL_List::Add(segment);
        if (segment)
            segment->SetFlags(OBJFLAG_PATHMEMBER);
    }
};

// What the stand-in canvas holds and what reached it.
struct DisplayRecord {
    GL_Project* project = nullptr;
    int refreshCount = 0;
    std::vector<GL_Object*> forgotten; // MUIM_Display_Forget
};

// What the stand-in application holds and what reached it.
struct AppRecord {
    Object* objectWindow = nullptr;
    Object* activeDisplay = nullptr;
    GL_Object* selectedObject = nullptr;
    int selectedCount = 0;
};

Object* NewStandInDisplay(GL_Project* project);
DisplayRecord* Display(Object* display);
AppRecord* App(Object* app);

GL_Rectangle* Rect(const char* name);
GL_Line* Line(const char* name, double x1, double y1, double x2, double y2);

// A drawing shown in an open object window.
class ObjectWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh project of one layer; the window shows it after Show().
    GL_Project* NewProject(const char* name = "Test.svg");
    // Makes `project` the active canvas's drawing and rebuilds the tree.
    void Show(GL_Project* project);
    // Objects the test made that may leave every drawing.
    template <typename T>
    T* Own(T* obj)
    {
        owned.insert(obj);
        return obj;
    }

    ObjectWindowData* Data();
    Object* Tree() { return Data()->tree; }
    MUIS_Listtree_TreeNode* NodeOf(GL_Object* obj);
    LONG RowOf(GL_Object* obj);
    // The window point in the upper or lower half of a row.
    int RowX();
    int RowY(LONG row, bool upperHalf);
    void ClickRow(GL_Object* obj);
    // The column texts of every shown row, and the objects of every entry in
    // tree order.
    std::vector<std::vector<std::string>> Rows();
    std::vector<GL_Object*> EntryObjects();
    bool IsBoldRow(GL_Object* obj);
    bool Shown(Object* obj);

    Object* app = nullptr;
    Object* window = nullptr;
    Object* display = nullptr;
    std::vector<GL_Project*> projects;
    std::set<GL_Object*> owned;

private:
    void DeleteDrawings();
};

} // namespace objwintest
