// Numeric.mui and its sliders and knobs: sliders as scales, knobs and
// numeric buttons as spin buttons; the text shown for a value is the
// object's MUIM_Numeric_Stringify, so subclasses change it.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkNumericMirror : public GtkMirror {
public:
    explicit GtkNumericMirror(Object* obj);
    // A spin button's two buttons need room the layer's measure does not know.
    bool NeedsNativeWidth() const override { return !slider_; }

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnValueChanged(GtkRange*, gpointer self);
    static void OnSpinChanged(GtkSpinButton*, gpointer self);
    static gchar* OnFormatValue(GtkScale*, gdouble value, gpointer self);
    static gboolean OnOutput(GtkSpinButton* spin, gpointer self);
    static gint OnInput(GtkSpinButton* spin, gdouble* value, gpointer self);
    void UserValue(double value);

    bool slider_;
    GtkAdjustment* adjustment_;
};

} // namespace gtk
} // namespace mui
