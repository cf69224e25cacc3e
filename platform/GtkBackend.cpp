#include "platform/GtkBackend.h"

#include <unistd.h>

#include "platform/Exec.h"
#include "platform/GtkDialogs.h"
#include "platform/GtkMirror.h"
#include "platform/GtkMirrorFactory.h"
#include "platform/GtkWindowPlaces.h"
#include "platform/GtkWindowView.h"
#include "platform/MuiInternal.h"
#include "platform/WindowData.h"

#include <glib-unix.h>

#include <algorithm>

using namespace mui::internal;

namespace mui {
namespace gtk {

namespace {

GtkBackend* current = nullptr;

constexpr guint kTickMilliseconds = 100;
constexpr int kPumpRounds = 1000;
// Room left between a window that grew and a window it made way for.
constexpr int kClearance = 8;

// Our windows are dense, as the layer lays them out; the rest of the
// desktop (file choosers) keeps the theme's own spacing.
//
// A register's pages are not inside its notebook: their widgets sit beside
// it in the same layout, and GTK may draw the windowless notebook after the
// widgets with windows of their own (drawing areas, lists): a page
// background the theme paints would cover the palette, the dash list and
// every other such widget on a page, so the notebook shows only its tabs. The
// tab row (scroll arrows included) keeps within the room the layer leaves
// above the pages.
constexpr const char* kCompactStyle = R"css(
window.penumbrix button { padding: 1px 6px; min-height: 16px; min-width: 16px; }
window.penumbrix entry { padding: 1px 4px; min-height: 16px; }
window.penumbrix spinbutton button { padding: 0 2px; min-height: 14px; min-width: 12px; }
window.penumbrix combobox button { padding: 1px 4px; min-height: 16px; }
window.penumbrix notebook tab { padding: 0 6px; min-height: 0; border-width: 0 0 2px 0; }
window.penumbrix notebook header { padding: 0; margin: 0; }
window.penumbrix notebook header tabs { margin: 0; }
window.penumbrix notebook header tabs arrow { padding: 0; min-height: 0; min-width: 12px; }
window.penumbrix notebook, window.penumbrix notebook > stack { background: none; }
window.penumbrix treeview header button { padding: 0 4px; min-height: 0; }
window.penumbrix radiobutton, window.penumbrix checkbutton { padding: 0; min-height: 0; }
window.penumbrix .penumbrix-selected { background-color: alpha(@theme_selected_bg_color, 0.35); }
)css";

// The part of the primary monitor that windows may take (a desktop's
// panels left out).
GdkRectangle WorkArea()
{
    GdkRectangle area{0, 0, 1280, 1024};
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return area;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return area;
    GdkRectangle work{};
    gdk_monitor_get_workarea(monitor, &work);
    return work.width > 0 && work.height > 0 ? work : area;
}

// The pipe only wakes a sleeper; the signals themselves are kept apart, so
// emptying it here loses nothing and keeps the context from staying ready.
gboolean EmptyWakeupPipe(gint fd, GIOCondition, gpointer)
{
    char buffer[64];
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
    return G_SOURCE_CONTINUE;
}

} // namespace

GtkBackend::GtkBackend()
{
    bool replacesGtk = current != nullptr;
    current = this;
    css_ = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css_, kCompactStyle, -1, nullptr);
    if (GdkScreen* screen = gdk_screen_get_default())
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css_),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    places_ = std::make_unique<GtkWindowPlaces>(GtkWindowPlaces::DefaultFile());
    inputSignal_ = AllocSignal(-1);
    WaitLoopHook previousHook = SetWaitLoopHook(WaitRound);
    (void)previousHook;
    FileRequestHandler previous = SetFileRequestHandler([](const FileRequestInfo& info) {
        GtkBackend* backend = GtkBackend::Current();
        return backend ? backend->AskForFile(info) : FileRequestCancelled();
    });
    // A handler of another GTK backend goes with it.
    previousFileHandler_ = replacesGtk ? FileRequestHandler() : std::move(previous);
    tickSource_ = g_timeout_add(kTickMilliseconds, OnTick, this);
    int wakeup = SignalWakeupDescriptor();
    if (wakeup >= 0)
        wakeupWatch_ = g_unix_fd_add(wakeup, G_IO_IN, EmptyWakeupPipe, nullptr);
}

GtkBackend::~GtkBackend()
{
    g_source_remove(tickSource_);
    if (wakeupWatch_)
        g_source_remove(wakeupWatch_);
    if (burySource_)
        g_source_remove(burySource_);
    for (auto& [obj, view] : views_)
        view->Detach();
    views_.clear();
    closed_.clear();
    mirrors_.clear();
    if (GdkScreen* screen = gdk_screen_get_default())
        gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(css_));
    g_object_unref(css_);
    if (current == this) {
        current = nullptr;
        SetWaitLoopHook(nullptr);
        SetFileRequestHandler(std::move(previousFileHandler_));
    }
    if (inputSignal_ >= 0)
        FreeSignal(inputSignal_);
    // Windows that were destroyed go away from the display before the next backend.
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

