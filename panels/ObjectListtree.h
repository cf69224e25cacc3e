#pragma once

#include <string>
#include <unordered_map>

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

class GL_List;
class GL_Object;

// The tree view of the object window: one row per entry, the project first,
// then every layer with its objects, groups and paths nested below. Each
// entry carries the GL_Object it stands for in tn_User; the entry's own text
// is never shown, the two columns (type, name) come from the object.
//
// The object window fills and empties the tree with the Listtree methods;
// this class adds the columns, the object lookup, renaming and the rules of
// drag and drop:
//     MUIS_Listtree_TreeNode* node = (MUIS_Listtree_TreeNode*)
//         DoMethod(tree, MUIM_ObjectListtree_FindNode, object);
//     set(tree, MUIA_ObjectListtree_Name, "Roof");   // renames the active entry's object
//
// MUIM_ObjectListtree_FindNode (GL_Object*) -> the entry carrying the
//     object, or null. Looked up in a map kept beside the entries, so that
//     selecting an object costs the same in a drawing of any size.
// MUIA_ObjectListtree_Name (text, set and get): set renames the object of
//     the active entry and marks its drawing modified; get answers its name
//     (null without an active entry).

// Where a drop in the tree puts the dragged object.
struct TreeDrop {
    enum Where {
        Refused, // the drop changes nothing
        Into,    // appended to `container`
        Before,  // into `container`, directly before `reference`
        After,   // into `container`, directly after `reference`
    };
    Where where = Refused;
    GL_List* container = nullptr;
    GL_Object* reference = nullptr;
};

// The instance data of the tree.
struct ObjectListtreeData {
    Hook displayHook{};  // column texts of a row (ObjectListtree::FormatEntry)
    Hook destructHook{}; // an entry goes: its object leaves the lookup map
    std::unordered_map<GL_Object*, MUIS_Listtree_TreeNode*> nodes;
    std::string typeTitle; // the title row, from the catalog at creation
    std::string nameTitle;
    std::string typeText;  // the first column of the row formatted last
};

class ObjectListtree {
public:
    // The creator the class registry calls (superclass Listtree.mcc).
    static MUI_CustomClass* CreateClass();

    // The rules of a drop of `dragged` on the row of `target`; `upperHalf`
    // tells in which half of the row the pointer is. Layers only ever go
    // into the project, only segments (open figures with a first and a last
    // point) into a path, and nothing into itself or below itself.
    static TreeDrop PlanDrop(GL_Object* dragged, GL_Object* target, bool upperHalf);
    // Moves `dragged` as the plan says; false when it was refused. Marks the
    // drawing modified.
    static bool ApplyDrop(GL_Object* dragged, const TreeDrop& drop);

    // Whether `list` may hold `obj` as a child in the drawing.
    static bool CanHold(GL_Object* list, GL_Object* obj);
    // An open figure a path can take as one of its segments.
    static bool IsSegment(GL_Object* obj);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static IPTR Insert(IClass* cl, Object* obj, Msg msg);
    static IPTR FindNode(ObjectListtreeData* data, GL_Object* object);
    static void Rename(Object* obj, const char* text);
    static IPTR DragQuery(Object* obj, MUIP_DragQuery* msg);
    static IPTR DragReport(Object* obj, MUIP_DragReport* msg);
    static IPTR DragDrop(Object* obj, MUIP_DragDrop* msg);

    // The row under a window point: its entry and whether the point is in
    // the entry's upper half; null when no entry is there.
    static MUIS_Listtree_TreeNode* EntryAt(Object* obj, LONG x, LONG y, bool* upperHalf, LONG* row);
    static GL_Object* ActiveObject(Object* obj);
    static bool ScrollWhileDragging(Object* obj, MUIP_DragReport* msg, IPTR* answer);

    static IPTR FormatEntry(Hook* hook, APTR columns, APTR entry);
    static IPTR EntryGone(Hook* hook, APTR unused, APTR object);
    static bool IsBold(GL_Object* object);
};
