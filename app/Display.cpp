/*
 * Implements the canvas as a C++ object that lives inside the instance data of a MUI object: New
 * constructs it there, Dispose destroys it, and Dispatcher turns messages into calls of its
 * members. Each canvas owns a drawing, a set of tools, a snap engine and, if memory allows, a
 * render buffer. Changes of zoom, scroll position or page end in Render, which has the application
 * compose the picture. What a tool returns goes through ApplyToolResult. The snap engine refers to
 * both the drawing and the current tool, so it has to follow whenever either is replaced.
 */
#include "app/Display.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "ui/Catalog.h"
#include "tools/DisplayTools.h"
#include "app/DocumentActions.h"
#include "ui/PrivateIds.h"
#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "tools/ToolMenu.h"

namespace {

// Catalog id of the name of a new drawing, "Unnamed.svg".
constexpr int32_t TXT_UNNAMED = 14;
constexpr double A4_WIDTH = 210.0;
constexpr double A4_HEIGHT = 297.0;

// Null until CreateDisplayClass has run. Display::Of and the event handler node depend on it.
IClass* displayClass = nullptr;

// Climbs the superclass chain, so objects of a class derived from this one are recognised as well.
bool IsDisplayClass(IClass* cl)
{
    for (; cl; cl = cl->cl_Super) {
        if (cl == displayClass)
            return true;
    }
    return false;
}

// The zoom text as a number of percent; false for a text that is none.
bool ParseZoom(const char* text, double& percent)
{
    if (!text)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Text after the number is ignored, so "150%" gives 150. A text with no number at its start is
    // refused, and so are "inf" and "nan", which strtod would accept.
    if (end == text || !std::isfinite(value))
        return false;
    // A number out of range is pulled to the nearer limit, not refused.
    percent = std::fmin(std::fmax(value, DISPLAY_ZOOM_MIN), DISPLAY_ZOOM_MAX);
    return true;
}

} // namespace

// Takes the data at displayClass, not at the object's own class, which for a derived object would
// point at the wrong part of the instance data.
Display* Display::Of(Object* obj)
{
    if (!obj || !displayClass || !IsDisplayClass(OCLASS(obj)))
        return nullptr;
    return static_cast<Display*>(INST_DATA(displayClass, obj));
}

// The order matters: the snap engine needs the drawing and the current tool, and UpdateVirtualSize
// needs the drawing's page size and the buffer's scale.
Display::Display(Object* canvas, int32_t bufferWidth, int32_t bufferHeight) : self(canvas)
{
    CreateTools();
    project = new GL_Project(GetString(TXT_UNNAMED), A4_WIDTH, A4_HEIGHT);
    snapEngine = new SnapEngine(project);
    snapEngine->SetFilter(currentTool);
    snapEngine->SetNotify(&Display::SnapNotify, this);
    // A canvas without a buffer is still a valid object. The failure is caught here, and the
    // members that use the buffer test for null and do nothing.
    try {
        renderBuffer = new RenderBuffer(bufferWidth, bufferHeight);
    } catch (const RenderBuffer::New&) {
        renderBuffer = nullptr;
    } catch (const std::bad_alloc&) {
        renderBuffer = nullptr;
    }
    if (renderBuffer) {
        renderBuffer->SetScale(baseScale);
        UpdateVirtualSize();
    }
}

Display::~Display()
{
    delete renderBuffer;
    // The filler is deleted through the drawing, so this has to happen while the drawing still
    // exists.
    if (project)
        project->DeleteFiller();
    delete project;
    DeleteTools();
    delete snapEngine;
}

// Slots for which MakeTool gives null stay empty, and the first filled slot becomes the current
// tool. If all are empty the idle tool remains, so currentTool can be used without a null check.
bool Display::CreateTools()
{
    for (int32_t index = DISPLAY_FIRST_TOOL; index <= DISPLAY_LAST_TOOL; ++index)
        tools[index] = MakeTool(index);
    currentTool = &idleTool;
    for (int32_t index = DISPLAY_FIRST_TOOL; index <= DISPLAY_LAST_TOOL; ++index) {
        if (tools[index]) {
            currentTool = tools[index];
            return true;
        }
    }
    return false;
}

void Display::DeleteTools()
{
    for (BaseTool*& tool : tools) {
        delete tool;
        tool = nullptr;
    }
    // Keeps currentTool from pointing at a tool that was just deleted.
    currentTool = &idleTool;
}

BaseTool* Display::GetTool(int32_t index) const
{
    return (index >= DISPLAY_FIRST_TOOL && index <= DISPLAY_LAST_TOOL) ? tools[index] : nullptr;
}

