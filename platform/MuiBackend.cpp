// The backend in use, the headless backend, and the scripting calls of
// platform/MuiHeadless.h.
#include "platform/MuiBackend.h"

#include "platform/Exec.h"
#include "platform/MuiHeadless.h"
#include "platform/MuiInternal.h"
#include "platform/RastPort.h"
#include "platform/Timer.h"

#include <cstdlib>
#include <map>

using namespace mui::internal;

namespace {

// The surface is freed by hand, in Attach, CloseWindow and the backend's destructor, since this
// struct has no destructor of its own.
struct HeadlessWindow {
    BitMap* surface = nullptr;
    RastPort port{};
    int presents = 0;
};

// Keeps one record per open window, keyed by the window object. Callers hold a pointer to the port
// inside the record, which stays valid because std::map does not move its elements.
class HeadlessBackend : public mui::Backend {
public:
    ~HeadlessBackend() override
    {
        for (auto& [obj, hw] : windows_)
            FreeBitMap(hw.surface);
    }

    const char* Name() const override { return "headless"; }

    void ScreenSize(int& width, int& height) override
    {
        width = screenWidth;
        height = screenHeight;
    }

    RastPort* OpenWindow(Object* windowObject, Window* window) override
    {
        HeadlessWindow& hw = windows_[windowObject];
        return Attach(hw, window);
    }

    RastPort* ResizeWindow(Object* windowObject, Window* window) override
    {
        auto it = windows_.find(windowObject);
        return it == windows_.end() ? nullptr : Attach(it->second, window);
    }

    void CloseWindow(Object* windowObject, Window*) override
    {
        auto it = windows_.find(windowObject);
        if (it == windows_.end())
            return;
        FreeBitMap(it->second.surface);
        // The count outlives the record so that PresentCount still answers after closing: 3
        // presents, then a close, still gives 3. Reopening starts from 0, since an open window's
        // record is looked up first.
        presents_[windowObject] = it->second.presents;
        windows_.erase(it);
    }

    void Present(Object* windowObject, const IBox&) override
    {
        auto it = windows_.find(windowObject);
        if (it != windows_.end())
            ++it->second.presents;
    }

    void WindowChanged(Object*, ULONG) override {}
    void LayoutChanged(Object*) override {}
    void ObjectChanged(Object*, ULONG) override {}

    // A later object may get the same address and would otherwise inherit this count.
    void ObjectDisposed(Object* obj) override { presents_.erase(obj); }

    int Request(const mui::RequestInfo& request) override
    {
        requests.push_back(request);
        if (responder)
            return responder(request);
        if (request.defaultGadget >= 0)
            return request.defaultGadget;
        // Without a default the last gadget counts: two gadgets answer 1. The cast comes before
        // the subtraction, so an empty list gives -1, which equals RequestClosed.
        return static_cast<int>(request.gadgets.size()) - 1;
    }

    void ApplicationSleep(Object*, bool) override {}
    void OpenConfigWindow(Object*) override {}

    ULONG PumpInput(Object*) override
    {
        // Nothing arrives by itself: the main loop may wait for Ctrl-C.
        if (inputSignal < 0)
            inputSignal = AllocSignal(-1);
        // The signal is allocated once and reused: number 20 gives the mask 0x100000. If none is
        // free the mask is 0 and the next round tries again.
        return inputSignal >= 0 ? (1u << inputSignal) : 0;
    }

    int PresentCount(Object* windowObject) const
    {
        auto it = windows_.find(windowObject);
        if (it != windows_.end())
            return it->second.presents;
        auto old = presents_.find(windowObject);
        return old == presents_.end() ? 0 : old->second;
    }

    int screenWidth = 1280;
    int screenHeight = 1024;
    mui::headless::RequestResponder responder;
    std::vector<mui::RequestInfo> requests;
    BYTE inputSignal = -1;

private:
    // Allocates before freeing, so a failed resize returns null but leaves the old surface and
    // port usable. The new surface starts cleared and the port at its defaults, so old pixels and
    // pens do not carry over. Sizes below 1 become 1.
    RastPort* Attach(HeadlessWindow& hw, Window* window)
    {
        BitMap* surface = AllocBitMap(static_cast<ULONG>(std::max<int>(window->Width, 1)),
                                      static_cast<ULONG>(std::max<int>(window->Height, 1)), 32, BMF_CLEAR, nullptr);
        if (!surface)
            return nullptr;
        FreeBitMap(hw.surface);
        hw.surface = surface;
        InitRastPort(&hw.port);
        AttachRastPort(&hw.port, surface);
        return &hw.port;
    }

