// Filepanel.mui as an entry holding the path and a button that browses for
// it with a save-mode file chooser; both set the panel's drawer and file.
#pragma once

#include "platform/GtkMirror.h"

#include <string>

namespace mui {
namespace gtk {

class GtkFilepanelMirror : public GtkMirror {
public:
    explicit GtkFilepanelMirror(Object* obj);

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnChanged(GtkEditable*, gpointer self);
    static void OnBrowse(GtkButton*, gpointer self);
    void TakePath(const std::string& path);

    GtkWidget* entry_;
    bool taking_ = false;   // while the field's text goes into the object
};

} // namespace gtk
} // namespace mui
