// Prop.mui and Scrollbar.mui as scroll bars, also in a window's border
// (the layer places border scrollers at the right and bottom edge).
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkScrollerMirror : public GtkMirror {
public:
    explicit GtkScrollerMirror(Object* obj);

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnValueChanged(GtkAdjustment* adjustment, gpointer self);

    GtkAdjustment* adjustment_;
};

} // namespace gtk
} // namespace mui
