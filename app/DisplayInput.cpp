// The canvas's input road: from an input message to the current tool, and
// from the tool's result to the drawing, the renderer and the object window.
#include "app/Display.h"

#include "app/PrefsWindow.h"
#include "app/RenderCompose.h"
#include "model/GL_Compound.h"
#include "ui/PrivateIds.h"
#include "model/GL_Project.h"
#include "core/LineStyle.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"

bool Display::PointerInside(const IntuiMessage* imsg) const
{
    const LONG x = imsg->MouseX;
    const LONG y = imsg->MouseY;
    return x >= _mleft(self) && x <= _mleft(self) + _mwidth(self) - 1 && y >= _mtop(self) &&
           y <= _mtop(self) + _mheight(self) - 1;
}

void Display::FillEvent(const IntuiMessage* imsg)
{
    event.eventClass = imsg->Class;
    event.code = imsg->Code;
    event.qualifier = imsg->Qualifier;
    event.seconds = imsg->Seconds;
    event.micros = imsg->Micros;
    event.pixelX = imsg->MouseX - _mleft(self);
    event.pixelY = imsg->MouseY - _mtop(self);
    event.x = renderBuffer->FromPixelX(event.pixelX);
    event.y = renderBuffer->FromPixelY(event.pixelY);
    event.scale = renderBuffer->GetScale();
    event.display = self;
    event.message = const_cast<IntuiMessage*>(imsg);
}

// A long run of ticks stands for a pointer that rests: every so often the
// tool sees it as a move, so that held catches can lock.
void Display::CountTicks(ULONG messageClass)
{
    if (messageClass != IDCMP_INTUITICKS) {
        tickCount = 0;
        return;
    }
    if (tickCount >= kTicksPerMove) {
        event.eventClass = IDCMP_MOUSEMOVE;
        tickCount = 0;
    } else {
        ++tickCount;
    }
}

// True when the move may pass; the render delay lets one through per
// renderDelaySetting x 100 ms.
bool Display::ThrottleMove()
{
    TimeVal now;
    GetSysTime(&now);
    TimeVal elapsed = now;
    SubTime(&elapsed, &lastMoveTime);
    const uint32_t hundredths = elapsed.tv_micro / 10000u + elapsed.tv_secs * 100u;
    const uint32_t delay = renderDelaySetting > 0 ? uint32_t(renderDelaySetting) : 0u;
    if (hundredths < delay * 10u)
        return false;
    lastMoveTime = now;
    return true;
}

void Display::HandleEvent(const IntuiMessage* imsg)
{
    if (!renderBuffer || !imsg || !PointerInside(imsg))
        return;
    FillEvent(imsg);
    CountTicks(imsg->Class);
    if (imsg->Class == IDCMP_MOUSEMOVE && !ThrottleMove())
        return;
    SnapCandidate* caught = snapEngine->Snap(&event);
    SetAttrs(self, MUIA_Display_PointerX, &event.x, MUIA_Display_PointerY, &event.y, TAG_DONE);
    ApplyToolResult(currentTool->HandleInput(&event, caught));
}

void Display::ApplyToolResult(ToolResult result)
{
    const ToolResultPlan plan = PlanOf(result);
    GL_Object* v = result.object();
    if (plan.prepare == ToolResultPlan::Prepare::Object)
        Render(v, MUIV_Application_Render_Prepare);
    else if (plan.prepare == ToolResultPlan::Prepare::All)
        Render(nullptr, MUIV_Application_Render_Prepare);
    switch (plan.take) {
    case ToolResultPlan::Take::Created: AddCreated(v); break;
    case ToolResultPlan::Take::Construction: AddConstruction(v); break;
    case ToolResultPlan::Take::Changed: TakeChanged(v); break;
    case ToolResultPlan::Take::None: break;
    }
    if (plan.redraw) {
        ExpectToolRedraw(self);
        Render(nullptr, MUIV_Application_Render_All);
    }
    if (plan.snapMask)
        snapEngine->SetKindMask(result.kindMask());
    if (plan.discard)
        Discard(v);
}

void Display::AddCreated(GL_Object* object)
{
    if (!object)
        return;
    if (Object* app = Application()) {
        auto* style = reinterpret_cast<LineStyle*>(
            DoMethod(app, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject));
        if (style) {
            LineStyle copy = *style;
            object->SetStyle(copy);
        }
    }
    project->Add(object);
    Render(object, MUIV_Application_Render_Prepare);
    SendToApplication(MUIM_ObjectWindow_ObjectAdded, object);
}

void Display::AddConstruction(GL_Object* object)
{
    if (!object)
        return;
    project->AddConstructionLine(object);
    Render(nullptr, MUIV_Application_Render_All);
    Render(nullptr, MUIV_Application_Render_Prepare);
}

void Display::TakeChanged(GL_Object* object)
{
    Render(object, MUIV_Application_Render_Drag);
    if (Object* app = Application())
        set(app, MUIA_PositionSizeGroup_Object, object);
}

// A figure broken off is nobody's any more: once the object window, the
// pages and every tool have let go of it, it is deleted.
void Display::Discard(GL_Object* object)
{
    GL_Object* previous = object ? project->GetPreviousChild(object) : nullptr;
    set(self, MUIA_Display_Object, previous);
    if (!object) {
        Render(nullptr, MUIV_Application_Render_All);
        return;
    }
    project->Remove(object);
    SendToApplication(MUIM_ObjectWindow_ObjectRemoved, object);
    Forget(object);
    // Rendered while the object still exists: where it showed is painted.
    Render(object, MUIV_Application_Render_All);
    member_list::DeleteWithMembers(object);
}

void Display::Forget(GL_Object* gone)
{
    if (!gone)
        return;
    for (BaseTool* tool : tools) {
        if (tool)
            tool->Forget(gone);
    }
    if (framedObject && framedObject->IsWithin(gone))
        SetFramedObject(nullptr);
    snapEngine->Forget(gone);
    lastForgotten = gone;
}