// Gives 0 when the idle tool is current, as that one stands in no slot.
int32_t Display::GetCurrentToolIndex() const
{
    for (int32_t index = DISPLAY_FIRST_TOOL; index <= DISPLAY_LAST_TOOL; ++index) {
        if (tools[index] && tools[index] == currentTool)
            return index;
    }
    return 0;
}

Object* Display::Application() const
{
    return _app(self);
}

void Display::Render(GL_Object* object, int32_t mode)
{
    // Cleared by every render, so a removed object is named at most once and a later Refresh does
    // not pass on an old pointer.
    lastForgotten = nullptr;
    if (Object* app = Application())
        DoMethod(app, MUIM_Application_Render, self, project, object, mode);
}

void Display::SendToApplication(ULONG method, GL_Object* object)
{
    if (Object* app = Application())
        DoMethod(app, method, object);
}

// The running action is broken off even when the index names no tool; the old tool then stays
// current.
void Display::SetTool(int32_t index)
{
    ApplyToolResult(currentTool->Break(self));
    BaseTool* tool = GetTool(index);
    if (!tool)
        return;
    currentTool = tool;
    const ToolResult activated = currentTool->Activate(self);
    // The engine filters through the new tool before the result of its activation is applied, so
    // whatever that result sets off already finds the right filter.
    snapEngine->SetFilter(currentTool);
    ApplyToolResult(activated);
}

void Display::ToolOption(int32_t index)
{
    currentTool->OptionChanged(index);
}

void Display::SetObject(GL_Object* object)
{
    ApplyToolResult(currentTool->SetObject(object));
}

void Display::SetZoom(const char* text)
{
    double percent = 0.0;
    if (!renderBuffer || !ParseZoom(text, percent))
        return;
    // The percentage is relative to baseScale: "50" gives half of baseScale and "100" exactly
    // baseScale. The virtual size is worked out from this scale, so it is updated after it and
    // before the redraw.
    renderBuffer->SetScale(percent / 100.0 * baseScale);
    UpdateVirtualSize();
    Render(nullptr, MUIV_Application_Render_AllRedraw);
}

void Display::SetScrollX(int32_t pixels)
{
    if (!renderBuffer)
        return;
    // The offset is in pixels of the scaled page, the same unit as the virtual size.
    renderBuffer->SetOffsetX(pixels);
    Render(nullptr, MUIV_Application_Render_AllRedraw);
}

void Display::SetScrollY(int32_t pixels)
{
    if (!renderBuffer)
        return;
    renderBuffer->SetOffsetY(pixels);
    Render(nullptr, MUIV_Application_Render_AllRedraw);
}

void Display::UpdateVirtualSize()
{
    if (!renderBuffer)
        return;
    // The whole page in pixels, wherever the view is scrolled to: the
    // scrollers must reach every part of it.
    const double scale = renderBuffer->GetScale();
    // Fractions are cut off: an A4 page at a scale of 2.5 gives 525 by 742 (from 742.5). The
    // values go out as attributes, so objects with a notification on them, such as scrollers, can
    // follow.
    SetAttrs(self, MUIA_Display_VirtualWidth, static_cast<LONG>(project->GetPageWidth() * scale),
             MUIA_Display_VirtualHeight, static_cast<LONG>(project->GetPageHeight() * scale), TAG_DONE);
}

void Display::UpdatePageSize()
{
    UpdateVirtualSize();
    Render(nullptr, MUIV_Application_Render_AllRedraw);
}

// Right after an object left the drawing (Forget), the render is told of
// it, so that only where it showed is painted again.
void Display::Refresh()
{
    // The pointer is passed by value before Render clears lastForgotten, so the application still
    // receives it. If nothing was forgotten it is null.
    Render(lastForgotten, MUIV_Application_Render_All);
}

// Takes over newProject and hands back the old drawing undeleted, so the caller has to dispose of
// it. Null means that nothing was replaced: newProject was null or already in use.
GL_Project* Display::ReplaceProject(GL_Project* newProject)
{
    if (!newProject || newProject == project)
        return nullptr;
    // The tool must let go of its work while the old drawing is still the canvas's own.
    ApplyToolResult(currentTool->Break(self));
    GL_Project* old = project;
    project = newProject;
    // The engine's root and its current catch belong to the old drawing.
    auto* engine = new SnapEngine(project);
    engine->SetFilter(currentTool);
    // The user's snap settings are carried over from the old engine, which therefore is deleted
    // only after this.
    engine->SetKindMask(snapEngine->GetKindMask());
    engine->SetMode(snapEngine->GetMode());
    engine->SetNotify(&Display::SnapNotify, this);
    delete snapEngine;
    snapEngine = engine;
    // The candidate came from the engine just deleted, so the pointer must not be kept.
    snapCandidate = nullptr;
    SetFramedObject(nullptr);
    UpdateVirtualSize();
    return old;
}

