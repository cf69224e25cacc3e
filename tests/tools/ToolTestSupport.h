#pragma once

// What the tool tests share: the tool bar classes, a stand-in canvas that
// records what the option bars send it, synthetic events and menu walks.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"
#include "ui/ToolBar.h"
#include "app/ToolButton.h"
#include "platform/Mui.h"
#include "tools/ToolEvent.h"

class GL_Object;

namespace tooltest {

// Registers ToolButton and ToolBar, the object window with its tree and the
// canvas for the tests that show a drawing, unless they are registered
// already.
// All at once: registering replaces the classes registered before, and the
// tools' option bars are objects of the first ones.
inline void EnsureToolClasses()
{
    if (FindClass("ToolButton") && FindClass("ToolBar") && FindClass("ObjectWindow") && FindClass("Display"))
        return;
    static const ClassEntry entries[] = {{"ToolButton", CreateToolButtonClass},
                                         {"ToolBar", CreateToolBarClass},
                                         {"ObjectWindow", CreateObjectWindowClass},
                                         {"ObjectListtree", CreateObjectListtreeClass},
                                         {"Display", CreateDisplayClass}};
    CreateClassesFrom(entries, 5);
}

// What a canvas heard.
struct CanvasLog {
    std::vector<int32_t> options; // MUIM_Display_ToolOption indexes
    int refreshes = 0;            // MUIM_Display_Refresh calls
};

struct FakeCanvasData {
    CanvasLog* log;
};

inline IPTR FakeCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<FakeCanvasData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_Display_ToolOption:
        d->log->options.push_back(int32_t(LONG(reinterpret_cast<IPTR*>(msg)[1])));
        return 0;
    case MUIM_Display_Refresh:
        ++d->log->refreshes;
        return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A canvas that shows a drawing and keeps what a tool set on it: every
// MUIA_Display_Object (when objects is given), the framed object and the
// refreshes it was asked for.
struct ShowingCanvasData {
    GL_Object* project;
    std::vector<GL_Object*>* objects;
    GL_Object* framed;
    int refreshes;
};

inline IPTR ShowingCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<ShowingCanvasData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID != MUIA_Display_Project)
            return DoSuperMethodA(cl, obj, msg);
        *m->opg_Storage = reinterpret_cast<IPTR>(d->project);
        return TRUE;
    }
    case OM_SET: {
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state)) {
            if (tag->ti_Tag == MUIA_Display_Object && d->objects)
                d->objects->push_back(reinterpret_cast<GL_Object*>(tag->ti_Data));
            else if (tag->ti_Tag == MUIA_Display_FramedObject)
                d->framed = reinterpret_cast<GL_Object*>(tag->ti_Data);
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Display_Refresh: ++d->refreshes; return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

inline MUI_CustomClass* ShowingCanvasClass()
{
    static MUI_CustomClass* mcc =
        MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(ShowingCanvasData), ShowingCanvasDispatcher);
    return mcc;
}

// An area object standing in for a canvas.
class FakeCanvas {
public:
    FakeCanvas()
    {
        static MUI_CustomClass* mcc =
            MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(FakeCanvasData), FakeCanvasDispatcher);
        obj = NewObject(mcc->mcc_Class, nullptr, TAG_DONE);
        static_cast<FakeCanvasData*>(INST_DATA(mcc->mcc_Class, obj))->log = &log;
    }
    ~FakeCanvas() { DisposeObject(obj); }
    // Another object (a window) disposes of the canvas from now on.
    Object* Release()
    {
        Object* released = obj;
        obj = nullptr;
        return released;
    }
    FakeCanvas(const FakeCanvas&) = delete;
    FakeCanvas& operator=(const FakeCanvas&) = delete;

    Object* obj = nullptr;
    CanvasLog log;
};

