// An object that draws itself into the window's surface (custom areas such
// as the canvas and the palette, colour fields): a drawing area that shows
// its box of the surface and hands the pointer and keys to the layer.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkSurfaceMirror : public GtkMirror {
public:
    explicit GtkSurfaceMirror(Object* obj);

    void SurfaceChanged(const IBox& damage) override;
    void NativeMinimum(int& width, int& height) override;
    bool PassesPointerInput() const override { return true; }

protected:
    void DoRefresh(ULONG) override {}

private:
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void OnRealize(GtkWidget* widget, gpointer self);
};

} // namespace gtk
} // namespace mui
