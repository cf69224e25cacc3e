// One built-in object shown as a GTK widget. The object holds the state;
// the mirror shows it (Refresh, after the layer reports a change) and hands
// the user's changes back as sets on the object. While the program's change
// is shown the widget's own signals are silenced, so nothing echoes back.
//
// The layer lays the window out: every widget sits at its object's box,
// which the window view keeps up to date (GtkWindowView).
#pragma once

#include "platform/Mui.h"
#include "platform/MuiBackend.h"

#include <gtk/gtk.h>

#include <string>

namespace mui {
namespace gtk {

class GtkWindowView;

class GtkMirror {
public:
    explicit GtkMirror(Object* obj);
    virtual ~GtkMirror();
    GtkMirror(const GtkMirror&) = delete;
    GtkMirror& operator=(const GtkMirror&) = delete;

    Object* GetObject() const { return obj_; }
    // The widget placed at the object's box; the mirror holds a reference.
    GtkWidget* Widget() const { return widget_; }
    // Where the widgets of the object's descendants go; null: beside this one.
    virtual GtkWidget* ChildContainer() { return nullptr; }

    // Shows the object's state (attr: what changed, 0 for everything).
    void Refresh(ULONG attr);
    // Pixels of the window surface changed inside the box (window
    // coordinates); the default shows the object's state again, since a
    // redraw of a list or text often follows changes that report nothing.
    virtual void SurfaceChanged(const IBox& damage);
    // The smallest size the widget can be shown at.
    virtual void NativeMinimum(int& width, int& height);
    // False for widgets that shrink in width (ellipsized texts, entries):
    // only their height is raised above the layer's measure.
    virtual bool NeedsNativeWidth() const { return false; }
    // Whether clicks on the widget go to the layer as input messages
    // (surfaces and everything that takes no pointer input of its own).
    virtual bool PassesPointerInput() const { return false; }

    // Shows the parts inside the widget the first time (not the widget itself).
    void ShowOnce();

    void SetView(GtkWindowView* view) { view_ = view; }
    GtkWindowView* View() const { return view_; }

    // The last place given by the view, in its container's coordinates.
    bool PlacedAt(GtkWidget* container, int x, int y, int w, int h) const;
    void RememberPlace(GtkWidget* container, int x, int y, int w, int h);
    void ForgetPlace() { placeContainer_ = nullptr; }

protected:
    // Takes the widget (a floating reference is sunk).
    void SetWidget(GtkWidget* widget);
    virtual void DoRefresh(ULONG attr) = 0;
    // The widget's own minimum and natural size, measured shown and without
    // the size request the view gave it.
    void MeasureOwnSize(GtkRequisition& minimum, GtkRequisition& natural);
    // Parts that must stay hidden after the first show (empty labels ...).
    virtual void AfterShowAll() {}
    // True while a program's change is being shown.
    bool Quiet() const { return quiet_ > 0; }
    Object* WindowObject() const { return MUI_WindowOf(obj_); }

private:
    void RefreshCommon();

    Object* obj_;
    GtkWidget* widget_ = nullptr;
    GtkWindowView* view_ = nullptr;
    int quiet_ = 0;
    GtkWidget* placeContainer_ = nullptr;
    int placeX_ = 0, placeY_ = 0, placeW_ = -1, placeH_ = -1;
};

// The object is disabled itself or through a group around it.
bool EffectivelyDisabled(Object* obj);

} // namespace gtk
} // namespace mui