// Runs each time the canvas is set up, not just once, so the node is filled afresh. The work
// buffers are requested at screen size before the first render, and the current tool is activated
// again through the same path as in SetTool.
void Display::Setup(const MUI_RenderInfo* info)
{
    eventNode = MUI_EventHandlerNode{};
    eventNode.ehn_Object = self;
    eventNode.ehn_Class = displayClass;
    eventNode.ehn_Events = kEventMask;
    UpdateVirtualSize();
    if (Object* window = _win(self))
        DoMethod(window, MUIM_Window_AddEventHandler, &eventNode);
    if (Object* app = Application()) {
        const Screen* screen = info ? info->mri_Screen : nullptr;
        if (screen)
            DoMethod(app, MUIM_Application_AllocBuffers, LONG(screen->Width), LONG(screen->Height));
    }
    Render(nullptr, MUIV_Application_Render_AllRedraw);
    ApplyToolResult(currentTool->Activate(self));
    // Starts the time of the last move at now, so it does not hold a value from an earlier setup.
    GetSysTime(&lastMoveTime);
}

void Display::Cleanup()
{
    // The node belongs to this canvas, so the window must drop it before the canvas goes away.
    if (Object* window = _win(self))
        DoMethod(window, MUIM_Window_RemEventHandler, &eventNode);
}

void Display::Show()
{
    SetAttrs(self, MUIA_Display_VisibleWidth, LONG(_mwidth(self)), MUIA_Display_VisibleHeight,
             LONG(_mheight(self)), TAG_DONE);
}

// Adds to what the superclass has already put in: a minimum width of 8 from there becomes 108.
// Assigning instead would lose the superclass's share.
void Display::AddMinMax(MUI_MinMax* minmax)
{
    minmax->MinWidth += 100;
    minmax->MinHeight += 40;
    minmax->DefWidth += 120;
    minmax->DefHeight += 90;
    minmax->MaxWidth += 2500;
    minmax->MaxHeight += 2300;
}

// Called by the snap engine with the Display that was given to SetNotify as context. The candidate
// is set as an attribute, so it comes back through Set into SetSnapCandidate and also triggers
// notifications. With a null candidate only the count and the found value are sent.
void Display::SnapNotify(void* context, SnapCandidate* changed, uint32_t count, int32_t found)
{
    Object* canvas = static_cast<Display*>(context)->self;
    if (changed)
        set(canvas, MUIA_Display_SnapCandidate, changed);
    SetAttrs(canvas, MUIA_MagnetDisplay_CandidateCount, count, MUIA_MagnetDisplay_Found, found, TAG_DONE);
}

// ------------------------------------------------------------ the class

namespace {

Display* DataOf(IClass* cl, Object* obj)
{
    return static_cast<Display*>(INST_DATA(cl, obj));
}

// Leaves value untouched when the tag is absent. The cast through LONG keeps the low 32 bits and
// their sign.
bool FindSize(TagItem* tags, Tag tag, int32_t& value)
{
    TagItem* item = FindTagItem(tag, tags);
    if (!item)
        return false;
    value = static_cast<int32_t>(static_cast<LONG>(item->ti_Data));
    return true;
}

// Both buffer sizes are required; with one of them missing no canvas is made.
IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    int32_t width = 0;
    int32_t height = 0;
    const bool sized = FindSize(msg->ops_AttrList, MUIA_Display_BufferWidth, width) &&
                       FindSize(msg->ops_AttrList, MUIA_Display_BufferHeight, height);
    // The caller's tags are the canvas's own; Area.mui gets only these. The
    // canvas copies just the page into its box, so Area.mui clears the box
    // on whole redraws and nothing of an earlier, larger page stays beside it.
    Object* canvas = DoSuperNew(cl, obj, MUIA_ContextMenu, TRUE, TAG_DONE);
    if (!canvas)
        return 0;
    if (!sized) {
        // Sends OM_DISPOSE through this class's own dispatcher, so the half-made object passes
        // through Dispose, which skips the destructor for it.
        CoerceMethod(cl, canvas, OM_DISPOSE);
        return 0;
    }
    // The memory already belongs to the MUI object, so the Display is constructed in place and
    // must never be deleted, only destroyed by an explicit destructor call.
    new (DataOf(cl, canvas)) Display(canvas, width, height);
    return reinterpret_cast<IPTR>(canvas);
}