    std::map<Object*, HeadlessWindow> windows_;
    std::map<Object*, int> presents_;
};

std::unique_ptr<mui::Backend>& BackendSlot()
{
    static std::unique_ptr<mui::Backend> backend;
    return backend;
}

// Set by SetBackend and Reset but not by the headless backend CurrentBackend makes on demand, so
// ChooseBackend can still replace that one.
bool& BackendChosenExplicitly()
{
    static bool chosen = false;
    return chosen;
}

std::function<std::unique_ptr<mui::Backend>()>& DisplayFactory()
{
    static std::function<std::unique_ptr<mui::Backend>()> factory;
    return factory;
}

HeadlessBackend* Headless()
{
    return dynamic_cast<HeadlessBackend*>(&mui::CurrentBackend());
}

// Replaces any other backend with a fresh headless one, so a scripting call may destroy the
// current backend.
HeadlessBackend& EnsureHeadless()
{
    if (HeadlessBackend* h = Headless())
        return *h;
    mui::headless::Reset();
    return *Headless();
}

Screen& TheScreen()
{
    static Screen screen{};
    return screen;
}

} // namespace

namespace mui {

Backend& CurrentBackend()
{
    auto& slot = BackendSlot();
    if (!slot)
        slot = MakeHeadlessBackend();
    return *slot;
}

void SetBackend(std::unique_ptr<Backend> backend)
{
    // The old backend is destroyed here together with the surfaces it owns, so no RastPort from it
    // may be used afterwards.
    BackendSlot() = backend ? std::move(backend) : MakeHeadlessBackend();
    BackendChosenExplicitly() = true;
}

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

void RegisterDisplayBackendFactory(std::function<std::unique_ptr<Backend>()> factory)
{
    DisplayFactory() = std::move(factory);
}

void ChooseBackend()
{
    if (BackendChosenExplicitly() || !DisplayFactory())
        return;
    const char* headless = std::getenv("PENUMBRIX_HEADLESS");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Only non-empty values count: PENUMBRIX_HEADLESS=0 still forces headless, while an empty one
    // with DISPLAY=:0 goes on to the factory.
    if ((headless && *headless) || !((x11 && *x11) || (wayland && *wayland)))
        return;
    // A factory that returns null leaves the choice open for a later call.
    if (std::unique_ptr<Backend> backend = DisplayFactory()())
        SetBackend(std::move(backend));
}

namespace headless {

void SetRequestResponder(RequestResponder responder)
{
    EnsureHeadless().responder = std::move(responder);
}

std::vector<RequestInfo> TakeRequests()
{
    std::vector<RequestInfo> taken;
    taken.swap(EnsureHeadless().requests);
    return taken;
}

void SetScreenSize(int width, int height)
{
    HeadlessBackend& h = EnsureHeadless();
    h.screenWidth = width;
    h.screenHeight = height;
}

void Reset()
{
    BackendSlot() = MakeHeadlessBackend();
    BackendChosenExplicitly() = true;
}

namespace {
void Send(Object* windowObject, ULONG cls, UWORD code, int x, int y, UWORD qualifier)
{
    IntuiMessage m{};
    m.Class = cls;
    m.Code = code;
    m.Qualifier = qualifier;
    m.MouseX = static_cast<WORD>(x);
    m.MouseY = static_cast<WORD>(y);
    StampTime(m);
    DeliverInput(windowObject, m);
}
} // namespace

void MouseMove(Object* windowObject, int x, int y, UWORD qualifier)
{
    Send(windowObject, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x, y, qualifier);
}

void MouseButton(Object* windowObject, int x, int y, UWORD code, UWORD qualifier)
{
    Send(windowObject, IDCMP_MOUSEBUTTONS, code, x, y, qualifier);
}

void RawKey(Object* windowObject, UWORD code, UWORD qualifier)
{
    // A key message takes the window's stored pointer position, or 0,0 without a window structure.
    Window* win = WindowStruct(windowObject);
    Send(windowObject, IDCMP_RAWKEY, code, win ? win->MouseX : 0, win ? win->MouseY : 0, qualifier);
}

void Click(Object* obj)
{
    Object* windowObject = MUI_WindowOf(obj);
    if (!obj || !obj->o_Area)
        return;
    // The point is fixed before the press, whose handlers may move the object: left 10 and width
    // 21 give x 20 for both messages.
    int x = _left(obj) + _width(obj) / 2;
    int y = _top(obj) + _height(obj) / 2;
    MouseButton(windowObject, x, y, SELECTDOWN);
    MouseButton(windowObject, x, y, SELECTUP);
}

int PresentCount(Object* windowObject)
{
    // Unlike the setters above, asking for a count does not replace another backend; the answer is
    // then 0.
    HeadlessBackend* h = Headless();
    return h ? h->PresentCount(windowObject) : 0;
}

} // namespace headless

namespace internal {

Screen* DefaultScreen()
{
    // One shared structure, refreshed on each call: pointers handed out earlier stay valid and
    // show the new size.
    Screen& s = TheScreen();
    int w = 0, h = 0;
    CurrentBackend().ScreenSize(w, h);
    s.Width = static_cast<WORD>(w);
    s.Height = static_cast<WORD>(h);
    return &s;
}

void Changed(Object* obj, ULONG attr)
{
    CurrentBackend().ObjectChanged(obj, attr);
}

void StampTime(IntuiMessage& message)
{
    TimeVal now{};
    GetSysTime(&now);
    message.Seconds = static_cast<ULONG>(now.tv_secs);
    message.Micros = static_cast<ULONG>(now.tv_micro);
}

} // namespace internal
} // namespace mui
