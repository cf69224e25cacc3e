#include "test_display_support.h"

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "tools/DisplayTools.h"
#include "app/PrefsWindow.h"
#include "ui/PrivateIds.h"
#include "app/RenderCompose.h"
#include "app/PixelCopyHook.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"
#include "platform/Timer.h"
#include "render/RenderBuffer.h"

namespace displaytest {

std::vector<std::string> AppLog::Calls() const
{
    std::vector<std::string> texts;
    // A call logged with a null object keeps its parentheses, as in "Drag(-)"; a call logged
    // without an object is the bare word.
    for (const Call& call : calls)
        texts.push_back(call.named ? call.what + "(" + Name(call.object) + ")" : call.what);
    return texts;
}

std::string AppLog::Name(GL_Object* object) const
{
    if (!object)
        return "-";
    // Compares addresses only, so an object deleted since it was logged can still be named.
    return object == followed ? "o" : "?";
}

namespace {

StandInAppData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<StandInAppData*>(INST_DATA(cl, obj));
}

std::string ModeName(IPTR mode)
{
    // The mode arrives in a pointer-sized field; narrowing it to LONG keeps stray upper bits out
    // of the comparison.
    switch (static_cast<LONG>(mode)) {
    case MUIV_Application_Render_All: return "All";
    case MUIV_Application_Render_AllRedraw: return "AllRedraw";
    case MUIV_Application_Render_Prepare: return "Prepare";
    case MUIV_Application_Render_Drag: return "Drag";
    default: return "Mode" + std::to_string(mode);
    }
}

void LogRender(AppLog& log, const MUIP_Application_Render* m)
{
    const LONG mode = static_cast<LONG>(m->mode);
    if (mode == MUIV_Application_Render_Prepare || mode == MUIV_Application_Render_Drag)
        log.Add(ModeName(m->mode), m->object);
    else
        log.Add(ModeName(m->mode));
}

void LogSet(AppLog& log, opSet* msg)
{
    TagItem* state = msg->ops_AttrList;
    // NextTagItem moves the cursor itself and returns null at the end, so the entries follow the
    // order of the tags.
    while (TagItem* tag = NextTagItem(&state)) {
        auto* object = reinterpret_cast<GL_Object*>(tag->ti_Data);
        if (tag->ti_Tag == MUIA_PositionSizeGroup_Object)
            log.Add("PositionSize", object);
        else if (tag->ti_Tag == MUIA_Application_SelectedObject)
            log.Add("Selected", object);
    }
}

IPTR StandInDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    // The buffers go first: they hang on the instance data, which is gone once the superclass has
    // disposed of the object.
    case OM_DISPOSE: FreeWorkBuffers(DataOf(cl, obj)->app); return DoSuperMethodA(cl, obj, msg);
    case OM_SET:
        // NewStandInApplication stores the log only after NewObject returns, so a set sent during
        // construction is not logged.
        if (AppLog* log = DataOf(cl, obj)->log)
            LogSet(*log, reinterpret_cast<opSet*>(msg));
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_Application_AllocBuffers: return AllocWorkBuffers(DataOf(cl, obj)->app, msg);
    case MUIM_Application_Render:
        LogRender(*DataOf(cl, obj)->log, reinterpret_cast<MUIP_Application_Render*>(msg));
        return ComposeRender(DataOf(cl, obj)->app, msg);
    case MUIM_ObjectWindow_GetTemplate: {
        AppLog* log = DataOf(cl, obj)->log;
        log->Add("Template");
        // Slot 0 of the message is the method ID, so slot 1 is the first argument.
        const IPTR which = reinterpret_cast<IPTR*>(msg)[1];
        return static_cast<LONG>(which) == MUIV_ObjectWindow_GetTemplate_NewObject
                   ? reinterpret_cast<IPTR>(log->templateStyle)
                   : 0;
    }
    case MUIM_ObjectWindow_ObjectAdded:
    // The object also goes into added or removed, which AppLog::Clear leaves filled.
    case MUIM_ObjectWindow_ObjectRemoved: {
        AppLog* log = DataOf(cl, obj)->log;
        auto* object = reinterpret_cast<GL_Object*>(reinterpret_cast<IPTR*>(msg)[1]);
        const bool added = msg->MethodID == MUIM_ObjectWindow_ObjectAdded;
        (added ? log->added : log->removed).push_back(object);
        log->Add(added ? "Added" : "Removed", object);
        return 0;
    }
    case MUIM_Application_ShowToolOptions: ++DataOf(cl, obj)->log->toolOptionShows; return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

MUI_CustomClass* StandInClass()
{
    static MUI_CustomClass* mcc =
        MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, sizeof(StandInAppData), StandInDispatcher);
    return mcc;
}

// ------------------------------------------------------------ recording tool

ToolScript* currentScript = nullptr;