GtkBackend* GtkBackend::Current()
{
    return current;
}

void GtkBackend::ScreenSize(int& width, int& height)
{
    GdkRectangle area = WorkArea();
    width = area.width;
    height = area.height;
}

void GtkBackend::FitOnScreen(WindowData* w, Window* window, int menuHeight)
{
    // Sizes given as a share of the way to the maximum (which open groups
    // put at the toolkit's limit) would make windows many screens tall.
    const GdkRectangle area = WorkArea();
    int minW = 1, minH = 1;
    if (w->root) {
        const MUI_MinMax& mm = AreaOf(w->root)->minmax;
        minW = mm.MinWidth + window->BorderRight;
        minH = mm.MinHeight + window->BorderBottom;
    }
    // The menu bar above the layer's window takes room from the screen too.
    const int roomH = area.height - menuHeight;
    window->Width = static_cast<WORD>(std::max(minW, std::min<int>(window->Width, area.width)));
    window->Height = static_cast<WORD>(std::max(minH, std::min<int>(window->Height, roomH)));
    if (w->borderless)
        return;   // pop-ups open at the pointer
    // A window that would reach past the bottom or right edge of the screen
    // ends there when its minimum fits; otherwise it moves up or left whole.
    const int right = area.x + area.width, bottom = area.y + area.height;
    const int roomRight = right - std::max<int>(window->LeftEdge, area.x);
    if (window->Width > roomRight) {
        if (roomRight >= minW)
            window->Width = static_cast<WORD>(roomRight);
        else
            window->LeftEdge = static_cast<WORD>(std::max<int>(area.x, right - window->Width));
    }
    const int roomBelow = bottom - std::max<int>(window->TopEdge, area.y) - menuHeight;
    if (window->Height > roomBelow) {
        if (roomBelow >= minH)
            window->Height = static_cast<WORD>(roomBelow);
        else
            window->TopEdge = static_cast<WORD>(std::max<int>(area.y, bottom - menuHeight - window->Height));
    }
}

RastPort* GtkBackend::OpenWindow(Object* windowObject, Window* window)
{
    Object* app = MUI_ApplicationOf(windowObject);
    WindowData* w = WindowDataOf(windowObject);
    if (!w)
        return nullptr;
    if (app)
        application_ = app;
    IBox known{};
    IBox stored{};
    std::string base = app ? TextOf(XGET(app, MUIA_Application_Base)) : std::string();
    // The layer remembers places within a run; across runs they come from our file.
    // A second window of a kind already open keeps the cascaded place the layer gave it.
    bool kindOpen = false;
    for (const auto& [other, view] : views_)
        kindOpen = kindOpen || (other != windowObject && WindowDataOf(other) && WindowDataOf(other)->id == w->id);
    if (app && w->id && !kindOpen && !ApplicationRecallWindowBox(app, w->id, known) &&
        places_->Find(base, w->id, stored)) {
        window->LeftEdge = stored.Left;
        window->TopEdge = stored.Top;
        if (w->sizeGadget && w->root) {
            const MUI_MinMax& mm = AreaOf(w->root)->minmax;
            int right = window->BorderRight, bottom = window->BorderBottom;
            window->Width = static_cast<WORD>(
                std::clamp<int>(stored.Width, mm.MinWidth + right, std::max<int>(mm.MinWidth, mm.MaxWidth) + right));
            window->Height = static_cast<WORD>(std::clamp<int>(stored.Height, mm.MinHeight + bottom,
                                                               std::max<int>(mm.MinHeight, mm.MaxHeight) + bottom));
        }
    }
    auto view = std::make_unique<GtkWindowView>(*this, windowObject, window);
    if (!view->Surface())
        return nullptr;
    RastPort* port = view->Port();
    views_[windowObject] = std::move(view);
    return port;
}

RastPort* GtkBackend::ResizeWindow(Object* windowObject, Window* window)
{
    GtkWindowView* view = ViewOf(windowObject);
    if (!view)
        return nullptr;
    GdkRectangle before{};
    const bool shown = view->FrameBox(before);
    RastPort* port = view->Resize(window);
    if (port && shown)
        KeepClearBelow(view, before);
    return port;
}

