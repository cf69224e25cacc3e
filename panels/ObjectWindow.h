#pragma once

#include <cstdint>

#include "ui/PrivateIds.h"
#include "core/LineStyle.h"
#include "platform/Mui.h"

class GL_List;
class GL_Object;
class GL_Project;

// The one floating window, shared by all drawing windows, that shows the
// tree of layers and objects of the active drawing (ObjectListtree), names
// the current object, adds layers and deletes entries, and holds the pages
// on which the current object's attributes are edited. It also holds the
// line style every newly drawn object receives, and "Lock Attributes", with
// which a new object takes over the style and fill of the current object.
//
// Made through the class registry (superclass Window); the application
// passes on to it:
//     DoMethod(win, MUIM_ObjectWindow_RefreshTree, project);   // another drawing, a load
//     DoMethod(win, MUIM_ObjectWindow_ObjectAdded, object);    // a tool made it
//     DoMethod(win, MUIM_ObjectWindow_ObjectRemoved, object);  // a tool dropped it
//     LineStyle* style = (LineStyle*)DoMethod(win, MUIM_ObjectWindow_GetTemplate,
//                                             MUIV_ObjectWindow_GetTemplate_NewObject);
//     nnset(win, MUIA_ObjectWindow_Object, object);            // the canvas selected it
// The pages set MUIA_ObjectWindow_Style (a LineStyle*, copied into the
// current object) and MUIA_ObjectWindow_Filler (a GL_Filler*, given to it);
// both are ignored without a current object and mark the drawing modified.
//
// The attribute pages ("LineStyleGroup", "FillGroup", "PositionSizeGroup")
// and the "AutoActivate" object are made through the class registry as well;
// a page whose class is not registered is an empty group in its place.

// Method messages; every word is IPTR wide.
struct MUIP_ObjectWindow_RefreshTree {
    IPTR MethodID;
    GL_Project* project;
};
struct MUIP_ObjectWindow_ObjectAdded {
    IPTR MethodID;
    GL_Object* object;
};
struct MUIP_ObjectWindow_ObjectRemoved {
    IPTR MethodID;
    GL_Object* object;
};
struct MUIP_ObjectWindow_GetTemplate {
    IPTR MethodID;
    IPTR which;
};
struct MUIP_ObjectWindow_TreeActiveChanged {
    IPTR MethodID;
    MUIS_Listtree_TreeNode* entry;
};

// The instance data of the window.
struct ObjectWindowData {
    Object* tree = nullptr;
    Object* nameField = nullptr;
    Object* lineStylePage = nullptr;
    Object* positionSizePage = nullptr;
    Object* mergeRow = nullptr;            // hidden: no object asks for merging
    Object* placeholder = nullptr;         // shown in place of the register when there are no pages
    Object* propertiesContainer = nullptr; // holds an object's own properties group
    Object* mergeCheck = nullptr;
    Object* propertiesGroup = nullptr;     // now inside propertiesContainer; not owned
    Object* fillPage = nullptr;
    Object* attributeRegister = nullptr;
    Object* addLayerButton = nullptr;
    Object* deleteButton = nullptr;
    Object* lockRow = nullptr;
    Object* lockCheck = nullptr;
    GL_Object* currentObject = nullptr;    // not owned
    LineStyle newObjectStyle;              // the template for new objects; never changes
    int32_t lockAttributes = 0;
};

class ObjectWindow {
public:
    // The creator the class registry calls.
    static MUI_CustomClass* CreateClass();

    // The style every new object is given: 1 mm, sharp join, flat cap,
    // opaque black, solid.
    static LineStyle NewObjectStyle();

    // The list that receives new objects once obj is the current object: a
    // layer itself, otherwise the layer or group that holds obj. A path
    // never does (its members are the segments the compound tool chains),
    // nor does a construction-line list or a selection: then the layer.
    // Null for the project.
    static GL_Object* ActiveListFor(GL_Object* obj);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static void Connect(Object* obj, ObjectWindowData* d);

    static void MakeCurrent(ObjectWindowData* d, GL_Object* object);
    static void ShowName(ObjectWindowData* d, GL_Object* object);
    static void ShowAttributes(ObjectWindowData* d, GL_Object* object);
    static void ShowProperties(ObjectWindowData* d, GL_Object* project);
    static void TakeOutProperties(ObjectWindowData* d);
    static void SelectEntry(ObjectWindowData* d, GL_Object* object);
    static void ForgetShownObject(Object* obj, ObjectWindowData* d);
    static void ShowNewObjectStyle(ObjectWindowData* d);

    static void RefreshTree(Object* obj, ObjectWindowData* d, GL_Project* project);
    static void InsertChildren(ObjectWindowData* d, GL_List* list, MUIS_Listtree_TreeNode* listNode);
    static MUIS_Listtree_TreeNode* InsertEntry(ObjectWindowData* d, GL_Object* object, APTR listNode, APTR prevNode);
    static void ObjectAdded(ObjectWindowData* d, GL_Object* object);
    static void TakeOverAttributes(ObjectWindowData* d, GL_Object* object);
    static void AddEntryFor(ObjectWindowData* d, GL_Object* object);
    static void ObjectRemoved(Object* obj, ObjectWindowData* d, GL_Object* object);
    static void TreeActiveChanged(Object* obj, ObjectWindowData* d, MUIS_Listtree_TreeNode* entry);
    static void AddLayer(Object* obj, ObjectWindowData* d);
    static void DeleteEntry(Object* obj, ObjectWindowData* d);
    static void EnsureActiveLayerEntry(ObjectWindowData* d, GL_Project* project);

    static MUIS_Listtree_TreeNode* FindNode(ObjectWindowData* d, GL_Object* object);
    static Object* ActiveDisplay(Object* obj);
    static GL_Project* ActiveProject(Object* obj);
};