// Keeps no state of its own: the factory takes no arguments, so script and tool meet through
// currentScript, which must be set before a call arrives.
class RecordingTool : public BaseTool {
public:
    ToolResult Activate(Object*) override
    {
        ++currentScript->activations;
        return {};
    }
    ToolResult Break(Object*) override
    {
        ++currentScript->breaks;
        return currentScript->onBreak;
    }
    void OptionChanged(int32_t index) override { currentScript->options.push_back(index); }
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override
    {
        currentScript->events.push_back(*event);
        // A missing candidate is stored as a default one, so caught[i] belongs to events[i].
        currentScript->caught.push_back(caught ? *caught : SnapCandidate{});
        return currentScript->onInput;
    }
    GL_Object* GetObject() override { return currentScript->object; }
    ToolResult SetObject(GL_Object* object) override
    {
        // Does not touch script.object, so GetObject goes on answering what the test put there.
        currentScript->setObjects.push_back(object);
        return currentScript->onSetObject;
    }
};

} // namespace

Object* NewStandInApplication(AppLog* log)
{
    Object* app = NewObject(StandInClass()->mcc_Class, nullptr, MUIA_Application_Base, "PENUMBRIXTEST", TAG_DONE);
    if (app)
        DataOf(StandInClass()->mcc_Class, app)->log = log;
    return app;
}

// Valid only for objects made by NewStandInApplication, because the data is located by that class.
ApplicationData* StandInData(Object* application)
{
    return &DataOf(StandInClass()->mcc_Class, application)->app;
}

void UseToolScript(ToolScript* script)
{
    currentScript = script;
}

BaseTool* MakeRecordingTool()
{
    return new RecordingTool;
}

// ------------------------------------------------------------ canvas fixture

void CanvasTest::SetUp()
{
    mui::headless::Reset();
    mui::headless::SetScreenSize(1280, 1024);
    InitPixelCopyHook();
    RegisterCatalogTextLookup();
    renderDelaySetting = 0;
    SetManualSysTime(1000, 0);
    UseToolScript(&script);
    RegisterToolFactory(RECORDING_TOOL_INDEX, &MakeRecordingTool);
    CreateClasses();
    app = NewStandInApplication(&log);
    ASSERT_NE(app, nullptr);
    canvas = NewObject(FindClass("Display"), nullptr, MUIA_Display_BufferWidth, 1280, MUIA_Display_BufferHeight,
                       1024, TAG_DONE);
    ASSERT_NE(canvas, nullptr);
    window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, 600, MUIA_Window_Height, 500, MUIA_Window_RootObject,
                           canvas, TAG_DONE);
    ASSERT_NE(window, nullptr);
    DoMethod(app, OM_ADDMEMBER, window);
    set(window, MUIA_Window_Open, TRUE);
    ASSERT_TRUE(XGET(window, MUIA_Window_Open));
    // Drops the calls made while the window opened, so a test's log starts with its own actions.
    log.Clear();
}

void CanvasTest::TearDown()
{
    // Runs after a failed SetUp too, hence the check. Disposing of the application takes the added
    // window and its canvas along, and this must precede DeleteClasses, which needs the objects
    // gone.
    if (app)
        MUI_DisposeObject(app);
    DeleteClasses();
    RegisterToolFactory(RECORDING_TOOL_INDEX, nullptr);
    UseToolScript(nullptr);
    SetSysTimeSource(nullptr);
    renderDelaySetting = 0;
}

LONG CanvasTest::WindowX(double mm) const
{
    return _mleft(canvas) + D()->GetRenderBuffer()->ToPixelX(mm);
}

LONG CanvasTest::WindowY(double mm) const
{
    return _mtop(canvas) + D()->GetRenderBuffer()->ToPixelY(mm);
}

void CanvasTest::Deliver(ULONG eventClass, UWORD code, LONG wx, LONG wy)
{
    TimeVal now;
    GetSysTime(&now);
    IntuiMessage message{};
    message.Class = eventClass;
    message.Code = code;
    message.MouseX = static_cast<WORD>(wx);
    message.MouseY = static_cast<WORD>(wy);
    message.Seconds = now.tv_secs;
    message.Micros = now.tv_micro;
    // Remembered for Tick, which repeats the last position instead of moving the pointer.
    lastX = wx;
    lastY = wy;
    mui::DeliverInput(window, message);
}

void CanvasTest::ClickAt(double xmm, double ymm)
{
    Deliver(IDCMP_MOUSEBUTTONS, SELECTDOWN, WindowX(xmm), WindowY(ymm));
}

void CanvasTest::MoveTo(double xmm, double ymm)
{
    Deliver(IDCMP_MOUSEMOVE, IECODE_NOBUTTON, WindowX(xmm), WindowY(ymm));
}

void CanvasTest::Tick()
{
    // Does not advance the clock; a test that needs time to pass sets it first.
    Deliver(IDCMP_INTUITICKS, 0, lastX, lastY);
}

ULONG CanvasTest::PixelAt(LONG canvasX, LONG canvasY) const
{
    return ReadRGBPixel(mui::WindowRastPort(window), _mleft(canvas) + canvasX, _mtop(canvas) + canvasY);
}

void CanvasTest::UseRecordingTool()
{
    // Selecting the tool may itself cause events and messages, so these are cleared afterwards.
    // The counters and the setObjects and options lists keep their contents.
    DoMethod(canvas, MUIM_Display_SetTool, RECORDING_TOOL_INDEX);
    script.events.clear();
    script.caught.clear();
    log.Clear();
}

} // namespace displaytest
