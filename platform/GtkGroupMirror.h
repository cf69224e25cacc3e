// The groups that show something of their own: framed groups (and groups
// that take input, to show their selected state), registers as notebook
// tabs above their pages, virtual groups as clipping areas and scroll
// groups with their scroll bars. The layer lays out the children; their
// widgets sit beside the group's, or inside it for virtual groups.
#pragma once

#include "platform/GtkMirror.h"
#include "platform/MuiBackend.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

class GtkGroupMirror : public GtkMirror {
public:
    explicit GtkGroupMirror(Object* obj);
    ~GtkGroupMirror() override;

    GtkWidget* ChildContainer() override { return inner_; }
    void SurfaceChanged(const IBox&) override;
    void NativeMinimum(int& width, int& height) override;
    bool PassesPointerInput() const override { return true; }

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer self);
    static gboolean ApplyPage(gpointer self);
    static void OnScroll(GtkAdjustment*, gpointer self);
    void RefreshTabs();
    void RefreshScrollers();
    Object* Contents() const;

    WidgetKind kind_;
    GtkWidget* inner_ = nullptr;      // the clipping area of a virtual group
    GtkAdjustment* horiz_ = nullptr;  // scroll group
    GtkAdjustment* vert_ = nullptr;
    std::vector<std::string> titles_;
    LONG pendingPage_ = 0;
    guint pageSource_ = 0;
};

} // namespace gtk
} // namespace mui
