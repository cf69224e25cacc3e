#pragma once

#include <cstdint>

#include "app/DisplayDrawing.h"
#include "platform/Mui.h"
#include "platform/Timer.h"
#include "tools/BaseTool.h"
#include "tools/ToolEvent.h"
#include "tools/ToolResult.h"

class GL_Object;
class GL_Project;
class RenderBuffer;
class SnapEngine;
struct SnapCandidate;

// Display (class "Display" on Area.mui): the canvas of a drawing window. It
// owns the drawing (a new one is an A4 portrait page named "Unnamed.svg"),
// one instance of each available tool (tools/DisplayTools.h), the snapping
// engine and the render buffer the application renders the drawing into
// (app/RenderCompose.h). It keeps the current tool, the zoom and the scroll
// position, turns every input event inside it into a ToolEvent for the
// current tool and applies the tool's results, and copies the buffer into
// its window with the selection frame and the snap indicator on top.
//
// Creation tags: MUIA_Display_BufferWidth, MUIA_Display_BufferHeight (both
// required: without them there is no canvas).
// Attributes (ids in ui/PrivateIds.h):
//   _RenderBuffer, _Project, _SnapEngine (get): what the canvas owns.
//   _Object (set, get): get answers the current tool's object; set hands the
//     object to the current tool (BaseTool::SetObject) and applies the result.
//   _Zoom (set, text in percent): scale = percent / 100 x 4.0 pixels per mm;
//     a text that is no number is ignored, others are held within
//     DISPLAY_ZOOM_MIN ... DISPLAY_ZOOM_MAX.
//   _ScrollX, _ScrollY (set, pixels): the view's offsets.
//   _VisibleWidth/_Height, _VirtualWidth/_Height (set by the canvas on
//     itself, for the scrollers); _PointerX/_PointerY (get, and set on itself
//     after every event: double* that stay valid while the canvas lives).
//   _SnapCandidate (set by the snapping engine, get), _FramedObject (set),
//   _SnapKindMask, _SnapMode (set): passed to the engine.
//   _StatusText (set, text or null): what the current tool tells the user;
//     the window shows it in its status line.
//   MUIA_MagnetDisplay_CandidateCount / _Found are set on the canvas by its
//   snapping engine for the window to pass on.
// Methods: MUIM_Display_Redraw (x1, y1, x2, y2, full), _Refresh, _SetTool
//   (index), _ToolOption (index), _UpdatePageSize, _Forget (object: it has
//   left the drawing, see Display::Forget); _MenuCommand, _Save, _Load and
//   _CloseRequest are the document actions.
//
// The instance data of the class is a Display object; Display::Of finds it.

// Zoom range in percent: keeps the scale away from 0 and pixel coordinates
// of the largest page inside 32 bits.
constexpr double DISPLAY_ZOOM_MIN = 1.0;
constexpr double DISPLAY_ZOOM_MAX = 10000.0;

struct MUIP_Display_Redraw {
    IPTR MethodID;
    IPTR x1;
    IPTR y1;
    IPTR x2;
    IPTR y2;
    IPTR full;
};
struct MUIP_Display_Index { // MUIM_Display_SetTool, MUIM_Display_ToolOption
    IPTR MethodID;
    IPTR index;
};
struct MUIP_Display_Forget {
    IPTR MethodID;
    GL_Object* object;
};
struct MUIP_Display_MenuCommand {
    IPTR MethodID;
    IPTR code;
};
struct MUIP_Display_Path { // MUIM_Display_Save, MUIM_Display_Load
    IPTR MethodID;
    const char* path;
};

class Display {
public:
    static constexpr int32_t kToolSlots = 20;
    static constexpr double kBaseScale = 4.0;
    static constexpr ULONG kEventMask = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_RAWKEY | IDCMP_INTUITICKS;
    // Of an unbroken run of ticks, every (kTicksPerMove + 1)th becomes a move.
    static constexpr uint32_t kTicksPerMove = 101;
    // How far around the framed object its frame, glyphs and edit handles
    // may paint.
    static constexpr int32_t kFrameMargin = 10;
    // Half the side of the square repainted around a caught point.
    static constexpr int32_t kIndicatorDamage = 20;

    // The canvas data of an object of the class; null for any other object.
    static Display* Of(Object* obj);

