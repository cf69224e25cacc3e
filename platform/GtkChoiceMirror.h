// Cycle.mui as a combo box and Radio.mui as a row or column of radio
// buttons: one entry of a list of texts is active.
#pragma once

#include "platform/GtkMirror.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

class GtkChoiceMirror : public GtkMirror {
public:
    explicit GtkChoiceMirror(Object* obj);
    bool NeedsNativeWidth() const override { return radio_; }

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnComboChanged(GtkComboBox*, gpointer self);
    static void OnRadioToggled(GtkToggleButton* button, gpointer self);
    void BuildEntries(const std::vector<std::string>& entries);
    ULONG ActiveAttr() const { return radio_ ? MUIA_Radio_Active : MUIA_Cycle_Active; }

    bool radio_;
    std::vector<std::string> entries_;
    std::vector<GtkWidget*> buttons_;
};

} // namespace gtk
} // namespace mui
