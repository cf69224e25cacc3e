/*
 * Watches mouse moves while its window is set up and asks the application to activate the drawing
 * window once the pointer has gone far enough outside. Setup registers the event handler,
 * HandleEvent passes moves to PointerMoved, and Cleanup takes the handler out again. The asked
 * flag links one move to the next and limits the request to one per excursion.
 */
#include "app/AutoActivate.h"

#include "ui/PrivateIds.h"

namespace {

AutoActivateData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<AutoActivateData*>(INST_DATA(cl, obj));
}

IPTR Setup(IClass* cl, Object* obj, Msg msg)
{
    if (!DoSuperMethodA(cl, obj, msg))
        return FALSE;
    AutoActivateData* d = DataOf(cl, obj);
    // The window keeps the address of this node, so it lives in the instance data and must stay
    // there until Cleanup removes it.
    d->eventNode = MUI_EventHandlerNode{};
    d->eventNode.ehn_Object = obj;
    d->eventNode.ehn_Class = cl;
    d->eventNode.ehn_Events = IDCMP_MOUSEMOVE;
    d->asked = FALSE;
    DoMethod(_win(obj), MUIM_Window_AddEventHandler, &d->eventNode);
    return TRUE;
}

IPTR Cleanup(IClass* cl, Object* obj, Msg msg)
{
    // Must come before the superclass call, as the object's link to its window is only good while
    // it is set up.
    DoMethod(_win(obj), MUIM_Window_RemEventHandler, &DataOf(cl, obj)->eventNode);
    return DoSuperMethodA(cl, obj, msg);
}

void PointerMoved(IClass* cl, Object* obj, const IntuiMessage& imsg)
{
    // _window reads through the render info, which is null while the object is not set up.
    Window* window = muiRenderInfo(obj) ? _window(obj) : nullptr;
    if (!window)
        return;
    AutoActivateData* d = DataOf(cl, obj);
    if (!PointerBeyondMargin(imsg.MouseX, imsg.MouseY, window->Width, window->Height)) {
        d->asked = FALSE;
        return;
    }
    if (d->asked)
        return;
    d->asked = TRUE;
    if (Object* app = _app(obj))
        DoMethod(app, MUIM_Application_ActivateDisplay);
}

// Invisible, but free to be as wide as the window: a window that must be
// wider than its other contents (a menu bar across a small tool bar) is
// not held narrower than that by this object.
IPTR AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    IPTR result = DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    msg->MinMaxInfo->MaxWidth = MUI_MAXMAX;
    return result;
}

IPTR HandleEvent(IClass* cl, Object* obj, MUIP_HandleEvent* msg)
{
    if (msg->imsg && msg->imsg->Class == IDCMP_MOUSEMOVE)
        PointerMoved(cl, obj, *msg->imsg);
    // Never eaten: the window's other handlers see the move as well.
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    return 0;
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case MUIM_Setup: return Setup(cl, obj, msg);
    case MUIM_Cleanup: return Cleanup(cl, obj, msg);
    case MUIM_AskMinMax: return AskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_HandleEvent: return HandleEvent(cl, obj, reinterpret_cast<MUIP_HandleEvent*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

// The margin itself still counts as inside: with a width of 200 and a margin of 20, x from -20 to
// 220 is within, while -21 and 221 are beyond.
bool PointerBeyondMargin(int x, int y, int width, int height)
{
    return x < -AUTOACTIVATE_MARGIN || y < -AUTOACTIVATE_MARGIN || x > width + AUTOACTIVATE_MARGIN ||
           y > height + AUTOACTIVATE_MARGIN;
}

MUI_CustomClass* CreateAutoActivateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(AutoActivateData), Dispatcher);
}