IPTR Dispose(IClass* cl, Object* obj, Msg msg)
{
    // The destructor has to run before the superclass call, which releases the memory the Display
    // lives in.
    Display* d = DataOf(cl, obj);
    // A canvas whose creation was refused never got its data.
    if (d->Self() == obj)
        d->~Display();
    return DoSuperMethodA(cl, obj, msg);
}

// Each tag acts at once and in list order, so a list with a valid zoom and a scroll position
// renders twice. The superclass then gets the whole message, which is what triggers notifications
// on these attributes.
IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    Display* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        const IPTR v = tag->ti_Data;
        switch (tag->ti_Tag) {
        case MUIA_Display_Object: d->SetObject(reinterpret_cast<GL_Object*>(v)); break;
        case MUIA_Display_Zoom: d->SetZoom(reinterpret_cast<const char*>(v)); break;
        case MUIA_Display_ScrollX: d->SetScrollX(static_cast<LONG>(v)); break;
        case MUIA_Display_ScrollY: d->SetScrollY(static_cast<LONG>(v)); break;
        case MUIA_Display_SnapCandidate: d->SetSnapCandidate(reinterpret_cast<SnapCandidate*>(v)); break;
        case MUIA_Display_FramedObject: d->SetFramedObject(reinterpret_cast<GL_Object*>(v)); break;
        case MUIA_Display_SnapKindMask: d->GetSnapEngine()->SetKindMask(static_cast<uint32_t>(v)); break;
        case MUIA_Display_SnapMode: d->GetSnapEngine()->SetMode(static_cast<uint32_t>(v)); break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

bool Answer(Display* d, ULONG attr, IPTR& value)
{
    switch (attr) {
    case MUIA_Display_RenderBuffer: value = reinterpret_cast<IPTR>(d->GetRenderBuffer()); return true;
    case MUIA_Display_Project: value = reinterpret_cast<IPTR>(d->GetProject()); return true;
    case MUIA_Display_Object: value = reinterpret_cast<IPTR>(d->GetCurrentTool()->GetObject()); return true;
    // Gives the address of the coordinate, not its value. The reader has to look through the
    // pointer, and may do so only while the canvas exists.
    case MUIA_Display_PointerX: value = reinterpret_cast<IPTR>(&d->GetEvent().x); return true;
    case MUIA_Display_PointerY: value = reinterpret_cast<IPTR>(&d->GetEvent().y); return true;
    case MUIA_Display_SnapCandidate: value = reinterpret_cast<IPTR>(d->GetSnapCandidate()); return true;
    case MUIA_Display_SnapEngine: value = reinterpret_cast<IPTR>(d->GetSnapEngine()); return true;
    default: return false;
    }
}

IPTR Get(IClass* cl, Object* obj, opGet* msg)
{
    IPTR value = 0;
    if (Answer(DataOf(cl, obj), static_cast<ULONG>(msg->opg_AttrID), value)) {
        *msg->opg_Storage = value;
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Setup(IClass* cl, Object* obj, MUIP_Setup* msg)
{
    DataOf(cl, obj)->Setup(msg->RenderInfo);
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Cleanup(IClass* cl, Object* obj, Msg msg)
{
    DataOf(cl, obj)->Cleanup();
    return DoSuperMethodA(cl, obj, msg);
}

// The superclass comes first here, as the inner size is read from the object once it is being
// shown.
IPTR Show(IClass* cl, Object* obj, Msg msg)
{
    const IPTR result = DoSuperMethodA(cl, obj, msg);
    DataOf(cl, obj)->Show();
    return result;
}

IPTR AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    const IPTR result = DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    Display::AddMinMax(msg->MinMaxInfo);
    return result;
}

// Area.mui paints the background in the superclass call, so the picture is drawn after it; the
// other way round the background would cover it.
IPTR Draw(IClass* cl, Object* obj, MUIP_Draw* msg)
{
    Display* d = DataOf(cl, obj);
    d->PrepareDraw();
    const IPTR result = DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    d->Draw(static_cast<ULONG>(msg->flags));
    return result;
}

IPTR HandleEvent(IClass* cl, Object* obj, MUIP_HandleEvent* msg)
{
    DataOf(cl, obj)->HandleEvent(msg->imsg);
    // The result 0 leaves the event to the window's other handlers.
    return 0;
}

IPTR Redraw(IClass* cl, Object* obj, MUIP_Display_Redraw* msg)
{
    // The corners arrive as unsigned machine words; going through LONG brings back negative
    // coordinates.
    const PixelBox box = PixelBox::Of(static_cast<LONG>(msg->x1), static_cast<LONG>(msg->y1),
                                      static_cast<LONG>(msg->x2), static_cast<LONG>(msg->y2));
    // Exactly 1 asks for a full redraw; other values count as not full.
    DataOf(cl, obj)->Redraw(box, static_cast<LONG>(msg->full) == 1);
    return 0;
}

// The tool's own menu (or "Tool") with "Break" goes into the strip.
IPTR ContextMenuAdd(IClass* cl, Object* obj, MUIP_ContextMenuAdd* msg)
{
    Display* d = DataOf(cl, obj);
    if (Object* menu = BuildToolContextMenu(d->GetCurrentTool())) {
        // A menu added to the strip belongs to it and is disposed of with it. Without a strip it
        // would have no owner, so it is thrown away here.
        if (msg->menustrip)
            DoMethod(msg->menustrip, OM_ADDMEMBER, menu);
        else
            MUI_DisposeObject(menu);
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR ContextMenuChoice(IClass* cl, Object* obj, MUIP_ContextMenuChoice* msg)
{
    Display* d = DataOf(cl, obj);
    // The choice goes to the current tool, and its result takes the same way as that of any other
    // tool call.
    if (msg->item)
        d->ApplyToolResult(ChooseToolMenuItem(d->GetCurrentTool(), obj, msg->item));
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Setup: return Setup(cl, obj, reinterpret_cast<MUIP_Setup*>(msg));
    case MUIM_Cleanup: return Cleanup(cl, obj, msg);
    case MUIM_Show: return Show(cl, obj, msg);
    case MUIM_AskMinMax: return AskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_Draw: return Draw(cl, obj, reinterpret_cast<MUIP_Draw*>(msg));
    case MUIM_HandleEvent: return HandleEvent(cl, obj, reinterpret_cast<MUIP_HandleEvent*>(msg));
    case MUIM_ContextMenuAdd: return ContextMenuAdd(cl, obj, reinterpret_cast<MUIP_ContextMenuAdd*>(msg));
    case MUIM_ContextMenuChoice: return ContextMenuChoice(cl, obj, reinterpret_cast<MUIP_ContextMenuChoice*>(msg));
    case MUIM_Display_Redraw: return Redraw(cl, obj, reinterpret_cast<MUIP_Display_Redraw*>(msg));
    case MUIM_Display_Refresh: DataOf(cl, obj)->Refresh(); return 0;
    case MUIM_Display_Forget: DataOf(cl, obj)->Forget(reinterpret_cast<MUIP_Display_Forget*>(msg)->object); return 0;
    case MUIM_Display_SetTool:
        DataOf(cl, obj)->SetTool(static_cast<LONG>(reinterpret_cast<MUIP_Display_Index*>(msg)->index));
        return 0;
    case MUIM_Display_ToolOption:
        DataOf(cl, obj)->ToolOption(static_cast<LONG>(reinterpret_cast<MUIP_Display_Index*>(msg)->index));
        return 0;
    case MUIM_Display_UpdatePageSize: DataOf(cl, obj)->UpdatePageSize(); return 0;
    // The document actions (menu commands, save, load, the close question)
    // are carried out by their own class.
    case MUIM_Display_MenuCommand:
        // The object exists for this one call and works on the canvas by reference, so it carries
        // no state from one command to the next.
        DocumentActions(*DataOf(cl, obj))
            .MenuCommand(static_cast<LONG>(reinterpret_cast<MUIP_Display_MenuCommand*>(msg)->code));
        return 0;
    case MUIM_Display_Save:
        // A null path is ignored, here and in MUIM_Display_Load.
        if (const char* path = reinterpret_cast<MUIP_Display_Path*>(msg)->path)
            DocumentActions(*DataOf(cl, obj)).Save(path);
        return 0;
    case MUIM_Display_Load:
        if (const char* path = reinterpret_cast<MUIP_Display_Path*>(msg)->path)
            DocumentActions(*DataOf(cl, obj)).Load(path);
        return 0;
    case MUIM_Display_CloseRequest: DocumentActions(*DataOf(cl, obj)).CloseRequest(); return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreateDisplayClass()
{
    // The instance size is that of the whole Display, which New constructs in that memory.
    MUI_CustomClass* mcc = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(Display), Dispatcher);
    if (mcc)
        displayClass = mcc->mcc_Class;
    return mcc;
}