    Display(Object* self, int32_t bufferWidth, int32_t bufferHeight);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Object* Self() const { return self; }
    GL_Project* GetProject() const { return project; }
    RenderBuffer* GetRenderBuffer() const { return renderBuffer; }
    SnapEngine* GetSnapEngine() const { return snapEngine; }
    BaseTool* GetCurrentTool() const { return currentTool; }
    // The tool of a slot, null when the slot is empty.
    BaseTool* GetTool(int32_t index) const;
    // The index of the current tool; 0 while no tool is available.
    int32_t GetCurrentToolIndex() const;
    GL_Object* GetFramedObject() const { return framedObject; }
    SnapCandidate* GetSnapCandidate() const { return snapCandidate; }
    const ToolEvent& GetEvent() const { return event; }
    uint32_t GetTickCount() const { return tickCount; }
    PixelBox GetDamageBox() const { return damageBox; }
    PixelBox GetFrameBox() const { return frameBox; }

    // --- The object ----------------------------------------------------
    // The current tool is broken off (its result applied, so an object under
    // construction is discarded); then, for an index whose slot holds a
    // tool, that tool becomes current and is activated.
    void SetTool(int32_t index);
    void ToolOption(int32_t index);
    void SetObject(GL_Object* object);
    void SetZoom(const char* text);
    void SetScrollX(int32_t pixels);
    void SetScrollY(int32_t pixels);
    // The scrollers' ranges from the page size and the view.
    void UpdateVirtualSize();
    void UpdatePageSize();
    void Refresh();
    // Another drawing takes the place of the canvas's drawing (a load that
    // read a file into a new project): the engine, the frame and the tools
    // follow it. The old project is returned to the caller, who deletes it.
    GL_Project* ReplaceProject(GL_Project* newProject);
    // MUIM_Application_Render(this canvas, project, object, mode) to the
    // application.
    void Render(GL_Object* object, int32_t mode);

    // --- The input road -------------------------------------------------
    void HandleEvent(const IntuiMessage* imsg);
    // The one place where a tool's result reaches the drawing, the renderer
    // and the object window.
    void ApplyToolResult(ToolResult result);
    // The object has left the drawing and may be deleted next: no tool, no
    // frame and no catch of this canvas keeps it or anything inside it.
    void Forget(GL_Object* gone);

    // --- Drawing into the window ------------------------------------------
    void Redraw(PixelBox box, bool whole);
    void SetFramedObject(GL_Object* object);
    void SetSnapCandidate(SnapCandidate* candidate);
    // Before Area.mui draws: the damage gets the last indicator and is
    // clipped to the page.
    void PrepareDraw();
    // After Area.mui drew.
    void Draw(ULONG flags);
    void DrawSelectionFrame(GL_Object* object);
    // Where the frame of object paints, in buffer pixels (empty without a
    // buffer or object); members of a selection each bring their own frame.
    PixelBox FramePaintBox(GL_Object* object) const;

    // --- Setup ------------------------------------------------------------
    void Setup(const MUI_RenderInfo* info);
    void Cleanup();
    void Show();
    static void AddMinMax(MUI_MinMax* minmax);

    // Set up by MUIM_Setup for the window's event handler list.
    MUI_EventHandlerNode eventNode{};

private:
    bool CreateTools();
    void DeleteTools();
    Object* Application() const;
    void SendToApplication(ULONG method, GL_Object* object);
    bool PointerInside(const IntuiMessage* imsg) const;
    void FillEvent(const IntuiMessage* imsg);
    void CountTicks(ULONG messageClass);
    bool ThrottleMove();
    void AddCreated(GL_Object* object);
    void AddConstruction(GL_Object* object);
    void TakeChanged(GL_Object* object);
    void Discard(GL_Object* object);
    static void SnapNotify(void* context, SnapCandidate* changed, uint32_t count, int32_t found);
    PixelBox PageBox() const;
    void DrawFrames();
    void DrawIndicator();

    Object* self;
    BaseTool* currentTool = nullptr;
    GL_Project* project = nullptr;
    GL_Object* framedObject = nullptr;
    // The object Forget was last told of, until the next render.
    GL_Object* lastForgotten = nullptr;
    SnapEngine* snapEngine = nullptr;
    RenderBuffer* renderBuffer = nullptr;
    double baseScale = kBaseScale;
    ToolEvent event;
    PixelBox damageBox = PixelBox::Of(0, 0, 100000, 100000);
    PixelBox frameBox;
    PixelBox indicatorBox;
    BaseTool* tools[kToolSlots] = {}; // by tool index 1 ... 10; the rest stay null
    SnapCandidate* snapCandidate = nullptr;
    uint32_t tickCount = 0;
    TimeVal lastMoveTime{};
    // Current while no tool at all is available, so input has somewhere to go.
    BaseTool idleTool;
};

// Makes the class; registered as "Display" (app/ClassTable.h).
MUI_CustomClass* CreateDisplayClass();
