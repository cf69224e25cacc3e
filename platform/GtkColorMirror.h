// Coloradjust.mui as a colour editor: red, green and blue sliders beside a
// swatch of the colour. Components travel in the layer's form, the 8-bit
// value repeated over 32 bits.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkColorMirror : public GtkMirror {
public:
    explicit GtkColorMirror(Object* obj);
    bool NeedsNativeWidth() const override { return true; }

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnValueChanged(GtkRange*, gpointer self);
    static gboolean OnDrawSwatch(GtkWidget*, cairo_t* cr, gpointer self);

    GtkWidget* scales_[3];
    GtkWidget* swatch_;
    ULONG shown_[3] = {0, 0, 0};
};

} // namespace gtk
} // namespace mui
