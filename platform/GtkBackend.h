// The GTK 3 backend of the GUI layer: every window on a GtkWindow, every
// built-in object on a native widget (GtkMirror), custom areas on drawing
// areas that show the window's surface, input from GDK events, the main
// loop on GLib, requesters and the file requester as modal dialogs.
//
// The program calls RegisterGtkBackend() once at start; the application
// then picks this backend when it is made while a display is there (see
// mui::ChooseBackend). Tests make one with MakeGtkBackend() and install it
// with mui::SetBackend.
#pragma once

#include "platform/Asl.h"
#include "platform/MuiBackend.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mui {
namespace internal {
struct WindowData;
}
namespace gtk {

class GtkMirror;
class GtkWindowView;
class GtkWindowPlaces;

class GtkBackend : public Backend {
public:
    GtkBackend();
    ~GtkBackend() override;

    // The GTK backend in use, null when another one is.
    static GtkBackend* Current();

    const char* Name() const override { return "gtk"; }
    void ScreenSize(int& width, int& height) override;
    RastPort* OpenWindow(Object* windowObject, Window* window) override;
    RastPort* ResizeWindow(Object* windowObject, Window* window) override;
    void CloseWindow(Object* windowObject, Window* window) override;
    void Present(Object* windowObject, const IBox& damage) override;
    void WindowChanged(Object* windowObject, ULONG attr) override;
    void LayoutChanged(Object* windowObject) override;
    void AdjustMinMax(Object* obj, MUI_MinMax& minmax) override;
    void ObjectChanged(Object* obj, ULONG attr) override;
    void ObjectDisposed(Object* obj) override;
    int Request(const RequestInfo& request) override;
    void ApplicationSleep(Object* application, bool sleeping) override;
    void OpenConfigWindow(Object* application) override;
    ULONG PumpInput(Object* application) override;

    // ---- for the window views and mirrors
    // The mirror of a built-in object, made on first use; null for objects
    // that show no widget of their own (plain groups, spaces, windows).
    GtkMirror* MirrorFor(Object* obj);
    GtkWindowView* ViewOf(Object* windowObject) const;
    // While a modal dialog runs, no input or ticks reach the windows.
    bool InputBlocked() const { return modalDepth_ > 0; }
    bool Sleeping() const { return sleeping_; }
    // Input went to the layer: the main loop's Wait should come back.
    void InputArrived();
    // The pop-up object whose window shows content (MUIA_Popobject_Object), or null.
    Object* PopupOwner(Object* content) const;
    void NotePopup(Object* popObject);
    // A window lost activation: the pop-up of a pop-up list closes then.
    void PopupDeactivated(Object* windowObject);
    // Runs a modal dialog with input to the windows held back.
    template <typename F>
    auto Modal(F&& run)
    {
        ++modalDepth_;
        auto result = run();
        --modalDepth_;
        return result;
    }
    GtkWindow* ParentWindow(Object* windowObject) const;
    // Makes an opening window fit the screen below its menu bar: no larger
    // than the screen and, unless it is a pop-up, inside it where it opens.
    void FitOnScreen(internal::WindowData* w, Window* window, int menuHeight);
    GtkWindowPlaces& Places() { return *places_; }

private:
    void KeepClearBelow(GtkWindowView* grown, const GdkRectangle& before);
    static gboolean OnTick(gpointer self);
    static gboolean ClosePoplist(gpointer popObject);
    static gboolean BuryViews(gpointer self);
    static void WaitRound(ULONG awaitedSignals);
    FileRequestAnswer AskForFile(const FileRequestInfo& info);

    std::map<Object*, std::unique_ptr<GtkWindowView>> views_;
    std::vector<std::unique_ptr<GtkWindowView>> closed_;   // destroyed once GTK is out of their handlers
    guint burySource_ = 0;
    std::map<Object*, std::unique_ptr<GtkMirror>> mirrors_;
    std::map<Object*, Object*> popups_;   // pop-up content -> pop-up object
    std::unique_ptr<GtkWindowPlaces> places_;
    Object* application_ = nullptr;
    int modalDepth_ = 0;
    bool sleeping_ = false;
    BYTE inputSignal_ = -1;
    guint tickSource_ = 0;
    // One watch on the signal wake-up pipe for the backend's whole life:
    // attaching a source wakes the main context, so a watch made anew for
    // every round would end each blocking round at once and spin.
    guint wakeupWatch_ = 0;
    FileRequestHandler previousFileHandler_;
    GtkCssProvider* css_ = nullptr;
};

// Whether GTK can open the display (gtk_init_check; GTK is set up then).
bool GtkAvailable();
// A new GTK backend, or null when there is no display.
std::unique_ptr<Backend> MakeGtkBackend();
// Registers the backend with the layer, which chooses it when a display is
// there; also lets Ctrl-C in the terminal end the main loop's Wait.
void RegisterGtkBackend();

} // namespace gtk
} // namespace mui
