/*
 * Builds two MUI classes from dispatchers: one keeps counters inside each canvas object, the other
 * answers a single attribute from a global pointer and passes the rest on. It also frees a model
 * tree by listing it first and deleting it afterwards. Each class is made on the first call and
 * kept in a static variable.
 */
#include "panel_test_support.h"

#include <new>
#include <vector>

#include "ui/PrivateIds.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"

namespace panel_test {

Object* activeCanvas = nullptr;

namespace {

IPTR CanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // On OM_NEW `obj` is not yet an instance, so the record is built in the object the
        // superclass returns; a failed creation leaves nothing to build it in.
        auto* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (created)
            new (INST_DATA(cl, created)) CanvasRecord();
        return reinterpret_cast<IPTR>(created);
    }
    case MUIM_Display_Refresh: ++static_cast<CanvasRecord*>(INST_DATA(cl, obj))->refreshCount; return 0;
    case MUIM_Display_UpdatePageSize: ++static_cast<CanvasRecord*>(INST_DATA(cl, obj))->pageUpdates; return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR AppDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_GET) {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Application_ActiveDisplay) {
            *m->opg_Storage = reinterpret_cast<IPTR>(activeCanvas);
            return TRUE;
        }
    }
    return DoSuperMethodA(cl, obj, msg);
}

void CollectTree(GL_Object* obj, std::vector<GL_Object*>& all)
{
    if (!obj)
        return;
    all.push_back(obj);
    if (auto* list = dynamic_cast<GL_List*>(obj)) {
        for (GL_Object* child : list->GetChildren())
            CollectTree(child, all);
    }
}

} // namespace

MUI_CustomClass* CanvasClass()
{
    static MUI_CustomClass* mcc =
        MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(CanvasRecord), CanvasDispatcher);
    return mcc;
}

MUI_CustomClass* AppClass()
{
    static MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, 0, AppDispatcher);
    return mcc;
}

void DeleteDrawing(GL_Project* project)
{
    std::vector<GL_Object*> all;
    CollectTree(project, all);
    // Parents are listed before their children, so going backwards frees the children first; a
    // null project gives an empty list.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
}

} // namespace panel_test