// Records every value an attribute of an object is set to, notifications on.
// An application holding one stand-in canvas in a window, which records the
// bars it is asked to show in the tool window (null: the window closes).
class BarRecordingApp {
public:
    BarRecordingApp()
    {
        static MUI_CustomClass* appClass =
            MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(BarRecordingApp*), Dispatcher);
        FakeCanvas fake;
        canvas = fake.Release();
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, canvas, TAG_DONE);
        app = NewObject(appClass->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
        if (app)
            *static_cast<BarRecordingApp**>(INST_DATA(appClass->mcc_Class, app)) = this;
    }
    ~BarRecordingApp() { MUI_DisposeObject(app); }
    BarRecordingApp(const BarRecordingApp&) = delete;
    BarRecordingApp& operator=(const BarRecordingApp&) = delete;

    Object* app = nullptr;
    Object* canvas = nullptr;
    std::vector<Object*> bars;

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
    {
        if (msg->MethodID == MUIM_Application_ShowToolOptions) {
            auto* self = *static_cast<BarRecordingApp**>(INST_DATA(cl, obj));
            self->bars.push_back(reinterpret_cast<Object*>(reinterpret_cast<IPTR*>(msg)[1]));
            return 0;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};

class AttributeLog {
public:
    AttributeLog(Object* source, ULONG attribute)
    {
        hook.h_Entry = &AttributeLog::Entry;
        hook.h_Data = this;
        DoMethod(source, MUIM_Notify, attribute, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook, &hook,
                 MUIV_TriggerValue);
    }
    AttributeLog(const AttributeLog&) = delete;
    AttributeLog& operator=(const AttributeLog&) = delete;

    std::vector<LONG> values;

private:
    static IPTR Entry(Hook* h, APTR, APTR message)
    {
        static_cast<AttributeLog*>(h->h_Data)->values.push_back(LONG(*static_cast<IPTR*>(message)));
        return 0;
    }
    Hook hook{};
};

// Records every text an attribute of an object is set to (a null text as
// "(null)").
class TextLog {
public:
    TextLog(Object* source, ULONG attribute)
    {
        hook.h_Entry = &TextLog::Entry;
        hook.h_Data = this;
        DoMethod(source, MUIM_Notify, attribute, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook, &hook,
                 MUIV_TriggerValue);
    }
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    std::vector<std::string> texts;
    std::string Last() const { return texts.empty() ? std::string() : texts.back(); }

private:
    static IPTR Entry(Hook* h, APTR, APTR message)
    {
        auto* text = reinterpret_cast<const char*>(*static_cast<IPTR*>(message));
        static_cast<TextLog*>(h->h_Data)->texts.push_back(text ? text : "(null)");
        return 0;
    }
    Hook hook{};
};

// What a press of the left button does to a button, by its input mode.
inline void Press(Object* button)
{
    if (XGET(button, MUIA_InputMode) == MUIV_InputMode_Toggle)
        set(button, MUIA_Selected, XGET(button, MUIA_Selected) ? FALSE : TRUE);
    else
        set(button, MUIA_Selected, TRUE);
}

inline bool Selected(Object* button)
{
    return XGET(button, MUIA_Selected) != 0;
}

inline ToolEvent Event(uint32_t eventClass, uint32_t code, double x, double y)
{
    ToolEvent e;
    e.eventClass = eventClass;
    e.code = code;
    e.x = x;
    e.y = y;
    e.pixelX = int32_t(x * e.scale);
    e.pixelY = int32_t(y * e.scale);
    return e;
}

inline ToolEvent Click(double x, double y)
{
    return Event(IDCMP_MOUSEBUTTONS, SELECTDOWN, x, y);
}

inline ToolEvent MoveTo(double x, double y)
{
    return Event(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x, y);
}

// The members of a family object (menu, group) in order.
inline std::vector<Object*> Members(Object* family, ULONG listAttribute = MUIA_Family_List)
{
    std::vector<Object*> members;
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(family, listAttribute));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* member = NextObject(&cstate))
        members.push_back(member);
    return members;
}

struct MenuEntry {
    std::string title;
    IPTR code;
    bool operator==(const MenuEntry& other) const { return title == other.title && code == other.code; }
};

inline std::vector<MenuEntry> Entries(Object* menu)
{
    std::vector<MenuEntry> entries;
    for (Object* item : Members(menu))
        entries.push_back({reinterpret_cast<const char*>(XGET(item, MUIA_Menuitem_Title)), XGET(item, MUIA_UserData)});
    return entries;
}

} // namespace tooltest
