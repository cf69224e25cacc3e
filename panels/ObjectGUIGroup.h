#pragma once

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

class GL_Object;

// The page panel: the paper format of a drawing (an ISO A size or a custom
// size, portrait or landscape). One panel serves every drawing; the object
// window asks the project for it (GL_Project::GetPropertiesGroup, which
// reaches PagePanelFor through the model's properties-group hook) and seats
// it while the project row is current. Every change is stored in the project
// at once and the active canvas recomputes its page.
// Made through the class registry (superclass Group); its widgets are found
// by their user data numbers below.

enum PagePanelUserData : IPTR {
    PAGEUD_SIZECYCLE = 201,
    PAGEUD_ORIENTATION = 202,
    PAGEUD_PRESETGROUP = 203,
    PAGEUD_PRESETWIDTH = 204,
    PAGEUD_PRESETHEIGHT = 205,
    PAGEUD_CUSTOMGROUP = 206,
    PAGEUD_CUSTOMWIDTH = 207,
    PAGEUD_CUSTOMHEIGHT = 208,
};

struct ObjectGUIGroupData {
    GL_Object* object = nullptr; // the project shown; not owned
};

class ObjectGUIGroup {
public:
    static MUI_CustomClass* CreateClass();

    // The one panel, built on the first call and pointed at project (null
    // when the class is missing or building failed, or project is no
    // project). The properties-group hook of the model.
    static Object* PagePanelFor(GL_Object* project);
    // Makes PagePanelFor the model's properties-group hook; called once at
    // start-up after the classes are made.
    static void RegisterPagePanelHook();
    // Disposes of the panel when nothing holds it (it must not sit in a
    // window then), so that the next request builds it again; at shutdown
    // after the windows are gone.
    static void DisposePagePanel();
    // The panel as built so far, or null.
    static Object* PagePanel();

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static Object* BuildPanel();
    static void Refresh(Object* obj, GL_Object* project);
    static void Apply(Object* obj, ObjectGUIGroupData* d);
};