// A window the program makes taller (the tool window showing a longer
// option bar) does not grow over the program's windows below it that it
// stayed clear of: they make way downwards.
void GtkBackend::KeepClearBelow(GtkWindowView* grown, const GdkRectangle& before)
{
    const int growth = grown->PendingGrowth();
    if (growth <= 0 || grown->Borderless())
        return;
    const int oldBottom = before.y + before.height;
    const int newBottom = oldBottom + growth;
    for (auto& [obj, other] : views_) {
        GdkRectangle box{};
        if (other.get() == grown || other->Borderless() || !other->FrameBox(box))
            continue;
        const bool besideIt = box.x < before.x + before.width && before.x < box.x + box.width;
        if (!besideIt || box.y < oldBottom || box.y >= newBottom + kClearance)
            continue;
        const int top = newBottom + kClearance;
        other->MoveFrameTo(box.x, top);
        // Near the screen's bottom it gives up height rather than leave the screen.
        const GdkRectangle area = WorkArea();
        const int excess = top + box.height - (area.y + area.height);
        if (excess > 0)
            other->ShrinkBy(excess);
    }
}

void GtkBackend::CloseWindow(Object* windowObject, Window* window)
{
    auto it = views_.find(windowObject);
    if (it == views_.end())
        return;
    WindowData* w = WindowDataOf(windowObject);
    Object* app = MUI_ApplicationOf(windowObject);
    if (w && w->id && app && window)
        places_->Remember(TextOf(XGET(app, MUIA_Application_Base)), w->id,
                          IBox{window->LeftEdge, window->TopEdge, window->Width, window->Height});
    it->second->Detach();
    // The window may be closing from inside one of its own GTK handlers.
    closed_.push_back(std::move(it->second));
    views_.erase(it);
    if (!burySource_)
        burySource_ = g_idle_add(BuryViews, this);
}

gboolean GtkBackend::BuryViews(gpointer self)
{
    auto* backend = static_cast<GtkBackend*>(self);
    backend->burySource_ = 0;
    backend->closed_.clear();
    return G_SOURCE_REMOVE;
}

void GtkBackend::Present(Object* windowObject, const IBox& damage)
{
    if (GtkWindowView* view = ViewOf(windowObject))
        view->Present(damage);
}

void GtkBackend::WindowChanged(Object* windowObject, ULONG attr)
{
    if (GtkWindowView* view = ViewOf(windowObject))
        view->WindowChanged(attr);
}

void GtkBackend::LayoutChanged(Object* windowObject)
{
    if (GtkWindowView* view = ViewOf(windowObject))
        view->LayoutChanged();
}

GtkMirror* GtkBackend::MirrorFor(Object* obj)
{
    auto it = mirrors_.find(obj);
    if (it != mirrors_.end())
        return it->second.get();
    std::unique_ptr<GtkMirror> mirror = MakeMirror(obj);
    GtkMirror* made = mirror.get();
    mirrors_[obj] = std::move(mirror);
    if (made)
        made->Refresh(0);
    return made;
}

void GtkBackend::AdjustMinMax(Object* obj, MUI_MinMax& mm)
{
    GtkMirror* mirror = MirrorFor(obj);
    if (!mirror)
        return;
    mirror->Refresh(0);
    int width = 0, height = 0;
    mirror->NativeMinimum(width, height);
    auto raise = [](WORD& mn, WORD& df, WORD& mx, int need) {
        if (need > mn)
            mn = static_cast<WORD>(need);
        df = std::max(df, mn);
        mx = std::max(mx, mn);
    };
    raise(mm.MinHeight, mm.DefHeight, mm.MaxHeight, height);
    // Objects the layer lets shrink to nothing (texts without a minimum) keep that.
    if (mirror->NeedsNativeWidth() && mm.MinWidth > 0)
        raise(mm.MinWidth, mm.DefWidth, mm.MaxWidth, width);
}

void GtkBackend::ObjectChanged(Object* obj, ULONG attr)
{
    auto it = mirrors_.find(obj);
    if (it != mirrors_.end() && it->second)
        it->second->Refresh(attr);
}

void GtkBackend::ObjectDisposed(Object* obj)
{
    auto it = mirrors_.find(obj);
    if (it != mirrors_.end()) {
        if (it->second && it->second->View())
            it->second->View()->Forget(it->second.get());
        mirrors_.erase(it);
    }
    for (auto p = popups_.begin(); p != popups_.end();) {
        if (p->first == obj || p->second == obj)
            p = popups_.erase(p);
        else
            ++p;
    }
    if (application_ == obj)
        application_ = nullptr;
}

GtkWindowView* GtkBackend::ViewOf(Object* windowObject) const
{
    auto it = views_.find(windowObject);
    return it == views_.end() ? nullptr : it->second.get();
}

GtkWindow* GtkBackend::ParentWindow(Object* windowObject) const
{
    if (GtkWindowView* view = ViewOf(windowObject))
        return view->Toplevel();
    if (application_ && IsAlive(application_)) {
        if (GtkWindowView* view = ViewOf(ApplicationActiveWindow(application_)))
            return view->Toplevel();
    }
    return nullptr;
}

int GtkBackend::Request(const RequestInfo& request)
{
    GtkWindow* parent = ParentWindow(request.window);
    return Modal([&] { return RunRequestDialog(request, parent); });
}

FileRequestAnswer GtkBackend::AskForFile(const FileRequestInfo& info)
{
    GtkWindow* parent = ParentWindow(nullptr);
    return Modal([&] { return RunFileChooser(info, parent); });
}

void GtkBackend::ApplicationSleep(Object*, bool sleeping)
{
    sleeping_ = sleeping;
    for (auto& [obj, view] : views_)
        view->ApplyCursor();
}

void GtkBackend::OpenConfigWindow(Object*)
{
    GtkWindow* parent = ParentWindow(nullptr);
    Modal([&] {
        ShowToolkitSettingsNote(parent);
        return 0;
    });
}

void GtkBackend::InputArrived()
{
    if (inputSignal_ >= 0)
        Signal(FindTask(nullptr), 1u << inputSignal_);
}

ULONG GtkBackend::PumpInput(Object* application)
{
    application_ = application;
    for (int round = 0; round < kPumpRounds && g_main_context_pending(nullptr); ++round)
        g_main_context_iteration(nullptr, FALSE);
    return inputSignal_ >= 0 ? (1u << inputSignal_) : 0;
}

void GtkBackend::WaitRound(ULONG)
{
    // One blocking round of GLib; a signal set from anywhere wakes it through
    // the backend's watch on the wake-up pipe (Wait drains the pipe).
    g_main_context_iteration(nullptr, TRUE);
    if (current)
        current->InputArrived();
}

gboolean GtkBackend::OnTick(gpointer self)
{
    auto* backend = static_cast<GtkBackend*>(self);
    Object* app = backend->application_;
    if (backend->InputBlocked() || !app || !IsAlive(app))
        return G_SOURCE_CONTINUE;
    if (GtkWindowView* view = backend->ViewOf(ApplicationActiveWindow(app)))
        view->PollPointer();
    if (backend->application_ == app && IsAlive(app))
        DeliverTick(app);
    backend->InputArrived();
    return G_SOURCE_CONTINUE;
}

void GtkBackend::NotePopup(Object* popObject)
{
    if (Object* content = reinterpret_cast<Object*>(XGET(popObject, MUIA_Popobject_Object)))
        popups_[content] = popObject;
}

Object* GtkBackend::PopupOwner(Object* content) const
{
    auto it = popups_.find(content);
    return it == popups_.end() ? nullptr : it->second;
}

void GtkBackend::PopupDeactivated(Object* windowObject)
{
    WindowData* w = WindowDataOf(windowObject);
    if (!w || !w->borderless || !w->root)
        return;
    Object* owner = PopupOwner(w->root);
    if (owner && IsA(owner, MUI_GetClass(MUIC_Poplist)))
        g_idle_add(ClosePoplist, owner);
}

gboolean GtkBackend::ClosePoplist(gpointer popObject)
{
    auto* owner = static_cast<Object*>(popObject);
    GtkBackend* backend = Current();
    // Still there, and still open (a choice may have closed it meanwhile).
    if (backend && IsAlive(owner) && backend->PopupOwner(reinterpret_cast<Object*>(XGET(owner, MUIA_Popobject_Object))) == owner &&
        XGET(owner, MUIA_Popasl_Active)) {
        DoMethod(owner, MUIM_Popstring_Close, FALSE);
        backend->InputArrived();
    }
    return G_SOURCE_REMOVE;
}

namespace {

// GTK's dialogs keep their state through GSettings. Without a session bus
// the desktop's backend fails on every write and says so on standard error,
// burying the program's own messages; settings kept in memory lose nothing
// that such a session could have kept. A backend chosen by the user stays.
void ChooseQuietSettingsBackend()
{
    if (g_getenv("GSETTINGS_BACKEND") || g_getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    if (const char* runtime = g_getenv("XDG_RUNTIME_DIR")) {
        const std::string bus = std::string(runtime) + "/bus";
        if (g_file_test(bus.c_str(), G_FILE_TEST_EXISTS))
            return;
    }
    g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
}

} // namespace

bool GtkAvailable()
{
    static int available = -1;
    if (available < 0) {
        ChooseQuietSettingsBackend();
        available = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return available == 1;
}

std::unique_ptr<Backend> MakeGtkBackend()
{
    if (!GtkAvailable())
        return nullptr;
    return std::make_unique<GtkBackend>();
}

void RegisterGtkBackend()
{
    RegisterDisplayBackendFactory([]() -> std::unique_ptr<Backend> {
        InstallBreakHandler();
        return MakeGtkBackend();
    });
}

} // namespace gtk
} // namespace mui
